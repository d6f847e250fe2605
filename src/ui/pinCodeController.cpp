/*
 * Spreads one entered text over a row of cells and signals when it fills them. Changes of text or
 * length meet in onTextChanged(), which compares the text with the cells of the previous refill,
 * sends the completion and focus signals, and then rebuilds the cells.
 */
#include "pinCodeController.h"

PinCodeController::PinCodeController(QObject *parent)
    : QObject(parent)
{
    refill();
}

void PinCodeController::setLength(int length)
{
    length = qMax(1, length);
    if (length == m_length)
        return;
    m_length = length;
    emit lengthChanged();
    onTextChanged();
}

void PinCodeController::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
    onTextChanged();
}

void PinCodeController::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    emit stateChanged();
}

void PinCodeController::setFocused(bool focused)
{
    if (focused == m_focused)
        return;
    m_focused = focused;
    emit stateChanged();
}

int PinCodeController::activeCell() const
{
    if (!m_enabled || !m_focused)
        return -1;
    // The last cell stays highlighted while every cell is full.
    return qMin(m_currentIndex, m_length - 1);
}

QString PinCodeController::displayText(int i) const
{
    if (i < 0 || i >= m_cells.size() || m_cells.at(i).isEmpty())
        return QString();
    if (m_obscureText)
        return m_obscureCharacter;
    return m_upperCase ? m_cells.at(i).toUpper() : m_cells.at(i);
}

void PinCodeController::onTextChanged()
{
    // The nested setText() runs this method again with an empty text, so the outer call must stop
    // there.
    if (m_text.size() > m_length) {
        // Emptying the entry is itself a change, which refills the cells.
        setText(QString());
        return;
    }
    // The cells still hold the previous text here, so a change of length alone reports nothing:
    // "123" cut from four cells to three already equals the joined cells. A disabled entry skips
    // the signals but still refills.
    if (m_enabled && m_text != m_cells.join(QString())) {
        if (m_text.size() >= m_length) {
            emit completed(m_text.left(m_length));
            if (m_unfocusOnComplete)
                emit focusReleased();
        } else if (m_text.isEmpty() && m_unfocusOnComplete) {
            emit focusReleased();
        }
    }
    refill();
}

void PinCodeController::refill()
{
    QStringList cells;
    cells.reserve(m_length);
    for (int i = 0; i < m_length; ++i)
        cells.append(i < m_text.size() ? QString(m_text.at(i)) : QString());
    m_cells = cells;
    // With four cells, "12" gives index 2, and "1234" gives 4, one past the last cell, which
    // activeCell() brings back to 3.
    m_currentIndex = qMin<int>(m_text.size(), m_length);
    emit cellsChanged();
    emit stateChanged();
}
