#pragma once

#include <QString>
#include <QWidget>

#include "core/Forms.h"
#include "documents/EntryFormParts.h"
#include "documents/InvoiceTotals.h"
#include "documents/SaleLikeForm.h"
#include "quotations/QuotationStore.h"

class QKeyEvent;
class QPushButton;

namespace tirvex {

class DocumentEdits;
class EntryLine;
class InvoiceTotalsBinding;
class SaleCustomerBox;

// Column numbers of the quotation grid.
namespace QuoteCol {
enum : int { No, Id, Product, Quantity, Price, Discount, Total, Buying, Serial, Count };
}

// The price quotation: the sales screen's entry line, product choice, grid, totals and customer
// box with the quotation's own rules, and no stock, serial or money effect. A business child of
// the main window. Its mode, its quotation's id and its customer are its own: opened from the menu
// it starts new, and only its list hands it a stored quotation.
class QuFrm : public QWidget,
              public FormBase,
              public docform::ProductPickParts,
              public docform::SaleLikeFormParts {
    Q_OBJECT
public:
    QuFrm();
    ~QuFrm() override;
    void Form_Load() override;
    void Form_Unload() override;
    // Leaving a stored quotation with a change unsaved, or a new one with lines, offers its save.
    bool Form_QueryUnload() override;

    // The list's reopening: the stored quotation `id` loaded for editing, once what is on screen may
    // go (false: it stays).
    bool openQuotation(qint64 id);

    void PrepareForm();
    void FGOrder();
    void NewBut_Click();
    void AddBut_Click();
    void FG_Click(int row);
    void ClearBut_Click();
    void SaveBut_Click();
    void DeleteBut_Click();
    void PrintBut_Click();
    bool ShortCutKey(int key);
    void LogOffBut_Click();
    void ownerButton4_Click();
    void ownerButton7_Click();
    void cboProduct_Click();
    void ownerButton11_Click();
    void ownerButton13_Click();
    void UpDown2_UpClick();
    void UpDown2_DownClick();

    // The quotation as the save reads it from the boxes and the grid.
    Quotation quotationFromForm() const;

    // The stored quotation on the form (0 for a new one): the one a save changes and the print shows.
    bool editing() const { return quotationId_ != 0; }
    qint64 quotationId() const { return quotationId_; }
    qint64 printId() const { return quotationId_; }
    qint64 customerId() const;

    EntryLine& entryLine() { return *line_; }
    LineGrid& grid() { return *FG; }
    InvoiceTotals& totals() { return totals_; }
    SaleCustomerBox& customer() { return *customerBox_; }

    QString NextRowColor;
    bool LineEditMode = false;
    int SelectedLineRow = 0;

    // Header.
    QLabel* Label4_0;
    QDateEdit* DTPayed;
    QPushButton* LogOffBut;
    // Product row.
    OwnerButton* ownerButton11;
    QLabel* Label23;
    QLineEdit* Rtxt;
    QLabel* Digitlbl;
    QLabel *Explbl, *ExpDatelbl;
    OwnerButton* ownerButton7;
    // Grid.
    QFrame* Frame2;
    LineGrid* FG;
    QGroupBox* PaymentFrm;
    QLineEdit *Numbertxt, *Banktxt;
    QDateEdit* DTCheck;
    QFrame* picLocate;
    QComboBox* cboProduct;
    QLineEdit* txtLocate;
    OwnerButton* ownerButton6;
    // Totals.
    QCheckBox *PayedChk, *TotalChk;
    // Buttons.
    OwnerButton* ownerButton13;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    QWidget* buildHeader();
    QWidget* buildProductRow();
    QWidget* buildTotals();
    QWidget* buildButtons();
    QWidget* buildKeyHints();
    void buildPanels();
    void bindEntryLine();
    void bindKeys();
    void showEntryLine();
    void showTotals();

    // The product list chose an entry: the strip follows it.
    void pick(int entry);
    void clearExpiry();
    void load();
    void loadStored(qint64 id);
    QStringList enteredLine() const;
    void writeLine(int row, const QString& colour);
    void mergeInto(int row);
    void writeSums();
    void applyVatRule();
    void resetStrip();
    void focusScanner();
    // The customer the box names may be saved: an entry of its list, or the customer it was given
    // by id (reopened, picked) while its name stands unchanged.
    bool customerNamed() const;
    void startEditing(qint64 id, const QString& number);

    EntryLine* line_;
    ProductChoice* choice_;
    InvoiceTotals totals_{InvoiceTotals::NetRule::Quotation};
    ProductVatModes vatModes_;
    InvoiceTotalsBinding* totalsBinding_ = nullptr;
    SaleCustomerBox* customerBox_ = nullptr;
    DocumentEdits* edits_ = nullptr;
    docform::SaleLikeKeys keys_;
    bool showingLine_ = false;
    // The form's own hand-off and state.
    qint64 requestedId_ = 0;
    qint64 quotationId_ = 0;
};

}  // namespace tirvex
