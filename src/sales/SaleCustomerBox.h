#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

#include "catalogue/EntryList.h"

class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tirvex {

class OwnerButton;
class PartyChoice;

// The customer of a sales invoice: the editable customer list with its balance, the look-up by
// mobile number with its keypad, the customer picker, the quick add of a new customer and the
// links to the customer's statement and sales chart.
//
// The box keeps the form's own customer id (customerId()): other windows that reset the
// process-wide SelectedPartyId (the customer window, the statement window) do not change it. Its
// list is the documents' one party list (PartyChoice): read when first shown or used, and again
// only after a customer was saved, never at a reset.
// The picker writes the chosen name into CustNametxt as a child of the window named
// "SellComputerFrm" that holds the box.
//
// The quick-add panel Frame10 and the keypad Frame7 start as hidden children of the box; the form
// may move them (setParent) to where its screen shows them.
class SaleCustomerBox : public QWidget {
    Q_OBJECT
public:
    // What another document form makes of the box.
    struct Options {
        // The window the picker hands the chosen name to, and the picker's tag for it.
        QString formName = QStringLiteral("SellComputerFrm");
        QString pickerTag = QStringLiteral("Sales");
        // The mobile look-up with its keypad, the quick add and the statement and chart links.
        bool extras = true;
        // A customer picked in the customer window or found by mobile whom the list leaves out
        // (inactive) keeps his id with his name; otherwise the name stays without a customer.
        bool keepPickedId = false;
    };

    explicit SaleCustomerBox(QWidget* parent = nullptr);
    SaleCustomerBox(QWidget* parent, Options options);
    ~SaleCustomerBox() override;

    // The reset: entry 0 ("-- اختر --") is selected, so the id is 0 and the balance 0.00. The list
    // ("-- اختر --", then the active customers by name) is read only when it was never read or a
    // customer changed since, when it is next shown or used.
    void refill();
    PartyChoice& parties() const { return *parties_; }

    qint64 customerId() const { return customerId_; }
    // The customer whose name the box shows, 0 while its text is a typed one that names no entry:
    // what a document is stored on, never the customer picked before the typing.
    qint64 shownCustomerId() const;
    QString customerName() const;
    // An entry of the list stands chosen (not the placeholder, not a typed text matching none).
    bool hasChosenCustomer() const;
    // Writes the name into the box's text: the entry of exactly that name is selected, of equal
    // names the last one (a pick from the list keeps its own entry).
    void selectCustomerByName(const QString& name);
    // The customer of that id (F2, an opened invoice): its entry, or its name with its id when the
    // list leaves it out (inactive). An id with no customer row changes nothing.
    void selectCustomerById(qint64 id);
    // The customer a stored document names: as selectCustomerById, and one whose row is gone stays the
    // document's by his id, under the name of a deleted customer.
    void showStoredCustomer(qint64 id);

    QString creditDueText() const;
    // The balance of a customer, written to Creditlbl.
    void CreditDue(qint64 customerId);
    // The balance as Creditlbl shows it: "#,##0.00", negative while the customer owes the shop.
    static QString CreditDueText(qint64 customerId);

    // Keys pressed in CustNametxt and ownerButton5 go to the form's key handler first. A true
    // answer (a key the handler acted on) stops the key there, so that it neither reaches the
    // control nor travels on to the form's own key handling; false lets the control have it.
    void setKeyForwarder(std::function<bool(QKeyEvent*)> forwarder) { keyForwarder_ = std::move(forwarder); }

    QFrame* quickAddPanel() const { return Frame10; }
    QFrame* keypadPanel() const { return Frame7; }

    // Handlers (the list's own typing match is EntryList's).
    void CustNametxt_Click();
    void ownerButton5_Click();   // customer picker (F3)
    void ownerButton25_Click();  // look-up by mobile
    void ownerButton29_Click();  // quick-add panel
    void ownerButton30_Click();  // quick add: save
    void ownerButton31_Click();  // quick add: hide
    void ownerButton22_Click();  // keypad
    void AddDigit1(const QString& digit);
    void cmdZero_Click();
    void cmdClear_Click();
    void Command4_Click();       // keypad "Go"
    void Label35_Click();        // statement
    void Label36_Click();        // rating chart

    // Header controls.
    QLabel* Label17;
    EntryList* CustNametxt;
    OwnerButton* ownerButton5;
    OwnerButton* ownerButton29;
    OwnerButton* ownerButton22;
    QLabel* Label34;
    QLineEdit* CustBarCodetxt;
    OwnerButton* ownerButton25;
    QLabel* Label31;
    QLabel* Creditlbl;
    QLabel* Label35;
    QLabel* Label36;

    // Quick-add panel.
    QFrame* Frame10;
    QLabel* Label45;
    QLineEdit* Nametxt;
    QLineEdit* Mobiletxt;
    QLineEdit* Addresstxt;
    QLineEdit* novaluetxt;
    OwnerButton* ownerButton30;
    OwnerButton* ownerButton31;

    // Keypad.
    QFrame* Frame7;
    QPushButton* cmdDigit[10];  // cmdZero .. cmdNine
    QPushButton* cmdClear;
    QPushButton* Command4;

    // As wide as its shown controls reach from its right edge, so a layout never cuts them.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void customerChanged(qint64 customerId);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildHeader();
    void buildQuickAdd();
    void buildKeypad();
    void setCustomerId(qint64 id);
    // The name as the box's text with no customer chosen: id 0, balance 0.00, the save asks.
    void showNoCustomerAs(const QString& name);
    // After the customer window: its choice by id, else the customer chosen before.
    void showPickerChoice(qint64 picked, qint64 before, const QString& shown);
    // Algorithm of the mobile look-up, shared by the search button and the keypad's "Go".
    void searchMobile();
    void toggleKeypad();
    int reach() const;
    void placeBeside(QFrame* panel, QWidget* anchor);

    Options options_;
    // Each direct control's place in the design width; resizing keeps them at the right edge.
    std::vector<std::pair<QWidget*, QRect>> designed_;
    qint64 customerId_ = 0;
    PartyChoice* parties_ = nullptr;
    std::function<bool(QKeyEvent*)> keyForwarder_;
};

}  // namespace tirvex
