#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <qqmlintegration.h>

// A printer that the operating system lists.
struct LocalPrinter
{
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(bool connected MEMBER connected)
    Q_PROPERTY(QString subtitle READ subtitle)

public:
    enum class Kind { usb, network, other };

    QString name;
    Kind kind = Kind::other;
    bool connected = false;

    // "Connected: " and the flag ("true" or "false").
    QString subtitle() const;
    bool operator==(const LocalPrinter &) const = default;
};

// The operating system's printers: listing them and sending a raw job to one. On Linux this is
// CUPS; tests install a fake.
class LocalPrinters
{
public:
    virtual ~LocalPrinters() = default;

    // The printers the system knows now, with their kind (from the device's address: "usb:" is a
    // USB printer, "socket:", "ipp:", "lpd:" and the like network ones).
    virtual QList<LocalPrinter> list() = 0;
    // Sends the bytes as one raw job of that name to the printer; false when it was not taken.
    virtual bool printRaw(const QString &printer, const QByteArray &bytes, const QString &jobName) = 0;

    // The installed implementation (CUPS when none is installed).
    static LocalPrinters &instance();
    // Installs an implementation (not owned); null goes back to CUPS.
    static void install(LocalPrinters *printers);

    // The name the CUPS library is loaded by on the first printer call ("cups", version 2: the
    // system's libcups.so.2, found as the dynamic loader finds a linked library). Tests set a
    // name that does not exist before the first call to see a system without it.
    static QString cupsLibraryName();
    static void setCupsLibraryName(const QString &name);
};

// The receipt-printer service of the printer test page: one shared instance that lists the
// system's printers of the asked kind as a stream (printersFound), keeps which of them are
// connected, and prints raw bytes to one as a job named "ESC/POS Print Job".
class PrinterService : public QObject
{
    Q_OBJECT

public:
    static inline const QString jobName = QStringLiteral("ESC/POS Print Job");

    static PrinterService *instance();

    // Starts (or restarts) listing printers of that kind: one list soon after, then a new list
    // whenever what the system lists changes, until stopScan. Two starts in a row give one list.
    void startScan(LocalPrinter::Kind kind);
    void stopScan();
    bool scanning() const { return m_timer.isActive() || m_pending; }
    // How often a running scan looks again (milliseconds).
    void setScanInterval(int ms) { m_timer.setInterval(ms); }

    // Marks the printer connected or not; the next list shows it.
    bool connectPrinter(const QString &name);
    bool disconnectPrinter(const QString &name);
    // Sends the bytes to the printer as one raw job.
    bool printRaw(const QString &name, const QByteArray &bytes);

    // Looks again now (a running scan's next look).
    void poll();

signals:
    // A list of printers (those with a name only).
    void printersFound(const QList<LocalPrinter> &printers);

private:
    explicit PrinterService(QObject *parent = nullptr);
    void look(bool always);

    LocalPrinter::Kind m_kind = LocalPrinter::Kind::usb;
    QSet<QString> m_connected;
    QList<LocalPrinter> m_last;
    QTimer m_timer;
    bool m_pending = false;
    int m_generation = 0;
};
