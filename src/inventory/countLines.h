#pragma once

#include "stockRecords.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <optional>
#include <qqmlintegration.h>

// The lines of a balance or stock count as the balance page shows them: the material's name
// with the difference between balance and counted quantity, the size-and-colour line, the
// balance and the counted quantity. The page edits the counted quantity of a line here; an
// empty quantity field means the material has not been counted (no quantity), which is never
// the same as a counted zero.
class CountLinesModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        // "(+3.0)", "(-2.0)", "(0.0)".
        DifferenceTextRole,
        // "#1d9577" above 0, "#ed714e" below 0, "" (the plain text colour) at 0.
        DifferenceColorRole,
        // The second line (measure or size, then colour); "" when the line has no size.
        SubTitleRole,
        // The line has no size: the page shows "set the size" in its place.
        SizeMissingRole,
        BalanceTextRole,
        // The counted quantity as a number text, "" when not counted.
        QtyTextRole,
        CountedRole,
        // The line's identity: its oid, or the branch's for a line without one.
        IdentityRole,
    };

    explicit CountLinesModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Replaces every line (the editors are made afresh).
    void reset(QList<IInventoryItem> lines, const QString &branchOid);
    const QList<IInventoryItem> &lines() const { return m_lines; }

    // The typed text of a line's counted quantity: "" leaves the line not counted, a text that
    // is not a number (".") counts as 0. The name's difference follows; the field keeps what was
    // typed.
    Q_INVOKABLE void setQty(int row, const QString &text);
    // The counted quantity's text of a line as its field shows it when it loses the focus.
    Q_INVOKABLE QString qtyText(int row) const;
    // Whether the text reads as the number 0 (a focused field then shows it empty).
    Q_INVOKABLE bool readsAsZero(const QString &text) const;

    // How many lines have no counted quantity.
    int uncounted() const;
    // Whether any line holds a counted quantity.
    bool anyCounted() const;

    // The second line of a count line: "Хэмжих нэгж: кг" for a measured material, "Хэмжээ: 750.0"
    // for one counted in pieces, then ", Өнгө: " and the colour (translated labels).
    static QString subTitleOf(const ParentItemModel &line);
    // The number text of a value ("2.0"), "" when none.
    static QString numberText(std::optional<double> value);

signals:
    void countChanged();
    // A counted quantity changed.
    void edited();

private:
    QList<IInventoryItem> m_lines;
    QString m_branchOid;
};
