#pragma once

#include <QWidget>

#include "core/Forms.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace tirvex {

class OwnerButton;

// "رصيد أول المدة للخزينة": the cash drawer's opening balance, row 1 of CashDrawer, with its side.
class BoxRasidFrm : public QWidget, public FormBase {
    Q_OBJECT
public:
    BoxRasidFrm();
    void Form_Load() override;

    void SaveBut_Click();
    void DeleteBut_Click();

    QLabel* Label7;
    QLineEdit* Rasidtxt;
    QRadioButton* Option1;  // "مدين"
    QRadioButton* Option2;  // "دائن"
    OwnerButton* SaveBut;
    OwnerButton* DeleteBut;

private:
    void selectSide(int md);

    QButtonGroup* sides_;
};

// Registers the cash drawer and cheque windows with their menu and shortcut entries.
void registerCashForms();

}  // namespace tirvex
