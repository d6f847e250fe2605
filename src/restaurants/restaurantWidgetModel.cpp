/*
 * Runs the owner's restaurant screen: it derives the rows and the status look from a held copy of
 * the default restaurant and carries out the taps. A tap usually starts a coroutine, which asks
 * through a sheet or dialog, sends a request and writes the result to DataProvider by restaurant
 * id. rebuild() then copies the default restaurant into m_master again and emits changed(), which
 * the displayed restaurant properties follow. Because the screen can go away during a wait, the
 * coroutines wait through Lifetime and learn from its result whether the model may still be
 * touched.
 */
#include "restaurantWidgetModel.h"

#include "converters.h"
#include "dataProvider.h"
#include "devicesModel.h"
#include "dialogs.h"
#include "imageActions.h"
#include "lang.h"
#include "lifetime.h"
#include "loadingOverlay.h"
#include "navigator.h"
#include "pictureFiles.h"
#include "textEntrySheets.h"

#include <QUrl>

namespace {
QString langText(const char *key)
{
    return Lang::get(QString::fromLatin1(key));
}

// Overwrites a text's characters before letting it go (a typed password).
void wipe(QString &text)
{
    // This reaches only the buffer the string holds alone. QString shares its buffer between
    // copies, and fill() on a shared one writes to a fresh buffer, leaving the old characters
    // where they were.
    text.fill(QChar(u'\0'));
    text.clear();
}
} // namespace

RestaurantWidgetModel::RestaurantWidgetModel(QObject *parent)
    : ViewModel(parent)
    , m_devices(new DevicesEntry(this))
{
    connect(DataProvider::instance(), &DataProvider::mastersChanged, this, &RestaurantWidgetModel::rebuild);
    // The first read is direct, not through rebuild(), so changed() is not emitted during
    // construction. Later list changes arrive through the connection above, which Qt drops when
    // either object is destroyed.
    m_master = DataProvider::instance()->defaultMaster();
}

// ---- what the screen shows ----

QList<RestaurantWidgetModel::Row> RestaurantWidgetModel::rowsOf(const Master &master)
{
    // Without branches five rows remain; with them there are ten, and createBranch is not among
    // those.
    if (master.branches.isEmpty())
        return {Row::createBranch, Row::products, Row::bank, Row::vat, Row::remove};
    return {Row::branches, Row::products,     Row::device, Row::inventory, Row::loyalty,
            Row::salary,   Row::menuSettings, Row::bank,   Row::vat,       Row::remove};
}

QString RestaurantWidgetModel::keyOf(Row row)
{
    // The key is at once the text QML sends back to openRow() and the translation key of the
    // title. No two rows may share one, or rowOf() would find only the earlier.
    switch (row) {
    case Row::branches: return QStringLiteral("branches");
    case Row::createBranch: return QStringLiteral("create_branch");
    case Row::products: return QStringLiteral("products");
    case Row::device: return QStringLiteral("device");
    case Row::inventory: return QStringLiteral("inventory");
    case Row::loyalty: return QStringLiteral("loyalty");
    case Row::salary: return QStringLiteral("estimated_salary");
    case Row::menuSettings: return QStringLiteral("menu_settings");
    case Row::bank: return QStringLiteral("bank_settings");
    case Row::vat: return QStringLiteral("vat_settings");
    case Row::remove: return QStringLiteral("delete");
    }
    return {};
}

std::optional<RestaurantWidgetModel::Row> RestaurantWidgetModel::rowOf(const QString &key)
{
    // Walks the enum's numbers, so its values must stay consecutive, with branches first and
    // remove last. For "bank_settings" the loop stops at i = 8, Row::bank.
    for (int i = int(Row::branches); i <= int(Row::remove); ++i) {
        if (keyOf(Row(i)) == key)
            return Row(i);
    }
    return std::nullopt;
}

QString RestaurantWidgetModel::bankSubtitle(const Master &master)
{
    if (!master.bankId || master.bankId->isEmpty())
        return {};
    return master.bankNameText() + QStringLiteral(" (") + master.bankAccountText() + QLatin1Char(')');
}

RestaurantWidgetModel::StatusLook RestaurantWidgetModel::statusLook(const Master &master)
{
    // Both flags start false and no status sets both, so submitting and withdrawing are never
    // offered together. readyForSale sets neither. statusTapped() and withdraw() test the same
    // flags, so what shows and what a tap does stay in step.
    StatusLook look;
    look.color = master.statusColor();
    switch (master.status) {
    case MasterStatus::addForReview:
        look.icon = QStringLiteral("arrow-right");
        look.submits = true;
        break;
    case MasterStatus::pending:
        look.icon = QStringLiteral("clock");
        look.withdraws = true;
        break;
    case MasterStatus::inReview:
        look.icon = QStringLiteral("eye");
        look.withdraws = true;
        break;
    case MasterStatus::rejected:
        look.icon = QStringLiteral("close-circle");
        look.withdraws = true;
        break;
    case MasterStatus::readyForSale: look.icon = QStringLiteral("check-circle"); break;
    }
    return look;
}

QString RestaurantWidgetModel::logoFile() const
{
    if (!m_master.logoFile || m_master.logoFile->isEmpty())
        return {};
    return QUrl::fromLocalFile(*m_master.logoFile).toString();
}

QVariantList RestaurantWidgetModel::rows() const
{
    // createBranch has no entry, so value() gives it an empty icon.
    static const QHash<Row, QString> icons{{Row::branches, QStringLiteral("location")},
                                           {Row::products, QStringLiteral("fork-spoon-new")},
                                           {Row::device, QStringLiteral("phone")},
                                           {Row::inventory, QStringLiteral("folder")},
                                           {Row::loyalty, QStringLiteral("trending-up")},
                                           {Row::salary, QStringLiteral("briefcase")},
                                           {Row::menuSettings, QStringLiteral("settings")},
                                           {Row::bank, QStringLiteral("card")},
                                           {Row::vat, QStringLiteral("receipt")},
                                           {Row::remove, QStringLiteral("trash")}};
    QVariantList out;
    for (const Row row : rowsOf(m_master)) {
        const QString key = keyOf(row);
        out.append(QVariantMap{
            {QStringLiteral("key"), key},
            {QStringLiteral("title"), Lang::get(key)},
            {QStringLiteral("subTitle"), row == Row::bank ? bankSubtitle(m_master) : QString()},
            {QStringLiteral("trailingText"), row == Row::branches ? QString::number(m_master.branchLength()) : QString()},
            {QStringLiteral("icon"), icons.value(row)}});
    }
    return out;
}

void RestaurantWidgetModel::rebuild()
{
    // m_master is a copy and does not follow the record in DataProvider. That is why changeName(),
    // changeLogo() and takeStatus() call this after changing the record.
    m_master = DataProvider::instance()->defaultMaster();
    emit changed();
}

// ---- reloading ----

void RestaurantWidgetModel::refresh()
{
    load([] { return Master::requestMasters(); }, [this](const MyResult &reply) {
        // A failed reload says nothing.
        if (!reply.status) {
            clearError();
            return;
        }
        // A reply that cannot be read as a list leaves the held restaurants as they are, rather
        // than emptying them.
        const std::optional<QList<Master>> masters = dataToMasters(reply);
        if (masters)
            DataProvider::instance()->setMasters(*masters);
    });
}

// ---- name ----

void RestaurantWidgetModel::editName()
{
    Lifetime::deliver(changeName(), this, [] {});
}

QCoro::Task<> RestaurantWidgetModel::changeName()
{
    TextFieldModalOptions options;
    options.text = m_master.name;
    auto asked = textFieldModal(langText("name"), langText("restaurant_name"), options);
    const auto typed = co_await Lifetime::whileAlive(this, std::move(asked));
    // There are two layers: the outer value is missing when the model was destroyed while the
    // sheet was open, the inner one when the sheet closed without a text. The outer must be tested
    // first.
    if (!typed || !*typed)
        co_return;
    // Id and name are fixed before the request, so a change of the default restaurant while it
    // runs cannot send the new name to another record.
    const QString id = m_master.id;
    const QString name = **typed;
    auto sent = showLoadingWithRequest([id, name] { return Master::requestUpdateName(id, name); });
    const auto reply = co_await Lifetime::whileAlive(this, std::move(sent));
    if (!reply || !*reply)
        co_return;
    DataProvider::instance()->changeMaster(id, [&](Master &m) { m.name = name; });
    rebuild();
}

// ---- logo ----

void RestaurantWidgetModel::editLogo()
{
    Lifetime::deliver(changeLogo(), this, [] {});
}

QCoro::Task<> RestaurantWidgetModel::changeLogo()
{
    const auto action = co_await Lifetime::whileAlive(this, showImageActionSheet());
    if (!action || !*action)
        co_return;
    const std::optional<ImageSource> source = ImageActions::sourceOf(**action);
    if (!source)
        co_return;
    const QString id = m_master.id;
    // A pick the screen did not live to see takes its copy with it; this call holds the copy
    // until the upload answered, whether the screen still shows or not.
    auto picked = co_await Lifetime::whileAlive(this, Utils::pickImage(*source));
    if (!picked)
        co_return;
    Utils::PictureCopy copy = std::move(*picked);
    // After the upload the model may be gone, so what that part needs (data, id, file, base64) is
    // kept in locals instead of being read from members.
    DataProvider *data = DataProvider::instance();
    const std::optional<QString> file = copy ? std::optional<QString>(copy.path()) : std::nullopt;
    const QString base64 = file ? Utils::setFileToBase64(*file) : QString();
    // The picture goes into the record before the upload, so it can show at once. Without a picked
    // copy, file is empty and base64 is "": both fields are cleared and the coroutine ends after
    // the redraw.
    data->changeMaster(id, [&](Master &m) {
        m.logoFile = file;
        m.logoBase64 = base64;
    });
    rebuild();
    if (!file)
        co_return;
    // The upload shows no overlay; its reply goes to the restaurant it was started for, whatever
    // the screen shows meanwhile and whether it still shows.
    const Lifetime::Awaited<MyResult> sent = co_await Lifetime::awaitFor(this, Master::requestLogoChange(id, base64));
    // The copy has done its work: from here on the restaurant shows the address it got, or no
    // logo.
    copy.reset();
    const MyResult reply = sent.value;
    // No image results from a refused request as well as from a success whose data cannot be read;
    // the dialog at the end tells the two apart by reply.status.
    const std::optional<MyImage> image = reply.status ? dataToMyImage(reply) : std::nullopt;
    if (image) {
        data->changeMaster(id, [&](Master &m) {
            // Clears the file only if it is still the one this upload sent. If B was picked while
            // A was uploading, the reply for A leaves B in place.
            if (m.logoFile == file)
                m.logoFile.reset();
        });
        data->setMasterLogoUrl(id, image->url);
        co_return;
    }
    data->changeMaster(id, [](Master &m) {
        m.logoFile.reset();
        m.logoBase64.clear();
    });
    // Only this step needs the model; the change of the record above and the dialog below work
    // without it.
    if (sent.alive)
        rebuild();
    // A named value: GCC 12 destroys a braced temporary of a co_await's call twice.
    InfoDialogOptions told;
    told.note = reply.status ? Lang::get(QStringLiteral("server_reply_unreadable")) : reply.messageWS();
    co_await Dialogs::instance().showInfo(told);
}

// ---- review status ----

void RestaurantWidgetModel::statusTapped()
{
    // Only addForReview passes; in the other statuses the tap does nothing.
    if (!canSubmit())
        return;
    Lifetime::deliver(submitForReview(), this, [] {});
}

QCoro::Task<> RestaurantWidgetModel::submitForReview()
{
    YesNoDialogOptions question;
    question.title = m_master.name;
    question.note = langText("submit_request_review_restaurant_info")
        + QStringLiteral("\n\n /Хүсэлт илгээснээс хойш ажлын 1 хоногт хариу өгөх болно/");
    const auto answer = co_await Lifetime::whileAlive(this, Dialogs::instance().showYesNo(question));
    if (!answer || *answer != DialogAnswer::yes)
        co_return;
    co_await changeStatus(true);
}

void RestaurantWidgetModel::withdraw()
{
    // Passes for pending, inReview and rejected.
    if (!canWithdraw())
        return;
    Lifetime::deliver(withdrawRequest(), this, [] {});
}

QCoro::Task<> RestaurantWidgetModel::withdrawRequest()
{
    YesNoDialogOptions question;
    question.title = langText("warning");
    question.note = langText("cancel_request");
    // The yes button is labelled with the text for "cancel": here yes means cancelling the
    // request, so DialogAnswer::yes leads to changeStatus(false).
    question.yesBtnTitle = langText("cancel");
    question.yesBtnTitleColor = red;
    const auto answer = co_await Lifetime::whileAlive(this, Dialogs::instance().showYesNo(question));
    if (!answer || *answer != DialogAnswer::yes)
        co_return;
    co_await changeStatus(false);
}

QCoro::Task<> RestaurantWidgetModel::changeStatus(bool submit)
{
    // A copy, because rebuild() can replace m_master while the request runs. The reply must go to
    // the restaurant it was sent for.
    const Master master = m_master;
    auto sent = showLoadingWithRequest([master, submit] {
        return submit ? master.requestPending() : master.requestCancelStatus();
    });
    const auto reply = co_await Lifetime::whileAlive(this, std::move(sent));
    if (!reply || !*reply)
        co_return;
    takeStatus(master.id, **reply);
}

void RestaurantWidgetModel::takeStatus(const QString &id, const MyResult &reply)
{
    // Only the status is taken from the record in the reply; the other fields of the held
    // restaurant stay. An unreadable reply leaves the status as it was.
    const std::optional<Master> read = dataToMaster(reply);
    if (!read)
        return;
    DataProvider::instance()->changeMaster(id, [&](Master &m) { m.status = read->status; });
    rebuild();
}

// ---- rows ----

void RestaurantWidgetModel::push(RestaurantRoads::Page page, const QVariantMap &properties, bool refreshOnClose)
{
    const QUrl url = RestaurantRoads::instance().page(page);
    if (!url.isEmpty())
        emit pushRequested(url, properties, refreshOnClose);
}

void RestaurantWidgetModel::openRow(const QString &key)
{
    const std::optional<Row> row = rowOf(key);
    if (!row)
        return;
    const QVariantMap withId{{QStringLiteral("masterId"), m_master.id}};
    // The record travels as a copy made at the tap, so the opened page does not follow later
    // changes of m_master.
    const QVariantMap withRecord{{QStringLiteral("master"), QVariant::fromValue(m_master)}};
    switch (*row) {
    case Row::branches: Lifetime::deliver(openBranches(), this, [] {}); break;
    case Row::createBranch:
        // The only page pushed with refreshOnClose: a new branch changes which rows exist (five
        // become ten), so the restaurants are reloaded when the editor leaves.
        push(RestaurantRoads::Page::branchEditor,
             {{QStringLiteral("branchId"), QString()}, {QStringLiteral("masterId"), m_master.id}, {QStringLiteral("isNew"), true}},
             true);
        break;
    case Row::products:
        push(RestaurantRoads::Page::products, {{QStringLiteral("masterId"), m_master.id}, {QStringLiteral("branchId"), QString()}});
        break;
    case Row::device: m_devices->openDevices(); break;
    // The inventory's entry decides between its sign-in and its home.
    case Row::inventory: Navigator::instance().open(Routes::inventoryPage, withRecord); break;
    case Row::loyalty: push(RestaurantRoads::Page::loyalty, withId); break;
    case Row::salary: push(RestaurantRoads::Page::salary, withId); break;
    case Row::menuSettings: push(RestaurantRoads::Page::menuSettings, withRecord); break;
    case Row::bank: Lifetime::deliver(openBank(), this, [] {}); break;
    case Row::vat: Lifetime::deliver(openVat(), this, [] {}); break;
    case Row::remove: Lifetime::deliver(deleteRestaurant(), this, [] {}); break;
    }
}

QCoro::Task<> RestaurantWidgetModel::openBranches()
{
    const auto answer = co_await Lifetime::whileAlive(this, RestaurantRoads::instance().branches(m_master.id));
    // Whatever the answer's text, its presence causes the reload; openBank() instead insists on
    // "refresh".
    if (answer && *answer)
        refresh();
}

QCoro::Task<> RestaurantWidgetModel::openBank()
{
    const auto answer = co_await Lifetime::whileAlive(this, RestaurantRoads::instance().bankInfo(m_master));
    if (answer && *answer && **answer == QLatin1String("refresh"))
        refresh();
}

QCoro::Task<> RestaurantWidgetModel::openVat()
{
    const auto answer = co_await Lifetime::whileAlive(this, RestaurantRoads::instance().vatInfo(m_master));
    // ProgramRoads gives no answer here, since its VAT sheet saves by itself. The reload therefore
    // runs only with an installed implementation that returns a value.
    if (answer && *answer)
        refresh();
}

void RestaurantWidgetModel::scanDevice()
{
    m_devices->scan();
}

void RestaurantWidgetModel::openRestaurants()
{
    Lifetime::deliver(switchRestaurant(), this, [] {});
}

QCoro::Task<> RestaurantWidgetModel::switchRestaurant()
{
    // restaurants() has no answer to pass on, so the result is a plain bool, and the reload
    // follows whether or not a restaurant was chosen.
    const bool alive = co_await Lifetime::whileAlive(this, RestaurantRoads::instance().restaurants());
    if (alive)
        refresh();
}

// ---- deletion ----

QCoro::Task<> RestaurantWidgetModel::deleteRestaurant()
{
    TextFieldModalOptions options;
    options.subTitle = langText("delete_master_warning");
    options.buttonText = langText("delete");
    options.buttonColor = red;
    options.keyboardType = Qt::ImhEmailCharactersOnly;
    // Keeps the keyboard from capitalising the first letter, which would alter the password.
    options.capitalization = Qt::ImhNoAutoUppercase;
    options.secure = true;
    auto asked = textFieldModal(langText("password"), langText("delete_master"), options);
    auto typed = co_await Lifetime::whileAlive(this, std::move(asked));
    if (!typed || !*typed)
        co_return;
    // Moved, not copied, and the emptied holder is reset, so the coroutine does not keep a second
    // text that wipe() would miss.
    QString password = std::move(**typed);
    typed.reset();
    const Master master = m_master;
    // The password is captured by reference so that the wipe inside clears the coroutine's own
    // string, which outlives the wait below. The function can serve one call only: a second would
    // find the password empty.
    auto sent = showLoadingWithRequest([master, &password]() -> QCoro::Task<MyResult> {
        QCoro::Task<MyResult> call = master.requestDelete(password);
        // The request holds its address; the typed text is not kept.
        wipe(password);
        return call;
    });
    // awaitFor hands over the reply even when the model is gone, together with the alive flag.
    // whileAlive would not do, because a deletion the server has carried out must still reach
    // DataProvider.
    const Lifetime::Awaited<std::optional<MyResult>> reply = co_await Lifetime::awaitFor(this, std::move(sent));
    // Covers the case where the request function never ran; after a normal run the string is
    // already empty.
    wipe(password);
    if (!reply.value)
        co_return;
    const InfoDialogOptions done{.title = langText("success"), .note = langText("master_deleted_successfully")};
    // Deleting the last restaurant takes the home shell, and this screen with it, away.
    if (!reply.alive) {
        co_await DataProvider::instance()->deleteMaster(master.id);
        co_await Dialogs::instance().showInfo(done);
        co_return;
    }
    // Removing the record can itself take the screen away, so the model's life is checked once
    // more. The success dialog shows either way, and refresh() runs only if the model is still
    // there after it closes.
    const bool alive = co_await Lifetime::whileAlive(this, DataProvider::instance()->deleteMaster(master.id));
    if (!alive) {
        co_await Dialogs::instance().showInfo(done);
        co_return;
    }
    const auto closed = co_await Lifetime::whileAlive(this, Dialogs::instance().showInfo(done));
    if (closed)
        refresh();
}
