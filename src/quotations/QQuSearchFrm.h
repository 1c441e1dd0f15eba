#pragma once

#include "controls/PlainDialog.h"
#include "core/Forms.h"
#include "documents/DocumentListParts.h"
#include "documents/DocumentList.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QModelIndex;
class QRadioButton;
class QTableView;

namespace tirvex {

class OwnerButton;

// Column numbers of the quotation list.
namespace QuoteListCol {
enum : int { Employee, Number, Date, Pay, Net, Customer, Outstanding, Profit, Count };
}

// What the list searches: a number exactly as typed, or a period (both days) and maybe a customer.
struct QuotationFilter {
    bool byNumber = false;
    QString number;
    QDate from, to;
    qint64 customerId = 0;  // 0: every customer
};
// The quotations the filter finds, as the list shows them, in the order they were saved: names
// read in the same query, the period compared as day numbers.
ListedRows FindQuotations(const QuotationFilter& filter);

// The quotation form's list: quotations by number, or by period and customer; a click on one
// loads it into the quotation form for editing and closes the list. Modal, borderless.
class QQuSearchFrm : public PlainDialog, public FormBase, public ListExportControls {
    Q_OBJECT
public:
    QQuSearchFrm();
    void Form_Load() override;
    bool isBusinessForm() const override { return false; }

    void FGOrder();
    void ownerButton1_Click();  // search
    void ownerButton2_Click();  // close
    void ownerButton5_Click();  // customer picker
    void FG_Click(const QModelIndex& index);
    void CustNametxt_Click(int index);
    QuotationFilter filter() const;

    // The customer last chosen in this list's box or picker; 0 for none.
    qint64 ChosenCustomerId = 0;

    QRadioButton *Option1, *Option2;
    QLabel *Label6, *Label2, *Label18, *Label5;
    QLineEdit* InvNotxt;
    QComboBox* CustNametxt;
    OwnerButton* ownerButton5;
    QDateEdit *DTFrom, *DTTo;
    OwnerButton *ownerButton1, *ownerButton2;
    QTableView* FG;

    DocumentListModel* model() const { return model_; }

private:
    void build();
    DocumentListModel* model_;
};

}  // namespace tirvex
