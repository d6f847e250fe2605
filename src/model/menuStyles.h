#pragma once

#include "enums.h"
#include "smallUtils.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <optional>

// The appearance of a branch menu. Colours are hex texts ("" for none), turned into colours
// with HexColor::fromHex where they are drawn.
struct MenuStyles
{
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString branchName MEMBER branchName)
    Q_PROPERTY(QString logoUrl MEMBER logoUrl)
    Q_PROPERTY(QString defaultColor MEMBER defaultColor)
    Q_PROPERTY(QString backgroundColor MEMBER backgroundColor)
    Q_PROPERTY(QString textColor MEMBER textColor)
    Q_PROPERTY(double productPadding MEMBER productPadding)
    Q_PROPERTY(double productRadius MEMBER productRadius)
    Q_PROPERTY(MenuGroupModel groupModel MEMBER groupModel)
    Q_PROPERTY(double groupPadding MEMBER groupPadding)
    Q_PROPERTY(double groupRadius MEMBER groupRadius)
    Q_PROPERTY(QString groupIconColor MEMBER groupIconColor)
    Q_PROPERTY(MenuFillType menuFillType MEMBER menuFillType)

public:
    QString name;
    QString branchName;
    QString logoUrl;
    QString defaultColor;
    QString backgroundColor;
    QString textColor;
    double productPadding = 0;
    double productRadius = 0;
    // The group selector layout: a kiosk reads the restaurant's kiosk layout.
    MenuGroupModel groupModel = MenuGroupModel::gridText;
    double groupPadding = 0;
    double groupRadius = 0;
    QString groupIconColor;
    MenuFillType menuFillType = MenuFillType::simple;

    // Every key is required: texts "name", "branchName", "logoUrl", "defaultColor",
    // "backgroundColor", "textColor", "groupIconColor"; numbers "productPadding",
    // "productRadius", "groupPadding", "groupRadius"; indexes "menuFillType" and the group
    // layout, read from "kioskGroupModel" in kiosk mode (Utils::state().appMode()) and from "groupModel"
    // in every other mode; and the integer "currency", which is not kept.
    static std::optional<MenuStyles> fromJson(const QJsonObject &json, QString *error = nullptr);

    // Columns of the group grid for a safe-area width: gridText 2 below 450, else
    // width × 2.5 / 450; grid 4 below 450, else width × 4.5 / 450 (both truncated); any other
    // layout 4.
    static int groupCrossAxisCount(MenuGroupModel model, double safeWidth);
    int groupCrossAxisCount(const ScreenMetrics &screen = ScreenMetrics::current()) const;

    friend bool operator==(const MenuStyles &, const MenuStyles &) = default;
};
