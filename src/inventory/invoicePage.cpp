/*
 * Holds the state behind one stock document and moves it from create mode to view mode. A new
 * document's path is start(), which loads groups and materials, then addLines() and
 * applyVariants(), which grow m_lines, and saveTask(), which sends a copy of them and hands the
 * reply to applySaved(). A document given through setInvoiceData() or setInvoice() sets m_given
 * instead, and the editing methods then return at once because isCreate() is false. m_lines is the
 * shared state: rows() turns it into what the screen draws, and each changed() signal pushes those
 * rows into the line model.
 */
#include "invoicePage.h"

#include "inventoryControls.h"
#include "inventoryCore.h"
#include "inventoryProvider.h"
#include "lang.h"
#include "lifetime.h"
#include "loadingOverlay.h"
#include "materialItemsSheetModel.h"
#include "materialsPicker.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <algorithm>
#include <cmath>

namespace {
QString langText(const char *key)
{
    return Lang::get(QString::fromUtf8(key));
}

// An absent value becomes an invalid variant, which QML reads as undefined. A field can thus tell
// "nothing entered" from 0.
QVariant valueOf(const std::optional<double> &v)
{
    return v ? QVariant(*v) : QVariant();
}

QVariant valueOf(const std::optional<QString> &v)
{
    return v ? QVariant(*v) : QVariant();
}

std::optional<double> numberOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

// A colour as the comparison of variants reads it: no colour is the empty text.
QString colourKey(const std::optional<QString> &colour)
{
    // Case folding gives "Red" and "RED" one key.
    return colour.value_or(QString()).toCaseFolded();
}

bool inPieces(const IMaterial &material)
{
    return material.measure == IMeasureType::unit;
}
} // namespace

InvoicePageModel::InvoicePageModel(QObject *parent)
    : ViewModel(parent)
{
    connect(InventoryProvider::instance(), &InventoryProvider::changed, this, &InvoicePageModel::changed);
    // The lines follow every change; only those that read differently are redrawn, so a field
    // being typed in keeps its focus.
    connect(this, &InvoicePageModel::changed, this, [this] { m_lineModel.setRows(rows()); });
}

void InvoicePageModel::setKindIndex(int kind)
{
    // The range test needs purchase to stay the lowest and loss the highest value of InvoiceType.
    // An index outside it falls back to purchase.
    if (kind < static_cast<int>(InvoiceType::purchase) || kind > static_cast<int>(InvoiceType::loss))
        kind = static_cast<int>(InvoiceType::purchase);
    m_kind = static_cast<InvoiceType>(kind);
    emit changed();
}

void InvoicePageModel::setIMaster(const QVariantMap &master)
{
    m_iMaster = master;
    emit changed();
}

QString InvoicePageModel::masterOid() const
{
    // A given restaurant wins only when its oid is not empty. Otherwise the provider's restaurant
    // is used, and the result is an empty text when that is missing too.
    const QString given = m_iMaster.value(QStringLiteral("oid")).toString();
    if (!given.isEmpty())
        return given;
    const auto &master = InventoryProvider::instance()->master();
    return master ? master->oid : QString();
}

void InvoicePageModel::setInvoiceData(const QVariantMap &invoice)
{
    m_invoiceData = invoice;
    // An empty map stands for a new document: m_given is dropped, so isCreate() holds again unless
    // a save has already succeeded on this page.
    if (invoice.isEmpty()) {
        m_given = false;
        m_invoice.reset();
        emit changed();
        return;
    }
    QString why;
    auto read = IInvoice::fromJson(QJsonObject::fromVariantMap(invoice), &why);
    if (!read) {
        // Still a saved document: read-only, its failure in place of the lines.
        qWarning().noquote() << "the stock document cannot be read:" << why;
        // Passing an empty record through setInvoice() sets m_given, so a document that could not
        // be read can be neither edited nor sent as a new one.
        IInvoice empty;
        empty.items = QList<IInvoiceItem>();
        setInvoice(std::move(empty));
        // Set after setInvoice(), which clears m_loadError; the other order would lose the
        // message.
        m_loadError = langText("server_reply_unreadable");
        emit changed();
        return;
    }
    setInvoice(std::move(*read));
}

void InvoicePageModel::setInvoice(IInvoice invoice)
{
    m_given = true;
    m_loadError.clear();
    m_lines = invoice.items.value_or(QList<IInvoiceItem>());
    m_note = invoice.note.value_or(QString());
    // Moved last, since the lines and the note are read from the record just before.
    m_invoice = std::move(invoice);
    emit noteChanged();
    emit changed();
}

void InvoicePageModel::setMaterialsData(const QVariantList &materials)
{
    m_materialsData = materials;
    QString why;
    auto read = IMaterial::fromListJson(QJsonArray::fromVariantList(materials), &why);
    if (!read)
        qWarning().noquote() << "the materials handed to the stock document cannot be read:" << why;
    // An unreadable list empties the materials instead of keeping the earlier ones.
    m_materials = read.value_or(QList<IMaterial>());
    emit changed();
}

QString InvoicePageModel::title() const
{
    return invoiceTypeWord(m_kind) + langText(isCreate() ? "invoice_title_create" : "invoice_title_view");
}

QString InvoicePageModel::subTitle() const
{
    return m_branch ? m_branch->name.value_or(QString()) : QString();
}

void InvoicePageModel::setNote(const QString &note)
{
    // A saved document's note cannot be changed. An equal text is dropped so that a two-way
    // binding with the field does not go round again. Only noteChanged() follows, so typing a note
    // does not rebuild the lines.
    if (!isCreate() || note == m_note)
        return;
    m_note = note;
    emit noteChanged();
}

QVariantList InvoicePageModel::rows() const
{
    QVariantList out;
    const bool purchase = m_kind == InvoiceType::purchase;
    for (int i = 0; i < m_lines.size(); ++i) {
        const IInvoiceItem &line = m_lines.at(i);
        // A line without its own measure borrows that of its material, so the result depends on
        // m_materials and can change once they have loaded.
        std::optional<IMeasureType> measure = line.measure;
        if (!measure)
            measure = materialOf(line).measure;
        const QVariantMap map{{QStringLiteral("oid"), valueOf(line.oid)},
                              {QStringLiteral("materialId"), valueOf(line.materialId)},
                              {QStringLiteral("name"), valueOf(line.name)},
                              {QStringLiteral("measure"), measure ? QVariant(static_cast<int>(*measure)) : QVariant()},
                              {QStringLiteral("size"), valueOf(line.size)},
                              {QStringLiteral("qty"), valueOf(line.qty)},
                              {QStringLiteral("price"), valueOf(line.price)},
                              {QStringLiteral("balance"), QVariant()},
                              {QStringLiteral("color"), valueOf(line.color)}};
        // The key joins material, size, colour and position: material "a1" with size 2.5 and no
        // colour in the first line gives "a1/2.5//0", and a missing size is written as -1. The
        // position keeps two otherwise equal lines apart, but it also means that a line gets
        // another key when lines before it are added or removed.
        out << QVariantMap{{QStringLiteral("line"), map},
                           {QStringLiteral("key"), line.materialId.value_or(QString()) + QLatin1Char('/')
                                                       + QString::number(line.size.value_or(-1)) + QLatin1Char('/')
                                                       + line.color.value_or(QString()) + QLatin1Char('/')
                                                       + QString::number(i)},
                           {QStringLiteral("showQuantity"), line.size.has_value()},
                           {QStringLiteral("showPrice"), purchase && line.size.has_value()}};
    }
    return out;
}

QString InvoicePageModel::emptyText() const
{
    return isCreate() && m_lines.isEmpty() ? langText("invoice_add_materials") : QString();
}

QList<IMaterial> InvoicePageModel::availableMaterials() const
{
    QList<IMaterial> out;
    for (const IMaterial &material : m_materials) {
        // Both ids must be present to match, so a material without an id stays on offer whatever
        // the lines hold.
        const bool used = std::any_of(m_lines.cbegin(), m_lines.cend(), [&](const IInvoiceItem &line) {
            return line.materialId && material.id && *line.materialId == *material.id;
        });
        if (!used)
            out << material;
    }
    return out;
}

// --- Opening ---------------------------------------------------------------------------------

void InvoicePageModel::start()
{
    InventoryProvider *provider = InventoryProvider::instance();
    // A saved document loads nothing here. Its branch is looked up among the provider's branches
    // and stays unset when none of them has the id.
    if (m_given) {
        m_branch.reset();
        const std::optional<QString> branchId = m_invoice ? m_invoice->branchId : std::nullopt;
        for (const IBranch &b : provider->iBranches()) {
            // The test that branchId is present matters: two absent ids compare equal, so a
            // document without a branch would otherwise take a branch without an oid.
            if (branchId && b.oid == branchId)
                m_branch = b;
        }
        emit changed();
        return;
    }
    m_branch = provider->branch();
    emit changed();
    const QString masterId = masterOid();
    // The id is captured by value, so the request does not depend on this object's later state. In
    // the reply each list replaces the held one only when it came, so materials set through
    // setMaterialsData() survive a failed load.
    load([masterId] { return readChoices(masterId); },
         [this](const Result<Choices> &read) {
             if (read) {
                 if (read->groups)
                     m_groups = *read->groups;
                 if (read->materials)
                     m_materials = *read->materials;
             }
             emit changed();
         });
}

QCoro::Task<> InvoicePageModel::startTask()
{
    start();
    QCoro::Task<bool> applied = untilLoaded();
    co_await std::move(applied);
}

namespace {
// A list the picker offers; none (and the reason in the log) when it did not come.
template <typename T>
QCoro::Task<std::optional<QList<T>>> readChoice(QCoro::Task<MyResult> asking, const char *what)
{
    // A refused reply and an unreadable one both end as none, so the caller has a single case to
    // handle.
    const MyResult reply = co_await std::move(asking);
    if (!reply.status)
        co_return std::nullopt;
    QString why;
    auto read = T::fromListJson(reply.data, &why);
    if (!read)
        qWarning().noquote() << "the" << what << "cannot be read:" << why;
    co_return read;
}
} // namespace

QCoro::Task<Result<InvoicePageModel::Choices>> InvoicePageModel::readChoices(QString masterId)
{
    // A list that does not come leaves the picker without it; the document can still be made.
    Choices choices;
    // The groups are awaited before the materials are asked for, so the two requests run one after
    // the other. A failure of the first does not stop the second.
    auto groups = readChoice<IGroup>(IGroup::getGroups(masterId), "material groups");
    choices.groups = co_await std::move(groups);
    auto materials = readChoice<IMaterial>(IMaterial::getMaterials(masterId), "inventory materials");
    choices.materials = co_await std::move(materials);
    co_return choices;
}

void InvoicePageModel::chooseBranch(const QString &oid)
{
    if (!isCreate())
        return;
    InventoryProvider *provider = InventoryProvider::instance();
    // Only a branch the provider lists is accepted; an unknown oid leaves the document's branch as
    // it was.
    for (const IBranch &b : provider->iBranches()) {
        if (b.oid && *b.oid == oid) {
            // Taken: the document's branch, and the chosen one of the stock screens.
            m_branch = b;
            provider->setBranch(b);
            emit changed();
            return;
        }
    }
}

// --- Lines -------------------------------------------------------------------------------------

void InvoicePageModel::addMaterials()
{
    if (!isCreate())
        return;
    Lifetime::deliver(addMaterialsTask(), this, [] {});
}

QCoro::Task<> InvoicePageModel::addMaterialsTask()
{
    // The picker gets only materials that have no line yet, taken from the lines as they are when
    // it opens.
    QCoro::Task<std::optional<QList<IProductMaterial>>> picking =
        openMaterialsPicker(masterOid(), std::nullopt, m_groups, availableMaterials(), true);
    const auto picked = co_await Lifetime::whileAlive(this, std::move(picking));
    // There are two levels to check: the outer result comes from whileAlive() and is tested before
    // this object is used again, the inner one is the picker's own optional answer.
    if (!picked || !*picked)
        co_return;
    addLines(**picked);
}

void InvoicePageModel::addLines(const QList<IProductMaterial> &picked)
{
    for (const IProductMaterial &p : picked) {
        // The search covers lines added earlier in this same loop. With no lines yet, picking
        // "a1", "a1" and "b2" gives two lines, and the second "a1" is passed over. The price is
        // not copied, so it starts empty.
        const bool has = std::any_of(m_lines.cbegin(), m_lines.cend(),
                                     [&](const IInvoiceItem &line) { return line.materialId == p.materialId; });
        if (has)
            continue;
        IInvoiceItem line;
        line.oid = p.oid;
        line.materialId = p.materialId;
        line.name = p.name;
        line.measure = p.measure;
        line.size = p.size;
        line.qty = p.qty;
        line.color = p.color;
        m_lines << line;
    }
    emit changed();
}

IMaterial InvoicePageModel::materialOf(const IInvoiceItem &line) const
{
    for (const IMaterial &material : m_materials) {
        // Two missing ids are not a match. Without the presence tests a line with no material id
        // would take the first material that has none.
        if (material.id && line.materialId && *material.id == *line.materialId)
            return material;
    }
    IMaterial standIn;
    standIn.id = line.materialId;
    return standIn;
}

bool InvoicePageModel::standsFor(const IInvoiceItem &line, const Imaterialitem &variant, const IMaterial &material) const
{
    // A missing colour and an empty one count as the same here.
    if (line.materialId != variant.materialId || line.color.value_or(QString()) != variant.color.value_or(QString()))
        return false;
    // applyVariants() writes size 1 into the new lines of a material not counted in pieces, so
    // such a line must stand for its variant whatever the variant's size. A red line of size 1
    // takes the red variant of size 2.5, while for a material in pieces the sizes must be equal.
    return line.size == variant.size || (!inPieces(material) && line.size == 1.0);
}

QList<Imaterialitem> InvoicePageModel::variantCandidates(int index) const
{
    if (index < 0 || index >= m_lines.size())
        return {};
    const IMaterial material = materialOf(m_lines.at(index));
    QList<Imaterialitem> out;
    for (const Imaterialitem &variant : material.items.value_or(QList<Imaterialitem>())) {
        // All lines are searched, not just the tapped one, so a variant used by another line of
        // the material is not offered again. An unknown material has no variants and gives an
        // empty list.
        const bool taken = std::any_of(m_lines.cbegin(), m_lines.cend(),
                                       [&](const IInvoiceItem &line) { return standsFor(line, variant, material); });
        if (!taken)
            out << variant;
    }
    return out;
}

void InvoicePageModel::chooseVariant(int index)
{
    if (!isCreate() || index < 0 || index >= m_lines.size())
        return;
    Lifetime::deliver(chooseVariantTask(index), this, [] {});
}

QCoro::Task<> InvoicePageModel::chooseVariantTask(int index)
{
    const QList<Imaterialitem> candidates = variantCandidates(index);
    if (candidates.isEmpty())
        co_return;
    // A copy is narrowed to the free variants for the sheet; the entry in m_materials keeps its
    // full list.
    IMaterial offered = materialOf(m_lines.at(index));
    offered.items = candidates;
    const QString lineKey = m_lines.at(index).materialId.value_or(QString());
    QCoro::Task<std::optional<QList<Imaterialitem>>> choosing = showMaterialItemsModal(offered, QString(), true, {});
    const auto chosen = co_await Lifetime::whileAlive(this, std::move(choosing));
    if (!chosen || !*chosen || (*chosen)->isEmpty())
        co_return;
    // The lines may have changed while the sheet was open.
    if (index >= m_lines.size() || m_lines.at(index).materialId.value_or(QString()) != lineKey)
        co_return;
    applyVariants(index, **chosen);
}

void InvoicePageModel::applyVariants(int index, QList<Imaterialitem> chosen)
{
    if (index < 0 || index >= m_lines.size() || chosen.isEmpty())
        return;
    const IMaterial material = materialOf(m_lines.at(index));
    // This reference points into the list's storage, so it must not be used after the insertions
    // below, which can move the elements.
    IInvoiceItem &tapped = m_lines[index];
    if (!tapped.size) {
        tapped.size = chosen.first().size;
        tapped.color = chosen.first().color;
        chosen.removeFirst();
    }
    int at = index + 1;
    for (const Imaterialitem &variant : std::as_const(chosen)) {
        IInvoiceItem line;
        line.materialId = variant.materialId ? variant.materialId : material.id;
        // Reading the line at index is still right after insertions, since they all happen behind
        // it.
        line.name = material.name ? material.name : m_lines.at(index).name;
        line.measure = material.measure ? material.measure : m_lines.at(index).measure;
        line.color = variant.color;
        if (inPieces(material)) {
            line.size = variant.size;
        } else {
            line.size = 1.0;
            // One line per colour of the same material.
            const QString colour = colourKey(variant.color);
            // Lines inserted in earlier rounds are searched too, so choosing "Red" and "red"
            // together adds one line. The size plays no part, because these lines all get size 1.
            const bool hasColour = std::any_of(m_lines.cbegin(), m_lines.cend(), [&](const IInvoiceItem &other) {
                return other.materialId == line.materialId && colourKey(other.color) == colour;
            });
            if (hasColour)
                continue;
        }
        m_lines.insert(at++, line);
    }
    emit changed();
}

void InvoicePageModel::removeLine(int index)
{
    if (!isCreate() || index < 0 || index >= m_lines.size())
        return;
    // A copy, not a reference: removeIf() shifts elements while it runs, and the values compared
    // against must not change under it.
    const IInvoiceItem removed = m_lines.at(index);
    m_lines.removeIf([&](const IInvoiceItem &line) {
        return line.materialId == removed.materialId && line.size == removed.size && line.color == removed.color;
    });
    emit changed();
}

void InvoicePageModel::setLineValues(int index, const QVariant &qty, const QVariant &price)
{
    if (!isCreate() || index < 0 || index >= m_lines.size())
        return;
    // Both values are written on each call, so the caller has to pass the one not being edited as
    // well; leaving it undefined clears it.
    m_lines[index].qty = numberOf(qty);
    m_lines[index].price = numberOf(price);
}

// --- Saving ------------------------------------------------------------------------------------

void InvoicePageModel::save()
{
    Lifetime::deliver(saveTask(), this, [] {});
}

QCoro::Task<> InvoicePageModel::saveTask()
{
    // Comes before the lines are read, so that a number a field hands to setLineValues() on losing
    // focus can still count in the checks below.
    emit focusCleared();
    if (!canSave())
        co_return;
    // Only the presence of a value is tested. A missing price does not stop the save.
    const bool incomplete = std::any_of(m_lines.cbegin(), m_lines.cend(),
                                        [](const IInvoiceItem &line) { return !line.qty || !line.size; });
    if (incomplete) {
        showToast(langText("invoice_check_qty_size"));
        co_return;
    }
    IInvoice invoice;
    invoice.masterId = masterOid();
    invoice.type = m_kind;
    invoice.note = m_note;
    const std::optional<QString> branchId = m_branch ? m_branch->oid : std::nullopt;
    invoice.branchId = branchId;
    // Prices are dropped from this copy, so m_lines keeps what it had if the request fails.
    QList<IInvoiceItem> items = m_lines;
    if (m_kind != InvoiceType::purchase) {
        for (IInvoiceItem &line : items)
            line.price.reset();
    }
    invoice.items = items;
    const QString master = masterOid();
    // Sent once: busy (and so canSave) holds from here to the reply.
    QCoro::Task<bool> sending =
        untilSent(sendUnderOverlay([invoice, master, branchId] { return IInvoice::createInvoice(invoice, master, branchId); }),
                  [this, invoice](const MyResult &result) { applySaved(result, invoice); });
    // The request is under way by now, so the screen reads canSave again and finds it false.
    emit changed();
    co_await std::move(sending);
}

void InvoicePageModel::applySaved(const MyResult &result, const IInvoice &sent)
{
    if (!result.status) {
        emit changed();
        return; // the overlay told the failure; the document stays as it was
    }
    QString why;
    auto stored = result.data.isObject() ? IInvoice::fromJson(result.data.toObject(), &why) : std::nullopt;
    if (stored) {
        m_invoice = std::move(*stored);
        // The service's lines replace the typed ones only when the reply carries them; otherwise
        // the lines stay on the screen as sent.
        if (m_invoice->items)
            m_lines = *m_invoice->items;
    } else {
        // The service took the document: it is shown as it was sent, so it is not sent twice.
        qWarning().noquote() << "the saved stock document cannot be read:" << why;
        m_invoice = sent;
    }
    // Set whether or not the reply could be read. It ends create mode, so canSave() turns false
    // and the editing methods refuse from here on.
    m_saved = true;
    emit changed();
    // The list behind this screen shows what was stored.
    InventoryProvider::instance()->tellInvoiceStored(static_cast<int>(m_kind));
}
