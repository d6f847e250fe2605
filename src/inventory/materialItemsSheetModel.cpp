/*
 * Offers the linked variants of one material as rows and keeps the choice until the button answers
 * it. The list of variants is fixed at construction; after that only the choice changes, with
 * changed telling the view to read rows and the button state again. Several choices live in one
 * list and a single choice in a separate optional, and the mode decides which of the two is used
 * throughout. The function at the end creates the model, shows the sheet and disposes of the model
 * once the sheet has answered.
 */
#include "materialItemsSheetModel.h"

#include "lang.h"
#include "materialsPrompts.h"
#include "parentItemModel.h"

#include <QVariantMap>

MaterialItemsSheetModel::MaterialItemsSheetModel(IMaterial material, bool isMultiple, QList<Imaterialitem> selectedItems,
                                                 QString btnTitle, QObject *parent)
    : ViewModel(parent)
    , m_material(std::move(material))
    , m_multiple(isMultiple)
    , m_selected(std::move(selectedItems))
    , m_btnTitle(std::move(btnTitle))
{
    // A material without a list of variants gives no rows, and then the sheet does not open.
    for (const Imaterialitem &variant : m_material.items.value_or(QList<Imaterialitem>())) {
        if (variant.masterMaterialItemId)
            m_variants << variant;
    }
}

QString MaterialItemsSheetModel::title() const
{
    return Lang::get(QStringLiteral("materials_sub_materials"));
}

// Compares ids, not whole records, so a selection made from an earlier copy of the material still
// matches after a name or size has changed.
bool MaterialItemsSheetModel::isTicked(const Imaterialitem &variant) const
{
    if (m_multiple) {
        for (const Imaterialitem &s : m_selected) {
            if (s.id == variant.id)
                return true;
        }
        return false;
    }
    // With a single choice the handed-in selection plays no part: no row is ticked until the first
    // tap.
    return m_chosen && m_chosen->id == variant.id;
}

QVariantList MaterialItemsSheetModel::rows() const
{
    QVariantList out;
    for (const Imaterialitem &variant : m_variants) {
        // The unit comes from the material, as a variant stores only the bare size.
        out << QVariantMap{{QStringLiteral("name"), variant.name.value_or(QString())},
                           {QStringLiteral("subtitle"), getColorSizeSubTitle(variant.size, variant.color, m_material.measure)},
                           {QStringLiteral("ticked"), isTicked(variant)}};
    }
    return out;
}

QString MaterialItemsSheetModel::buttonLabel() const
{
    return m_btnTitle.isEmpty() ? Lang::get(QStringLiteral("materials_save")) : m_btnTitle;
}

bool MaterialItemsSheetModel::buttonEnabled() const
{
    // A selection handed in for several choices enables the button at once; unticking the last one
    // disables it again.
    return m_multiple ? !m_selected.isEmpty() : m_chosen.has_value();
}

void MaterialItemsSheetModel::tap(int row)
{
    // The row comes from the view, so it is checked before it is used as an index.
    if (row < 0 || row >= m_variants.size())
        return;
    const Imaterialitem &variant = m_variants.at(row);
    if (m_multiple) {
        bool removed = false;
        // Runs backwards so that a removal does not shift entries still to be visited, and clears
        // every entry with that id: with A, B, A selected, tapping A leaves B.
        for (int i = m_selected.size() - 1; i >= 0; --i) {
            if (m_selected.at(i).id == variant.id) {
                m_selected.removeAt(i);
                removed = true;
            }
        }
        // Added at the end, so the answer follows the order of tapping, not the order of the rows.
        if (!removed)
            m_selected << variant;
    } else {
        // A second tap on the chosen row keeps it chosen; a single choice can be replaced but not
        // cleared.
        m_chosen = variant;
    }
    emit changed();
}

void MaterialItemsSheetModel::press()
{
    if (!buttonEnabled())
        return;
    // The button check above guarantees that the single choice is present before it is
    // dereferenced.
    m_answer = m_multiple ? m_selected : QList<Imaterialitem>{*m_chosen};
    emit closeRequested();
}

QCoro::Task<std::optional<QList<Imaterialitem>>> showMaterialItemsModal(IMaterial material, QString btnTitle, bool isMultiple,
                                                                      QList<Imaterialitem> selectedItems)
{
    // Deleted later: the closing sheet may still read it.
    auto *model = new MaterialItemsSheetModel(std::move(material), isMultiple, std::move(selectedItems), std::move(btnTitle));
    // The model has no parent, so both ways out of this function must dispose of it.
    if (!model->opens()) {
        model->deleteLater();
        co_return std::nullopt;
    }
    auto asked = MaterialsPrompts::instance().variantsSheet(model);
    std::optional<QList<Imaterialitem>> chosen = co_await std::move(asked);
    model->deleteLater();
    co_return chosen;
}
