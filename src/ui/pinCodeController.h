#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <qqmlintegration.h>

// The state of a row of code cells over one hidden input (PinCodeFields): the entered text, the
// character each cell shows, the cell that the next character goes into, and the completion.
//
// Every change of the text runs the same rules, whether it was typed into the input or set from
// outside (on-screen keys): a text longer than the cells empties the entry; a text that fills the
// cells is reported once through completed(), cut to `length` characters.
class PinCodeController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int length READ length WRITE setLength NOTIFY lengthChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY stateChanged)
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY stateChanged)
    Q_PROPERTY(bool unfocusOnComplete MEMBER m_unfocusOnComplete NOTIFY stateChanged)
    Q_PROPERTY(bool obscureText MEMBER m_obscureText NOTIFY cellsChanged)
    Q_PROPERTY(QString obscureCharacter MEMBER m_obscureCharacter NOTIFY cellsChanged)
    Q_PROPERTY(bool upperCase MEMBER m_upperCase NOTIFY cellsChanged)
    // One text per cell: its character (or nothing), as entered.
    Q_PROPERTY(QStringList cells READ cells NOTIFY cellsChanged)
    // The number of entered characters.
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY cellsChanged)
    // The highlighted cell, or -1 when none is.
    Q_PROPERTY(int activeCell READ activeCell NOTIFY stateChanged)

public:
    explicit PinCodeController(QObject *parent = nullptr);

    int length() const { return m_length; }
    void setLength(int length);
    QString text() const { return m_text; }
    void setText(const QString &text);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool focused() const { return m_focused; }
    void setFocused(bool focused);
    QStringList cells() const { return m_cells; }
    int currentIndex() const { return m_currentIndex; }
    int activeCell() const;

    // What cell i shows: the obscuring character for an entered one when obscured, otherwise the
    // character (upper-cased when asked); nothing for an empty cell.
    Q_INVOKABLE QString displayText(int i) const;
    Q_INVOKABLE bool isActive(int i) const { return i >= 0 && i == activeCell(); }
    Q_INVOKABLE void clear() { setText(QString()); }

signals:
    void lengthChanged();
    void textChanged();
    void cellsChanged();
    void stateChanged();
    // The entry filled every cell; the code is cut to `length` characters.
    void completed(const QString &code);
    // The entry asks to give up the keyboard focus (unfocusOnComplete).
    void focusReleased();

private:
    void onTextChanged();
    void refill();

    int m_length = 4;
    QString m_text;
    QStringList m_cells;
    int m_currentIndex = 0;
    bool m_enabled = true;
    bool m_focused = false;
    bool m_unfocusOnComplete = false;
    bool m_obscureText = false;
    QString m_obscureCharacter = QStringLiteral("*");
    bool m_upperCase = false;
};
