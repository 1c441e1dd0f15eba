#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>

#include "core/WebExchange.h"

class QGroupBox;
class QTableView;
class QWidget;

namespace tirvex {

class OwnerButton;

// The download panel of a master form's web exchange: the frame `Frame7` holding the download
// grid `Grid_Pesquisa`, the save button "حفظ البيانات" and the cancel button "إلغاء العملية".
// The form places the four controls and starts the download; the panel does the rest.
//
// The grid is enabled only while it lists a completed download: each download disables it until
// it has listed, and a cancel disables it, so the save never merges what was read in part.
class ExchangePanel : public QObject {
public:
    struct Setup {
        ExchangeKind kind;
        const char* saveButton;    // the two buttons' names on this form
        const char* cancelButton;
        QList<int> columnWidths;   // twips, from column 0; empty: the usual widths of the kind
        DownloadOptions download;
        bool cancelRemovesRows = false;  // else the cancel empties the cells and the rows stay
        // Writes the listed rows (column 0 the running number, then the kind's elements).
        std::function<ExchangeMergeResult(const QList<QStringList>& rows)> merge;
    };

    // Made on `form`, which owns it.
    ExchangePanel(QWidget* form, Setup setup);

    QGroupBox* frame() const { return frame_; }
    QTableView* grid() const { return grid_; }
    OwnerButton* saveButton() const { return save_; }
    OwnerButton* cancelButton() const { return cancel_; }
    ExchangeRowsModel& rows() const { return *rows_; }

    // Downloads the kind's file into the grid; shows the panel when the whole file is listed.
    void download();
    // Merges the listed rows; a refusal shows its reason and leaves the panel open.
    void save();
    void cancel();

private:
    Setup setup_;
    QGroupBox* frame_;
    QTableView* grid_;
    ExchangeRowsModel* rows_;
    OwnerButton* save_;
    OwnerButton* cancel_;
};

// Column 0 (the running number) 700 twips, each column the kind reads 2000.
QList<int> usualExchangeWidths(ExchangeKind kind);

}  // namespace tirvex
