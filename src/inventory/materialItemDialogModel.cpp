/*
 * Decides once, from the variant and the material handed in, which of four jobs the dialog does;
 * its texts and what the button does follow from that kind. On save the field texts are checked
 * first, then packed into a new variant, which is either answered directly or sent to the server.
 * A sent variant is answered from the server's reply, so the answer carries what was stored there.
 * The answer is set before closeRequested is emitted, because whoever hears the signal reads it
 * then.
 */
#include "materialItemDialogModel.h"

#include "lang.h"
#include "materialsPrompts.h"

#include <QJsonObject>
#include <cmath>

namespace {
// Twelve significant digits without trailing zeros: 2.5 gives "2.5" and 1500 gives "1500", so the
// field starts with a text that sizeOf can read back.
QString numberText(double value)
{
    return QString::number(value, 'g', 12);
}
} // namespace

MaterialItemDialogModel::MaterialItemDialogModel(std::optional<Imaterialitem> variant, IMaterial material, QObject *parent)
    : ViewModel(parent)
    , m_variant(std::move(variant))
    , m_material(std::move(material))
{
    // Only a variant with an id counts as saved; one entered earlier for a material still being
    // created has none and ends as justReturn.
    const bool saved = m_variant && m_variant->id;
    // The order matters: a saved variant of a material without a link must be caught here, or the
    // edit branch below would take it. A new variant gets addToMaterial only if the material has
    // an id and is not global, a missing isGlobal counting as not global; for a global material it
    // falls through to justReturn.
    if (!m_material.masterMaterialId && saved)
        m_kind = Kind::addToMaster;
    else if (!m_variant && !m_material.isGlobal.value_or(false) && m_material.id)
        m_kind = Kind::addToMaterial;
    else if (saved)
        m_kind = Kind::edit;
    else
        m_kind = Kind::justReturn;
}

QString MaterialItemDialogModel::title() const
{
    switch (m_kind) {
    case Kind::addToMaster: return Lang::get("materials_variant_add_to_material");
    case Kind::addToMaterial: return Lang::get("materials_variant_create_new");
    case Kind::edit: return Lang::get("materials_variant_edit");
    case Kind::justReturn: break;
    }
    return Lang::get("materials_variant_detail");
}

QString MaterialItemDialogModel::buttonLabel() const
{
    switch (m_kind) {
    case Kind::addToMaterial: return Lang::get("materials_create");
    case Kind::edit: return Lang::get("materials_edit");
    default: return Lang::get("materials_add");
    }
}

QString MaterialItemDialogModel::startName() const
{
    return m_variant ? m_variant->name.value_or(QString()) : QString();
}

QString MaterialItemDialogModel::startColor() const
{
    return m_variant ? m_variant->color.value_or(QString()) : QString();
}

QString MaterialItemDialogModel::startSize() const
{
    // A variant without a size starts with an empty field, not "0".
    return m_variant && m_variant->size ? numberText(*m_variant->size) : QString();
}

std::optional<double> MaterialItemDialogModel::sizeOf(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

void MaterialItemDialogModel::save(const QString &name, const QString &color, const QString &sizeText)
{
    // A second press while a request is running is dropped, so one entry is not sent twice.
    if (busy())
        return;
    const std::optional<double> size = sizeOf(sizeText);
    // The name is trimmed only for this test and is kept as typed. A size of 0 is a readable
    // number but is refused here.
    if (name.trimmed().isEmpty() || !size || !(*size > 0)) {
        // Nothing waits for the info dialog's end, hence the empty callback; the fields stay as
        // they are for another try.
        Lifetime::deliver(MaterialsPrompts::instance().info(Lang::get("materials_field_invalid"), Lang::get("materials_name_size_required")),
                          this, [] {});
        return;
    }
    Imaterialitem entered;
    entered.name = name;
    entered.color = color;
    entered.size = size;
    // Filled for an edit only: the update body does not carry the variant's link, so it is held
    // here until the reply arrives.
    std::optional<QString> link;
    RequestCall call;
    switch (m_kind) {
    case Kind::addToMaterial: {
        entered.materialId = m_material.id;
        const QString masterMaterialId = m_material.masterMaterialId.value_or(QString());
        call = [masterMaterialId, entered] { return Imaterialitem::addMaterialItem(masterMaterialId, entered); };
        break;
    }
    // The variant is present in this case, since the constructor picks edit only for a saved one.
    case Kind::edit: {
        link = m_variant->masterMaterialItemId;
        entered.id = m_variant->id;
        entered.materialId = m_variant->materialId;
        call = [entered] { return Imaterialitem::editMaterialItem(entered); };
        break;
    }
    case Kind::addToMaster:
        // The sheet never opens a saved variant of a material it has not taken up; the dialog
        // answers the variant as entered and sends nothing.
        entered.id = m_variant->id;
        entered.materialId = m_variant->materialId;
        entered.masterMaterialItemId = m_variant->masterMaterialItemId;
        [[fallthrough]];
    case Kind::justReturn:
        m_answer = entered;
        emit closeRequested();
        return;
    }

    // Everything the reply handler needs is captured by value, because save has returned by the
    // time it runs.
    run(sendUnderLoading(std::move(call)), [this, entered, link](const MyResult &sent) {
        if (!sent.status)
            return; // the overlay told the failure; the dialog stays open
        QString why;
        std::optional<Imaterialitem> stored = Imaterialitem::fromJson(sent.data.toObject(), &why);
        if (!stored) {
            setError(Lang::get(QStringLiteral("server_reply_unreadable")) + QStringLiteral(" (") + why + QLatin1Char(')'));
            return;
        }
        // The link known before the edit replaces whatever the reply says about it, so an edited
        // variant stays linked as it was.
        if (m_kind == Kind::edit)
            stored->masterMaterialItemId = link;
        // A reply without a material id takes the one that was sent.
        if (!stored->materialId)
            stored->materialId = entered.materialId;
        m_answer = stored;
        emit closeRequested();
    });
}
