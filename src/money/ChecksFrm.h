#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QWidget>
#include <vector>

#include "core/Forms.h"
#include "money/ChequeClearing.h"
#include "reports/ReportPrint.h"

class QFrame;
class QRadioButton;
class QTableView;

namespace tirvex {

class OwnerButton;
namespace reports {
class ListExportPanel;
}

// The due cheques list: number, due date, bank, amount, description and the hidden status, the
// rows in alternating white and cream; one empty row under the headings while no list is shown.
class ChequeListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void reset();
    void fill(std::vector<OpenCheque> cheques);
    bool filled() const { return !cheques_.empty(); }
    const std::vector<OpenCheque>& cheques() const { return cheques_; }
    QString cell(int row, int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<OpenCheque> cheques_;
};

// "الشيكات المستحقة": the open cheques paid out ("شيكات دائنة") or received ("شيكات مدينة"), by
// due date, cleared one at a time; their print and the XML and HTML exports of the list.
class ChecksFrm : public QWidget, public FormBase {
    Q_OBJECT
public:
    ChecksFrm();
    void Form_Load() override;

    void FGOrder();
    void Option1_Click();
    void Option2_Click();
    void ownerButton1_Click();  // fill the list
    void FG_Click();
    void DueBut_Click();
    void ownerButton2_Click();  // close
    void ownerButton3_Click();  // print

    VoucherBook book() const;
    ChequeListModel* model() const { return model_; }
    reports::ListExportPanel* exportPanel() const { return exportPanel_; }

    // The id of the cheque on each grid row (row 0 the headings), and the row last clicked.
    std::vector<qint64> CheckRowIds;
    int SelectedCheckRow = 0;

    QRadioButton* Option1;
    QRadioButton* Option2;
    OwnerButton* ownerButton1;
    QTableView* FG;
    OwnerButton* DueBut;
    OwnerButton* ownerButton2;
    OwnerButton* ownerButton3;
    OwnerButton* ownerButton4;
    QFrame* ExportFrm;
    OwnerButton* ownerButton5;
    OwnerButton* ownerButton6;

private:
    ChequeListModel* model_;
    reports::ListExportPanel* exportPanel_ = nullptr;
};

// The print of the list as it stands on screen: the rows into PrintCheck (the amount as a
// number), the layout ChecksDueRPT under the kind's title.
reports::PrintOutcome PrintDueCheques(const ChequeListModel& list, VoucherBook book);

}  // namespace tirvex
