#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "core/Forms.h"
#include "documents/DocumentSnapshot.h"
#include "documents/EntryFormParts.h"
#include "purchases/PurchaseInvoice.h"

class QPushButton;
class QRadioButton;

namespace tirvex {

class DocumentEdits;
class PartyChoice;
class PurchaseTotals;
struct PurchaseTransferImport;

// The purchase form: goods bought from a supplier into the sales hall or a branch store, a business
// child of the main window. It composes the kit's product choice, grid and working serial list and
// keeps the purchase's figures in its own state object.
class CompinFrm : public QWidget, public FormBase, public docform::StockEntryFormParts {
    Q_OBJECT
public:
    CompinFrm();
    ~CompinFrm() override;
    void Form_Load() override;
    void Form_Unload() override;
    // Leaving a stored purchase with a change unsaved, or a new one with lines, offers its save.
    bool Form_QueryUnload() override;

    void FGOrder();
    void PrepareForm();
    // Opens the stored purchase `id` on this form, as the load step does for an opener's hand-off,
    // without touching the process-wide values.
    void openPurchase(qint64 id);

    void NewBut_Click();
    void NewBut2_Click();
    void Option1_Click();
    void Option2_Click();
    void Paymenttxt_Click();

    // The pick of the product list, and the reset of the line when a group is chosen.
    void Producttxt_Click(int entry);
    void Grouptxt_Chosen();
    void UpDown2_UpClick();
    void UpDown2_DownClick();
    void ownerButton11_Click();
    void ownerButton2_Click();
    void ownerButton1_Click();

    void AddBut_Click();
    void FG_Click(int row);
    void ClearBut_Click();
    void AllBut_Click();

    // Stores the purchase on screen: a new one, or the changes to the one the form edits.
    void SaveBut_Click();
    void DeleteBut_Click();
    void PrintBut_Click();
    // The purchase transfer file: the stored purchase out, a file's purchase in as a new one.
    void ExprtDataBut_Click();
    void ImprtDataBut_Click();
    // Labels of the received goods, one job a unit, handed to the label printing.
    void ownerButton12_Click();
    // The buying-price update over the grid's lines.
    void UpdatePriceBut_Click();
    // The purchase as the save reads it: the boxes, the grid and the working serial list, once.
    PurchaseInvoice invoiceFromForm() const;
    // The lines of the stored purchase on the form, as opened or last saved (empty for a new one).
    const DocumentSnapshot& snapshot() const { return snapshot_; }

    ProductChoice& choice() { return *choice_; }
    PurchaseTotals& totals() { return *totals_; }

    qint64 openedCompinId() const { return openedCompinId_; }
    // The chosen supplier (0: none, or a text that matches no supplier) and store (0: the sales hall).
    qint64 supplierId() const;
    qint64 storeId() const;

    // Form-level values of the lines.
    QString NextRowColour;
    bool LineEditMode = false;
    int SelectedLineRow = 0;
    int SelectedSerialGroup = 0;

    // Header.
    EntryList* Companytxt;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QLabel* Label26;
    QComboBox* Branchtxt;
    QLineEdit* BranchNotxt;
    QLabel* PPlbl;
    QLineEdit* PPtxt;
    // Picking.
    OwnerButton* ownerButton11;
    // The line being entered.
    QLabel* Label18;
    QLabel* UnitCostlbl;
    OwnerButton* AllBut;
    // Grid and totals.
    QFrame* Frame2;
    QLabel* Label17;
    QLineEdit* Costtxt;
    QLabel* Label23;
    QLineEdit* Tributetxt;
    QCheckBox* TributeChk;
    QLineEdit* Remtxt;
    QLabel* TotalCopylbl;
    QLabel* Label11;
    QLabel* Totallbl;
    // Buttons.
    OwnerButton* NewBut2;
    OwnerButton* UpdatePriceBut;
    OwnerButton* ownerButton12;
    QPushButton* ExprtDataBut;
    QPushButton* ImprtDataBut;
    OwnerButton* ownerButton5;

protected:

private:
    void build();
    QWidget* buildHeader();
    QWidget* buildPicking();
    QWidget* buildEntryLine();
    QWidget* buildTotals();
    QWidget* buildButtons();
    void buildHiddenParts();
    void bindTotals();
    void setGridEnabled(bool on);
    // The line fields back to "0" in the given order of the state object's boxes.
    void zeroLineFields(std::initializer_list<int> boxes);
    // A product list cleared after a line change, the focus where the next line starts.
    void clearEntry();
    void writeLine(int row, const QStringList& cells, bool paint);
    // The load step: a new purchase, then, when `edit`, the stored purchase `id`.
    void loadAs(qint64 id, bool edit);
    void loadSaved(qint64 id);
    // A stored or imported purchase's lines on the grid, each with its units, and the expenses as
    // their shares summed; returns the goods subtotal.
    Currency showLines(const std::vector<PurchaseOpenLine>& lines,
                       const std::function<void(int row, const PurchaseOpenLine&)>& addUnits);
    void switchToEditing(qint64 id, const QString& number, const DocumentSnapshot& snapshot);
    void showImported(const PurchaseTransferImport& imported);

    ProductChoice* choice_;
    PurchaseTotals* totals_;
    qint64 openedCompinId_ = 0;
    DocumentEdits* edits_ = nullptr;
    std::unique_ptr<PartyChoice> suppliers_;
    DocumentSnapshot snapshot_;  // what an edit or delete gives back
};

}  // namespace tirvex
