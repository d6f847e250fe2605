#pragma once

#include "groupLayouts.h"
#include "menuStyles.h"
#include "productCategory.h"
#include "productGroup.h"

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <qqmlintegration.h>

// The groups of a menu as its group selector shows them in the style's group layout: what the
// header holds and how high it is, each group's tile in the staggered grid, its margins and
// corners in the lists and the stack, its icon and its cart count (which follows the cart).
class GroupStripModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MenuStyles style READ style WRITE setStyle NOTIFY layoutChanged)
    Q_PROPERTY(double safeWidth READ safeWidth WRITE setSafeWidth NOTIFY layoutChanged)
    Q_PROPERTY(bool portrait READ portrait WRITE setPortrait NOTIFY layoutChanged)
    // The group layout in effect: a kiosk always shows the grid.
    Q_PROPERTY(Enums::MenuGroupModel layout READ layout NOTIFY layoutChanged)
    // "none", "staggered", "list" or "stack".
    Q_PROPERTY(QString header READ headerName NOTIFY layoutChanged)
    Q_PROPERTY(double menuHeight READ menuHeight NOTIFY layoutChanged)
    Q_PROPERTY(int columns READ columns NOTIFY layoutChanged)
    Q_PROPERTY(double tileWidth READ tileWidth NOTIFY layoutChanged)
    Q_PROPERTY(double tileHeight READ tileHeight NOTIFY layoutChanged)
    Q_PROPERTY(double gap READ gap NOTIFY layoutChanged)
    Q_PROPERTY(double radius READ radius NOTIFY layoutChanged)
    Q_PROPERTY(double iconSize READ iconSize NOTIFY layoutChanged)
    Q_PROPERTY(double nameSize READ nameSize NOTIFY layoutChanged)
    Q_PROPERTY(double badgeInset READ badgeInset NOTIFY layoutChanged)
    // The style's colours with the components' fallbacks (#F4841A); gridText's accent is the
    // default colour, #F4841A as well when the style has none.
    Q_PROPERTY(QColor iconAccent READ iconAccent NOTIFY layoutChanged)
    Q_PROPERTY(QColor defaultAccent READ defaultAccent NOTIFY layoutChanged)
    Q_PROPERTY(QColor borderColor READ borderColor NOTIFY layoutChanged)
    Q_PROPERTY(QString selectedName READ selectedName NOTIFY selectionChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY layoutChanged)

public:
    enum Role {
        GroupRole = Qt::UserRole + 1,
        NameRole,
        SvgUrlRole,
        IconEmptyRole,
        SelectedRole,
        QtyRole,
        InGridRole,
        TileXRole,
        TileYRole,
        LeftMarginRole,
        RightMarginRole,
        TopRightRole,
        BottomRightRole,
        HasPinRole,
    };

    explicit GroupStripModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setGroups(const QList<ProductGroup> &groups);
    const QList<ProductGroup> &groups() const { return m_groups; }

    MenuStyles style() const { return m_style; }
    void setStyle(const MenuStyles &style);
    double safeWidth() const;
    void setSafeWidth(double width);
    bool portrait() const;
    void setPortrait(bool portrait);
    MenuGroupModel layout() const;
    GroupLayouts::Header header() const;
    QString headerName() const;
    double menuHeight() const;
    int columns() const { return staggered().columns; }
    double tileWidth() const { return staggered().tileWidth; }
    double tileHeight() const { return staggered().tileHeight; }
    double gap() const { return m_style.groupPadding; }
    double radius() const { return m_style.groupRadius; }
    double iconSize() const;
    double nameSize() const;
    double badgeInset() const { return GroupLayouts::badgeInset(m_style.groupRadius); }
    QColor iconAccent() const;
    QColor defaultAccent() const;
    QColor borderColor() const;
    QString selectedName() const;

    // Selects the group of the row (every other one is cleared) and says which it was.
    Q_INVOKABLE void select(int row);

signals:
    void layoutChanged();
    void selectionChanged();
    void groupTapped(const QString &groupId);

private:
    GroupLayouts::Staggered staggered() const;
    void changedAll();
    void cartChanged();

    QList<ProductGroup> m_groups;
    QList<int> m_qty;
    MenuStyles m_style;
    double m_safeWidth = -1;
    int m_portrait = -1;
};

// The categories of the selected group as chips, with their cart counts.
class GroupCategoryModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MenuStyles style READ style WRITE setStyle NOTIFY layoutChanged)
    Q_PROPERTY(QColor color READ color NOTIFY layoutChanged)
    Q_PROPERTY(double gap READ gap NOTIFY layoutChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY layoutChanged)

public:
    enum Role { CategoryRole = Qt::UserRole + 1, NameRole, SelectedRole, QtyRole, RightMarginRole };

    explicit GroupCategoryModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setCategories(const QList<ProductCategory> &categories);
    MenuStyles style() const { return m_style; }
    void setStyle(const MenuStyles &style);
    QColor color() const { return GroupLayouts::colorOr(m_style.groupIconColor, GroupLayouts::defaultAccent); }
    double gap() const { return m_style.groupPadding; }

    Q_INVOKABLE void select(int row);

signals:
    void layoutChanged();
    void categoryTapped(const QString &categoryId);

private:
    void cartChanged();

    QList<ProductCategory> m_categories;
    QList<int> m_qty;
    MenuStyles m_style;
};
