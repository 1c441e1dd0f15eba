#pragma once

#include <QModelIndex>
#include <QWidget>
#include <vector>

#include "core/Forms.h"
#include "parties/SupplierStore.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QTableView;

namespace tirvex {

class BalanceGridModel;
class ExchangePanel;
class OwnerButton;
namespace reports {
class ListExportPanel;
}

// The supplier master "الشركات": adds, loads, changes and deletes suppliers with their opening
// balance; the list with balances and its search; the list's printout and exports; the supplier
// exchange file and its download panel.
class InsuranceFrm : public QWidget, public FormBase {
    Q_OBJECT
public:
    InsuranceFrm();
    void Form_Load() override;
    void Form_Unload() override;

    void PrepareForm();
    void FGOrder();
    void FillFG();
    void search();

    void FG_Click(const QModelIndex& index);
    void SaveBut_Click();
    void DeleteBut_Click();
    void NewBut_Click();
    void ownerButton2_Click();   // close
    void ownerButton10_Click();  // copy a customer into the boxes
    void ownerButton1_Click();   // print the list
    void xmlbut_Click();         // the supplier exchange file
    void ownerButton34_Click();  // download
    void Pesquisar_Ficheiro();

    const std::vector<qint64>& SupplierIds() const { return supplierIds_; }
    bool isEditing() const { return editing_; }
    qint64 loadedSupplierId() const { return loadedId_; }
    reports::ListExportPanel* exportPanel() const { return exportPanel_; }

    QLineEdit *Codetxt, *Nametxt, *Addresstxt, *Address1txt, *phonetxt, *Phone1txt, *Faxtxt, *Mobiletxt, *Citytxt,
        *Ziptxt, *Countrytxt, *WebSitetxt, *Emailtxt, *Notetxt;
    QGroupBox* Frame1;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QLineEdit* Rasidtxt;

    QComboBox* SearchFieldtxt;
    QLineEdit* SearchValuetxt;
    QTableView* FG;

    OwnerButton *SaveBut, *DeleteBut, *NewBut, *ownerButton2, *ownerButton10;
    OwnerButton *ownerButton1, *ownerButton4, *ownerButton3, *ownerButton6;
    QGroupBox* ExportFrm;
    OwnerButton *xmlbut, *ownerButton34;
    QGroupBox* Frame7;
    QTableView* Grid_Pesquisa;
    OwnerButton *ownerButton16, *ownerButton17;  // merge the download, discard it

private:
    void buildBoxes();
    void buildList();
    void buildOutputs();
    std::vector<QLineEdit*> boxes() const;
    void clearBoxes();
    void leaveLoadedSupplier();
    void showList(const std::vector<ListedSupplier>& suppliers);
    SupplierRecord collectInput() const;

    BalanceGridModel* gridModel_;
    ExchangePanel* exchange_;
    reports::ListExportPanel* exportPanel_ = nullptr;
    std::vector<qint64> supplierIds_{0};  // entry r: the supplier of grid row r
    bool editing_ = false;
    qint64 loadedId_ = 0;
};

// The balance as the supplier list shows it: the shortest decimal text, no grouping (1500, -250.5, 0).
QString SupplierBalanceText(const Currency& balance);

// Makes the supplier window, its picker and the copies to and from the customer window live.
void registerSupplierForms();

}  // namespace tirvex
