/*
 * Defines the payment area's two logging categories, switched by these names.
 */
#include "paymentsLogging.h"

Q_LOGGING_CATEGORY(lcPayments, "vurn.payments")
Q_LOGGING_CATEGORY(lcPaymentHub, "vurn.payments.hub")
