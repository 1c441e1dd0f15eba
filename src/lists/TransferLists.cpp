/*
 * Lists the transfers between stores, in an inquiry window that prints them and in a finder that
 * opens one for editing. Both windows put a TransferListControls on themselves; it builds the
 * search widgets, reads through TransferListStore and fills the grid, while the window adds its
 * own exit, print or row click. The grid rows and the ids vector must stay in step, row 0 being
 * the heading in both. Form_Load fills the store list and sets the period, so it has to run before
 * a search.
 */
#include "lists/TransferLists.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "controls/FormBehaviour.h"
#include "controls/FormParts.h"
#include "controls/OwnerButton.h"
#include "controls/OwnerButtonPicture.h"
#include "database/Database.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "core/StoredDates.h"
#include "core/WindowRoutines.h"
#include "documents/LineGrid.h"
#include "lists/ListWindows.h"
#include "mainwindow/Commands.h"
#include "mainwindow/MenuEntries.h"
#include "reports/ReportPrint.h"

namespace tirvex {

namespace {

constexpr QSize kPictureButtonSize(40, 36);

// Stands in the list for store id 0, whose name is not taken from Branches.
const QString kSalesHall = QStringLiteral("صالة المبيعات");
const QString kPlaceholder = QStringLiteral("-- اختر --");
const QString kFinderCommand = QStringLiteral("OutStoreSearchFrm");

// The order of these columns is relied on elsewhere: ownerButton1_Click writes the cells in it,
// and the printed list takes cells 0 to 4 by position.
const std::vector<GridColumn>& listColumns() {
    static const std::vector<GridColumn> columns = {{QStringLiteral("الموظف"), 2700},
                                                    {QStringLiteral("رقم التحويل"), 1400},
                                                    {QStringLiteral("من/"), 2000},
                                                    {QStringLiteral("إلى /"), 2000},
                                                    {QStringLiteral("التاريخ"), 1100}};
    return columns;
}

}  // namespace

// `where` becomes part of the SQL text, so callers pass fixed text with one ? for each value, and
// whatever the user typed travels only in `values`, in the order of the marks. The left joins keep
// a transfer in the list even if its employee or a store has no record.
std::vector<TransferListRow> TransferListStore::read(const QString& where, const std::vector<QVariant>& values) {
    // Names come with the rows: one query, however many transfers.
    Query q = db_.query(QStringLiteral(
        "SELECT c.id, s.First_Name, s.Last_Name, s.id, c.InvNo, c.BranchID, b1.Name, c.ToBranchID, b2.Name, c.Date_of_Purchase "
        "FROM OutComp_in AS c LEFT JOIN Staff AS s ON s.id = c.Employee_ID "
        "LEFT JOIN Branches AS b1 ON b1.id = c.BranchID LEFT JOIN Branches AS b2 ON b2.id = c.ToBranchID WHERE ") + where);
    q.bindAll(values);
    std::vector<TransferListRow> rows;
    const auto text = [&](int c) { return q.isNull(c) ? QString() : q.toText(c); };
    // Id 0 gives the sales hall whatever the join found; another id gives the joined name, or an
    // empty text where no store matched.
    const auto place = [&](int idColumn, int nameColumn) { return q.toInt(idColumn) == 0 ? kSalesHall : text(nameColumn); };
    while (q.next()) {
        TransferListRow r;
        r.id = q.toInt(0);
        // Column 3 is the id from Staff itself, null when the join found nobody. The employee then
        // stays empty and does not become a lone blank.
        if (!q.isNull(3)) r.employee = text(1) + u' ' + text(2);
        r.number = text(4);
        r.from = place(5, 6);
        r.to = place(7, 8);
        // Only the first ten characters are read, so "2024-03-05 14:20:00" shows as "2024/03/05".
        // A text that is no ISO date gives an invalid QDate, which is written as an empty cell.
        r.date = QDate::fromString(text(9).left(10), Qt::ISODate).toString(QStringLiteral("yyyy/MM/dd"));
        rows.push_back(std::move(r));
    }
    return rows;
}

// A null number is replaced before it is bound, since in SQL a comparison with NULL is true for no
// row.
std::vector<TransferListRow> TransferListStore::byNumber(const QString& number) {
    return read(QStringLiteral("c.InvNo = ?"), {number.isNull() ? QStringLiteral("") : number});
}

// The range is compared on day numbers, not on the date text, and BETWEEN takes in both ends. If
// `from` is later than `to`, nothing is found. A source of 0 means every source here, although in
// the rows themselves 0 is the sales hall.
std::vector<TransferListRow> TransferListStore::byPeriod(const QDate& from, const QDate& to, qint64 sourceStore) {
    if (sourceStore)
        return read(QStringLiteral("c.BranchID = ? AND c.DateNo_of_Purchase BETWEEN ? AND ?"), {sourceStore, DayNumber(from), DayNumber(to)});
    return read(QStringLiteral("c.DateNo_of_Purchase BETWEEN ? AND ?"), {DayNumber(from), DayNumber(to)});
}

// Builds the widgets as children of the window and sets the window's layout, so the window must
// not have one yet. The window is also this object's parent and deletes it. The exit button is
// left unconnected, for each window to connect itself.
TransferListControls::TransferListControls(QWidget* window) : QObject(window) {
    auto* top = new QGridLayout;
    Option1 = makeNamed<QRadioButton>(window, "Option1");
    Option2 = makeNamed<QRadioButton>(window, "Option2");
    // Only their circles show: a click lands on them, not on an empty cell around them.
    for (QRadioButton* o : {Option1, Option2}) o->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    InvNotxt = makeNamed<QLineEdit>(window, "InvNotxt");
    BranchNotxt = makeNamed<QLineEdit>(window, "BranchNotxt");
    BranchNotxt->setMaximumWidth(twips(800));
    CustNametxt = makeNamed<QComboBox>(window, "CustNametxt");
    DTFrom = makeNamed<QDateEdit>(window, "DTFrom");
    DTTo = makeNamed<QDateEdit>(window, "DTTo");
    for (QDateEdit* d : {DTFrom, DTTo}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    }
    auto* label6 = makeNamed<QLabel>(window, "Label6");
    label6->setText(QStringLiteral("رقم التحويل"));
    auto* label2 = makeNamed<QLabel>(window, "Label2");
    label2->setText(QStringLiteral("من المخزن"));
    auto* label18 = makeNamed<QLabel>(window, "Label18");
    label18->setText(QStringLiteral("من تاريخ"));
    auto* label5 = makeNamed<QLabel>(window, "Label5");
    label5->setText(QStringLiteral("إلى تاريخ"));
    top->addWidget(Option1, 0, 0);
    top->addWidget(label6, 0, 1);
    top->addWidget(InvNotxt, 0, 2, 1, 2);
    top->addWidget(Option2, 1, 0);
    top->addWidget(label2, 1, 1);
    top->addWidget(BranchNotxt, 1, 2);
    top->addWidget(CustNametxt, 1, 3);
    top->addWidget(label18, 0, 4);
    top->addWidget(DTFrom, 1, 4);
    top->addWidget(label5, 0, 5);
    top->addWidget(DTTo, 1, 5);
    buttons = new QWidget(window);
    // QOutStoreFrm casts this layout back to QHBoxLayout and inserts its print button at position
    // 1, so both the layout's type and the order of the two buttons count.
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    ownerButton1 = ThemePictureButton(buttons, "ownerButton1", QStringLiteral("edit-find"), QStyle::SP_FileDialogContentsView,
                                      QStringLiteral("بحث"), kPictureButtonSize);
    ownerButton2 = ThemePictureButton(buttons, "ownerButton2", QStringLiteral("application-exit"), QStyle::SP_DialogCloseButton,
                                      QStringLiteral("خروج"), kPictureButtonSize);
    row->addWidget(ownerButton1);
    row->addWidget(ownerButton2);
    top->addWidget(buttons, 0, 6, 2, 1);
    Frame2 = makeNamed<QFrame>(window, "Frame2");
    // The selector names Frame2, so the colour is not passed on to other frames inside it.
    Frame2->setStyleSheet(QStringLiteral("QFrame#Frame2 { background: #8080FF; }"));
    auto* frame = new QVBoxLayout(Frame2);
    frame->setContentsMargins(8, 8, 8, 8);
    FG = new LineGrid(listColumns(), Frame2);
    FG->setObjectName(QStringLiteral("FG"));
    FG->setToolTip(QStringLiteral("انقر على السجل لعرض التفاصيل "));
    frame->addWidget(FG);
    auto* root = new QVBoxLayout(window);
    root->addLayout(top);
    root->addWidget(Frame2, 1);
    colourOnFocus(InvNotxt);
    colourOnFocus(CustNametxt);

    // Switching options makes both buttons send toggled; only the one turned on acts, so one
    // switch runs one click routine.
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on) guarded([&] { Option1_Click(); });
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on) guarded([&] { Option2_Click(); });
    });
    // textChanged also comes when code sets the text, which is why CustNametxt_Click blocks this
    // box while it writes to it.
    connect(BranchNotxt, &QLineEdit::textChanged, this, [this] { guarded([&] { BranchNotxt_Change(); }); });
    connect(CustNametxt, &QComboBox::currentIndexChanged, this, [this] { guarded([&] { CustNametxt_Click(); }); });
    connect(ownerButton1, &OwnerButton::Click, this, [this] { guarded([&] { ownerButton1_Click(); }); });
}

// setChecked sends toggled only when the state changes. If Option2 is already on, as when the form
// loads again, its routine is therefore called directly.
void TransferListControls::Form_Load() {
    if (Option2->isChecked())
        Option2_Click();
    else
        Option2->setChecked(true);
    SetListPeriodToToday(DTFrom, DTTo);
    {
        // Without the block, clearing the list and adding the first entry would change the current
        // index and run CustNametxt_Click in the middle of the fill.
        const QSignalBlocker block(CustNametxt);
        CustNametxt->clear();
        // The placeholder takes index 0, so an index above 0 always means a real store; the other
        // methods test for just that.
        CustNametxt->addItem(kPlaceholder, qint64(0));
        Query q = db().query(QStringLiteral("SELECT id, Name FROM Branches ORDER BY Code, id"));
        while (q.next()) CustNametxt->addItem(q.isNull(1) ? QString() : q.toText(1), q.toInt(0));
        // Left at -1 under the block, so that setting index 0 after it is a real change. That
        // sends the signal, and CustNametxt_Click empties the code box.
        CustNametxt->setCurrentIndex(-1);
    }
    CustNametxt->setCurrentIndex(0);
    FGOrder();
}

void TransferListControls::FGOrder() {
    FG->FGOrder();
    // The old ids go together with the old rows, so no row number can still lead to a transfer of
    // the previous search.
    ids.assign(2, 0);
}

void TransferListControls::ownerButton1_Click() {
    TransferListStore store(db());
    // With Option1 set only the number counts, and the period and store are ignored. The read
    // comes before FGOrder, so if it throws, the earlier rows and ids stay.
    const std::vector<TransferListRow> rows =
        Option1->isChecked()
            ? store.byNumber(InvNotxt->text())
            : store.byPeriod(DTFrom->date(), DTTo->date(),
                             CustNametxt->currentIndex() > 0 ? CustNametxt->currentData().toLongLong() : 0);
    FGOrder();
    if (rows.empty()) return;
    const int n = int(rows.size());
    LineGridModel& lines = *FG->lines();
    // One row more than the transfers, for the heading: three transfers make four rows and four
    // ids, and grid row 3 shows rows[2].
    lines.setRows(n + 1);
    ids.assign(std::size_t(n + 1), 0);
    QString colour = kWhiteRow;
    for (int r = 1; r <= n; ++r) {
        const TransferListRow& t = rows[std::size_t(r - 1)];
        ids[std::size_t(r)] = t.id;
        lines.setLine(r, {t.employee, t.number, t.from, t.to, t.date});
        lines.setColour(r, colour);
        colour = nextRowColour(colour);
    }
    // Printing and the finder's row click both test this flag, so it is set last, when rows and
    // ids agree.
    FG->setEnabled(true);
}

// The direct call is needed when the list already stands at 0: setCurrentIndex then sends no
// signal, and the code box would keep its text.
void TransferListControls::Option1_Click() {
    FGOrder();
    InvNotxt->clear();
    CustNametxt->setCurrentIndex(0);
    CustNametxt_Click();
}

// Leaves the store and the period as they are; they belong to the search this option selects.
void TransferListControls::Option2_Click() {
    FGOrder();
    InvNotxt->clear();
}

// Takes the list to the store whose code is typed; if several share the code, the lowest id wins.
// A code without a store leads to index 0. If the list is there already, nothing moves and no
// signal comes, so a half-typed code stays in the box and can be finished.
void TransferListControls::BranchNotxt_Change() {
    const QVariant id = db().scalar(QStringLiteral("SELECT id FROM Branches WHERE Code = ? ORDER BY id LIMIT 1"),
                                    {BranchNotxt->text()});
    const int at = id.isNull() ? 0 : CustNametxt->findData(id.toLongLong());
    // A move of the list runs its click, which shows the store's code or empties the box.
    CustNametxt->setCurrentIndex(at > 0 ? at : 0);
}

void TransferListControls::CustNametxt_Click() {
    // Keeps the text written here from running BranchNotxt_Change. If stores 4 and 9 both had code
    // 12, picking 9 would write 12, the lookup would find 4, and the list would jump to it.
    const QSignalBlocker block(BranchNotxt);
    if (CustNametxt->currentIndex() <= 0) {
        BranchNotxt->clear();
        return;
    }
    BranchNotxt->setText(
        db().scalar(QStringLiteral("SELECT Code FROM Branches WHERE id = ?"), {CustNametxt->currentData().toLongLong()}).toString());
}

// ---- the transfer list window ----

QString TransferListPeriodLine(const QDate& from, const QDate& to) {
    return QStringLiteral("استعلام عن التحويلات المخزنية من الفترة ") + u' ' + from.toString(QStringLiteral("yyyy/MM/dd")) +
           u' ' + QStringLiteral(" إلى الفترة ") + u' ' + to.toString(QStringLiteral("yyyy/MM/dd"));
}

QOutStoreFrm::QOutStoreFrm() {
    setObjectName(QStringLiteral("QOutStoreFrm"));
    setWindowTitle(QStringLiteral("استعلام عن التحويلات المخزنية"));
    setLayoutDirection(Qt::RightToLeft);
    PaintListWindow(this);
    controls_ = new TransferListControls(this);
    ownerButton7 = ThemePictureButton(controls_->buttons, "ownerButton7", QStringLiteral("document-print"),
                                      QStyle::SP_DialogSaveButton, QStringLiteral("Print"), kPictureButtonSize);
    // Position 1 puts Print between search and exit.
    static_cast<QHBoxLayout*>(controls_->buttons->layout())->insertWidget(1, ownerButton7);
    connect(ownerButton7, &OwnerButton::Click, this, [this] { guarded([&] { ownerButton7_Click(); }); });
    connect(controls_->ownerButton2, &OwnerButton::Click, this, [this] { forms().unload(this); });
    applyFormRules(this, {.closeUnloads = true});
    resize(twips(12000), twips(7725));
}

void QOutStoreFrm::Form_Load() {
    guarded([&] {
        // Sized before it is centred, so the position is worked out from the final size.
        resize(twips(12000), twips(7725));
        CenterChildWithoutClose(this);
        controls_->Form_Load();
    });
}

// Prints the rows now on the grid; the period line is read from the date pickers at the moment of
// printing.
void QOutStoreFrm::ownerButton7_Click() {
    LineGrid& grid = *controls_->FG;
    if (!grid.isEnabled()) return;
    reports::ReportPrint print;
    print.scratchTable = QStringLiteral("QStores");
    // Matched by position with the cells below, so the two lists must keep the same order and
    // length.
    print.columns = {QStringLiteral("Employee"), QStringLiteral("InvNo"), QStringLiteral("FromB"), QStringLiteral("ToB"),
                     QStringLiteral("TDate")};
    // value() gives an empty text for a cell that is not there, so a short line still fills all
    // five columns.
    for (const QStringList& cells : grid.allLines())
        print.rows.push_back({cells.value(0), cells.value(1), cells.value(2), cells.value(3), cells.value(4)});
    const QString period = TransferListPeriodLine(controls_->DTFrom->date(), controls_->DTTo->date());
    // `period` is captured by value, so the stored routine carries its own copy of the text.
    print.fill = [period](reports::Layout& layout, const reports::ReportRows&) {
        layout.setCaption(QStringLiteral("Label10"), period);
        layout.setVisible(QStringLiteral("Label5"), false);
        layout.setVisible(QStringLiteral("Text2"), false);
    };
    reports::printReport(QStringLiteral("QStoresRPT"), print);
}

// ---- the finder ----

OutStoreSearchFrm::OutStoreSearchFrm() {
    setObjectName(QStringLiteral("OutStoreSearchFrm"));
    ShapeFinderWindow(this, QStringLiteral("بحث عن تحويل مخزني"), 8280, 6870);
    controls_ = new TransferListControls(this);
    // Only the finder connects row clicks; the inquiry window leaves them alone.
    connect(controls_->FG, &LineGrid::rowClicked, this, [this](int row) { guarded([&] { FG_Click(row); }); });
    connect(controls_->ownerButton2, &OwnerButton::Click, this, [this] { forms().unload(this); });
    // A finder has no close box: Esc leaves it by its exit button.
    setExitButton(controls_->ownerButton2);
}

void OutStoreSearchFrm::Form_Load() {
    guarded([&] {
        CentreOnScreen(this);
        controls_->Form_Load();
    });
}

void OutStoreSearchFrm::FG_Click(int row) {
    // Row 0 is the heading. The upper bound is taken from ids because that is the vector read
    // next.
    if (row < 1 || row >= int(controls_->ids.size()) || !controls_->FG->isEnabled()) return;
    // The id goes to the transfer form itself; no process-wide edit mode is left behind.
    runNamedCommand(QStringLiteral("OutStoreFrm"), controls_->ids[std::size_t(row)]);
    // Unloading comes last: ids belongs to the controls, which are children of this window.
    forms().unload(this);
}

void registerTransferListForms() {
    registerFormOpener<QOutStoreFrm>(QStringLiteral("QOutStoreFrm"));
    registerFinder<OutStoreSearchFrm>(kFinderCommand);
}

}  // namespace tirvex
