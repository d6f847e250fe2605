/*
 * Turns the key presses of on-screen pads into short text entries. Each addKey takes one key
 * label, treats the word "backspace" as a deletion and otherwise tries to append the label. A
 * pager number is checked against its range while it is typed and again in done(), which puts it
 * in the shared state, whereas a PIN is kept in the code fields and compared once their completed
 * signal fires.
 */
#include "keypads.h"

#include "utils.h"

QStringList Keypads::sharedKeys()
{
    return {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
            QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
            QStringLiteral("9"), QStringLiteral("."), QStringLiteral("0"), backspace};
}

QStringList Keypads::numberDialogKeys()
{
    QStringList keys = sharedKeys();
    keys.removeAll(QStringLiteral("."));
    return keys;
}

std::optional<QString> Keypads::enteredNumber(const QString &answer)
{
    // "entered:42" gives "42" and a bare "entered:" gives an empty string, which a caller can tell
    // from the nullopt of a cancel.
    if (!answer.startsWith(enteredMark))
        return std::nullopt;
    return answer.mid(enteredMark.size());
}

void NumberEntry::setValue(const QString &value)
{
    if (value == m_value)
        return;
    m_value = value;
    emit valueChanged();
}

void NumberEntry::addKey(const QString &key)
{
    if (m_value.isEmpty() && key == QLatin1String("0")) {
        if (m_allowLeadingZero)
            setValue(key);
        return;
    }
    if (key == Keypads::backspace) {
        if (!m_value.isEmpty())
            setValue(m_value.chopped(1));
        return;
    }
    if (m_value.size() < m_maxLength)
        setValue(m_value + key);
}

ConusEntry::ConusEntry(QObject *parent)
    : QObject(parent)
    , m_mode(Utils::state().appMode())
{
}

void ConusEntry::setEntry(const QString &entry)
{
    if (entry == m_entry)
        return;
    m_entry = entry;
    emit changed();
}

int ConusEntry::conusLength(int endNo)
{
    // An endNo of 250 allows three digits, while 7 has one digit and is raised to two.
    return qMax(2, int(QString::number(endNo).size()));
}

int ConusEntry::number() const
{
    bool ok = false;
    const int n = m_entry.toInt(&ok);
    return ok ? n : -1;
}

void ConusEntry::addKey(const QString &key)
{
    if (key == Keypads::backspace) {
        backspace();
        return;
    }
    if (key == QLatin1String("."))
        return;
    if (m_entry.isEmpty() && key == QLatin1String("0"))
        return;
    if (m_entry.size() < conusLength())
        m_entry += key;
    // With m_checkLength at 2 and a range of 1 to 50, "7" is not judged yet and "73" sets the
    // error; done() judges an entry of any length.
    if (m_entry.size() == m_checkLength)
        m_error = !isValidConusNo(number());
    emit changed();
}

void ConusEntry::backspace()
{
    if (!m_entry.isEmpty())
        m_entry.chop(1);
    m_error = false;
    emit changed();
}

bool ConusEntry::done()
{
    if (isValidConusNo(number())) {
        Utils::state().setOrderTableNo(m_entry);
        return true;
    }
    m_error = true;
    emit changed();
    return false;
}

PinEntry::PinEntry(QObject *parent)
    : QObject(parent)
    , m_fields(new PinCodeController(this))
{
    m_fields->setLength(pinLength);
    m_fields->setProperty("obscureText", true);
    m_fields->setProperty("obscureCharacter", QStringLiteral("•"));
    connect(m_fields, &PinCodeController::completed, this, &PinEntry::complete);
}

void PinEntry::addKey(const QString &key)
{
    if (key == Keypads::backspace) {
        backspace();
        return;
    }
    m_fields->setText(m_fields->text() + key);
    // A full entry keeps its error state here, so that a mismatch found by complete() is not wiped
    // by the key that caused it.
    if (m_fields->text().size() < pinLength)
        setError(false);
}

void PinEntry::backspace()
{
    const QString text = m_fields->text();
    if (text.isEmpty())
        return;
    m_fields->setText(text.chopped(1));
    setError(false);
}

void PinEntry::complete(const QString &code)
{
    if (code == m_pin)
        emit matched();
    else
        setError(true);
}

void PinEntry::setError(bool error)
{
    if (error == m_error)
        return;
    m_error = error;
    emit changed();
}
