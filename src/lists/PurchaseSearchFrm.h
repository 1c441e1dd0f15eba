#pragma once

#include "controls/PlainDialog.h"
#include "core/Forms.h"
#include "documents/DocumentListParts.h"
#include "lists/PurchaseListStore.h"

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

// The purchase form's finder: purchases by number, or by period and supplier; a click on one loads
// it into the purchase form under this window for editing and closes the finder. Modal, borderless.
class PurchaseSearchFrm : public PlainDialog, public FormBase, public ListExportControls {
    Q_OBJECT
public:
    PurchaseSearchFrm();
    void Form_Load() override;

    void FGOrder();
    void ownerButton1_Click();  // search
    void ownerButton2_Click();  // close
    void FG_Click(const QModelIndex& index);

    PurchaseListFilter filter() const;

    QRadioButton *Option1, *Option2;
    QLabel* Label6;
    QLineEdit* InvNotxt;
    QLabel* Label7;
    QComboBox* Companytxt;
    QLabel *Label1, *Label2;
    QDateEdit *DTFrom, *DTTo;
    OwnerButton *ownerButton1, *ownerButton2;
    QTableView* FG;

    DocumentListModel* model() const { return model_; }

private:
    void build();

    DocumentListModel* model_;
};

}  // namespace tirvex
