#pragma once

#include "myResult.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>
#include <qcoro/qcorotask.h>

class HttpPeer;
class LocalServiceProcess;
struct MemberSale;

// The client of the local service program, which prints receipts and drives bank card
// terminals. It listens on the loopback address (port from the settings) and takes plain HTTP
// requests on "/", each naming its operation by a request header.
//
// The program is asked one thing at a time: every operation waits its turn in one queue, so a
// receipt started by the payment hub never crosses a card purchase. However many callers find
// the program down at once, it is restarted once; and it is never restarted while a card
// purchase or settlement through it is in progress.
class LocalService
{
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    // The arguments the program is started with.
    static inline const QStringList startArguments = {QStringLiteral(" start ")};
    // The message of a print, purchase or settlement that could not reach the program.
    static inline const QString noServiceMessage = QStringLiteral("Сервистэй холбогдож чадсангүй!");
    // A reply with another status than 200: this text followed by the status code.
    static inline const QString statusMessage = QStringLiteral("Алдаа гарлаа ");

    // GET "/" with "getVersion: need". A 200 reply whose envelope has status true: its data, as
    // text, becomes the kept version (Utils::state().localServiceVersion()) and is returned. A 200 reply
    // whose envelope has status false: the empty text, nothing kept, no restart. Any other
    // status, an unreadable body, no answer at all or a time-out: a restart is started without
    // waiting for it and the empty text is returned.
    static QCoro::Task<QString> getVersion();
    // True when the version answer is not empty.
    static QCoro::Task<bool> isRunning();
    // The version kept from the last successful answer; empty until then.
    static QString version();

    // Stops the local service program this client started (if any), starts it again and waits
    // a moment for it to open its port. Callers that ask while a restart runs share it; asked
    // while a card purchase or settlement is in progress, it does nothing.
    static QCoro::Task<> restart();

    // Prints the order's receipt on the named printer: POST "/" with "Print: <printer>" and the
    // receipt record as the body. A program that does not answer is restarted (once) first.
    // Success only when the program answered 200. A printer name that cannot travel in a header
    // (printerHeader) sends nothing and fails with "printer_name_not_valid".
    static QCoro::Task<MyResult> print(MemberSale order, QString printerName);
    // The printer name as the "Print" header's value (UTF-8); none when it holds a control
    // character (line breaks, tabs, NUL, DEL, the C1 range) or a line or paragraph separator,
    // which would end the header or start another one.
    static std::optional<QByteArray> printerHeader(const QString &printerName);
    // A card purchase: GET "/" with exactly the caller's headers, in their order.
    static QCoro::Task<MyResult> pay(Headers headers);
    // GET "/" with "settlementGolomt: settlement" and the terminal id.
    static QCoro::Task<MyResult> settlementGolomt(QString terminalId);

    // True while a card purchase or settlement is being sent.
    static bool paymentInProgress();
    // How many restarts this client asked the process layer for (skipped ones not counted).
    static int restartCount();

    // The program's process; the one made from the settings unless a test installed another.
    static LocalServiceProcess &process();
    // Installs a process object (not owned); null goes back to the one from the settings.
    static void setProcess(LocalServiceProcess *process);
    // The program's path: the setting "localServiceProgram", else "service/Vurn.Local.Client"
    // (".exe" on Windows) under the working folder.
    static QString programPath();
};
