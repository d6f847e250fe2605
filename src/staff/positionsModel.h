#pragma once

#include "position.h"
#include "staffRecords.h"

#include <QList>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The job positions of the manager's restaurant and their add/edit sheet. A position is paid by
// its coefficient or, for an intern position, by its hourly pay; the service computes the wages
// from these values, so a coefficient that does not read as a number is refused, never guessed.
//
// Its rows: per position its id ("recordId"), "title" (the name), "subTitle" (its pay), "traling" (the intern
// mark or "").
class PositionsModel : public StaffRecordsModel
{
    Q_OBJECT
    QML_ELEMENT
    // The last load failed: its message shows in place of the list and the add action hides.
    Q_PROPERTY(bool hasError READ hasError NOTIFY failureChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY failureChanged)
    // The position in the sheet.
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY tempChanged)
    Q_PROPERTY(bool isIntern READ isIntern WRITE setIsIntern NOTIFY tempChanged)
    // The coefficient and the hourly pay as the rows show them: "" for 0.
    Q_PROPERTY(QString rateText READ rateText NOTIFY tempChanged)
    Q_PROPERTY(QString internSalaryText READ internSalaryText NOTIFY tempChanged)
    // The typed coefficient is not a number (the row says so; the rate stays 0).
    Q_PROPERTY(bool coefficientRefused READ coefficientRefused NOTIFY tempChanged)

public:
    explicit PositionsModel(QObject *parent = nullptr);

    bool hasError() const { return m_hasError; }
    QString errorText() const { return m_errorText; }
    QList<Position> positions() const { return m_positions; }
    Position tempPosition() const { return m_temp; }

    QString name() const { return m_temp.name; }
    void setName(const QString &text);
    bool isIntern() const { return m_temp.isIntern; }
    void setIsIntern(bool value);
    QString rateText() const;
    QString internSalaryText() const;
    bool coefficientRefused() const { return m_coefficientRefused; }
    // The coefficient row's text: a decimal with a point or a comma; anything else leaves the
    // rate at 0 and marks the row.
    Q_INVOKABLE void setCoefficientText(const QString &text);
    // The hourly pay row's text, read as money ("4,000" is 4000); 0 for a position that is not
    // an intern position.
    Q_INVOKABLE void setInternSalaryText(const QString &text);

    // A name, and a coefficient above 0 for a position paid by it or an hourly pay above 0 for an
    // intern position.
    bool isActive() const override;
    bool isUpdate() const override { return !m_temp.id.isEmpty(); }

    // The copy the sheet edits: the record's fields with type 0.
    static Position toPostion(const Position &position);
    // A row's subtitle: "hour_salary : 4,000₮" for an intern position, "coefficient : 1.5"
    // otherwise.
    static QString payText(const Position &position);

    // Reads the positions; a failed read keeps the list and shows why in its place.
    void refresh() override;
    // The add action: a blank position in the sheet.
    Q_INVOKABLE void add();
    // A tap on a row: a copy of that position in the sheet.
    Q_INVOKABLE void edit(int index);
    // The sheet closed, in any way: the blank position again.
    Q_INVOKABLE void clearTemp();

signals:
    void failureChanged();

protected:
    RequestCall saveCall() const override;

private:
    bool m_hasError = false;
    QString m_errorText;
    QList<Position> m_positions;
    Position m_temp;
    bool m_coefficientRefused = false;
};
