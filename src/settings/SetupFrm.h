#pragma once

#include <QWidget>

#include "core/Forms.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTableWidget;

namespace tirvex {

class OwnerButton;
struct BackupFileEntry;

// The settings window, a child of the main window: five pages, one shown at a time. The company
// page keeps the company data, VAT rate, price-tax mode, currency words and logo; the guarantee
// page the texts printed on invoices and repair cards; the backup page carries its controls; the
// information page only shows.
class SetupFrm : public QWidget, public FormBase {
    Q_OBJECT
public:
    SetupFrm();
    void Form_Load() override;
    void Form_Unload() override;

    // Makes `page` (one of the four frames) the only visible page, as the openers do.
    void showOnly(QWidget* page);
    // The visible page; nullptr when none is.
    QWidget* shownPage() const;

    void PersonalBut_Click();
    void ownerButton1_Click();  // backup page
    void InfoBut_Click();
    void GuranteeBut_Click();
    void SellerBut_Click();      // the tax authority's details
    void ownerButton10_Click();  // close

    void ownerButton7_Click();  // save the company page
    void ownerButton2_Click();  // load a new logo
    void ownerButton6_Click();  // save the guarantee texts
    void SellerSave_Click();    // save the seller's details and the integration's switch

    void FGOrder();

    // The backup page.
    void Pathtxt_Change();
    void FG_Click();
    void ownerButton5_Click();  // the folder picker
    void SaveBut_Click();       // backup
    // How a backup the button started ended: made, declined at its question, or failed (its error
    // already shown).
    enum class BackupOutcome { Made, Declined, Failed };
    BackupOutcome runBackup();
    void ownerButton9_Click();  // close the period
    void ownerButton3_Click();  // restore
    void ownerButton4_Click();  // delete

    // Page buttons and close.
    OwnerButton* PersonalBut;
    OwnerButton* ownerButton1;
    OwnerButton* InfoBut;
    OwnerButton* GuranteeBut;
    OwnerButton* ownerButton10;

    // Company page.
    QFrame* LogoFrame;
    QLineEdit* Nametxt;
    QLineEdit* Addresstxt;
    QLineEdit* Teletxt;
    QLineEdit* Om1;
    QLineEdit* Om2;
    QLineEdit* TaxNotxt;
    QLineEdit* Tax_add;
    QRadioButton* Option9;
    QRadioButton* Option1;
    QCheckBox* ActiveRest;
    OwnerButton* ownerButton7;
    QLabel* LogoImg;
    QLabel* Logolbl;
    OwnerButton* ownerButton2;

    // Backup page.
    QFrame* BackupFrame;
    QLabel* Label7;
    QLineEdit* Pathtxt;
    OwnerButton* ownerButton5;
    QTableWidget* FG;
    OwnerButton* SaveBut;
    OwnerButton* ownerButton3;
    OwnerButton* ownerButton4;
    OwnerButton* ownerButton9;

    // Information page.
    QFrame* InfoFrame;

    // Guarantee texts page.
    QFrame* GuranteeFrm;
    QPlainTextEdit* Guranteetxt;
    QPlainTextEdit* MaintGuranteetxt;
    OwnerButton* ownerButton6;

    // The seller's details of the tax authority's documents, and the integration's switch.
    OwnerButton* SellerBut;
    QFrame* SellerFrm;
    QLineEdit* SellerIdtxt;
    QComboBox* SellerSchemeCmb;
    QLineEdit* Streettxt;
    QLineEdit* BuildingNotxt;
    QLineEdit* Districttxt;
    QLineEdit* Citytxt;
    QLineEdit* PostalCodetxt;
    QLineEdit* AdditionalNotxt;
    QCheckBox* EInvoicingChk;
    OwnerButton* SellerSave;

private:
    void fillSellerPage();
    void fillCompanyPage();
    // Lists the backup folder into the grid, the files restores kept beside them; false when the
    // folder holds no backup.
    bool fillBackupGrid(const QString& folder);
    bool fillBackupGrid(const QList<BackupFileEntry>& files);
    // The full path of the grid's current file; empty when no file row is current.
    QString chosenBackup() const;
    void showLogo(const QImage& picture);
};

}  // namespace tirvex
