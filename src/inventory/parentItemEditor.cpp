/*
 * Edits one line of a document, either a line handed to attach or the editor's own copy filled by
 * setLineMap. Typing writes straight into that line and announces it with edited, while the texts
 * in the fields are held apart from the numbers, so a field can show what was typed. resetTexts
 * rebuilds both texts from the line, and it runs when a line is attached or a display flag
 * changes. In counting mode the price field's text shows the line's balance instead of a price.
 */
#include "parentItemEditor.h"

#include "extensions.h"
#include "inventoryControls.h"
#include "lang.h"
#include "numberText.h"

namespace {
std::optional<double> numberOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const double number = value.toDouble(&ok);
    // Text that is not a number gives no value here, whereas typedNumber turns it into 0: a map
    // may lack a value, but a typed field always yields a number.
    return ok ? std::optional<double>(number) : std::nullopt;
}

std::optional<QString> textOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}

QVariant variantOf(const std::optional<double> &value)
{
    return value ? QVariant(*value) : QVariant();
}

QVariant variantOf(const std::optional<QString> &value)
{
    return value ? QVariant(*value) : QVariant();
}

QString numberText(const std::optional<double> &value)
{
    return value ? NumberText::decimal(*value) : QString();
}

// A typed number: 0 when the text is not one (empty included).
double typedNumber(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : 0;
}

bool isUnit(const std::optional<IMeasureType> &measure)
{
    return !measure || *measure == IMeasureType::unit;
}
} // namespace

ParentItemEditor::ParentItemEditor(QObject *parent)
    : QObject(parent)
{
}

void ParentItemEditor::attach(ParentItemModel *line)
{
    // The line is not copied: edits go into the caller's object, which must stay alive while it is
    // attached. Null goes back to the editor's own line, so m_line can be dereferenced afterwards.
    m_line = line ? line : &m_own;
    // The quantity at the time of attaching is remembered, since typing overwrites the one in the
    // line; quantityFocusChanged reports it.
    m_startQty = m_line->qty;
    resetTexts();
    emit changed();
}

QVariantMap ParentItemEditor::lineMap() const
{
    const ParentItemModel &l = *m_line;
    // A missing value becomes an invalid variant, which setLineMap reads back as missing rather
    // than as 0 or an empty text. The measure travels as its enum number.
    return {{QStringLiteral("oid"), variantOf(l.oid)},
            {QStringLiteral("materialId"), variantOf(l.materialId)},
            {QStringLiteral("name"), variantOf(l.name)},
            {QStringLiteral("measure"), l.measure ? QVariant(static_cast<int>(*l.measure)) : QVariant()},
            {QStringLiteral("size"), variantOf(l.size)},
            {QStringLiteral("qty"), variantOf(l.qty)},
            {QStringLiteral("price"), variantOf(l.price)},
            {QStringLiteral("balance"), variantOf(l.balance)},
            {QStringLiteral("color"), variantOf(l.color)}};
}

void ParentItemEditor::setLineMap(const QVariantMap &line)
{
    ParentItemModel read;
    read.oid = textOf(line.value(QStringLiteral("oid")));
    read.materialId = textOf(line.value(QStringLiteral("materialId")));
    read.name = textOf(line.value(QStringLiteral("name")));
    const std::optional<double> measure = numberOf(line.value(QStringLiteral("measure")));
    // The range is checked before the cast so that an unknown number leaves the measure missing
    // instead of making an invalid enum value. A fraction is cut off, so 1.5 would be read as 1.
    if (measure && *measure >= 0 && *measure <= static_cast<int>(IMeasureType::unit))
        read.measure = static_cast<IMeasureType>(static_cast<int>(*measure));
    read.size = numberOf(line.value(QStringLiteral("size")));
    read.qty = numberOf(line.value(QStringLiteral("qty")));
    read.price = numberOf(line.value(QStringLiteral("price")));
    read.balance = numberOf(line.value(QStringLiteral("balance")));
    read.color = textOf(line.value(QStringLiteral("color")));
    // The whole line is replaced, so keys absent from the map end up empty instead of keeping old
    // values. Attaching null then makes this copy the edited line, letting go of a line attached
    // before.
    m_own = read;
    attach(nullptr);
}

// Each setter made by this macro returns early on an unchanged value, because resetTexts would
// otherwise replace a half-typed text for nothing. A real change does rebuild the texts from the
// line.
#define VURN_EDITOR_FLAG(setter, member)                                                                               \
    void ParentItemEditor::setter(bool value)                                                                          \
    {                                                                                                                  \
        if (member == value)                                                                                           \
            return;                                                                                                    \
        member = value;                                                                                                \
        resetTexts();                                                                                                  \
        emit changed();                                                                                                \
    }
VURN_EDITOR_FLAG(setReadOnly, m_readOnly)
VURN_EDITOR_FLAG(setShowQuantity, m_showQuantity)
VURN_EDITOR_FLAG(setShowPrice, m_showPrice)
VURN_EDITOR_FLAG(setIsCount, m_isCount)
VURN_EDITOR_FLAG(setHasRemove, m_hasRemove)
#undef VURN_EDITOR_FLAG

QString ParentItemEditor::title() const
{
    return m_line->name.value_or(QString());
}

QString ParentItemEditor::differenceText() const
{
    return m_isCount ? m_line->countDifferenceText() : QString();
}

QColor ParentItemEditor::differenceColor() const
{
    return m_isCount ? m_line->countDifferenceColor() : QColor();
}

QString ParentItemEditor::sizeLabel() const
{
    if (!hasSize())
        return QString();
    const QString key = isUnit(m_line->measure) ? QStringLiteral("inventory_size") : QStringLiteral("inventory_measure_unit");
    return Lang::get(key) + QStringLiteral(": ");
}

QString ParentItemEditor::sizeValue() const
{
    if (!hasSize())
        return QString();
    // A line in pieces shows its size as a number, such as 42; any other measure shows its symbol
    // and leaves the size out.
    return isUnit(m_line->measure) ? NumberText::decimal(*m_line->size) : measureSymbol(*m_line->measure);
}

bool ParentItemEditor::sizeValueEmphasised() const
{
    return hasSize() && !isUnit(m_line->measure);
}

QString ParentItemEditor::colorText() const
{
    if (!hasSize() || !m_line->color || m_line->color->isEmpty())
        return QString();
    return QStringLiteral(", ") + Lang::get(QStringLiteral("inventory_color")) + QStringLiteral(": ") + *m_line->color;
}

QString ParentItemEditor::moneyText(std::optional<double> value) const
{
    return value ? ExtendedDouble::toMoneyWithCurrency(*value) : QString();
}

void ParentItemEditor::resetTexts()
{
    m_quantityText = numberText(m_line->qty);
    // This choice has to agree with priceFocusChanged, which leaves the text alone in counting
    // mode.
    m_priceText = m_isCount ? numberText(m_line->balance) : moneyText(m_line->price);
    emit textsChanged();
}

QString ParentItemEditor::quantityTyped(const QString &typed)
{
    const QString kept = InventoryControls::numberFilter(typed);
    m_line->qty = typedNumber(kept);
    // The filtered text is kept rather than the number written anew: if "2.50" is kept, the line
    // holds 2.5 while the field still reads 2.50. An emptied field sets the quantity to 0, not to
    // missing.
    m_quantityText = kept;
    emit textsChanged();
    emit changed();
    emit edited(variantOf(m_line->qty), variantOf(m_line->price));
    return kept;
}

QString ParentItemEditor::priceTyped(const QString &typed)
{
    const QString kept = InventoryControls::numberFilter(typed);
    m_line->price = typedNumber(kept);
    m_priceText = kept;
    emit textsChanged();
    emit changed();
    emit edited(variantOf(m_line->qty), variantOf(m_line->price));
    return kept;
}

void ParentItemEditor::quantityFocusChanged(bool focused)
{
    if (focused) {
        // A zero is cleared for typing; the line keeps its quantity.
        bool ok = false;
        const double shown = m_quantityText.toDouble(&ok);
        if (ok && shown == 0)
            m_quantityText.clear();
    } else {
        // Leaving the field rewrites it from the line, so a zero cleared on entry comes back if
        // nothing was typed, and "2.50" is shown in the usual number form.
        m_quantityText = numberText(m_line->qty);
    }
    emit textsChanged();
    // The quantity sent is the one from when the line was attached, not the current one, so a
    // receiver can tell what it was before the typing.
    emit quantityFocus(focused, variantOf(m_startQty));
}

void ParentItemEditor::priceFocusChanged(bool focused)
{
    // The field shows the balance while counting, and switching it to the price on focus would put
    // a different figure in its place.
    if (m_isCount)
        return;
    // With the focus the price is a plain number that can be edited; without it, the same price is
    // shown as money with its currency.
    m_priceText = focused ? numberText(m_line->price) : moneyText(m_line->price);
    emit textsChanged();
}
