#pragma once

#include "branchMember.h"
#include "deviceDetailModel.h"
#include "lifetime.h"
#include "myResult.h"
#include "viewModel.h"

#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>
#include <qcoro/qcorotimer.h>
#include <qqmlintegration.h>

// A part of the device detail that edits one of the device's roles (the kiosk's settings, the
// kitchen's section): it follows the detail it is given and finds its role there.
class DeviceRolePart : public ViewModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(DeviceDetailModel *detail READ detail WRITE setDetail NOTIFY detailChanged)

public:
    DeviceDetailModel *detail() const { return m_detail; }
    void setDetail(DeviceDetailModel *detail);

signals:
    void detailChanged();
    // The detail or the role changed.
    void changed();

protected:
    DeviceRolePart(BranchMemberType type, QObject *parent);
    // The device's role of this part's type; none without a detail or such a role.
    BranchMember *role() const;

    // Switches one row of the role's list on or off for the role (a kiosk's payment method, a
    // kitchen's product): the row spins while its add or remove call runs, takes the other
    // value when the service accepted it, and stops spinning pauseMs later. The row is the one of
    // the list whose key is id, as held now (the detail may reload meanwhile: it is looked up
    // again after every pause); failed tells a refusal.
    template <typename Row>
    QCoro::Task<> toggleMatched(std::function<QList<Row> *()> list, QString Row::*key, QString id,
                                std::function<void(const Row &, const MyResult &)> failed, int pauseMs)
    {
        const auto find = [list, key, id]() -> Row * {
            if (QList<Row> *rows = list()) {
                for (Row &r : *rows) {
                    if (r.*key == id)
                        return &r;
                }
            }
            return nullptr;
        };
        Row *row = find();
        if (!row)
            co_return;
        row->isLoading = true;
        const Row sent = *row;
        emit changed();
        auto call = sent.isMatched ? sent.requestRemove() : sent.requestAdd();
        const auto reply = co_await Lifetime::whileAlive(this, std::move(call));
        if (!reply)
            co_return;
        if (reply->status) {
            if (Row *r = find())
                r->isMatched = !sent.isMatched;
            emit changed();
        } else {
            failed(sent, *reply);
        }
        auto pause = QCoro::sleepFor(std::chrono::milliseconds(pauseMs));
        const bool alive = co_await Lifetime::whileAlive(this, std::move(pause));
        if (!alive)
            co_return;
        if (Row *r = find())
            r->isLoading = false;
        emit changed();
    }

private:
    BranchMemberType m_type;
    QPointer<DeviceDetailModel> m_detail;
};
