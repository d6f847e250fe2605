#include "materialsPicker.h"

#include "lifetime.h"
#include "materialsModel.h"
#include "overlayBridge.h"

#include <QVariant>

namespace {
// The answer the dialog gives when its model closes it with the lines.
const QString withLinesAnswer = QStringLiteral("lines");
} // namespace

QUrl materialsPickerDialog()
{
    return QUrl(QStringLiteral("qrc:/Vurn/Inventory/qml/MaterialsPickerDialog.qml"));
}

QCoro::Task<std::optional<QList<IProductMaterial>>> openMaterialsPicker(QString masterId, std::optional<IProduct> product,
                                                                     QList<IGroup> groups, QList<IMaterial> materials,
                                                                     bool barrierDismissible)
{
    // The dialog deletes the model when it goes (its screen reads the model until then); the
    // overlay host outlives both.
    auto *model = new MaterialsModel(OverlayBridge::instance());
    model->setMasterId(masterId);
    model->setIsInvoice(!product.has_value());
    model->initDialog(std::move(product), std::move(groups), std::move(materials));
    QCoro::Task<QString> asking = OverlayBridge::instance()->ask(
        materialsPickerDialog().toString(), {{QStringLiteral("model"), QVariant::fromValue<QObject *>(model)}},
        barrierDismissible);
    const Lifetime::Awaited<QString> answer = co_await Lifetime::awaitFor(model, std::move(asking));
    std::optional<QList<IProductMaterial>> lines;
    if (answer.alive && answer.value == withLinesAnswer)
        lines = model->productMaterials();
    co_return lines;
}
