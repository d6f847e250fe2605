#pragma once

#include "materialRecords.h"
#include "viewModel.h"

#include <QString>
#include <optional>
#include <qqmlintegration.h>

// The variant dialog (MaterialItemDialog.qml): one variant of a material entered or changed. Its
// kind follows the given variant (none for a new one) and the material; its button checks the
// fields, sends what the kind asks for under the loading overlay and closes answering the
// variant (a failure keeps it open).
class MaterialItemDialogModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the material sheet")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString buttonLabel READ buttonLabel CONSTANT)
    // The fields' starting texts.
    Q_PROPERTY(QString name READ startName CONSTANT)
    Q_PROPERTY(QString color READ startColor CONSTANT)
    Q_PROPERTY(QString sizeText READ startSize CONSTANT)

public:
    // addToMaster: a saved variant of a material the restaurant has not taken up; addToMaterial:
    // a new variant of a saved material of the restaurant (created at once); edit: a saved
    // variant; justReturn: a variant of a material being created (sent with its creation).
    enum class Kind { addToMaster, addToMaterial, edit, justReturn };

    MaterialItemDialogModel(std::optional<Imaterialitem> variant, IMaterial material, QObject *parent = nullptr);

    Kind kind() const { return m_kind; }
    QString title() const;
    QString buttonLabel() const;
    QString startName() const;
    QString startColor() const;
    QString startSize() const;

    // The field texts as the button hands them over: refused with the info dialog when the name
    // is empty or the size is not a number above 0; otherwise saved as the kind says.
    Q_INVOKABLE void save(const QString &name, const QString &color, const QString &sizeText);
    // The variant the dialog answered, once closeRequested came.
    const std::optional<Imaterialitem> &answer() const { return m_answer; }

    // The size typed, when it is a finite number.
    static std::optional<double> sizeOf(const QString &text);

signals:
    void closeRequested();

private:
    std::optional<Imaterialitem> m_variant;
    IMaterial m_material;
    Kind m_kind = Kind::justReturn;
    std::optional<Imaterialitem> m_answer;
};
