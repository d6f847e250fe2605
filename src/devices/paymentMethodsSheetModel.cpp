#include "paymentMethodsSheetModel.h"

#include "dialogs.h"
#include "overlayBridge.h"

#include <chrono>
#include <qcoro/qcorotimer.h>

PaymentMethodsSheetModel::PaymentMethodsSheetModel(QObject *parent)
    : DeviceRolePart(BranchMemberType::kiosk, parent)
{
}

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
    if (!list || index < 0 || index >= list->size() || list->at(index).isLoading)
        return;
    Lifetime::deliver(change(list->at(index).id), this, [] {});
}

QCoro::Task<> PaymentMethodsSheetModel::change(QString methodId)
{
    // The row is found again by its id after every pause: the detail may have reloaded.
    const auto find = [this, methodId]() -> PaymentMethod * {
        if (QList<PaymentMethod> *list = methods()) {
            for (PaymentMethod &m : *list) {
                if (m.id == methodId)
                    return &m;
            }
        }
        return nullptr;
    };
    PaymentMethod *method = find();
    if (!method)
        co_return;
    method->isLoading = true;
    const PaymentMethod sent = *method;
    emit changed();
    auto call = sent.isMatched ? sent.requestRemove() : sent.requestAdd();
    const auto reply = co_await Lifetime::whileAlive(this, std::move(call));
    if (!reply)
        co_return;
    if (reply->status) {
        if (PaymentMethod *m = find())
            m->isMatched = !sent.isMatched;
        emit changed();
    } else {
        InfoDialogOptions options;
        options.title = sent.name;
        options.note = reply->messageWS();
        Dialogs::instance().showInfo(options);
    }
    auto pause = QCoro::sleepFor(std::chrono::milliseconds(spinnerTailMs));
    const bool alive = co_await Lifetime::whileAlive(this, std::move(pause));
    if (!alive)
        co_return;
    if (PaymentMethod *m = find())
        m->isLoading = false;
    emit changed();
}

QCoro::Task<> paymentMethodsModal(DeviceDetailModel *detail)
{
    QVariantMap properties{{QStringLiteral("detail"), QVariant::fromValue(static_cast<QObject *>(detail))}};
    auto asked = OverlayBridge::instance()->ask(QStringLiteral("qrc:/Vurn/Devices/qml/PaymentMethodsSheet.qml"), properties, true);
    co_await std::move(asked);
}
