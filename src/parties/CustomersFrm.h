#pragma once

#include <functional>
#include <vector>

#include "controls/PlainDialog.h"
#include "core/Forms.h"
#include "parties/CustomerStore.h"
#include "parties/PartyMaster.h"

class QModelIndex;

namespace tirvex::reports {
class ListExportPanel;
}

namespace tirvex {

class CustomerGridModel;
class ExchangePanel;
class OwnerButton;

// The customer master, always shown modally; also the customer picker of the document, voucher,
// statement and list forms (see CustomerPicker.h).
class CustomersFrm : public PlainDialog, public FormBase, public PartyMasterWidgets {
    Q_OBJECT
public:
    CustomersFrm();
    void Form_Load() override;
    void Form_Unload() override;

    // Windows of later modules that this form opens; while one is unset, its button says the
    // window is not available yet.
    struct Links {
        std::function<void()> supplierPicker;  // the supplier picker, modal; fills the boxes for "S2C"
    };
    static Links& links();

    void StaffFGOrder();
    void PrepareForm();
    void FillFG();
    void NotPayed();

    void StaffFG_Click(const QModelIndex& index);
    void SaveBut_Click();
    // The VAT number and the address's parts, each when given; false (said, its box focused) when one is wrong.
    bool taxDetailsSound();
    void DeleteBut_Click();
    void NewBut_Click();
    void ownerButton9_Click();   // search
    void Check1_Click();         // the customers who owe
    void ownerButton2_Click();   // choose
    void ownerButton3_Click();   // close
    void ownerButton10_Click();  // copy a supplier into the boxes

    // Outputs of the list: print, the export panel, the customer chart.
    void ownerButton1_Click();   // print the balances
    void ownerButton11_Click();  // the customer's monthly sales chart
    reports::ListExportPanel* exportPanel() const { return exportPanel_; }

    // Web exchange.
    void xmlbut_Click();
    void ownerButton34_Click();
    void Pesquisar_Ficheiro();

    // The state the choose button and later windows read.
    int selectedRow() const { return selectedRow_; }
    const std::vector<qint64>& rowIds() const { return rowIds_; }
    bool isEditing() const { return editing_; }
    qint64 loadedCustomerId() const { return loadedId_; }
    CustomerGridModel* gridModel() const { return gridModel_; }

    // The address in the tax authority's parts, with the city and post code boxes.
    QLineEdit* Streettxt;
    QLineEdit* BuildingNotxt;
    QLineEdit* Districttxt;
    QLineEdit* AdditionalNotxt;

    OwnerButton* ownerButton9;   // search
    OwnerButton* ownerButton10;  // copy a supplier
    OwnerButton* ownerButton11;  // the monthly sales chart
    OwnerButton* xmlbut;
    OwnerButton* ownerButton34;
    QGroupBox* Frame7;
    QTableView* Grid_Pesquisa;
    OwnerButton* ownerButton16;  // merge the download
    OwnerButton* ownerButton17;  // discard it

private:
    void buildBoxes();
    void buildSearch();
    void buildCommands();
    void buildOutputs();
    // The boxes as a search leaves them: emptied but for post code and country, active ticked,
    // no customer loaded.
    void clearBoxes();
    void leaveLoadedCustomer();
    void showList(const std::vector<ListedCustomer>& customers);
    CustomerFilter filter() const;
    CustomerRecord collectInput() const;
    QString listedName(int gridRow) const;

    CustomerGridModel* gridModel_;
    ExchangePanel* exchange_ = nullptr;
    reports::ListExportPanel* exportPanel_ = nullptr;
    std::vector<qint64> rowIds_{0};  // entry r: the customer of grid row r
    int selectedRow_ = 0;
    bool editing_ = false;
    qint64 loadedId_ = 0;
};

}  // namespace tirvex
