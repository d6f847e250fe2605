/*
 * Plays the card terminal by joining a fake reader and a fake processor that agree on one
 * identity. Reader commands arrive as a signal: a search is answered with a found device, and a
 * card read rewrites the prepared sale answer to fit the amount asked. start() opens both ends,
 * environment() then tells the program where they are, and storeTerminal() writes the matching
 * identity to the preferences.
 */
#include "demoCardReader.h"

#include "dtbLinkCrypto.h"
#include "dtbLinkRecords.h"
#include "dtbLinkSettings.h"
#include "dtbLinkStorage.h"
#include "preferences.h"

#include <QJsonObject>
#include <cmath>

namespace DemoCardReader {
namespace {
QString s(const char *text) { return QString::fromUtf8(text); }

const char *merchantId = "DEMO-M1";
const char *readerId = "DEMO-READER-1";
} // namespace

Terminal::Terminal(QObject *parent) : QObject(parent)
{
    m_processor.username = s("demo-terminal");
    m_processor.password = s("demo-terminal-pass");
    // The processor knows the application by the credentials the program sends.
    const DtbLinkSettings &settings = DtbLinkSettings::instance();
    m_processor.clientId = settings.clientId;
    m_processor.clientSecret = settings.clientSecret;

    // Sets up the reader's prepared answers first; the sale_build answer is then copied out, given
    // the demo's terminal id and put back.
    m_reader.answerApprovedSale();
    QJsonObject build = m_reader.answers.value(s("dtb_terminal.sale_build")).toObject();
    build.insert(s("terminal_id"), s(terminalId));
    m_reader.answers.insert(s("dtb_terminal.sale_build"), build);
    connect(&m_reader, &FakeCardReader::commandReceived, this, [this](const QString &method) {
        if (method == QLatin1String("bluetooth.start_search")) {
            // The reader lies beside the kiosk: found at once.
            m_reader.sendEvent(FakeCardReader::event(
                s("bluetooth.device_found"), QJsonObject{{s("device_id"), s(readerId)}, {s("device_name"), s(readerName)}}));
        } else if (method == QLatin1String("bluetooth.card_read")) {
            answerCardRead();
        }
    });
}

// The sale the processor approves is the one read: its amount and trace number.
void Terminal::answerCardRead()
{
    // The newest card_read is the one just announced. Its values go into the answer for
    // sale_parse.
    const auto read = m_reader.last(s("bluetooth.card_read"));
    if (!read)
        return;
    const QJsonObject arguments = read->arguments.toObject();
    const double amount = arguments.value(s("amount")).toString().toDouble();
    QJsonObject parsed = m_reader.answers.value(s("dtb_terminal.sale_parse")).toObject();
    // The approval carries hundredths: "125.50" gives "12550". Text that is no number reads as 0,
    // and the finite test keeps "inf" or "nan" away from the rounding.
    parsed.insert(s("amount"), QString::number(std::isfinite(amount) ? qRound64(amount * 100) : 0));
    parsed.insert(s("trace_no"), arguments.value(s("trace_no")).toString());
    parsed.insert(s("terminal_id"), s(terminalId));
    parsed.insert(s("merchant_id"), s(merchantId));
    m_reader.answers.insert(s("dtb_terminal.sale_parse"), parsed);
}

bool Terminal::start(QString *error, const QString &readerSocket, quint16 processorPort)
{
    // An empty name means the reader could not listen; the processor is then not started.
    if (m_reader.start(readerSocket).isEmpty()) {
        *error = s("cannot listen on the local socket \"%1\" for the card reader").arg(readerSocket);
        return false;
    }
    if (!m_processor.start(processorPort)) {
        *error = s("cannot listen on 127.0.0.1:%1 for the card processor").arg(processorPort);
        return false;
    }
    return true;
}

QStringList Terminal::environment() const
{
    // Call after start(), when the socket name and port are settled. Both host settings name the
    // same processor, so either environment reaches it.
    return {s("VURN_DTB_READER_SOCKET=") + m_reader.name(), s("VURN_DTB_PRODUCTION_HOST=") + m_processor.host(),
            s("VURN_DTB_STAGING_HOST=") + m_processor.host(), s("VURN_DTB_SCHEME=http")};
}

bool storeTerminal(const Terminal &terminal)
{
    // The login comes from the processor itself, so the stored one matches what it expects.
    const FakeCardProcessor &processor = terminal.processor();
    DataInitRet init;
    init.authUser = DtbLinkCrypto::encrypt(processor.username);
    init.authPass = DtbLinkCrypto::encrypt(processor.password);
    init.terminalId = s(terminalId);
    init.merchantId = s(merchantId);
    init.merchantName = s("Vurn demo");
    init.networkEncryptionKey = DtbLinkCrypto::encrypt(s("DEMO-NET-KEY"));
    const DownloadKeyRet keys{s("DEMO-TDK"), s("DEMO-TPK")};
    Preferences &prefs = Preferences::instance();
    // Stops at the first write that fails; values written before it stay.
    return prefs.setString(DtbLinkStorage::keyInitData, init.toRawJson())
        && prefs.setString(DtbLinkStorage::keyDownloadKey, keys.toRawJson())
        && prefs.setString(DtbLinkStorage::keyReaderId, s(readerId));
}

} // namespace DemoCardReader
