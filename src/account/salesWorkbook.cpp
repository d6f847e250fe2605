/*
 * Turns a list of sold products into an XLSX file through libxlsxwriter and puts it in a folder
 * under a name nothing else has. save reserves a temporary file in that folder, lets writeWorkbook
 * fill it, then renames it to the first free name. Faults on the way come back as a Problem or are
 * found in save itself, and failed turns them into the envelope the caller gets.
 */
#include "salesWorkbook.h"

#include "lang.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <optional>
#include <QLoggingCategory>
#include <xlsxwriter.h>

Q_LOGGING_CATEGORY(lcWorkbook, "vurn.account.workbook")

namespace SalesWorkbook {

namespace {

// What went wrong, as the user reads it.
enum class Fault { undatedRow, noFolder, notWritten };

// A failed envelope: the translated text of the fault as its message, the detail as its data
// (and in the log).
MyResult failed(Fault fault, const QString &detail)
{
    // The detail is logged and returned untranslated, while the message is the text meant for the
    // user; callers that need to tell causes apart can search the data.
    qCWarning(lcWorkbook).noquote() << "the sales workbook was not saved:" << detail;
    MyResult result;
    result.status = false;
    result.code = 0;
    switch (fault) {
    case Fault::undatedRow: result.message = Lang::get(QStringLiteral("sales_workbook_undated_row")); break;
    case Fault::noFolder: result.message = Lang::get(QStringLiteral("sales_workbook_no_folder")); break;
    case Fault::notWritten: result.message = Lang::get(QStringLiteral("sales_workbook_not_written")); break;
    }
    result.data = detail;
    return result;
}

// The problem of a workbook build: its fault and detail; none when it was written.
struct Problem
{
    Fault fault = Fault::notWritten;
    QString detail;
};

QByteArray utf8(const QString &text)
{
    // The library takes UTF-8. The returned array lives until the end of the statement that calls
    // this, so constData() on it is valid only as a direct call argument.
    return text.toUtf8();
}

// Builds the workbook at the path; nothing on success, else what went wrong.
std::optional<Problem> writeWorkbook(const QList<ReportMemberSaleProduct> &rows, const QString &path, const QString &tmpDir)
{
    const QByteArray pathBytes = QFile::encodeName(path);
    // options.tmpdir points into this array, so it has to outlive the workbook_new_opt call.
    QByteArray tmpBytes = QFile::encodeName(tmpDir);
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    options.tmpdir = tmpBytes.data();
    lxw_workbook *workbook = workbook_new_opt(pathBytes.constData(), &options);
    if (!workbook)
        return Problem{Fault::notWritten, QStringLiteral("the workbook could not be created: ") + path};
    // With a null name the library gives the first sheet its default name, "Sheet1".
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_format *header = workbook_add_format(workbook);
    lxw_format *data = workbook_add_format(workbook);
    if (!sheet || !header || !data) {
        // workbook_close also frees the workbook, so it is needed on this early way out too.
        workbook_close(workbook);
        return Problem{Fault::notWritten, QStringLiteral("the workbook could not be built")};
    }
    format_set_align(header, LXW_ALIGN_LEFT);
    format_set_bold(header);
    format_set_font_size(header, 10);
    format_set_align(data, LXW_ALIGN_LEFT);

    // A fault in the rows is kept here instead of returned at once, so that the loop's exit still
    // passes through workbook_close.
    std::optional<Problem> problem;
    const QStringList titles = headers();
    // The titles fill columns 0 to 4; the fixed column numbers in the row loop must follow the
    // order of headers().
    for (int column = 0; column < titles.size(); ++column)
        worksheet_write_string(sheet, 0, lxw_col_t(column), utf8(titles.at(column)).constData(), header);
    for (int i = 0; i < rows.size(); ++i) {
        const ReportMemberSaleProduct &row = rows.at(i);
        if (!row.date || !row.date->isValid()) {
            problem = Problem{Fault::undatedRow, QStringLiteral("sales row %1 (%2) has no date").arg(i).arg(row.productName)};
            break;
        }
        // The library counts rows from 0 and the header has row 0, so record 0 goes to index 1,
        // which a spreadsheet shows as row 2.
        const lxw_row_t line = lxw_row_t(i + 1);
        worksheet_write_string(sheet, line, 0, utf8(row.date->toString(datePattern)).constData(), data);
        worksheet_write_string(sheet, line, 1, utf8(row.categoryName).constData(), data);
        worksheet_write_string(sheet, line, 2, utf8(row.productName).constData(), data);
        worksheet_write_number(sheet, line, 3, row.qty, data);
        worksheet_write_number(sheet, line, 4, row.totalPrice, data);
    }
    // The file is put together and written here, so disk errors surface in this result. An undated
    // row is reported ahead of it.
    const lxw_error closed = workbook_close(workbook);
    if (problem)
        return problem;
    if (closed != LXW_NO_ERROR)
        return Problem{Fault::notWritten, QString::fromUtf8(lxw_strerror(closed)) + QStringLiteral(": ") + path};
    return std::nullopt;
}

} // namespace

QStringList headers()
{
    return {QStringLiteral("Огноо"), QStringLiteral("Бүлэг"), QStringLiteral("Нэр"), QStringLiteral("Тоо ширхэг"),
            QStringLiteral("Нийт үнэ")};
}

bool taken(const QString &name)
{
    // A link counts whatever it points to: a dangling one is not replaced by the workbook.
    const QFileInfo info(name);
    // exists() follows a link and is false when the target is missing; isSymLink() catches that
    // case.
    return info.exists() || info.isSymLink();
}

QString freeFileName(const QString &folder)
{
    const QString base = folder + QLatin1Char('/') + baseName;
    QString name = base + suffix;
    // With the plain name and "(1)" both present, n goes to 2 and the name ends in "(2).xlsx".
    for (int n = 1; taken(name); ++n)
        name = base + QLatin1Char('(') + QString::number(n) + QLatin1Char(')') + suffix;
    return name;
}

MyResult save(const QList<ReportMemberSaleProduct> &rows, const QString &folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return failed(Fault::noFolder, QStringLiteral("no downloads folder: ") + folder);

    // The workbook goes to a temporary file beside its final name first.
    QTemporaryFile temporary(folder + QStringLiteral("/.") + baseName + QStringLiteral("-XXXXXX.part"));
    // Opening creates the file and fills in the XXXXXX part, which reserves a unique name. Being
    // in the target folder, it can be renamed without crossing file systems.
    if (!temporary.open())
        return failed(Fault::notWritten, temporary.errorString() + QStringLiteral(": ") + temporary.fileTemplate());
    const QString temporaryPath = temporary.fileName();
    // Closing keeps the file and its name, so the library can open the path itself. The object
    // deletes that path when it goes out of scope, which clears up after a failure; after a rename
    // nothing is left there.
    temporary.close();

    const std::optional<Problem> problem = writeWorkbook(rows, temporaryPath, QDir::tempPath());
    if (problem)
        return failed(problem->fault, problem->detail);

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
        // If the name is still free, the rename failed for a reason that another name would not
        // cure, so the loop ends. If it is taken now, the next round looks for a new one, up to
        // 100 times.
        if (!taken(name))
            break;
    }
    return failed(Fault::notWritten, QStringLiteral("the workbook could not be saved as ") + name);
}

} // namespace SalesWorkbook
