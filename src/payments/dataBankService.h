#pragma once

#include "dtbLink.h"
#include "dtbLinkRecords.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <qcoro/qcorotask.h>

// Whoever holds the application's card-reader flag (the device hub): asked to refresh it from
// the reader (without waiting) and to give the flag it holds now.
class ReaderFlag
{
public:
    virtual ~ReaderFlag() = default;
    virtual bool refreshReaderFlag() = 0;
};

// Brings the Bluetooth card reader into use: sets the processor environment, listens to the
// reader's events, searches for readers and connects one, and keeps a flag that says whether a
// reader is connected. The event listener is installed once in the whole run, before the
// search, and a later init adds none: the events go to the service that ran init last.
// Once a reader was connected, only that reader is connected again on its own; while none is
// stored, the first reader found whose name contains "D135" is connected.
class DataBankService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool connected READ connected NOTIFY connectedChanged)

public:
    static inline const QString readerNameMark = QStringLiteral("D135");

    explicit DataBankService(QObject *parent = nullptr);
    ~DataBankService() override;

    bool connected() const { return m_connected; }
    QList<BluetoothDevice> deviceList() const { return m_deviceList; }

    // The connected flag at the end: true when a reader was connected before or became
    // connected during the search wait.
    QCoro::Task<bool> init(ReaderFlag *deviceHub);
    // Writes the plug-in's version to the console.
    void initPlatformState();

    // How long init waits for a reader after starting the search.
    int searchWaitMs = 10000;

signals:
    void connectedChanged();

private:
    void handleEvent(const QString &text);
    QCoro::Task<> connectFound(BluetoothDevice device);
    void setConnected(bool connected);

    DtbLink m_link;
    QList<BluetoothDevice> m_deviceList;
    bool m_connected = false;
    QPointer<QObject> m_hubGuard;
    ReaderFlag *m_hub = nullptr;
};
