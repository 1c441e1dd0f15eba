#pragma once

#include "controls/PlainDialog.h"
#include "core/Forms.h"
#include "documents/DocumentListParts.h"
#include "lists/FinderFilterRows.h"
#include "lists/PurchaseListStore.h"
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

// A document form's finder: documents by number, or by period and party; a click on one loads it
// into its form under this window for editing and closes the finder. Modal, borderless. The sales
// finder also shows the profit of what it found to an administrator. It serves the sales and
// purchase roles; the return roles' finders stand in the return lists.
class FinderFrm : public PlainDialog, public FormBase, public ListExportControls, public FinderFilterRows {
    Q_OBJECT
public:
    explicit FinderFrm(FinderRole role);
    void Form_Load() override;

    void FGOrder();
    void ownerButton1_Click();  // search
    void ownerButton2_Click();  // close
    void FG_Click(const QModelIndex& index);
    void partyChosen(int index);

    SalesListFilter salesFilter() const;
    PurchaseListFilter purchaseFilter() const;

    FinderRole role() const { return role_; }
    DocumentListModel* model() const { return model_; }

    OwnerButton *ownerButton1, *ownerButton2;
    QTableView* FG;
    QLabel *Label11 = nullptr, *Totallbl = nullptr;  // the profit, sales only

    // The customer last chosen from the sales finder's list; the window's own, 0 for none.
    qint64 chosenPartyId = 0;

private:
    void build();

    FinderRole role_;
    DocumentListModel* model_;
};

}  // namespace tirvex
