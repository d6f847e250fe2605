#pragma once

#include "master.h"
#include "viewModel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The list sheet of the member's restaurants: its own list (loaded when it opens, replaced after
// a duplication), its size by the list-sheet rule, and the duplication of a restaurant.
class RestaurantsSheetModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    // {"id", "name", "logoUrl", "isDefault"} per restaurant, in the order of the reply.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(int count READ count NOTIFY rowsChanged)

public:
    static constexpr double rowHeight = 64;
    static constexpr double headerHeight = 76;
    static constexpr double footerHeight = 88;
    static constexpr double cap = 0.95;

    explicit RestaurantsSheetModel(QObject *parent = nullptr);

    const QList<Master> &masters() const { return m_masters; }
    void setMasters(const QList<Master> &masters);
    QVariantList rows() const;
    int count() const { return int(m_masters.size()); }

    // The sheet's share of the safe-area height for this many restaurants: (64 × count + 76 +
    // 88 + 16) ÷ safeAreaHeight, at most 0.95.
    static double modalSize(int count, double safeAreaHeight);
    // The same for the sheet's list now and the given height.
    Q_INVOKABLE double sizeFor(double safeAreaHeight) const { return modalSize(count(), safeAreaHeight); }

    // A long press: asks, duplicates the restaurant, tells of the success and, when that dialog
    // was closed with its button, loads the list again.
    Q_INVOKABLE void duplicate(int index);
    QCoro::Task<> duplicateTask(Master master);

signals:
    void rowsChanged();

private:
    QList<Master> m_masters;
};

// The sheet of the member's restaurants: loads them under the loading overlay and opens the
// sheet; the restaurant tapped, or none (a failed load, the sheet closed without a choice).
QCoro::Task<std::optional<Master>> restaurantsModal();

namespace RestaurantScreens {
// Makes the restaurant the member's default on the service, then in DataProvider.
QCoro::Task<> setDefaultMaster(Master master);
} // namespace RestaurantScreens
