#pragma once

#include "dataBankService.h"
#include "paymentRoads.h"

#include <QPointer>

// The payment screen's view of this device: the role of the device hub, its card-reader flag,
// the local service program, and the card-reader start-up service, run once per process when a
// payment screen first offers the reader.
class PaymentDeviceLink final : public PaymentDevice, public ReaderFlag
{
public:
    std::optional<PaymentRole> role() const override;
    bool readerConnected() const override;
    QCoro::Task<bool> isConnected() override;
    void startReader() override;
    QCoro::Task<bool> localServiceRunning() override;
    QCoro::Task<> restartLocalService() override;
    QCoro::Task<MyResult> localServicePay(Headers headers) override;
    QCoro::Task<MyResult> print(MemberSale order, QString printerName) override;

    bool refreshReaderFlag() override;

    // The role as the payment roads read it; none for a role without an id.
    static std::optional<PaymentRole> roleOf(const struct BranchMember &member);

private:
    QPointer<DataBankService> m_reader;
};
