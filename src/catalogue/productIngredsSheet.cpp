/*
 * Lets the owner choose ingredient icons through two stacked sheets. The library is loaded and
 * marked with the sizes the product already has, then held in a groups model; a tap on a group
 * opens a second sheet on a copy of its icons, and a confirmed copy replaces that group's list. A
 * choice is stored only as an icon's size, which the tap rule and the final answer both read. Each
 * sheet's coroutine hands back a list only for the confirm answer, so dismissing a sheet drops its
 * edits.
 */
#include "productIngredsSheet.h"

#include "catalogueSheetHost.h"
#include "converters.h"
#include "dialogs.h"
#include "lang.h"
#include "lifetime.h"
#include "loadingOverlay.h"
#include "recordCall.h"

#include <QVariantMap>

namespace IngredChoice {

bool isChosen(const ProductIngred &icon)
{
    const QString size = icon.sizeText();
    return size == QLatin1String("s") || size == QLatin1String("m") || size == QLatin1String("l");
}

// The list is changed in place, and a refused tap leaves it as it was. An index outside the list
// is refused too, so a caller that explains a refusal has to check the index itself.
Tap itemOnTap(QList<ProductIngred> &icons, int index, const QString &size, qint64 selection)
{
    if (index < 0 || index >= icons.size())
        return Tap::refused;
    ProductIngred &tapped = icons[index];
    if (selection == 1) {
        for (qsizetype i = 0; i < icons.size(); ++i) {
            // Icons are compared by name here, so another entry with the tapped icon's name keeps
            // its size.
            if (icons.at(i).name != tapped.name)
                icons[i].size = QString();
        }
        tapped.size = tapped.sizeText() == size ? QString() : size;
        return Tap::changed;
    }
    if (tapped.sizeText() == size) {
        tapped.size = QString();
        return Tap::changed;
    }
    // The tapped icon is left out of the count so that it can change size at the limit: with a
    // limit of 3 and three icons chosen, moving one of them from "s" to "m" counts 2 others and
    // passes, while a fourth icon counts 3 and is refused. A limit of 0 refuses every new choice.
    qint64 others = 0;
    for (const ProductIngred &icon : std::as_const(icons)) {
        if (icon.url != tapped.url && isChosen(icon))
            ++others;
    }
    if (others >= selection)
        return Tap::refused;
    tapped.size = size;
    return Tap::changed;
}

QList<ProductIngredGroup> merged(const QList<ProductIngredGroup> &library, const QList<ProductIngred> &productIcons)
{
    QList<ProductIngredGroup> out;
    // Each group is taken by value, so the sizes are written into a copy and the given library
    // stays unchanged.
    for (ProductIngredGroup group : library) {
        if (group.files.isEmpty())
            continue;
        for (ProductIngred &icon : group.files) {
            // The first namesake decides, even when its size is empty; an icon without a namesake
            // keeps the size it came with from the library.
            for (const ProductIngred &own : productIcons) {
                if (own.name == icon.name) {
                    icon.size = own.size;
                    break;
                }
            }
        }
        out.append(group);
    }
    return out;
}

QList<ProductIngred> answerOf(const QList<ProductIngredGroup> &groups)
{
    QList<ProductIngred> out;
    for (const ProductIngredGroup &group : groups) {
        for (const ProductIngred &icon : group.files) {
            if (isChosen(icon))
                out.append(icon);
        }
    }
    return out;
}

} // namespace IngredChoice

double IngredSizes::iconSize(const QString &size)
{
    if (size == QLatin1String("s"))
        return 12;
    if (size == QLatin1String("m"))
        return 18;
    // Every other text, the empty one included, is drawn like "l"; padding() falls back the same
    // way, so the two stay in step.
    return 24;
}

double IngredSizes::padding(const QString &size)
{
    if (size == QLatin1String("s"))
        return 4;
    if (size == QLatin1String("m"))
        return 5;
    return 6;
}

// ---- the groups ----

ProductIngredsModel::ProductIngredsModel(QList<ProductIngredGroup> groups, QObject *parent)
    : QObject(parent)
    , m_groups(std::move(groups))
{
}

QVariantList ProductIngredsModel::rows() const
{
    QVariantList out;
    for (const ProductIngredGroup &group : m_groups) {
        QVariantList icons;
        for (const ProductIngred &icon : group.selected()) {
            if (icons.size() == 5)
                break;
            icons.append(QVariantMap{{QStringLiteral("url"), icon.url}, {QStringLiteral("size"), icon.sizeText()}});
        }
        // The name is translated on each read, while the group itself keeps the untranslated key.
        out.append(QVariantMap{{QStringLiteral("name"), Lang::get(group.name)}, {QStringLiteral("icons"), icons}});
    }
    return out;
}

void ProductIngredsModel::openGroup(int row)
{
    // One icons sheet at a time: further taps are ignored until groupFlow() clears the flag.
    if (m_groupOpen || row < 0 || row >= m_groups.size())
        return;
    Lifetime::deliver(groupFlow(row), this, [] {});
}

QCoro::Task<> ProductIngredsModel::groupFlow(int row)
{
    m_groupOpen = true;
    // A copy is held across the wait, so the sheet does not depend on m_groups staying as it is.
    const ProductIngredGroup group = m_groups.at(row);
    auto asking = productIngredsItemModal(Lang::get(group.name), group.files, group.selection);
    const auto answer = co_await Lifetime::whileAlive(this, std::move(asking));
    // Two optionals are nested here: an empty outer one ends the flow before any member is
    // touched, and the inner one is the sheet's own answer, empty when it was dismissed.
    if (!answer)
        co_return;
    m_groupOpen = false;
    if (*answer)
        setGroupIcons(row, **answer);
}

void ProductIngredsModel::setGroupIcons(int row, const QList<ProductIngred> &icons)
{
    if (row < 0 || row >= m_groups.size())
        return;
    // The list replaces the group's files whole, so it must also hold the icons without a size;
    // one left out could not be chosen in this group again.
    m_groups[row].files = icons;
    emit changed();
}

void ProductIngredsModel::confirm()
{
    emit finished(ProductIngredsSheets::confirmAnswer);
}

// ---- the icons of a group ----

ProductIngredsItemModel::ProductIngredsItemModel(QString title, QList<ProductIngred> icons, qint64 selection,
                                                 QObject *parent)
    : QObject(parent)
    , m_title(std::move(title))
    , m_icons(std::move(icons))
    , m_selection(selection)
{
}

QVariantList ProductIngredsItemModel::rows() const
{
    QVariantList out;
    for (const ProductIngred &icon : m_icons)
        out.append(QVariantMap{{QStringLiteral("url"), icon.url}, {QStringLiteral("size"), icon.sizeText()}});
    return out;
}

void ProductIngredsItemModel::tapCell(int row, const QString &size)
{
    if (IngredChoice::itemOnTap(m_icons, row, size, m_selection) == IngredChoice::Tap::refused) {
        // A row outside the list is refused silently; for a valid row a refusal can only mean the
        // limit, which the dialog then names.
        if (row >= 0 && row < m_icons.size()) {
            InfoDialogOptions options;
            options.note = Lang::getDynamic(QStringLiteral("maximum_any_icons_selected"), QString::number(m_selection));
            Lifetime::deliver(Dialogs::instance().showInfo(options), this, [](DialogAnswer) {});
        }
        return;
    }
    emit changed();
}

void ProductIngredsItemModel::confirm()
{
    emit finished(ProductIngredsSheets::confirmAnswer);
}

// ---- opening ----

QCoro::Task<std::optional<QList<ProductIngred>>> productIngredsItemModal(QString title, QList<ProductIngred> icons,
                                                                         qint64 selection)
{
    // The coroutine holds the model while the sheet is open, so the icons can still be read from
    // it after the answer arrives.
    CatalogueSheetHost::ModelPtr<ProductIngredsItemModel> model(
        new ProductIngredsItemModel(std::move(title), std::move(icons), selection));
    auto asking = CatalogueSheetHost::ask(ProductIngredsSheets::itemsSheet, model.get());
    const QString answer = co_await std::move(asking);
    if (answer != ProductIngredsSheets::confirmAnswer)
        co_return std::nullopt;
    co_return model->icons();
}

QCoro::Task<std::optional<QList<ProductIngred>>> productIngredsModal(QList<ProductIngred> ingreds)
{
    auto loading = showLoadingWithRequest([]() { return ProductIngredGroup::requestSvgIngreds(); });
    const std::optional<MyResult> reply = co_await std::move(loading);
    // Without a reply there is nothing to show, and the caller gets the same empty result as after
    // a dismissal.
    if (!reply)
        co_return std::nullopt;
    QString why;
    const auto library = dataToProductIngredGroups(*reply, &why);
    // A reply that cannot be read as groups is told with its reason, and the task ends only after
    // that dialog has been answered.
    if (!library) {
        auto telling = Dialogs::instance().showInfoDialog(Utils::unreadableData(why).message);
        co_await std::move(telling);
        co_return std::nullopt;
    }
    // The product's sizes go in before the sheet opens, so confirming without a tap answers the
    // icons already chosen. The answer is built from the groups alone, so a product icon with no
    // namesake there is not part of it.
    CatalogueSheetHost::ModelPtr<ProductIngredsModel> model(new ProductIngredsModel(IngredChoice::merged(*library, ingreds)));
    auto asking = CatalogueSheetHost::ask(ProductIngredsSheets::groupsSheet, model.get());
    const QString answer = co_await std::move(asking);
    if (answer != ProductIngredsSheets::confirmAnswer)
        co_return std::nullopt;
    co_return model->answer();
}
