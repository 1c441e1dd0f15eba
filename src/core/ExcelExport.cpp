#include "core/ExcelExport.h"

#include <xlsxwriter.h>

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryFile>
#include <QUrl>

#include "core/Platform.h"

namespace tirvex {

namespace {

Q_LOGGING_CATEGORY(lcExport, "tirvex.export")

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

bool writeWorkbook(const QString& path, const QAbstractItemModel& grid, GridHeader header) {
    lxw_workbook* workbook = workbook_new(QFile::encodeName(path).constData());
    if (!workbook) return false;
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    if (!sheet) {
        workbook_close(workbook);
        return false;
    }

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
            writeText(sheet, sheetRow, c, grid.data(grid.index(r, c), Qt::DisplayRole).toString());
    }

    const lxw_error error = workbook_close(workbook);
    if (error != LXW_NO_ERROR) {
        qCWarning(lcExport) << "workbook" << path << "not written:" << lxw_strerror(error);
        return false;
    }
    return true;
}

}  // namespace

QString ExportGridToExcel(const QAbstractItemModel& grid, const QString& /*title*/, GridHeader header) {
    QString path = reserveWorkbookPath();
    if (path.isEmpty() || !writeWorkbook(path, grid, header)) {
        if (!path.isEmpty()) QFile::remove(path);
        showError(QStringLiteral("تعذر إنشاء ملف الجدول في المجلد المؤقت") + u'\n' + QDir::tempPath());
        return QString();
    }
    if (!Platform::instance().openUrl(QUrl::fromLocalFile(path))) {
        qCWarning(lcExport) << "no program opened" << path;
        showError(QStringLiteral("تعذر فتح ملف الجدول، وهو محفوظ في") + u'\n' + path);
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
