#pragma once

#include <QObject>
#include <QString>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

// The state of the busy-and-result overlay. Never stored or sent.
namespace LoadingTypes {
Q_NAMESPACE
QML_NAMED_ELEMENT(LoadingType)

enum class LoadingType { none, loading, error, success };
Q_ENUM_NS(LoadingType)
} // namespace LoadingTypes

using LoadingTypes::LoadingType;

// What the overlay shows: a line of text, the state and its two buttons.
struct LoadingData
{
    Q_GADGET
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(LoadingTypes::LoadingType type MEMBER type)
    Q_PROPERTY(bool closeButton MEMBER closeButton)
    Q_PROPERTY(bool cancelButton MEMBER cancelButton)
    Q_PROPERTY(bool textIsEmpty READ textIsEmpty)

public:
    QString text;
    LoadingType type = LoadingType::none;
    // The close button of the overlay.
    bool closeButton = false;
    // The cancel button of the card-reader variant of the overlay.
    bool cancelButton = false;

    bool textIsEmpty() const { return text.isEmpty(); }
    bool operator==(const LoadingData &) const = default;
};

// The one shared content of the loading overlay. Every setter changes the content in place and
// notifies, so an overlay that is open redraws (a spinner turns into an error without closing);
// clear() resets without notifying, so an overlay still on screen keeps its last look.
class Loading : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(LoadingData data READ data NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(LoadingTypes::LoadingType type READ type NOTIFY changed)
    Q_PROPERTY(bool closeButton READ closeButton NOTIFY changed)
    Q_PROPERTY(bool cancelButton READ cancelButton NOTIFY changed)
    Q_PROPERTY(bool textIsEmpty READ textIsEmpty NOTIFY changed)
    // The state for QML, which cannot read lower-case enumeration values.
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool isError READ isError NOTIFY changed)
    Q_PROPERTY(bool isSuccess READ isSuccess NOTIFY changed)

public:
    // No default argument: QML must take the shared instance through create().
    explicit Loading(QObject *parent);

    // The program's one instance; QML takes the same.
    static Loading *instance();
    static Loading *create(QQmlEngine *, QJSEngine *);

    const LoadingData &data() const { return m_data; }
    QString text() const { return m_data.text; }
    LoadingType type() const { return m_data.type; }
    bool closeButton() const { return m_data.closeButton; }
    bool cancelButton() const { return m_data.cancelButton; }
    bool textIsEmpty() const { return m_data.textIsEmpty(); }
    bool isLoading() const { return m_data.type == LoadingType::loading; }
    bool isError() const { return m_data.type == LoadingType::error; }
    bool isSuccess() const { return m_data.type == LoadingType::success; }

    // Sets the text, the state and the close button together.
    Q_INVOKABLE void setData(const QString &text, LoadingTypes::LoadingType type, bool closeButton);
    Q_INVOKABLE void setMessage(const QString &text);
    Q_INVOKABLE void setType(LoadingTypes::LoadingType type);
    // Hides the close button, whatever it was.
    Q_INVOKABLE void setCloseButton();
    Q_INVOKABLE void setCancelButton(bool visible);
    // Back to the empty content; does not notify.
    Q_INVOKABLE void clear();

signals:
    void changed();

private:
    LoadingData m_data;
};
