/*
 * Collects a new restaurant's fields in one Master record and signals when it may be created. The
 * edit and pick methods start coroutines that wait for a sheet or the picker and then store the
 * answer through the setters, each of which emits the one changed signal that all properties
 * share. submit only checks the record and emits createRequested; it sends nothing itself. The
 * logo has two parts that must change together: the path in the record and m_logoCopy, which owns
 * the file when it is the form's.
 */
#include "restaurantCreateModel.h"

#include "dialogs.h"
#include "imageActions.h"
#include "lang.h"
#include "smallUtils.h"
#include "textEntrySheets.h"

#include <QMetaType>

namespace {
enum Field { nameField, contactField, mailField };
} // namespace

RestaurantCreateModel::RestaurantCreateModel(QObject *parent)
    : ViewModel(parent)
{
    m_record.bussinessType = BussinessType{businessTypeId, businessTypeName};
}

QUrl RestaurantCreateModel::logoSource() const
{
    return m_record.logoFile ? QUrl::fromLocalFile(*m_record.logoFile) : QUrl();
}

void RestaurantCreateModel::setBusinessName(const QString &name)
{
    m_record.businessName = name;
    emit changed();
}

void RestaurantCreateModel::setEmergencyContact(const QString &number)
{
    m_record.emergencyContact = number;
    emit changed();
}

void RestaurantCreateModel::setMail(const QString &mail)
{
    m_record.mail = mail;
    emit changed();
}

void RestaurantCreateModel::setLogoFile(const std::optional<QString> &file)
{
    // Releases a copy from an earlier pick, so the path given must not be that copy's own.
    m_logoCopy.reset();
    m_record.logoFile = file;
    emit changed();
}

void RestaurantCreateModel::setLogo(Utils::PictureCopy copy)
{
    // The path is read before the move below, which hands the copy over and leaves the parameter
    // without it. An empty copy gives no path.
    m_record.logoFile = copy ? std::optional<QString>(copy.path()) : std::nullopt;
    m_logoCopy = std::move(copy);
    emit changed();
}

void RestaurantCreateModel::editName()
{
    Lifetime::deliver(editText(nameField), this, [] {});
}

void RestaurantCreateModel::editContact()
{
    Lifetime::deliver(editText(contactField), this, [] {});
}

void RestaurantCreateModel::editMail()
{
    Lifetime::deliver(editText(mailField), this, [] {});
}

QCoro::Task<> RestaurantCreateModel::editText(int which)
{
    // The outer optional is empty when the model has gone, the inner one when the editor gave no
    // text. An empty text that was saved still counts as an answer and replaces the field.
    std::optional<std::optional<QString>> answer;
    if (which == mailField) {
        const QString key = QStringLiteral("mail");
        auto asked = textFieldEmailModal(Lang::get(key), mail(), Lang::get(key));
        answer = co_await Lifetime::whileAlive(this, std::move(asked));
    } else {
        TextFieldModalOptions options;
        QString key = QStringLiteral("bussiness_name");
        if (which == contactField) {
            key = QStringLiteral("emergency_contact");
            options.keyboardType = Qt::ImhDigitsOnly;
            options.mask = Utils::inputPhoneMask();
            options.text = m_record.emergencyContact.value_or(QString());
        } else {
            options.text = businessName();
        }
        auto asked = textFieldModal(Lang::get(key), Lang::get(key), options);
        answer = co_await Lifetime::whileAlive(this, std::move(asked));
    }
    if (!answer || !*answer)
        co_return;
    const QString text = **answer;
    if (which == nameField)
        setBusinessName(text);
    else if (which == contactField)
        setEmergencyContact(text);
    else
        setMail(text);
}

void RestaurantCreateModel::pickLogo()
{
    // Refuses a second pick while the picker or the compression of an earlier one is still
    // running.
    if (busy())
        return;
    Lifetime::deliver(pickLogoTask(), this, [] {});
}

QCoro::Task<> RestaurantCreateModel::pickLogoTask()
{
    auto shown = showImageActionSheet();
    const auto action = co_await Lifetime::whileAlive(this, std::move(shown));
    if (!action || !*action)
        co_return;
    const std::optional<ImageSource> source = ImageActions::sourceOf(**action);
    if (!source)
        co_return;
    auto pick = whileBusy(Utils::pickImage(*source));
    auto picked = co_await std::move(pick);
    // No result at all ends here, whereas an empty copy is a result and goes on to setLogo, where
    // it clears the earlier logo.
    if (!picked)
        co_return;
    setLogo(std::move(*picked));
}

void RestaurantCreateModel::termsClosed(const QVariant &answer)
{
    // The type is checked first because QVariant converts other values as well: the number 1 or
    // the text "yes" would also give true.
    if (answer.typeId() != QMetaType::Bool || !answer.toBool())
        return;
    m_approved = true;
    emit changed();
}

void RestaurantCreateModel::tell(const QString &key)
{
    Lifetime::deliver(Dialogs::instance().showInfoDialog(Lang::get(key) + QLatin1Char('!')), this, [](DialogAnswer) {});
}

// Stops at the first missing item, so one dialog shows at a time. The emergency contact and the
// e-mail address are not checked and may be absent.
void RestaurantCreateModel::submit()
{
    if (!m_approved)
        return;
    if (businessName().isEmpty()) {
        tell(QStringLiteral("enter_restaurant_name"));
        return;
    }
    if (!m_record.logoFile) {
        tell(QStringLiteral("enter_restaurant_logo"));
        return;
    }
    emit createRequested();
}
