/*
 * Reads single positions from Qt Positioning and turns the source's signals into an answer that
 * can be awaited. make() asks the installed factory, or builds the system's service when the
 * factory is empty. For each currentPosition() call a PositionWait listens to the source, records
 * the first position or error and emits ended, which the coroutine awaits. Calls on one service
 * share its source.
 */
#include "locationService.h"

#include <QGeoPositionInfo>
#include <QGeoPositionInfoSource>
#include <QObject>
#include <qcoro/qcorosignal.h>

namespace {
// The function-local static is built on first use, so setFactory works however early in the
// start-up it is called.
LocationService::Factory &factory()
{
    static LocationService::Factory f;
    return f;
}

QString sourceErrorText(QGeoPositionInfoSource::Error error)
{
    switch (error) {
    case QGeoPositionInfoSource::AccessError:
        return QStringLiteral("the position source refused access");
    case QGeoPositionInfoSource::ClosedError:
        return QStringLiteral("the position source closed");
    case QGeoPositionInfoSource::UpdateTimeoutError:
        return QStringLiteral("no position arrived in time");
    case QGeoPositionInfoSource::UnknownSourceError:
        return QStringLiteral("the position source failed");
    case QGeoPositionInfoSource::NoError:
        break;
    }
    // NoError leaves the switch and gets this general text, so the result is never empty.
    return QStringLiteral("no position");
}

// Ends when the source gives a position or an error.
class PositionWait : public QObject
{
    Q_OBJECT

public:
    PositionWait(QGeoPositionInfoSource *source)
    {
        connect(source, &QGeoPositionInfoSource::positionUpdated, this, [this](const QGeoPositionInfo &info) {
            // Only the first outcome counts; a later position or error must not overwrite the
            // answer.
            if (m_ended)
                return;
            if (info.isValid())
                answer.point = GeoPoint::normalised(info.coordinate().latitude(), info.coordinate().longitude());
            else
                answer.error = QStringLiteral("the position source gave no valid position");
            end();
        });
        connect(source, &QGeoPositionInfoSource::errorOccurred, this, [this](QGeoPositionInfoSource::Error error) {
            if (m_ended)
                return;
            answer.error = sourceErrorText(error);
            end();
        });
    }

    PositionAnswer answer;

signals:
    void ended();

private:
    void end()
    {
        m_ended = true;
        emit ended();
    }
    bool m_ended = false;
};

// Qt Positioning's default source. A machine without one has its location service off. The
// desktop has no permission prompt: the permission is granted unless the source refused access.
class SystemLocationService : public LocationService
{
public:
    SystemLocationService() : m_source(QGeoPositionInfoSource::createDefaultSource(nullptr))
    {
        if (m_source)
            m_source->setPreferredPositioningMethods(QGeoPositionInfoSource::AllPositioningMethods);
    }
    ~SystemLocationService() override { delete m_source; }

    QCoro::Task<bool> serviceEnabled() override
    {
        co_return m_source && m_source->supportedPositioningMethods() != QGeoPositionInfoSource::NoPositioningMethods;
    }

    QCoro::Task<LocationPermission> checkPermission() override { co_return permission(); }
    QCoro::Task<LocationPermission> requestPermission() override { co_return permission(); }

    QCoro::Task<PositionAnswer> currentPosition() override
    {
        if (!m_source)
            co_return PositionAnswer{std::nullopt, QStringLiteral("no position source on this machine")};
        // Connected before the request goes out, so an answer given during requestUpdate is
        // recorded as well. The object lives in this coroutine's frame, and its connections end
        // with it.
        PositionWait wait(m_source);
        m_source->requestUpdate(timeoutMs);
        // The source ends the request itself after its time-out; this is a guard against one
        // that never answers.
        const auto ended = co_await qCoro(&wait, &PositionWait::ended, std::chrono::milliseconds(timeoutMs + 5000));
        // The guard ran out after 20 s (15000 + 5000 ms) with nothing recorded; an answer that was
        // recorded stays as it is.
        if (!ended && !wait.answer.point && wait.answer.error.isEmpty())
            wait.answer.error = sourceErrorText(QGeoPositionInfoSource::UpdateTimeoutError);
        co_return wait.answer;
    }

private:
    static constexpr int timeoutMs = 15000;

    LocationPermission permission() const
    {
        // Rests on the source's error state, so a refusal shows only once the source has reported
        // it. Without a source the answer is granted, and serviceEnabled() is what tells that case
        // apart. deniedForever is not given here.
        return m_source && m_source->error() == QGeoPositionInfoSource::AccessError ? LocationPermission::denied
                                                                                    : LocationPermission::granted;
    }

    QGeoPositionInfoSource *m_source;
};
} // namespace

LocationService::~LocationService() = default;

void LocationService::setFactory(Factory f)
{
    factory() = std::move(f);
}

std::shared_ptr<LocationService> LocationService::make()
{
    if (factory())
        return factory()();
    return makeSystem();
}

std::shared_ptr<LocationService> LocationService::makeSystem()
{
    return std::make_shared<SystemLocationService>();
}

#include "locationService.moc"
