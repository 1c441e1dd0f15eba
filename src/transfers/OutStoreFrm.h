#pragma once

#include <map>
#include <set>

#include <QString>
#include <QWidget>

#include "core/Forms.h"
#include "documents/EntryFormParts.h"
#include "documents/StoredTaking.h"
#include "transfers/TransferStore.h"

class QPushButton;
class QRadioButton;
class QTableView;

namespace tirvex {

class DocumentEdits;
class EntryList;
class PartyChoice;
class ExchangeRowsModel;

// Column numbers of the transfer grid.
namespace TransferCol {
enum : int { No, Id, Product, Quantity, Price, Cost, Total, UnitCost, Serial, Count };
}

inline const QString kTooManyUnitsText = QStringLiteral("لا يمكن أن يزيد عدد السطر الواحد على 10000 وحدة، قسّمه على أكثر من سطر");
inline const QString kTooManyTransferLinesText = QStringLiteral("لا يمكن إضافة أصناف أخرى لهذا التحويل، احفظه وابدأ تحويلاً جديداً");

// The store transfer form: goods moved between the sales hall and the branch stores, a business
// child of the main window. It composes the kit's product choice, grid and working serial list; the
// transfer store decides what is written.
class OutStoreFrm : public QWidget, public FormBase, public docform::StockEntryFormParts {
    Q_OBJECT
public:
    OutStoreFrm();
    ~OutStoreFrm() override;
    // The menu and the shortcut always open a new transfer.
    void Form_Load() override;
    void Form_Unload() override;
    // Leaving a stored transfer with a change unsaved, or a new one with lines, offers its save.
    bool Form_QueryUnload() override;
    // Opens the stored transfer `id` for editing (the finder's hand-off).
    void openTransfer(qint64 id);

    void PrepareForm();
    void FGOrder();
    void NewBut_Click();
    void NewBut2_Click();

    void Option_Click(int option);
    void BranchNotxt_Change();
    void Branchtxt_Click();
    void FBNotxt_Change();
    void FBtxt_Click();
    void Producttxt_Click(int entry);
    void UpDown2_UpClick();
    void UpDown2_DownClick();
    void PayedChk_Click();
    void ownerButton2_Click();
    void ownerButton1_Click();

    void AddBut_Click();
    void FG_Click(int row);
    void ClearBut_Click();
    void AllBut_Click();

    void SaveBut_Click();
    void DeleteBut_Click();
    // The transfer file: the stored transfer written out, or a file read into a new, unsaved transfer.
    void ExprtDataBut_Click();
    void ImprtDataBut_Click();
    // The web exchange: the saved transfer written as an exchange file, and the download of this
    // installation's file into a new, unsaved transfer.
    void xmlbut_Click();
    void ownerButton34_Click();
    bool Pesquisar_Ficheiro();
    void ownerButton16_Click();
    void ownerButton17_Click();

    // The transfer as the save reads it: the boxes, the grid and the working serial list, once.
    TransferDocument transferFromForm() const;

    qint64 openedTransferId() const { return openedId_; }
    // The source of the products listed and picked: the hall (0), a store, or -1 when a store is
    // the source and none is chosen.
    qint64 source() const;

    // Form-level values.
    int CurrentOpt = 1;
    int LoadedOpt = 0;
    qint64 LoadedBranchID = 0;
    qint64 LoadedToBranchID = 0;
    QString RowColour;
    int SelectedRow = 0;
    bool ReplaceLineMode = false;
    int SelectedLineIndex = 0;

    // Header.
    QRadioButton* Option1;
    QRadioButton* Option2;
    QRadioButton* Option3;
    QLabel* Label26;
    QLineEdit* BranchNotxt;
    QComboBox* Branchtxt;
    QLabel* Label21;
    QLineEdit* FBNotxt;
    QComboBox* FBtxt;
    // Hidden: the documents' one party list, never read while it is not shown.
    EntryList* Companytxt;
    // Line entry.
    QLabel* Label17;
    QLineEdit* Costtxt;
    QLabel* Label18;
    QLabel* UnitCostlbl;
    // Lines.
    QLabel* Label11;
    QLabel* Totallbl;
    OwnerButton* AllBut;
    // Document.
    OwnerButton* ownerButton5;
    QPushButton* ExprtDataBut;
    QPushButton* ImprtDataBut;
    OwnerButton* NewBut2;
    // Exchange.
    OwnerButton* xmlbut;
    OwnerButton* ownerButton34;
    QGroupBox* Frame7;
    QTableView* Grid_Pesquisa;
    OwnerButton* ownerButton16;
    OwnerButton* ownerButton17;

private:
    void build();
    QWidget* buildHeader();
    QWidget* buildEntry();
    QWidget* buildButtons();
    void buildHiddenParts();
    void loadAs(qint64 id, bool edit);
    void loadSaved(qint64 id);
    void lineMaths();
    void unitCost();
    void zeroLine();
    void recomputeTotal();
    void resetPickers();
    void setBox(QLineEdit* box, const QString& text);
    void setGridEnabled(bool on);
    void writeCells(int row, const QStringList& cells, const QString& colour);
    void selectStore(QComboBox* list, qint64 id);

    ExchangeRowsModel* downloaded_ = nullptr;
    ProductChoice* choice_ = nullptr;
    PartyChoice* customers_ = nullptr;
    qint64 openedId_ = 0;
    // What the stored version of the transfer took from its source: an edit may move it again.
    StoredTaking storedTaken_;
    DocumentEdits* edits_ = nullptr;
    // The transfer on screen is the stored one: its route and what it took, as loaded or saved.
    void keepStored(qint64 id, const TransferDocument& stored);
    // What the stored transfer took from its source and put at its destination, by product.
    void keepStoredTaking(std::map<qint64, double> byProduct);
    // The serial groups of the lines read from a transfer file or a download and not typed over since:
    // the save asks before they take their source below zero.
    std::set<int> fileGroups_;
    bool sourceHasRow_ = false;  // the last pick found the product at the source
    bool reverting_ = false;
};

}  // namespace tirvex
