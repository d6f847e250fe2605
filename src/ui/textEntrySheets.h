#pragma once

#include "smallUtils.h"
#include "viewModel.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The one-line text sheet's field: what typing leaves in it and whether save may be pressed.
// The sheet's QML hands every edit to edited() and shows the text it returns.
class TextEntry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
    // Refuse a value of exactly "0": typing it empties the field.
    Q_PROPERTY(bool isNotZero MEMBER m_isNotZero NOTIFY changed)
    // A mask the typed text goes through (InputMask): the pattern and, per pattern character,
    // the regular expression of what may stand in its place. No pattern: no mask.
    Q_PROPERTY(QString maskPattern MEMBER m_maskPattern NOTIFY changed)
    Q_PROPERTY(QVariantMap maskFilter MEMBER m_maskFilter NOTIFY changed)
    // A regular expression one character must match to be kept; empty keeps every character.
    Q_PROPERTY(QString allowedCharacters MEMBER m_allowedCharacters NOTIFY changed)

public:
    using QObject::QObject;

    QString text() const { return m_text; }
    bool canSave() const { return m_canSave; }

    // The sheet opens with the text: save is enabled when it is not empty.
    Q_INVOKABLE void open(const QString &text);
    // One edit by typing: returns the text the field keeps (masked, filtered, a lone "0"
    // removed when isNotZero); save is enabled exactly when it is not empty.
    Q_INVOKABLE QString edited(const QString &typed);
    // The clear icon: the field is emptied and save disabled.
    Q_INVOKABLE void clear();

signals:
    void changed();

private:
    QString m_text;
    bool m_canSave = false;
    bool m_isNotZero = false;
    QString m_maskPattern;
    QVariantMap m_maskFilter;
    QString m_allowedCharacters;
};

// The e-mail sheet's field: save starts disabled, and every change of the field (text, cursor
// or selection) enables it exactly when the whole text is an e-mail address.
class EmailEntry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)

public:
    using QObject::QObject;

    QString text() const { return m_text; }
    bool canSave() const { return m_canSave; }

    // A local part of dot-separated runs (no brackets, backslash, comma, semicolon, colon,
    // white space, "@" or '"') or any quoted text; "@"; then a bracketed four-group IP address
    // or dot-ended labels of ASCII letters, digits and hyphens ending in two or more letters.
    Q_INVOKABLE static bool isEmail(const QString &text);

    // Opening: the text is shown and save stays disabled, also for a valid address.
    Q_INVOKABLE void open(const QString &text);
    // Any change of the field's value; the text as it now stands.
    Q_INVOKABLE void fieldChanged(const QString &text);
    Q_INVOKABLE void clear();

signals:
    void changed();

private:
    QString m_text;
    bool m_canSave = false;
};

// What the table-number sheet closed with: the typed number handed back, or the news that the
// service changed the order's table.
struct TableNoAnswer
{
    bool changedOnService = false;
    // The typed number, when it is handed back.
    QString tableNo;
};

// The table-number sheet: the field (at most two digits), its save button and the change of an
// order's table on the service. finished(answer) closes the sheet with the typed number (when it
// only returns it) or "refresh" after the service changed the table; answerOf reads it.
class TableNoEntry : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
    Q_PROPERTY(QString orderId MEMBER m_orderId NOTIFY changed)
    Q_PROPERTY(bool changeTable MEMBER m_changeTable NOTIFY changed)
    Q_PROPERTY(bool onlyReturn MEMBER m_onlyReturn NOTIFY changed)

public:
    using ViewModel::ViewModel;

    static constexpr int maxLength = 2;
    static inline const QString refreshAnswer = QStringLiteral("refresh");
    // The sheet's answer read; none for a dismissal.
    static std::optional<TableNoAnswer> answerOf(const QString &answer);

    QString text() const { return m_text; }
    bool canSave() const { return m_canSave; }

    // Opening with the current table number: save starts enabled only when the number is
    // just handed back (onlyReturn).
    Q_INVOKABLE void open(const QString &tableNo);
    // One edit by typing: returns what the field keeps (digits only, at most two); save is
    // enabled exactly when it is not empty.
    Q_INVOKABLE QString edited(const QString &typed);
    // Save: hands the number back, or changes the order's table on the service (GET
    // "member/sale/update/tableNo"); success asks the info dialog and closes with "refresh" when
    // its button was pressed; a failure shows the service's message and keeps the sheet open.
    Q_INVOKABLE void save();

signals:
    void changed();
    void finished(const QString &answer);

private:
    void change(const QString &id, const QString &tableNo);
    QCoro::Task<> tellChanged(MyResult result);

    QString m_text;
    bool m_canSave = false;
    QString m_orderId;
    bool m_changeTable = false;
    bool m_onlyReturn = false;
};

// The options of the one-line text sheet.
struct TextFieldModalOptions
{
    // The save button's fill; invalid keeps the button's own.
    QColor buttonColor;
    // The save button's title; empty: the upper-cased translation of "save".
    QString buttonText;
    // Qt::InputMethodHints for capitalisation and for the keyboard.
    int capitalization = 0;
    int keyboardType = 0;
    // A mask for what is typed (masks of smallUtils.h and the like).
    std::optional<InputMask> mask;
    // A regular expression one typed character must match; empty keeps every character.
    QString allowedCharacters;
    bool isNotZero = false;
    QString subTitle;
    QString text;
    // The field hides what is typed (a password).
    bool secure = false;
};

// The one-line text sheet: the text saved, or none when the sheet is dismissed. The title is
// also the name that identifies the field.
QCoro::Task<std::optional<QString>> textFieldModal(QString hint, QString title, TextFieldModalOptions options = {});
// The e-mail sheet: the address saved, or none when dismissed.
QCoro::Task<std::optional<QString>> textFieldEmailModal(QString hint, QString text, QString title);
// The table-number sheet: the number typed when changeTable or onlyReturn is set, the change
// on the service otherwise; none when dismissed.
QCoro::Task<std::optional<TableNoAnswer>> saleNoChange(QString tableNo, QString id, bool changeTable = false,
                                                 bool onlyReturn = false);

// The sheets' properties for the overlay host (kept apart for tests).
namespace TextEntrySheets {
inline const QString textFieldSheet = QStringLiteral("qrc:/Vurn/Ui/qml/TextFieldSheet.qml");
inline const QString emailSheet = QStringLiteral("qrc:/Vurn/Ui/qml/EmailSheet.qml");
inline const QString tableNoSheet = QStringLiteral("qrc:/Vurn/Ui/qml/TableNoSheet.qml");
QVariantMap textFieldProperties(const QString &hint, const QString &title, const TextFieldModalOptions &options);
} // namespace TextEntrySheets
