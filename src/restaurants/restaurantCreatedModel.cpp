/*
 * Runs a restaurant's creation once and turns its outcome into what the screen shows. start sends
 * the form's record, afterCreation reads the reply, writes the new id and name back into the form
 * and has uploadLogo send the picture, and after a pause m_created is filled. That one field
 * switches created, record and message together to the success state. The form is held by a
 * QPointer and may go during a wait, so it is tested before each use.
 */
#include "restaurantCreatedModel.h"

#include "accountScreens.h"
#include "converters.h"
#include "dialogs.h"
#include "lang.h"
#include "pictureFiles.h"
#include "restaurantCreateModel.h"
#include "utils.h"

#include <chrono>
#include <qcoro/qcorotimer.h>

RestaurantCreatedModel::RestaurantCreatedModel(QObject *parent)
    : ViewModel(parent)
{
}

void RestaurantCreatedModel::setForm(RestaurantCreateModel *form)
{
    if (m_form == form)
        return;
    m_form = form;
    // logoSource notifies through formChanged and message through changed, so both are emitted for
    // a new form.
    emit formChanged();
    emit changed();
}

Master RestaurantCreatedModel::record() const
{
    if (m_created)
        return *m_created;
    return m_form ? m_form->record() : Master();
}

QUrl RestaurantCreatedModel::logoSource() const
{
    return m_form ? m_form->logoSource() : QUrl();
}

QString RestaurantCreatedModel::message() const
{
    // Until the success state the record has no name of its own: "_" alone stands for it.
    if (!m_created)
        return html(pieces(messageText(QStringLiteral("restaurant_creating"), QString())));
    return html(pieces(messageText(QStringLiteral("restaurant_created_success"), m_created->name)));
}

// Every word gets its own "_" because pieces marks word by word: "Big Cafe" becomes " _Big _Cafe"
// and then "_BIG _CAFE". Splitting an empty name still yields one empty piece, which leaves "_".
QString RestaurantCreatedModel::titleFormatted(const QString &name)
{
    QString out;
    for (const QString &piece : name.split(QLatin1Char(' ')))
        out += QStringLiteral(" _") + piece;
    return out.toUpper().trimmed();
}

QString RestaurantCreatedModel::messageText(const QString &key, const QString &name)
{
    return Lang::get(key).replace(QStringLiteral("#key_1"), titleFormatted(name));
}

QList<RestaurantCreatedModel::Piece> RestaurantCreatedModel::pieces(const QString &text)
{
    QList<Piece> out;
    for (const QString &piece : text.split(QLatin1Char(' '))) {
        // One "_" anywhere colours the whole piece, attached punctuation included: "_CAFE!" is
        // shown as a highlighted "CAFE!".
        const bool highlighted = piece.contains(QLatin1Char('_'));
        out.append({highlighted ? QString(piece).remove(QLatin1Char('_')) : piece, highlighted});
    }
    return out;
}

QString RestaurantCreatedModel::html(const QList<Piece> &pieces)
{
    QString out;
    for (const Piece &p : pieces) {
        const QColor color = p.highlighted ? highlightColor : wordColor;
        // The text is escaped because the result is rich text, so a "<" in a restaurant's name
        // shows as typed. Passing both values to one arg call fills them in a single pass, and a
        // "%1" inside the text stays as it is.
        out += QStringLiteral("<span style=\"color:%1\">%2</span> ").arg(color.name(), p.text.toHtmlEscaped());
    }
    return out;
}

void RestaurantCreatedModel::start()
{
    // A call without a form returns before the mark is set, so start can still run once a form is
    // there; after that the mark is never reset, even when the creation fails.
    if (m_started || !m_form)
        return;
    m_started = true;
    // afterCreation takes the reply by value, since it waits on dialogs and requests after this
    // callback has returned.
    run(m_form->record().requestCreate(),
        [this](const MyResult &reply) { Lifetime::deliver(afterCreation(reply), this, [] {}); });
}

QCoro::Task<> RestaurantCreatedModel::afterCreation(MyResult reply)
{
    if (!reply.status) {
        auto shown = Dialogs::instance().showInfoDialog(reply.messageWS());
        const auto told = co_await Lifetime::whileAlive(this, std::move(shown));
        // The signal is emitted only once the dialog has been answered and if this model still
        // exists.
        if (told)
            emit closeRequested();
        co_return;
    }
    QString error;
    const std::optional<Master> made = dataToMaster(reply, &error);
    if (!made) {
        auto shown = Dialogs::instance().showInfoDialog(Lang::get(QStringLiteral("server_reply_unreadable")) + QStringLiteral(" (")
                                                        + error + QLatin1Char(')'));
        const auto told = co_await Lifetime::whileAlive(this, std::move(shown));
        if (told)
            emit closeRequested();
        co_return;
    }
    if (m_form) {
        m_form->record().id = made->id;
        m_form->record().name = made->name;
    }
    if (m_form && m_form->record().logoFile) {
        const QString base64 = Utils::setFileToBase64(*m_form->record().logoFile);
        m_form->record().logoBase64 = base64;
        auto upload = uploadLogo(made->id, base64);
        // False only when this model has gone; a logo that could not be sent still leads to the
        // success state.
        const bool alive = co_await Lifetime::whileAlive(this, std::move(upload));
        if (!alive)
            co_return;
    }
    auto pause = QCoro::sleepFor(std::chrono::milliseconds(successDelayMs));
    const bool alive = co_await Lifetime::whileAlive(this, std::move(pause));
    if (!alive)
        co_return;
    // Set last, so until the pause is over the screen keeps showing progress although the
    // restaurant already exists.
    m_created = *made;
    emit changed();
}

QCoro::Task<> RestaurantCreatedModel::uploadLogo(QString masterId, QString base64)
{
    // The restaurant exists now; a logo that did not reach the service is told, and the owner
    // may send it again or go on without it.
    for (;;) {
        // Each round sends the same encoded picture. The loop ends on success, when the model
        // goes, or on an answer other than yes.
        auto call = Master::requestLogoChange(masterId, base64);
        const auto reply = co_await Lifetime::whileAlive(this, std::move(call));
        if (!reply || reply->status)
            co_return;
        YesNoDialogOptions options;
        options.title = Lang::get(QStringLiteral("restaurant_logo_failed"));
        options.note = reply->messageWS();
        options.yesBtnTitle = Lang::get(QStringLiteral("retry"));
        options.noBtnTitle = Lang::get(QStringLiteral("later"));
        options.barrierDismissible = false;
        auto asked = Dialogs::instance().showYesNo(options);
        const auto answer = co_await Lifetime::whileAlive(this, std::move(asked));
        if (!answer || *answer != DialogAnswer::yes)
            co_return;
    }
}

void RestaurantCreatedModel::done()
{
    // The index counts from 0, so 1 is the second tab; it is chosen before the home shell is
    // requested.
    Utils::state().setTabIndex(1);
    AccountScreens::instance()->requestHomeShell();
}
