#pragma once

#include <QWidget>

#include "core/Forms.h"
#include "documents/DocumentListParts.h"
#include "lists/FinderFilterRows.h"
#include "lists/ReturnListStore.h"

class QCheckBox;
class QKeyEvent;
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

// The return lists: the returns of a period, of one supplier or customer or all, or one return by
// its number. As an inquiry (a child of the main window) it shows them one row per return or one
// row per item line, with their total, the printed list and the exports, and a row click does
// nothing; as a finder (modal, borderless, over its return form) it shows one row per return and a
// click reopens that return on the form for editing. Its filter rows are the finders' own, laid out
// by the return roles' looks.
class ReturnListFrm : public QWidget, public FormBase, public ListExportControls, public FinderFilterRows {
    Q_OBJECT
public:
    enum class Role { Inquiry, Finder };
    ReturnListFrm(ReturnParty party, Role role);
    void Form_Load() override;

    void FGOrder();   // the empty summary layout
    void FGOrder2();  // the empty item-lines layout
    void ownerButton1_Click();  // search
    void ownerButton7_Click();  // print
    void ownerButton2_Click();  // close
    void FG_Click(const QModelIndex& index);

    ReturnListFilter filter() const;
    bool showsItemLines() const;

    QLabel*& Label7 = partyCaption;
    QComboBox*& Companytxt = partyBox;
    QLabel*& Label18 = fromCaption;
    QLabel*& Label5 = toCaption;
    QCheckBox* EstimateChk;
    OwnerButton *ownerButton1, *ownerButton7, *ownerButton2;
    QTableView* FG;
    QLabel *Label11, *Totallbl;

    DocumentListModel* model() const { return summary_; }
    DocumentListModel* linesModel() const { return lines_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    void shape(DocumentListModel* model);

    ReturnParty party_;
    Role role_;
    DocumentListModel* summary_;
    DocumentListModel* lines_;
    reports::ListExportPanel* export_ = nullptr;
};

class QRePurchaseFrm : public ReturnListFrm {
    Q_OBJECT
public:
    QRePurchaseFrm() : ReturnListFrm(ReturnParty::Supplier, Role::Inquiry) {}
};
class QReSalesFrm : public ReturnListFrm {
    Q_OBJECT
public:
    QReSalesFrm() : ReturnListFrm(ReturnParty::Customer, Role::Inquiry) {}
};
class RePurchaseSearchFrm : public ReturnListFrm {
    Q_OBJECT
public:
    RePurchaseSearchFrm() : ReturnListFrm(ReturnParty::Supplier, Role::Finder) {}
};
class ReSalesSearchFrm : public ReturnListFrm {
    Q_OBJECT
public:
    ReSalesSearchFrm() : ReturnListFrm(ReturnParty::Customer, Role::Finder) {}
};

// The inquiries behind their menu entries, and the finders under the names the return forms'
// search buttons run, freshly loaded at every opening.
void registerReturnListForms();

}  // namespace tirvex
