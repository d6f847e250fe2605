#pragma once

#include "master.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

// The rows and actions of the choice sheets, for their QML.
class ChoiceSheets : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // No default argument: QML must take the shared instance through create().
    explicit ChoiceSheets(QObject *parent);
    static ChoiceSheets *instance();
    static ChoiceSheets *create(QQmlEngine *, QJSEngine *) { return instance(); }

    static inline const QString languageKey = QStringLiteral("language");

    // One row per offered language, in order: {code, name, subTitle, icon, active}. The active
    // language (the current code) has no subtitle; the others show their name's translation.
    Q_INVOKABLE static QVariantList languageRows();
    // Stores the language, switches every text to it at once and emits languageChosen.
    Q_INVOKABLE static void chooseLanguage(const QString &code);
    // The restaurant rows: {id, name, active}; active when the id is the current one's.
    static QVariantList masterRows(const Master &current, const QList<Master> &masters);

signals:
    // A language was chosen on the language sheet and stored (the root applies it).
    void languageChosen(const QString &code);
};

// The language sheet: a tap stores the language and closes it (no result).
QCoro::Task<> languageModal();
// The restaurant sheet: the chosen restaurant, or none when dismissed.
QCoro::Task<std::optional<Master>> masterModal(Master current, QList<Master> masters);

// The keypad dialogs on the overlay host.
// The number dialog: the entered text ("" when "done" came with nothing entered), none on
// "close" or when dismissed.
QCoro::Task<std::optional<QString>> showNumberDialog(QString title, QString value, int maxLength, QString suffix,
                                                    bool allowLeadingZero);
// The pager number dialog, opened with Utils::state().orderTableNo(): true when a number in the range was
// stored there.
QCoro::Task<bool> showConusNumberDialog(int startNo, int endNo, bool cashDesk);
// The PIN dialog: true when the entry matched the pin; a tap outside gives false.
QCoro::Task<bool> showPinDialog(QString pin);
