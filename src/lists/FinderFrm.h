#pragma once

#include "controls/PlainDialog.h"
#include "core/Forms.h"
#include "documents/DocumentListParts.h"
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

// The document a finder looks for, and so its party, its grid and the form it loads into.
enum class FinderRole { Sales, Purchases };

// A document form's finder: documents by number, or by period and party; a click on one loads it
// into its form under this window for editing and closes the finder. Modal, borderless. The sales
// finder also shows the profit of what it found to an administrator.
class FinderFrm : public PlainDialog, public FormBase, public ListExportControls {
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

    QRadioButton *Option1, *Option2;
    QLabel* Label6;
    QLineEdit* InvNotxt;
    QLabel* partyCaption;
    QComboBox* partyBox;
    QLabel *fromCaption, *toCaption;
    QDateEdit *DTFrom, *DTTo;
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
