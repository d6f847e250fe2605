#pragma once

#include "enums.h"
#include "pinCodeController.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <qqmlintegration.h>

// The key lists and size rules of the on-screen keypads.
class Keypads : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    static inline const QString backspace = QStringLiteral("backspace");
    // The answers of the number dialog's close button and of the pager dialog's "done"; the
    // number dialog's "done" closes with the entered text after enteredMark.
    static inline const QString cancelAnswer = QStringLiteral("cancel");
    static inline const QString enteredMark = QStringLiteral("entered:");
    static inline const QString successAnswer = QStringLiteral("success");
    // The PIN dialog's answer when the entry matches.
    static inline const QString pinMatchedAnswer = QStringLiteral("true");

    // "1" … "9", ".", "0", "backspace": three rows of three digits, then ".", "0" and backspace.
    Q_INVOKABLE static QStringList sharedKeys();
    // The number dialog's keys: the shared list without ".".
    Q_INVOKABLE static QStringList numberDialogKeys();
    // The largest cell of a key grid: 100 across for at most 20 keys, 80 for more.
    Q_INVOKABLE static double keyCellExtent(int keyCount) { return keyCount <= 20 ? 100 : 80; }
    // The number dialog's panel: a quarter of a window wider than 1000, else the width / 2.5.
    Q_INVOKABLE static double numberDialogWidth(double windowWidth)
    {
        return windowWidth > 1000 ? windowWidth / 4 : windowWidth / 2.5;
    }
    Q_INVOKABLE static QString cancel() { return cancelAnswer; }
    Q_INVOKABLE static QString success() { return successAnswer; }
    Q_INVOKABLE static QString pinMatched() { return pinMatchedAnswer; }

    // The number dialog's answer read: the entered text (empty when "done" came with nothing
    // entered); none for "cancel", a dismissal or any other word.
    static std::optional<QString> enteredNumber(const QString &answer);
};

// The number dialog's entry: digits up to maxLength, no leading zero unless allowed.
class NumberEntry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(int maxLength MEMBER m_maxLength NOTIFY valueChanged)
    Q_PROPERTY(bool allowLeadingZero MEMBER m_allowLeadingZero NOTIFY valueChanged)

public:
    using QObject::QObject;

    QString value() const { return m_value; }
    void setValue(const QString &value);

    // One key: a digit or "backspace".
    Q_INVOKABLE void addKey(const QString &key);
    // The dialog's answer on "done" or Enter: the value (empty when nothing was entered) after
    // Keypads::enteredMark, so that it never reads as "cancel" or as a dismissal.
    Q_INVOKABLE QString doneAnswer() const { return Keypads::enteredMark + m_value; }

signals:
    void valueChanged();

private:
    QString m_value;
    int m_maxLength = 10;
    bool m_allowLeadingZero = false;
};

// The pager number dialog's entry: digits up to the pager range's length, checked against the
// range; "done" stores a valid number as the current order's number (Utils::state().orderTableNo()).
class ConusEntry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString entry READ entry WRITE setEntry NOTIFY changed)
    Q_PROPERTY(bool error READ error NOTIFY changed)
    Q_PROPERTY(int startNo MEMBER m_startNo NOTIFY changed)
    Q_PROPERTY(int endNo MEMBER m_endNo NOTIFY changed)
    Q_PROPERTY(int checkLength MEMBER m_checkLength NOTIFY changed)
    // The installation's mode when the dialog opened (Utils::state().appMode() unless set).
    Q_PROPERTY(Enums::AppMode mode MEMBER m_mode NOTIFY changed)
    // The device's role is a kiosk marked as a cash desk.
    Q_PROPERTY(bool cashDesk MEMBER m_cashDesk NOTIFY changed)
    Q_PROPERTY(int conusLength READ conusLength NOTIFY changed)
    Q_PROPERTY(bool isKiosk READ isKiosk NOTIFY changed)

public:
    explicit ConusEntry(QObject *parent = nullptr);

    QString entry() const { return m_entry; }
    void setEntry(const QString &entry);
    bool error() const { return m_error; }

    // The digits of endNo, at least 2.
    static int conusLength(int endNo);
    int conusLength() const { return conusLength(m_endNo); }
    bool isKiosk() const { return m_mode == AppMode::kiosk && !m_cashDesk; }
    Q_INVOKABLE bool isValidConusNo(int n) const { return m_startNo <= n && n <= m_endNo; }

    // One key of the shared list ("." is ignored; "backspace" removes one).
    Q_INVOKABLE void addKey(const QString &key);
    Q_INVOKABLE void backspace();
    // Stores a valid entry in Utils::state().orderTableNo() and says so; otherwise shows the error.
    Q_INVOKABLE bool done();

signals:
    void changed();

private:
    // The entry as an integer, -1 when it does not read as one.
    int number() const;

    QString m_entry;
    bool m_error = false;
    int m_startNo = 0;
    int m_endNo = 0;
    int m_checkLength = 2;
    AppMode m_mode = AppMode::user;
    bool m_cashDesk = false;
};

// The PIN dialog's entry: four code cells (fields) filled by the keys or a keyboard; a complete
// entry is compared with the expected code as text.
class PinEntry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString pin MEMBER m_pin NOTIFY changed)
    Q_PROPERTY(bool error READ error NOTIFY changed)
    Q_PROPERTY(PinCodeController *fields READ fields CONSTANT)

public:
    static constexpr int pinLength = 4;

    explicit PinEntry(QObject *parent = nullptr);

    bool error() const { return m_error; }
    PinCodeController *fields() const { return m_fields; }

    // A key appends its label ("." too); "backspace" removes one.
    Q_INVOKABLE void addKey(const QString &key);
    Q_INVOKABLE void backspace();

signals:
    void changed();
    // The entry equals the expected code.
    void matched();

private:
    void complete(const QString &code);
    void setError(bool error);

    PinCodeController *m_fields;
    QString m_pin;
    bool m_error = false;
};
