/*
 * Lists the local printers, repeats that look on a timer during a scan, and sends raw bytes to a
 * printer. PrinterService is the front: look() asks LocalPrinters::instance() for the list,
 * filters it by kind, marks the connected names and emits printersFound. Behind it CupsPrinters
 * works through functions that CupsLibrary resolves at run time. Without the CUPS header at build
 * time, or the library at run time, lists come out empty and prints return false. A connected
 * printer is just a name remembered here.
 */
#include "localPrinters.h"

#include "devicesLogging.h"

#include <QLibrary>
#include <QMetaObject>

#include <type_traits>

#if __has_include(<cups/cups.h>)
#include <cups/cups.h>
#define VURN_HAVE_CUPS 1
#endif

QString LocalPrinter::subtitle() const
{
    return QStringLiteral("Connected: ") + (connected ? QStringLiteral("true") : QStringLiteral("false"));
}

namespace {

// Sorts by what stands before the first colon, in any letter case: a URI starting with "USB:" is
// usb, one with "ipp:" is network. A printer without a device URI becomes other.
LocalPrinter::Kind kindOfUri(const QString &uri)
{
    const QString scheme = uri.section(QLatin1Char(':'), 0, 0).toLower();
    if (scheme == QLatin1String("usb"))
        return LocalPrinter::Kind::usb;
    static const QStringList network{QStringLiteral("socket"), QStringLiteral("ipp"), QStringLiteral("ipps"),
                                     QStringLiteral("lpd"), QStringLiteral("http"), QStringLiteral("https"),
                                     QStringLiteral("dnssd"), QStringLiteral("smb")};
    if (network.contains(scheme))
        return LocalPrinter::Kind::network;
    return LocalPrinter::Kind::other;
}

#ifdef VURN_HAVE_CUPS
// The CUPS library, loaded by its system name on the first printer call: the program does not
// link it, so a kiosk that never lists a printer never loads it (nor what it brings along:
// Kerberos, GnuTLS, Avahi).
class CupsLibrary
{
public:
    decltype(&cupsGetDests2) getDests = nullptr;
    decltype(&cupsGetOption) getOption = nullptr;
    decltype(&cupsFreeDests) freeDests = nullptr;
    decltype(&cupsCreateJob) createJob = nullptr;
    decltype(&cupsStartDocument) startDocument = nullptr;
    decltype(&cupsWriteRequestData) writeRequestData = nullptr;
    decltype(&cupsFinishDocument) finishDocument = nullptr;
    decltype(&cupsCancelJob2) cancelJob = nullptr;
    decltype(&cupsLastErrorString) lastErrorString = nullptr;

    // The library once loaded, or null when it cannot be (said once in the log); tried again
    // only when the name to load it by changed.
    static const CupsLibrary *get()
    {
        static QString triedName;
        static const CupsLibrary *loaded = nullptr;
        const QString name = LocalPrinters::cupsLibraryName();
        if (name != triedName) {
            // Noted before loading, so a name that failed is not tried, or logged, again at the
            // next call.
            triedName = name;
            loaded = load(name);
        }
        return loaded;
    }

private:
    static const CupsLibrary *load(const QString &name)
    {
        // The system's library by its name and version, as the dynamic loader finds it.
        QLibrary library(name, 2);
        // With version 2, the name "cups" is looked for on Linux as libcups.so.2.
        if (!library.load()) {
            qCWarning(lcDevices) << "no printer can be listed or used: CUPS could not be loaded:"
                                 << library.errorString();
            return nullptr;
        }
        // One table for the whole run: loading under another name overwrites it, so a pointer from
        // an earlier get() sees the new functions. It is cleared first so that no function of the
        // former library remains.
        static CupsLibrary cups;
        cups = CupsLibrary();
        bool complete = true;
        const auto resolve = [&](auto &function, const char *name) {
            // The parameter's type is deduced as a reference, so the cast needs the plain pointer
            // type behind it.
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(name));
            complete = complete && function;
        };
        resolve(cups.getDests, "cupsGetDests2");
        resolve(cups.getOption, "cupsGetOption");
        resolve(cups.freeDests, "cupsFreeDests");
        resolve(cups.createJob, "cupsCreateJob");
        resolve(cups.startDocument, "cupsStartDocument");
        resolve(cups.writeRequestData, "cupsWriteRequestData");
        resolve(cups.finishDocument, "cupsFinishDocument");
        resolve(cups.cancelJob, "cupsCancelJob2");
        resolve(cups.lastErrorString, "cupsLastErrorString");
        // One missing name rejects the library as a whole, so callers can use the functions
        // without testing each pointer.
        if (!complete) {
            qCWarning(lcDevices) << "no printer can be listed or used: the CUPS library lacks a function";
            return nullptr;
        }
        // The library stays loaded for the rest of the run (QLibrary does not unload on its own).
        return &cups;
    }
};

// The printers of the local CUPS server. Every call is short and local; a server that is not
// running answers at once with nothing, and so does a system without the library.
class CupsPrinters final : public LocalPrinters
{
public:
    QList<LocalPrinter> list() override
    {
        QList<LocalPrinter> out;
        const CupsLibrary *cups = CupsLibrary::get();
        if (!cups)
            return out;
        cups_dest_t *dests = nullptr;
        const int n = cups->getDests(CUPS_HTTP_DEFAULT, &dests);
        for (int i = 0; i < n; ++i) {
            // In CUPS an instance is a named set of options for the same queue; skipping it keeps
            // the queue from showing up twice.
            if (dests[i].instance)
                continue;
            LocalPrinter printer;
            printer.name = QString::fromUtf8(dests[i].name);
            // The returned text points into dests, so it must be used up before freeDests() below.
            const char *uri = cups->getOption("device-uri", dests[i].num_options, dests[i].options);
            printer.kind = kindOfUri(uri ? QString::fromUtf8(uri) : QString());
            out.append(printer);
        }
        // Needs the count that getDests() gave, which can be larger than the number of printers
        // kept in out.
        cups->freeDests(n, dests);
        return out;
    }

    // Takes the CUPS steps in the order they depend on: create the job, start its document, write
    // the bytes, finish. True means that CUPS took the whole job, not that paper came out.
    bool printRaw(const QString &printer, const QByteArray &bytes, const QString &jobName) override
    {
        const CupsLibrary *cups = CupsLibrary::get();
        if (!cups)
            return false;
        const QByteArray name = printer.toUtf8();
        const QByteArray title = jobName.toUtf8();
        const int job = cups->createJob(CUPS_HTTP_DEFAULT, name.constData(), title.constData(), 0, nullptr);
        // CUPS answers 0 when it made no job, so there is nothing to cancel here.
        if (job <= 0) {
            qCWarning(lcDevices) << "printer" << printer << "took no job:" << cups->lastErrorString();
            return false;
        }
        // The raw format has CUPS pass the bytes on unconverted, which printer commands need; the
        // last argument marks this as the job's last document.
        if (cups->startDocument(CUPS_HTTP_DEFAULT, name.constData(), job, title.constData(), CUPS_FORMAT_RAW, 1)
            != HTTP_STATUS_CONTINUE) {
            qCWarning(lcDevices) << "printer" << printer << "refused the document:" << cups->lastErrorString();
            // The job already exists at this point; cancelling keeps it from staying in the queue
            // without a document.
            cups->cancelJob(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
            return false;
        }
        const bool written = cups->writeRequestData(CUPS_HTTP_DEFAULT, bytes.constData(), size_t(bytes.size()))
            == HTTP_STATUS_CONTINUE;
        // Called even after a failed write, because it also ends the request that startDocument()
        // opened; both results count.
        const bool finished = cups->finishDocument(CUPS_HTTP_DEFAULT, name.constData()) == IPP_STATUS_OK;
        if (!written || !finished)
            qCWarning(lcDevices) << "printer" << printer << "did not take the job:" << cups->lastErrorString();
        return written && finished;
    }
};
#else
// A system without CUPS lists no printer.
class CupsPrinters final : public LocalPrinters
{
public:
    QList<LocalPrinter> list() override { return {}; }
    bool printRaw(const QString &, const QByteArray &, const QString &) override { return false; }
};
#endif

QString cupsName = QStringLiteral("cups");
LocalPrinters *installedPrinters = nullptr;
} // namespace

LocalPrinters &LocalPrinters::instance()
{
    static CupsPrinters cups;
    return installedPrinters ? *installedPrinters : cups;
}

void LocalPrinters::install(LocalPrinters *printers)
{
    installedPrinters = printers;
}

QString LocalPrinters::cupsLibraryName()
{
    return cupsName;
}

// Takes effect at the next printer call, when CupsLibrary::get() sees a name other than the last
// one tried.
void LocalPrinters::setCupsLibraryName(const QString &name)
{
    cupsName = name;
}

PrinterService::PrinterService(QObject *parent)
    : QObject(parent)
{
    m_timer.setInterval(3000);
    // The timer's looks stay silent while the list is unchanged; the first look of a scan reports
    // regardless.
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { look(false); });
}

PrinterService *PrinterService::instance()
{
    static PrinterService *service = new PrinterService(nullptr);
    return service;
}

// Sets the kind, restarts the three-second timer and queues one early look, so the first report
// comes only after the caller has returned to the event loop. A second call before that look just
// changes the kind: usb and then network gives one first report, of network printers.
void PrinterService::startScan(LocalPrinter::Kind kind)
{
    m_kind = kind;
    m_timer.start();
    if (m_pending)
        return;
    m_pending = true;
    const int generation = ++m_generation;
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            // Start, stop and start again can leave two looks queued. If they carry 1 and 3, the
            // stop having used 2, the first finds m_generation at 3 and leaves, and the second
            // reports.
            if (generation != m_generation || !m_pending)
                return;
            m_pending = false;
            look(true);
        },
        Qt::QueuedConnection);
}

// Raising the number disowns a look that is queued but has not run yet.
void PrinterService::stopScan()
{
    m_timer.stop();
    m_pending = false;
    ++m_generation;
}

void PrinterService::poll()
{
    look(false);
}

void PrinterService::look(bool always)
{
    QList<LocalPrinter> found;
    for (LocalPrinter printer : LocalPrinters::instance().list()) {
        if (printer.name.isEmpty() || printer.kind != m_kind)
            continue;
        printer.connected = m_connected.contains(printer.name);
        found.append(printer);
    }
    // The lists are compared in order, so the same printers in another order count as a change.
    if (!always && found == m_last)
        return;
    // Kept before the signal, so a slot that calls poll() is compared with the list it was just
    // given.
    m_last = found;
    emit printersFound(found);
}

// Only remembers the name: the printer is not contacted, and the mark reaches the list at the next
// look.
bool PrinterService::connectPrinter(const QString &name)
{
    m_connected.insert(name);
    return true;
}

// False when the name was not connected.
bool PrinterService::disconnectPrinter(const QString &name)
{
    return m_connected.remove(name);
}

// Does not ask for connectPrinter() first: the name goes straight to the installed printers.
bool PrinterService::printRaw(const QString &name, const QByteArray &bytes)
{
    return LocalPrinters::instance().printRaw(name, bytes, jobName);
}
