/*
 * Runs a download, review and merge cycle in a frame that starts hidden. download() fills the rows
 * and opens the frame, then save() passes them to the form's merge function or cancel() discards
 * them. The enabled state of the grid is the shared flag: download() sets it on success, and
 * save() refuses to work without it.
 */
#include "controls/ExchangePanel.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QTableView>

#include "controls/FormParts.h"
#include "core/Platform.h"

namespace tirvex {

QList<int> usualExchangeWidths(ExchangeKind kind) {
    QList<int> widths{700};
    // A kind that reads three elements gets 700, 2000, 2000, 2000.
    for (qsizetype c = 0; c < exchangeKind(kind).readElements.size(); ++c) widths << 2000;
    return widths;
}

ExchangePanel::ExchangePanel(QWidget* form, Setup setup) : QObject(form), setup_(std::move(setup)) {
    // Filled in once here, so download() can rely on a complete list.
    if (setup_.columnWidths.isEmpty()) setup_.columnWidths = usualExchangeWidths(setup_.kind);
    frame_ = makeNamed<QGroupBox>(form, "Frame7");
    // It lies over the form's list: its own background hides what is under it.
    frame_->setAutoFillBackground(true);
    frame_->hide();
    grid_ = makeNamed<QTableView>(frame_, "Grid_Pesquisa");
    rows_ = new ExchangeRowsModel(exchangeKind(setup_.kind).gridColumns, grid_);
    grid_->setModel(rows_);
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setEnabled(false);
    save_ = captionButton(frame_, setup_.saveButton, QStringLiteral("حفظ البيانات"));
    cancel_ = captionButton(frame_, setup_.cancelButton, QStringLiteral("إلغاء العملية"));
    connect(save_, &OwnerButton::Click, this, &ExchangePanel::save);
    connect(cancel_, &OwnerButton::Click, this, &ExchangePanel::cancel);
}

void ExchangePanel::download() {
    // Cleared before the download starts, so a failed one leaves save() blocked even if an earlier
    // one had succeeded.
    grid_->setEnabled(false);
    const bool listed = downloadIntoRows(setup_.kind, *rows_, setup_.download);
    for (int c = 0; c < setup_.columnWidths.size(); ++c) grid_->setColumnWidth(c, twips(setup_.columnWidths[c]));
    if (!listed) return;
    grid_->setEnabled(true);
    frame_->show();
    frame_->raise();
}

void ExchangePanel::save() {
    // The save button itself is not disabled, so a click without a listed download has to be
    // stopped here.
    if (!grid_->isEnabled()) return;
    BusyCursor busy;
    // The form must supply merge, as calling an empty std::function throws.
    const ExchangeMergeResult result = setup_.merge(rows_->rows());
    if (!result.ok) {
        showError(result.error, kExchangeErrorTitle);
        return;
    }
    showInfo(QStringLiteral("تم الحفظ"), QStringLiteral("Import data"));
    frame_->hide();
}

void ExchangePanel::cancel() {
    if (setup_.cancelRemovesRows)
        rows_->setRows({});
    else
        rows_->clearCells();
    // Blocks save() until another download succeeds, whichever way the rows were emptied.
    grid_->setEnabled(false);
    frame_->hide();
}

}  // namespace tirvex
