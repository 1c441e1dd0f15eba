/*
 * Keeps the dated incentives and deductions of one employee at a time: picking him lists his rows
 * for the chosen period with their totals, and a click on a row loads it for editing or deletion.
 * selectedEntry_ holds the chosen employee's list index; EditMode, loadedId_ and loadedSettlement_
 * describe the loaded row. Settlement rows are listed with negated amounts, and only their
 * employee, date and text can be edited. Saving and deleting go through LedgerStore and then call
 * Form_Load, which returns the window to an empty new line.
 */
#include "staff/MasrofFrm.h"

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
#include "controls/ListPick.h"
#include "controls/LongestText.h"
#include "controls/OwnerButton.h"
#include "controls/OwnerButtonPicture.h"
#include "core/Guarded.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "core/WindowRoutines.h"
#include "money/VoucherListGrid.h"
#include "reports/FieldFormat.h"
#include "reports/ListExport.h"
#include "staff/LedgerStore.h"
#include "staff/StaffGrid.h"
#include "staff/StaffPrint.h"
#include "staff/StaffStore.h"

namespace tirvex {

namespace {

const QString kTitle = QStringLiteral("Halverna - HLVN");
// Outer window size in twips, given to SetChildWindowSize on loading; the smaller client size
// below is the area the controls are laid out in.
constexpr int kWidth = 9465;
constexpr int kHeight = 8040;
constexpr int kClientWidth = 9345;
constexpr int kClientHeight = 7560;
const QStringList kHeadings{QStringLiteral("الموظف"), QStringLiteral("الحوافز"), QStringLiteral("الخصومات/السلف"),
                            QStringLiteral("البيان"), QStringLiteral("التاريخ")};
const QList<int> kWidths{2000, 1300, 1900, 2000, 1500};
const QString kDay = QStringLiteral("yyyy/MM/dd");

QLabel* caption(QWidget* parent, int parentWidth, const char* name, const QString& text, int right, int top, int width) {
    auto* l = makeNamed<QLabel>(parent, name);
    l->setText(text);
    place(l, parentWidth, right, top, width, 300);
    l->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    return l;
}

// A total or amount as the list shows it: the shortest plain text, never "-0".
QString plain(Currency c) { return reports::plainNumberText(c.toDouble() + 0.0); }

// Shared by FillFG and by build(), which uses it to measure the longest line the label may have to
// show.
QString totalsLine(Currency incentives, Currency deductions) {
    return QStringLiteral("إجمالي الحوافز  :  ") + plain(incentives) + QStringLiteral("  إجمالي الخصومات  :  ") +
           plain(deductions);
}

}  // namespace

MasrofFrm::MasrofFrm() {
    shapeStaffWindow(this, "MasrofFrm", QStringLiteral("الحوافز و الخصومات"), kClientWidth, kClientHeight);
    // Creates the controls, so it has to run before the form rules and the connections, which use
    // them.
    build();
    applyFormRules(this, {.enterMovesOn = true});
    connect(Categorytxt, &QComboBox::editTextChanged, this, [this] { Categorytxt_Change(); });
    // Needed beside editTextChanged: picking a namesake, or the same employee again, leaves the
    // text equal and raises no text change. The index passed here tells which entry was meant.
    connect(Categorytxt, &QComboBox::activated, this, [this](int i) {
        selectedEntry_ = i;
        Categorytxt_Click();
    });
    connect(FG, &QTableWidget::cellClicked, this, [this](int row, int) { FG_Click(row + 1); });
    connect(SaveBut, &OwnerButton::Click, this, &MasrofFrm::SaveBut_Click);
    connect(NewBut, &OwnerButton::Click, this, &MasrofFrm::NewBut_Click);
    connect(DeleteBut, &OwnerButton::Click, this, &MasrofFrm::DeleteBut_Click);
    connect(ownerButton3, &OwnerButton::Click, this, &MasrofFrm::ownerButton3_Click);
    connect(ownerButton2, &OwnerButton::Click, this, &MasrofFrm::FillFG);
    connect(ownerButton1, &OwnerButton::Click, this, &MasrofFrm::ownerButton1_Click);
}

void MasrofFrm::build() {
    const int W = kClientWidth;
    caption(this, W, "Label11", QStringLiteral("الموظف"), 120, 120, 1300);
    Categorytxt = makeNamed<QComboBox>(this, "Categorytxt");
    Categorytxt->setEditable(true);
    Categorytxt->setInsertPolicy(QComboBox::NoInsert);
    Categorytxt->setCompleter(nullptr);
    place(Categorytxt, W, 1440, 120, 3000, 315);
    BoxRules::colour(Categorytxt);
    caption(this, W, "Label13", QStringLiteral("التاريخ"), 4600, 120, 900);
    DTPurchase = MakePeriodPicker(this, "DTPurchase");
    place(DTPurchase, W, 5560, 120, 1500, 315);
    caption(this, W, "Label21", QStringLiteral("الحوافز"), 120, 600, 1300);
    Tributetxt = makeNamed<QLineEdit>(this, "Tributetxt");
    place(Tributetxt, W, 1440, 600, 1500, 315);
    keepAmountKeys(Tributetxt);
    caption(this, W, "Label19", QStringLiteral("الخصومات/السلف"), 3100, 600, 1400);
    Rebatetxt = makeNamed<QLineEdit>(this, "Rebatetxt");
    place(Rebatetxt, W, 4560, 600, 1500, 315);
    keepAmountKeys(Rebatetxt);
    caption(this, W, "Label5", QStringLiteral("البيان"), 120, 1080, 1300);
    Descriptiontxt = makeNamed<QLineEdit>(this, "Descriptiontxt");
    place(Descriptiontxt, W, 1440, 1080, 5620, 315);
    BoxRules::apply(Descriptiontxt, BoxRules::Colour | BoxRules::SelectOnFocus);

    SaveBut = captionButton(this, "SaveBut", QStringLiteral("حفظ"));
    NewBut = captionButton(this, "NewBut", QStringLiteral("جديد"));
    DeleteBut = captionButton(this, "DeleteBut", QStringLiteral("حذف"));
    ownerButton3 = captionButton(this, "ownerButton3", QStringLiteral("خروج"));
    // The tops are 120, 600, 1080 and 1560, so the last button ends at 1980, above the frame at
    // 2160.
    int y = 120;
    for (OwnerButton* b : {SaveBut, NewBut, DeleteBut, ownerButton3}) {
        place(b, W, 7800, y, 1300, 420);
        y += 480;
    }

    constexpr int frameWidth = 9105;
    Frame1 = makeNamed<QFrame>(this, "Frame1");
    place(Frame1, W, 120, 2160, frameWidth, 4800);
    caption(Frame1, frameWidth, "Label6", QStringLiteral("من"), 120, 120, 400);
    DTFrom = MakePeriodPicker(Frame1, "DTFrom");
    place(DTFrom, frameWidth, 540, 120, 1500, 315);
    caption(Frame1, frameWidth, "Label7", QStringLiteral("إلى"), 2160, 120, 400);
    DTTo = MakePeriodPicker(Frame1, "DTTo");
    place(DTTo, frameWidth, 2580, 120, 1500, 315);
    ownerButton2 = captionButton(Frame1, "ownerButton2", QString());
    place(ownerButton2, frameWidth, 4200, 30, 480, 480);
    ShowButtonPicture(ownerButton2, ButtonPicture::Search, QStringLiteral("بحث"));
    ownerButton1 = captionButton(Frame1, "ownerButton1", QString());
    place(ownerButton1, frameWidth, 4740, 30, 480, 480);
    ShowButtonPicture(ownerButton1, ButtonPicture::Print, QStringLiteral("Print"));
    FG = makeStaffGrid(Frame1, "FG");
    place(FG, frameWidth, 0, 600, frameWidth, 4200);
    Totallbl = makeNamed<QLabel>(this, "Totallbl");
    Totallbl->setText(QStringLiteral("0.00"));
    place(Totallbl, W, 120, 7080, 9105, 300);
    // Passes the totals line with the largest amount in both places, the widest text FillFG can be
    // expected to set.
    holdLongestText(Totallbl, totalsLine(kLargestAmount, kLargestAmount));
}

void MasrofFrm::Form_Load() {
    guarded([&] {
        SetChildWindowSize(this, QSize(twips(kWidth), twips(kHeight)));
        CenterChildWithoutClose(this);
        {
            // Clearing and refilling changes the edit text; unblocked, Categorytxt_Change would
            // run on a half-filled list and could list rows before the fields below are reset.
            const QSignalBlocker block(Categorytxt);
            Categorytxt->clear();
            Categorytxt->addItem(QStringLiteral("-- Choose --"), qint64(0));
            for (const EmployeeEntry& e : employeeEntries(db())) Categorytxt->addItem(e.name, e.id);
            Categorytxt->setCurrentIndex(0);
        }
        selectedEntry_ = 0;
        loadedId_ = 0;
        const QDate today = Platform::instance().today();
        // Cleared before FGOrder, which then has no settlement to tidy up; the amount boxes are
        // unlocked and zeroed here for every kind of row.
        loadedSettlement_ = false;
        lockAmounts(false);
        Tributetxt->setText(QStringLiteral("0"));
        Rebatetxt->setText(QStringLiteral("0"));
        Descriptiontxt->clear();
        for (QDateEdit* d : {DTPurchase, DTFrom, DTTo}) d->setDate(today);
        // Also ends EditMode, so the next save adds a row.
        FGOrder();
        DeleteBut->setEnabled(false);
    }, kTitle);
}

void MasrofFrm::lockAmounts(bool locked) {
    Tributetxt->setReadOnly(locked);
    Rebatetxt->setReadOnly(locked);
}

qint64 MasrofFrm::selectedEmployee() const {
    // Gives -1 for a typed name that matches no entry, 0 for the placeholder, otherwise the
    // employee's id; callers take anything not above 0 as no employee. It reads selectedEntry_ and
    // not the combo's current index, which can still stand on an entry after other text was typed.
    return selectedEntry_ <= 0 ? selectedEntry_ : Categorytxt->itemData(selectedEntry_).toLongLong();
}

// Empties the grid and leaves editing. Form_Load calls it on each reset and FillFG when there is
// nothing to list. Values loaded from an ordinary entry stay in the boxes here, and a save after
// it adds them as a new row.
void MasrofFrm::FGOrder() {
    resetGrid(FG, kHeadings, kWidths);
    EditMode = false;
    // A settlement loaded for its text leaves no negated amounts behind for a new line.
    if (loadedSettlement_) {
        loadedSettlement_ = false;
        lockAmounts(false);
        Tributetxt->setText(QStringLiteral("0"));
        Rebatetxt->setText(QStringLiteral("0"));
    }
}

void MasrofFrm::FillFG() {
    guarded([&] {
        const qint64 staffId = selectedEmployee();
        const std::vector<LedgerRow> rows =
            staffId > 0 ? ledgerRows(db(), staffId, DTFrom->date(), DTTo->date()) : std::vector<LedgerRow>{};
        if (rows.empty()) {
            FGOrder();
            Totallbl->setText(QStringLiteral("0.00"));
            return;
        }
        // Indexed by grid row counted from 1, like rowSettles_, so slot 0 is unused: the row
        // listed first has its id in RowIds[1].
        RowIds.assign(rows.size() + 2, 0);
        rowSettles_.assign(rows.size() + 2, false);
        std::vector<QStringList> cells;
        Currency incentives, deductions;
        for (size_t r = 0; r < rows.size(); ++r) {
            const LedgerRow& l = rows[r];
            RowIds[r + 1] = l.id;
            rowSettles_[r + 1] = l.settlement;
            cells.push_back({l.employee, l.amounts ? plain(l.tribute) : QString(), l.amounts ? plain(l.rebate) : QString(),
                             l.description, l.day.toString(kDay)});
            // Rows of another kind show empty amount cells and stay out of the totals. Settlements
            // count with their negated amounts: incentives of 500 and 200 and a settlement of 500
            // give 200. A period that holds the settlement but not its entries can give a total
            // below zero.
            if (l.amounts) {
                incentives += l.tribute;
                deductions += l.rebate;
            }
        }
        fillGrid(FG, cells);
        Totallbl->setText(totalsLine(incentives, deductions));
    }, kTitle);
}

void MasrofFrm::Categorytxt_Change() {
    // A pick from the list keeps its own entry, namesakes or not; a typed name the last of equal names.
    const int found = ListEntryForText(Categorytxt);
    selectedEntry_ = found;
    // While a name is half typed nothing matches: the employee counts as not chosen, and the
    // listed rows stay as they are.
    if (found < 0) return;
    if (Categorytxt->currentIndex() != found) {
        // Aligning the current index may set the edit text again; the block keeps that from
        // calling this handler a second time.
        const QSignalBlocker block(Categorytxt);
        Categorytxt->setCurrentIndex(found);
    }
    Categorytxt_Click();
}

void MasrofFrm::Categorytxt_Click() {
    // The placeholder at index 0 lists nothing and leaves the grid as it is.
    if (selectedEntry_ > 0) FillFG();
}

// Loads the clicked row into the boxes. Setting the employee's text can run Categorytxt_Change and
// through it FillFG, which refills or empties the grid and rewrites RowIds. So the id, the kind
// and all cells are copied first, and the boxes, the lock and the edit state are set after it.
void MasrofFrm::FG_Click(int gridRow) {
    if (!FG->isEnabled() || gridRow < 1 || gridRow >= int(RowIds.size())) return;
    SelectedRow = gridRow;
    const qint64 id = RowIds[size_t(gridRow)];
    const bool settles = rowSettles_[size_t(gridRow)];
    const int r = gridRow - 1;
    const QStringList cells{gridCell(FG, r, 0), gridCell(FG, r, 1), gridCell(FG, r, 2), gridCell(FG, r, 3), gridCell(FG, r, 4)};
    Categorytxt->setEditText(cells[0]);
    // A settlement's amounts are shown negated and read-only. A row of another kind leaves both
    // boxes empty and editable, and saving refuses it until both are filled.
    lockAmounts(settles);
    Tributetxt->setText(cells[1]);
    Rebatetxt->setText(cells[2]);
    Descriptiontxt->setText(cells[3]);
    // Uses the format FillFG wrote the cell with; the two must stay the same for the date to
    // survive the round trip.
    DTPurchase->setDate(QDate::fromString(cells[4], kDay));
    loadedSettlement_ = settles;
    loadedId_ = id;
    DeleteBut->setEnabled(true);
    // Set last, since a refill that finds no rows calls FGOrder and would switch it off.
    EditMode = true;
}

void MasrofFrm::SaveBut_Click() {
    guarded([&] {
        // The employee comes from the combo and not from the loaded row, so an edit can move a row
        // to someone else.
        const qint64 staffId = selectedEmployee();
        if (staffId <= 0) {
            showError(QStringLiteral("من فضلك قم باختيار الموظف"), kTitle);
            Categorytxt->setFocus();
            return;
        }
        LedgerEntry e;
        e.staffId = staffId;
        e.day = DTPurchase->date();
        e.description = Descriptiontxt->text();
        // A loaded settlement is not parsed: its boxes hold text such as "-500", which
        // strictAmount refuses. The amounts in e then keep their initial values, and
        // saveLedgerEntry ignores them for a row with done = 1.
        if (!(EditMode && loadedSettlement_)) {
            const std::pair<QLineEdit*, const char*> boxes[] = {{Tributetxt, "الحوافز"}, {Rebatetxt, "الخصومات/السلف"}};
            Currency* values[] = {&e.tribute, &e.rebate};
            for (int i = 0; i < 2; ++i) {
                const std::optional<Currency> v = strictAmount(boxes[i].first->text());
                if (!v) {
                    showError(QStringLiteral("من فضلك أدخل رقماً صحيحاً في خانة ") + QString::fromUtf8(boxes[i].second), kTitle);
                    boxes[i].first->setFocus();
                    // Leaves the whole handler, so one unreadable box keeps the row from being
                    // saved at all.
                    return;
                }
                *values[i] = *v;
            }
        }
        const bool editing = EditMode;
        // Id 0 adds a row; loadedId_ counts only while EditMode is on.
        saveLedgerEntry(db(), editing ? loadedId_ : 0, e);
        showInfo(editing ? QStringLiteral("تم تعديل البيانات") : QStringLiteral("تم حفظ البيانات"), kTitle);
        // Forgets the loaded row, so a second click on save cannot write it again; the employee
        // has to be picked anew.
        Form_Load();
    }, kTitle);
}

void MasrofFrm::DeleteBut_Click() {
    guarded([&] {
        // loadedId_ is set by a click on a row and cleared by Form_Load, so 0 means there is
        // nothing to delete.
        if (loadedId_ == 0) return;
        deleteLedgerRow(db(), loadedId_);
        loadedId_ = 0;
        Form_Load();
    }, kTitle);
}

void MasrofFrm::NewBut_Click() { Form_Load(); }

void MasrofFrm::ownerButton3_Click() { forms().unload(this); }

void MasrofFrm::ownerButton1_Click() {
    // A disabled grid has no rows to print.
    if (!FG->isEnabled()) return;
    // Prints the texts the grid and the totals label show at this moment, without a new query, so
    // the amounts on paper are those on the screen.
    PrintLedger(reports::gridText(*FG->model()), DTFrom->date(), DTTo->date(), Totallbl->text());
}

}  // namespace tirvex
