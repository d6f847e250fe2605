#pragma once

#include "productIngred.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

namespace IngredChoice {
// An icon is chosen while its size is "s", "m" or "l".
bool isChosen(const ProductIngred &icon);

enum class Tap { changed, refused };
// A tap on the cell of `size` of the icon at `index`, by the group's limit `selection`: with a
// limit of 1 the tapped icon is the only one that may keep a size, and toggles; otherwise its
// own size toggles it off, and a new choice past the limit is refused (nothing changes).
Tap itemOnTap(QList<ProductIngred> &icons, int index, const QString &size, qint64 selection);

// The library's groups that have icons, each icon taking the size of the first product icon of
// the same name.
QList<ProductIngredGroup> merged(const QList<ProductIngredGroup> &library, const QList<ProductIngred> &productIcons);
// The chosen icons of every group, group after group.
QList<ProductIngred> answerOf(const QList<ProductIngredGroup> &groups);
} // namespace IngredChoice

// How an ingredient icon of a size is drawn: its height and the padding of its round backdrop.
class IngredSizes : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE static double iconSize(const QString &size);
    Q_INVOKABLE static double padding(const QString &size);
};

// The ingredient sheet: the library's groups with the icons the product carries in each. It
// works on its own copy of the library; a confirmed icons sheet puts its icons into the group,
// and "confirm" answers the product's new icon list.
class ProductIngredsModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by productIngredsModal")
    // {"name" (translated), "icons": [{"url", "size"}] (the first five chosen)} per group.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)

public:
    explicit ProductIngredsModel(QList<ProductIngredGroup> groups, QObject *parent = nullptr);

    const QList<ProductIngredGroup> &groups() const { return m_groups; }
    QVariantList rows() const;
    int count() const { return int(m_groups.size()); }
    QList<ProductIngred> answer() const { return IngredChoice::answerOf(m_groups); }
    // A group's icons sheet is open over this one.
    bool groupOpen() const { return m_groupOpen; }

    // A tap on a group: its icons sheet, on a copy of the group's icons.
    Q_INVOKABLE void openGroup(int row);
    void setGroupIcons(int row, const QList<ProductIngred> &icons);
    Q_INVOKABLE void confirm();

signals:
    void changed();
    void finished(const QString &answer);

private:
    QCoro::Task<> groupFlow(int row);

    QList<ProductIngredGroup> m_groups;
    bool m_groupOpen = false;
};

// The icons of one group in three sizes each, with the group's limit.
class ProductIngredsItemModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by productIngredsItemModal")
    Q_PROPERTY(QString title READ title CONSTANT)
    // {"url", "size"} per icon.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)

public:
    ProductIngredsItemModel(QString title, QList<ProductIngred> icons, qint64 selection, QObject *parent = nullptr);

    QString title() const { return m_title; }
    const QList<ProductIngred> &icons() const { return m_icons; }
    QVariantList rows() const;
    int count() const { return int(m_icons.size()); }

    // A tap on a size cell; past the limit the information dialog tells the limit.
    Q_INVOKABLE void tapCell(int row, const QString &size);
    Q_INVOKABLE void confirm();

signals:
    void changed();
    void finished(const QString &answer);

private:
    QString m_title;
    QList<ProductIngred> m_icons;
    qint64 m_selection;
};

namespace ProductIngredsSheets {
inline const QString groupsSheet = QStringLiteral("qrc:/Vurn/Catalogue/qml/ProductIngredsSheet.qml");
inline const QString itemsSheet = QStringLiteral("qrc:/Vurn/Catalogue/qml/ProductIngredsItemSheet.qml");
inline const QString confirmAnswer = QStringLiteral("confirm");
} // namespace ProductIngredsSheets

// Loads the library in the loading overlay and opens the ingredient sheet: the product's new
// icon list on confirm, none when dismissed or when the load failed. The given list is only read.
QCoro::Task<std::optional<QList<ProductIngred>>> productIngredsModal(QList<ProductIngred> ingreds);
// The icons sheet of a group: its icons as set when confirmed, none when dismissed.
QCoro::Task<std::optional<QList<ProductIngred>>> productIngredsItemModal(QString title, QList<ProductIngred> icons,
                                                                         qint64 selection);
