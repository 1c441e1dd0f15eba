#pragma once

#include <QWidget>
#include <memory>

#include "core/Forms.h"
#include "statements/BoxMoveStatement.h"
#include "statements/StatementGrid.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QRadioButton;
class QStandardItemModel;
class QTableView;

namespace tirvex {

class OwnerButton;

// "كشف حساب الخزنة": the cash drawer's statement, detailed (its lines with the running balance)
// or summed (total in, total out, balance), over all dates or a period, with the drawer's
// all-time balance. It keeps the lines of its own last build for its print and export.
class BoxMoveFrm : public QWidget, public FormBase {
    Q_OBJECT
public:
    BoxMoveFrm();
    void Form_Load() override;

    void FGOrder();   // the detailed layout
    void FGOrder2();  // the summary layout
    void Option1_Click();
    void Option2_Click();
    void ownerButton1_Click();  // build
    void ownerButton2_Click();  // close
    void ownerButton7_Click();  // print
    void ownerButton8_Click();  // spreadsheet

    const Statement& statement() const { return *statement_; }
    StatementGridModel* model() const { return model_; }
    QStandardItemModel* summaryModel() const { return summary_; }

    QRadioButton* Option1;  // "إجمالي"
    QRadioButton* Option2;  // "تفصيلي"
    QCheckBox* ChkFrom;
    QGroupBox* Frame1;
    QDateEdit* DTFrom;
    QDateEdit* DTTo;
    OwnerButton* ownerButton1;
    OwnerButton* ownerButton2;
    OwnerButton* ownerButton7;
    OwnerButton* ownerButton8;
    QTableView* FG;
    QLabel* Label1;
    QLabel* TotalBalancelbl;
    QLabel* Label3;

private:
    std::optional<StatementPeriod> period() const;

    StatementGridModel* model_;
    QStandardItemModel* summary_;
    std::shared_ptr<const Statement> statement_ = std::make_shared<const Statement>();
};

// Registers the window with its menu entry.
void registerCashDrawerStatement();

}  // namespace tirvex
