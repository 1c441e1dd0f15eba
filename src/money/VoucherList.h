#pragma once

#include <QString>
#include <QWidget>

#include "core/Forms.h"
#include "money/VoucherStore.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QModelIndex;
class QRadioButton;
class QTableView;

namespace tirvex {

class OwnerButton;
class VoucherListModel;

// The voucher list of a book: vouchers by pay kind and period, their total, the print, and a row
// click that opens the voucher for editing. QReceFrm and QPayFrm below are the two windows.
class VoucherListFrm : public QWidget, public FormBase {
    Q_OBJECT
public:
    explicit VoucherListFrm(VoucherBook book);
    void Form_Load() override;

    VoucherBook book() const { return book_; }
    QString formName() const;
    // The window's caption, also the print's title.
    QString caption() const;

    void FGOrder();
    void ownerButton1_Click();  // search
    void ownerButton7_Click();  // print
    void ownerButton2_Click();  // close
    void FG_Click(const QModelIndex& index);

    QRadioButton* Option5;  // all
    QRadioButton* Option1;  // cash
    QRadioButton* Option2;  // cheque
    QRadioButton* Option3;  // electronic payment
    QRadioButton* Option4;  // bank deposit / withdrawal
    QCheckBox* ChkFrom;
    QDateEdit* DTFrom;
    QDateEdit* DTTo;
    OwnerButton* ownerButton1;
    OwnerButton* ownerButton7;
    OwnerButton* ownerButton2;
    QTableView* FG;
    QLabel* TSlbl;
    QLineEdit* CustNametxt;  // hidden; the customer picker may write into it, the print title reads it

    VoucherListModel* model() const { return model_; }

private:
    void build();

    VoucherBook book_;
    VoucherListModel* model_;
};

class QReceFrm : public VoucherListFrm {
    Q_OBJECT
public:
    QReceFrm() : VoucherListFrm(VoucherBook::Receipt) {}
};

class QPayFrm : public VoucherListFrm {
    Q_OBJECT
public:
    QPayFrm() : VoucherListFrm(VoucherBook::Payment) {}
};

}  // namespace tirvex
