#include "demoData.h"

#include "demoDevices.h"
#include "demoHome.h"
#include "demoMembers.h"
#include "demoMenu.h"
#include "demoOrders.h"
#include "fakeMainService.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

namespace DemoData {
bool install(FakeMainService &service, QString *error)
{
    // The owner's account and a staff member for each kind of device role: their password
    // grants and GET "member", which answers the record of the token's own account.
    DemoMembers::install(service);
    service.on("GET", QStringLiteral("version"), [](const RecordedRequest &) {
        return FakeReply::envelope(QJsonArray{
            QJsonObject{{QStringLiteral("platform"), QStringLiteral("windows")},
                        {QStringLiteral("version"), QStringLiteral(VURN_APP_VERSION)},
                        {QStringLiteral("trackViewUrl"), QString()},
                        {QStringLiteral("force"), false}},
            QJsonObject{{QStringLiteral("platform"), QStringLiteral("phone")},
                        {QStringLiteral("version"), QStringLiteral("77117711")},
                        {QStringLiteral("trackViewUrl"), QString()},
                        {QStringLiteral("force"), false}},
            QJsonObject{{QStringLiteral("platform"), QStringLiteral("drive")},
                        {QStringLiteral("version"), QStringLiteral("demo-gallery-folder")},
                        {QStringLiteral("trackViewUrl"), QString()},
                        {QStringLiteral("force"), false}},
        });
    });
    service.on("POST", QStringLiteral("log"), [](const RecordedRequest &) { return FakeReply::envelope(); });
    // Restaurants, branches, orders and notifications, then the branch menu with its pictures.
    DemoOrders::installDemoData(service);
    // The home banners and a public restaurant list of three pages.
    DemoHome::install(service);
    DemoMenu::install(service);
    // A new device is a kiosk of the demo branch, so the program walks from the splash into the
    // kiosk's home. VURN_DEMO_ROLES names other roles ("kiosk,chef", "manager"); set empty, a
    // device stays unpaired and kiosk mode shows the pairing screen. A name it does not know is
    // refused rather than skipped, so a typing error does not start a device without that role.
    const QString roles = qEnvironmentVariableIsSet("VURN_DEMO_ROLES") ? qEnvironmentVariable("VURN_DEMO_ROLES")
                                                                      : QStringLiteral("kiosk");
    QStringList unknown;
    const auto types = DemoDevices::roleTypesFromText(roles, &unknown);
    if (!unknown.isEmpty()) {
        *error = QStringLiteral("VURN_DEMO_ROLES names unknown roles: %1. Accepted names (comma-separated; "
                                "empty for none): %2.")
                     .arg(unknown.join(QStringLiteral(", ")), DemoDevices::roleNames().join(QStringLiteral(", ")));
        return false;
    }
    DemoDevices::install(service, types);
    return true;
}
} // namespace DemoData
