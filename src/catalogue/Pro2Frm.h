#pragma once

#include <QWidget>
#include <vector>

#include "catalogue/ProductSearch.h"
#include "catalogue/ProductStore.h"
#include "core/Forms.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QTableView;

namespace tirvex {

class OwnerButton;
class QuickItemGridModel;
namespace reports {
class ListExportPanel;
}

// The document forms that add an item on the spot.
enum class QuickAddCaller { Sales, Quotation, Purchase };

// The quick-add buttons of the sales, quotation and purchase forms call this: the sales and
// quotation forms ask the stock right first (a refusal is shown and false returned), the purchase
// form asks none. The window is modal; when this returns the caller refills its product lists.
bool OpenQuickItemEntry(QuickAddCaller caller);

// The short product form: enter a product with its stock, prices, barcode, group and origin, or
// find one, load it from the list, change or delete it; print and export the list.
class Pro2Frm : public QWidget, public FormBase {
    Q_OBJECT
public:
    Pro2Frm();
    ~Pro2Frm() override;
    void Form_Load() override;

    void PrepareForm();
    void FGOrder();
    void PrepareFormAfterSave();

    void FG_Click(int gridRow);
    void SaveBut_Click();
    void DelButton_Click();
    void NewBut_Click();
    void DeleteBut_Click();
    void Grouptxt_Click(int entry);
    void ownerButton6_Click();  // composed barcode
    void ownerButton9_Click();  // search
    void ownerButton1_Click();  // print the list
    void ownerButton2_Click();  // label designer
    reports::ListExportPanel* exportPanel() const { return exportPanel_; }

    const std::vector<qint64>& rowProductIds() const { return RowProductIds; }
    int loadedRow() const { return LoadedRow; }
    bool itemEditMode() const { return ItemEditMode; }

    // Entry area.
    QLineEdit* Producttxt;
    QLineEdit* Availabletxt;
    QLineEdit* BuyingValuetxt;
    QLineEdit* SalingValuetxt;
    QLineEdit* BarCodetxt;
    OwnerButton* ownerButton6;
    QComboBox* Grouptxt;
    QComboBox* Manuftxt;
    QLineEdit* OrderLimittxt;
    QLabel* ExactLabel;
    QLineEdit* Exacttxt;
    OwnerButton* ownerButton2;

    OwnerButton* NewBut;
    OwnerButton* SaveBut;
    OwnerButton* DelButton;
    OwnerButton* DeleteBut;

    // Search panel.
    QGroupBox* Frame2;
    QLineEdit* SearchValuetxt;
    QComboBox* SearchFieldtxt;
    QComboBox* SearchManuftxt;
    QComboBox* SearchGrouptxt;
    QLineEdit* NoLessThantxt;
    QCheckBox* LessThanChk;
    QComboBox* Sorttxt;
    OwnerButton* ownerButton9;
    QTableView* FG;
    OwnerButton* ownerButton1;
    OwnerButton* ownerButton3;
    QGroupBox* ExportFrm;
    OwnerButton* ownerButton4;
    OwnerButton* ownerButton5;

private:
    void buildEntryArea();
    void buildSearchPanel();
    void resetBoxes();
    void refuseSave(SaveOutcome outcome, const QString& name, const QString& barcode);
    void searchAgain();
    qint64 loadedId() const;

    QuickItemGridModel* model_;
    reports::ListExportPanel* exportPanel_ = nullptr;
    std::vector<qint64> RowProductIds{0};
    SearchTotals totals_;
    ProductList found_;  // the last search's storage, reused by the next
    int LoadedRow = 0;
    bool ItemEditMode = false;
    bool FormPreparing = false;
};

}  // namespace tirvex
