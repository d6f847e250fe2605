/*
 * Shows a bottom sheet of labels and turns its answer into an index. fixedTilesModal() asks
 * through the overlay bridge and checks the returned word against the number of labels;
 * pickPosition() builds on it and maps the tapped row back to the owner's current list by id.
 */
#include "staffChooser.h"

#include "lifetime.h"
#include "overlayBridge.h"

#include <QVariantList>
#include <QVariantMap>

namespace {
const QString sheetUrl = QStringLiteral("qrc:/Vurn/Staff/qml/FixedTilesSheet.qml");
}

namespace StaffChooser {

QStringList labelsOf(const QList<Employee> &employees)
{
    QStringList labels;
    for (const Employee &e : employees)
        labels << e.fullName();
    return labels;
}

QStringList labelsOf(const QList<Position> &positions)
{
    QStringList labels;
    for (const Position &p : positions)
        labels << p.name;
    return labels;
}

int listHeight(int count)
{
    // Six items give 392, seven give 280.
    return count <= 6 ? (count + 1) * 56 : 280;
}

QCoro::Task<std::optional<int>> pickPosition(const QObject *owner, const QList<Position> &positions, QString title)
{
    // The tapped index refers to the labels as shown, so that list is copied before waiting. If
    // row 2 was tapped and a reload moved its position to row 0, the answer is 0.
    const QList<Position> shown = positions;
    auto asked = fixedTilesModal(labelsOf(shown), title);
    const auto answer = co_await Lifetime::whileAlive(owner, std::move(asked));
    if (!answer || !*answer)
        co_return std::nullopt;
    const QString id = shown.at(**answer).id;
    for (int i = 0; i < positions.size(); ++i) {
        if (positions.at(i).id == id)
            co_return i;
    }
    co_return std::nullopt;
}

} // namespace StaffChooser

QCoro::Task<std::optional<int>> fixedTilesModal(QStringList labels, QString title)
{
    const int count = int(labels.size());
    auto asked = OverlayBridge::instance()->ask(
        sheetUrl,
        QVariantMap{{QStringLiteral("labels"), labels},
                    {QStringLiteral("title"), title},
                    {QStringLiteral("listHeight"), StaffChooser::listHeight(count)}},
        true);
    const QString word = co_await std::move(asked);
    bool ok = false;
    const int index = word.toInt(&ok);
    // With three labels, "2" answers 2, while "3" or a word that is no number answers none.
    if (!ok || index < 0 || index >= count)
        co_return std::nullopt;
    co_return index;
}
