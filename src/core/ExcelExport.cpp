#include "database/FailureTexts.h"
#include "core/ExcelExport.h"

#include <xlsxwriter.h>

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryFile>
#include <QRegularExpression>
#include <QUrl>
#include <map>

#include "core/Platform.h"

namespace tirvex {

namespace {

Q_LOGGING_CATEGORY(lcExport, "tirvex.export")

// The temporary folder as it is named (TMPDIR, else /tmp), also where Qt finds none there.
QString namedTemporaryFolder() {
    const QString named = qEnvironmentVariable("TMPDIR");
    return named.isEmpty() ? QStringLiteral("/tmp") : QDir::cleanPath(named);
}

// A fresh name per export, so the workbook of an earlier export that is still open stays as it is.
QString reserveWorkbookPath() {
    // Qt gives an empty temporary folder when TMPDIR names none; never fall back to "/".
    const QString folder = QDir::tempPath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        qCWarning(lcExport) << "no temporary folder:" << qEnvironmentVariable("TMPDIR");
        return QString();
    }
    QTemporaryFile file(folder + QStringLiteral("/Tirvex-XXXXXX.xlsx"));
    file.setAutoRemove(false);
    if (!file.open()) {
        qCWarning(lcExport) << "cannot create a file in" << folder << ":" << file.errorString();
        return QString();
    }
    const QString path = file.fileName();
    file.close();
    return path;
}

void writeText(lxw_worksheet* sheet, int row, int column, const QString& text) {
    // Strings only: a name such as "=1+1" or "@x" must never become a formula.
    const lxw_error error = worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column),
                                                   text.toUtf8().constData(), nullptr);
    // As before, a cell that cannot be written stays empty and the export goes on.
    if (error != LXW_NO_ERROR)
        qCWarning(lcExport) << "cell" << row << column << "not written:" << lxw_strerror(error);
}

// The number formats of one workbook, made once per format text.
class CellFormats {
public:
    explicit CellFormats(lxw_workbook* workbook) : workbook_(workbook) {}
    lxw_format* get(const QString& numberFormat) {
        auto it = formats_.find(numberFormat);
        if (it != formats_.end()) return it->second;
        lxw_format* format = workbook_add_format(workbook_);
        if (format) format_set_num_format(format, numberFormat.toUtf8().constData());
        return formats_.emplace(numberFormat, format).first->second;
    }

private:
    lxw_workbook* workbook_;
    std::map<QString, lxw_format*> formats_;
};

void writeCell(lxw_worksheet* sheet, CellFormats& formats, int row, int column, const QString& shown) {
    const SheetCell cell = sheetCellOf(shown);
    lxw_error error = LXW_NO_ERROR;
    switch (cell.kind) {
    case SheetCell::Text: writeText(sheet, row, column, shown); return;
    case SheetCell::Number:
        error = worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(column), cell.number, formats.get(cell.format));
        break;
    case SheetCell::DateTime: {
        const QDate& d = cell.date;
        const QTime& t = cell.time;
        // A time alone is a time of day: the spreadsheet's day zero.
        lxw_datetime at{d.isValid() ? d.year() : 0, d.isValid() ? d.month() : 0, d.isValid() ? d.day() : 0,
                        t.isValid() ? t.hour() : 0, t.isValid() ? t.minute() : 0, t.isValid() ? double(t.second()) : 0.0};
        error = worksheet_write_datetime(sheet, lxw_row_t(row), lxw_col_t(column), &at, formats.get(cell.format));
        break;
    }
    }
    if (error != LXW_NO_ERROR)
        qCWarning(lcExport) << "cell" << row << column << "not written:" << lxw_strerror(error);
}

bool writeWorkbook(const QString& path, const QAbstractItemModel& grid, GridHeader header) {
    lxw_workbook* workbook = workbook_new(QFile::encodeName(path).constData());
    if (!workbook) return false;
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    if (!sheet) {
        workbook_close(workbook);
        return false;
    }
    // The grids are Arabic: the sheet reads from the right as they do.
    worksheet_right_to_left(sheet);
    CellFormats formats(workbook);

    const int columns = grid.columnCount();
    int sheetRow = 0;
    if (header == GridHeader::HeaderLabels) {
        for (int c = 0; c < columns; ++c)
            writeText(sheet, sheetRow, c, grid.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
        ++sheetRow;
    }
    const int rows = grid.rowCount();
    for (int r = 0; r < rows; ++r, ++sheetRow) {
        for (int c = 0; c < columns; ++c)
            writeCell(sheet, formats, sheetRow, c, grid.data(grid.index(r, c), Qt::DisplayRole).toString());
    }

    const lxw_error error = workbook_close(workbook);
    if (error != LXW_NO_ERROR) {
        qCWarning(lcExport) << "workbook" << path << "not written:" << lxw_strerror(error);
        return false;
    }
    return true;
}

}  // namespace

SheetCell sheetCellOf(const QString& shown) {
    SheetCell cell;
    const QString t = shown.trimmed();
    if (t.isEmpty()) return cell;
    // Amounts as the grids format them: "1,150.00", "-25.50", "3"; a number with a leading zero
    // ("0000001") or of more digits than a quantity or amount has (barcodes, telephones) is a code.
    static const QRegularExpression amount(QStringLiteral(R"(^(-?)(\d{1,3}(?:,\d{3})+|\d+)(?:\.(\d+))?$)"));
    const QRegularExpressionMatch m = amount.match(t);
    if (m.hasMatch()) {
        const QString whole = m.captured(2);
        const bool grouped = whole.contains(u',');
        const QString digits = QString(whole).remove(u',');
        const bool code = digits.size() > 1 && digits.startsWith(u'0') && !grouped;
        if (!code && digits.size() <= 12) {
            bool ok = false;
            const double value = QString(t).remove(u',').toDouble(&ok);
            if (ok) {
                cell.kind = SheetCell::Number;
                cell.number = value;
                const int decimals = int(m.captured(3).size());
                cell.format = (grouped || digits.size() <= 3) ? QStringLiteral("#,##0") : QStringLiteral("0");
                if (decimals > 0) cell.format += u'.' + QString(decimals, u'0');
                return cell;
            }
        }
        return cell;
    }
    struct Shape {
        const char* qt;
        const char* sheet;
    };
    static const Shape shapes[] = {
        {"yyyy/MM/dd HH:mm:ss", "yyyy/mm/dd hh:mm:ss"}, {"yyyy-MM-dd HH:mm:ss", "yyyy-mm-dd hh:mm:ss"},
        {"yyyy/MM/dd", "yyyy/mm/dd"},                   {"yyyy-MM-dd", "yyyy-mm-dd"},
    };
    for (const Shape& s : shapes) {
        const QString qt = QString::fromLatin1(s.qt);
        if (t.size() != qt.size()) continue;
        const QDateTime at = QDateTime::fromString(t, qt);
        if (!at.isValid()) continue;
        cell.kind = SheetCell::DateTime;
        cell.date = at.date();
        cell.time = at.time();
        cell.format = QString::fromLatin1(s.sheet);
        return cell;
    }
    const QTime time = QTime::fromString(t, QStringLiteral("HH:mm:ss"));
    if (time.isValid() && t.size() == 8) {
        cell.kind = SheetCell::DateTime;
        cell.time = time;
        cell.format = QStringLiteral("hh:mm:ss");
    }
    return cell;
}

QString ExportGridToExcel(const QAbstractItemModel& grid, const QString& /*title*/, GridHeader header) {
    QString path = reserveWorkbookPath();
    if (path.isEmpty() || !writeWorkbook(path, grid, header)) {
        if (!path.isEmpty()) QFile::remove(path);
        const QString folder = QDir::tempPath();
        showError(temporaryFileFailureText(folder.isEmpty() ? namedTemporaryFolder() : folder));
        return QString();
    }
    if (!Platform::instance().openUrl(QUrl::fromLocalFile(path))) {
        qCWarning(lcExport) << "no program opened" << path;
        showError(QStringLiteral("تعذر فتح ملف الجدول، وهو محفوظ في") + u'\n' + isolated(path));
    }
    return path;
}

QString ExportGridToExcel(QAbstractItemView* grid, const QString& title, GridHeader header) {
    if (!grid || !grid->model()) return QString();
    QAbstractItemModel& model = *grid->model();
    const QString path = ExportGridToExcel(model, title, header);
    // The export walks the grid cell by cell and leaves it on the last one.
    if (model.rowCount() > 0 && model.columnCount() > 0)
        grid->setCurrentIndex(model.index(model.rowCount() - 1, model.columnCount() - 1));
    return path;
}

}  // namespace tirvex
