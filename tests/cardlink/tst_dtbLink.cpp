#include "dtbLink.h"
#include "methodChannel.h"
#include "testSupport.h"

#include <QtTest>
#include <qcoro/qcorotimer.h>

namespace {
// A card-reader plug-in that records calls and answers only when told to.
class FakeReaderChannel final : public MethodChannel
{
public:
    QString name() const override { return DtbLink::methodChannelName; }
    QCoro::Task<Answer> invokeMethod(QString method, QJsonValue arguments) override
    {
        calls << qMakePair(method, arguments);
        // Never answers within the test: the caller must not wait for it.
        QTimer never;
        never.setSingleShot(true);
        never.start(std::chrono::hours(1));
        co_await qCoro(&never).waitForTimeout();
        co_return Answer{true, {}, {}};
    }
    QList<QPair<QString, QJsonValue>> calls;
};
} // namespace

class TestDtbLink : public QObject
{
    Q_OBJECT

private slots:
    // Every test starts from a new application state.
    void init() { TestSupport::freshState(); }

    void cancelSendsTheReaderCommandAndAnswersAtOnce()
    {
        FakeReaderChannel channel;
        MethodChannel::registerChannel(DtbLink::methodChannelName, &channel);
        DtbLink link;
        const QJsonObject answer = link.doCancelCardRead();
        QCOMPARE(answer, (QJsonObject{{QStringLiteral("status_code"), QStringLiteral("ok")}, {QStringLiteral("ret"), QString()}}));
        QCOMPARE(channel.calls.size(), 1);
        QCOMPARE(channel.calls.first().first, QStringLiteral("bluetooth.card_read_cancel"));
        QCOMPARE(channel.calls.first().second.toObject(), QJsonObject{});
        MethodChannel::registerChannel(DtbLink::methodChannelName, nullptr);
    }

    void cancelWithoutAPlugInStillSucceeds()
    {
        DtbLink link;
        QCOMPARE(link.doCancelCardRead().value(QStringLiteral("status_code")).toString(), QStringLiteral("ok"));
        const auto answer = TestSupport::await(MethodChannel::get(DtbLink::methodChannelName)
                                                   .invokeMethod(QStringLiteral("bluetooth.card_read"), QJsonObject{}));
        QVERIFY(answer);
        QVERIFY(!answer->ok);
        QVERIFY(answer->error.contains(QLatin1String("no plug-in")));
    }
};

QTEST_GUILESS_MAIN(TestDtbLink)
#include "tst_dtbLink.moc"
