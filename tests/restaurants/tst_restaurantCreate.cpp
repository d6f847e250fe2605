/*
 * Takes restaurant creation along its path: the form gathers the values, and the created model is
 * given the form, sends the creation and then the logo. Before a test function or data row, the
 * fake service is started again with demo data and an empty request record, so request counts
 * start at zero. A test scripts the replies it needs, starts the model, waits for its outcome and
 * then reads the recorded requests and dialogs. The logo picture is written once for the whole run
 * and shared, so no test may change or remove it.
 */
#include "accountScreens.h"
#include "demoOrders.h"
#include "demoOwner.h"
#include "fakeMainService.h"
#include "folders.h"
#include "imageActions.h"
#include "imagePicker.h"
#include "overlayBridge.h"
#include "lang.h"
#include "restaurantCreateModel.h"
#include "restaurantCreatedModel.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "utils.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Restaurant creation without a window: the form's checks and its terms approval, the creation
// body and the logo upload on the wire, a refused creation, a failed logo upload with its retry,
// and the highlighted name of the messages.
class TestRestaurantCreate : public QObject
{
    Q_OBJECT

private:
    // Answers every picture sheet with the gallery (counting them in *sheets when given) and
    // attaches the picker, until the returned guard goes.
    auto answerSheetsWithGallery(int *sheets = nullptr)
    {
        // The bridge announces an overlay with an id and the path of its QML; the answer goes back
        // under the same id.
        auto *bridge = OverlayBridge::instance();
        // The connection is kept so that the guard can cut exactly this one. The lambda holds a
        // pointer to the caller's local counter, which would dangle if the connection outlived the
        // test function.
        const auto host = connect(bridge, &OverlayBridge::openRequested, this, [sheets, bridge](int id, const QString &kind) {
            // Overlays of another kind are neither counted nor answered here.
            if (kind != QLatin1String("qrc:/Vurn/Ui/qml/ImageActionSheet.qml"))
                return;
            if (sheets)
                ++*sheets;
            // The answer is queued, so it comes from the event loop after openRequested has
            // returned to its emitter. The tests therefore wait for the picker to open with
            // QTRY_COMPARE.
            QMetaObject::invokeMethod(
                bridge, [bridge, id] { bridge->answer(id, ImageActions::galleryAnswer); }, Qt::QueuedConnection);
        });
        ImagePickRequest *picker = ImagePickRequest::instance();
        picker->attach();
        // The caller must keep the guard in a named variable: as a temporary it would detach the
        // picker at once, before the first pick.
        return qScopeGuard([picker, host] {
            picker->detach();
            disconnect(host);
        });
    }

    MainServiceFixture service;
    QTemporaryDir folder;
    QString logoPath;

    // A form with the terms approved and the given fields.
    void fill(RestaurantCreateModel &form, const QString &name, const QString &contact, const QString &mail, bool logo)
    {
        // Approval comes with the filling because a form without it does nothing on submit.
        form.termsClosed(QVariant(true));
        // Null and empty differ here: a null name leaves the setter uncalled, as if nothing had
        // been entered, while an empty one is still set.
        if (!name.isNull())
            form.setBusinessName(name);
        // An empty contact or mail is not set, which leaves the form's field as it started; the
        // creation body then carries null for it.
        if (!contact.isEmpty())
            form.setEmergencyContact(contact);
        if (!mail.isEmpty())
            form.setMail(mail);
        if (logo)
            form.setLogoFile(logoPath);
    }

    QList<RecordedRequest> calls(const QByteArray &method, const QString &path) const
    {
        // The method is compared here and the path by the service. Tests expect one POST to
        // "master" even when a logo went to "master/logo", so the longer path must not count for
        // the shorter one.
        QList<RecordedRequest> out;
        for (const RecordedRequest &r : service->requestsTo(path))
            if (r.method == method)
                out << r;
        return out;
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        // A failed check in initTestCase keeps Qt Test from running the test functions, so they
        // can rely on the folder and the picture being there.
        QVERIFY(folder.isValid());
        QImage picture(64, 64, QImage::Format_RGB32);
        // A QImage made from a size and format has uninitialised pixels, so it is filled before it
        // is saved.
        picture.fill(QColor(0xF4, 0x84, 0x1A));
        logoPath = folder.filePath(QStringLiteral("logo.png"));
        // The image format follows from the .png ending of the path.
        QVERIFY(picture.save(logoPath));
        // This is a static of the class, so the value holds for the whole run and not for one
        // model.
        RestaurantCreatedModel::successDelayMs = 50;
    }

    void init()
    {
        // Qt Test calls init before each test function, and again for each data row, so rows don't
        // see one another's requests or scripted replies.
        TestSupport::freshState();
        QVERIFY(service.start());
        DemoOrders::installDemoData(*service);
        DemoOwner::install(*service);
        // Clearing comes last, so that whatever the setup itself may have recorded is not counted
        // by a test.
        service->clearRequests();
    }

    // The logo's pick runs under busy (a tap meanwhile opens nothing); the picked copy is the
    // form's: another pick replaces it, and it goes with the form.
    void theLogoPickHoldsBusyAndItsCopyGoesWithTheForm()
    {
        int sheets = 0;
        const auto restore = answerSheetsWithGallery(&sheets);
        ImagePickRequest *picker = ImagePickRequest::instance();
        QSignalSpy asked(picker, &ImagePickRequest::opened);
        // Held by pointer so that the test can destroy the form midway and look at the disk
        // afterwards.
        auto form = std::make_unique<RestaurantCreateModel>();

        QStringList copies;
        // The first round makes a copy and the second replaces it, so two rounds are the least
        // that show the replacement.
        for (int pick = 1; pick <= 2; ++pick) {
            form->pickLogo();
            QTRY_COMPARE(asked.size(), pick);
            QVERIFY(form->busy());
            // This tap comes while the first pick is still open. The sheet count must stay at the
            // round's number: 1 in the first round and 2 in the second.
            form->pickLogo();
            QCOMPARE(sheets, pick);
            // Accepting stands for the user's choice in the gallery; busy ends some time after it,
            // so the copy's path is read after the wait.
            picker->accept(QUrl::fromLocalFile(logoPath));
            QTRY_VERIFY(!form->busy());
            copies << form->logoSource().toLocalFile();
            QVERIFY(QFile::exists(copies.last()));
            // The form removes its copy later, so the copy must not be the shared picture itself.
            QVERIFY(copies.last() != logoPath);
        }
        // Counted again at the end, to catch a picker that a tap under busy might have opened
        // late.
        QCOMPARE(asked.size(), 2);
        QVERIFY(!QFile::exists(copies.first()));
        form.reset();
        QVERIFY(!QFile::exists(copies.last()));
        QVERIFY(QFile::exists(logoPath));
    }

    // A pick that ends after the form went takes its copy with it.
    void aPickEndingAfterTheFormWentLeavesNoCopy()
    {
        const auto restore = answerSheetsWithGallery();
        ImagePickRequest *picker = ImagePickRequest::instance();
        // A pointer to the function, not its result: each copies() call below lists the copies
        // afresh.
        const auto copies = &TestSupport::pictureCopies;
        // The list is compared with its earlier state, not with an empty one, so copies already
        // there don't matter.
        const QStringList before = copies();
        QSignalSpy asked(picker, &ImagePickRequest::opened);
        auto form = std::make_unique<RestaurantCreateModel>();
        // The task is taken in hand because the form will be gone when the pick ends, and the test
        // needs something left to wait on.
        auto pick = form->pickLogoTask();
        QTRY_COMPARE(asked.size(), 1);
        // The order is the point: the picker is already open, the form goes, and the picture is
        // accepted after that.
        form.reset();
        picker->accept(QUrl::fromLocalFile(logoPath));
        // The copies are compared after the task has ended; earlier, a copy might not have been
        // made yet, and the check would prove nothing.
        QVERIFY(TestSupport::await(std::move(pick)));
        QCOMPARE(copies(), before);
        QVERIFY(QFile::exists(logoPath));
    }

    void termsApprovedOnlyByTrue()
    {
        RestaurantCreateModel form;
        // The text "true" and the number 1 would both turn into true through QVariant::toBool, so
        // these answers show that the form asks for a real bool. An invalid QVariant stands for a
        // sheet closed without an answer.
        for (const QVariant &answer : {QVariant(), QVariant(QStringLiteral("true")), QVariant(false), QVariant(1)}) {
            form.termsClosed(answer);
            QVERIFY2(!form.approved(), qPrintable(answer.toString()));
        }
        form.termsClosed(QVariant(true));
        QVERIFY(form.approved());
        // Never taken back while the form is open.
        form.termsClosed(QVariant());
        QVERIFY(form.approved());
    }

    // The told column is the expected message, empty for none, and opens says whether the form
    // asks for the creation screen.
    void formChecksNameBeforeLogo_data()
    {
        QTest::addColumn<bool>("approved");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("logo");
        QTest::addColumn<QString>("told");
        QTest::addColumn<bool>("opens");

        const QString noName = Lang::get(QStringLiteral("enter_restaurant_name")) + QLatin1Char('!');
        const QString noLogo = Lang::get(QStringLiteral("enter_restaurant_logo")) + QLatin1Char('!');
        QTest::newRow("terms not approved: nothing") << false << QString() << false << QString() << false;
        // Both fields are missing, yet just the name's message is expected; this row fixes the
        // order of the checks.
        QTest::newRow("no name ever entered, no logo") << true << QString() << false << noName << false;
        QTest::newRow("empty name, logo") << true << QStringLiteral("") << true << noName << false;
        QTest::newRow("name, no logo") << true << QStringLiteral("Хүслэн") << false << noLogo << false;
        QTest::newRow("name and logo") << true << QStringLiteral("Хүслэн") << true << QString() << true;
    }

    void formChecksNameBeforeLogo()
    {
        QFETCH(bool, approved);
        QFETCH(QString, name);
        QFETCH(bool, logo);
        QFETCH(QString, told);
        QFETCH(bool, opens);

        TestSupport::RecordingDialogs dialogs;
        RestaurantCreateModel form;
        // The shared fill helper is not used here, since it approves the terms in every case.
        if (approved)
            form.termsClosed(QVariant(true));
        if (!name.isNull())
            form.setBusinessName(name);
        if (logo)
            form.setLogoFile(logoPath);
        QSignalSpy opened(&form, &RestaurantCreateModel::createRequested);
        form.submit();
        // The whole list is compared, so a second message after the first would fail too.
        QCOMPARE(dialogs.infos, told.isEmpty() ? QStringList() : QStringList{told});
        QCOMPARE(opened.count(), opens ? 1 : 0);
        // Even the accepted form sends nothing by itself: submit emits createRequested, and the
        // request belongs to RestaurantCreatedModel::start.
        QCOMPARE(service->count(), 0);
    }

    void formStartsWithTheFixedBusinessType()
    {
        RestaurantCreateModel form;
        // Checked first because the next lines dereference it; a failed QVERIFY returns from the
        // test.
        QVERIFY(form.record().bussinessType);
        QCOMPARE(form.record().bussinessType->id, QStringLiteral("74dc36e3-8901-4abe-b6fb-d8202ea8bb69"));
        QCOMPARE(form.record().bussinessType->name, QStringLiteral("Ресторан"));
        QCOMPARE(form.record().lang, QStringLiteral("mn"));
        // The id stays empty until the service has given one in its reply to the creation.
        QVERIFY(form.record().id.isEmpty());
        // A cancelled second pick clears the first picture.
        form.setLogoFile(logoPath);
        QVERIFY(!form.logoSource().isEmpty());
        form.setLogoFile(std::nullopt);
        QVERIFY(form.logoSource().isEmpty());
    }

    // The expected values are QJsonValue so that one column can hold both a text and a JSON null.
    void creationBodyAndLogoOnTheWire_data()
    {
        QTest::addColumn<QString>("contact");
        QTest::addColumn<QString>("mail");
        QTest::addColumn<QJsonValue>("sentContact");
        QTest::addColumn<QJsonValue>("sentMail");

        QTest::newRow("optional fields empty: null") << QString() << QString() << QJsonValue(QJsonValue::Null)
                                                     << QJsonValue(QJsonValue::Null);
        QTest::newRow("contact only") << QStringLiteral("99112233") << QString() << QJsonValue(QStringLiteral("99112233"))
                                      << QJsonValue(QJsonValue::Null);
        QTest::newRow("both") << QStringLiteral("99112233") << QStringLiteral("info@khuslen.mn")
                              << QJsonValue(QStringLiteral("99112233")) << QJsonValue(QStringLiteral("info@khuslen.mn"));
    }

    void creationBodyAndLogoOnTheWire()
    {
        QFETCH(QString, contact);
        QFETCH(QString, mail);
        QFETCH(QJsonValue, sentContact);
        QFETCH(QJsonValue, sentMail);

        TestSupport::RecordingDialogs dialogs;
        RestaurantCreateModel form;
        fill(form, QStringLiteral("Хүслэн ресторан"), contact, mail, true);
        RestaurantCreatedModel created;
        // The model is declared after the form, so it is destroyed first and the form it was given
        // outlives it. Keep this order in tests that pair the two.
        created.setForm(&form);
        QVERIFY(!created.created());
        created.start();
        // The requests are read right after this without another wait, so the test relies on
        // created turning true no earlier than the end of the logo upload.
        QTRY_VERIFY(created.created());

        const QList<RecordedRequest> creates = calls("POST", QStringLiteral("master"));
        QCOMPARE(creates.size(), 1);
        // Whole objects are compared: an optional field left out instead of sent as null would
        // fail, and so would an extra key such as an id.
        const QJsonObject expected{
            {QStringLiteral("name"), QStringLiteral("Хүслэн ресторан")},
            {QStringLiteral("lang"), QStringLiteral("mn")},
            {QStringLiteral("bussinessType"), QJsonObject{{QStringLiteral("id"), QStringLiteral("74dc36e3-8901-4abe-b6fb-d8202ea8bb69")},
                                                          {QStringLiteral("name"), QStringLiteral("Ресторан")}}},
            {QStringLiteral("emergencyContact"), sentContact},
            {QStringLiteral("mail"), sentMail}};
        QCOMPARE(creates.first().json().toObject(), expected);
        QVERIFY(creates.first().rawQuery.isEmpty());

        // The logo follows with the new id and the file's Base64 text.
        const QList<RecordedRequest> logos = calls("POST", QStringLiteral("master/logo"));
        QCOMPARE(logos.size(), 1);
        // The masterId must be the sole query pair, and it must be the id from the creation reply,
        // since the form had none before.
        QCOMPARE(logos.first().query, (QList<QPair<QString, QString>>{{QStringLiteral("masterId"), created.record().id}}));
        QFile file(logoPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The expected text is built from the file's own bytes, so a picture scaled or encoded
        // again on the way would not match.
        QCOMPARE(logos.first().json().toObject(),
                 (QJsonObject{{QStringLiteral("imageBase64"), QString::fromLatin1(file.readAll().toBase64())}}));
        // The screen's record is the service's restaurant; the form's got its id and name.
        QCOMPARE(form.record().id, created.record().id);
        QCOMPARE(created.record().name, QStringLiteral("Хүслэн ресторан"));
        QVERIFY(dialogs.infos.isEmpty());
        QVERIFY(dialogs.questions.isEmpty());
    }

    void refusedCreationIsToldAndCloses()
    {
        TestSupport::RecordingDialogs dialogs;
        // A scripted reply answers one request; after it the service replies by its own rules
        // again.
        service->script("POST", QStringLiteral("master"), FakeReply::failure(QStringLiteral("Нэр давхцаж байна.")));
        RestaurantCreateModel form;
        fill(form, QStringLiteral("Хүслэн"), QString(), QString(), true);
        RestaurantCreatedModel created;
        created.setForm(&form);
        // The spy stands before start, so that a close request can't slip by uncounted.
        QSignalSpy closed(&created, &RestaurantCreatedModel::closeRequested);
        created.start();
        QTRY_COMPARE(closed.count(), 1);
        QCOMPARE(dialogs.infos, QStringList{QStringLiteral("Нэр давхцаж байна.")});
        QVERIFY(!created.created());
        // Without a created restaurant there is no id to upload a logo for, so the flow must stop
        // after the first request.
        QVERIFY(calls("POST", QStringLiteral("master/logo")).isEmpty());
        // The form keeps its values for another try.
        QCOMPARE(form.businessName(), QStringLiteral("Хүслэн"));
        QVERIFY(form.approved());
    }

    void unreadableCreationReplyIsToldAndCloses()
    {
        TestSupport::RecordingDialogs dialogs;
        // The reply reports success, but its id is the number 5 and not a text, so it can't be
        // read as a restaurant.
        service->script("POST", QStringLiteral("master"), FakeReply::envelope(QJsonObject{{QStringLiteral("id"), 5}}));
        RestaurantCreateModel form;
        fill(form, QStringLiteral("Хүслэн"), QString(), QString(), true);
        RestaurantCreatedModel created;
        created.setForm(&form);
        QSignalSpy closed(&created, &RestaurantCreatedModel::closeRequested);
        created.start();
        QTRY_COMPARE(closed.count(), 1);
        QCOMPARE(dialogs.infos.size(), 1);
        // What follows the opening bracket is detail of the reading error, so just the start of
        // the message is fixed.
        QVERIFY2(dialogs.infos.first().startsWith(Lang::get(QStringLiteral("server_reply_unreadable")) + QStringLiteral(" (")),
                 qPrintable(dialogs.infos.first()));
        QVERIFY(!created.created());
        QVERIFY(calls("POST", QStringLiteral("master/logo")).isEmpty());
    }

    // Each failure raises one question. A final yes leads to one more upload, which makes uploads
    // failures + 1; a final no leaves the two equal.
    void failedLogoUploadOffersRetry_data()
    {
        QTest::addColumn<QList<DialogAnswer>>("answers");
        QTest::addColumn<int>("failures");
        QTest::addColumn<int>("uploads");
        QTest::addColumn<bool>("logoStored");

        QTest::newRow("retried once, then stored") << QList<DialogAnswer>{DialogAnswer::yes} << 1 << 2 << true;
        QTest::newRow("retried twice") << QList<DialogAnswer>{DialogAnswer::yes, DialogAnswer::yes} << 2 << 3 << true;
        QTest::newRow("given up: no logo") << QList<DialogAnswer>{DialogAnswer::no} << 1 << 1 << false;
    }

    void failedLogoUploadOffersRetry()
    {
        QFETCH(QList<DialogAnswer>, answers);
        QFETCH(int, failures);
        QFETCH(int, uploads);
        QFETCH(bool, logoStored);

        TestSupport::RecordingDialogs dialogs;
        // The answers are used up in order. With two of them: upload fails, yes, upload fails,
        // yes, upload stored, which makes three uploads and two questions.
        dialogs.yesNoAnswers = answers;
        for (int i = 0; i < failures; ++i)
            service->script("POST", QStringLiteral("master/logo"), FakeReply::failure(QStringLiteral("Зураг хадгалагдсангүй.")));
        RestaurantCreateModel form;
        fill(form, QStringLiteral("Хүслэн"), QString(), QString(), true);
        RestaurantCreatedModel created;
        created.setForm(&form);
        created.start();
        // Created turns true in the given up row as well: a restaurant stands without its logo,
        // and refusing the retry doesn't undo it.
        QTRY_VERIFY(created.created());

        QCOMPARE(calls("POST", QStringLiteral("master/logo")).size(), uploads);
        QCOMPARE(dialogs.questions.size(), failures);
        for (const QString &question : std::as_const(dialogs.questions)) {
            QVERIFY2(question.contains(Lang::get(QStringLiteral("restaurant_logo_failed"))), qPrintable(question));
            QVERIFY2(question.contains(QStringLiteral("Зураг хадгалагдсангүй.")), qPrintable(question));
        }
        // The outcome is read from the service's own data and not from the model, so it shows what
        // was really stored.
        const QJsonArray masters = service->collection(QStringLiteral("masters"));
        QString logoUrl;
        for (const QJsonValue &m : masters)
            if (m.toObject().value(QStringLiteral("id")).toString() == created.record().id)
                logoUrl = m.toObject().value(QStringLiteral("logoUrl")).toString();
        QCOMPARE(!logoUrl.isEmpty(), logoStored);
    }

    void titleHighlight_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("formatted");
        QTest::addColumn<QStringList>("highlighted");

        // A null name still gives one highlighted word, an empty one, so the list holds one empty
        // string and is not itself empty.
        QTest::newRow("no name yet: _ alone, an empty word") << QString() << QStringLiteral("_") << QStringList{QString()};
        QTest::newRow("one word") << QStringLiteral("Хүслэн") << QStringLiteral("_ХҮСЛЭН") << QStringList{QStringLiteral("ХҮСЛЭН")};
        QTest::newRow("two words, two highlighted words") << QStringLiteral("Blue sky") << QStringLiteral("_BLUE _SKY")
                                                          << QStringList{QStringLiteral("BLUE"), QStringLiteral("SKY")};
    }

    void titleHighlight()
    {
        QFETCH(QString, name);
        QFETCH(QString, formatted);
        QFETCH(QStringList, highlighted);

        // Each word of the name is put in capitals and marked with a leading "_": "Blue sky"
        // becomes "_BLUE _SKY".
        QCOMPARE(RestaurantCreatedModel::titleFormatted(name), formatted);
        // In a sentence only the name's words stand out.
        const QString text = QStringLiteral("Ресторан #key_1 үүслээ!").replace(QStringLiteral("#key_1"), formatted);
        QStringList shown;
        QStringList plain;
        // For "Blue sky" the sentence falls into four pieces: BLUE and SKY go to shown without
        // their "_", and the sentence's own two words go to plain.
        for (const RestaurantCreatedModel::Piece &p : RestaurantCreatedModel::pieces(text))
            (p.highlighted ? shown : plain) << p.text;
        QCOMPARE(shown, highlighted);
        QCOMPARE(plain, (QStringList{QStringLiteral("Ресторан"), QStringLiteral("үүслээ!")}));
        // Highlighted words are orange, the others dark blue.
        const QString html = RestaurantCreatedModel::html(RestaurantCreatedModel::pieces(text));
        // Counting the colours counts the pieces: "Blue sky" gives two orange ones, and the
        // missing name still gives one for its empty word.
        QCOMPARE(html.count(QStringLiteral("color:#f4841a")), highlighted.size());
        QCOMPARE(html.count(QStringLiteral("color:#00394d")), 2);
    }

    void messageFollowsTheState()
    {
        TestSupport::RecordingDialogs dialogs;
        RestaurantCreateModel form;
        // No logo is set. The form's own submit would refuse that, but the created model is
        // started directly and must cope with it.
        fill(form, QStringLiteral("Blue sky"), QString(), QString(), false);
        RestaurantCreatedModel created;
        created.setForm(&form);
        // Before the reply the record has no name: the progress message with "_" alone.
        QCOMPARE(created.message(),
                 RestaurantCreatedModel::html(RestaurantCreatedModel::pieces(
                     RestaurantCreatedModel::messageText(QStringLiteral("restaurant_creating"), QString()))));
        created.start();
        QTRY_VERIFY(created.created());
        QCOMPARE(created.message(),
                 RestaurantCreatedModel::html(RestaurantCreatedModel::pieces(
                     RestaurantCreatedModel::messageText(QStringLiteral("restaurant_created_success"), QStringLiteral("Blue sky")))));
        // Without a logo nothing is uploaded.
        QVERIFY(calls("POST", QStringLiteral("master/logo")).isEmpty());
    }

    void doneGoesHomeOnTheRestaurantTab()
    {
        // No form is set: leaving the screen must work without one.
        RestaurantCreatedModel created;
        QSignalSpy home(AccountScreens::instance(), &AccountScreens::homeShellRequested);
        created.done();
        QCOMPARE(home.count(), 1);
        // The tab is part of the shared state, which init makes fresh, so the 1 comes from done.
        QCOMPARE(Utils::state().tabIndex(), 1);
    }
};

// The class with Q_OBJECT is declared in a .cpp, so the moc output has to be included after it for
// the test to link.
QTEST_MAIN(TestRestaurantCreate)
#include "tst_restaurantCreate.moc"
