#include "movementHistory.h"

#include "clock.h"
#include "datePickers.h"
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
    if (!colour.isValid() || colour.alpha() == 0)
        return QStringLiteral("transparent");
    return colour.name(colour.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

// A movement's date as the row shows it: "yyyy.MM.dd HH:mm:ss" in local time.
QString rowDate(const std::optional<IsoDateTime> &date)
{
    if (!date || !date->value.isValid())
        return QString();
    const QDateTime fields(date->value.date(), date->value.time(), date->isUtc ? Qt::UTC : Qt::LocalTime);
    return fields.toLocalTime().toString(QStringLiteral("yyyy.MM.dd HH:mm:ss"));
}
} // namespace

MovementHistoryModel::MovementHistoryModel(QObject *parent)
    : ViewModel(parent)
{
    connect(InventoryProvider::instance(), &InventoryProvider::changed, this, &MovementHistoryModel::changed);
}

void MovementHistoryModel::setMaterialData(const QVariantMap &material)
{
    m_materialData = material;
    QString why;
    auto read = IMaterial::fromJson(QJsonObject::fromVariantMap(material), &why);
    if (!read) {
        qWarning().noquote() << "the material of the movement history cannot be read:" << why;
        m_material = IMaterial{};
        m_loadError = langText("server_reply_unreadable");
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
        if (inPieces())
            title += langText("inventory_size").toLower() + QStringLiteral(": ") + (m.size ? NumberText::decimal(*m.size) : QString());
        else
            title += QStringLiteral("1") + letter;
        const QString subTitle = rowDate(m.date) + QStringLiteral(", ") + m.note.value_or(QString());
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
        if (item.materialId && m_material.id && *item.materialId != *m_material.id)
            continue;
        if (item.color.value_or(QString()) != colour)
            continue;
        if (inPieces() && item.size != m_variant.size)
            continue;
        return QString::number(i);
    }
    return QString();
}

QString MovementHistoryModel::emptyText() const
{
    if (!m_loaded || !m_loadError.isEmpty() || !m_movements.isEmpty())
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
    m_start = now.addSecs(-30 * 24 * 3600);
    emit changed();
    QCoro::Task<> loading = fetch(false);
    co_await Lifetime::whileAlive(this, std::move(loading));
}

QCoro::Task<> MovementHistoryModel::fetch(bool showLoading)
{
    InventoryProvider *provider = InventoryProvider::instance();
    if (!provider->master() || provider->master()->oid.isEmpty()) {
        m_loadError = langText("stock_movements_no_restaurant");
        m_loaded = true;
        emit changed();
        co_return;
    }
    if (!m_material.id) {
        m_loadError = langText("server_reply_unreadable");
        m_loaded = true;
        emit changed();
        co_return;
    }
    m_loadError.clear();
    emit changed();
    const QString masterId = provider->master()->oid;
    const auto &branch = provider->branch();
    const std::optional<QString> branchId = branch ? branch->oid : std::nullopt;
    beginTask();
    QCoro::Task<> running = fetchInvoiceItemDetails(
        masterId, branchId, *m_material.id, m_variant.color, m_variant.size, m_start, m_end,
        Lifetime::bound(this, [this](const QList<IInvoiceItemDetail> &list) { m_movements = list; }),
        Lifetime::bound(this, [this](const QString &failure) { m_loadError = failure; }), showLoading);
    if (!co_await Lifetime::whileAlive(this, std::move(running)))
        co_return;
    endTask();
    m_loaded = true;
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
    if (!picked || !*picked)
        co_return;
    QCoro::Task<> applying = setPeriod((*picked)->start, (*picked)->end);
    co_await std::move(applying);
}

QCoro::Task<> MovementHistoryModel::setPeriod(QDate first, QDate last)
{
    if (!first.isValid() || !last.isValid())
        co_return;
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
    if (!ok || !m_material.items || at < 0 || at >= m_material.items->size())
        co_return;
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
    auto *model = new MovementHistoryModel();
    model->setMaterial(std::move(material));
    model->start();
    QCoro::Task<QString> asking = OverlayBridge::instance()->ask(
        movementHistoryDialog().toString(), {{QStringLiteral("model"), QVariant::fromValue<QObject *>(model)}}, true);
    co_await std::move(asking);
    model->deleteLater();
}
