#include "staffChooser.h"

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
    return count <= 6 ? (count + 1) * 56 : 280;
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
    if (!ok || index < 0 || index >= count)
        co_return std::nullopt;
    co_return index;
}
