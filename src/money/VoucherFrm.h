#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <utility>

#include "catalogue/EntryList.h"
#include "controls/PlainDialog.h"
#include "core/Forms.h"
#include "money/VoucherStore.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace tirvex {

class OwnerButton;
class PartyChoice;

// The receipt and the payment voucher: one design, shown modally. ReceFrm and PayFrm below are
// the two forms; what differs between them comes from the book.
class VoucherFrm : public PlainDialog, public FormBase {
    Q_OBJECT
public:
    explicit VoucherFrm(VoucherBook book);
    void Form_Load() override;
    void Form_Unload() override;

    VoucherBook book() const { return book_; }
    // "ReceFrm" / "PayFrm": the form's name and the tag its pickers route by.
    QString formName() const;

    // The pickers of the parties not built into the program yet: each shows its window modally
    // (PickerCaller set) and returns the id chosen, 0 for none. Unset: the "..." button is greyed
    // for that kind.
    struct Pickers {
        std::function<qint64()> expenseItem, bank;
    };
    static Pickers& pickers();
    // The voucher finder of each book, once it exists.
    static std::function<void()>& finder(VoucherBook book);

    void Custkindtxt_Click();
    void ownerButton5_Click();  // "..."
    void ownerButton1_Click();  // search
    void ownerButton2_Click();  // exit
    void NewBut_Click();
    void SaveBut_Click();
    void PrintBut_Click();

    // Fills the form with a stored voucher for editing, as the finders and lists do; false when the
    // number is not stored.
    bool LoadStored(const QString& number);
    // The party a caller hands over, by id under its name, shown at once: the list is read when used.
    void showParty(qint64 id, const QString& name);
    // The party box's list, read when first used after a kind change or a save of a party of its kind.
    PartyChoice& names() const { return *names_; }

    QLabel* ReceNotxt;
    QDateEdit* ReceDate;
    QComboBox* Custkindtxt;
    QLabel* Label4;
    EntryList* CustNametxt;
    OwnerButton* ownerButton5;
    QLineEdit* Amounttxt;
    QComboBox* Paymenttxt;
    QLineEdit* Numbertxt;
    QComboBox* Banktxt;
    QDateEdit* DTCheck;
    QPlainTextEdit* Detailtxt;
    OwnerButton* NewBut;
    OwnerButton* SaveBut;
    OwnerButton* PrintBut;
    OwnerButton* ownerButton1;
    OwnerButton* ownerButton2;

private:
    // The stored bank chosen in Banktxt; one the master no longer has is listed for this voucher.
    void showStoredBank(const QString& bank);
    void build();
    void loadStep();
    void fillNames(int kind);
    void updatePickerButton();
    // A loaded voucher paid through a bank that names none (a carried balance) shows as such and
    // keeps its party kind, pay kind and bank: no edit routes it through a drawer or a bank.
    void showNoBank(bool noBank, int payKind);
    // The pay kind the save stores: the list's, or the loaded one while the list shows none.
    int payKind() const;
    Voucher collect() const;

    VoucherBook book_;
    PartyChoice* names_ = nullptr;
    std::optional<int> keptPayKind_;  // a stored pay kind the list has no entry for (a cleared cheque)
    bool noBank_ = false;   // the loaded voucher names no bank: see showNoBank
    // The loaded voucher's amount as stored, and as its box showed it: kept while the box is not changed.
    std::optional<std::pair<QString, double>> loadedAmount_;
};

class ReceFrm : public VoucherFrm {
    Q_OBJECT
public:
    ReceFrm() : VoucherFrm(VoucherBook::Receipt) {}
};

class PayFrm : public VoucherFrm {
    Q_OBJECT
public:
    PayFrm() : VoucherFrm(VoucherBook::Payment) {}
};

}  // namespace tirvex
