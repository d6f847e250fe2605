#include "salesWorkbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <xlsxwriter.h>

namespace SalesWorkbook {

namespace {

MyResult failed(const QString &description)
{
    MyResult result;
    result.status = false;
    result.code = 0;
    result.message = description;
    return result;
}

QByteArray utf8(const QString &text)
{
    return text.toUtf8();
}

// Builds the workbook at the path; an empty text on success, else what went wrong.
QString writeWorkbook(const QList<ReportMemberSaleProduct> &rows, const QString &path, const QString &tmpDir)
{
    const QByteArray pathBytes = QFile::encodeName(path);
    QByteArray tmpBytes = QFile::encodeName(tmpDir);
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    options.tmpdir = tmpBytes.data();
    lxw_workbook *workbook = workbook_new_opt(pathBytes.constData(), &options);
    if (!workbook)
        return QStringLiteral("the workbook could not be created: ") + path;
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_format *header = workbook_add_format(workbook);
    lxw_format *data = workbook_add_format(workbook);
    if (!sheet || !header || !data) {
        workbook_close(workbook);
        return QStringLiteral("the workbook could not be built");
    }
    format_set_align(header, LXW_ALIGN_LEFT);
    format_set_bold(header);
    format_set_font_size(header, 10);
    format_set_align(data, LXW_ALIGN_LEFT);

    QString problem;
    const QStringList titles = headers();
    for (int column = 0; column < titles.size(); ++column)
        worksheet_write_string(sheet, 0, lxw_col_t(column), utf8(titles.at(column)).constData(), header);
    for (int i = 0; i < rows.size() && problem.isEmpty(); ++i) {
        const ReportMemberSaleProduct &row = rows.at(i);
        if (!row.date || !row.date->isValid()) {
            problem = QStringLiteral("a sales row has no date");
            break;
        }
        const lxw_row_t line = lxw_row_t(i + 1);
        worksheet_write_string(sheet, line, 0, utf8(row.date->toString(datePattern)).constData(), data);
        worksheet_write_string(sheet, line, 1, utf8(row.categoryName).constData(), data);
        worksheet_write_string(sheet, line, 2, utf8(row.productName).constData(), data);
        worksheet_write_number(sheet, line, 3, row.qty, data);
        worksheet_write_number(sheet, line, 4, row.totalPrice, data);
    }
    const lxw_error closed = workbook_close(workbook);
    if (!problem.isEmpty())
        return problem;
    if (closed != LXW_NO_ERROR)
        return QString::fromUtf8(lxw_strerror(closed));
    return {};
}

} // namespace

QStringList headers()
{
    return {QStringLiteral("Огноо"), QStringLiteral("Бүлэг"), QStringLiteral("Нэр"), QStringLiteral("Тоо ширхэг"),
            QStringLiteral("Нийт үнэ")};
}

QString freeFileName(const QString &folder)
{
    const QString base = folder + QLatin1Char('/') + baseName;
    QString name = base + suffix;
    for (int n = 1; QFileInfo::exists(name); ++n)
        name = base + QLatin1Char('(') + QString::number(n) + QLatin1Char(')') + suffix;
    return name;
}

MyResult save(const QList<ReportMemberSaleProduct> &rows, const QString &folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return failed(QStringLiteral("no downloads folder: ") + folder);

    // The workbook goes to a temporary file beside its final name first.
    QTemporaryFile temporary(folder + QStringLiteral("/.") + baseName + QStringLiteral("-XXXXXX.part"));
    if (!temporary.open())
        return failed(temporary.errorString());
    const QString temporaryPath = temporary.fileName();
    temporary.close();

    const QString problem = writeWorkbook(rows, temporaryPath, QDir::tempPath());
    if (!problem.isEmpty())
        return failed(problem);

    // Renaming never replaces a file: one that appeared meanwhile makes the next name be tried.
    QString name;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = freeFileName(folder);
        if (QFile::rename(temporaryPath, name)) {
            MyResult result;
            result.status = true;
            result.code = 200;
            result.message = name + savedSuffix;
            result.data = name;
            return result;
        }
        if (!QFileInfo::exists(name))
            break;
    }
    return failed(QStringLiteral("the workbook could not be saved as ") + name);
}

} // namespace SalesWorkbook
