/*
 * Holds the Master whose menu appearance is being edited, shows each change at once and puts it
 * back when saving is refused. A change goes through write(), which applies the same function to
 * the record and to the shared state, then emits changed. The save tasks send a copy of the Master
 * together with the name of the changed field, and undo only if the value they set is still in
 * place. Product layouts chosen for single groups are the exception: they live in m_groupLayouts,
 * beside the Master.
 */
#include "menuLookRecord.h"

#include "dataProvider.h"
#include "dialogs.h"
#include "lang.h"
#include "lifetime.h"
#include "loadingOverlay.h"
#include "menuSketches.h"
#include "smallUtils.h"

#include <algorithm>

MenuLookRecord::MenuLookRecord(QObject *parent) : QObject(parent) {}

void MenuLookRecord::load(const QVariant &master)
{
    // A value that does not convert to Master is ignored and the record stays as it was.
    if (master.canConvert<Master>())
        setMaster(master.value<Master>());
}

void MenuLookRecord::setMaster(const Master &master)
{
    m_master = master;
    // These layouts were chosen under the former master, so they must not show through on the new
    // one.
    m_groupLayouts.clear();
    emit changed();
}

void MenuLookRecord::write(const std::function<void(Master &)> &change)
{
    // The same function is also handed to the shared state, so it must assign fixed values and not
    // build on what it finds; otherwise the two copies could drift apart.
    change(m_master);
    // The restaurant screen reads the shared state's copy: it holds every change at once too.
    if (!m_master.id.isEmpty())
        DataProvider::instance()->changeMaster(m_master.id, change);
    emit changed();
}

// ---- numbers ----

double *MenuLookRecord::numberOf(Master &master, const QString &field)
{
    // The one place that ties field names to numbers; checking, reading and writing all go through
    // it. The pointer leads into the given master and is valid only while that object lives. Null
    // means the name is not a number field.
    if (field == Master::Field::productPadding)
        return &master.productPadding;
    if (field == Master::Field::productRadius)
        return &master.productRadius;
    if (field == Master::Field::groupPadding)
        return &master.groupPadding;
    if (field == Master::Field::groupRadius)
        return &master.groupRadius;
    return nullptr;
}

bool MenuLookRecord::isNumberField(const QString &field)
{
    Master probe;
    return numberOf(probe, field) != nullptr;
}

double MenuLookRecord::number(const QString &field) const
{
    // numberOf needs a master it may change, so this const method looks the field up in a copy.
    Master copy = m_master;
    const double *value = numberOf(copy, field);
    return value ? *value : 0;
}

void MenuLookRecord::moveNumber(const QString &field, double value)
{
    // The field check protects the lambda below, which dereferences numberOf without testing for
    // null. Skipping an equal value avoids a needless changed signal. Nothing is sent from here;
    // that waits for releaseNumber.
    if (!isNumberField(field) || number(field) == value)
        return;
    write([field, value](Master &m) { *numberOf(m, field) = value; });
}

void MenuLookRecord::releaseNumber(const QString &field, double value, double former)
{
    // The caller must pass the former value, because the moves have already overwritten it here.
    // For a slider dragged from 8 to 12, a refusal brings back 8; if it has meanwhile moved on to
    // 14, the 14 stays.
    Lifetime::deliver(saveNumber(field, value, former), this, [](bool) {});
}

QCoro::Task<bool> MenuLookRecord::saveNumber(QString field, double value, double former)
{
    if (!isNumberField(field))
        co_return false;
    write([field, value](Master &m) { *numberOf(m, field) = value; });
    // The request is made on a copy kept for the whole wait, so moves made meanwhile do not alter
    // it.
    Master sent = m_master;
    auto request = sent.requestUpdate(field);
    const auto reply = co_await Lifetime::whileAlive(this, std::move(request));
    // Without a reply the task ends before it touches a member again.
    if (!reply)
        co_return false;
    if (reply->status)
        co_return true;
    // Refused: the value the slider started from comes back, unless a later move replaced it.
    if (number(field) == value)
        write([field, former](Master &m) { *numberOf(m, field) = former; });
    // The message is not awaited: the task returns false while the dialog may still be open.
    Lifetime::deliver(Dialogs::instance().showInfoDialog(Lang::get(QStringLiteral("appearance_not_saved")) +
                                                         QStringLiteral("\n") + reply->messageWS()),
                      this, [](DialogAnswer) {});
    co_return false;
}

void MenuLookRecord::clampProductNumbers()
{
    // Returning early keeps changed quiet when both are within 16. A radius of 20 with a padding
    // of 10 becomes 16 and 10. The result is not sent by itself, but goes along in the copy the
    // next save takes.
    if (m_master.productRadius <= 16 && m_master.productPadding <= 16)
        return;
    write([](Master &m) {
        m.productRadius = std::min(m.productRadius, 16.0);
        m.productPadding = std::min(m.productPadding, 16.0);
    });
}

// ---- colours ----

QString *MenuLookRecord::colourOf(Master &master, const QString &field)
{
    // Works as numberOf does, for the colour texts: null for any other name, and a pointer only as
    // lasting as the master.
    if (field == Master::Field::defaultColor)
        return &master.defaultColor;
    if (field == Master::Field::backgroundColor)
        return &master.backgroundColor;
    if (field == Master::Field::textColor)
        return &master.textColor;
    if (field == Master::Field::groupIconColor)
        return &master.groupIconColor;
    return nullptr;
}

bool MenuLookRecord::isColourField(const QString &field)
{
    Master probe;
    return colourOf(probe, field) != nullptr;
}

QString MenuLookRecord::colourQuestion(const QString &field)
{
    // Needs an entry for each field colourOf knows, or chooseColourTask would ask with an empty
    // text key.
    if (field == Master::Field::defaultColor)
        return QStringLiteral("change_primary_color");
    if (field == Master::Field::backgroundColor)
        return QStringLiteral("change_background_color");
    if (field == Master::Field::textColor)
        return QStringLiteral("change_text_color");
    if (field == Master::Field::groupIconColor)
        return QStringLiteral("change_icon_color");
    return {};
}

QString MenuLookRecord::colour(const QString &field) const
{
    Master copy = m_master;
    const QString *text = colourOf(copy, field);
    return text ? *text : QString();
}

QColor MenuLookRecord::pickerStart(const QString &field) const
{
    // A stored text that HexColor cannot read starts the picker at pickerDefault.
    return HexColor::fromHex(colour(field)).value_or(pickerDefault);
}

void MenuLookRecord::chooseColour(const QString &field, const QColor &picked)
{
    Lifetime::deliver(chooseColourTask(field, picked), this, [](bool) {});
}

QCoro::Task<bool> MenuLookRecord::chooseColourTask(QString field, QColor picked)
{
    if (!isColourField(field) || !picked.isValid())
        co_return false;
    const QString text = HexColor::toHex(picked);
    // The same text asks nothing and sends nothing (a stored upper-case text differs).
    if (text == colour(field))
        co_return false;
    YesNoDialogOptions question;
    question.note = Lang::get(colourQuestion(field));
    auto asking = Dialogs::instance().showYesNo(question);
    const auto answer = co_await Lifetime::whileAlive(this, std::move(asking));
    if (!answer || *answer != DialogAnswer::yes)
        co_return false;
    // Read after the answer, not before the question, so that an undo restores what was in force
    // just before the write.
    const QString former = colour(field);
    write([field, text](Master &m) { *colourOf(m, field) = text; });
    Master sent = m_master;
    // The call owns its copy of the master, taken after the write, so it carries the new colour
    // whatever changes later.
    RequestCall call = [sent, field]() mutable { return sent.requestUpdate(field); };
    auto saving = showLoadingWithRequest(call);
    const auto saved = co_await Lifetime::whileAlive(this, std::move(saving));
    if (!saved)
        co_return false;
    if (*saved)
        co_return true;
    // A colour chosen while this one was being saved is left alone.
    if (colour(field) == text)
        write([field, former](Master &m) { *colourOf(m, field) = former; });
    co_return false;
}

// ---- layouts ----

int MenuLookRecord::selectedProductTile(const QString &groupId) const
{
    // A group has an entry only if a layout was chosen for it since the master was set; without
    // one it shows the restaurant's.
    if (!groupId.isEmpty()) {
        const auto own = m_groupLayouts.constFind(groupId);
        if (own != m_groupLayouts.constEnd())
            return MenuSketches::productTileOf(*own);
    }
    return MenuSketches::productTileOf(m_master.productModel);
}

void MenuLookRecord::chooseProductLayout(int tile, const QString &groupId, const QString &groupName)
{
    Lifetime::deliver(chooseProductLayoutTask(tile, groupId, groupName), this, [](bool) {});
}

QCoro::Task<bool> MenuLookRecord::chooseProductLayoutTask(int tile, QString groupId, QString groupName)
{
    // This tile has no layout to save: it only shows a message and changes nothing.
    if (tile == MenuSketches::dynamicTile) {
        auto told = Dialogs::instance().showInfoDialog(comingSoon);
        co_await Lifetime::whileAlive(this, std::move(told));
        co_return false;
    }
    const auto chosen = MenuSketches::productTile(tile);
    if (!chosen)
        co_return false;
    YesNoDialogOptions question;
    question.title = groupName.toUpper();
    question.note = Lang::get(QStringLiteral("are_you_change_product_models"));
    auto asking = Dialogs::instance().showYesNo(question);
    const auto answer = co_await Lifetime::whileAlive(this, std::move(asking));
    if (!answer || *answer != DialogAnswer::yes)
        co_return false;
    const MenuModel layout = chosen->layout;
    // The copy is filled by hand because a group's layout must not reach m_master.productModel,
    // which is the restaurant's. The group id in the copy tells which group is meant; it is empty
    // for the restaurant.
    Master sent = m_master;
    sent.productModel = layout;
    sent.groupId = groupId;
    QString field;
    std::optional<MenuModel> formerGroup;
    const MenuModel formerRestaurant = m_master.productModel;
    if (groupId.isEmpty()) {
        field = Master::Field::productModel;
        write([layout](Master &m) {
            m.productModel = layout;
            m.groupId.clear();
        });
    } else {
        field = Master::Field::productGroupModel;
        // Left unset when the group had no entry, so that an undo can tell that from a former
        // choice.
        if (m_groupLayouts.contains(groupId))
            formerGroup = m_groupLayouts.value(groupId);
        m_groupLayouts.insert(groupId, layout);
        // The map is not part of the Master, so write() is not involved and the signal is given
        // here.
        emit changed();
    }
    RequestCall call = [sent, field]() mutable { return sent.requestUpdate(field); };
    auto saving = showLoadingWithRequest(call, {.isBarrierDismissible = true});
    const auto saved = co_await Lifetime::whileAlive(this, std::move(saving));
    if (!saved)
        co_return false;
    if (*saved)
        co_return true;
    // Refused: the former layout is shown again (the overlay has told why).
    if (groupId.isEmpty()) {
        if (m_master.productModel == layout)
            write([formerRestaurant](Master &m) { m.productModel = formerRestaurant; });
    } else if (m_groupLayouts.value(groupId) == layout) {
        // Removing the entry, rather than storing some default, lets the group follow the
        // restaurant's layout again.
        if (formerGroup)
            m_groupLayouts.insert(groupId, *formerGroup);
        else
            m_groupLayouts.remove(groupId);
        emit changed();
    }
    co_return false;
}

void MenuLookRecord::chooseGroupLayout(int tile)
{
    Lifetime::deliver(chooseGroupLayoutTask(tile), this, [](bool) {});
}

QCoro::Task<bool> MenuLookRecord::chooseGroupLayoutTask(int tile)
{
    // A tile without a layout ends here, before any question is asked.
    const auto chosen = MenuSketches::groupTileLayout(tile);
    if (!chosen)
        co_return false;
    YesNoDialogOptions question;
    question.title = m_master.name.toUpper();
    question.note = Lang::get(QStringLiteral("do_you_sure_change_group_sketches"));
    auto asking = Dialogs::instance().showYesNo(question);
    const auto answer = co_await Lifetime::whileAlive(this, std::move(asking));
    if (!answer || *answer != DialogAnswer::yes)
        co_return false;
    const MenuGroupModel layout = *chosen;
    const MenuGroupModel former = m_master.groupModel;
    // Unlike a product layout for a group, this one belongs to the Master itself, so it is written
    // first and the copy taken after it already holds it.
    write([layout](Master &m) { m.groupModel = layout; });
    Master sent = m_master;
    RequestCall call = [sent]() mutable { return sent.requestUpdate(Master::Field::groupModel); };
    auto saving = showLoadingWithRequest(call, {.isBarrierDismissible = true});
    const auto saved = co_await Lifetime::whileAlive(this, std::move(saving));
    if (!saved)
        co_return false;
    if (*saved)
        co_return true;
    // Undone only while the refused layout still stands; a newer choice is kept.
    if (m_master.groupModel == layout)
        write([former](Master &m) { m.groupModel = former; });
    co_return false;
}
