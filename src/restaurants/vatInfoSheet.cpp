/*
 * Edits one restaurant's VAT data on a private copy of its record. Typed text is masked into the
 * field of the current type; a complete number goes through lookUp to applyLookup, which drops
 * stale replies, fills the record and saves it. The switch is saved by a task of its own. Both
 * saves change the record before sending, restore the earlier values on refusal and, once
 * accepted, pass the taxpayer fields to the shared store.
 */
#include "vatInfoSheet.h"

#include "converters.h"
#include "dialogs.h"
#include "lifetime.h"
#include "loadingOverlay.h"
#include "masterStore.h"
#include "overlayBridge.h"
#include "recordCall.h"
#include "smallUtils.h"

#include <QQmlEngine>
#include <QVariantMap>
#include <memory>

namespace {
// The taxpayer fields of a record, as one value to keep and put back.
struct Taxpayer
{
    bool giveVat = false;
    EntityType entityType = EntityType::organization;
    QString entityCode;
    QString entityName;
    bool isVatPayer = false;
    bool isCityPayer = false;

    // The braces fill the members in declaration order, so a new field needs the same place here
    // and a line in into; two swapped bools would still compile.
    static Taxpayer of(const Master &m)
    {
        return {m.giveVat, m.entityType, m.entityCode, m.entityName, m.isVatPayer, m.isCityPayer};
    }
    void into(Master &m) const
    {
        m.giveVat = giveVat;
        m.entityType = entityType;
        m.entityCode = entityCode;
        m.entityName = entityName;
        m.isVatPayer = isVatPayer;
        m.isCityPayer = isCityPayer;
    }
};

void storeTaxpayer(const Master &master)
{
    // The copier moves just the taxpayer fields, so the password emptied by the constructor does
    // not reach the stored record.
    storeMasterFields(master, [](Master &to, const Master &from) { Taxpayer::of(from).into(to); });
}
} // namespace

VatInfoSheetModel::VatInfoSheetModel(Master master, QObject *parent)
    : ViewModel(parent)
    , m_master(std::move(master))
{
    m_master.password.clear();
    fieldOf(m_master.entityType) = m_master.entityCode;
}

QString VatInfoSheetModel::companyMasked(const QString &typed)
{
    return Utils::inputMongolianCompanyRegister().apply(typed);
}

QString VatInfoSheetModel::individualMasked(const QString &typed)
{
    return Utils::inputMongolianPersonRegister().apply(typed.toUpper());
}

void VatInfoSheetModel::setGiveVat(bool value)
{
    Lifetime::deliver(setGiveVatTask(value), this, [] {});
}

QCoro::Task<> VatInfoSheetModel::setGiveVatTask(bool value)
{
    const bool before = m_master.giveVat;
    m_master.giveVat = value;
    emit changed();
    // The request works on its own copy, so edits made during the call do not alter what is sent;
    // the captured pointer keeps that copy alive.
    auto sent = std::make_shared<Master>(m_master);
    auto saving = showLoadingWithRequest([sent] { return sent->requestUpdate(Master::Field::giveVat); });
    const auto reply = co_await whileBusy(std::move(saving));
    if (!reply)
        co_return;
    if (!*reply) {
        // Refused (the overlay told why): the switch shows what the service still has.
        m_master.giveVat = before;
        emit changed();
        emit saved(Master::Field::giveVat, false);
        co_return;
    }
    QString why;
    const std::optional<Master> stored = dataToMaster(**reply, &why);
    // Just the switch is taken from the reply, which leaves the type and number on screen alone.
    // An unreadable reply still counts as saved, with the value that was sent.
    if (stored)
        m_master.giveVat = stored->giveVat;
    storeTaxpayer(m_master);
    emit changed();
    emit saved(Master::Field::giveVat, true);
    // This wait comes last because it has no whileBusy around it, and nothing after it touches the
    // model.
    if (!stored)
        co_await Dialogs::instance().showInfoDialog(Utils::unreadableData(why).message);
}

void VatInfoSheetModel::chooseType(int index)
{
    if (index != 0 && index != 1)
        return;
    const EntityType type = index == 1 ? EntityType::individual : EntityType::organization;
    if (type != m_master.entityType) {
        m_master.entityType = type;
        clearError();
        emit changed();
    }
    // After the change, so that the chosen type's field shows and can take the focus.
    emit focusRequested(index);
}

void VatInfoSheetModel::edit(const QString &text)
{
    const EntityType type = m_master.entityType;
    const bool individual = type == EntityType::individual;
    const QString kept = individual ? individualMasked(text) : companyMasked(text);
    // Compared before the assignment below, which would make the two equal.
    const bool changedText = kept != fieldOf(type);
    fieldOf(type) = kept;
    if (changedText)
        clearError();
    // Also when nothing changed: the field drops what it was not allowed to take.
    emit changed();
    // Typing 12345678 as a company keeps 1234567, whose 7 characters match companyLength, so it is
    // looked up, even if the field already held that number.
    if (kept.size() == (individual ? individualLength : companyLength))
        lookUp(type, kept);
}

void VatInfoSheetModel::clearField()
{
    // The record keeps its entityCode and name. A look-up still running finds the field empty and
    // its reply is dropped.
    fieldOf(m_master.entityType).clear();
    clearError();
    emit changed();
    emit focusRequested(entityTypeIndex());
}

void VatInfoSheetModel::lookUp(EntityType type, const QString &number)
{
    load([number] { return EbarimtRegiserCheck::request(number); },
         [this, type, number](const Result<EbarimtRegiserCheck> &result) {
             Lifetime::deliver(applyLookup(type, number, result), this, [] {});
         });
    // lookingUp now holds.
    emit changed();
}

// The arguments are taken by value because the task outlives the callback that starts it;
// references would dangle after the first suspension.
QCoro::Task<> VatInfoSheetModel::applyLookup(EntityType type, QString number, Result<EbarimtRegiserCheck> result)
{
    // Only the reply for the number in the field shown now counts.
    const bool current = m_master.giveVat && m_master.entityType == type && fieldOf(type) == number;
    emit lookedUp(number, current);
    if (!current) {
        // Whatever it said belongs to a number no longer shown.
        clearError();
        emit changed();
        co_return;
    }
    if (!result) {
        // The base holds its message as the error.
        emit changed();
        co_return;
    }
    if (!result->found) {
        emit changed();
        co_return;
    }
    // Taken before the four assignments below, so that a refusal can undo them.
    const Taxpayer before = Taxpayer::of(m_master);
    m_master.entityCode = number;
    m_master.entityName = result->name;
    m_master.isVatPayer = result->vatpayer;
    m_master.isCityPayer = result->citypayer;
    emit changed();
    auto sent = std::make_shared<Master>(m_master);
    auto saving = showLoadingWithRequest([sent] { return sent->requestUpdate(Master::Field::entityInfo); });
    const auto reply = co_await whileBusy(std::move(saving));
    if (!reply)
        co_return;
    if (!*reply) {
        // Refused (the overlay told why): the record goes back to what the service still has.
        before.into(m_master);
        emit changed();
        emit saved(Master::Field::entityInfo, false);
        co_return;
    }
    QString why;
    const std::optional<Master> stored = dataToMaster(**reply, &why);
    // The reply may also change the type, so this must come before the clearing below, which
    // empties the field of whichever type the record does not have.
    if (stored)
        Taxpayer::of(*stored).into(m_master);
    // The other type's field goes empty; the record's type keeps its number.
    fieldOf(m_master.entityType == EntityType::individual ? EntityType::organization : EntityType::individual).clear();
    storeTaxpayer(m_master);
    emit changed();
    emit focusCleared();
    emit saved(Master::Field::entityInfo, true);
    if (!stored)
        co_await Dialogs::instance().showInfoDialog(Utils::unreadableData(why).message);
}

QCoro::Task<> vatInfoModal(Master master)
{
    // The pointer frees the model if this coroutine is destroyed while the sheet is open.
    auto model = std::make_unique<VatInfoSheetModel>(std::move(master));
    QQmlEngine::setObjectOwnership(model.get(), QQmlEngine::CppOwnership);
    const QVariantMap properties{{QStringLiteral("sheetModel"), QVariant::fromValue<QObject *>(model.get())}};
    auto ask = OverlayBridge::instance()->ask(VatSheets::vatInfoSheet, properties, true);
    co_await std::move(ask);
    // release gives up ownership first, otherwise the model would be deleted twice; deleteLater
    // lets pending handlers finish.
    model.release()->deleteLater();
}
