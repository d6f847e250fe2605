#pragma once

#include "dtbLinkPlatform.h"
#include "dtbLinkRecords.h"

#include <QJsonObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class CardPinEntry;

// The card-terminal link as the rest of the application sees it: every operation goes to the
// link's one platform instance (DtbLinkPlatform::instance()), so all facades share its
// pending-answer slots. Calling order: a reader is connected (bluetoothStartSearch, then
// connectDevice with a reader an event reported) and the environment set (dtbLibInit) before
// the first doSale; one doSale at a time.
class DtbLink
{
public:
    static inline const QString methodChannelName = QStringLiteral("dtb_link_method");

    DtbLink();

    // One card sale: {"status_code": "ok", "ret": the parsed sale} (approved when its
    // "resp_code" is "000"), {"status_code": "ng", "msg": {"code", "body"}}, or for a card not
    // read the reader's answer with "code" and "msg". A sale the processor approved carries
    // "journal_id": its entry in the journal of card sales, to be reported to the service.
    QCoro::Task<QJsonObject> doSale(CardPinEntry *context, double amount, std::optional<QString> traceNo = std::nullopt,
                                    QString reference = QString());
    // Asks the reader to stop waiting for a card; answers at once.
    QJsonObject doCancelCardRead();
    std::optional<QString> tranErrorMsg(const QString &code) const;
    // The reader's answer: none when the plug-in is missing, busy or silent.
    QCoro::Task<std::optional<bool>> bluetoothIsConnected();
    // Done when the search was handed to the plug-in; readers come as "bluetooth.device_found"
    // events through onEvent.
    QCoro::Task<bool> bluetoothStartSearch();
    // Remembers the reader as the last connected one, then connects it.
    QCoro::Task<ReaderAnswer> connectDevice(BluetoothDevice device);
    std::optional<DataInitRet> terminalInitData() const;
    void dtbLibInit(InitType type);
    QCoro::Task<std::optional<QString>> getPlatformVersion();
    void onEvent(DtbLinkPlatform::EventCallback callback);

private:
    DtbLinkPlatform &m_platform;
};
