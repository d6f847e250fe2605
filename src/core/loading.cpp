/*
 * Keeps the overlay's content in one shared object, where setters write to m_data and then emit
 * changed() so QML reads it again.
 */
#include "loading.h"

#include <QQmlEngine>

Loading::Loading(QObject *parent)
    : QObject(parent)
{
}

Loading *Loading::instance()
{
    static Loading *object = [] {
        auto *o = new Loading(nullptr);
        QQmlEngine::setObjectOwnership(o, QQmlEngine::CppOwnership);
        return o;
    }();
    return object;
}

Loading *Loading::create(QQmlEngine *, QJSEngine *)
{
    return instance();
}

void Loading::setData(const QString &text, LoadingType type, bool closeButton)
{
    m_data.text = text;
    m_data.type = type;
    m_data.closeButton = closeButton;
    // One signal after all three writes keeps QML from seeing a half-updated state. The cancel
    // button keeps its value.
    emit changed();
}

void Loading::setMessage(const QString &text)
{
    m_data.text = text;
    emit changed();
}

void Loading::setType(LoadingType type)
{
    m_data.type = type;
    emit changed();
}

void Loading::setCloseButton()
{
    m_data.closeButton = false;
    emit changed();
}

void Loading::setCancelButton(bool visible)
{
    m_data.cancelButton = visible;
    emit changed();
}

void Loading::clear()
{
    // Resets the cancel button too, which setData() leaves alone.
    m_data = LoadingData{};
}
