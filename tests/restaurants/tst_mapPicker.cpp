// The map picker's decisions without a window: the chosen point from the initial position and
// the camera, and the location button's road through a fake location service and controller.
#include "fakeLocation.h"
#include "logCapture.h"
#include "mapPickerModel.h"
#include "testSupport.h"

#include <QSignalSpy>
#include <QtTest>

// QTest keeps the values of data columns in QVariant, so the enum needs this declaration before
// permissionRoads_data() can use it as a column type and QFETCH can read it back.
Q_DECLARE_METATYPE(LocationPermission)

class TestMapPicker : public QObject
{
    Q_OBJECT

    std::shared_ptr<FakeLocationService> location;
    // Shares ownership of the service with the test, which keeps its own pointer to set the fake's
    // answers before a call and to read its counters afterwards.
    std::unique_ptr<MapPickerModel> model;

private slots:
    void initTestCase() { TestSupport::isolate(); }

    void init()
    {
        TestSupport::freshState();
        // A new fake per test starts the counters at zero again; checks such as positionAsked
        // being 1 rely on that.
        location = std::make_shared<FakeLocationService>();
        model = std::make_unique<MapPickerModel>(location);
    }

    void cleanup()
    {
        // The model goes before the service it was built on, the reverse of the order in init().
        model.reset();
        location.reset();
    }

    void confirmingAtOnceGivesTheInitialPosition_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<double>("wantLatitude");
        QTest::addColumn<double>("wantLongitude");
        QTest::newRow("the branch's default") << 47.9191 << 106.9175 << 47.9191 << 106.9175;
        // Twelve decimals, so that rounding, or wrap arithmetic applied to a longitude already in
        // range, would show in the last digits.
        QTest::newRow("exactly as given") << -33.868812345678 << 151.209312345678 << -33.868812345678 << 151.209312345678;
        // Longitude wraps by a whole turn: 190 - 360 = -170.
        QTest::newRow("longitude 190") << 10.5 << 190.0 << 10.5 << -170.0;
        // Latitude is clamped where longitude wraps: 95 becomes 90, and the longitude beside it
        // stays 20.
        QTest::newRow("latitude 95") << 95.0 << 20.0 << 90.0 << 20.0;
        // 180 itself becomes -180, so the normalised range includes -180 and leaves out 180.
        QTest::newRow("longitude 180") << 0.0 << 180.0 << 0.0 << -180.0;
    }
    void confirmingAtOnceGivesTheInitialPosition()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(double, wantLatitude);
        QFETCH(double, wantLongitude);
        model->open(latitude, longitude);
        // QCOMPARE allows doubles a relative difference of about 1e-12, so these two lines would
        // accept a value altered in its last digits. The == checks further down would not.
        QCOMPARE(model->initialLatitude(), wantLatitude);
        QCOMPARE(model->initialLongitude(), wantLongitude);
        const QVariantMap point = model->chosenPoint();
        QCOMPARE(point.size(), 2);
        // Exactly, not within a tolerance.
        QVERIFY(point.value(QStringLiteral("latitude")).toDouble() == wantLatitude);
        QVERIFY(point.value(QStringLiteral("longitude")).toDouble() == wantLongitude);
    }

    void theChosenPointFollowsTheCamera()
    {
        model->open(47.9191, 106.9175);
        // Attached after open(), so that a signal sent while the initial position is set is not
        // counted with the camera's.
        QSignalSpy changed(model.get(), &MapPickerModel::centerChanged);
        model->onCameraMove(47.95, 106.8);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(model->chosenPoint().value(QStringLiteral("latitude")).toDouble(), 47.95);
        QCOMPARE(model->chosenPoint().value(QStringLiteral("longitude")).toDouble(), 106.8);
        // A camera target past the date line comes back normalised.
        model->onCameraMove(10, 185);
        // 185 - 360 = -175. The initial position stays what open() was given, because the camera
        // moves just the chosen point.
        QCOMPARE(model->longitude(), -175.0);
        QCOMPARE(model->initialLatitude(), 47.9191);
    }

    void theLocationButtonBeforeTheMapIsReadyMovesNothing()
    {
        model->open(47.9191, 106.9175);
        QSignalSpy snacks(model.get(), &MapPickerModel::snackRequested);
        QSignalSpy changed(model.get(), &MapPickerModel::centerChanged);
        QVERIFY(!model->hasController());
        // Without a controller the request still walks the whole road and gets a position, as
        // positionAsked shows. There is then nothing to move, and that counts as neither an error
        // nor a reason to change the chosen point.
        QVERIFY(TestSupport::await(model->currentLocation()));
        QCOMPARE(location->positionAsked, 1);
        QCOMPARE(changed.size(), 0);
        QCOMPARE(snacks.size(), 0);
        QCOMPARE(model->latitude(), 47.9191);
        QCOMPARE(model->longitude(), 106.9175);

        // Once the map is ready the same button moves it to the position at zoom 16.
        RecordingMapController controller;
        model->onMapCreated(&controller);
        QVERIFY(model->hasController());
        QVERIFY(TestSupport::await(model->currentLocation()));
        QCOMPARE(controller.moves.size(), 1);
        // The test sets no position, so 47.92 and 106.92 are what the fake answers by default.
        QCOMPARE(controller.moves.first().latitude, 47.92);
        QCOMPARE(controller.moves.first().longitude, 106.92);
        QCOMPARE(controller.moves.first().zoom, 16.0);
        // The chosen point waits for the camera's own moves.
        QCOMPARE(model->latitude(), 47.9191);
    }

    void locationOffAsksNoPermission()
    {
        // Whether the service is on is asked first. An off answer ends the road there, so the
        // three counters below stay at zero even though a controller is ready.
        location->enabled = false;
        RecordingMapController controller;
        model->onMapCreated(&controller);
        QSignalSpy snacks(model.get(), &MapPickerModel::snackRequested);
        QVERIFY(TestSupport::await(model->currentLocation()));
        QCOMPARE(snacks.size(), 1);
        QCOMPARE(snacks.first().at(0).toString(), QStringLiteral("Location services are disabled."));
        QCOMPARE(snacks.first().at(1).toInt(), 4000);
        QCOMPARE(location->permissionRead, 0);
        QCOMPARE(location->permissionRequested, 0);
        QCOMPARE(location->positionAsked, 0);
        QVERIFY(controller.moves.isEmpty());
    }

    // The column "read" is the permission found at first, and "answer" is what the user would
    // reply if asked. An empty "snack" means that no message is expected.
    void permissionRoads_data()
    {
        QTest::addColumn<LocationPermission>("read");
        QTest::addColumn<LocationPermission>("answer");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("snack");
        QTest::addColumn<bool>("moves");
        using P = LocationPermission;
        QTest::newRow("granted") << P::granted << P::granted << 0 << QString() << true;
        // A plain refusal may be asked about once more: one request, and its answer decides
        // whether the map moves.
        QTest::newRow("denied, then given") << P::denied << P::granted << 1 << QString() << true;
        QTest::newRow("denied, still denied") << P::denied << P::denied << 1 << QStringLiteral("Location permissions are denied") << false;
        QTest::newRow("denied, then denied for ever") << P::denied << P::deniedForever << 1
                                                      << QStringLiteral("Location permissions are permanently denied.") << false;
        // The answer would be granted if the request were made, so a model that asked here would
        // move the map and fail the row. A permanent refusal has to end the road without a
        // request.
        QTest::newRow("denied for ever: not asked") << P::deniedForever << P::granted << 0
                                                    << QStringLiteral("Location permissions are permanently denied.") << false;
    }
    void permissionRoads()
    {
        QFETCH(LocationPermission, read);
        QFETCH(LocationPermission, answer);
        QFETCH(int, requests);
        QFETCH(QString, snack);
        QFETCH(bool, moves);
        location->permission = read;
        location->answerToRequest = answer;
        RecordingMapController controller;
        model->onMapCreated(&controller);
        QSignalSpy snacks(model.get(), &MapPickerModel::snackRequested);
        QVERIFY(TestSupport::await(model->currentLocation()));
        QCOMPARE(location->permissionRequested, requests);
        // A refused road gives exactly one message, even where a first refusal was followed by a
        // request that was refused too.
        QCOMPARE(snacks.size(), snack.isEmpty() ? 0 : 1);
        if (!snack.isEmpty()) {
            QCOMPARE(snacks.first().at(0).toString(), snack);
            QCOMPARE(snacks.first().at(1).toInt(), 4000);
        }
        // The device's position is asked for after the permission is settled, so a refused road
        // leaves this at zero as well as the controller's moves.
        QCOMPARE(location->positionAsked, moves ? 1 : 0);
        QCOMPARE(controller.moves.size(), moves ? 1 : 0);
    }

    void aPositionThatFailsGoesToTheConsoleOnly()
    {
        model->open(47.9191, 106.9175);
        // No point, but a reason. The model puts the reason behind its own prefix in the log, and
        // the check below looks for the joined text.
        location->position = PositionAnswer{std::nullopt, QStringLiteral("no position arrived in time")};
        RecordingMapController controller;
        model->onMapCreated(&controller);
        QSignalSpy snacks(model.get(), &MapPickerModel::snackRequested);
        // Has to exist before the request runs, since the message is written during it.
        LogCapture log;
        QVERIFY(TestSupport::await(model->currentLocation()));
        QVERIFY2(log.contains(QStringLiteral("Error getting current location: no position arrived in time")),
                 qPrintable(log.messages().join(QLatin1Char('\n'))));
        QCOMPARE(snacks.size(), 0);
        QVERIFY(controller.moves.isEmpty());
        QCOMPARE(model->latitude(), 47.9191);
    }

    void aClosedPageShowsNothingMore()
    {
        // The 30 ms delay leaves time to destroy the model between the question and its answer.
        location->delay = std::chrono::milliseconds(30);
        location->enabled = false;
        int snacks = 0;
        connect(model.get(), &MapPickerModel::snackRequested, this, [&snacks] { ++snacks; });
        // Started without waiting for its end. The service is asked within this call, which is why
        // enabledAsked is already 1 on the next line.
        model->getCurrentLocation();
        QCOMPARE(location->enabledAsked, 1);
        // The page closes while the service is asked.
        model.reset();
        // 100 ms is well past the 30 ms delay, so the late answer has had its chance to arrive. As
        // it says that the service is off, a run that went on would have raised the snack bar
        // counted here.
        QTest::qWait(100);
        QCOMPARE(snacks, 0);
        QCOMPARE(location->permissionRead, 0);
    }

    void aControllerThatGoesAwayIsNotUsed()
    {
        // Held by pointer so that it can be destroyed while the model lives. The model is not
        // told; hasController() has to notice by itself.
        auto controller = std::make_unique<RecordingMapController>();
        model->onMapCreated(controller.get());
        QVERIFY(model->hasController());
        controller.reset();
        QVERIFY(!model->hasController());
        QVERIFY(TestSupport::await(model->currentLocation()));
        // The road is still walked to its end, as it is before the map is ready, and no move is
        // sent to the destroyed controller.
        QCOMPARE(location->positionAsked, 1);
    }

    void theSystemServiceAnswersOnAnyMachine()
    {
        // Whatever this machine has (no position source, or one without a service behind it),
        // the program's own service answers whether it is on and the permission without failing.
        const std::shared_ptr<LocationService> system = LocationService::makeSystem();
        QVERIFY(system);
        // Just the presence of an answer is checked, since its value depends on the machine.
        const std::optional<bool> enabled = TestSupport::await(system->serviceEnabled());
        QVERIFY(enabled.has_value());
        const std::optional<LocationPermission> permission = TestSupport::await(system->checkPermission());
        QVERIFY(permission.has_value());
    }
};

// No window is opened here, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestMapPicker)
#include "tst_mapPicker.moc"
