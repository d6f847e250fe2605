#pragma once

#include "fakeCardProcessor.h"
#include "fakeCardReader.h"

#include <QObject>
#include <QString>
#include <QStringList>

// The demo's card terminal, the three parts the card road needs besides the main service:
// - the card-reader plug-in on a local socket: one Bluetooth reader ("Demo D135"), found as soon
//   as a search starts, that reads a swiped card for the amount asked and approves the sale;
// - the card processor's backend (plain HTTP on 127.0.0.1) that grants the terminal's token and
//   approves sale, register and complete;
// - the terminal's initialisation in the program's preference store (its identity, keys and
//   reader id), which a real terminal gets from the bank's set-up, not from this program.
namespace DemoCardReader {

// The kiosk role's terminal id and its TRC port, as the demo's device roles carry them.
inline constexpr const char *terminalId = "DEMO-T1";
inline constexpr const char *trcPort = "DEMO-TRC";
inline constexpr const char *readerName = "Demo D135";

class Terminal : public QObject
{
public:
    explicit Terminal(QObject *parent = nullptr);

    // Starts the plug-in on the local socket readerSocket (a fresh name when empty; a stale
    // socket file of that name is removed first) and the processor on processorPort of
    // 127.0.0.1 (0: any free one); false with the reason when one cannot listen. The socket
    // file is removed again when the terminal is destroyed.
    bool start(QString *error, const QString &readerSocket = QString(), quint16 processorPort = 0);

    // The settings that point the program at them, "NAME=value" each: the reader's socket, the
    // processor's hosts (both environments) and its plain-HTTP scheme.
    QStringList environment() const;

    FakeCardReader &reader() { return m_reader; }
    FakeCardProcessor &processor() { return m_processor; }
    const FakeCardProcessor &processor() const { return m_processor; }

private:
    void answerCardRead();

    FakeCardReader m_reader;
    FakeCardProcessor m_processor;
};

// Writes the terminal's initialisation into the preference store in use (Preferences::instance()),
// enciphered with the card link's settings as the program reads them; false when it cannot be
// written.
bool storeTerminal(const Terminal &terminal);

} // namespace DemoCardReader
