#pragma once

#include <QWidget>
#include <memory>

#include "core/Forms.h"
#include "documents/DocumentListParts.h"
#include "lists/SalesListStore.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QModelIndex;
class QRadioButton;
class QTableView;

namespace tirvex {

class DocumentListModel;
struct InquiryTotals;
class OwnerButton;

// The sales inquiry: invoices by number, customer, employee, pay kind or falling due, with the
// sales, VAT and profit totals, the split by pay kind, the net after returns, the printed list,
// and a row click that opens the invoice in the sales form. A child of the main window.
class MainMenuFrm : public QWidget, public FormBase, public ListExportControls {
    Q_OBJECT
public:
    MainMenuFrm();
    void Form_Load() override;

    void FGOrder();
    void ownerButton1_Click();  // search
    void ownerButton7_Click();  // print
    void ownerButton2_Click();  // close
    void FG_Click(const QModelIndex& index);
    // Option1, Option2 and Option3: the filters and the grid start again.
    void SearchModeReset();
    void CustNametxt_Click(int index);

    // The filter the window's controls describe now.
    SalesListFilter filter() const;

    // The customer last chosen from the list of CustNametxt; the window's own, 0 for none.
    qint64 ChosenCustomerId = 0;

    QRadioButton *Option1, *Option2, *Option3, *Option4, *Option5, *Option6, *Option7, *Option8;
    QLabel* Label6;
    QLineEdit* InvNotxt;
    QLabel* Label10;
    QComboBox* CustNametxt;
    QLabel* emplbl;
    QComboBox* CustNametxt1;
    QLabel *Label18, *Label5;
    QDateEdit *DTFrom, *DTTo;
    OwnerButton *ownerButton1, *ownerButton7, *ownerButton2;
    QTableView* FG;
    QLabel *Label2, *TSlbl;
    QLabel *Label9, *Tax_addlbl;
    QLabel *Label11, *Totallbl;
    QLabel *Label7, *SafySaleslbl;
    QLabel *Label14, *safi_profitlbl;
    QLabel* Label8;

    DocumentListModel* model() const { return model_; }

private:
    void build();
    void showTotals(const SalesListFilter& filter, const InquiryTotals& totals);

    DocumentListModel* model_;
    // The room of the rows the grid last let go, which the next search fills again.
    std::shared_ptr<ListedSales> spareRows_ = std::make_shared<ListedSales>();
};

}  // namespace tirvex
