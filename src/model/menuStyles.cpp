/*
 * Reads a menu's appearance from JSON and works out how many columns its group grid gets. The
 * fields go through one JsonReader, whose outcome is checked once at the end, so a caller receives
 * a complete record or nothing. The column count then follows from the stored group layout and the
 * safe-area width of the screen.
 */
#include "menuStyles.h"

#include "jsonReader.h"
#include "utils.h"

std::optional<MenuStyles> MenuStyles::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("style"));
    MenuStyles s;
    s.name = r.text(QStringLiteral("name"));
    s.branchName = r.text(QStringLiteral("branchName"));
    r.integer(QStringLiteral("currency"));
    s.logoUrl = r.text(QStringLiteral("logoUrl"));
    s.defaultColor = r.text(QStringLiteral("defaultColor"));
    s.backgroundColor = r.text(QStringLiteral("backgroundColor"));
    s.textColor = r.text(QStringLiteral("textColor"));
    s.productPadding = r.real(QStringLiteral("productPadding"));
    s.productRadius = r.real(QStringLiteral("productRadius"));
    s.groupModel = r.index<MenuGroupModel>(Utils::state().appMode() == AppMode::kiosk ? QStringLiteral("kioskGroupModel")
                                                                            : QStringLiteral("groupModel"));
    s.groupPadding = r.real(QStringLiteral("groupPadding"));
    s.groupRadius = r.real(QStringLiteral("groupRadius"));
    s.groupIconColor = r.text(QStringLiteral("groupIconColor"));
    s.menuFillType = r.index<MenuFillType>(QStringLiteral("menuFillType"));
    if (!r.report(error))
        return std::nullopt;
    return s;
}

int MenuStyles::groupCrossAxisCount(MenuGroupModel model, double safeWidth)
{
    switch (model) {
    case MenuGroupModel::gridText:
        // At exactly 450 the formula gives 2.5, cut to 2, so the count does not jump at the limit;
        // a width of 900 gives 5.
        return safeWidth < 450 ? 2 : static_cast<int>(safeWidth * 2.5 / 450);
    case MenuGroupModel::grid:
        // Likewise 450 gives 4.5, cut to 4, and 900 gives 9.
        return safeWidth < 450 ? 4 : static_cast<int>(safeWidth * 4.5 / 450);
    default:
        return 4;
    }
}

int MenuStyles::groupCrossAxisCount(const ScreenMetrics &screen) const
{
    return groupCrossAxisCount(groupModel, Utils::getSafeWidth(screen));
}
