#pragma once

#include <QString>
#include <QWidget>
#include <memory>

#include "core/Forms.h"
#include "documents/DocumentSnapshot.h"
#include "documents/EntryFormParts.h"
#include "documents/InvoiceTotals.h"
#include "returns/ReturnKind.h"
#include "returns/ReturnStore.h"

namespace tirvex {

class DocumentEdits;
class PartyChoice;
class ReturnTotals;

// The return form: goods a customer brings back, or goods sent back to a supplier. One design for
// both; ReSalesFrm and RePurchaseFrm are its two variants. It composes the kit's product choice,
// grid and working serial list, keeps its figures in a state object and stores through ReturnStore.
class ReturnFrm : public QWidget, public FormBase, public docform::StockEntryFormParts {
    Q_OBJECT
public:
    explicit ReturnFrm(const ReturnVariant& variant);
    ~ReturnFrm() override;
    void Form_Load() override;
    void Form_Unload() override;
    // Leaving a stored return with a change unsaved, or a new one with lines, offers its save.
    bool Form_QueryUnload() override;

    const ReturnVariant& variant() const { return v_; }

    void FGOrder();
    void PrepareForm();
    // Opens the stored return `id` on this form, as the load does for the return list's hand-off.
    void openReturn(qint64 id);
    // The party chosen by its id (the sales form's return button hands its customer).
    void selectParty(qint64 partyId);
    // The sales form's return button: a return of that party. A stored return on screen gives
    // way to a new one (asked first when its lines changed); false when the user keeps it.
    bool startForParty(qint64 partyId);

    void NewBut_Click();
    void Producttxt_Click(int entry);
    void Grouptxt_Chosen();
    void UpDown2_UpClick();
    void UpDown2_DownClick();
    void AddBut_Click();
    void FG_Click(int row);
    void ClearBut_Click();
    void AllBut_Click();
    void SaveBut_Click();
    void DeleteBut_Click();
    void PrintBut_Click();

    // The return as the save reads it, once.
    ReturnDocument documentFromForm() const;
    const DocumentSnapshot& snapshot() const { return snapshot_; }
    ReturnTotals& totals() { return *totals_; }
    ProductChoice& choice() { return *choice_; }

    qint64 openedReturnId() const { return openedId_; }
    qint64 partyId() const;

    QString RowBackColor;
    bool LineEditMode = false;
    int EditRow = 0;
    int EditLineIndex = 0;

    EntryList* Companytxt;
    QLabel* Label17;
    QLineEdit* Costtxt;
    QLabel* Label18;
    QLabel* UnitCostlbl;
    QFrame* Frame2;
    OwnerButton* AllBut;
    QLabel* Label23;
    QLineEdit* Tributetxt;
    QCheckBox* TributeChk;
    QLineEdit* Remtxt;
    QLabel* Label11;
    QLabel* Totallbl;
    QLabel* TotalCopylbl;
    QLabel* TotalBuyinglbl = nullptr;  // sales return only
    QLabel* picBarCode = nullptr;      // sales return only
    OwnerButton* ownerButton5;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Whether each product on the open return has its VAT added at sale, read once a product.
    ProductVatModes vatModes_;
    void build();
    QWidget* buildHeader();
    QWidget* buildPicking();
    QWidget* buildEntryLine();
    QWidget* buildTotals();
    QWidget* buildButtons();
    void buildHiddenParts();
    void bindTotals();
    void zero(std::initializer_list<int> boxes);
    void setGridEnabled(bool on);
    void clearEntry();
    void refreshTotals();
    void loadAs(qint64 id, bool edit);
    void loadSaved(qint64 id);
    void showNumber(const QString& number);
    void switchToEditing(qint64 id, const QString& number, const DocumentSnapshot& snapshot);

    const ReturnVariant& v_;
    ProductChoice* choice_ = nullptr;
    ReturnTotals* totals_ = nullptr;
    bool centred_ = false;
    DocumentEdits* edits_ = nullptr;
    std::unique_ptr<PartyChoice> parties_;
    qint64 openedId_ = 0;
    DocumentSnapshot snapshot_;
};

// Goods a customer brings back: a window of its own, centred on the screen.
class ReSalesFrm : public ReturnFrm {
    Q_OBJECT
public:
    ReSalesFrm();
};

// Goods sent back to a supplier: a child of the main window.
class RePurchaseFrm : public ReturnFrm {
    Q_OBJECT
public:
    RePurchaseFrm();
};

}  // namespace tirvex
