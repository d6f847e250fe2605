/*
 * Shows and edits the settings of a device's kitchen role: notification, order printing, section
 * name and printer. The getters read the role afresh on each call and give an empty or false value
 * when there is none. Edits are handed to the device detail as small functions that set the value
 * on a device and send the request, so the model keeps no copy of the settings.
 */
#include "sectionSettingsModel.h"

#include "devicesScreens.h"
#include "lang.h"
#include "textEntrySheets.h"

SectionSettingsModel::SectionSettingsModel(QObject *parent)
    : DeviceRolePart(BranchMemberType::chef, parent)
{
}

QString SectionSettingsModel::sectionName() const
{
    const BranchMember *r = role();
    return r ? r->section.name : QString();
}

bool SectionSettingsModel::isNotified() const
{
    const BranchMember *r = role();
    // A missing role reads as switched off, and notifyTitle() then shows the matching text.
    return r && r->isNotified;
}

QString SectionSettingsModel::notifyTitle() const
{
    return isNotified() ? QStringLiteral("Мэдэгдэл илгээнэ") : QStringLiteral("Мэдэгдэл илгээхгүй");
}

bool SectionSettingsModel::isPrint() const
{
    const BranchMember *r = role();
    return r && r->section.isPrint;
}

QString SectionSettingsModel::printTitle() const
{
    return Lang::get(isPrint() ? QStringLiteral("print_order") : QStringLiteral("no_print_order"));
}

QString SectionSettingsModel::printerName() const
{
    const BranchMember *r = role();
    return r ? r->section.printerName : QString();
}

void SectionSettingsModel::setNotified(bool value)
{
    if (!detail())
        return;
    // Both functions work on the device they are given and capture nothing, so they do not depend
    // on this model.
    DeviceDetailModel::Apply apply = [](Device &d, bool v) { d.chef().isNotified = v; };
    DeviceDetailModel::Send send = [](const Device &d) {
        Device copy = d;
        const BranchMember role = copy.chef();
        // The notification flag belongs to the role, so the role sends it; the print flag below
        // goes out through its section.
        return role.requestUpdate(QStringLiteral("isNotified"));
    };
    Lifetime::deliver(detail()->saveSwitch(value, apply, send), this, [](bool) {});
}

void SectionSettingsModel::setPrint(bool value)
{
    if (!detail())
        return;
    DeviceDetailModel::Apply apply = [](Device &d, bool v) { d.chef().section.isPrint = v; };
    DeviceDetailModel::Send send = [](const Device &d) {
        // The device arrives const, so the chef role is looked up in a local copy.
        Device copy = d;
        const Section section = copy.chef().section;
        return section.requestUpdate(QStringLiteral("isPrint"));
    };
    Lifetime::deliver(detail()->saveSwitch(value, apply, send), this, [](bool) {});
}

void SectionSettingsModel::editName()
{
    // A second text sheet is not opened while the model is busy.
    if (detail() && !busy())
        Lifetime::deliver(askText(QStringLiteral("name")), this, [] {});
}

void SectionSettingsModel::editPrinter()
{
    if (detail() && !busy())
        Lifetime::deliver(askText(QStringLiteral("printerName")), this, [] {});
}

QCoro::Task<> SectionSettingsModel::askText(QString field)
{
    // Any field other than "name" is handled as the printer name, here and in saveText().
    const bool name = field == QLatin1String("name");
    TextFieldModalOptions options;
    options.text = name ? sectionName() : printerName();
    auto asked = whileBusy(textFieldModal(Lang::get(name ? QStringLiteral("employee_section_hint_1") : QStringLiteral("printer_name_hint")),
                                          Lang::get(name ? QStringLiteral("employee_section") : QStringLiteral("printer_name")), options));
    const auto typed = co_await std::move(asked);
    // The result has two optional layers, and a gap in either ends the edit. An empty string
    // inside both is still a text and goes on to saveText().
    if (!typed || !*typed)
        co_return;
    auto saving = saveText(field, **typed);
    co_await std::move(saving);
}

QCoro::Task<bool> SectionSettingsModel::saveText(QString field, QString value)
{
    if (!detail())
        co_return false;
    const bool name = field == QLatin1String("name");
    // The written return type matters: without it the lambda would return a copy, and the function
    // must give access to the device's own string.
    DeviceDetailModel::Text text = [name](Device &d) -> QString & {
        return name ? d.chef().section.name : d.chef().section.printerName;
    };
    // The field is captured by value because the request function may outlive this argument.
    DeviceDetailModel::Send send = [field](const Device &d) {
        Device copy = d;
        const Section section = copy.chef().section;
        return section.requestUpdate(field);
    };
    DeviceDetailModel::ReadBack readBack = [name](Device &d, const MyResult &reply) {
        // The reply's section decides when it reads as this section.
        const std::optional<Section> read = dataToSection(reply);
        Section &held = d.chef().section;
        // A reply without data gives a section with an empty id and is ignored, as is one for
        // another section. If both ids are "5", only the edited field is taken over, so the other
        // held settings keep their values.
        if (read && !read->id.isEmpty() && read->id == held.id)
            (name ? held.name : held.printerName) = name ? read->name : read->printerName;
    };
    auto saving = detail()->saveText(value, text, send, readBack);
    const bool saved = co_await std::move(saving);
    co_return saved;
}

void SectionSettingsModel::openProducts()
{
    // The products screen receives this same detail object, so both screens work on one device.
    if (detail())
        detail()->push(DeviceScreens::sectionProducts(), {{QStringLiteral("detail"), QVariant::fromValue(static_cast<QObject *>(detail()))}});
}
