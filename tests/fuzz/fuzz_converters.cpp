// Feeds arbitrary bytes as a reply body to the envelope reader and then to every typed
// converter of a reply's data: the lists, the single records, the pages, the maps, the menu,
// the reports, the invoices and the device records.
#include "branchMember.h"
#include "chefOrder.h"
#include "converters.h"
#include "device.h"
#include "ebarimtRegiserCheck.h"
#include "fuzzSupport.h"
#include "invoices.h"
#include "menu.h"
#include "myResult.h"
#include "reportConverters.h"
#include "section.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

template <typename Converter>
void run(Converter converter, const MyResult &result)
{
    QString error;
    const auto value = converter(result, &error);
    // A failed read always says why.
    if (!value && error.isEmpty())
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzInitialise();
    const QJsonDocument doc = QJsonDocument::fromJson(fuzzBytes(data, size));
    if (!doc.isObject())
        return 0;
    const MyResult result = MyResult::fromJson(doc.object());
    (void)result.messageWS();

#define VURN_FUZZ(name) run([](const MyResult &r, QString *e) { return name(r, e); }, result)
    // lists
    VURN_FUZZ(dataToAppVersions);
    VURN_FUZZ(dataToAppBanners);
    VURN_FUZZ(dataToAttendanceItems);
    VURN_FUZZ(dataToAttendances);
    VURN_FUZZ(dataToBanks);
    VURN_FUZZ(dataToBranches);
    VURN_FUZZ(dataToBranchProducts);
    VURN_FUZZ(dataToCategorys);
    VURN_FUZZ(dataToDefaultTimes);
    VURN_FUZZ(dataToDiscounts);
    VURN_FUZZ(dataToEmployees);
    VURN_FUZZ(dataToGiftCards);
    VURN_FUZZ(dataToGiftcardGroup);
    VURN_FUZZ(dataToHelps);
    VURN_FUZZ(dataToMasters);
    VURN_FUZZ(dataToMyImages);
    VURN_FUZZ(dataToPositions);
    VURN_FUZZ(dataToProducts);
    VURN_FUZZ(dataToProductCategories);
    VURN_FUZZ(dataToProductGroups);
    VURN_FUZZ(dataToProductIngredGroups);
    VURN_FUZZ(dataToSalaries);
    VURN_FUZZ(dataToWallets);
    // single records
    VURN_FUZZ(dataToBankIban);
    VURN_FUZZ(dataToBranch);
    VURN_FUZZ(dataToBranchFloor);
    VURN_FUZZ(dataToBranchProduct);
    VURN_FUZZ(dataToMaster);
    VURN_FUZZ(dataToMember);
    VURN_FUZZ(dataToMemberSale);
    VURN_FUZZ(dataToMyImage);
    VURN_FUZZ(dataToProduct);
    VURN_FUZZ(dataToProductCategory);
    VURN_FUZZ(dataToProductGroup);
    // pages and maps
    VURN_FUZZ(dataToCustomNotificationPaging);
    VURN_FUZZ(dataToMasterPublicPaging);
    VURN_FUZZ(dataToMemberSalesPaging);
    VURN_FUZZ(dataToSubAttendanceItems);
    VURN_FUZZ(dataToSubAttendanceItemss);
    // the menu and the reports
    VURN_FUZZ(dataToMenu);
    VURN_FUZZ(dataToReportHome);
    VURN_FUZZ(dataToReportProduct);
    VURN_FUZZ(dataToReportRevenue);
    VURN_FUZZ(dataToReportRevenueItems);
    VURN_FUZZ(dataToReportSalePRoduct);
    VURN_FUZZ(dataReportBranchSalePayments);
    VURN_FUZZ(dataReportBranchSaleProducts);
    // payments and devices
    VURN_FUZZ(dataToQpay);
    VURN_FUZZ(dataToSocialPay);
    VURN_FUZZ(dataToDigiPayInvoice);
    VURN_FUZZ(dataToTokiInvoice);
    VURN_FUZZ(dataToHipayInvoice);
    VURN_FUZZ(dataToMerchantInfo);
    VURN_FUZZ(dataToBranchMembers);
    VURN_FUZZ(dataToSection);
    VURN_FUZZ(dataToChefOrders);
    VURN_FUZZ(dataToDevice);
    VURN_FUZZ(dataToDevices);
#undef VURN_FUZZ
    return 0;
}
