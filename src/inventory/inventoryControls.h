#pragma once

#include "inventoryRecords.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

// The inventory screens' own small kit, beside the application's (src/ui): the one-of-many
// choice sheet, the branch chooser, the toast, and the size rules of the title row and the
// drop-down. The controls' QML stands in src/inventory/qml; the rules live here.
class InventoryControls : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The last toast asked for ("" before the first): what a test reads.
    Q_PROPERTY(QString lastToast READ lastToast NOTIFY toastRequested)

public:
    // How long a toast shows.
    static constexpr int toastDurationMs = 1500;
    // The screen width from which the title row's tabs use the larger text.
    static constexpr double titleRowWideFrom = 350;

    // No default argument: QML must take the shared instance through create().
    explicit InventoryControls(QObject *parent);
    static InventoryControls *instance();
    static InventoryControls *create(QQmlEngine *, QJSEngine *) { return instance(); }

    QString lastToast() const { return m_lastToast; }

    // An enumeration value's shown name: the part of its text form after the last ".".
    Q_INVOKABLE static QString valueName(const QString &text);
    // The names of the permission levels and of the measures, in index order.
    Q_INVOKABLE static QStringList permissionNames();
    Q_INVOKABLE static QStringList measureNames();
    // The title row's tab text size: 20 on screens at least 350 wide, else 18.
    Q_INVOKABLE static double titleRowFontSize(double screenWidth);
    // The choice sheet's opening share of the safe-area height, and the least a drag leaves.
    Q_INVOKABLE static double choiceSheetShare(int itemCount, double safeAreaHeight);
    Q_INVOKABLE static double choiceSheetMinimum(int itemCount, double safeAreaHeight);
    // Typed text as a number field keeps it: the leading digits with at most one decimal point.
    Q_INVOKABLE static QString numberFilter(const QString &typed);
    // Shows a toast (showToast).
    Q_INVOKABLE void toast(const QString &message);

    void requestToast(const QString &message);

signals:
    // Every inventory page's InventoryToast shows the message for the given time.
    void toastRequested(const QString &message, int durationMs);

private:
    QString m_lastToast;
};

// A short message at the foot of the inventory page on top, for 1500 ms.
void showToast(const QString &message);

// The inventory's one-of-many choice sheet on the overlay host: one row per item {"title",
// "key"} with a radio mark on the selection's "key"; a tap moves the mark, "Болсон" closes it.
// Gives the selection ({"key": the key marked, or none when nothing was}) on "Болсон", nothing
// when the sheet is dismissed. The title defaults to the translated "Салбар сонгох".
QCoro::Task<std::optional<QVariantMap>> chooseRadioButtonModal(QVariantList items, std::optional<QVariantMap> selection,
                                                              QString title = QString());

// The branch chooser's road: the choice sheet with one row per branch and the chosen one marked;
// when the sheet closes with another branch, onChange runs with it (awaited). Gives the newly
// chosen branch, or none when nothing changed (dismissed, or the same branch confirmed). The
// chooser never changes InventoryProvider's chosen branch: the page that takes the choice does,
// so a choice a page refuses or postpones never shows as chosen.
QCoro::Task<std::optional<IBranch>> chooseBranch(QList<IBranch> branches, std::optional<IBranch> chosen,
                                                 std::function<QCoro::Task<>(IBranch)> onChange = {});

// The branch chooser button's logic: choose() runs chooseBranch over InventoryProvider's branches
// and chosen branch, then says chosen(oid) once when another branch was picked (the page makes it
// the chosen one when it takes it).
class BranchChooser : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;

    Q_INVOKABLE void choose();

signals:
    void chosen(const QString &oid);
};
