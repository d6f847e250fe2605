#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <qcoro/qcorotask.h>

namespace CatalogueSheetHost {

// A sheet's model goes once the sheet has closed (the sheet may still read it while it leaves).
struct LaterDelete
{
    void operator()(QObject *object) const
    {
        if (object)
            object->deleteLater();
    }
};
template <typename Model>
using ModelPtr = std::unique_ptr<Model, LaterDelete>;

// Opens the sheet on the overlay host with the model as its "sheetModel" and gives the word it
// closed with ("" when dismissed).
QCoro::Task<QString> ask(QString sheet, QObject *model);

} // namespace CatalogueSheetHost
