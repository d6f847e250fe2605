#pragma once

#include "materialRecords.h"
#include "viewModel.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <qqmlintegration.h>

// What the material sheet tells the materials screen. onDeleted sends the deletion and answers
// whether it succeeded (the sheet then closes); onAdded and onUpdated hand over the stored
// material.
struct MaterialSheetCallbacks
{
    std::function<QCoro::Task<bool>(IMaterial)> onDeleted;
    std::function<void(IMaterial)> onAdded;
    std::function<void(IMaterial)> onUpdated;
};

// The material sheet (MaterialBottomModal.qml): a material created, edited, taken up from the
// catalogue or deleted, with its variants. The sheet works on its own copy of the material: the
// screen's list changes only through the callbacks, after the service stored a change, so a
// refused save leaves the list as it was (the loading overlay tells why). The sheet is busy while
// a send, a question, a variant dialog or the screen's deletion is under way (each through the
// base), and its taps do nothing meanwhile.
class MaterialSheetModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the materials screen")
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString primaryLabel READ primaryLabel NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(int measure READ measure NOTIFY changed)
    // The units' names in index order, for the drop-down.
    // Name and unit are the catalogue's and cannot change; no "+" either.
    Q_PROPERTY(bool isGlobal READ isGlobal NOTIFY changed)
    // Rows do nothing while a catalogue material is not taken up.
    Q_PROPERTY(bool rowsTappable READ rowsTappable NOTIFY changed)
    // One map per variant: "name", "subtitle", "trailing" ("delete", "ticked" or "box").
    Q_PROPERTY(QVariantList variants READ variantRows NOTIFY changed)

public:
    MaterialSheetModel(QString masterId, IMaterial material, MaterialSheetCallbacks callbacks,
                       QObject *parent = nullptr);

    const IMaterial &material() const { return m_material; }

    bool isCreate() const { return !m_material.id; }
    bool isAddToMaster() const { return !m_material.masterMaterialId && isGlobal(); }
    bool isGlobal() const { return m_material.isGlobal.value_or(false); }
    bool isEdit() const { return m_material.id && !isGlobal(); }

    QString title() const;
    QString primaryLabel() const;
    QString name() const { return m_name; }
    int measure() const { return int(m_measure); }
    bool rowsTappable() const { return !isAddToMaster(); }
    QVariantList variantRows() const;

    Q_INVOKABLE void setName(const QString &name);
    Q_INVOKABLE void setMeasure(int index);
    // The first button: take up, save, create, or close.
    Q_INVOKABLE void primary();
    // "Устгах": asks first; an unsaved material is dropped without a request.
    Q_INVOKABLE void remove();
    // "+": a new variant through the variant dialog.
    Q_INVOKABLE void addVariant();
    Q_INVOKABLE void tapVariant(int index);
    // The delete icon of a variant of the restaurant's own material; one without an id is
    // removed here and nothing is sent.
    Q_INVOKABLE void deleteVariant(int index);

signals:
    void changed();
    void closeRequested();

private:
    // The saved material from the service's reply, in place of the sheet's copy and told to the
    // screen.
    void applyStored(const MyResult &sent, const IMaterial &previous, bool addToMaster, bool edit, bool create);
    QCoro::Task<> removeTask();
    QCoro::Task<> addVariantTask();
    QCoro::Task<> editVariantTask(int index);
    QList<Imaterialitem> &items();
    // The restaurant's saved material follows a stored variant change.
    void tellUpdated();

    QString m_masterId;
    IMaterial m_material;
    MaterialSheetCallbacks m_callbacks;
    QString m_name;
    IMeasureType m_measure = IMeasureType::kilogram;
};
