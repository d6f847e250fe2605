#pragma once

#include "employee.h"
#include "position.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <qcoro/qcorotask.h>

// How the list chooser labels its items: an employee by full name, a position by its name.
enum class ModelType { employee, position };

namespace StaffChooser {
// The row labels of the chooser's items.
QStringList labelsOf(const QList<Employee> &employees);
QStringList labelsOf(const QList<Position> &positions);
// The height of the chooser's list: (n + 1) × 56 for up to six items, 280 from seven on (the
// list then scrolls).
int listHeight(int count);
// Offers the owner's positions on the list chooser under the title. The answer is the chosen
// position's index in the owner's list as it stands once chosen (the list may have been loaded
// again meanwhile); none when the chooser was dismissed, the owner went or the position is no
// longer there. The list is the owner's own: it is read again only while the owner lives.
QCoro::Task<std::optional<int>> pickPosition(const QObject *owner, const QList<Position> &positions, QString title);
} // namespace StaffChooser

// The bottom-sheet list chooser of the staff screens: one row per label under the title; a tap
// answers the row's index, a dismissal none.
QCoro::Task<std::optional<int>> fixedTilesModal(QStringList labels, QString title);
