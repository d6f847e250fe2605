/*
 * Lists the kiosk's payment methods for the sheet and switches one at a tap. The rows are built at
 * each read from the list inside the device role, with no copy kept here. A tap goes through
 * toggle, which checks the row, to change, which runs the request by method id.
 */
#include "paymentMethodsSheetModel.h"

#include "dialogs.h"
#include "overlayBridge.h"


PaymentMethodsSheetModel::PaymentMethodsSheetModel(QObject *parent)
    : DeviceRolePart(BranchMemberType::kiosk, parent)
{
}

// Points into the role's own record, so look it up again after a wait instead of keeping the
// pointer; null when there is no kiosk role.
QList<PaymentMethod> *PaymentMethodsSheetModel::methods() const
{
    BranchMember *kiosk = role();
    return kiosk ? &kiosk->kiosk.paymentMethods : nullptr;
}

QVariantList PaymentMethodsSheetModel::rows() const
{
    QVariantList out;
    if (const QList<PaymentMethod> *list = methods()) {
        for (const PaymentMethod &m : *list)
            out.append(QVariantMap{{QStringLiteral("id"), m.id},
                                   {QStringLiteral("name"), m.name},
                                   {QStringLiteral("isMatched"), m.isMatched},
                                   {QStringLiteral("isLoading"), m.isLoading}});
    }
    return out;
}

int PaymentMethodsSheetModel::count() const
{
    const QList<PaymentMethod> *list = methods();
    return list ? int(list->size()) : 0;
}

void PaymentMethodsSheetModel::toggle(int index)
{
    QList<PaymentMethod> *list = methods();
    // The index is checked against the list as it is now, which may be shorter than the one the
    // tapped row was drawn from.
    if (!list || index < 0 || index >= list->size() || list->at(index).isLoading)
        return;
    Lifetime::deliver(change(list->at(index).id), this, [] {});
}

QCoro::Task<> PaymentMethodsSheetModel::change(QString methodId)
{
    const std::function<void(const PaymentMethod &, const MyResult &)> failed = [](const PaymentMethod &sent,
                                                                                  const MyResult &reply) {
        InfoDialogOptions options;
        options.title = sent.name;
        options.note = reply.messageWS();
        Dialogs::instance().showInfo(options);
    };
    // The list is handed over as a lookup and the row by its id, because the list can be replaced,
    // reordered or gone by the time the reply comes.
    co_await toggleMatched<PaymentMethod>([this] { return methods(); }, &PaymentMethod::id, methodId, failed, spinnerTailMs);
}

QCoro::Task<> paymentMethodsModal(DeviceDetailModel *detail)
{
    QVariantMap properties{{QStringLiteral("detail"), QVariant::fromValue(static_cast<QObject *>(detail))}};
    auto asked = OverlayBridge::instance()->ask(QStringLiteral("qrc:/Vurn/Devices/qml/PaymentMethodsSheet.qml"), properties, true);
    co_await std::move(asked);
}
