#pragma once

#include "controls/PlainDialog.h"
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
class OwnerButton;

// The sales form's finder: invoices by number, or by period and customer; a click on one loads it
// into the sales form under this window for editing and closes the finder. Modal, borderless.
class SalesSearchFrm : public PlainDialog, public FormBase, public ListExportControls {
    Q_OBJECT
public:
    SalesSearchFrm();
    void Form_Load() override;

    void FGOrder();
    void ownerButton1_Click();  // search
    void ownerButton2_Click();  // close
    void FG_Click(const QModelIndex& index);
    void CustNametxt_Click(int index);

    SalesListFilter filter() const;

    // The customer last chosen from the list; the window's own, 0 for none.
    qint64 ChosenCustomerId = 0;

    QRadioButton *Option1, *Option2;
    QLabel* Label6;
    QLineEdit* InvNotxt;
    QLabel* Label2;
    QComboBox* CustNametxt;
    QLabel *Label18, *Label5;
    QDateEdit *DTFrom, *DTTo;
    OwnerButton *ownerButton1, *ownerButton2;
    QTableView* FG;
    QLabel *Label11, *Totallbl;

    DocumentListModel* model() const { return model_; }

private:
    void build();

    DocumentListModel* model_;
};

}  // namespace tirvex
