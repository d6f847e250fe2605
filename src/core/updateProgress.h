#pragma once

#include <QObject>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

// The state of the update's progress dialog: whether it is open and how far the download got
// (0 to 100). The overlay host opens the dialog while `open` is true and closes it when it turns
// false; the dialog redraws at every change of the progress.
class UpdateProgress : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int progress READ progress NOTIFY changed)
    Q_PROPERTY(bool open READ isOpen NOTIFY changed)

public:
    // No default argument: QML must take the shared instance through create().
    explicit UpdateProgress(QObject *parent);
    static UpdateProgress *instance();
    static UpdateProgress *create(QQmlEngine *, QJSEngine *);

    int progress() const { return m_progress; }
    bool isOpen() const { return m_open; }

    // Kept within 0 to 100.
    void setProgress(int progress);
    // Opens the dialog (progress back to 0).
    void show();
    // Closes the dialog; says closed() once when it was open.
    Q_INVOKABLE void close();

    // The number of cells in the dialog's bar and whether cell i is filled at a progress:
    // i x 2.5 < progress.
    static constexpr int cellCount = 40;
    Q_INVOKABLE static bool cellFilled(int cell, int progress) { return cell * 2.5 < progress; }

signals:
    void changed();
    void closed();

private:
    int m_progress = 0;
    bool m_open = false;
};
