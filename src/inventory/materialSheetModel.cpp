/*
 * Holds one material as a working copy and turns the sheet's taps into service requests. Name and
 * unit are typed into separate drafts that enter the record only when the first button is pressed,
 * while variant changes go into the record directly. Taps that send or open a dialog return early
 * while the sheet is busy, then either send through run() or wait in a coroutine. A stored change
 * replaces the copy or its variant, is told to the screen where a callback applies, and ends in
 * changed(), which refreshes the sheet's properties.
 */
#include "materialSheetModel.h"

#include "lang.h"
#include "materialItemDialogModel.h"
#include "materialsPrompts.h"
#include "parentItemModel.h"

#include <QJsonObject>
#include <QVariantMap>

namespace {
// Finds a variant again after a wait, when its position may have moved. The old position is tried
// first, then the list is scanned by id: with ids a, b, c, looking for "c" with hint 1 fails at b
// and returns 2. A result of -1 means it is gone.
int indexOfId(const QList<Imaterialitem> &items, const std::optional<QString> &id, int hint)
{
    if (hint >= 0 && hint < items.size() && items.at(hint).id == id)
        return hint;
    // Two missing ids compare equal, so scanning without one would hit the first unsaved variant,
    // whichever it is. Such a variant is recognised at its old position only.
    if (!id)
        return -1;
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i).id == id)
            return i;
    }
    return -1;
}
} // namespace

MaterialSheetModel::MaterialSheetModel(QString masterId, IMaterial material, MaterialSheetCallbacks callbacks, QObject *parent)
    : ViewModel(parent)
    , m_masterId(std::move(masterId))
    , m_material(std::move(material))
    , m_callbacks(std::move(callbacks))
{
    // The drafts below start from the record; a material without a unit starts as kilogram.
    if (!m_material.items)
        m_material.items = QList<Imaterialitem>();
    m_name = m_material.name.value_or(QString());
    m_measure = m_material.measure.value_or(IMeasureType::kilogram);
}

// The reference points into m_material, so it must not be kept across a wait or an assignment to
// m_material. An absent list is created first, because dereferencing an empty optional is
// undefined.
QList<Imaterialitem> &MaterialSheetModel::items()
{
    if (!m_material.items)
        m_material.items = QList<Imaterialitem>();
    return *m_material.items;
}

QString MaterialSheetModel::title() const
{
    return isEdit() ? Lang::get("materials_edit") : Lang::get("materials_registration");
}

QString MaterialSheetModel::primaryLabel() const
{
    // The take-up case is tested first because a catalogue material without an id would also count
    // as a creation. A catalogue material already taken up matches none of the three and gets the
    // "done" text.
    if (isAddToMaster())
        return Lang::get("materials_activate");
    if (isEdit())
        return Lang::get("materials_edit");
    if (isCreate())
        return Lang::get("materials_create");
    return Lang::get("materials_done");
}

QVariantList MaterialSheetModel::variantRows() const
{
    QVariantList out;
    for (const Imaterialitem &variant : m_material.items.value_or(QList<Imaterialitem>())) {
        QString trailing = QStringLiteral("delete");
        if (isGlobal())
            trailing = variant.masterMaterialItemId ? QStringLiteral("ticked") : QStringLiteral("box");
        // The subtitle uses the record's unit, not the draft m_measure, so a unit just picked in
        // the drop-down reaches the rows only after primary() has copied it over.
        out << QVariantMap{{QStringLiteral("name"), variant.name.value_or(QString())},
                           {QStringLiteral("subtitle"), getColorSizeSubTitle(variant.size, variant.color, m_material.measure)},
                           {QStringLiteral("trailing"), trailing}};
    }
    return out;
}

void MaterialSheetModel::setName(const QString &name)
{
    if (isGlobal() || m_name == name)
        return;
    m_name = name;
    emit changed();
}

void MaterialSheetModel::setMeasure(int index)
{
    // The index is the enum's own number with unit as the highest accepted value, so the cast
    // below is valid only after this range check.
    if (isGlobal() || index < 0 || index > int(IMeasureType::unit) || index == int(m_measure))
        return;
    m_measure = IMeasureType(index);
    emit changed();
}

void MaterialSheetModel::tellUpdated()
{
    // Without both ids the change stays in the sheet's copy and the screen hears nothing of it.
    if (m_material.id && m_material.masterMaterialId && m_callbacks.onUpdated)
        m_callbacks.onUpdated(m_material);
}

void MaterialSheetModel::primary()
{
    if (busy())
        return;
    // The drafts must enter the record before it is copied, since the copy is what the request
    // sends and what fills the gaps of the reply.
    m_material.name = m_name;
    m_material.measure = m_measure;
    const IMaterial previous = m_material;
    // The modes are read now and carried along: applyStored() may give the record an id or a link,
    // after which these questions would be answered differently.
    const bool addToMaster = isAddToMaster();
    const bool edit = isEdit();
    const bool create = isCreate();
    RequestCall call;
    if (addToMaster) {
        call = [masterId = m_masterId, previous] { return IMaterial::addMaterial(masterId, previous, false); };
    } else if (edit) {
        call = [previous] { return IMaterial::editMaterial(previous); };
    } else if (!create) {
        // A catalogue material already taken up has nothing to save, so the button only closes the
        // sheet.
        emit closeRequested();
        return;
    } else {
        call = [masterId = m_masterId, previous] { return IMaterial::addMaterial(masterId, previous, true); };
    }

    run(sendUnderLoading(std::move(call)), [this, previous, addToMaster, edit, create](const MyResult &sent) {
        if (sent.status)
            applyStored(sent, previous, addToMaster, edit, create);
        // A failure: the overlay told why; nothing changed in the list.
    });
}

void MaterialSheetModel::applyStored(const MyResult &sent, const IMaterial &previous, bool addToMaster, bool edit, bool create)
{
    QString why;
    std::optional<IMaterial> stored = IMaterial::fromJson(sent.data.toObject(), &why);
    if (!stored) {
        // The sheet keeps its copy and stays open, and no callback runs.
        setError(Lang::get(QStringLiteral("server_reply_unreadable")) + QStringLiteral(" (") + why + QLatin1Char(')'));
        return;
    }
    // A reply that leaves out what it did not change keeps the sheet's values.
    if (!stored->categoryId)
        stored->categoryId = previous.categoryId;
    if (!stored->isGlobal)
        stored->isGlobal = previous.isGlobal;
    // An edit keeps the link and variants that were sent, whatever the reply says about them.
    if (edit) {
        stored->masterMaterialId = previous.masterMaterialId;
        stored->items = previous.items;
    }
    if (addToMaster || create) {
        if (m_callbacks.onAdded)
            m_callbacks.onAdded(*stored);
    }
    if (edit && m_callbacks.onUpdated)
        m_callbacks.onUpdated(*stored);
    // This can change the sheet's mode. Once a taken-up material carries its link, isAddToMaster()
    // turns false, the button reads "done" and the rows can be tapped.
    m_material = *stored;
    if (!m_material.items)
        m_material.items = QList<Imaterialitem>();
    m_name = m_material.name.value_or(QString());
    m_measure = m_material.measure.value_or(m_measure);
    emit changed();
    // Only a creation closes the sheet; after an edit or a take-up it stays open on the stored
    // record.
    if (create)
        emit closeRequested();
}

void MaterialSheetModel::remove()
{
    if (busy())
        return;
    Lifetime::deliver(removeTask(), this, [] {});
}

QCoro::Task<> MaterialSheetModel::removeTask()
{
    // Busy from the question to the screen's answer: other taps wait for them.
    auto asking = whileBusy(MaterialsPrompts::instance().askDelete());
    const auto yes = co_await std::move(asking);
    // The answer may be missing as well as negative, and both leave the material alone.
    if (!yes || !*yes)
        co_return;
    if (!m_material.id) {
        // Never stored: there is nothing to delete on the service.
        emit closeRequested();
        co_return;
    }
    if (!m_callbacks.onDeleted)
        co_return;
    // The screen deletes it (under its overlay) and tells whether it went.
    auto deleting = whileBusy(m_callbacks.onDeleted(m_material));
    const auto deleted = co_await std::move(deleting);
    if (!deleted)
        co_return;
    // A refused deletion leaves the sheet open with its material unchanged.
    if (*deleted)
        emit closeRequested();
}

void MaterialSheetModel::addVariant()
{
    if (busy() || isGlobal())
        return;
    Lifetime::deliver(addVariantTask(), this, [] {});
}

QCoro::Task<> MaterialSheetModel::addVariantTask()
{
    auto *dialog = new MaterialItemDialogModel(std::nullopt, m_material);
    // Busy while the dialog is open: other taps wait for it.
    auto asking = whileBusy(MaterialsPrompts::instance().variantDialog(dialog));
    const auto answer = co_await std::move(asking);
    // Released before the answer is looked at, so a cancelled dialog is freed too.
    dialog->deleteLater();
    if (!answer || !*answer)
        co_return;
    items() << **answer;
    tellUpdated();
    emit changed();
}

void MaterialSheetModel::tapVariant(int index)
{
    if (busy() || !rowsTappable() || index < 0 || index >= items().size())
        return;
    // A copy, because the request and its reply are handled after this call has returned, when the
    // list may differ.
    const Imaterialitem variant = items().at(index);
    if (!isGlobal()) {
        Lifetime::deliver(editVariantTask(index), this, [] {});
        return;
    }
    // A catalogue material's variant is taken up or dropped by the restaurant.
    RequestCall call;
    const bool drop = variant.masterMaterialItemId.has_value();
    if (drop) {
        call = [variant] {
            return Imaterialitem::deleteMaterialItem(variant.id.value_or(QString()), *variant.masterMaterialItemId);
        };
    } else if (variant.id && m_material.masterMaterialId) {
        // Taking up needs the variant's id and the material's own link to attach it to; without
        // either the tap does nothing.
        call = [link = *m_material.masterMaterialId, variant] { return Imaterialitem::addMaterialItemToMaster(link, variant); };
    } else {
        return;
    }
    run(sendUnderLoading(std::move(call)), [this, variant, index, drop](const MyResult &sent) {
        const int at = indexOfId(items(), variant.id, index);
        if (!sent.status || at < 0)
            return;
        if (drop) {
            // Dropping clears the link only: the variant stays listed and its row goes from
            // "ticked" to "box". Taking up replaces the whole variant with the service's record
            // instead.
            items()[at].masterMaterialItemId.reset();
        } else {
            QString why;
            std::optional<Imaterialitem> stored = Imaterialitem::fromJson(sent.data.toObject(), &why);
            if (!stored) {
                setError(Lang::get(QStringLiteral("server_reply_unreadable")) + QStringLiteral(" (") + why + QLatin1Char(')'));
                return;
            }
            items()[at] = *stored;
        }
        tellUpdated();
        emit changed();
    });
}

QCoro::Task<> MaterialSheetModel::editVariantTask(int index)
{
    const Imaterialitem variant = items().at(index);
    auto *dialog = new MaterialItemDialogModel(variant, m_material);
    // Busy while the dialog is open: other taps wait for it.
    auto asking = whileBusy(MaterialsPrompts::instance().variantDialog(dialog));
    const auto answer = co_await std::move(asking);
    dialog->deleteLater();
    if (!answer)
        co_return;
    // The variant is looked up again after the dialog, and an answer for one no longer listed is
    // discarded.
    const int at = indexOfId(items(), variant.id, index);
    if (!*answer || at < 0)
        co_return;
    items()[at] = **answer;
    tellUpdated();
    emit changed();
}

void MaterialSheetModel::deleteVariant(int index)
{
    if (busy() || isGlobal() || index < 0 || index >= items().size())
        return;
    const Imaterialitem variant = items().at(index);
    if (!variant.id) {
        // Not stored yet (it travels with the material's creation): dropped here only.
        items().removeAt(index);
        emit changed();
        return;
    }
    run(sendUnderLoading([variant] {
            return Imaterialitem::deleteMaterialItem(variant.id.value_or(QString()),
                                                     variant.masterMaterialItemId.value_or(QString()));
        }),
        [this, variant, index](const MyResult &sent) {
            // The row leaves the list only after the service agreed, at the position the variant
            // holds by then.
            const int at = indexOfId(items(), variant.id, index);
            if (!sent.status || at < 0)
                return;
            items().removeAt(at);
            tellUpdated();
            emit changed();
        });
}
