/*
 * Puts the account statement windows for a customer, a supplier, or one name on both sides onto a
 * shared base that takes a statement kind and a control layout. Form_Load fills the party box, and
 * choosing an entry sets partyId_, plus otherPartyId_ in the combined window. runBuild turns these
 * ids and the optional period into a Statement, which it keeps in statement_ and hands to the grid
 * model. Printouts and list exports take their rows from statement_, so later changes to the box
 * or the dates leave those rows alone. The grid's enabled state tells the print and spreadsheet
 * buttons whether a statement is shown.
 */
#include "statements/StatementWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScopedValueRollback>
#include <QTableView>
#include <algorithm>

#include "controls/FormBehaviour.h"
#include "controls/FormParts.h"
#include "controls/ListPick.h"
#include "controls/LongestText.h"
#include "controls/OwnerButton.h"
#include "controls/OwnerButtonPicture.h"
#include "core/ExcelExport.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "core/WindowRoutines.h"
#include "mainwindow/Commands.h"
#include "mainwindow/MenuEntries.h"
#include "money/VoucherListGrid.h"
#include "parties/CustomerPicker.h"
#include "parties/SupplierPicker.h"
#include "reports/ListExport.h"
#include "statements/StatementPrint.h"

namespace tirvex {

namespace {


// parentWidth is the width of the direct parent in twips, so a control inside a frame is given the
// frame's width, not the window's.
void put(QWidget* w, int parentWidth, const QRect& r) { place(w, parentWidth, r.x(), r.y(), r.width(), r.height()); }

QLabel* caption(QWidget* parent, int parentWidth, const char* name, const QString& text, const QRect& r) {
    auto* l = makeNamed<QLabel>(parent, name);
    l->setText(text);
    put(l, parentWidth, r);
    // AlignAbsolute keeps the text at the physical right. Without it Qt mirrors AlignRight in a
    // right-to-left window and the text would stand at the left.
    l->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    return l;
}

// The button is placed before its shape is tested, as the test needs its real size. A captioned
// button of 1575 by 975 is narrower than 1950, twice its height, and gets position 2; one of 2295
// by 375 is wider than 750 and keeps its position.
OwnerButton* pictureButton(QWidget* parent, int parentWidth, const char* name, const QString& text,
                           ButtonPicture picture, const QString& hover, const QRect& r) {
    OwnerButton* b = captionButton(parent, name, text);
    put(b, parentWidth, r);
    ShowButtonPicture(b, picture, hover);
    // A caption beside the picture does not fit a square button: it goes under the picture.
    if (!text.isEmpty() && b->width() < 2 * b->height()) b->setPicturePosition(2);
    return b;
}

}  // namespace

// kind is held by reference, so it must outlive the window; design is copied. The model is made in
// the initializer list because build() already hands it to the grid.
StatementWindow::StatementWindow(const StatementKind& kind, const StatementWindowDesign& design)
    : kind_(kind), design_(design), model_(new StatementGridModel(kind.headings, this)) {
    setObjectName(kind.window);
    setWindowTitle(kind.caption);
    setLayoutDirection(Qt::RightToLeft);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(p);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    if (design.fixedSize) setFixedSize(twips(design.clientWidth), twips(design.clientHeight));
    else resize(twips(design.clientWidth), twips(design.clientHeight));
    // The tab chain and the connections below use the control pointers that build() sets, so it
    // has to run first.
    build();

    setTabChain({CustNametxt, ownerButton5, ChkFrom, DTFrom, DTTo, ownerButton1, FG, ownerButton7, ownerButton9, ownerButton8, ownerButton2});
    applyFormRules(this, {.enterMovesOn = true, .closeUnloads = true});

    // activated comes only from the user's own pick, while editTextChanged comes from typing and
    // from code alike. That is why choose() calls the click handler itself and why the text
    // handler needs the choosing_ flag.
    connect(CustNametxt, qOverload<int>(&QComboBox::activated), this, &StatementWindow::CustNametxt_Click);
    connect(CustNametxt, &QComboBox::editTextChanged, this, &StatementWindow::CustNametxt_Change);
    connect(ownerButton1, &OwnerButton::Click, this, &StatementWindow::ownerButton1_Click);
    connect(ownerButton2, &OwnerButton::Click, this, &StatementWindow::ownerButton2_Click);
    connect(ownerButton5, &OwnerButton::Click, this, &StatementWindow::ownerButton5_Click);
    connect(ownerButton7, &OwnerButton::Click, this, &StatementWindow::ownerButton7_Click);
    connect(ownerButton8, &OwnerButton::Click, this, &StatementWindow::ownerButton8_Click);
    // ownerButton9_Click is not virtual, so this binds the base method. In the combined window the
    // button still prints, although that class has an ownerButton9_Click of its own for its lines
    // panel.
    connect(ownerButton9, &OwnerButton::Click, this, &StatementWindow::ownerButton9_Click);

    reports::ListExportSource source;
    // The rows are gathered when the panel asks for them, so an export follows the latest build
    // and not the state at construction.
    source.statement = [this] { return statementRows(); };
    exportPanel_ = new reports::ListExportPanel(this, reports::listExportWindow(kind.window), std::move(source));
}

// Creation order matters here: siblings made later lie above earlier ones. The grid overlaps
// Frame2, and the export frame and its toggle button overlap the grid, so each is made after what
// it must cover.
void StatementWindow::build() {
    const StatementWindowDesign& d = design_;
    const int W = d.clientWidth;
    ownerButton2 = pictureButton(this, W, "ownerButton2", QString(), ButtonPicture::Exit, QStringLiteral("خروج"), d.exitButton);
    ownerButton9 = pictureButton(this, W, d.detailName, QStringLiteral("تفصيلي"), ButtonPicture::Print,
                                 QStringLiteral("Print"), d.detailButton);
    ownerButton7 = pictureButton(this, W, "ownerButton7", QStringLiteral("إجمالي"), ButtonPicture::Print,
                                 QStringLiteral("Print"), d.summaryButton);
    ownerButton1 = pictureButton(this, W, "ownerButton1", QString(), ButtonPicture::Search, QStringLiteral("بحث"), d.buildButton);

    Frame1 = makeNamed<QGroupBox>(this, "Frame1");
    put(Frame1, W, d.frame1);
    const int fw = d.frame1.width();
    DTTo = MakePeriodPicker(Frame1, "DTTo");
    put(DTTo, fw, d.dtTo);
    // The caption starts 300 above its picker and is 270 high, which leaves a gap of 30: a picker
    // at y 480 has its caption from 180 to 450.
    caption(Frame1, fw, "Label5", QStringLiteral("إلى تاريخ"), QRect(d.dtTo.x(), d.dtTo.y() - 300, d.dtTo.width(), 270));
    DTFrom = MakePeriodPicker(Frame1, "DTFrom");
    put(DTFrom, fw, d.dtFrom);
    caption(Frame1, fw, "Label18", QStringLiteral("من تاريخ"), QRect(d.dtFrom.x(), d.dtFrom.y() - 300, d.dtFrom.width(), 270));

    // A child of the window and not of Frame1, because its box crosses the frame's edge and a
    // child would be clipped there. In the customer layout the frame ends at 6360 + 3495 = 9855,
    // while the check box runs from 9720 to 9975.
    ChkFrom = makeNamed<QCheckBox>(this, "ChkFrom");
    put(ChkFrom, W, d.chkFrom);
    ownerButton5 = captionButton(this, "ownerButton5", QStringLiteral("..."));
    ownerButton5->setToolTip(d.partyTitle);
    put(ownerButton5, W, d.pickerButton);
    if (!d.picker) ownerButton5->hide();
    CustNametxt = makeNamed<QComboBox>(this, "CustNametxt");
    CustNametxt->setEditable(true);
    // Without NoInsert, Enter in the editable box would add the typed text as a new entry, one
    // with no party id behind it.
    CustNametxt->setInsertPolicy(QComboBox::NoInsert);
    // Qt's default completer fills in the rest of a name while it is typed. The text handler would
    // then see a full name and choose a party the user had only begun to write.
    CustNametxt->setCompleter(nullptr);
    put(CustNametxt, W, d.partyBox);
    Label2 = caption(this, W, "Label2", d.partyTitle, d.partyCaption);
    Label3 = caption(this, W, "Label3", QStringLiteral("0.00"), d.previousLabel);
    holdLongestText(Label3, kLargestAmountText);
    Label3->hide();

    Frame2 = makeNamed<QGroupBox>(this, "Frame2");
    put(Frame2, W, d.frame2);
    FG = makeNamed<QTableView>(this, "FG");
    ShapeStatementGrid(FG, model_, kind_.widths);
    put(FG, W, d.grid);

    ExportFrm = makeNamed<QFrame>(this, "ExportFrm");
    ExportFrm->setFrameShape(QFrame::Box);
    ExportFrm->setAutoFillBackground(true);
    put(ExportFrm, W, d.exportFrame);
    const int ew = d.exportFrame.width();
    ownerButton4 = captionButton(ExportFrm, "ownerButton4", QStringLiteral("XML"));
    place(ownerButton4, ew, 120, 120, 1335, 375);
    ownerButton6 = captionButton(ExportFrm, "ownerButton6", QStringLiteral("HTML"));
    place(ownerButton6, ew, 120, 600, 1335, 375);
    ExportFrm->raise();
    ownerButton3 = pictureButton(this, W, "ownerButton3", QString(), ButtonPicture::ExportPanel,
                                 QStringLiteral("Export as "), d.toggleButton);
    ownerButton8 = pictureButton(this, W, "ownerButton8", QStringLiteral("Export to Excel"), ButtonPicture::List,
                                 QStringLiteral("Export to Excel"), d.excelButton);

    Label1 = caption(this, W, "Label1", QStringLiteral("إجمالي الحساب :"), d.totalCaption);
    TotalBalancelbl = caption(this, W, "TotalBalancelbl", QStringLiteral("0.00"), d.totalLabel);
    holdLongestText(TotalBalancelbl, kLargestAmountText);
}

void StatementWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A fixed window keeps the size Form_Load gave it. The others are maximized whenever they are
    // shown, but only if they sit in an MDI subwindow; with any other parent the cast gives null
    // and nothing happens.
    if (design_.fixedSize) return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && !sub->isMaximized()) sub->showMaximized();
}

// Brings the window back to its starting state: no party, today in both dates, the period off, an
// empty grid and a freshly read party list.
void StatementWindow::Form_Load() {
    RunGuarded([&] {
        if (design_.fixedSize) {
            SetChildWindowSize(this, QSize(twips(12000), twips(design_.loadedHeight)));
            CenterChildWithoutClose(this);
        }
        partyId_ = 0;
        session().SelectedPartyId = 0;
        const QDate today = Platform::instance().today();
        DTFrom->setDate(today);
        DTTo->setDate(today);
        ChkFrom->setChecked(false);
        FGOrder();
        TotalBalancelbl->setText(QStringLiteral("0.00"));
        // An empty statement replaces the last one, so statement_ is never null and an export
        // after loading has no rows.
        statement_ = std::make_shared<const Statement>();
        {
            // clear() and the first addItem() change the box's text. The flag keeps
            // CustNametxt_Change from choosing a party while the list is half filled.
            const QScopedValueRollback quiet(choosing_, true);
            CustNametxt->clear();
            CustNametxt->addItem(kNoChoice, qint64(0));
            // The party list query must give the id in column 0 and the name in column 1. A NULL
            // name becomes a blank entry that still carries its id.
            Query q = db().query(kind_.partyList);
            while (q.next()) CustNametxt->addItem(q.isNull(1) ? QString() : q.toText(1), q.toInt(0));
        }
        // Entry 0 stands for no party. Going through choose() runs the virtual lookUpParty, so the
        // combined window sets both of its ids anew.
        choose(0);
    });
}

// Disabling the grid also switches off both printouts and the spreadsheet export, which return at
// once while it is disabled. Only runBuild enables it again, after filling the model.
void StatementWindow::FGOrder() {
    model_->reset();
    FG->setEnabled(false);
}

// Selects an entry from code. The box is changed with the text handler muted, which would
// otherwise call back into choose(); then the click handler runs directly, since setCurrentIndex
// does not emit activated.
void StatementWindow::choose(int index) {
    {
        const QScopedValueRollback quiet(choosing_, true);
        CustNametxt->setCurrentIndex(index);
    }
    CustNametxt_Click(index);
}

void StatementWindow::lookUpParty(int index) { partyId_ = CustNametxt->itemData(index).toLongLong(); }

void StatementWindow::CustNametxt_Click(int index) {
    // Index -1 means no entry, so the party chosen before stays.
    if (index < 0) return;
    lookUpParty(index);
    session().SelectedPartyId = partyId_;
}

void StatementWindow::CustNametxt_Change(const QString&) {
    if (choosing_) return;
    // An entry picked from the list is that party, namesakes or not; the exact name of a listed
    // party typed chooses it, the last of namesakes in list order.
    if (const int entry = ListEntryForText(CustNametxt); entry >= 1) choose(entry);
}

// Setting the text runs CustNametxt_Change, so a name that matches a listed party chooses it,
// unless choosing_ is set as it is while a picker is open.
void StatementWindow::writePartyName(const QString& name) { CustNametxt->setEditText(name); }

// Writing the name may first choose a namesake; the search by id then corrects that. The entry
// must be past 0 and bear the same name, so an id of 0, an unlisted id or one with another name
// leaves the result of the name alone.
void StatementWindow::showParty(const QString& name, qint64 id) {
    writePartyName(name);
    // The party's own entry, also when a namesake is listed after it.
    if (const int entry = CustNametxt->findData(id); entry >= 1 && CustNametxt->itemText(entry) == name) choose(entry);
}

void StatementWindow::ownerButton1_Click() { runBuild(true); }

void StatementWindow::runBuild(bool itemLines) {
    RunGuarded([&] {
        // Asked before the busy cursor is set, because a window that refuses tells the user so.
        if (!partyChosen()) return;
        const BusyCursor busy;
        session().SelectedPartyId = partyId_;
        std::optional<StatementPeriod> period;
        // Both dates count only while the check box is ticked; otherwise the period stays empty
        // and the statement is built without one.
        if (ChkFrom->isChecked()) period = StatementPeriod{DTFrom->date(), DTTo->date()};
        // Everything is built into a local first. If this throws, the total, the grid and
        // statement_ still belong together from the build before.
        Statement built = BuildStatement(db(), kind_, partyId_, period, CustNametxt->currentText(), otherPartyId_, itemLines);
        TotalBalancelbl->setText(built.total.toString());
        if (period) Label3->setText(built.previous.toString());
        statement_ = std::make_shared<const Statement>(std::move(built));
        FGOrder();
        // With no rows the grid stays disabled from FGOrder, so there is nothing to print, while
        // the total above is already up to date.
        if (statement_->empty()) return;
        model_->fill(statement_);
        FG->setEnabled(true);
        // Makes the last row current, which also scrolls the view to it: with 12 rows that is row
        // 11.
        FG->setCurrentIndex(model_->index(model_->rowCount() - 1, 5));
    });
}

void StatementWindow::ownerButton2_Click() { forms().unload(this); }

// pickParty() is virtual and returns 0 when nobody was picked, which leaves the party and the box
// as they were.
void StatementWindow::ownerButton5_Click() {
    RunGuarded([&] {
        session().SelectedPartyId = partyId_;
        // The name the picker writes must not choose a namesake over the picker's own choice.
        const qint64 chosen = [&] {
            const QScopedValueRollback quiet(choosing_, true);
            return pickParty();
        }();
        if (chosen != 0) {
            // The picker's own choice, also over a namesake listed later.
            partyId_ = chosen;
            const int index = CustNametxt->findData(chosen);
            // An id missing from the list, such as a party added since it was read, gives -1.
            // partyId_ keeps the pick even then; only the box has no entry to move to. Entry 0 is
            // passed over because it means no party.
            if (index > 0) {
                const QScopedValueRollback quiet(choosing_, true);
                CustNametxt->setCurrentIndex(index);
            }
        }
        session().SelectedPartyId = partyId_;
    });
}

void StatementWindow::ownerButton7_Click() {
    // Guards against printing before the first build, after a reload or after a build without
    // rows.
    if (!FG->isEnabled()) return;
    PrintStatementSummary(kind_, *statement_, *model_, printTitle(kind_.summaryTitle));
}

// The title is made from the built statement and not from the controls, so dates changed since the
// build do not reach the paper. It is virtual so that a window can title its printouts
// differently.
QString StatementWindow::printTitle(const QString& lead) const { return StatementTitle(lead, *statement_); }

void StatementWindow::ownerButton8_Click() {
    if (!FG->isEnabled()) return;
    ExportGridToExcel(FG, QStringLiteral("Export of Data"));
}

void StatementWindow::ownerButton9_Click() {
    if (!FG->isEnabled()) return;
    PrintStatementDetail(kind_, *statement_, printTitle(kind_.detailTitle));
}

// Turns the last build into rows for the list export. The values pushed for each row must stand in
// the same order as the column names. Item lines are left out, and it sorts indices because the
// statement itself is shared and const.
reports::ReportRows StatementWindow::statementRows() const {
    reports::ReportRows out;
    out.columns = QStringList{QStringLiteral("id"),      QStringLiteral("Move"),     QStringLiteral("M"),
                              QStringLiteral("D"),       QStringLiteral("InvNo"),    QStringLiteral("MoveDate"),
                              QStringLiteral("MoveTime"), QStringLiteral("Detail"),  QStringLiteral("Product"),
                              QStringLiteral("Amount"),  QStringLiteral("Price"),    QStringLiteral("TotalSum")};
    const Statement& st = *statement_;
    std::vector<int> order;
    for (int i = 0; i < int(st.rows.size()); ++i)
        if (!st.rows[size_t(i)].isItemLine()) order.push_back(i);
    // By date alone, rows without a date first, then in the order written.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        // The dates are compared as text and an empty one sorts first. Rows 0, 1 and 2 dated
        // "2024-03-02", "" and "2024-03-01" come out as 1, 2, 0. The stable sort keeps rows of one
        // date in statement order.
        return st.rows[size_t(a)].moveDate < st.rows[size_t(b)].moveDate;
    });
    // An empty date or time is exported as a null value and not as empty text.
    const auto orNull = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    for (int i : order) {
        const StatementRow& r = st.rows[size_t(i)];
        out.rows.push_back({r.id, r.move, r.m(), r.d(), r.invNo, orNull(r.moveDate), orNull(r.moveTime),
                            StatementRow::text(r.detail), StatementRow::text(r.product), r.amount(), r.price(),
                            r.totalSum()});
    }
    return out;
}

// ---- the two windows ----------------------------------------------------------------------

namespace {

QRect at(int left, int top, int width, int height) { return QRect(left, top, width, height); }

// clientWidth, clientHeight and fixedSize have no defaults in the struct, so each design has to
// set them. dtTo and dtFrom are measured inside frame1, the other places from the window itself.
StatementWindowDesign customerDesign() {
    StatementWindowDesign d;
    d.clientWidth = 15240;
    d.clientHeight = 10950;
    d.exitButton = at(240, 480, 975, 975);
    d.detailButton = at(1440, 480, 1575, 975);
    d.summaryButton = at(3240, 480, 1575, 975);
    d.buildButton = at(5040, 480, 975, 975);
    d.frame1 = at(6360, 240, 3495, 1095);
    d.dtTo = at(240, 480, 1335, 360);
    d.dtFrom = at(1920, 480, 1335, 360);
    d.chkFrom = at(9720, 480, 255, 255);
    d.pickerButton = at(10080, 720, 375, 405);
    d.partyBox = at(10560, 720, 4335, 315);
    d.partyCaption = at(14370, 420, 525, 240);
    d.previousLabel = at(10560, 240, 1200, 240);
    d.frame2 = at(120, 1680, 15015, 6975);
    d.grid = at(240, 1800, 14775, 6615);
    d.exportFrame = at(240, 5280, 1575, 1095);
    d.toggleButton = at(120, 6480, 375, 375);
    d.excelButton = at(120, 8760, 2295, 375);
    d.totalCaption = at(13530, 8760, 1485, 300);
    d.totalLabel = at(11400, 8760, 2100, 300);
    d.partyTitle = QStringLiteral("العميل");
    d.fixedSize = false;
    return d;
}

// The one fixed layout. It keeps the default loadedHeight, so Form_Load asks for 12000 by 7440
// around a client area of 11880 by 6930, which leaves 120 and 510 for the frame.
StatementWindowDesign supplierDesign() {
    StatementWindowDesign d;
    d.clientWidth = 11880;
    d.clientHeight = 6930;
    d.exitButton = at(120, 120, 975, 975);
    d.detailButton = at(1200, 120, 975, 975);
    d.summaryButton = at(2280, 120, 975, 975);
    d.buildButton = at(3360, 120, 975, 975);
    d.frame1 = at(4560, 120, 3255, 975);
    d.dtTo = at(120, 480, 1335, 360);
    d.dtFrom = at(1680, 480, 1335, 360);
    d.chkFrom = at(7680, 360, 255, 255);
    d.pickerButton = at(7680, 720, 375, 285);
    d.partyBox = at(8160, 720, 3495, 315);
    d.partyCaption = at(10395, 400, 1260, 240);
    d.previousLabel = at(8160, 240, 1200, 240);
    d.frame2 = at(120, 1200, 11655, 5175);
    d.grid = at(360, 1320, 11295, 4695);
    d.exportFrame = at(240, 4800, 1575, 1095);
    d.toggleButton = at(120, 6000, 375, 375);
    d.excelButton = at(120, 6480, 2295, 375);
    d.totalCaption = at(10125, 6600, 1485, 300);
    d.totalLabel = at(8000, 6600, 2100, 300);
    d.partyTitle = QStringLiteral("الشركة / المورد");
    d.fixedSize = true;
    return d;
}

StatementWindowDesign combinedDesign() {
    StatementWindowDesign d;
    d.clientWidth = 15120;
    d.clientHeight = 10950;
    d.exitButton = at(360, 360, 975, 975);
    d.detailButton = at(1440, 360, 975, 975);
    d.summaryButton = at(2520, 360, 975, 975);
    d.buildButton = at(3600, 360, 975, 975);
    d.frame1 = at(5400, 360, 3375, 975);
    d.dtTo = at(120, 480, 1335, 360);
    d.dtFrom = at(1680, 480, 1335, 360);
    d.chkFrom = at(8640, 600, 255, 255);
    d.pickerButton = at(10080, 840, 255, 315);
    d.partyBox = at(10440, 840, 4335, 315);
    d.partyCaption = at(13470, 570, 1335, 210);
    d.previousLabel = at(10440, 240, 1200, 240);
    d.frame2 = at(120, 1560, 14775, 6615);
    d.grid = at(360, 1560, 14415, 6135);
    d.exportFrame = at(360, 5040, 1575, 1095);
    d.toggleButton = at(120, 6480, 375, 375);
    d.excelButton = at(120, 8280, 2295, 375);
    d.totalCaption = at(11835, 8280, 1620, 240);
    // The total grows to the left of where its "0.00" stands, its right edge kept.
    d.totalLabel = at(9635, 8280, 2020, 240);
    d.partyTitle = QStringLiteral("العميل / المورد");
    d.fixedSize = false;
    // No picker is offered because this window's pickParty() returns 0; the party comes from the
    // box alone.
    d.picker = false;
    // The object name ownerButton9 is left free here, as this class has a button of that name for
    // its lines panel.
    d.detailName = "ownerButton11";
    return d;
}

}  // namespace

CustMWMovefrm::CustMWMovefrm() : StatementWindow(CombinedStatementKind(), combinedDesign()) {
    // The class's own ownerButton9 hides the base member, so the base's print button is reached by
    // its qualified name and kept under a second one.
    ownerButton11 = StatementWindow::ownerButton9;
    buildLinesPanel();
}

// The entry's own id is not used here, since one name can stand for a row in each of two tables.
void CustMWMovefrm::lookUpParty(int index) {
    // Each side by the name, the first row of its table; 0 where the name stands in none.
    const QString name = CustNametxt->itemText(index);
    const auto first = [&](const char* table) {
        // The table name is one of the two literals below and the party's name is bound. Of
        // several rows with that name the lowest rowid wins.
        Query q = db().query(QStringLiteral("SELECT id FROM %1 WHERE Name = ? ORDER BY rowid LIMIT 1").arg(QLatin1String(table)));
        q.bind(1, name);
        return q.next() ? q.toInt(0) : qint64(0);
    };
    // A name found only in Company leaves partyId_ at 0 and puts its id in otherPartyId_, so 0
    // does not mean that no party is chosen in this window.
    partyId_ = first("Customers");
    otherPartyId_ = first("Company");
}

void CustMWMovefrm::Command2_Click() { runBuild(false); }

bool CustMWMovefrm::partyChosen() {
    // Tests the box and not the ids, as partyId_ may be 0 for a supplier. It refuses only when
    // entry 0 is current and its text is unchanged; a name typed over it passes.
    if (CustNametxt->currentIndex() != 0 || CustNametxt->currentText() != CustNametxt->itemText(0)) return true;
    showError(QStringLiteral("من فضلك قم باختيار العميل/المورد"));
    CustNametxt->setFocus();
    return false;
}

CustMoveFrm::CustMoveFrm() : StatementWindow(CustomerStatementKind(), customerDesign()) {}

// Called from ownerButton5_Click while choosing_ is set, so a name written into the box meanwhile
// chooses nobody; the returned id decides.
qint64 CustMoveFrm::pickParty() { return OpenCustomerPicker(kind().pickerTag); }

MWMoveFrm::MWMoveFrm() : StatementWindow(SupplierStatementKind(), supplierDesign()) {}

qint64 MWMoveFrm::pickParty() { return OpenSupplierPicker(kind().pickerTag); }

// The combined window is registered as a form only, without a picker hand-over, as it has no
// picker.
void registerStatementForms() {
    registerFormOpener<CustMWMovefrm>(QStringLiteral("CustMWMovefrm"));
    registerFormOpener<CustMoveFrm>(QStringLiteral("CustMoveFrm"));
    registerFormOpener<MWMoveFrm>(QStringLiteral("MWMoveFrm"));
    registerPickerForm<CustMoveFrm>(QStringLiteral("CustMoveFrm"));
    registerPickerForm<MWMoveFrm>(QStringLiteral("MWMoveFrm"));
    // The sales form's link: the customer's name into the box (the window loads first), the entry of
    // its id when it comes with one, then shown.
    registerNamedCommand(QStringLiteral("CustMoveFrm"), [](const QVariant& argument) {
        CustMoveFrm& form = forms().form<CustMoveFrm>();
        // The name alone, or the name with the customer's id.
        const QVariantList named =
            argument.typeId() == QMetaType::QVariantList ? argument.toList() : QVariantList{};
        // A list such as ("Shop A", 12) goes to showParty with id 12, and plain "Shop A" to
        // writePartyName. A list without an id gives 0, which matches no party entry, so the name
        // alone decides. An empty argument leaves the box untouched.
        const QString name = named.isEmpty() ? argument.toString() : named.value(0).toString();
        if (!named.isEmpty())
            form.showParty(name, named.value(1).toLongLong());
        else if (!name.isEmpty())
            form.writePartyName(name);
        forms().show<CustMoveFrm>(ShowMode::Child);
    });
}

}  // namespace tirvex
