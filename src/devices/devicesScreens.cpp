/*
 * Supplies the device screens with a replaceable admin host and scanner, and maps routes to their
 * QML pages. Each instance() returns what install() last stored, or a built-in fallback when that
 * is null: a host that chooses no branch, or a scanner that asks for the text in an entry sheet.
 */
#include "devicesScreens.h"

#include "lang.h"
#include "navigator.h"
#include "textEntrySheets.h"

namespace {
class NoAdminHost final : public DeviceAdminHost
{
public:
    QCoro::Task<std::optional<Branch>> chooseBranch(QString, QList<Branch>, QString) override { co_return std::nullopt; }
    QUrl branchEditor() const override { return {}; }
};

class TextSheetScanner final : public DeviceScanner
{
public:
    QCoro::Task<std::optional<QString>> scan() override
    {
        TextFieldModalOptions options;
        // Keeps the keyboard from changing the typed code by capitalising or predicting.
        options.capitalization = int(Qt::ImhNoAutoUppercase) | int(Qt::ImhNoPredictiveText);
        options.keyboardType = int(Qt::ImhUrlCharactersOnly);
        auto task = textFieldModal(Lang::get(QStringLiteral("scan_qr_code_hint")), Lang::get(QStringLiteral("scan_qr_code")),
                                   options);
        std::optional<QString> text = co_await std::move(task);
        if (!text)
            co_return std::nullopt;
        // " abc " gives "abc"; blanks alone count as a dismissed sheet, so no empty code is
        // returned.
        const QString code = text->trimmed();
        if (code.isEmpty())
            co_return std::nullopt;
        co_return code;
    }
};

// Returns a reference to the stored pointer so that install() can assign through it.
DeviceAdminHost *&installedHost()
{
    static DeviceAdminHost *host = nullptr;
    return host;
}

DeviceScanner *&installedScanner()
{
    static DeviceScanner *scanner = nullptr;
    return scanner;
}
} // namespace

DeviceAdminHost &DeviceAdminHost::instance()
{
    static NoAdminHost none;
    DeviceAdminHost *h = installedHost();
    return h ? *h : none;
}

void DeviceAdminHost::install(DeviceAdminHost *host)
{
    // Only the pointer is kept and nothing here deletes it: the host must outlive its use, or be
    // replaced by null first.
    installedHost() = host;
}

DeviceScanner &DeviceScanner::instance()
{
    static TextSheetScanner sheet;
    DeviceScanner *s = installedScanner();
    return s ? *s : sheet;
}

void DeviceScanner::install(DeviceScanner *scanner)
{
    installedScanner() = scanner;
}

namespace DeviceScreens {
QUrl devices()
{
    return QUrl(QStringLiteral("qrc:/Vurn/Devices/qml/Devices.qml"));
}

QUrl deviceDetail()
{
    return QUrl(QStringLiteral("qrc:/Vurn/Devices/qml/DeviceDetail.qml"));
}

QUrl sectionProducts()
{
    return QUrl(QStringLiteral("qrc:/Vurn/Devices/qml/SectionProducts.qml"));
}

QUrl forRoute(const QString &route)
{
    if (route == Routes::devices)
        return devices();
    if (route == Routes::deviceDetail)
        return deviceDetail();
    if (route == chefWidgetRoute)
        return QUrl(QStringLiteral("qrc:/Vurn/Devices/qml/ChefWidget.qml"));
    if (route == chefOrdersRoute)
        return QUrl(QStringLiteral("qrc:/Vurn/Devices/qml/AllChefOrders.qml"));
    // An unknown route gives an empty URL, which callers can test for.
    return {};
}
} // namespace DeviceScreens
