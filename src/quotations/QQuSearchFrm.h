#pragma once

#include <QByteArray>
#include <memory>
#include <vector>

#include "core/ListedTexts.h"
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
// One quotation as the list read it, without a text of its own: a year of a busy shop is tens of
// thousands of rows, so their numbers, dates and names are held once in the list and a cell is
// written only when it is shown.
struct ListedQuotation {
    qint64 id = 0;
    double net = 0;     // Pure_Amount; an empty one as 0
    double buying = 0;  // Buying_Price; an empty one as 0
    ListedBytes::Place number;  // the number's bytes in the list's numbers
    int date = -1;      // the shown date in the list's dates; -1: none
    int employee = -1;  // "First_Name Last_Name" in the list's names; -1 when the Staff row is gone
    int customer = -1;  // Customers.Name in the list's names; -1 when the row is gone
    bool cash = false;
};

struct ListedQuotations {
    std::vector<ListedQuotation> rows;
    ListedBytes numbers;
    ListedDays dates;   // as shown, "yyyy/MM/dd"
    ListedNames names;  // staff and customers

    size_t size() const { return rows.size(); }
    bool empty() const { return rows.empty(); }
    // Empties the list and keeps its room for the next.
    void clear();
    // A cell as the list shows it.
    QString cell(size_t row, int column) const;
};

// The quotations the filter finds, in the order they were saved: names read in the same query, the
// period compared as day numbers. `storage` is a former list whose room the new one takes over.
ListedQuotations FindQuotations(const QuotationFilter& filter, ListedQuotations storage = {});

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
    // The room of the rows shown before the last, for the next search.
    std::shared_ptr<ListedQuotations> spareRows_ = std::make_shared<ListedQuotations>();
};

}  // namespace tirvex
