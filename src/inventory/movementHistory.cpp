/*
 * Loads the stock movements of one material and shapes them for the dialog as rows, chips and
 * choices. The period, the variant and the provider's branch form the filter; the tasks that
 * change one of them end in fetch, which starts reload and waits for the reply. A readable reply
 * replaces m_movements, and the changed signal then rebuilds the row model from rows(). The
 * material has to be set before start(), because reload refuses to ask without its id. The
 * invokable methods start a task and return at once, while the tasks themselves can be awaited.
 */
#include "movementHistory.h"

#include "clock.h"
#include "datePickers.h"
#include "inventoryCore.h"
#include "inventoryDates.h"
#include "inventoryProvider.h"
#include "lang.h"
#include "lifetime.h"
#include "numberText.h"
#include "overlayBridge.h"
#include "themeColors.h"

#include <QJsonObject>
#include <QLoggingCategory>
#include <algorithm>

namespace {
QString langText(const char *key)
{
    return Lang::get(QString::fromUtf8(key));
}

// A colour as QML reads it ("#aarrggbb" when not opaque).
QString colourText(const QColor &colour)
{
    // Without this test a fully transparent colour would be written as eight hex digits, and an
    // invalid one as black.
    if (!colour.isValid() || colour.alpha() == 0)
        return QStringLiteral("transparent");
    // The sale colour 0xFFF4841A is opaque and becomes "#f4841a"; the loss colour 0xDDD10606 keeps
    // its alpha and becomes "#ddd10606".
    return colour.name(colour.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

} // namespace

MovementHistoryModel::MovementHistoryModel(QObject *parent)
    : ViewModel(parent)
{
    // The rows follow every change; only those that read differently are redrawn.
    connect(this, &MovementHistoryModel::changed, this, [this] { m_rowModel.setRows(rows()); });
    // A change in the provider, such as another branch, is passed on as this model's own change,
    // so the properties are read again. It does not load anything by itself; changeBranch does
    // that.
    connect(InventoryProvider::instance(), &InventoryProvider::changed, this, &MovementHistoryModel::changed);
}

void MovementHistoryModel::setMaterialData(const QVariantMap &material)
{
    m_materialData = material;
    QString why;
    auto read = IMaterial::fromJson(QJsonObject::fromVariantMap(material), &why);
    if (!read) {
        qWarning().noquote() << "the material of the movement history cannot be read:" << why;
        // An unreadable material is replaced by an empty one, so the previous material's name and
        // variants do not stay on show. Having no id, it also makes reload stop before asking the
        // service.
        m_material = IMaterial{};
        setError(langText("server_reply_unreadable"));
    } else {
        m_material = std::move(*read);
    }
    m_variant = initMaterialItem(m_material);
    emit changed();
}

void MovementHistoryModel::setMaterial(IMaterial material)
{
    m_material = std::move(material);
    m_variant = initMaterialItem(m_material);
    emit changed();
}

bool MovementHistoryModel::inPieces() const
{
    // A material without a measure counts as one in pieces; the same default is used wherever the
    // measure is read here.
    return m_material.measure.value_or(IMeasureType::unit) == IMeasureType::unit;
}

QString MovementHistoryModel::unitLetter() const
{
    return measureSymbol(m_material.measure.value_or(IMeasureType::unit));
}

Imaterialitem MovementHistoryModel::initMaterialItem(const IMaterial &material)
{
    Imaterialitem variant;
    if (material.items && !material.items->isEmpty()) {
        variant = material.items->first();
        // A material not counted in pieces is filtered on size 1 whatever size its first variant
        // carries. changeVariant keeps to this by leaving the size alone for such a material.
        if (material.measure.value_or(IMeasureType::unit) != IMeasureType::unit)
            variant.size = 1.0;
    } else {
        variant.size = 1.0;
    }
    return variant;
}

QColor MovementHistoryModel::borderColor(std::optional<InvoiceType> type)
{
    if (!type)
        return QColor(Qt::transparent);
    switch (*type) {
    case InvoiceType::purchase:
        return ThemeColors::current().foreground();
    case InvoiceType::sale:
        // The numbers are in ARGB order, alpha first: 0xFF is opaque, while the 0xDD of the loss
        // colour is 221 of 255, about 87 % opaque.
        return QColor::fromRgba(0xFFF4841Au);
    case InvoiceType::loss:
        return QColor::fromRgba(0xDDD10606u);
    case InvoiceType::none:
        break;
    }
    return QColor(Qt::transparent);
}

QString MovementHistoryModel::periodText() const
{
    // Both ends are unset until startTask or setPeriod has run, and the text stays empty until
    // then.
    if (!m_start.isValid() || !m_end.isValid())
        return QString();
    return m_start.toString(QStringLiteral("yyyy.MM.dd")) + QStringLiteral(" - ") + m_end.toString(QStringLiteral("yyyy.MM.dd"));
}

QString MovementHistoryModel::variantText() const
{
    return getColorSizeSubTitle(m_variant.size, m_variant.color, m_material.measure);
}

QVariantList MovementHistoryModel::rows() const
{
    QVariantList out;
    const QString letter = unitLetter();
    for (const IInvoiceItemDetail &m : m_movements) {
        QString title = m.color.value_or(QString()) + QLatin1Char(' ');
        // In pieces, colour "red" and size 42 give "red", the lower-case size word and ": 42".
        // Otherwise the movement's own size is not shown, and the title ends in 1 and the
        // measure's symbol.
        if (inPieces())
            title += langText("inventory_size").toLower() + QStringLiteral(": ") + (m.size ? NumberText::decimal(*m.size) : QString());
        else
            title += QStringLiteral("1") + letter;
        const QString subTitle = InventoryDates::shownText(m.date) + QStringLiteral(", ") + m.note.value_or(QString());
        const QString trailing = m.memberName.value_or(QString()) + QStringLiteral(": ")
            + (m.qty ? NumberText::decimal(*m.qty) : QString()) + QLatin1Char(' ') + letter;
        out.append(QVariantMap{{QStringLiteral("title"), title},
                               {QStringLiteral("subTitle"), subTitle},
                               {QStringLiteral("trailing"), trailing},
                               {QStringLiteral("type"), m.type ? int(*m.type) : 0},
                               {QStringLiteral("color"), colourText(borderColor(m.type))}});
    }
    return out;
}

QVariantList MovementHistoryModel::chips() const
{
    QVariantList out;
    for (InvoiceType type : {InvoiceType::purchase, InvoiceType::sale, InvoiceType::loss})
        out.append(QVariantMap{{QStringLiteral("type"), int(type)},
                               {QStringLiteral("word"), invoiceTypeWord(type)},
                               {QStringLiteral("color"), colourText(borderColor(type))}});
    return out;
}

QVariantList MovementHistoryModel::variantChoices() const
{
    QVariantList out;
    if (!m_material.items)
        return out;
    for (int i = 0; i < m_material.items->size(); ++i) {
        const Imaterialitem &item = m_material.items->at(i);
        // The key is the variant's index in the material's list. changeVariant turns it back into
        // that index, so both must go on reading the same unfiltered list.
        out.append(QVariantMap{{QStringLiteral("title"), getColorSizeSubTitle(item.size, item.color, m_material.measure)},
                               {QStringLiteral("key"), QString::number(i)}});
    }
    return out;
}

QString MovementHistoryModel::variantKey() const
{
    if (!m_material.items)
        return QString();
    // Only this material's own variants are compared: a colour of another material never marks
    // one of these.
    const QString colour = m_variant.color.value_or(QString());
    for (int i = 0; i < m_material.items->size(); ++i) {
        const Imaterialitem &item = m_material.items->at(i);
        // A variant is passed over only when both ids are known and differ; one without a material
        // id is still compared.
        if (item.materialId && m_material.id && *item.materialId != *m_material.id)
            continue;
        if (item.color.value_or(QString()) != colour)
            continue;
        // Outside pieces the filter's size is fixed at 1 and may differ from the variant's own, so
        // comparing sizes there could leave the current choice unmarked. If several variants
        // match, the first one wins.
        if (inPieces() && item.size != m_variant.size)
            continue;
        return QString::number(i);
    }
    return QString();
}

QString MovementHistoryModel::emptyText() const
{
    // The text for an empty list waits until nothing is loading and no error stands, so that a
    // pending or failed load is not mistaken for a period without movements.
    if (busy() || !error().isEmpty() || !m_movements.isEmpty())
        return QString();
    return langText("stock_movements_empty");
}

void MovementHistoryModel::start()
{
    Lifetime::deliver(startTask(), this, [] {});
}

QCoro::Task<> MovementHistoryModel::startTask()
{
    const QDateTime now = Clock::now();
    m_end = now;
    // Calendar days: across a change of summer time the start keeps the hour of day.
    m_start = now.addDays(-30);
    emit changed();
    QCoro::Task<> loading = fetch(false);
    co_await Lifetime::whileAlive(this, std::move(loading));
}

QCoro::Task<> MovementHistoryModel::fetch(bool showLoading)
{
    // The load has to be started before untilLoaded() is called, since that is what the wait is
    // for.
    reload(showLoading);
    // Done once the newest choice's reply is shown.
    QCoro::Task<bool> shown = untilLoaded();
    co_await std::move(shown);
}

void MovementHistoryModel::reload(bool showLoading)
{
    InventoryProvider *provider = InventoryProvider::instance();
    // The restaurant and the material id are both needed to form the request. Without either, an
    // error is set, no call is made and the rows already loaded stay.
    if (!provider->master() || provider->master()->oid.isEmpty()) {
        setError(langText("stock_movements_no_restaurant"));
        emit changed();
        return;
    }
    if (!m_material.id) {
        setError(langText("server_reply_unreadable"));
        emit changed();
        return;
    }
    const QString masterId = provider->master()->oid;
    const auto &branch = provider->branch();
    const std::optional<QString> branchId = branch ? branch->oid : std::nullopt;
    const QString materialId = *m_material.id;
    // The filter is copied into locals that the request captures by value. A later change of
    // variant or period therefore cannot alter a request already described, or mix old and new
    // values in one call.
    const Imaterialitem variant = m_variant;
    const QDateTime from = m_start;
    const QDateTime to = m_end;
    load(
        [=] {
            return listRequest(
                [=] {
                    return IInvoiceItemDetail::getInvoiceItemDetails(masterId, branchId, materialId, variant.color,
                                                                    variant.size, from, to);
                },
                showLoading);
        },
        [this](const MyResult &result) {
            // A failure keeps the rows shown and says that it failed.
            if (result.status) {
                QString why;
                // The reply is read into a separate list first, so m_movements is replaced only
                // when the list could be read. An unreadable reply leaves the old rows in place,
                // just as a failed call does.
                auto details = IInvoiceItemDetail::fromJsonList(result.data, &why);
                if (details) {
                    m_movements = std::move(*details);
                } else {
                    qWarning().noquote() << "the inventory movements cannot be read:" << why;
                    setError(langText("server_reply_unreadable"));
                }
            }
            emit changed();
        });
    // This announces the started load as well as the reply above, because emptyText depends on
    // busy() and has to be read again now.
    emit changed();
}

void MovementHistoryModel::pickPeriod()
{
    Lifetime::deliver(pickPeriodTask(), this, [] {});
}

QCoro::Task<> MovementHistoryModel::pickPeriodTask()
{
    QCoro::Task<std::optional<DayRange>> asking =
        monthDialogBetween(m_start.date(), m_end.date(), langText("stock_filter_date"));
    const auto picked = co_await Lifetime::whileAlive(this, std::move(asking));
    // There are two layers here: the outer value is missing when the model went away during the
    // wait, the inner one when no range was picked. The outer test must come first, and neither
    // case touches the period.
    if (!picked || !*picked)
        co_return;
    QCoro::Task<> applying = setPeriod((*picked)->start, (*picked)->end);
    co_await std::move(applying);
}

QCoro::Task<> MovementHistoryModel::setPeriod(QDate first, QDate last)
{
    if (!first.isValid() || !last.isValid())
        co_return;
    // Days given in reverse are put in order: 10 March and 3 March become the start of 3 March to
    // the end of 10 March. The same day given twice covers that whole day.
    if (last < first)
        std::swap(first, last);
    m_start = first.startOfDay();
    m_end = last.endOfDay();
    QCoro::Task<> loading = fetch(true);
    co_await Lifetime::whileAlive(this, std::move(loading));
}

void MovementHistoryModel::chooseBranch(const QString &oid)
{
    Lifetime::deliver(changeBranch(oid), this, [] {});
}

QCoro::Task<> MovementHistoryModel::changeBranch(QString oid)
{
    InventoryProvider *provider = InventoryProvider::instance();
    // The provider is asked only when the branch differs, and its refusal ends the task without a
    // load. Choosing the current branch again still reloads the movements.
    if (provider->branchOid() != oid && !provider->chooseBranch(oid))
        co_return;
    QCoro::Task<> loading = fetch(true);
    co_await Lifetime::whileAlive(this, std::move(loading));
}

void MovementHistoryModel::chooseVariant(const QString &key)
{
    Lifetime::deliver(changeVariant(key), this, [] {});
}

QCoro::Task<> MovementHistoryModel::changeVariant(QString key)
{
    bool ok = false;
    const int at = key.toInt(&ok);
    // An empty or non-numeric key fails the conversion, and an index outside the list is refused
    // too, so at() below stays within its bounds.
    if (!ok || !m_material.items || at < 0 || at >= m_material.items->size())
        co_return;
    // This reference points into the material's list, so what is needed is copied out before the
    // first co_await, during which the material could be replaced.
    const Imaterialitem &chosen = m_material.items->at(at);
    m_variant.color = chosen.color;
    if (inPieces())
        m_variant.size = chosen.size;
    emit changed();
    QCoro::Task<> loading = fetch(true);
    co_await Lifetime::whileAlive(this, std::move(loading));
}

void MovementHistoryModel::sortByType(int type)
{
    // The partition is stable, so both groups keep their order: with sale A, loss B, sale C,
    // choosing loss gives B, A, C. Movements without a type go behind the chosen ones. The order
    // lasts until the next load replaces the list.
    std::stable_partition(m_movements.begin(), m_movements.end(),
                          [type](const IInvoiceItemDetail &m) { return m.type && int(*m.type) == type; });
    emit changed();
}

QUrl movementHistoryDialog()
{
    return QUrl(QStringLiteral("qrc:/Vurn/Inventory/qml/InvoiceItemDetailDialog.qml"));
}

QCoro::Task<> openMovementHistory(IMaterial material)
{
    // The model has no parent, so this coroutine owns it and releases it after the dialog has
    // closed. The start is not awaited, which lets the dialog open while the first load is still
    // running.
    auto *model = new MovementHistoryModel();
    model->setMaterial(std::move(material));
    model->start();
    QCoro::Task<QString> asking = OverlayBridge::instance()->ask(
        movementHistoryDialog().toString(), {{QStringLiteral("model"), QVariant::fromValue<QObject *>(model)}}, true);
    co_await std::move(asking);
    model->deleteLater();
}
