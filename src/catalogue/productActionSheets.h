#pragma once

#include "product.h"
#include "viewModel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The container chooser of a food product: the take-away containers of the shared product list
// (DataProvider's products whose isPackage is set, read again whenever that list changes) with
// the working choice marked. It works on its own choice, which starts as the product's packageId:
// only "choose" hands it to the caller, so a dismissed chooser (after taps or the clear button)
// changes nothing.
class ProductPackagesModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by productPackagesModal")
    // {"id", "name", "chosen"} per row.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)

public:
    static inline const QString clearAnswer = QStringLiteral("clear");
    static inline const QString chooseWord = QStringLiteral("choose");

    explicit ProductPackagesModel(Product product, QObject *parent = nullptr);

    QList<Product> containers() const;
    QVariantList rows() const;
    int count() const { return int(containers().size()); }
    std::optional<QString> choice() const { return m_choice; }
    // What "choose" answers: the working choice, or "clear" when there is none.
    QString answer() const { return m_choice.value_or(clearAnswer); }
    // The chooser's size: rows of 64, header 100, button 88 and 16, at most 0.95 of the safe area.
    static double share(int rows, double safeAreaHeight);
    Q_INVOKABLE double share() const;

    Q_INVOKABLE void tap(int row);
    Q_INVOKABLE void clear();
    Q_INVOKABLE void choose();

signals:
    void changed();
    void finished(const QString &answer);

private:
    Product m_product;
    std::optional<QString> m_choice;
};

// The product's more-actions sheet: its branches, the active switch (saved at once, put back
// when the service refuses it) and the deletion after a question.
class ProductMoreModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by productDetailMoreModal")
    Q_PROPERTY(bool isActive READ isActive NOTIFY changed)

public:
    static inline const QString popAnswer = QStringLiteral("pop");

    ProductMoreModel(Product product, QString masterId, QObject *parent = nullptr);

    const Product &product() const { return m_product; }
    bool isActive() const { return m_product.isActive; }

    Q_INVOKABLE void openBranches();
    // Saves the active switch at once; a refusal puts it back.
    Q_INVOKABLE void setActive(bool on);
    Q_INVOKABLE void remove();
    QCoro::Task<bool> removeProduct();

signals:
    void changed();
    void finished(const QString &answer);

private:
    QCoro::Task<> branchesFlow();

    Product m_product;
    QString m_masterId;
};

namespace ProductActionSheets {
inline const QString packagesSheet = QStringLiteral("qrc:/Vurn/Catalogue/qml/ProductPackagesSheet.qml");
inline const QString moreSheet = QStringLiteral("qrc:/Vurn/Catalogue/qml/ProductMoreSheet.qml");
} // namespace ProductActionSheets

// The chosen container's id, "clear" when confirmed with none, or none when dismissed.
QCoro::Task<std::optional<QString>> productPackagesModal(Product product);

// How the more-actions sheet left the product: deleted ("pop"), and the product as it stands
// (its active switch as the service last answered).
struct ProductMoreAnswer
{
    bool deleted = false;
    Product product;
};
QCoro::Task<ProductMoreAnswer> productDetailMoreModal(Product product, QString masterId);
