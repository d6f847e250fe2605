#pragma once

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

// The splash's state: whether the splash is to be shown, the status line under the logo, and
// the logo's place (size and offsets in logical pixels). Created loading, with an empty status
// and the logo at its large place for the current window, which it follows (followScreen) until
// setData() moves it to its small place: the splash's first frame already shows the logo where
// the settled splash keeps it. One shared, change-notifying object lives for the whole process.
class SplashProvider : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(double logoSize READ logoSize NOTIFY changed)
    Q_PROPERTY(double logoLeft READ logoLeft NOTIFY changed)
    Q_PROPERTY(double logoTop READ logoTop NOTIFY changed)
    // True once the logo leaves its large place: only that move is animated, so the logo never
    // glides while the window takes its size before the first frame.
    Q_PROPERTY(bool logoMoving READ logoMoving NOTIFY logoMovingChanged)
    // A translated note when the start could not confirm the remembered member with the service
    // (what was restored is shown); empty otherwise.
    Q_PROPERTY(QString memberNote READ memberNote NOTIFY memberNoteChanged)

public:
    // No default argument: QML must take the shared instance through create().
    explicit SplashProvider(QObject *parent);
    static SplashProvider *instance();
    static SplashProvider *create(QQmlEngine *, QJSEngine *);

    bool isLoading() const { return m_loading; }
    QString message() const { return m_message; }
    double logoSize() const { return m_size; }
    double logoLeft() const { return m_left; }
    double logoTop() const { return m_top; }
    bool logoMoving() const { return !m_large; }
    QString memberNote() const { return m_memberNote; }
    void setMemberNote(const QString &text);

    // Loading, no status and the logo at its large place (a fifth of the window's smaller safe
    // side, horizontally centred, a sixth of the height from the top); the listeners are told
    // after a zero-length pause.
    QCoro::Task<> init();
    void setMessage(const QString &text);
    // The logo's small place: size 32 at 26, 12.
    void setData();
    // The window's size changed: a logo at its large place moves to the new large place at once
    // (notifying when it moved); one at its small place stays.
    void followScreen();
    // The splash is done.
    void setIsLoading();

signals:
    void changed();
    void logoMovingChanged();
    void memberNoteChanged();

private:
    bool m_loading = true;
    QString m_message;
    QString m_memberNote;
    double m_size = 0;
    double m_left = 0;
    double m_top = 0;
    bool m_large = true;   // at the large place (not moved by setData)

    // Sets the large place for the current window; true when it changed.
    bool placeLarge();
};
