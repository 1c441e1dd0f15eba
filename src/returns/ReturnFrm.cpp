/*
 * Runs the entry screen for goods returned by a customer or to a supplier; a variant object picks
 * captions, party list, extra columns and session mode. Picked products fill the figures object,
 * the add button turns those figures into a grid line plus a serial group, and the grid lines are
 * summed back into the totals. Loading resets the screen to an unsaved return first and then, in
 * edit mode, lays a stored one over it. Saving gathers boxes, grid and serials into one document
 * for the store, whose answer turns the screen into an edit of that stored return.
 */
#include "returns/ReturnFrm.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "catalogue/BoxRules.h"
#include "catalogue/EntryList.h"
#include "catalogue/ProductSearch.h"
#include "controls/FormBehaviour.h"
#include "controls/FormParts.h"
#include "controls/OwnerButton.h"
#include "core/Amount.h"
#include "database/Database.h"
#include "core/Guarded.h"
#include "core/Platform.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "core/UserSettings.h"
#include "core/WindowRoutines.h"
#include "documents/DocumentEdits.h"
#include "documents/DocumentFormParts.h"
#include "documents/EntryForm.h"
#include "documents/PickedRows.h"
#include "documents/LineGrid.h"
#include "parties/PartyChoice.h"
#include "documents/LineMaths.h"
#include "documents/PickingTabs.h"
#include "documents/ProductChoice.h"
#include "documents/SaleQr.h"
#include "documents/SerialNoFrm.h"
#include "documents/StockValues.h"
#include "documents/WorkingSerials.h"
#include "documents/WorkingSerialsRegister.h"
#include "mainwindow/Commands.h"
#include "returns/ReturnGrid.h"
#include "returns/ReturnPrint.h"
#include "returns/ReturnTotals.h"

namespace tirvex {

namespace {

using namespace docform;

// Text that zero() writes into the figures it resets.
const QString kZero = QStringLiteral("0");
// Tells the user that no more products fit on this return, and to save it and start another;
// AddBut_Click passes it along with the request for a new serial group.
const QString kTooManyLinesText = QStringLiteral("لا يمكن إضافة أصناف أخرى لهذا المرتجع، احفظه وابدأ مرتجعاً جديداً");

using T = ReturnTotals;

// Column map that ClearBut_Click hands to renumberedLine. The Buying column is not in it, so
// writeKept there has to rewrite that one itself.
const MoneyColumns kMoneyColumns{ReturnCol::No,   ReturnCol::Quantity, ReturnCol::Price,
                                 ReturnCol::Cost, ReturnCol::Total,    ReturnCol::UnitCost};


}  // namespace

// The variant is kept by reference, so it must outlive the form. build() has to run before the
// change tracking is set up, because the tracker is handed the save button and the boxes that
// build() creates.
ReturnFrm::ReturnFrm(const ReturnVariant& variant) : v_(variant) {
    serials_ = new WorkingSerials(this);
    entryFormLook(this, v_.formName, v_.designCaption);
    // Grey ground, navy labels.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(224, 224, 224));
    pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
    setPalette(pal);
    RowBackColor = kWhiteRow;
    build();
    // The tracker gets two callbacks: one tells whether the return has any lines, the other saves
    // through the same routine as the save button, so a save offered on leaving follows the same
    // checks.
    edits_ = new DocumentEdits(this, SaveBut, [this] { return FG->hasLines(); },
                               [this] { guarded([&] { SaveBut_Click(); }); });
    edits_->watch({Companytxt, DTPurchase, Paymenttxt, PayedChk, DTPayed, Numbertxt, Banktxt, DTCheck, Tributetxt,
                   TributeChk});
    // Serial numbers are edited outside the watched boxes, so the working list is watched as well.
    edits_->watch(*serials_);
    applyFormRules(this, {.closeUnloads = true});
}

// Defined here and not in the header because unique_ptr needs the complete PartyChoice to delete
// it, and the header only forward-declares that class.
ReturnFrm::~ReturnFrm() = default;

// Creates grid and figures first, then the visible parts, then the hidden ones. bindTotals() comes
// after them all because it connects boxes from several parts, and the Enter filter is installed
// last so that findChildren sees the finished set of widgets.
void ReturnFrm::build() {
    FG = new LineGrid(returnGridColumns(v_.buyingValues));
    // The VAT mode of a product is remembered after its first read. A model reset drops what was
    // remembered, so products are looked up afresh afterwards.
    connect(FG->lines(), &QAbstractItemModel::modelReset, this, [this] { vatModes_.forget(); });
    totals_ = new ReturnTotals(v_.buyingValues, this);

    QVBoxLayout* main = entryFormColumns(this, buildButtons());
    main->addWidget(buildHeader());
    main->addWidget(buildPicking());
    main->addWidget(buildEntryLine());
    Frame2 = gridFrame(this, FG, 2);
    Frame2->setStyleSheet(QStringLiteral("QFrame#Frame2 { background-color: rgb(128, 128, 255); }"));
    FG->setObjectName(QStringLiteral("FG"));
    main->addWidget(Frame2, 1);
    main->addWidget(buildTotals());
    buildHiddenParts();
    bindTotals();
    // Other slots in this form are wrapped in guarded() in the same way, so an error raised while
    // handling a click is dealt with there and does not travel through Qt's signal code.
    connect(FG, &LineGrid::rowClicked, this, [this](int row) { guarded([&] { FG_Click(row); }); });
    // Enter on any control but a button clicks the default button AddBut; installed last, so it
    // sees the key before the boxes' own filters discard it.
    for (QWidget* w : findChildren<QWidget*>())
        if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<OwnerButton*>(w)) w->installEventFilter(this);
    resize(twips(11610), twips(7650));
}

// Turns Enter into a click on the add button. Returning true consumes the key, so the box does not
// handle it too; other keys, and Enter while the add button is disabled, go on to the base class.
bool ReturnFrm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // An open drop-down list keeps Enter for choosing its entry.
        const auto* w = qobject_cast<QWidget*>(watched);
        // The list of an open combo box lives in a popup window of its own, so the window type of
        // the watched widget tells choosing an entry apart from typing in a box.
        const bool inPopup = w && w->window()->windowType() == Qt::Popup;
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !inPopup && AddBut->isEnabled() && isVisible()) {
            // The scanner's Enter ends its code: the code is read (or signalled), and the line is added
            // by the add button as after every pick.
            if (watched == BarCodetxt && choice_->scannerEnded() != ProductChoice::ScanEnd::Empty) return true;
            guarded([&] { AddBut_Click(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Centres once: centred_ is set on the first showing as a window, so a later showing leaves the
// form where the user moved it. A showing as a child widget does not use up that one chance.
void ReturnFrm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The sales return is a window of its own, centred on the screen when it first shows.
    if (v_.sales && !centred_ && isWindow()) {
        centred_ = true;
        if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
            // The frame geometry includes title bar and borders, and move() positions that outer
            // frame, so the whole window ends up centred and not just its contents.
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
}

// Builds number, party, date and payment boxes. The paid tick and paid date are hidden at the end
// but stay in use: DTPayed is filled on opening and read again by documentFromForm().
QWidget* ReturnFrm::buildHeader() {
    auto* header = new QWidget(this);
    auto* grid = new QGridLayout(header);
    grid->setContentsMargins(0, 0, 0, 0);
    buildUserLine(header, QString());
    buildNumber(header, v_.numberCaption);
    buildPartyCaption(header, v_.partyCaption);
    Companytxt = makeNamed<EntryList>(header, "Companytxt");
    BoxRules::colour(Companytxt);
    // The party list is read through a callback that makes a store on the spot, so each reading
    // uses the database connection of that moment and no store has to be kept alive.
    parties_ = std::make_unique<PartyChoice>(Companytxt, v_.sales ? PartyList::Customers : PartyList::Suppliers,
                                             [this] { return ReturnStore(db(), v_).parties(); });
    parties_->keepGoneParties();
    buildDate(header);
    // Under its caption the date box fills the columns it spans, as the boxes beside it do, so it
    // starts where its caption starts; it still never narrows below its whole date.
    DTPurchase->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    buildPayKind(header);
    buildPayedTick(header, QStringLiteral("تم الدفع"));
    buildPayedDate(header);

    grid->addWidget(Userlbl, 0, 0, 1, 3);
    grid->addWidget(Label19, 0, 3);
    grid->addWidget(ReceNotxt, 0, 4);
    grid->addWidget(Label7, 1, 0);
    grid->addWidget(Label13, 1, 2);
    grid->addWidget(Label10, 1, 4);
    grid->addWidget(Companytxt, 2, 0, 1, 2);
    grid->addWidget(DTPurchase, 2, 2, 1, 2);
    grid->addWidget(Paymenttxt, 2, 4);
    grid->addWidget(PayedChk, 2, 5);
    grid->addWidget(Label4, 1, 6);
    grid->addWidget(DTPayed, 2, 6);
    grid->setColumnStretch(1, 1);
    for (QWidget* hidden : std::initializer_list<QWidget*>{PayedChk, Label4, DTPayed}) hidden->hide();
    return header;
}

// The product choice must exist before takePickers(), which connects its product and group picks
// to this form. The grid layout below then places the boxes and captions that the choice and the
// shared parts provide.
QWidget* ReturnFrm::buildPicking() {
    auto* area = new QWidget(this);
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    choice_ = new ProductChoice(area, this, ProductChoice::Options{false}, this);
    takePickers(*choice_, [this](int entry) { Producttxt_Click(entry); }, [this] { Grouptxt_Chosen(); });
    buildPickCaptions(area, QStringLiteral("0.00"));
    buildHallStock(area, QStringLiteral("0.00"));

    grid->addWidget(Label6, 0, 0);
    grid->addWidget(Grouptxt, 1, 0);
    grid->addWidget(Label12, 0, 1);
    grid->addWidget(ProductIDtxt, 1, 1);
    grid->addWidget(Producttxt, 2, 1);
    grid->addWidget(Label8, 3, 0);
    grid->addWidget(Availablelbl, 3, 1);
    auto* values = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{Label9, SBlbl, Label14, SSlbl}) values->addWidget(w);
    values->addStretch(1);
    grid->addLayout(values, 4, 0, 1, 2);
    grid->addLayout(scannerRow(BarCodetxt, {ownerButton4}), 0, 2, 2, 1);
    // The scanner's word on a code that matched nothing, across the strip.
    grid->addWidget(scanStatus, 5, 0, 1, 3);
    grid->setColumnStretch(1, 3);
    lookUpBarcodeEdits(this, *choice_);
    return area;
}

// The purchase cost and unit cost boxes are hidden but still bound to the figures. Their values
// are carried into the grid line, so removing the widgets would also mean changing bindTotals()
// and the line columns.
QWidget* ReturnFrm::buildEntryLine() {
    auto* entry = new QWidget(this);
    auto* grid = new QGridLayout(entry);
    grid->setContentsMargins(0, 0, 0, 0);
    buildQuantityAndPrice(entry, "Label1", true);
    buildLineTotal(entry);
    Label17 = caption(entry, "Label17", QStringLiteral("مصاريف الشراء"));
    Costtxt = box(entry, "Costtxt", numberBoxRules());
    Label18 = caption(entry, "Label18", QStringLiteral("تكلفة الوحدة :"));
    UnitCostlbl = amountCaption(entry, "UnitCostlbl", QStringLiteral("0.00"));
    buildLineButtons(entry);

    placeBoxes(grid, 0,
               {{Label1, Amounttxt}, {Label3, Pricetxt}, {Label2, Sumtxt}, {Label17, Costtxt}, {Label18, UnitCostlbl}});
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(AddBut);
    buttons->addWidget(ClearBut);
    buttons->addStretch(1);
    grid->addLayout(buttons, 2, 3);
    for (QWidget* hidden : std::initializer_list<QWidget*>{Label17, Costtxt, Label18, UnitCostlbl}) hidden->hide();

    bindLineButtons(this, [this] { AddBut_Click(); }, [this] { ClearBut_Click(); }, [this] { UpDown2_UpClick(); },
                    [this] { UpDown2_DownClick(); });
    return entry;
}

// TotalBuyinglbl is created only for a variant with buying values and otherwise stays null, which
// is why it is tested before use in the layout below.
QWidget* ReturnFrm::buildTotals() {
    auto* area = new QWidget(this);
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    Label23 = caption(area, "Label23", QStringLiteral("القيمة المضافة :"));
    // The VAT box keeps its ground colour when it takes the focus.
    Tributetxt = box(area, "Tributetxt", BoxRules::DigitsOnly);
    Tributetxt->setStyleSheet(QStringLiteral("QLineEdit { background-color: rgb(239, 244, 248); }"));
    Tributetxt->setMaximumWidth(twips(900));
    TributeChk = tick(area, "TributeChk", QStringLiteral("%"));
    // Holds the VAT as an amount, while Tributetxt holds what the user types. It is read-only and
    // hidden, yet documentFromForm() takes the saved VAT from this figure.
    Remtxt = box(area, "Remtxt", 0);
    Remtxt->setReadOnly(true);
    Label11 = caption(area, "Label11", QStringLiteral("الإجمالي :"));
    Totallbl = caption(area, "Totallbl", QStringLiteral("0.00"));
    showAsBigTotal(Totallbl);
    TotalCopylbl = caption(area, "TotalCopylbl", QStringLiteral("0.00"));
    if (v_.buyingValues) TotalBuyinglbl = amountCaption(area, "TotalBuyinglbl", QStringLiteral("0.00"));
    AllBut = captionButton(area, "AllBut", QStringLiteral("Components Serial No."));
    AllBut->setToolTip(QStringLiteral("Components Serial number"));
    AllBut->setMinimumSize(twips(1800), 30);
    for (QWidget* w : std::initializer_list<QWidget*>{Label23, Tributetxt, TributeChk, Remtxt}) row->addWidget(w);
    row->addStretch(1);
    row->addWidget(Label11);
    row->addWidget(Totallbl);
    row->addWidget(TotalCopylbl);
    if (TotalBuyinglbl) row->addWidget(TotalBuyinglbl);
    row->addStretch(1);
    row->addWidget(AllBut);
    for (QWidget* hidden : std::initializer_list<QWidget*>{Remtxt, TotalCopylbl}) hidden->hide();
    if (TotalBuyinglbl) TotalBuyinglbl->hide();
    // The serial window has its own slot here because bindLineButtons() and bindDocumentButtons()
    // are given no handler for this button.
    connect(AllBut, &OwnerButton::Click, this, [this] { guarded([&] { AllBut_Click(); }); });
    return area;
}

// Stacks the document buttons in a side column. Print and delete keep their space while hidden, so
// the buttons below do not move when a save makes them appear.
QWidget* ReturnFrm::buildButtons() {
    auto* side = new QWidget(this);
    auto* col = new QVBoxLayout(side);
    buildDocumentButtons(side);
    // The return list belongs to a later module: opened by name, greyed while the program has none.
    ownerButton5 = searchButton(side, "ownerButton5", this, v_.searchForm);
    buildExitButton(side, this);
    for (QWidget* b : std::initializer_list<QWidget*>{NewBut, SaveBut, DeleteBut, PrintBut, ownerButton5, ownerButton3})
        col->addWidget(b);
    col->addStretch(1);
    // حذف and طباعة come after a save: the buttons under them stay where the hand expects them.
    keepPlaceWhenHidden({DeleteBut, PrintBut});
    bindDocumentButtons(this, [this] { NewBut_Click(); }, [this] { SaveBut_Click(); }, [this] { DeleteBut_Click(); },
                        [this] { PrintBut_Click(); });
    return side;
}

void ReturnFrm::buildHiddenParts() {
    buildPaymentFrame(this);
    if (v_.buyingValues) {
        // The drawing surface of the number's barcode, never shown.
        picBarCode = caption(this, "picBarCode", QString());
        picBarCode->hide();
    }
}

// ---- the figures ----

void ReturnFrm::bindTotals() {
    auto* figures = new EntryFigures(this, *totals_);
    figures->bind(Amounttxt, T::Amounttxt);
    figures->bind(Pricetxt, T::Pricetxt);
    figures->bind(Costtxt, T::Costtxt);
    figures->show(Sumtxt, T::Sumtxt);
    figures->show(UnitCostlbl, T::UnitCostlbl);
    figures->show(Availablelbl, T::Availablelbl);
    figures->show(TotalCopylbl, T::TotalCopylbl);
    figures->bind(Tributetxt, T::Tributetxt);
    figures->show(Remtxt, T::Remtxt);
    figures->show(Totallbl, T::Totallbl);
    figures->show(TotalBuyinglbl, T::TotalBuyinglbl);
    figures->bindTick(TributeChk);
    figures->start();
}

// Writes to the figures object and not to the widgets; the links made in bindTotals() carry the
// zeros to the screen.
void ReturnFrm::zero(std::initializer_list<int> boxes) {
    for (int b : boxes) totals_->setText(T::Box(b), kZero);
}

void ReturnFrm::UpDown2_UpClick() { guarded([&] { totals_->stepUp(); }); }
void ReturnFrm::UpDown2_DownClick() { guarded([&] { totals_->stepDown(); }); }

// Gathers one VAT flag per grid line and has the figures object add up the columns. Row 0 is the
// heading, so the flag at index 0 belongs to row 1: a grid of 3 rows gives 2 flags.
void ReturnFrm::refreshTotals() {
    const LineGridModel& lines = *FG->lines();
    std::vector<bool> marked;
    for (int row = 1; row < lines.rows(); ++row)
        marked.push_back(vatModes_.onTop(db(), qint64(ParseAmount(lines.text(row, ReturnCol::Id)))));
    totals_->refreshTotals(lines, ReturnCol::Total, ReturnCol::Buying, marked);
}

// ---- the screen ----

void ReturnFrm::FGOrder() {
    FG->FGOrder();
    setGridEnabled(false);
}

void ReturnFrm::setGridEnabled(bool on) { FG->setEnabled(on); }

// Puts boxes, buttons and totals into the state of an empty return. It does not clear the working
// serials or the opened id; loadAs() does that around this call.
void ReturnFrm::PrepareForm() {
    serials_->setCmpIndexCounter(0);
    // The first line added afterwards is white, and the colours alternate from there.
    RowBackColor = kWhiteRow;
    const QDate today = Platform::instance().today();
    DTPurchase->setDate(today);
    DTPayed->setDate(today);
    PayedChk->setChecked(false);
    PrintBut->hide();
    DeleteBut->setEnabled(false);
    // Saving stays disabled on an empty return; loadSaved() enables it again for a stored return
    // with lines.
    SaveBut->setEnabled(false);
    PaymentFrm->hide();
    fillPayKinds(Paymenttxt);
    Numbertxt->clear();
    Banktxt->clear();
    DTCheck->setDate(today);
    totals_->setUnitBuyingValue(Currency());
    zero({T::Amounttxt, T::Costtxt, T::Pricetxt, T::Sumtxt, T::UnitCostlbl, T::Availablelbl});
    totals_->zeroTotals();
    Userlbl->clear();
    LineEditMode = false;
    setWindowTitle(v_.newCaption);

    parties_->reset();
    choice_->fillLists();
    // The opening never waits for a whole catalogue.
    showHallStockValuesLater(this, SBlbl, SSlbl);
}

qint64 ReturnFrm::partyId() const { return parties_->shownId(); }

void ReturnFrm::selectParty(qint64 id) { parties_->choose(id); }

// A return not yet stored keeps its lines and merely changes party. A stored one is replaced by a
// new return first, and if the user declines, nothing on screen changes and the result is false.
bool ReturnFrm::startForParty(qint64 partyId) {
    if (editingSaved_) {
        // The stored return on screen is never handed to another party: a new return starts, once
        // a change unsaved on screen was offered its save.
        if (!edits_->mayLeave(DocumentEdits::Leaving::Replacing)) return false;
        NewBut_Click();
    }
    // No party handed (a name typed on the sale that matches nobody): none, not the one shown before.
    if (partyId == 0)
        Companytxt->selectEntry(0);
    else
        selectParty(partyId);
    return true;
}

// ---- picking ----

void ReturnFrm::Producttxt_Click(int entry) {
    if (entry <= 0) {
        zero({T::Amounttxt, T::Costtxt, T::Pricetxt, T::Sumtxt, T::UnitCostlbl, T::Availablelbl});
        totals_->setUnitBuyingValue(Currency());
        return;
    }
    Query q = db().query(QStringLiteral("SELECT Available, Buying_Value, Selling_Value FROM Products WHERE id = ?"));
    q.bind(1, Producttxt->selectedId());
    if (!q.next()) return;
    totals_->setText(T::Availablelbl, storedNumber(q.value(0)));
    // With buying values the line is priced at Selling_Value and Buying_Value is kept aside for
    // the profit side of the return. Without them Buying_Value itself is the price. Result columns
    // count from 0, while the bound parameter counts from 1.
    if (v_.buyingValues) {
        // The buying value first: the price and the quantity that follow read it.
        totals_->setUnitBuyingValue(Currency::fromDouble(ParseAmount(FormatAmount(q.toDouble(1)))));
        totals_->setText(T::Pricetxt, FormatAmount(q.toDouble(2)));
    } else {
        totals_->setText(T::Pricetxt, FormatAmount(q.toDouble(1)));
    }
    // The quantity goes in last, so the line total that depends on it is worked out with the new
    // price and not with that of the previous product.
    totals_->setText(T::Amounttxt, QStringLiteral("1"));
}

void ReturnFrm::Grouptxt_Chosen() {
    zero({T::Availablelbl, T::UnitCostlbl, T::Amounttxt, T::Costtxt, T::Pricetxt, T::Sumtxt});
}

// ---- lines ----

void ReturnFrm::AddBut_Click() {
    const QString amount = totals_->text(T::Amounttxt);
    const QString price = totals_->text(T::Pricetxt);
    const std::optional<Currency> buying = totals_->lineBuyingValue();
    // A missing buying value blocks the line only in the variant that keeps one; the other passes
    // true for that check. This is also what allows buying to be dereferenced in fill below.
    if (!lineEntryAccepted(choice_->productChosen(), Producttxt, Amounttxt, amount, price, !v_.buyingValues || buying))
        return;
    const double quantity = ParseAmount(amount);
    const qint64 productId = choice_->chosenProductId();
    const QString name = choice_->chosenProductName();
    const QString sum = totals_->text(T::Sumtxt);
    // Without buying values a line has ReturnCol::Buying cells, so the last valid index is one
    // below it. Any write to the Buying cell must therefore stay behind the variant test.
    const int columns = v_.buyingValues ? ReturnCol::Count : ReturnCol::Buying;
    const auto fill = [&](QStringList& cells, int row, int index) {
        cells[ReturnCol::No] = QString::number(row);
        cells[ReturnCol::Id] = QString::number(productId);
        cells[ReturnCol::Product] = name;
        cells[ReturnCol::Quantity] = amount;
        cells[ReturnCol::Price] = price;
        cells[ReturnCol::Cost] = totals_->text(T::Costtxt);
        cells[ReturnCol::Total] = sum;
        // Unit cost is the line total spread over the quantity: a total of 30 for a quantity of 4
        // gives 7.5 before formatting.
        cells[ReturnCol::UnitCost] = FormatAmount(ParseAmount(sum) / quantity);
        // This is the number of the line's group in the working serial list, not its row. It is
        // the link by which replacing, removing and saving a line find its serials.
        cells[ReturnCol::Serial] = QString::number(index);
        if (v_.buyingValues) cells[ReturnCol::Buying] = LineMaths::plainText(buying->toDouble());
    };
    LineGridModel& lines = *FG->lines();
    int row = 0;
    // The edit flag alone is not enough: EditRow must also point at an existing line. If it is 0
    // or past the end, the entry is appended as a new line.
    if (LineEditMode && FG->hasLines() && EditRow >= 1 && EditRow < FG->rows()) {
        row = EditRow;
        // Starts from the line's present cells and pads a short line up to the full width, so that
        // the indexed writes in fill stay in range.
        QStringList cells = lines.line(row);
        while (cells.size() < columns) cells << QString();
        fill(cells, row, EditLineIndex);
        lines.setLine(row, cells);
        // The line's units afresh: serials typed for it are gone.
        serials_->replaceLine(EditLineIndex, productId, name, quantity, v_.unitRule);
    } else {
        // The serial group is made before the grid is touched. If it is refused, the method
        // returns with grid and entry boxes unchanged, and no line exists without its group.
        const std::optional<int> added =
            addUnitsFirst([&] { return serials_->addLine(productId, name, quantity, v_.unitRule); }, kTooManyLinesText);
        if (!added) return;
        const int index = *added;
        const bool first = !FG->hasLines();
        // An empty grid already has row 1 to write into, so it is not enlarged. With a heading and
        // 2 lines rows() is 3, the new line becomes row 3 and the grid grows to 4 rows.
        row = first ? 1 : FG->rows();
        if (!first) lines.setRows(row + 1);
        QStringList cells(columns, QString());
        fill(cells, row, index);
        lines.setLine(row, cells);
        lines.setColour(row, RowBackColor);
        RowBackColor = nextRowColour(RowBackColor);
        // From the 11th line on, the grid scrolls so that the new line is in view.
        if (row > 10) FG->setTopRow(row);
        // FGOrder() left the empty grid disabled, so the first line has to enable it.
        if (first) setGridEnabled(true);
    }
    edits_->changed();
    FG->setCurrentRow(row);
    // Totals are summed from the grid, so this must come after the line has been written.
    refreshTotals();
    clearEntry();
    LineEditMode = false;
    // Must follow clearEntry(), which puts the focus on the product number box; the scanner gets
    // its turn last.
    focusScanner(BarCodetxt);
}

void ReturnFrm::clearEntry() {
    choice_->chooseProductPlaceholder();
    zero({T::Amounttxt, T::Costtxt, T::UnitCostlbl, T::Pricetxt});
    ProductIDtxt->setFocus();
}

// The row is remembered even for a click on the heading, and the range test in AddBut_Click then
// rejects it. For a real line, its cells go back into the entry boxes and EditLineIndex receives
// its serial group, which the replacement needs.
void ReturnFrm::FG_Click(int row) {
    EditRow = row;
    if (row < 1) return;
    EditLineIndex = pickGridLine(*FG, row, *choice_, *totals_, LineEditMode,
                                 {ReturnCol::Product,
                                  ReturnCol::Serial,
                                  {{ReturnCol::Quantity, T::Amounttxt},
                                   {ReturnCol::Price, T::Pricetxt},
                                   {ReturnCol::Cost, T::Costtxt}}});
}

// Removes the current line together with its serials. The lines that stay are written back through
// writeKept with new row numbers and alternating colours, and the totals are then summed again.
void ReturnFrm::ClearBut_Click() {
    EditRow = FG->currentRow();
    if (FG->hasLines()) {
        const auto changed = [this] {
            edits_->changed();
            FGOrder();
        };
        // Receives the new row and the line's former cells. RowBackColor moves on with each line
        // written, so it ends up as the colour for the next line appended.
        const auto writeKept = [this](int r, const QStringList& was) {
            QStringList cells = renumberedLine(was, r, kMoneyColumns);
            if (v_.buyingValues) cells[ReturnCol::Buying] = FormatAmount(ParseAmount(was.value(ReturnCol::Buying)));
            FG->lines()->setLine(r, cells);
            FG->lines()->setColour(r, RowBackColor);
            RowBackColor = nextRowColour(RowBackColor);
        };
        const int m = removeGridLine(*FG, EditRow, *serials_, ReturnCol::Serial, changed, writeKept);
        // No line is left: totals go to zero, saving is switched off, and the grid stays disabled
        // as FGOrder() left it.
        if (m == 0) {
            totals_->zeroTotals();
            LineEditMode = false;
            SaveBut->setEnabled(false);
            return;
        }
        setGridEnabled(true);
        FG->setCurrentRow(m);
        refreshTotals();
        LineEditMode = false;
    }
    focusScanner(BarCodetxt);
}

// The window gets the id of the stored return, or 0 while the return on screen has not been
// stored.
void ReturnFrm::AllBut_Click() {
    OpenSerialWindow(*serials_, SerialWindowContext{v_.serialDocument, editingSaved_ ? openedId_ : 0, {}}, this);
}

// ---- opening, reset and unload ----

void ReturnFrm::Form_Load() {
    // The hand-off is copied now: what another window sets later never changes this form.
    const Session& s = session();
    // The value -1 asks for editing, and CurrentCompinId then names the return. Each variant reads
    // its own mode field, so a request meant for one form is not taken by the other.
    const bool edit = (v_.sales ? s.ReSalesEditMode : s.DocEditMode) == -1;
    loadAs(edit ? s.CurrentCompinId : 0, edit);
}

// For a form that is already loaded: the id comes as an argument, without the session's mode
// field. It asks nothing about unsaved work; openForEditing() has done that before calling.
void ReturnFrm::openReturn(qint64 id) { loadAs(id, true); }

void ReturnFrm::showNumber(const QString& number) {
    ReceNotxt->setText(number);
    // Barcode.bmp always holds the barcode of the number on screen.
    if (v_.sales) WriteInvoiceBarcode(number);
}

// Common path for first load, new return and reopening. The reset runs in full even when editing,
// so nothing of the previous return survives, and the stored data is laid over it at the end.
void ReturnFrm::loadAs(qint64 id, bool edit) {
    guarded([&] {
        Session& s = session();
        if (v_.sales) {
            RemoveSalePictures();
        } else {
            CenterChildWithoutClose(this);
        }
        // Cleared before anything is read: if loading then fails, the form is a plain new return,
        // and a save cannot overwrite the one shown before.
        editingSaved_ = false;
        openedId_ = 0;
        snapshot_.clear();
        // Only an administrator may change the date of the return; the stock value captions below
        // are shown by the same test.
        DTPurchase->setEnabled(IsAdmin(s.CurrentStaffId));
        // Shows the next free number for now; loadSaved() replaces it with the stored number.
        showNumber(ReturnStore(db(), v_).nextNumber());
        FGOrder();
        PrepareForm();
        serials_->clear();
        const bool admin = IsAdmin(s.CurrentStaffId);
        SBlbl->setVisible(admin);
        SSlbl->setVisible(admin);
        presetShopVatRate(*totals_, T::Tributetxt);
        if (v_.sales) {
            bool numeric = false;
            const int withTax =
                GetSetting(QStringLiteral("ORVA"), QStringLiteral("software"), QStringLiteral("WithTaxOrNo")).toInt(&numeric);
            // A setting that is no such number keeps what the form had.
            if (numeric && withTax >= 0 && withTax <= 255) totals_->setPricesIncludeTax(withTax == 1);
            totals_->ApplyVat();
        }
        if (edit) loadSaved(id);
        // What the opening wrote into the boxes is no change of the user's.
        editingSaved_ ? edits_->stored() : edits_->startNew();
    });
}

// Fills the freshly reset form from the store. It relies on loadAs() having emptied the grid and
// the serial list, and marks the form as editing only once the header was found.
void ReturnFrm::loadSaved(qint64 id) {
    const ReturnOpenResult o = ReturnStore(db(), v_).open(id);
    // A failed read, or a return no longer stored, leaves a new return.
    if (!o.ok) return;
    if (!v_.sales) setWindowTitle(v_.editCaptionPrefix + QString::number(id));
    if (!o.headerFound) return;
    editingSaved_ = true;
    openedId_ = id;
    showNumber(o.number);
    Userlbl->setText(o.userLine);
    // A party deleted since stays the return's, under the name of a deleted one.
    if (o.partyFound)
        selectParty(o.partyId);
    else if (o.partyId != 0)
        parties_->hold(o.partyId, StoredGonePartyName(v_.sales ? PickedParty::Customer : PickedParty::Supplier, o.partyId));
    DTPurchase->setDate(o.date);
    Paymenttxt->setCurrentIndex(o.payKind);
    if (o.payedDate.isValid()) DTPayed->setDate(o.payedDate);
    if (o.chequeDue.isValid()) DTCheck->setDate(o.chequeDue);
    totals_->setText(T::Totallbl, FormatAmount(o.total));
    totals_->setText(T::TotalBuyinglbl, FormatAmount(o.buying));
    FGOrder();
    // Kept from the moment of opening and handed back to the store with a later save or delete.
    snapshot_ = o.snapshot;
    if (o.lines.empty()) return;
    LineGridModel& lines = *FG->lines();
    const int n = int(o.lines.size());
    // One row more than there are lines, because row 0 is the heading.
    lines.setRows(n + 1);
    QString colour = kWhiteRow;
    Currency plain;
    const int columns = v_.buyingValues ? ReturnCol::Count : ReturnCol::Buying;
    for (int r = 1; r <= n; ++r) {
        const ReturnOpenLine& l = o.lines[std::size_t(r - 1)];
        QStringList cells(columns, QString());
        cells[ReturnCol::No] = QString::number(r);
        cells[ReturnCol::Id] = QString::number(l.productId);
        cells[ReturnCol::Product] = l.product;
        cells[ReturnCol::Quantity] = l.quantity;
        cells[ReturnCol::Price] = FormatAmount(l.price);
        cells[ReturnCol::Cost] = FormatAmount(l.cost);
        cells[ReturnCol::Total] = FormatAmount(l.total);
        // A line with amount 0 gets an empty unit cost, which avoids a division by zero.
        cells[ReturnCol::UnitCost] = l.amount == 0 ? QString() : FormatAmount(l.total / l.amount);
        // On opening, the row number doubles as the serial group number. The serials added below
        // use the same r, which ties them to their line.
        cells[ReturnCol::Serial] = QString::number(r);
        if (v_.buyingValues) cells[ReturnCol::Buying] = LineMaths::plainText(l.buying);
        lines.setLine(r, cells);
        lines.setColour(r, colour);
        colour = nextRowColour(colour);
        // Adds up the totals as formatted in the cells, not the raw stored values, so that the sum
        // agrees with what is read back from the grid.
        plain += Currency::fromDouble(ParseAmount(cells[ReturnCol::Total]));
        for (const QString& serial : l.serials) serials_->addRow(r, l.productId, l.product, serial);
    }
    // With 3 lines loaded, groups 1 to 3 are taken, so the counter is moved to 3 before any
    // further line is added.
    serials_->setCmpIndexCounter(n);
    // The stored VAT stays until the lines change: a save that changes none keeps it.
    totals_->setStoredFigures(plain.toString(), o.vat);
    // Undoes the disabling done by FGOrder() and PrepareForm(), now that there are lines to work
    // on.
    setGridEnabled(true);
    PrintBut->show();
    DeleteBut->setEnabled(true);
    SaveBut->setEnabled(true);
}

// Drops the edit mode and reloads the form as a new return. It does not ask about unsaved work, so
// a caller that must ask, such as startForParty(), does so first.
void ReturnFrm::NewBut_Click() {
    Session& s = session();
    (v_.sales ? s.ReSalesEditMode : s.DocEditMode) = 0;
    loadAs(0, false);
    focusScanner(BarCodetxt);
}

bool ReturnFrm::Form_QueryUnload() {
    return edits_->mayLeave();
}

void ReturnFrm::Form_Unload() {
    Session& s = session();
    leaveEntryForm(v_.sales ? s.ReSalesEditMode : s.DocEditMode);
}

// ---- saving, deleting, printing ----

ReturnDocument ReturnFrm::documentFromForm() const {
    ReturnDocument d;
    ReturnHeader& h = d.header;
    h.partyId = partyId();
    h.partyName = Companytxt->currentText();
    h.date = DTPurchase->date();
    // Entry 1 of the payment list is the credit sale kind; any other entry counts as not on
    // credit.
    h.credit = Paymenttxt->currentIndex() == 1;
    h.payedDate = DTPayed->date();
    // The VAT amount is saved here, not the rate typed into Tributetxt.
    h.vat = ParseAmount(totals_->text(T::Remtxt));
    h.total = Currency::fromAmountText(totals_->text(T::Totallbl));
    if (v_.buyingValues) h.buying = Currency::fromAmountText(totals_->text(T::TotalBuyinglbl));
    h.chequeDue = DTCheck->date();
    if (FG->hasLines()) {
        for (const QStringList& cells : FG->allLines()) {
            ReturnLine l;
            l.productId = qint64(ParseAmount(cells.value(ReturnCol::Id)));
            l.product = cells.value(ReturnCol::Product);
            l.quantity = ParseAmount(cells.value(ReturnCol::Quantity));
            l.price = Currency::fromAmountText(cells.value(ReturnCol::Price));
            l.cost = Currency::fromAmountText(cells.value(ReturnCol::Cost));
            l.total = Currency::fromAmountText(cells.value(ReturnCol::Total));
            if (v_.buyingValues) l.buying = Currency::fromAmountText(cells.value(ReturnCol::Buying));
            // Serials are looked up by the group number stored in the line, since that number need
            // not equal the line's position.
            l.serials = serials_->serialsOfLine(WorkingSerials::groupNumberOf(cells, ReturnCol::Serial));
            d.lines.push_back(std::move(l));
        }
    }
    // An id of 0 tells the store that this is a new return.
    d.editId = editingSaved_ ? openedId_ : 0;
    d.staffId = session().CurrentStaffId;
    return d;
}

// Stops before storing anything when no party is chosen. Otherwise the parts of the result are
// handled one by one: a stored return becomes the one being edited, the closing step switches the
// buttons, and a voucher is opened if the store asks for one.
void ReturnFrm::SaveBut_Click() {
    if (partyId() == 0) {
        refuse(v_.choosePartyText);
        Companytxt->setFocus();
        return;
    }
    const ReturnSaveResult result = ReturnStore(db(), v_).save(documentFromForm(), snapshot_);
    // Without this, pressing save a second time would hand over id 0 again and not the id of the
    // return just stored.
    if (result.stored()) switchToEditing(result.id, result.number, result.snapshot);
    if (result.closingStepRuns()) {
        PrintBut->show();
        SaveBut->setEnabled(false);
    }
    if (result.voucher) {
        // Set before the voucher is opened, so the party is already in the session when that
        // window starts.
        session().SelectedPartyId = result.voucher->partyId;
        OpenVoucherFor(*result.voucher);
    }
}

// Turns the form into an edit of the return just stored without reloading it. The new snapshot
// replaces the old one, because the next save or delete has to start from the state now in the
// store.
void ReturnFrm::switchToEditing(qint64 id, const QString& number, const DocumentSnapshot& snapshot) {
    editingSaved_ = true;
    openedId_ = id;
    edits_->stored();
    session().CurrentCompinId = id;
    // The number is redrawn only when the store assigned a different one, which also spares the
    // sales return from writing its barcode picture again.
    if (!number.isEmpty() && number != ReceNotxt->text()) showNumber(number);
    snapshot_ = snapshot;
    DeleteBut->setEnabled(true);
}

// A return not yet stored has nothing to delete. After a deletion the form starts a new return;
// with any other outcome the screen stays as it is.
void ReturnFrm::DeleteBut_Click() {
    if (!editingSaved_) return;
    const ReturnDeleteOutcome outcome =
        ReturnStore(db(), v_).remove(openedId_, ReceNotxt->text(), snapshot_, session().CurrentStaffId);
    if (outcome == ReturnDeleteOutcome::Deleted) NewBut_Click();
}

// Works from the stored return: the printing gets its id, the tax mode and the VAT box, but not
// the lines on screen.
void ReturnFrm::PrintBut_Click() {
    if (!editingSaved_) return;
    // The VAT box as it stands: a return keeps no rate of its own.
    PrintReturn(v_, openedId_, totals_->pricesIncludeTax(),
                {ParseAmount(totals_->text(T::Tributetxt)), totals_->tributePercent()});
}

// The two subclasses add no behaviour; they choose the variant and give the form registry separate
// types to load and find.
ReSalesFrm::ReSalesFrm() : ReturnFrm(SalesReturnVariant()) {}

RePurchaseFrm::RePurchaseFrm() : ReturnFrm(PurchaseReturnVariant()) {}

}  // namespace tirvex
