/*
 * Runs the salary window: picking an employee reads his open incentives and deductions and his
 * fixed salary, an edit to an amount recomputes the net, and saving stores the payment and hands a
 * nonzero net to a voucher. The dates DT2From and DT2To have two roles, filtering the payments
 * grid FG2 and giving a saved payment its period, while DT1From and DT1To serve the commission
 * grid FG1. LoadFG keeps RowIds in step with the rows of FG2, and SelectedRow links a clicked row
 * to the id that a delete needs. The sums, the net and the database writes are left to the
 * functions of SalaryStore.
 */
#include "staff/PaymentsFrm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QSignalBlocker>
#include <QTableWidget>

#include "catalogue/BoxRules.h"
#include "controls/FormBehaviour.h"
#include "controls/FormParts.h"
#include "controls/LongestText.h"
#include "controls/OwnerButton.h"
#include "controls/OwnerButtonPicture.h"
#include "core/Amount.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "core/WindowRoutines.h"
#include "money/VoucherListGrid.h"
#include "money/VoucherPrefill.h"
#include "reports/FieldFormat.h"
#include "reports/ListExport.h"
#include "staff/SalaryStore.h"
#include "staff/StaffGrid.h"
#include "staff/StaffPrint.h"
#include "staff/StaffStore.h"

namespace tirvex {

namespace {

// Sizes are in twips. The outer size exceeds the client size by 120 across and 435 down; Form_Load
// sets the outer one, while the layout works from the client one.
constexpr int kWidth = 14820;
constexpr int kHeight = 9075;
constexpr int kClientWidth = 14700;
constexpr int kClientHeight = 8640;

const QString kPaymentDeletedText = QStringLiteral(
    "تم حذف الراتب وسداد الحوافز والخصومات المسجل معه. سند الصرف الذي كتب مع الراتب باق في السندات، "
    "احذفه من شاشة سندات الصرف إن لزم");
const QString kPaidAgainQuestion =
    QStringLiteral("صرف لهذا الموظف راتب عن فترة تتداخل مع هذه الفترة من قبل، هل تريد صرف راتب آخر ؟");

// The headings, the widths and the cells built in Option1_Click share one column order, so a
// column added or moved here must change in all three.
const QStringList kFG1Headings{QStringLiteral("الموظف"), QStringLiteral("المبيعات"), QStringLiteral("العمولة%"),
                               QStringLiteral("القيمة")};
const QList<int> kFG1Widths{2600, 1700, 0, 0};
// Same rule for the payments grid: its seven headings, seven widths and the cells pushed in LoadFG
// must stay in the same order.
const QStringList kFG2Headings{QStringLiteral("الموظف"),  QStringLiteral("من تاريخ"), QStringLiteral("إلى تاريخ"),
                               QStringLiteral("الراتب"),  QStringLiteral("الاضافات"), QStringLiteral("الخصم"),
                               QStringLiteral("صافي الراتب")};
const QList<int> kFG2Widths{2500, 1500, 1500, 1400, 1400, 1400, 1400};
const QString kChoose = QStringLiteral("-- Choose --");

// Controls are placed by their designed left edge on the right-to-left window.
void at(QWidget* w, int left, int top, int width, int height) {
    // The designed left edge is mirrored into a distance from the other side. The employee box,
    // left 10440 and width 2800, lands at x = 14700 - 10440 - 2800 = 1460 twips.
    w->setGeometry(twips(kClientWidth - left - width), twips(top), twips(width), twips(height));
}

QLabel* caption(QWidget* parent, const QString& text, int left, int top, int width) {
    auto* l = new QLabel(text, parent);
    at(l, left, top, width, 255);
    // AlignAbsolute keeps the text at the physical right edge; without it Qt swaps left and right
    // in a right-to-left layout.
    l->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    return l;
}

// A box amount read once: what ParseAmount reads, in the currency type.
Currency boxAmount(const QString& text) { return Currency::fromDouble(ParseAmount(text)); }

}  // namespace

PaymentsFrm::PaymentsFrm() {
    shapeStaffWindow(this, "PaymentsFrm", QStringLiteral("مرتبات العاملين"), kClientWidth, kClientHeight);
    // The widget pointers hold nothing until build has run, so the form rules and the connections
    // come after it. This order also means that the starting texts set in build do not call
    // NetSalary before the net label exists.
    build();
    applyFormRules(this, {.enterMovesOn = true});

    // The activated signal comes from a user's pick and not from setCurrentIndex, so code that
    // changes the entry must refresh the window itself, as Form_Load and SaveBut_Click do.
    connect(Doctortxt, &QComboBox::activated, this, [this] { Doctortxt_Click(); });
    // textChanged also fires when code sets a text, so the net follows the amounts filled in by
    // Doctortxt_Click as well as typed ones.
    for (QLineEdit* b : {Amounttxt, Tributetxt, Rebatetxt}) connect(b, &QLineEdit::textChanged, this, [this] { NetSalary(); });
    // A change of either date reloads the payments at once. The commission dates have no such
    // link, and FG1 waits for the search button.
    connect(DT2From, &QDateEdit::dateChanged, this, [this] { LoadFG(); });
    connect(DT2To, &QDateEdit::dateChanged, this, [this] { LoadFG(); });
    // Qt counts grid rows from 0, while FG2_Click and RowIds count data rows from 1.
    connect(FG2, &QTableWidget::cellClicked, this, [this](int row, int) { FG2_Click(row + 1); });
    connect(DeleteBut, &OwnerButton::Click, this, &PaymentsFrm::DeleteBut_Click);
    connect(SaveBut, &OwnerButton::Click, this, &PaymentsFrm::SaveBut_Click);
    connect(ownerButton7, &OwnerButton::Click, this, &PaymentsFrm::ownerButton7_Click);
    connect(ownerButton3, &OwnerButton::Click, this, &PaymentsFrm::ownerButton3_Click);
    connect(ownerButton8, &OwnerButton::Click, this, &PaymentsFrm::Option1_Click);
    connect(ownerButton1, &OwnerButton::Click, this, &PaymentsFrm::ownerButton1_Click);
    connect(ownerButton2, &OwnerButton::Click, this, &PaymentsFrm::ownerButton2_Click);
    // The window's export stays out of sight, as its design has it.
    new reports::ListExportPanel(this, reports::listExportWindow(QStringLiteral("PaymentsFrm")), {});
}

void PaymentsFrm::build() {
    caption(this, QStringLiteral("الموظف"), 10440, 120, 2800);
    Doctortxt = makeNamed<QComboBox>(this, "Doctortxt");
    at(Doctortxt, 10440, 360, 2800, 315);
    BoxRules::colour(Doctortxt);
    caption(this, QStringLiteral("من"), 9840, 360, 500);
    DT2From = MakePeriodPicker(this, "DT2From");
    at(DT2From, 8520, 360, 1300, 315);
    caption(this, QStringLiteral("إلى"), 9840, 1080, 500);
    DT2To = MakePeriodPicker(this, "DT2To");
    at(DT2To, 8520, 1080, 1300, 315);

    const auto amountBox = [&](const char* name, const QString& label, int left) {
        caption(this, label, left, 960, 1400);
        auto* b = makeNamed<QLineEdit>(this, name);
        b->setText(QStringLiteral("0"));
        at(b, left, 1200, 1400, 315);
        keepAmountKeys(b);
        return b;
    };
    Amounttxt = amountBox("Amounttxt", QStringLiteral("الراتب"), 12960);
    BoxRules::apply(Amounttxt, BoxRules::Colour | BoxRules::SelectOnFocus);
    // The subtracted offsets keep the three boxes, each 1400 wide, from overlapping: deductions
    // span 10040 to 11440, incentives 11520 to 12920 and the salary 12960 to 14360.
    Tributetxt = amountBox("Tributetxt", QStringLiteral("العمولة + الحوافز"), 11880 - 360);
    Rebatetxt = amountBox("Rebatetxt", QStringLiteral("الخصومات/السلف"), 10440 - 400);
    caption(this, QStringLiteral("صافي الراتب :"), 13260, 1800, 1300);
    TotalPricelbl = makeNamed<QLabel>(this, "TotalPricelbl");
    TotalPricelbl->setText(QStringLiteral("0.00"));
    at(TotalPricelbl, 11180, 1800, 2000, 300);
    holdLongestText(TotalPricelbl, kLargestAmountText);

    caption(this, QStringLiteral("المدفوعات خلال الفترة المحددة"), 6120, 2280, 8535);
    FG2 = makeStaffGrid(this, "FG2");
    at(FG2, 6120, 2520, 8535, 6015);
    caption(this, QStringLiteral("من"), 4500, 480, 400);
    DT1From = MakePeriodPicker(this, "DT1From");
    at(DT1From, 3240, 480, 1300, 315);
    caption(this, QStringLiteral("إلى"), 3100, 480, 400);
    DT1To = MakePeriodPicker(this, "DT1To");
    at(DT1To, 1800, 480, 1300, 315);
    caption(this, QStringLiteral("العمولة على المبيعات"), 120, 2280, 5895);
    FG1 = makeStaffGrid(this, "FG1");
    at(FG1, 120, 2520, 5895, 6015);

    ownerButton7 = captionButton(this, "ownerButton7", QStringLiteral("جديد"));
    SaveBut = captionButton(this, "SaveBut", QStringLiteral("حفظ"));
    DeleteBut = captionButton(this, "DeleteBut", QStringLiteral("حذف"));
    ownerButton3 = captionButton(this, "ownerButton3", QStringLiteral("خروج"));
    int y = 120;
    // The buttons stack at tops 120, 720, 1320 and 1920; at 495 high, each leaves a gap of 105
    // before the next.
    for (OwnerButton* b : {ownerButton7, SaveBut, DeleteBut, ownerButton3}) {
        at(b, 6120, y, 1215, 495);
        y += 600;
    }
    ownerButton8 = captionButton(this, "ownerButton8", QString());
    at(ownerButton8, 3240, 1080, 600, 600);
    ShowButtonPicture(ownerButton8, ButtonPicture::Search, QStringLiteral("بحث"));
    ownerButton1 = captionButton(this, "ownerButton1", QString());
    at(ownerButton1, 2160, 1080, 600, 600);
    ShowButtonPicture(ownerButton1, ButtonPicture::Print, QStringLiteral("طباعة"));
    ownerButton2 = captionButton(this, "ownerButton2", QString());
    at(ownerButton2, 8160, 1680, 600, 600);
    ShowButtonPicture(ownerButton2, ButtonPicture::Print, QStringLiteral("طباعة"));
    ownerButton5 = captionButton(this, "ownerButton5", QString());
    at(ownerButton5, 7440, 1680, 600, 600);
    ShowButtonPicture(ownerButton5, ButtonPicture::ExportPanel, QStringLiteral("Export as "));
    ExportFrm = makeNamed<QFrame>(this, "ExportFrm");
    at(ExportFrm, 7440, 2280, 2040, 480);
    ownerButton4 = captionButton(ExportFrm, "ownerButton4", QStringLiteral("XML"));
    // Positions here count from the frame's own edge, so the helper that mirrors across the window
    // is not used: it would give x = 14700 - 60 - 900 = 13740, far outside a frame 2040 wide.
    ownerButton4->setGeometry(twips(60), twips(60), twips(900), twips(360));
    ownerButton6 = captionButton(ExportFrm, "ownerButton6", QStringLiteral("HTML"));
    ownerButton6->setGeometry(twips(1080), twips(60), twips(900), twips(360));
}

// Returns the window to its starting state, and also serves the new button. It can run repeatedly
// because the grids are reset and the employee list is cleared before being filled again.
void PaymentsFrm::Form_Load() {
    RunGuarded([&] {
        SetChildWindowSize(this, QSize(twips(kWidth), twips(kHeight)));
        CenterChildWithoutClose(this);
        // Both boxes stay locked until an employee with an open amount is picked; showBox then
        // unlocks them one by one.
        Tributetxt->setReadOnly(true);
        Rebatetxt->setReadOnly(true);
        const QDate today = Platform::instance().today();
        for (QDateEdit* d : {DT1From, DT1To, DT2From, DT2To}) {
            // Without the blocker, each change of a DT2 date would reload the payments while the
            // other date may still hold its old value. The list is loaded once, by the
            // Doctortxt_Click call at the end.
            const QSignalBlocker block(d);
            d->setDate(today);
        }
        DT1From->setEnabled(true);
        DT1To->setEnabled(true);
        for (QLineEdit* b : {Amounttxt, Tributetxt, Rebatetxt}) b->setText(QStringLiteral("0"));
        FG1Order();
        FG2Order();
        Doctortxt->clear();
        // This entry must stay first: chosenEmployee reads index 0 as no employee.
        Doctortxt->addItem(kChoose, qint64(0));
        for (const EmployeeEntry& e : employeeEntries(db())) Doctortxt->addItem(e.name, e.id);
        Doctortxt->setCurrentIndex(0);
        Doctortxt_Click();
    });
}

qint64 PaymentsFrm::chosenEmployee() const {
    const int i = Doctortxt->currentIndex();
    // Both index -1, an empty selection, and index 0 give id 0. LoadFG passes that 0 on to list
    // the payments of all employees, while SaveBut_Click refuses it.
    return i <= 0 ? 0 : Doctortxt->itemData(i).toLongLong();
}

void PaymentsFrm::showBox(QLineEdit* box, Currency open) {
    // Only an amount above zero can be edited. A zero or negative balance, as when more was
    // settled than recorded, shows as 0 and is locked, so nothing can be settled against it.
    if (open > Currency()) {
        box->setText(reports::plainNumberText(open.toDouble()));
        box->setReadOnly(false);
    } else {
        box->setText(QStringLiteral("0"));
        box->setReadOnly(true);
    }
}

void PaymentsFrm::Doctortxt_Click() {
    RunGuarded([&] {
        // The list is refreshed even when no employee is chosen, and then covers everyone; the
        // amounts are read only for a real employee.
        LoadFG();
        const qint64 id = chosenEmployee();
        if (id == 0) return;
        // The incentives box takes no share of the sales: what it holds is settled as ledger
        // incentive on save, so a commission there would swallow later incentives.
        const SalaryPick pick = readSalaryPick(db(), id);
        showBox(Tributetxt, pick.incentives);
        showBox(Rebatetxt, pick.deductions);
        Amounttxt->setText(FormatAmount(pick.fixSalary));
    });
}

void PaymentsFrm::NetSalary() {
    const Currency salary = boxAmount(Amounttxt->text());
    // A zero salary shows 0 whatever the other boxes hold, so incentives alone never make a net.
    if (salary == Currency()) {
        TotalPricelbl->setText(QStringLiteral("0"));
        return;
    }
    TotalPricelbl->setText(salaryNet(salary, boxAmount(Rebatetxt->text()), boxAmount(Tributetxt->text())).toString());
}

void PaymentsFrm::FG1Order() { resetGrid(FG1, kFG1Headings, kFG1Widths); }

void PaymentsFrm::FG2Order() {
    resetGrid(FG2, kFG2Headings, kFG2Widths);
    SelectedRow = 0;
}

void PaymentsFrm::LoadFG() {
    RunGuarded([&] {
        // A reload may put another payment on the same row, so the earlier selection is dropped
        // before the query runs.
        SelectedRow = 0;
        const std::vector<PaymentRow> rows = paymentsWithin(db(), chosenEmployee(), DT2From->date(), DT2To->date());
        if (rows.empty()) {
            FG2Order();
            return;
        }
        // Slot 0 is a filler so that a grid row number indexes its id directly. Three payments
        // give five slots, with the ids in 1 to 3 and zeros at both ends.
        RowIds.assign(rows.size() + 2, 0);
        std::vector<QStringList> cells;
        cells.reserve(rows.size());
        const QString slash = QStringLiteral("yyyy/MM/dd");
        for (size_t r = 0; r < rows.size(); ++r) {
            const PaymentRow& p = rows[r];
            RowIds[r + 1] = p.id;
            cells.push_back({p.employee, p.from.toString(slash), p.to.toString(slash), FormatAmount(p.amount),
                             FormatAmount(p.tribute), FormatAmount(p.rebate), FormatAmount(p.safi)});
        }
        fillGrid(FG2, cells);
    });
}

void PaymentsFrm::Option1_Click() {
    RunGuarded([&] {
        DT1From->setEnabled(true);
        DT1To->setEnabled(true);
        FG1Order();
        bool anyCommissioned = false;
        const std::vector<CommissionRow> rows = commissionView(db(), DT1From->date(), DT1To->date(), &anyCommissioned);
        // With no commission-paid staff the grid stays as FG1Order left it. When such staff exist
        // but have no net sales, the grid is enabled, which lets ownerButton1_Click get past its
        // own check and print.
        if (!anyCommissioned) return;
        if (rows.empty()) {
            FG1->setEnabled(true);
            return;
        }
        std::vector<QStringList> cells;
        for (const CommissionRow& r : rows)
            cells.push_back({r.name, r.sales.toString(), reports::plainNumberText(r.percent), r.commission.toString()});
        fillGrid(FG1, cells);
    });
}

void PaymentsFrm::FG2_Click(int gridRow) {
    if (!FG2->isEnabled() || gridRow < 1) return;
    SelectedRow = gridRow;
}

void PaymentsFrm::DeleteBut_Click() {
    RunGuarded([&] {
        if (!Platform::instance().ask(QStringLiteral("من فضلك أكد أمر الحذف ؟"))) return;
        // Worked out before LoadFG, which sets SelectedRow back to 0. Without a selection, a
        // confirmed delete just reloads the list and shows no message.
        const bool chosen = SelectedRow > 0 && SelectedRow < int(RowIds.size());
        if (chosen) deletePayment(db(), RowIds[size_t(SelectedRow)]);
        LoadFG();
        if (chosen) showInfo(kPaymentDeletedText);
    });
}

// Checks come first and writes last, so a refusal or a declined question leaves the boxes as
// typed. A failed savePayment throws past the voucher and the clearing below, and the entry stays
// on screen.
void PaymentsFrm::SaveBut_Click() {
    RunGuarded([&] {
        const qint64 staffId = chosenEmployee();
        if (staffId == 0) {
            showError(QStringLiteral("من فضلك اختر الموظف من القائمة"));
            Doctortxt->setFocus();
            return;
        }
        // Each box read once into the currency type; a text beyond its range is refused.
        SalaryPayment p;
        // Pairing each box with its target lets the loop put the focus on the very box whose text
        // was refused.
        const std::pair<QLineEdit*, Currency*> boxes[] = {{Amounttxt, &p.amount}, {Tributetxt, &p.tribute}, {Rebatetxt, &p.rebate}};
        for (const auto& [box, value] : boxes) {
            *value = Currency::fromAmountText(box->text());
            if (!value->isValid()) {
                showError(AmountOutOfRangeMessage());
                box->setFocus();
                return;
            }
        }
        if (!(p.amount > Currency())) {
            showError(QStringLiteral("يجب أن يكون الراتب > 0"));
            Amounttxt->setFocus();
            return;
        }
        p.staffId = staffId;
        p.from = DT2From->date();
        p.to = DT2To->date();
        // The net is taken from the label that NetSalary keeps current, so the stored figure is
        // the one the user saw.
        p.net = boxAmount(TotalPricelbl->text());
        if (paidWithin(db(), p.staffId, p.from, p.to) && !Platform::instance().ask(kPaidAgainQuestion)) return;
        savePayment(db(), p);
        // A net of exactly 0, as when deductions equal salary plus incentives, is saved without
        // opening a voucher. The employee's name is read from the combo here, so this must run
        // before the combo is reset.
        if (p.net != Currency()) {
            DocumentHandOver paid;
            paid.caller = VoucherCaller::Salary;
            paid.partyName = Doctortxt->currentText();
            paid.total = p.net.toString();
            OpenVoucherFor(paid);
        }
        // Saved means saved: the employee and his amounts go, so a second press pays nothing twice.
        Doctortxt->setCurrentIndex(0);
        // Resetting the combo by code does not run Doctortxt_Click, so the amounts, the locks and
        // the list are renewed by hand. Setting the salary to 0 also brings the net label back to
        // 0.
        for (QLineEdit* b : {Amounttxt, Tributetxt, Rebatetxt}) b->setText(QStringLiteral("0"));
        Tributetxt->setReadOnly(true);
        Rebatetxt->setReadOnly(true);
        LoadFG();
    });
}

void PaymentsFrm::ownerButton7_Click() { Form_Load(); }

void PaymentsFrm::ownerButton3_Click() { forms().unload(this); }

void PaymentsFrm::ownerButton1_Click() {
    if (!FG1->isEnabled()) return;
    PrintCommissions(reports::gridText(*FG1->model()));
}

void PaymentsFrm::ownerButton2_Click() {
    if (!FG2->isEnabled()) return;
    PrintPayments(reports::gridText(*FG2->model()), DT2From->date(), DT2To->date());
}

}  // namespace tirvex
