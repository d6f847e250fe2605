#pragma once

#include "parentItemModel.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <qqmlintegration.h>

// The line editor's logic (ParentItemWidget.qml): the texts of a quantity line, its count
// difference and colour, its two number fields with their filter and focus rules. It edits the
// line it is given: attach() a record the screen owns (qty and price are written into it at each
// keystroke), or set `line` from QML, which it then keeps as its own copy (edited() tells the
// screen the new values). Nothing is sent to the service from here.
class ParentItemEditor : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // {oid, materialId, name, measure (index), size, qty, price, balance, color}; a missing or
    // null value is absent.
    Q_PROPERTY(QVariantMap line READ lineMap WRITE setLineMap NOTIFY changed)
    Q_PROPERTY(bool readOnly READ readOnly WRITE setReadOnly NOTIFY changed)
    Q_PROPERTY(bool showQuantity READ showQuantity WRITE setShowQuantity NOTIFY changed)
    Q_PROPERTY(bool showPrice READ showPrice WRITE setShowPrice NOTIFY changed)
    // A stock-count line: balance against the counted quantity.
    Q_PROPERTY(bool isCount READ isCount WRITE setIsCount NOTIFY changed)
    // Whether the screen gave a remove action.
    Q_PROPERTY(bool hasRemove READ hasRemove WRITE setHasRemove NOTIFY changed)

    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString differenceText READ differenceText NOTIFY changed)
    Q_PROPERTY(QColor differenceColor READ differenceColor NOTIFY changed)
    Q_PROPERTY(bool hasDifferenceColor READ hasDifferenceColor NOTIFY changed)
    Q_PROPERTY(bool hasSize READ hasSize NOTIFY changed)
    Q_PROPERTY(QString sizeLabel READ sizeLabel NOTIFY changed)
    Q_PROPERTY(QString sizeValue READ sizeValue NOTIFY changed)
    Q_PROPERTY(bool sizeValueEmphasised READ sizeValueEmphasised NOTIFY changed)
    Q_PROPERTY(QString colorText READ colorText NOTIFY changed)
    Q_PROPERTY(bool showPriceField READ showPriceField NOTIFY changed)
    Q_PROPERTY(bool priceEnabled READ priceEnabled NOTIFY changed)
    Q_PROPERTY(bool quantityEnabled READ quantityEnabled NOTIFY changed)
    Q_PROPERTY(bool showRemoveButton READ showRemoveButton NOTIFY changed)
    Q_PROPERTY(QString quantityText READ quantityText NOTIFY textsChanged)
    Q_PROPERTY(QString priceText READ priceText NOTIFY textsChanged)

public:
    explicit ParentItemEditor(QObject *parent = nullptr);

    // Edits the screen's own record from now on (not owned; it must outlive the editor or be
    // detached with attach(nullptr), which goes back to the editor's own copy).
    void attach(ParentItemModel *line);
    const ParentItemModel &record() const { return *m_line; }

    QVariantMap lineMap() const;
    void setLineMap(const QVariantMap &line);
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool value);
    bool showQuantity() const { return m_showQuantity; }
    void setShowQuantity(bool value);
    bool showPrice() const { return m_showPrice; }
    void setShowPrice(bool value);
    bool isCount() const { return m_isCount; }
    void setIsCount(bool value);
    bool hasRemove() const { return m_hasRemove; }
    void setHasRemove(bool value);

    QString title() const;
    QString differenceText() const;
    QColor differenceColor() const;
    bool hasDifferenceColor() const { return m_isCount && differenceColor().isValid(); }
    bool hasSize() const { return m_line->size.has_value(); }
    QString sizeLabel() const;
    QString sizeValue() const;
    bool sizeValueEmphasised() const;
    QString colorText() const;
    bool showPriceField() const { return m_showPrice || m_isCount; }
    bool priceEnabled() const { return !m_readOnly && !m_isCount; }
    bool quantityEnabled() const { return !m_readOnly; }
    bool showRemoveButton() const { return !m_readOnly && m_hasRemove; }
    QString quantityText() const { return m_quantityText; }
    QString priceText() const { return m_priceText; }
    // The quantity the line had when it was first shown.
    std::optional<double> startQuantity() const { return m_startQty; }

    // One edit of a field: the text the field keeps (the number filter), written into the line
    // as a number (0 when it is not one, empty included).
    Q_INVOKABLE QString quantityTyped(const QString &typed);
    Q_INVOKABLE QString priceTyped(const QString &typed);
    // Focus changes of the two fields (their texts follow; see the .cpp).
    Q_INVOKABLE void quantityFocusChanged(bool focused);
    Q_INVOKABLE void priceFocusChanged(bool focused);

signals:
    void changed();
    void textsChanged();
    // The quantity or price of the line changed by typing.
    void edited(const QVariant &qty, const QVariant &price);
    // Every focus change of the quantity field, with the quantity the line had when first shown
    // (undefined when it had none).
    void quantityFocus(bool focused, const QVariant &startQuantity);

private:
    void resetTexts();
    QString moneyText(std::optional<double> value) const;

    ParentItemModel m_own;
    ParentItemModel *m_line = &m_own;
    bool m_readOnly = false;
    bool m_showQuantity = true;
    bool m_showPrice = false;
    bool m_isCount = false;
    bool m_hasRemove = false;
    std::optional<double> m_startQty;
    QString m_quantityText;
    QString m_priceText;
};
