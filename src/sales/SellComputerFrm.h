#pragma once

#include <QString>
#include <QWidget>
#include <optional>
#include <set>
#include <vector>

#include "core/Currency.h"
#include "core/Forms.h"
#include "documents/DocumentSnapshot.h"
#include "documents/EntryFormParts.h"
#include "documents/InvoiceTotals.h"
#include "documents/LineRules.h"
#include "documents/SaleLikeForm.h"
#include "documents/StoredTaking.h"
#include "sales/SaleDraft.h"
#include "sales/SaleInvoice.h"
#include "sales/SalePrint.h"

class QPushButton;
class QRadioButton;

namespace tirvex {

class DocumentEdits;
class EntryLine;
class InvoiceTotalsBinding;
class PickingTabs;
class SaleCustomerBox;

// The point-of-sale screen: one sales invoice at a time, a business child of the main window.
// The entry line, the picking and the grid are pieces the form composes; the form wires them to
// its boxes and keeps the invoice's own state.
class SellComputerFrm : public QWidget,
                        public FormBase,
                        public docform::EntryFormState,
                        public docform::SaleLikeFormParts {
    Q_OBJECT
public:
    SellComputerFrm();
    ~SellComputerFrm() override;
    void Form_Load() override;
    void Form_Unload() override;
    // Leaving a stored invoice with a change unsaved offers its save; a new one stays in its draft.
    bool Form_QueryUnload() override;

    void FGOrder();
    void PrepareForm();

    void AddBut_Click();
    void FG_Click(int row);
    void ClearBut_Click();
    // A new invoice kept whole in the draft after every change (lines, header, serials), and
    // restored on opening; the restore gives back the drafted header for the opening to show last.
    void SaveDraft();
    std::optional<SaleDraftHeader> LoadDraft();
    // Stores the invoice on screen: a new one, or the changes to the one being edited.
    void SaveBut_Click();
    void NewBut_Click();
    // The reset the transfer-file import runs before it fills the form.
    void NewBut2_Click();
    void DeleteBut_Click();

    // The form's function keys, from the form and the controls that hand their keys on; true
    // when the key was one of them.
    bool ShortCutKey(int key);
    void PrintBut_Click();
    void ownerButton8_Click();
    void ownerButton9_Click();
    void ownerButton10_Click();
    void ownerButton11_Click();
    void LogOffBut_Click();
    // The transfer file: the saved invoice out, an invoice of another shop in as a new, unsaved one.
    void ExprtDataBut_Click();
    void ImprtDataBut_Click();
    // The invoice as the save reads it from the boxes, the grid and the working serial list.
    SaleInvoice invoiceFromForm() const;
    // The lines of the saved invoice on the form, as loaded (empty for a new invoice).
    const DocumentSnapshot& snapshot() const { return snapshot_; }
    // Parts sold for a repair card: the next new invoice saved on this form is linked to the card,
    // once; starting another invoice or closing the form drops the hand-over. 0 hands over nothing.
    void sellForRepairCard(qint64 cardId) { repairCardId_ = cardId; }
    qint64 repairCardId() const { return repairCardId_; }
    void UpDown2_UpClick();
    void UpDown2_DownClick();

    EntryLine& entryLine() { return *line_; }
    PickingTabs& picking() { return *tabs_; }
    // The totals panel's state; the form's totals widgets show it.
    InvoiceTotals& totals() { return totals_; }
    SaleCustomerBox& customer() { return *customerBox_; }
    // This invoice's own customer: no other window changes it behind the user.
    qint64 customerId() const;

    // The invoice's own state.
    QString RowBackColor;
    bool LineEditMode = false;
    int EditRow = 0;
    int SelectedCmpIndex = 0;
    // The loaded quantity of each grid row (row 1 first, at index 1), as the snapshot holds it.
    std::vector<double> LoadedQty;

    // Header.
    QWidget* customerArea;
    QLabel* PPlbl;
    QLineEdit* PPtxt;
    QCheckBox* PayedChk;
    // Line entry.
    QLabel* Label23;
    QLineEdit* Rtxt;
    QLabel* Label52;
    QLineEdit* AddTaxtxt;
    OwnerButton* AllBut;
    // Grid.
    QFrame* Frame2;
    // Totals.
    QLabel* Digitlbl;
    QLabel* Label32;
    QLabel* Label33;
    QLineEdit* Text2;
    QLineEdit* Text1;
    // Payment panel.
    QGroupBox* PaymentFrm;
    QLineEdit* Numbertxt;
    QLineEdit* Banktxt;
    QDateEdit* DTCheck;
    OwnerButton* ownerButton2;
    OwnerButton* ownerButton1;
    // Print panel.
    QGroupBox* ExportFrm;
    QRadioButton* Option3;
    QRadioButton* Option4;
    OwnerButton* ownerButton8;
    OwnerButton* ownerButton9;
    QCheckBox* TotalChk;
    // Side buttons.
    OwnerButton* ownerButton13;
    OwnerButton* ownerButton12;
    OwnerButton* ownerButton10;
    QPushButton* LogOffBut;
    QPushButton* ExprtDataBut;
    QPushButton* ImprtDataBut;
    OwnerButton* NewBut2;
    QLabel* picBarCode;
    // The key hints F1, F2, F3, F4, F5, F6, F7, F8, F9 and F12, in one row.
    QLabel* Label4[10];

signals:
    // A save stored the invoice; `repairCardId` names the repair card it was just linked to (else 0).
    // A window of a higher module (the repair card) follows it without this form knowing it.
    void saleSaved(qint64 invoiceId, qint64 repairCardId);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    QWidget* buildHeader();
    QWidget* buildEntryLine();
    QWidget* buildTotals();
    QWidget* buildSideButtons();
    QWidget* buildKeyHints();
    void buildHiddenPanels();
    void bindKeys();
    void bindEntryLine();
    void bindTotals();
    // A print button closes the panel; its check box, which stands in it, goes with it.
    void hidePrintPanel();
    // The print panel's choice of title and balance line.
    SalePrintOptions printOptions() const;
    // Writes the totals' changed controls into their widgets, without running their handlers again.
    void showTotals();
    // Writes the entry line's texts into its boxes, without running their handlers again.
    void showEntryLine();

    // The paths of the add button. A line that breaks a line rule is refused with its message,
    // the focus in the box to correct (true).
    bool refuseLine(LineRules::Fault fault);
    void appendLine(int row, bool first, int cmpIndex);
    void replaceLine();
    void mergeInto(int row);
    // The lines' figures again, their mark read at the rate they were priced at (the form's, unless given).
    void writeSums(std::optional<double> pricedAt = std::nullopt);
    void followVatBox();
    // Each line's total and VAT share as the rule computed them, into the grid: the screen shows
    // what the save stores.
    void showLineFigures();
    // Row `row` priced again by the line maths at `quantity`, with its own price and discount under
    // the rate and modes given; its total and VAT written back. Gives its buying value at `unitBuying`.
    Currency repriceRow(int row, const QString& quantity, double vatRate, bool vatOnTop, bool pricesIncludeTax,
                        Currency unitBuying = {});
    void endOfLineChange();
    void focusAfterLineChange(QWidget* outsideScannerMode);
    QStringList enteredLine() const;

    EntryLine* line_;
    InvoiceTotals totals_;
    ProductVatModes vatModes_;
    SaleCustomerBox* customerBox_ = nullptr;
    InvoiceTotalsBinding* totalsBinding_ = nullptr;
    PickingTabs* tabs_;
    docform::SaleLikeKeys keys_;
    bool showingLine_ = false;
    // The draft: no write while the opening fills the boxes; one header write per turn of events.
    bool opening_ = false;
    // The draft just brought back lost lines of products deleted since.
    bool draftDroppedLines_ = false;
    // The lines and gross the draft brought back, for a sale read from a file whose figures it carried.
    std::vector<QStringList> draftRows_;
    QString draftGross_;
    bool headerPending_ = false;
    std::set<int> unitsPending_;  // the lines, by serial key, whose serials changed
    bool drafting() const;
    // The whole invoice rewritten into the draft (an import, or where the change is not known).
    void writeDraft();
    SaleDraftContent wholeDraft() const;
    // The draft as this form last wrote it, and where, so a change writes only what it changed.
    WrittenSaleDraft draft_;
    // What the line change on the way changed, marked by the add, merge, replace and removal.
    // Each marks its line's units, so a change with no units is none of theirs.
    SaleDraftChange lineChange_;
    void markLineForDraft(int row, int cmpIndex);
    void emptyDraft();
    // Writes the header, or the serials of line `cmpIndex`, once the events of this change have run.
    void draftLater(std::optional<int> cmpIndex);
    // Writes what waits for that: at the end of the turn, or at once before a save.
    void writePendingDraft();
    // Writes `change` with the header and the units that wait; the form's ways out `check` the draft.
    void applyDraft(SaleDraftChange change);
    SaleDraftHeader draftHeader() const;
    void showDraftHeader(const SaleDraftHeader& header);
    void showCarriedFigures(const SaleDraftHeader& header);
    qint64 openedSellId_ = 0;    // the saved invoice on the form, copied at the opening
    qint64 repairCardId_ = 0;    // the repair card the next new invoice is sold for
    // The invoice on screen was read from another shop's file: that shop signed it, this one never does.
    bool fromOtherShop_ = false;
    DocumentSnapshot snapshot_;  // its lines as loaded: what an edit or delete gives back
    StoredTaking storedTaken_;   // what they took from the hall: a correction may take it again
    DocumentEdits* edits_ = nullptr;
    // The form now edits the stored invoice `id`.
    void openInvoice();
    // The edit branch of the opening; false when it ends early (no line, or a failed read).
    bool loadSaved();
    // ReceNotxt with its barcode on picBarCode and in the picture file.
    void showNumber(const QString& number);
    // The lines as loaded or saved, with their quantities by grid row.
    void keepSnapshot(const DocumentSnapshot& snapshot);
    void switchToEditing(qint64 id, const QString& number, const DocumentSnapshot& snapshot);
};

}  // namespace tirvex
