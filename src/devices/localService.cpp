#include "localService.h"

#include "appSettings.h"
#include "devicesLogging.h"
#include "httpPeer.h"
#include "lang.h"
#include "localServiceProcess.h"
#include "memberSale.h"
#include "printData.h"
#include "recordCall.h"
#include "utils.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <qcoro/qcorosignal.h>

namespace {
// The queue of operations and the shared restart. Everything runs on the user-interface thread.
class LocalServiceState : public QObject
{
    Q_OBJECT

public:
    quint64 nextTicket = 0;
    quint64 serving = 0;
    bool restarting = false;
    quint64 restartGeneration = 0;
    int restarts = 0;
    int paying = 0;

    HttpPeer quick{[] {
                       const AppSettings &s = AppSettings::instance();
                       return HttpLimits{.connectTimeoutMs = s.connectTimeoutMs,
                                         .idleTimeoutMs = s.receiveTimeoutMs,
                                         .deadlineMs = s.callDeadlineMs,
                                         .maxReplyBytes = s.localServiceMaxReplyBytes};
                   },
                   HttpPeer::Redirects::none, this};
    // Card purchases and settlements wait for the terminal and the customer.
    HttpPeer terminal{[] {
                          const AppSettings &s = AppSettings::instance();
                          return HttpLimits{.connectTimeoutMs = s.connectTimeoutMs,
                                            .idleTimeoutMs = s.localServiceTerminalTimeoutMs,
                                            .deadlineMs = s.localServiceTerminalTimeoutMs,
                                            .maxReplyBytes = s.localServiceMaxReplyBytes};
                      },
                      HttpPeer::Redirects::none, this};

    void release()
    {
        ++serving;
        // The next waiter resumes from the event loop, not inside the one that just finished.
        QMetaObject::invokeMethod(this, [this] { emit advanced(); }, Qt::QueuedConnection);
    }

signals:
    void advanced();
    void restartDone();
};

LocalServiceState &state()
{
    static LocalServiceState *s = new LocalServiceState;
    return *s;
}

// The caller's place in the queue: taken on construction, given up when it goes away.
class Turn
{
public:
    Turn() : m_ticket(state().nextTicket++) {}
    ~Turn() { if (m_holding) state().release(); }
    Turn(const Turn &) = delete;
    Turn &operator=(const Turn &) = delete;

    QCoro::Task<> wait()
    {
        LocalServiceState &s = state();
        while (s.serving != m_ticket)
            co_await qCoro(&s, &LocalServiceState::advanced);
        m_holding = true;
    }

private:
    quint64 m_ticket;
    bool m_holding = false;
};

// Marks a card operation in progress for as long as it lives.
struct Paying
{
    Paying() { ++state().paying; }
    ~Paying() { --state().paying; }
};

LocalServiceProcess *&installedProcess()
{
    static LocalServiceProcess *p = nullptr;
    return p;
}

QUrl serviceUrl()
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(AppSettings::instance().localServicePort);
    url.setPath(QStringLiteral("/"));
    return url;
}

const QByteArray jsonType = QByteArrayLiteral("application/json");

QString textOf(const QJsonValue &data)
{
    switch (data.type()) {
    case QJsonValue::String: return data.toString();
    case QJsonValue::Double: return QString::number(data.toDouble(), 'g', 17);
    case QJsonValue::Bool: return data.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array: return QString::fromUtf8(QJsonDocument(data.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object: return QString::fromUtf8(QJsonDocument(data.toObject()).toJson(QJsonDocument::Compact));
    default: return {};
    }
}

// How a failure to reach the program is told: in the transport's own words, or as "could not
// connect to the service".
enum class Unreached { inTransportWords, asNoService };
// Whether a 200 reply's body is read as an envelope, or the status alone is the answer.
enum class Body { envelope, ignored };

// The envelope of one reply of the program. Another status than 200 fails with the status
// message; a body that is not an envelope is an unreadable reply.
MyResult envelopeOf(const HttpReply &reply, Body body, Unreached unreached)
{
    if (reply.replied()) {
        if (reply.status != 200)
            return MyResult::failed({FailureKind::serverStatus, LocalService::statusMessage + QString::number(reply.status)});
        if (body == Body::ignored)
            return MyResult::success();
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(reply.body, &parseError);
        if (!doc.isObject()) {
            return MyResult::failed({FailureKind::unreadableReply,
                                     parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                                  : QStringLiteral("The reply is not a JSON object.")});
        }
        return MyResult::fromJson(doc.object());
    }
    const std::optional<Failure> failure = HttpPeer::failureOf(reply);
    Failure f = failure.value_or(Failure{FailureKind::noConnection, reply.errorString});
    if (unreached == Unreached::asNoService && f.kind == FailureKind::noConnection)
        f.message = LocalService::noServiceMessage;
    return MyResult::failed(f);
}

// The one door to the program: sends the call and reads its reply into an envelope.
QCoro::Task<MyResult> ask(HttpPeer &peer, HttpCall call, Body body, Unreached unreached)
{
    const HttpReply reply = co_await peer.send(std::move(call));
    co_return envelopeOf(reply, body, unreached);
}

// A call whose envelope's data is read into a record by the reader declared beside the call.
template <typename T, typename Reader>
QCoro::Task<Result<T>> askRecord(HttpPeer &peer, HttpCall call, Reader read)
{
    QCoro::Task<MyResult> asking = ask(peer, std::move(call), Body::envelope, Unreached::inTransportWords);
    const MyResult result = co_await std::move(asking);
    co_return Utils::readRecord<T>(result, read);
}

// What a version question found.
struct VersionAnswer
{
    QString version;      // empty unless the program answered with a true envelope
    bool answered = false; // a 200 reply with a readable envelope (true or false)
};

QCoro::Task<VersionAnswer> askVersion()
{
    HttpCall call;
    call.url = serviceUrl();
    call.headers = {{"Content-Type", jsonType}, {"getVersion", "need"}};
    // The envelope's data, whatever its type, as text.
    auto readVersion = [](const MyResult &r, QString *) { return std::optional<QString>(textOf(r.data)); };
    QCoro::Task<Result<QString>> asking = askRecord<QString>(state().quick, std::move(call), readVersion);
    const Result<QString> answer = co_await std::move(asking);
    if (answer) {
        Utils::state().setLocalServiceVersion(answer.value());
        co_return VersionAnswer{answer.value(), true};
    }
    switch (answer.kind()) {
    case FailureKind::refusedByService:
        // The program answered, and has no version to tell.
        co_return VersionAnswer{QString(), true};
    case FailureKind::unreadableReply:
        qCWarning(lcLocalService) << "the local service program's version answer could not be read:" << answer.message();
        break;
    default:
        qCInfo(lcLocalService) << "the local service program did not answer:" << answer.message();
        break;
    }
    co_return VersionAnswer{};
}

QCoro::Task<> restartShared()
{
    LocalServiceState &s = state();
    if (s.paying > 0) {
        qCInfo(lcLocalService) << "the local service program is not restarted while a card operation runs";
        co_return;
    }
    if (s.restarting) {
        co_await qCoro(&s, &LocalServiceState::restartDone);
        co_return;
    }
    s.restarting = true;
    ++s.restarts;
    ++s.restartGeneration;
    const bool ok = co_await LocalService::process().restart();
    if (!ok)
        qCWarning(lcLocalService) << "the local service program could not be started";
    s.restarting = false;
    emit s.restartDone();
}
} // namespace

QString LocalService::programPath()
{
    const QString configured = AppSettings::instance().localServiceProgram;
    if (!configured.isEmpty())
        return configured;
#if defined(Q_OS_WIN)
    return QDir::currentPath() + QStringLiteral("/service/Vurn.Local.Client.exe");
#else
    return QDir::currentPath() + QStringLiteral("/service/Vurn.Local.Client");
#endif
}

LocalServiceProcess &LocalService::process()
{
    if (auto *p = installedProcess())
        return *p;
    static LocalServiceProcess *fromSettings = new LocalServiceProcess;
    fromSettings->setProgram(programPath());
    fromSettings->setArguments(startArguments);
    return *fromSettings;
}

void LocalService::setProcess(LocalServiceProcess *process)
{
    installedProcess() = process;
}

bool LocalService::paymentInProgress()
{
    return state().paying > 0;
}

int LocalService::restartCount()
{
    return state().restarts;
}

QCoro::Task<> LocalService::restart()
{
    co_await restartShared();
}

QString LocalService::version()
{
    return Utils::state().localServiceVersion();
}

QCoro::Task<QString> LocalService::getVersion()
{
    const quint64 generation = state().restartGeneration;
    VersionAnswer answer;
    {
        Turn turn;
        co_await turn.wait();
        answer = co_await askVersion();
    }
    // Not again when a restart already ran since this question was asked.
    if (!answer.answered && state().restartGeneration == generation)
        restartShared();
    co_return answer.version;
}

QCoro::Task<bool> LocalService::isRunning()
{
    const QString v = co_await getVersion();
    co_return !v.isEmpty();
}

std::optional<QByteArray> LocalService::printerHeader(const QString &printerName)
{
    for (const QChar c : printerName) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph)
            return std::nullopt;
    }
    // A printer without a name still names the operation (a null value would drop the header).
    QByteArray printer = printerName.toUtf8();
    if (printer.isNull())
        printer = QByteArray("");
    return printer;
}

QCoro::Task<MyResult> LocalService::print(MemberSale order, QString printerName)
{
    const std::optional<QByteArray> printer = printerHeader(printerName);
    if (!printer) {
        qCWarning(lcLocalService) << "the receipt of order" << order.id
                                  << "was not printed: the printer name holds a control character";
        co_return MyResult::failed({FailureKind::unreadableReply, Lang::get(QStringLiteral("printer_name_not_valid"))});
    }
    QString why;
    const std::optional<PrintData> data = PrintData::fromSale(order, &why);
    if (!data) {
        qCWarning(lcLocalService) << "the receipt of order" << order.id << "cannot be printed:" << why;
        co_return MyResult::failed({FailureKind::unreadableReply, why});
    }

    const quint64 generation = state().restartGeneration;
    Turn turn;
    co_await turn.wait();
    const VersionAnswer answer = co_await askVersion();
    // Restarted once: not again when a restart already ran since this print was asked for.
    if (answer.version.isEmpty() && state().restartGeneration == generation)
        co_await restartShared();

    HttpCall call;
    call.url = serviceUrl();
    call.verb = QByteArrayLiteral("POST");
    call.headers = {{"Content-Type", jsonType}, {"Print", *printer}};
    call.body = data->toJsonText();
    call.sentOnce = true;
    QCoro::Task<MyResult> printing = ask(state().quick, std::move(call), Body::ignored, Unreached::asNoService);
    const MyResult result = co_await std::move(printing);
    if (!result.status)
        qCWarning(lcLocalService) << "the receipt of order" << order.id << "was not printed:" << result.messageWS();
    co_return result;
}

QCoro::Task<MyResult> LocalService::pay(Headers headers)
{
    Turn turn;
    co_await turn.wait();
    Paying paying;
    HttpCall call;
    call.url = serviceUrl();
    call.headers = headers;
    // A purchase charges a card: never sent a second time.
    call.sentOnce = true;
    QCoro::Task<MyResult> purchase = ask(state().terminal, std::move(call), Body::envelope, Unreached::asNoService);
    const MyResult result = co_await std::move(purchase);
    co_return result;
}

QCoro::Task<MyResult> LocalService::settlementGolomt(QString terminalId)
{
    Turn turn;
    co_await turn.wait();
    Paying paying;
    HttpCall call;
    call.url = serviceUrl();
    call.headers = {{"Content-Type", jsonType}, {"settlementGolomt", "settlement"}, {"terminalId", terminalId.toUtf8()}};
    call.sentOnce = true;
    QCoro::Task<MyResult> settling = ask(state().terminal, std::move(call), Body::envelope, Unreached::inTransportWords);
    const MyResult result = co_await std::move(settling);
    co_return result;
}

#include "localService.moc"
