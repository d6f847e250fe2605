#pragma once

#include "myResult.h"
#include "reportMemberSaleProduct.h"

#include <QList>
#include <QString>

// The sales workbook: the products sold in a period, one line per report row, saved as an XLSX
// file in a folder (the downloads folder in the program).
//
// The workbook has one sheet, "Sheet1": row 1 is the header ("Огноо", "Бүлэг", "Нэр",
// "Тоо ширхэг", "Нийт үнэ", bold, size 10, left-aligned), then one row per record in the given
// order: the date as the text "yyyy.MM.dd", the category and product names as text, the
// quantity and the total as numbers (left-aligned, nothing else set).
namespace SalesWorkbook {

inline const QString baseName = QStringLiteral("Борлуулалт");
inline const QString suffix = QStringLiteral(".xlsx");
inline const QString savedSuffix = QStringLiteral(" файлыг амжилттай хадгаллаа");
inline const QString sheetName = QStringLiteral("Sheet1");
inline const QString datePattern = QStringLiteral("yyyy.MM.dd");
QStringList headers();

// Whether a file, a folder or a link (even a dangling one) has the name.
bool taken(const QString &name);

// The first name in the folder that nothing has (taken): "<folder>/Борлуулалт.xlsx", then
// "<folder>/Борлуулалт(1).xlsx", "(2)" and so on (a gap is filled).
QString freeFileName(const QString &folder);

// Writes the rows into a new file of the folder (freeFileName). The workbook is written to a
// temporary file of the same folder and renamed into place, so a failure leaves no file behind.
// Success: status true, code 200, the message "<full file name> файлыг амжилттай хадгаллаа" and
// the file name as data. Failure (a row without a date, no folder, a failed write): status
// false, code 0, the failure's translated text as message and its detail as data (also logged).
MyResult save(const QList<ReportMemberSaleProduct> &rows, const QString &folder);

} // namespace SalesWorkbook
