#pragma once

// The readers of a reply's data into the payments area's records, in one place. Each is
// declared beside its record; a missing payload gives the converter's default, a payload of the
// wrong shape gives nothing and the reason in *error.
//   dataToQpay            Qpay                 missing: id and QR text ""
//   dataToSocialPay       SocialPay            missing: id, deep link and QR link ""
//   dataToDigiPayInvoice  DigipayInvoice       missing: id and status ""
//   dataToHipayInvoice    HipayInvoice         missing: id and QR data ""
//   dataToTokiInvoice     TokiInvoice          missing: id and QR text ""
//   dataToMerchantInfo    EbarimtRegiserCheck  missing: not found, no VAT, no city tax, name ""
#include "ebarimtRegiserCheck.h"
#include "invoices.h"
