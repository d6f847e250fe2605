#pragma once

#include <QLoggingCategory>

// The payment area's categories. No card data, token or PIN is ever written to them.
Q_DECLARE_LOGGING_CATEGORY(lcPayments)
Q_DECLARE_LOGGING_CATEGORY(lcPaymentHub)
