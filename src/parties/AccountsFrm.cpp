/*
 * Shows the partners' accounts in a grid and lets the user add, rename, delete, search and print
 * them. A click on a row puts its name in the name box and turns on edit mode; Save then renames
 * that account, while without edit mode it adds a new one. The chosen account is held as a row
 * number that AccountIds turns into a database id, so the selection has to end when the list is
 * rebuilt. PrepareForm clears the boxes and the selection, FillFG reads the list again, and a
 * completed save or delete finishes with both.
 */
#include "parties/AccountsFrm.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include "catalogue/BoxRules.h"
#include "controls/FormBehaviour.h"
#include "controls/FormParts.h"
#include "controls/OwnerButton.h"
#include "core/Amount.h"
#include "core/Guarded.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "parties/AccountsStore.h"
#include "parties/CustomerBalancePrint.h"
#include "parties/PartnerGrid.h"
#include "reports/ReportPrint.h"

namespace tirvex {

namespace {

// The form's width in twips. It sizes the window and is also passed with each control to place, so
// both must use this one value.
constexpr int kWidth = 7560;
const QStringList kHeadings{QStringLiteral("اسم الحساب"), QStringLiteral("الرصــيد")};
const QList<int> kWidths{4500, 2500};

}  // namespace

AccountsFrm::AccountsFrm() {
    setObjectName(QStringLiteral("AccountsFrm"));
    setWindowTitle(QStringLiteral("الشركاء"));
    setLayoutDirection(Qt::RightToLeft);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    setFixedSize(twips(kWidth), twips(6600));

    ownerButton18 = captionButton(this, "ownerButton18", QStringLiteral("جديد"));
    ownerButton20 = captionButton(this, "ownerButton20", QStringLiteral("حفظ"));
    ownerButton21 = captionButton(this, "ownerButton21", QStringLiteral("حذف"));
    ownerButton26 = captionButton(this, "ownerButton26", QStringLiteral("طباعة"));
    ownerButton6 = captionButton(this, "ownerButton6", QStringLiteral("خروج"));
    // The step of 1455 is a button's 1335 plus a gap of 120. The five buttons start at 120, 1575,
    // 3030, 4485 and 5940, so the last ends at 7275, inside the form's 7560.
    int right = 120;
    for (OwnerButton* b : {ownerButton18, ownerButton20, ownerButton21, ownerButton26, ownerButton6}) {
        place(b, kWidth, right, 120, 1335, 495);
        right += 1455;
    }
    NewBut = captionButton(this, "NewBut", QStringLiteral("جديد"));
    SaveBut = captionButton(this, "SaveBut", QStringLiteral("حفظ"));
    DeleteBut = captionButton(this, "DeleteBut", QStringLiteral("حذف"));
    ownerButton1 = captionButton(this, "ownerButton1", QString());
    ownerButton1->setToolTip(QStringLiteral("Print"));
    ownerButton4 = captionButton(this, "ownerButton4", QStringLiteral("خروج"));
    for (OwnerButton* b : {NewBut, SaveBut, DeleteBut, ownerButton1, ownerButton4}) b->hide();

    Label1 = makeNamed<QLabel>(this, "Label1");
    Label1->setText(QStringLiteral("اسم الحساب"));
    place(Label1, kWidth, 120, 840, 1335, 315);
    Nametxt = makeNamed<QLineEdit>(this, "Nametxt");
    place(Nametxt, kWidth, 1560, 840, 5760, 315);
    BoxRules::apply(Nametxt, BoxRules::Colour | BoxRules::SelectOnFocus);
    Label2 = makeNamed<QLabel>(this, "Label2");
    Label2->setText(QStringLiteral("بحث عن"));
    place(Label2, kWidth, 120, 1320, 1335, 315);
    NameSearchtxt = makeNamed<QLineEdit>(this, "NameSearchtxt");
    place(NameSearchtxt, kWidth, 1560, 1320, 5760, 315);
    StaffFG = makePartnerGrid(this, "StaffFG", {1});
    place(StaffFG, kWidth, 120, 1800, 7320, 4680);

    setTabOrder(Nametxt, NameSearchtxt);
    setTabOrder(NameSearchtxt, StaffFG);
    applyFormRules(this, {.enterMovesOn = true, .closeUnloads = true});

    connect(ownerButton18, &OwnerButton::Click, this, &AccountsFrm::NewBut_Click);
    connect(ownerButton20, &OwnerButton::Click, this, &AccountsFrm::SaveBut_Click);
    connect(ownerButton21, &OwnerButton::Click, this, &AccountsFrm::DeleteBut_Click);
    connect(ownerButton26, &OwnerButton::Click, this, &AccountsFrm::ownerButton1_Click);
    connect(ownerButton6, &OwnerButton::Click, this, &AccountsFrm::ownerButton6_Click);
    connect(NewBut, &OwnerButton::Click, this, &AccountsFrm::NewBut_Click);
    connect(SaveBut, &OwnerButton::Click, this, &AccountsFrm::SaveBut_Click);
    connect(DeleteBut, &OwnerButton::Click, this, &AccountsFrm::DeleteBut_Click);
    connect(ownerButton1, &OwnerButton::Click, this, &AccountsFrm::ownerButton1_Click);
    connect(ownerButton4, &OwnerButton::Click, this, &AccountsFrm::ownerButton6_Click);
    connect(NameSearchtxt, &QLineEdit::textChanged, this, &AccountsFrm::NameSearchtxt_Change);
    // Qt counts the grid's rows from 0, while the form's row numbers start at 1: a click on the
    // first account arrives as 0 and is passed on as 1.
    connect(StaffFG, &QTableWidget::cellClicked, this, [this](int row, int) { StaffFG_Click(row + 1); });
}

void AccountsFrm::Form_Load() {
    guarded([&] {
        // PrepareForm resets the grid, so the list has to be filled after it.
        PrepareForm();
        FillFG();
    });
}

// Returns the form to adding: the next Save creates an account. The visible delete button and its
// hidden twin are switched together, here and in StaffFG_Click.
void AccountsFrm::endSelection() {
    AccountEditMode = false;
    DeleteBut->setEnabled(false);
    ownerButton21->setEnabled(false);
}

void AccountsFrm::PrepareForm() {
    // Emptying the search box here is no search: the full list follows.
    preparing_ = true;
    Nametxt->clear();
    NameSearchtxt->clear();
    preparing_ = false;
    endSelection();
    StaffFGOrder();
}

void AccountsFrm::StaffFGOrder() { resetPartnerGrid(StaffFG, kHeadings, kWidths); }

// Serves both the full list, with an empty prefix, and the search. An empty result leaves the grid
// with its headings.
void AccountsFrm::showAccounts(const QString& prefix) {
    const std::vector<PartnerAccount> accounts = ListPartnerAccounts(db(), prefix);
    if (accounts.empty()) {
        StaffFGOrder();
        return;
    }
    // Ids are stored at their grid row number, with a zero slot at each end. Three accounts give
    // five entries: the ids at 1 to 3, zeros at 0 and 4.
    AccountIds.assign(accounts.size() + 2, 0);
    std::vector<QStringList> rows;
    rows.reserve(accounts.size());
    for (size_t i = 0; i < accounts.size(); ++i) {
        AccountIds[i + 1] = accounts[i].id;
        rows.push_back({accounts[i].name, accounts[i].balance.toString()});
    }
    fillPartnerGrid(StaffFG, rows);
}

void AccountsFrm::FillFG() { showAccounts(QString()); }

void AccountsFrm::NameSearchtxt_Change() {
    if (preparing_) return;
    guarded([&] {
        // The selection ends before the list changes, because the old row number would point at a
        // different account in the new one.
        Nametxt->clear();
        endSelection();
        showAccounts(NameSearchtxt->text());
    });
}

void AccountsFrm::StaffFG_Click(int gridRow) {
    guarded([&] {
        if (!StaffFG->isEnabled()) return;
        SelectedRow = gridRow;
        // Row 0 and rows past the id list name no account. The check also keeps the lookup below
        // within the vector.
        if (gridRow <= 0 || size_t(gridRow) >= AccountIds.size()) return;
        // The name is read from the database and not from the grid, so the box starts from what is
        // stored now.
        const std::optional<QString> name = PartnerAccountName(db(), AccountIds[size_t(gridRow)]);
        if (!name) return;
        Nametxt->setText(*name);
        DeleteBut->setEnabled(true);
        ownerButton21->setEnabled(true);
        AccountEditMode = true;
    });
}

void AccountsFrm::NewBut_Click() { Form_Load(); }

void AccountsFrm::SaveBut_Click() {
    guarded([&] {
        const QString name = Nametxt->text();
        if (name.isEmpty()) {
            showError(QStringLiteral("من فضلك أدخل اسم الحساب"));
            Nametxt->setFocus();
            return;
        }
        // Only adding checks for a name already in use. A refusal leaves the typed name in the
        // box, ready to be corrected.
        if (!AccountEditMode) {
            if (AddPartnerAccount(db(), name) == AccountAddResult::NameTaken) {
                showError(QStringLiteral("اسم الحساب ") + name + QStringLiteral(" موجود مسبقاً !"));
                Nametxt->setFocus();
                return;
            }
            showInfo(QStringLiteral("تم حفظ البيانات"));
        } else {
            RenamePartnerAccount(db(), AccountIds[size_t(SelectedRow)], name);
            showInfo(QStringLiteral("تم تعديل البيانات"));
        }
        PrepareForm();
        FillFG();
    });
}

void AccountsFrm::DeleteBut_Click() {
    guarded([&] {
        if (!AccountEditMode) return;
        if (!Platform::instance().ask(QStringLiteral("من فضلك أكد أمر الحذف ؟"))) return;
        // The id has to be looked up before FillFG, which rebuilds AccountIds.
        DeletePartnerAccount(db(), AccountIds[size_t(SelectedRow)]);
        showInfo(QStringLiteral("تم حذف البيانات"));
        PrepareForm();
        FillFG();
    });
}

void AccountsFrm::ownerButton1_Click() {
    if (!StaffFG->isEnabled()) return;
    reports::ReportPrint print;
    print.scratchTable = QStringLiteral("AccountsBalance");
    print.columns = QStringList{QStringLiteral("Name"), QStringLiteral("Balance")};
    // The rows come from the grid, so after a search the print covers the accounts found and not
    // the full list.
    for (const QStringList& row : partnerGridRows(StaffFG)) print.rows.push_back({row.value(0), shownBalance(row.value(1))});
    print.fill = [](reports::Layout& layout, const reports::ReportRows& rows) {
        const int balance = rows.columnIndex(QStringLiteral("Balance"));
        Currency total;
        // Tells a total of zero from no balance at all: 150 and -150 print a zero total, while
        // rows without a balance leave the label blank.
        bool any = false;
        for (const QVariantList& row : rows.rows) {
            if (balance < 0 || balance >= row.size() || row[balance].isNull()) continue;
            // Each balance is turned into Currency before it is added, so the sum is not built up
            // in floating point.
            total += Currency::fromDouble(row[balance].toDouble());
            any = true;
        }
        layout.setCaption(QStringLiteral("Totallbl"), any ? total.toString() : QString());
    };
    reports::printReport(QStringLiteral("AccountsBalanceRPT"), print);
}

void AccountsFrm::ownerButton6_Click() { forms().unload(this); }

}  // namespace tirvex
