/*
 * Shows a partner account's movements in a grid with a balance under it, and sorts, prints or
 * exports what the grid holds. Rows arrive by two paths: a changed date runs FillFG, which reads
 * the chosen account's movements, and the search button runs FillFG2, which builds a statement.
 * Both end in showRows, which clears the grid, fills it and writes the balance. Sorting and
 * printing read the cells back instead of querying again, so they work on what is shown. Form_Load
 * has to fill the account list before an account can be chosen.
 */
#include "statements/AccountsysFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QSignalBlocker>
#include <QTableWidget>
#include <algorithm>

#include "catalogue/BoxRules.h"
#include "controls/FormBehaviour.h"
#include "controls/FormParts.h"
#include "controls/LongestText.h"
#include "controls/OwnerButton.h"
#include "core/Amount.h"
#include "core/ExcelExport.h"
#include "core/Guarded.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "core/WindowRoutines.h"
#include "mainwindow/MenuEntries.h"
#include "money/VoucherListGrid.h"
#include "parties/AccountsFrm.h"
#include "parties/AccountsStore.h"
#include "parties/CustomerBalancePrint.h"
#include "parties/PartnerGrid.h"
#include "reports/ReportPrint.h"
#include "statements/PartnerStatement.h"

namespace tirvex {

namespace {

// The client area of the 11730 × 8505 twips window.
constexpr int kWidth = 11610;
constexpr int kHeight = 8010;
// Stands first in both combos, so index 0 means no choice; the handlers test for <= 0, which also
// covers the -1 of an empty box.
const QString kNoAccount = QStringLiteral("-- اختر --");
const QStringList kHeadings{QStringLiteral("التاريخ"), QStringLiteral("البيان"), QStringLiteral("مدين (قبض)"),
                            QStringLiteral("دائن (صرف)"), QStringLiteral("رقم السند")};
// One width per heading, in the same order; together 11000 of the grid's 11370.
const QList<int> kWidths{1500, 4500, 1500, 1500, 2000};

QLabel* caption(QWidget* parent, const char* name, const QString& text, int right, int top, int width) {
    auto* l = makeNamed<QLabel>(parent, name);
    l->setText(text);
    place(l, kWidth, right, top, width, 315);
    return l;
}

}  // namespace

AccountsysFrm::AccountsysFrm() {
    setObjectName(QStringLiteral("AccountsysFrm"));
    setWindowTitle(QStringLiteral("حساب الشركاء"));
    setLayoutDirection(Qt::RightToLeft);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    setFixedSize(twips(kWidth), twips(kHeight));

    ownerButton18 = captionButton(this, "ownerButton18", QStringLiteral("اضافة حساب جديد"));
    ownerButton27 = captionButton(this, "ownerButton27", QStringLiteral("بحث"));
    ownerButton26 = captionButton(this, "ownerButton26", QStringLiteral("طباعة"));
    ownerButton28 = captionButton(this, "ownerButton28", QStringLiteral("إلى اكسل"));
    ownerButton7 = captionButton(this, "ownerButton7", QStringLiteral("خروج"));
    int right = 120;
    // Each button starts 120 past the end of the one before: the first, 2160 wide, puts the second
    // at 120 + 2160 + 120 = 2400, and the next three follow at 3975, 5550 and 7125.
    for (OwnerButton* b : {ownerButton18, ownerButton27, ownerButton26, ownerButton28, ownerButton7}) {
        const int width = b == ownerButton18 ? 2160 : 1455;
        place(b, kWidth, right, 120, width, 495);
        right += width + 120;
    }
    ownerButton1 = captionButton(this, "ownerButton1", QString());
    ownerButton1->setToolTip(QStringLiteral("Print"));
    ownerButton1->hide();

    Label33 = caption(this, "Label33", QStringLiteral("اسم الحساب"), 120, 840, 1200);
    Accounttxt = makeNamed<QComboBox>(this, "Accounttxt");
    place(Accounttxt, kWidth, 1380, 840, 3600, 315);
    Label18 = caption(this, "Label18", QStringLiteral("من تاريخ"), 5160, 840, 840);
    DTFrom = MakePeriodPicker(this, "DTFrom");
    place(DTFrom, kWidth, 6060, 840, 1455, 315);
    ChkFrom = makeNamed<QCheckBox>(this, "ChkFrom");
    place(ChkFrom, kWidth, 7560, 870, 255, 255);
    Label5 = caption(this, "Label5", QStringLiteral("إلى تاريخ"), 7980, 840, 840);
    DTTo = MakePeriodPicker(this, "DTTo");
    place(DTTo, kWidth, 8880, 840, 1455, 315);
    Label10 = caption(this, "Label10", QStringLiteral("الترتيب حسب"), 120, 1320, 1200);
    Sorttxt = makeNamed<QComboBox>(this, "Sorttxt");
    place(Sorttxt, kWidth, 1380, 1320, 2400, 315);
    for (QComboBox* box : {Accounttxt, Sorttxt}) BoxRules::colour(box);

    FG = makePartnerGrid(this, "FG", {0, 2, 3, 4});
    place(FG, kWidth, 120, 1800, 11370, 5520);
    Label1 = caption(this, "Label1", QStringLiteral("الرصــيد :"), 120, 7440, 1200);
    Rasidlbl = caption(this, "Rasidlbl", QString(), 1380, 7440, 2400);
    holdLongestText(Rasidlbl, kLargestAmountText);
    // Keeps a minus sign in front of the amount although the window runs right to left.
    Rasidlbl->setLayoutDirection(Qt::LeftToRight);
    Rasidlbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label3 = caption(this, "Label3", QStringLiteral("0.00"), 3900, 7440, 1200);
    holdLongestText(Label3, kLargestAmountText);
    Label3->hide();

    setTabChain({Accounttxt, DTFrom, ChkFrom, DTTo, Sorttxt, FG});
    applyFormRules(this, {.enterMovesOn = true, .closeUnloads = true});

    connect(ownerButton18, &OwnerButton::Click, this, &AccountsysFrm::ownerButton18_Click);
    connect(ownerButton27, &OwnerButton::Click, this, &AccountsysFrm::FillFG2);
    connect(ownerButton26, &OwnerButton::Click, this, &AccountsysFrm::ownerButton1_Click);
    connect(ownerButton1, &OwnerButton::Click, this, &AccountsysFrm::ownerButton1_Click);
    connect(ownerButton28, &OwnerButton::Click, this, &AccountsysFrm::ownerButton28_Click);
    connect(ownerButton7, &OwnerButton::Click, this, &AccountsysFrm::ownerButton7_Click);
    // Form_Load sets both dates itself; without the flag that could run FillFG while the window is
    // still being set up.
    const auto dateChanged = [this] {
        if (!loading_) FillFG();
    };
    connect(DTFrom, &QDateEdit::dateChanged, this, dateChanged);
    connect(DTTo, &QDateEdit::dateChanged, this, dateChanged);
    // activated comes only from the user's choice, so Form_Load can reset the box without starting
    // a sort.
    connect(Sorttxt, qOverload<int>(&QComboBox::activated), this, &AccountsysFrm::Sorttxt_Click);
}

void AccountsysFrm::Form_Load() {
    loading_ = true;
    guarded([&] {
        CenterChildWithoutClose(this);
        const QDate today = Platform::instance().today();
        DTFrom->setDate(today);
        DTTo->setDate(today);
        Accounttxt->clear();
        Accounttxt->addItem(kNoAccount, qint64(0));
        // The id travels as item data, so two accounts of the same name stay apart in
        // chosenAccount.
        for (const PartnerAccount& a : PartnerAccountNames(db())) Accounttxt->addItem(a.name, a.id);
        Accounttxt->setCurrentIndex(0);
        Sorttxt->clear();
        Sorttxt->addItems({kNoAccount, QStringLiteral("التاريخ"), QStringLiteral("مدين"), QStringLiteral("دائن"),
                           QStringLiteral("المستخدم")});
        Sorttxt->setCurrentIndex(0);
        Rasidlbl->clear();
        FGOrder();
    });
    // Stands after the guarded block, not in it, so a load that broke off inside does not leave
    // the date pickers muted once guarded returns.
    loading_ = false;
}

void AccountsysFrm::FGOrder() {
    resetPartnerGrid(FG, kHeadings, kWidths);
    Rasidlbl->clear();
}

// 0 means that no single account is chosen. FillFG stops before passing it on, while FillFG2 hands
// it to BuildPartnerStatement.
qint64 AccountsysFrm::chosenAccount() const {
    return Accounttxt->currentIndex() <= 0 ? 0 : Accounttxt->currentData().toLongLong();
}

// With no rows the balance stays blank, as FGOrder left it, even if the caller passed one.
void AccountsysFrm::showRows(const std::vector<QStringList>& rows, std::optional<Currency> balance) {
    FGOrder();
    if (rows.empty()) return;
    fillPartnerGrid(FG, rows);
    Rasidlbl->setText(balance.value_or(PartnerGridBalance(rows)).toString());
}

// Both dates apply here whether or not ChkFrom is ticked. With no account chosen it returns before
// showRows, so grid and balance stay as they were.
void AccountsysFrm::FillFG() {
    guarded([&] {
        if (Accounttxt->currentIndex() <= 0) return;
        showRows(PartnerMovementRows(db(), chosenAccount(), DTFrom->date(), DTTo->date()));
    });
}

// Here ChkFrom decides: unticked, the statement is built without a period. The balance is taken
// from the statement, not from the cells.
void AccountsysFrm::FillFG2() {
    guarded([&] {
        const BusyCursor busy;
        std::optional<StatementPeriod> period;
        if (ChkFrom->isChecked()) period = StatementPeriod{DTFrom->date(), DTTo->date()};
        const Statement st = BuildPartnerStatement(db(), chosenAccount(), period);
        // The balance before the period, as its row carries it.
        if (period) Label3->setText(RoundedToCents(st.previous).toString());
        showRows(PartnerStatementRows(st), PartnerStatementBalance(st));
    });
}

void AccountsysFrm::Sorttxt_Click(int index) {
    if (index <= 0) {
        FillFG();
        return;
    }
    if (!FG->isEnabled() || index > 4) return;
    // Maps the chosen entry to a grid column: entry 1 sorts by column 0, entry 2 by column 2. The
    // check above keeps the index within these five slots.
    static constexpr int kColumns[] = {0, 0, 2, 3, 4};
    const int column = kColumns[index];
    // A copy of the cells is sorted and written back. Rows with equal cells keep their order, and
    // the balance is left alone because only the order changes.
    std::vector<QStringList> rows = partnerGridRows(FG);
    // The cells compare as text without regard to letter case: 1,000.00 comes before 200.00.
    std::stable_sort(rows.begin(), rows.end(), [column](const QStringList& a, const QStringList& b) {
        return a.value(column).compare(b.value(column), Qt::CaseInsensitive) < 0;
    });
    fillPartnerGrid(FG, rows);
    FG->setCurrentCell(0, column);
}

void AccountsysFrm::ownerButton18_Click() {
    guarded([] { forms().show<AccountsFrm>(ShowMode::Modal); });
}

void AccountsysFrm::ownerButton1_Click() {
    // An enabled grid is the sign that there are rows; sorting, printing and exporting all stop
    // without it.
    if (!FG->isEnabled()) return;
    reports::ReportPrint print;
    print.scratchTable = QStringLiteral("AccountsMoveRPT");
    print.columns = QStringList{QStringLiteral("ADate"), QStringLiteral("Description"), QStringLiteral("Debts"),
                                QStringLiteral("Demand")};
    // Cells follow the order of print.columns; column 4, the voucher number, is not printed.
    for (const QStringList& row : partnerGridRows(FG))
        print.rows.push_back({row.value(0), row.value(1), shownBalance(row.value(2)), shownBalance(row.value(3))});
    // A company block or logo that cannot be had leaves the layout's own; the report still shows.
    print.letterhead = false;
    // Title and total are fixed as text here and captured by value, so the fill callback does not
    // read the window when it runs.
    const QString title = QStringLiteral("حركة حساب الـ ") + Accounttxt->currentText();
    const QString total = FormatAmount(Rasidlbl->text());
    print.fill = [title, total](reports::Layout& layout, const reports::ReportRows&) {
        // Two separate blocks, so a failed company header does not keep the logo from being
        // placed.
        try {
            reports::fillLetterhead(layout, reports::readCompanyHeader(db()));
        } catch (const std::exception&) {
        }
        try {
            reports::placeLogo(layout);
        } catch (const std::exception&) {
        }
        layout.setCaption(QStringLiteral("Label10"), title);
        layout.setCaption(QStringLiteral("Totallbl"), total);
    };
    reports::printReport(QStringLiteral("AccountsRPT"), print);
}

void AccountsysFrm::ownerButton28_Click() {
    if (!FG->isEnabled()) return;
    ExportGridToExcel(FG, QStringLiteral("Export of Data"));
}

void AccountsysFrm::ownerButton7_Click() { forms().unload(this); }

void registerPartnerForms() { registerFormOpener<AccountsysFrm>(QStringLiteral("AccountsysFrm")); }

}  // namespace tirvex
