/*
 * Stands in for the terminal app by registering itself under its channel name and answering from
 * public fields that a test sets before the call. A call is recorded first, then `never`, `fail`
 * and `answer` are consulted in that order, so calls that hang or fail are recorded too.
 */
#include "fakeAndroidTerminal.h"

#include <QJsonDocument>
#include <QTimer>
#include <qcoro/qcorotimer.h>

FakeAndroidTerminal::FakeAndroidTerminal()
{
    MethodChannel::registerChannel(name(), this);
}

// Clears the registration so that the channel name does not keep pointing at a destroyed object.
FakeAndroidTerminal::~FakeAndroidTerminal()
{
    MethodChannel::registerChannel(name(), nullptr);
}

QString FakeAndroidTerminal::name() const
{
    return QStringLiteral("fl_droid_connection");
}

// The arguments are taken by value because a coroutine can outlive its caller's variables. An
// entry in `methods` and the one at the same index in `requests` belong to one call.
QCoro::Task<MethodChannel::Answer> FakeAndroidTerminal::invokeMethod(QString method, QJsonValue arguments)
{
    methods << method;
    requests << arguments;
    if (never) {
        // The wait is really one hour, after which the call goes on to the answers below. The
        // timer lives in the coroutine's frame and so lasts as long as the wait.
        QTimer endless;
        endless.setSingleShot(true);
        endless.start(std::chrono::hours(1));
        co_await qCoro(&endless).waitForTimeout();
    }
    if (fail)
        co_return Answer{false, {}, QStringLiteral("no terminal app")};
    co_return Answer{true, answer ? QJsonValue(*answer) : QJsonValue(QJsonValue::Null), {}};
}

// Only the amount varies. The result is an object, so it has to be turned into text before it can
// serve as `answer`.
QJsonObject FakeAndroidTerminal::approved(const QString &amount)
{
    const QJsonObject ret{{"db_ref_no", "DBR-1"},      {"trace_no", "000777"},   {"amount", amount},
                          {"response_code", "000"},     {"aid", "A0000000031010"}, {"app_name", "VISA"},
                          {"tc", "TC1"},                {"entry_mode", "chip"},   {"pan", "400000******0001"},
                          {"auth_code", "AUTH-7"},      {"terminal_id", "T-24"},  {"batch_no", "1"},
                          {"rrn", "RRN-7"},             {"is_vatps", "0"},        {"time", "101500"},
                          {"date", "20261215"},         {"merchant_name", "Vurn"}, {"term_app_name", "DBPOS"},
                          {"version", "1"},             {"reader_id", "R"},       {"model", "P"},
                          {"pos_firmware", "F"},        {"terminal_date", "D"},   {"merchant_id", "M-24"},
                          {"response_msg", "Approved"}};
    return {{"status_code", "ok"}, {"ret", ret}};
}
