#include "viewModel.h"

ViewModel::ViewModel(QObject *parent)
    : QObject(parent)
{
}

void ViewModel::setError(const QString &text)
{
    if (m_error == text)
        return;
    m_error = text;
    emit errorChanged();
}

void ViewModel::beginTask()
{
    if (++m_running == 1)
        emit busyChanged();
}

void ViewModel::endTask()
{
    if (m_running == 0)
        return;
    if (--m_running == 0)
        emit busyChanged();
}
