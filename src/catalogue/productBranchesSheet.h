#pragma once

#include "branchProduct.h"
#include "viewModel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The product branches sheet: every branch of the restaurant with the product's membership; a
// tap adds the product to the branch or removes it after a question. Without branches it offers
// the branch editor for a new branch and loads the list again once that editor answers.
class ProductBranchesModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by productBranchesModal")
    // {"branchId", "name", "matched"} per row.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(bool showCreate READ showCreate NOTIFY changed)

public:
    ProductBranchesModel(QString productId, QString masterId, QObject *parent = nullptr);

    void setRows(QList<BranchProduct> rows);
    const QList<BranchProduct> &branches() const { return m_rows; }
    QVariantList rows() const;
    int count() const { return int(m_rows.size()); }
    bool showCreate() const { return m_rows.isEmpty(); }

    // A tap on a row: the question, then the addition or the removal.
    Q_INVOKABLE void tap(int row);
    // The create button: the sheet pushes the branch editor for a new branch.
    Q_INVOKABLE void create();
    // The branch editor closed with this answer: any answer loads the rows again.
    Q_INVOKABLE void branchEditorClosed(const QString &answer);
    QCoro::Task<bool> reload();

signals:
    void changed();
    void pushRequested(const QUrl &page, const QVariantMap &properties);

private:
    // An accepted addition or removal of the tapped row's branch.
    void applyToggle(const BranchProduct &tapped, const MyResult &reply);

    QString m_productId;
    QString m_masterId;
    QList<BranchProduct> m_rows;
};

namespace ProductBranchesSheet {
inline const QString sheet = QStringLiteral("qrc:/Vurn/Catalogue/qml/ProductBranchesSheet.qml");
}

// Loads the rows in the loading overlay and opens the sheet; completes when it closes (a failed
// load opens no sheet).
QCoro::Task<> productBranchesModal(QString productId, QString masterId);
