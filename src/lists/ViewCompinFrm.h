#pragma once

#include <QWidget>

#include "core/Forms.h"
#include "documents/DocumentListParts.h"
#include "lists/PurchaseListStore.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QRadioButton;
class QTableView;

namespace tirvex {

class DocumentListModel;
class OwnerButton;

// The purchase inquiry: purchases of a period, of one supplier or all, or the unpaid ones falling
// due in the period, with their total; the purchase a serial number came in with; the printed
// list and the exports; a row click opens the purchase on the purchase form. A child of the main
// window.
class ViewCompinFrm : public QWidget, public FormBase, public ListExportControls {
    Q_OBJECT
public:
    ViewCompinFrm();
    void Form_Load() override;

    void FGOrder();
    void ownerButton1_Click();  // search
    void SaveBut_Click();       // serial tracing
    void ownerButton7_Click();  // print
    void ownerButton2_Click();  // close
    void FG_Click(const QModelIndex& index);

    PurchaseListFilter filter() const;

    QRadioButton *Option1, *Option8;
    QLabel* Label7;
    QComboBox* Companytxt;
    QLabel *Label18, *Label5;
    QDateEdit *DTFrom, *DTTo;
    OwnerButton *ownerButton1, *ownerButton7, *ownerButton2;
    QTableView* FG;
    QLabel *Label11, *Totallbl;
    QGroupBox* Frame1;
    QLineEdit* BySerialtxt;
    OwnerButton* SaveBut;

    DocumentListModel* model() const { return model_; }

private:
    void build();
    void show(ListedRows rows, const Currency& total);

    DocumentListModel* model_;
};

}  // namespace tirvex
