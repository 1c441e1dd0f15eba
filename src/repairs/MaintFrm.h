#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <array>
#include <vector>

#include "core/Forms.h"
#include "repairs/RepairCard.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tirvex {

class DocumentEdits;
class EntryList;
class PartyChoice;
class OwnerButton;

inline const QString kBarcodeFileName = QStringLiteral("MBarcode.bmp");

// "بطاقة الصيانة": one repair card at a time, new or saved, a business child of the main window.
// The form keeps its own copy of what it was opened with (new or the card's id) and its own
// customer id, so another window's hand-off values never change what it saves.
class MaintFrm : public QWidget, public FormBase {
    Q_OBJECT
public:
    MaintFrm();
    ~MaintFrm() override;
    void Form_Load() override;
    void Form_Unload() override;
    // Leaving a stored card with a change unsaved, or a new one typed into, offers its save.
    bool Form_QueryUnload() override;

    void FGOrder();
    void FG2Order();
    // The sales invoices of parts sold for the card, each once, with their total.
    void FillFG();
    void FG_Click(int gridRow);
    // A sales invoice was saved: the card that sold it, or lists it, shows it at once.
    void saleSaved(qint64 invoiceId, qint64 repairCardId);
    void ownerButton10_Click();  // sell parts for the card
    void ownerButton11_Click();  // close the lines
    void ownerButton12_Click();  // open the chosen invoice on the sales form
    void ownerButton1_Click();   // the ticket
    void PrintBut_Click();       // the print options
    void DrawCardBarcode(const QString& kind);
    void Devtxt_Click();
    void Nametxt_Click();
    void Paymenttxt_Click();
    void NewBut_Click();
    void SaveBut_Click();
    bool ShortCutKey(int key);
    void ownerButton5_Click();   // customer picker (F3)
    void ownerButton25_Click();  // look-up by mobile
    void ownerButton34_Click();  // new-customer panel
    void ownerButton35_Click();  // register the new customer
    void ownerButton36_Click();  // hide the panel
    void ownerButton7_Click();   // device types
    void ownerButton9_Click();   // models
    void ownerButton6_Click();   // accessories panel
    void ownerButton8_Click();   // print panel (F5)
    void ownerButton4_Click();   // exit
    void LogOffBut_Click();

    // The form's own state.
    // The customer the box shows (0 while its text names none).
    qint64 customerId() const;
    qint64 openedCardId() const { return openedId_; }
    bool editingSaved() const { return editMode_ == -1; }
    const QImage& barcodeImage() const { return barcode_; }
    // The card as the save reads it from the boxes.
    RepairCard cardFromForm() const;

    QLabel* ReceNotxt;
    QLineEdit* refnotxt;
    QComboBox* CardStatustxt;
    EntryList* Nametxt;
    QLineEdit* CustAddresstxt;
    QLineEdit* CustTeltxt;
    QDateEdit* DTReceive;
    QDateEdit* DTDel;
    QLineEdit* Destxt;
    QLineEdit* Serialnotxt;
    QComboBox* Devtxt;
    QComboBox* Modeltxt;
    QComboBox* Statustxt;
    QRadioButton* WorkOPT;
    QRadioButton* NoWorkOPT;
    QPlainTextEdit* Problemtxt;
    QPlainTextEdit* Mainttxt;
    QPlainTextEdit* Commenttxt;
    QLineEdit* Amounttxt;
    QLineEdit* Paytxt;
    QLineEdit* Remtxt;
    QCheckBox* PayedChk;
    QCheckBox* DelChk;

    QGroupBox* PaymentFrm;
    QComboBox* Paymenttxt;
    QLineEdit* Numbertxt;
    QLineEdit* Banktxt;
    QDateEdit* DTCheck;
    OwnerButton* ownerButton2;

    QFrame* Frame2;
    std::array<QCheckBox*, size_t(Component::Count)> partChecks{};
    std::array<QLineEdit*, size_t(Component::Count)> partTexts{};
    QCheckBox* CHAchk;
    QCheckBox* Batchk;
    QCheckBox* CABLEchk;
    QCheckBox* MASAchk;
    QCheckBox* InstallWinchk;
    QLineEdit* InstallWintxt;
    QCheckBox* InstallProgchk;
    QLineEdit* InstallProgtxt;
    OwnerButton* ownerButton6;

    QFrame* Frame10;
    QLineEdit* CNametxt;
    QLineEdit* Mobiletxt;
    QLineEdit* Addresstxt;
    OwnerButton* ownerButton34;
    OwnerButton* ownerButton35;
    OwnerButton* ownerButton36;

    OwnerButton* ownerButton5;
    OwnerButton* ownerButton25;
    OwnerButton* ownerButton7;
    OwnerButton* ownerButton9;

    QFrame* ExportFrm;
    OwnerButton* PrintBut;
    OwnerButton* ownerButton1;
    OwnerButton* ownerButton8;
    OwnerButton* SaveBut;
    OwnerButton* NewBut;
    OwnerButton* ownerButton4;
    OwnerButton* ownerButton10;
    QPushButton* LogOffBut;

    QTableWidget* FG;
    QLabel* TSlbl;
    QFrame* Frame4;
    QTableWidget* FG2;
    OwnerButton* ownerButton11;
    OwnerButton* ownerButton12;
    QLabel* picBarCode;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    QWidget* buildHeader();
    QWidget* buildDevice();
    QWidget* buildAccessories();
    QWidget* buildMoney();
    QWidget* buildNewCustomer();
    QWidget* buildButtons();
    QWidget* buildSales();
    void bindKeys();
    // Writes a name into the box: the entry of `id`, else the name with `id` as the card's customer
    // (one the list leaves out, inactive), or with none for id 0.
    void writeCustomerName(const QString& name, qint64 id);
    void selectDeviceEntry(int entry);
    // The placeholder, then the models of the type (none for 0); the placeholder selected.
    void fillModels(qint64 deviceType);
    void clearAccessories();
    void loadCard(qint64 id);
    void showRemaining();
    void validateCost();
    void refuse(const QString& text, QWidget* focus);

    int editMode_ = 0;
    qint64 openedId_ = 0;
    DocumentEdits* edits_ = nullptr;
    // The customer list, the documents' one party list: read when first shown or used, and again
    // only after a customer was saved.
    PartyChoice* customers_ = nullptr;
    QString oldChequeNo_;
    QImage barcode_;
    std::vector<qint64> RowIds;  // the invoice of each row of FG, 0 for one that is gone
};

}  // namespace tirvex
