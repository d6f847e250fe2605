#pragma once

#include "ebarimtRegiserCheck.h"
#include "master.h"
#include "peerResult.h"
#include "viewModel.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The restaurant's VAT sheet: the switch that says whether the restaurant issues VAT receipts
// (saved at once as "giveVat"), and, while it does, whether the taxpayer is a company or an
// individual with the register number, looked up on the taxpayer register ("merchant/info")
// as soon as it is complete and then saved as "entityInfo".
//
// Each type has its own field; the record's number starts in its type's field. A refused save
// puts the record's previous values back. A look-up that fails is told (error); one that does
// not find the number changes nothing; a reply for a number no longer in the field is dropped.
// A number completed while a look-up runs is looked up when it ends, and only the newest
// number's reply counts. busy: a look-up or a save is under way.
class VatInfoSheetModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by vatInfoModal")
    Q_PROPERTY(bool giveVat READ giveVat NOTIFY changed)
    // The EntityType index: 0 company (organization), 1 individual.
    Q_PROPERTY(int entityType READ entityTypeIndex NOTIFY changed)
    Q_PROPERTY(QString companyText READ companyText NOTIFY changed)
    Q_PROPERTY(QString individualText READ individualText NOTIFY changed)
    Q_PROPERTY(QString entityName READ entityName NOTIFY changed)
    // A failed look-up's message (the base's error); empty otherwise.
    Q_PROPERTY(QString lookupError READ lookupError NOTIFY changed)
    // A look-up runs or waits.
    Q_PROPERTY(bool lookingUp READ lookingUp NOTIFY changed)

public:
    static constexpr int companyLength = 7;
    static constexpr int individualLength = 10;

    explicit VatInfoSheetModel(Master master, QObject *parent = nullptr);

    const Master &master() const { return m_master; }
    bool giveVat() const { return m_master.giveVat; }
    EntityType entityType() const { return m_master.entityType; }
    int entityTypeIndex() const { return m_master.entityType == EntityType::individual ? 1 : 0; }
    QString companyText() const { return m_company; }
    QString individualText() const { return m_individual; }
    QString entityName() const { return m_master.entityName; }
    QString lookupError() const { return error(); }
    bool lookingUp() const { return loading(); }

    // What a field keeps of a typed text: the company's first seven digits; the individual's
    // text upper-cased, two Mongolian letters then eight digits.
    static QString companyMasked(const QString &typed);
    static QString individualMasked(const QString &typed);

    // The switch.
    Q_INVOKABLE void setGiveVat(bool value);
    QCoro::Task<> setGiveVatTask(bool value);
    // The segment: 0 company, 1 individual. Nothing is sent.
    Q_INVOKABLE void chooseType(int index);
    // The shown field's whole text after an edit; a complete number is looked up.
    Q_INVOKABLE void edit(const QString &text);
    // The field's x button.
    Q_INVOKABLE void clearField();

signals:
    void changed();
    // The field of the type (0 company, 1 individual) takes the keyboard focus.
    void focusRequested(int type);
    void focusCleared();
    // The newest look-up's reply arrived; applied is false when its number is no longer in the
    // field.
    void lookedUp(const QString &number, bool applied);
    // A save ended (the record now holds what the service keeps, or its values before).
    void saved(const QString &field, bool succeeded);

private:
    QString &fieldOf(EntityType type) { return type == EntityType::individual ? m_individual : m_company; }
    void lookUp(EntityType type, const QString &number);
    QCoro::Task<> applyLookup(EntityType type, QString number, Result<EbarimtRegiserCheck> result);

    Master m_master;
    QString m_company;
    QString m_individual;
};

// Opens the VAT sheet for the restaurant; every save also goes into DataProvider's copy of it.
// Completes when the sheet closes.
QCoro::Task<> vatInfoModal(Master master);

namespace VatSheets {
inline const QString vatInfoSheet = QStringLiteral("qrc:/Vurn/Restaurants/qml/VatInfoSheet.qml");
}
