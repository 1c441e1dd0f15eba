#pragma once

// The widgets the customer and bank masters both have, under the same names, so the party card's
// pieces (PartyCardForm.h) and the tests reach them alike in either window.

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTableView;

namespace tirvex {

class OwnerButton;

struct PartyMasterWidgets {
    // The card.
    QLineEdit* Nametxt;
    QLineEdit* ContactPersontxt;
    QLineEdit* Addresstxt;
    QLineEdit* Citytxt;
    QLineEdit* PostCodetxt;
    QLineEdit* Countrytxt;
    QLineEdit* Phonetxt;
    QLineEdit* Faxtxt;
    QLineEdit* Mobiletxt;
    QLineEdit* Emailtxt;
    QLineEdit* VATtxt;
    QPlainTextEdit* Commenttxt;
    QCheckBox* ActiveCheck;
    QGroupBox* Frame2;  // the opening balance
    QRadioButton* Option1;
    QRadioButton* Option2;
    QLineEdit* Rasidtxt;

    // New, save, delete, choose, exit.
    OwnerButton* NewBut;
    OwnerButton* SaveBut;
    OwnerButton* DeleteBut;
    OwnerButton* ownerButton2;
    OwnerButton* ownerButton3;

    // The list, its search and its outputs.
    QLineEdit* NameSearchtxt;
    QComboBox* SearchFieldtxt;
    QCheckBox* Activeonlycheck;
    QCheckBox* Check1;  // those who owe
    QTableView* StaffFG;
    OwnerButton* ownerButton1;  // print the balances
    OwnerButton* ownerButton4;  // the export toggle
    QGroupBox* ExportFrm;
    OwnerButton* ownerButton5;
    OwnerButton* ownerButton6;
};

}  // namespace tirvex
