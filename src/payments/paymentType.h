#pragma once

// The payment codes are kept in core (the order records read them too); this header gives the
// payment services the same table under its usual name.
#include "paymentCodes.h"
