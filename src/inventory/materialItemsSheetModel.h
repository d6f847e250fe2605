#pragma once

#include "materialRecords.h"
#include "viewModel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The variants sheet (MaterialItemsModal.qml) with which stock documents, the technology-card
// picker and the movement history choose variants of a material: one row per variant the
// restaurant has taken up, one or several chosen, and the button that answers them. It works on
// the material it was handed and sends nothing itself; like every sheet's model it stands on the
// screens' base.
class MaterialItemsSheetModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by showMaterialItemsModal")
    Q_PROPERTY(QString title READ title CONSTANT)
    // One map per row: "name", "subtitle", "ticked".
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QString buttonLabel READ buttonLabel CONSTANT)
    Q_PROPERTY(bool buttonEnabled READ buttonEnabled NOTIFY changed)

public:
    MaterialItemsSheetModel(IMaterial material, bool isMultiple, QList<Imaterialitem> selectedItems,
                            QString btnTitle = QString(), QObject *parent = nullptr);

    // The variants the restaurant has taken up, in the material's order.
    const QList<Imaterialitem> &variants() const { return m_variants; }
    // The sheet opens only with at least one such variant.
    bool opens() const { return !m_variants.isEmpty(); }

    QString title() const;
    QVariantList rows() const;
    QString buttonLabel() const;
    bool buttonEnabled() const;

    Q_INVOKABLE void tap(int row);
    Q_INVOKABLE void press();
    // What the button answered: the chosen variants (several) or a list of the chosen one.
    const std::optional<QList<Imaterialitem>> &answer() const { return m_answer; }
    const QList<Imaterialitem> &selectedItems() const { return m_selected; }

signals:
    void changed();
    void closeRequested();

private:
    bool isTicked(const Imaterialitem &variant) const;

    IMaterial m_material;
    QList<Imaterialitem> m_variants;
    bool m_multiple = false;
    QList<Imaterialitem> m_selected;
    std::optional<Imaterialitem> m_chosen;
    QString m_btnTitle;
    std::optional<QList<Imaterialitem>> m_answer;
};

// Opens the variants sheet of a material: nothing at once when no variant is taken up; the
// chosen variants, or nothing when the sheet was closed another way.
QCoro::Task<std::optional<QList<Imaterialitem>>> showMaterialItemsModal(IMaterial material, QString btnTitle = QString(),
                                                                      bool isMultiple = false,
                                                                      QList<Imaterialitem> selectedItems = {});
