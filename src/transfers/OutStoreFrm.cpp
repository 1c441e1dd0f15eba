// One piece: the transfer form's building, its direction and store pickers, its lines and its web
// exchange all drive the same two store lists and grid; the store calls, the transfer file and the
// moves stand in their own files, and each part left here reads the form's own state.

#include "transfers/OutStoreFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "catalogue/BoxRules.h"
#include "catalogue/EntryList.h"
#include "controls/FormBehaviour.h"
#include "controls/FormParts.h"
#include "controls/OwnerButton.h"
#include "core/Amount.h"
#include "database/Database.h"
#include "core/Guarded.h"
#include "core/Platform.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "core/WebExchange.h"
#include "core/WindowRoutines.h"
#include "documents/DocumentEdits.h"
#include "documents/DocumentFormParts.h"
#include "documents/EntryForm.h"
#include "documents/LineGrid.h"
#include "documents/PickingTabs.h"
#include "documents/LineMaths.h"
#include "parties/PartyChoice.h"
#include "documents/ProductChoice.h"
#include "documents/SerialNoFrm.h"
#include "documents/StockMover.h"
#include "documents/TransferFile.h"
#include "documents/WorkingSerials.h"
#include "documents/WorkingSerialsRegister.h"
#include "mainwindow/Commands.h"
#include "transfers/TransferExchange.h"
#include "transfers/TransferPrint.h"


namespace tirvex {

namespace {

// A transfer's line has a unit row for every unit it touches: a part of one may name the unit it comes from.
const WorkingSerials::UnitRule kTransferUnits = WorkingSerials::unitRuleFor(SerialDocument::Transfer);

using docform::box;
using docform::numberBoxRules;
using docform::scannerRow;
using docform::searchButton;
using docform::keepPlaceWhenHidden;
using docform::caption;
using docform::amountCaption;
using docform::totalCaption;
using docform::datePicker;
using docform::dropDown;
using docform::fillPayKinds;
using docform::kGiveQuantityText;
using docform::kPickProductText;
using docform::focusScanner;
using docform::pictureButton;
using docform::quantityArrows;
using docform::refuse;
using docform::sideButton;
using docform::tick;

const QString kZero = QStringLiteral("0");
const QString kPlaceholder = QStringLiteral("-- اختر --");
const QString kNotInStoreText = QStringLiteral("عفواً لا يوجد في هذا المخزن الصنف المحدد");
// The transfer finder belongs to the stock module, built later: opened by its name.
const QString kTransferFinder = QStringLiteral("OutStoreSearchFrm");
// The limit is inclusive: AddBut_Click takes 10000 and refuses more. It matters because a transfer
// line has a row in serials_ for each unit it touches.
constexpr int kMaxUnitsOnALine = 10000;


// The order must match TransferCol, by which the cells are written and read. Only the number,
// product and quantity have a width; the other columns still carry values that FG_Click puts back
// in the boxes and transferFromForm saves.
const std::vector<GridColumn>& transferGridColumns() {
    static const std::vector<GridColumn> columns = {
        {QStringLiteral("م"), 700},           {QStringLiteral("ID"), 0},
        {QStringLiteral("الصنف"), 3000},      {QStringLiteral("العدد"), 1500},
        {QStringLiteral("السعر"), 0},         {QStringLiteral("مصاريف الشراء"), 0},
        {QStringLiteral("الإجمالي"), 0},      {QStringLiteral("تكلفة الوحدة"), 0},
        {QStringLiteral("Serial"), 0}};
    return columns;
}

// A quantity as typed: a plain number after the Arabic digits are read as ASCII; nullopt otherwise.
std::optional<double> strictNumber(const QString& text) {
    bool ok = false;
    const double v = AsciiDigits(text.trimmed()).replace(QChar(0x066B), u'.').toDouble(&ok);
    if (!ok) return std::nullopt;
    return v;
}

// A stored number as a box shows it: as stored, an empty value as 0.
QString storedNumber(const QVariant& value) {
    if (value.isNull() || value.toString().isEmpty()) return kZero;
    bool ok = false;
    const double v = value.toDouble(&ok);
    return ok ? LineMaths::plainText(v) : value.toString();
}

}  // namespace

// serials_ is made first because edits_ watches it at the end, and build() must run before edits_,
// which takes the button and the boxes by pointer. Watching an unbuilt box would hand over a
// pointer that was never set.
OutStoreFrm::OutStoreFrm() {
    serials_ = new WorkingSerials(this);
    docform::entryFormLook(this, QStringLiteral("OutStoreFrm"), kTransferCaption);
    RowColour = kWhiteRow;
    build();
    edits_ = new DocumentEdits(this, SaveBut, [this] { return FG->hasLines(); },
                               [this] { guarded([&] { SaveBut_Click(); }); });
    edits_->watch({Option1, Option2, Option3, Branchtxt, FBtxt, Companytxt, DTPurchase, Paymenttxt, PayedChk, DTPayed,
                   Numbertxt, Banktxt, DTCheck});
    edits_->watch(*serials_);
    applyFormRules(this, {.closeUnloads = true});
}

OutStoreFrm::~OutStoreFrm() = default;

void OutStoreFrm::build() {
    FG = new LineGrid(transferGridColumns());
    // Each add weighs the product's own lines, found by the grid's index.
    FG->lines()->indexColumn(TransferCol::Id);
    QVBoxLayout* main = docform::entryFormColumns(this, buildButtons());
    main->addWidget(buildHeader());
    main->addWidget(buildEntry());
    FG->setParent(this);
    FG->setObjectName(QStringLiteral("FG"));
    main->addWidget(FG, 1);
    auto* totals = new QHBoxLayout;
    AllBut = captionButton(this, "AllBut", QStringLiteral("Components Serial No."));
    AllBut->setMinimumSize(twips(1800), 30);
    Label11 = caption(this, "Label11", QStringLiteral("الإجمالي :"));
    Totallbl = totalCaption(this, "Totallbl", kZero);
    totals->addWidget(AllBut);
    totals->addStretch(1);
    totals->addWidget(Label11);
    totals->addWidget(Totallbl);
    // The total is hidden but still in use: recomputeTotal and the loading methods write it, and
    // transferFromForm takes the header's total from its text.
    Label11->hide();
    Totallbl->hide();
    main->addLayout(totals);
    // Comes after buildButtons, because it also connects xmlbut and ownerButton34, which are
    // created there.
    buildHiddenParts();
    connect(FG, &LineGrid::rowClicked, this, [this](int row) { guarded([&] { FG_Click(row); }); });
    connect(AllBut, &OwnerButton::Click, this, [this] { guarded([&] { AllBut_Click(); }); });
    resize(twips(11970), twips(9600));
}

QWidget* OutStoreFrm::buildHeader() {
    auto* header = new QWidget(this);
    auto* grid = new QGridLayout(header);
    grid->setContentsMargins(0, 0, 0, 0);
    buildNumber(header, QStringLiteral("تحويل مخزني رقم :"));
    buildDate(header);
    Option1 = makeNamed<QRadioButton>(header, "Option1");
    Option1->setText(QStringLiteral("من مخزن إلى صالة المبيعات"));
    Option2 = makeNamed<QRadioButton>(header, "Option2");
    Option2->setText(QStringLiteral("من صالة المبيعات إلى مخزن"));
    Option3 = makeNamed<QRadioButton>(header, "Option3");
    Option3->setText(QStringLiteral("من مخزن إلى مخزن"));
    Label26 = caption(header, "Label26", QStringLiteral("من"));
    BranchNotxt = box(header, "BranchNotxt");
    BranchNotxt->setMaximumWidth(twips(900));
    Branchtxt = dropDown(header, "Branchtxt");
    Label21 = caption(header, "Label21", QStringLiteral("إلى"));
    FBNotxt = box(header, "FBNotxt");
    FBNotxt->setMaximumWidth(twips(900));
    FBtxt = dropDown(header, "FBtxt");
    buildUserLine(header, QStringLiteral("المستخدم : admin"));
    buildPartyCaption(header, QStringLiteral("العميل"));
    Companytxt = makeNamed<EntryList>(header, "Companytxt");
    Companytxt->setEditable(false);  // a drop-down list: it takes no typed text
    BoxRules::colour(Companytxt);
    // The customers are read through a function that opens its own TransferStore, so a refill gets
    // the list as the database has it then.
    customers_ = new PartyChoice(Companytxt, PartyList::Customers, [] { return TransferStore(db()).customers(); });
    buildPayKind(header);
    buildPayedTick(header, QStringLiteral("تم الدفع"));
    buildPayedDate(header);

    grid->addWidget(Label19, 0, 0);
    grid->addWidget(ReceNotxt, 0, 1);
    grid->addWidget(Label13, 0, 2);
    grid->addWidget(DTPurchase, 0, 3);
    grid->addWidget(Userlbl, 0, 4, 1, 3);
    grid->addWidget(Option1, 1, 0, 1, 2);
    grid->addWidget(Option2, 1, 2, 1, 2);
    grid->addWidget(Option3, 1, 4, 1, 2);
    grid->addWidget(Label26, 2, 0);
    grid->addWidget(BranchNotxt, 2, 1);
    grid->addWidget(Branchtxt, 2, 2);
    grid->addWidget(Label21, 2, 3);
    grid->addWidget(FBNotxt, 2, 4);
    grid->addWidget(FBtxt, 2, 5);
    grid->addWidget(Label7, 3, 0);
    grid->addWidget(Companytxt, 3, 1);
    grid->addWidget(Label10, 3, 2);
    grid->addWidget(Paymenttxt, 3, 3);
    grid->addWidget(PayedChk, 3, 4);
    grid->addWidget(Label4, 3, 5);
    grid->addWidget(DTPayed, 3, 6);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(5, 1);
    // Out of sight but not out of use: loadSaved and the file import fill the payment controls,
    // and transferFromForm reads them, so a transfer's payment data passes through an edit unseen.
    for (QWidget* hidden : std::initializer_list<QWidget*>{Userlbl, Label7, Companytxt, Label10, Paymenttxt, PayedChk,
                                                            Label4, DTPayed})
        hidden->hide();

    int option = 0;
    for (QRadioButton* o : {Option1, Option2, Option3}) {
        const int value = ++option;
        // A change of direction toggles two buttons, one off and one on. Only the one going on is
        // handled, so Option_Click runs once. toggled also fires for setChecked, which
        // PrepareForm, loadSaved and the download use to change direction from code.
        connect(o, &QRadioButton::toggled, this, [this, value](bool on) {
            if (on) guarded([&] { Option_Click(value); });
        });
    }
    connect(BranchNotxt, &QLineEdit::textChanged, this, [this] { guarded([&] { BranchNotxt_Change(); }); });
    connect(Branchtxt, &QComboBox::currentIndexChanged, this, [this] { guarded([&] { Branchtxt_Click(); }); });
    connect(FBNotxt, &QLineEdit::textChanged, this, [this] { guarded([&] { FBNotxt_Change(); }); });
    connect(FBtxt, &QComboBox::currentIndexChanged, this, [this] { guarded([&] { FBtxt_Click(); }); });
    connect(PayedChk, &QCheckBox::clicked, this, &OutStoreFrm::PayedChk_Click);
    return header;
}

QWidget* OutStoreFrm::buildEntry() {
    auto* area = new QGroupBox(this);
    auto* grid = new QGridLayout(area);
    ProductChoice::Options options;
    options.services = true;
    // The product list depends on the source. With no source store chosen, source() is -1 and the
    // list is empty, so nothing can be picked before its stock can be looked up.
    options.products = [this](qint64 group) {
        const qint64 from = source();
        return from < 0 ? std::vector<ListEntry>{} : TransferStore(db()).productsAt(from, group);
    };
    choice_ = new ProductChoice(area, area, options, this);
    takePickers(*choice_, [this](int entry) { Producttxt_Click(entry); }, [this] { zeroLine(); });
    buildPickCaptions(area, kZero);

    buildQuantityAndPrice(area, "Label1", true);
    Label17 = caption(area, "Label17", QStringLiteral("مصاريف الشراء"));
    Costtxt = box(area, "Costtxt", BoxRules::Colour | BoxRules::SelectOnFocus | BoxRules::FormatPrice);
    buildLineTotal(area);
    Label18 = caption(area, "Label18", QStringLiteral("تكلفة الوحدة :"));
    UnitCostlbl = amountCaption(area, "UnitCostlbl", kZero);
    buildHallStock(area, kZero);
    buildLineButtons(area);

    grid->addWidget(Label6, 0, 0);
    grid->addWidget(Grouptxt, 0, 1);
    grid->addWidget(Label12, 0, 2);
    grid->addWidget(ProductIDtxt, 0, 3);
    grid->addWidget(Producttxt, 0, 4);
    grid->addLayout(scannerRow(BarCodetxt, {ownerButton4}), 0, 5);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(Amounttxt, 1, 1);
    grid->addWidget(UpDown2, 1, 2);
    grid->addWidget(Label8, 1, 3);
    grid->addWidget(Availablelbl, 1, 4);
    grid->addWidget(AddBut, 1, 5);
    grid->addWidget(ClearBut, 1, 6);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(Pricetxt, 2, 1);
    grid->addWidget(Label17, 2, 2);
    grid->addWidget(Costtxt, 2, 3);
    grid->addWidget(Label2, 2, 4);
    grid->addWidget(Sumtxt, 2, 5);
    grid->addWidget(Label18, 3, 0);
    grid->addWidget(UnitCostlbl, 3, 1);
    grid->addWidget(Label9, 3, 2);
    grid->addWidget(SBlbl, 3, 3);
    grid->addWidget(Label14, 3, 4);
    grid->addWidget(SSlbl, 3, 5);
    // The scanner's word on a code that matched nothing, across the strip.
    grid->addWidget(scanStatus, 4, 0, 1, 7);
    grid->setColumnStretch(4, 2);
    for (QWidget* hidden : std::initializer_list<QWidget*>{Label3, Pricetxt, Label17, Costtxt, Label2, Sumtxt, Label18,
                                                            UnitCostlbl, Label9, SBlbl, Label14, SSlbl})
        hidden->hide();

    // An amount the currency cannot hold is refused where it is typed; the box keeps what it held.
    for (QLineEdit* b : {Amounttxt, Pricetxt, Costtxt}) {
        connect(b, &QLineEdit::textChanged, this, [this, b](const QString& text) {
            if (reverting_) return;
            if (!ParseCurrencyAmount(text)) {
                // undo() and setText() both send textChanged again. The flag makes those nested
                // calls return at once, so one bad entry gives one message and no second undo.
                reverting_ = true;
                b->undo();
                // setText() clears a line edit's undo history, so undo() may have nothing to go
                // back to and leave the bad text standing. The box then falls back to 0.
                if (!ParseCurrencyAmount(b->text())) b->setText(kZero);
                reverting_ = false;
                refuse(AmountOutOfRangeMessage());
                return;
            }
            guarded([&] { lineMaths(); });
        });
    }
    // A changed total recomputes only the unit cost. Running lineMaths here would overwrite the
    // total that was just entered with quantity times price plus cost.
    connect(Sumtxt, &QLineEdit::textChanged, this, [this] { unitCost(); });
    bindLineButtons(this, [this] { AddBut_Click(); }, [this] { ClearBut_Click(); }, [this] { UpDown2_UpClick(); },
                    [this] { UpDown2_DownClick(); });
    lookUpBarcodeEdits(this, *choice_);
    return area;
}

QWidget* OutStoreFrm::buildButtons() {
    auto* side = new QWidget(this);
    auto* col = new QVBoxLayout(side);
    buildDocumentButtons(side);
    ownerButton5 = searchButton(side, "ownerButton5", this, kTransferFinder);
    xmlbut = sideButton(side, "xmlbut", QStringLiteral("Export to XML"));
    ownerButton34 = sideButton(side, "ownerButton34", QStringLiteral("Import XML"));
    buildExitButton(side, this);
    ExprtDataBut = makeNamed<QPushButton>(side, "ExprtDataBut");
    ExprtDataBut->setText(QStringLiteral("Export Data"));
    ImprtDataBut = makeNamed<QPushButton>(side, "ImprtDataBut");
    ImprtDataBut->setText(QStringLiteral("Import Data"));
    for (QWidget* b : std::initializer_list<QWidget*>{NewBut, SaveBut, DeleteBut, PrintBut, ownerButton5, xmlbut,
                                                       ownerButton34, ownerButton3, ExprtDataBut, ImprtDataBut})
        col->addWidget(b);
    col->addStretch(1);
    for (QWidget* hidden : std::initializer_list<QWidget*>{PrintBut, ExprtDataBut, ImprtDataBut}) hidden->hide();
    keepPlaceWhenHidden({PrintBut});

    // Printing goes by the stored id, read at the moment of the click, and not by what the grid
    // shows. That is why PrintBut appears only after a transfer has been opened or saved.
    bindDocumentButtons(this, [this] { NewBut_Click(); }, [this] { SaveBut_Click(); }, [this] { DeleteBut_Click(); },
                        [this] { PrintTransfer(openedId_); });
    connect(ExprtDataBut, &QPushButton::clicked, this, [this] { guarded([&] { ExprtDataBut_Click(); }); });
    connect(ImprtDataBut, &QPushButton::clicked, this, [this] { guarded([&] { ImprtDataBut_Click(); }); });
    return side;
}

void OutStoreFrm::buildHiddenParts() {
    NewBut2 = captionButton(this, "NewBut2", QStringLiteral("جديد"));
    NewBut2->setGeometry(0, 0, twips(1335), twips(435));
    NewBut2->hide();
    connect(NewBut2, &OwnerButton::Click, this, [this] { guarded([&] { NewBut2_Click(); }); });
    buildPaymentFrame(this);
    connect(ownerButton2, &OwnerButton::Click, this, &OutStoreFrm::ownerButton2_Click);
    connect(ownerButton1, &OwnerButton::Click, this, &OutStoreFrm::ownerButton1_Click);

    Frame7 = makeNamed<QGroupBox>(this, "Frame7");
    auto* frame = new QVBoxLayout(Frame7);
    Grid_Pesquisa = makeNamed<QTableView>(Frame7, "Grid_Pesquisa");
    downloaded_ = new ExchangeRowsModel(10, this);
    Grid_Pesquisa->setModel(downloaded_);
    Grid_Pesquisa->horizontalHeader()->hide();
    Grid_Pesquisa->verticalHeader()->hide();
    {
        // A width of 0 hides the column. Its values stay in downloaded_, from which
        // ownerButton16_Click builds the lines.
        const int widths[] = {700, 700, 2500, 1500, 0, 0, 0, 0, 1500};
        for (int c = 0; c < 9; ++c) {
            Grid_Pesquisa->setColumnWidth(c, twips(widths[c]));
            Grid_Pesquisa->setColumnHidden(c, widths[c] == 0);
        }
    }
    // Enabled only once a download has filled it.
    Grid_Pesquisa->setEnabled(false);
    frame->addWidget(Grid_Pesquisa);
    auto* frameButtons = new QHBoxLayout;
    ownerButton16 = captionButton(Frame7, "ownerButton16", QStringLiteral("حفظ البيانات"));
    ownerButton17 = captionButton(Frame7, "ownerButton17", QStringLiteral("إلغاء العملية"));
    frameButtons->addWidget(ownerButton16);
    frameButtons->addWidget(ownerButton17);
    frame->addLayout(frameButtons);
    Frame7->setGeometry(twips(300), twips(2400), twips(10000), twips(5000));
    Frame7->hide();
    connect(ownerButton16, &OwnerButton::Click, this, [this] { guarded([&] { ownerButton16_Click(); }); });
    connect(ownerButton17, &OwnerButton::Click, this, [this] { guarded([&] { ownerButton17_Click(); }); });
    connect(xmlbut, &OwnerButton::Click, this, [this] { guarded([&] { xmlbut_Click(); }); });
    connect(ownerButton34, &OwnerButton::Click, this, [this] { guarded([&] { ownerButton34_Click(); }); });
}

// ---- opening, reset and unload ----

void OutStoreFrm::Form_Load() { loadAs(0, false); }

void OutStoreFrm::openTransfer(qint64 id) { loadAs(id, true); }

// Opens the form empty or on a stored transfer. The whole form is reset first in both cases,
// because loadSaved fills in only what it finds and leaves the rest as the reset made it. The
// serials are cleared before loadSaved, which fills them again for the stored lines.
void OutStoreFrm::loadAs(qint64 id, bool edit) {
    guarded([&] {
        resize(twips(11970), twips(9600));
        move(x(), 0);
        CenterChildWithoutClose(this);
        Frame7->hide();
        editingSaved_ = false;
        openedId_ = 0;
        storedTaken_.clear();
        LoadedOpt = 0;
        LoadedBranchID = 0;
        LoadedToBranchID = 0;
        ReceNotxt->setText(TransferStore(db()).nextNumber());
        PrepareForm();
        FGOrder();
        serials_->clear();
        fileGroups_.clear();
        if (!IsAdmin(session().CurrentStaffId)) {
            SBlbl->hide();
            SSlbl->hide();
        }
        // loadSaved sets editingSaved_ only when it found the header and at least one line. A
        // transfer that is missing or has no lines therefore ends up as a new one, and edits_ is
        // told so below.
        if (edit) loadSaved(id);
        // What the opening wrote into the boxes is no change of the user's.
        editingSaved_ ? edits_->stored() : edits_->startNew();
    });
}

// findData gives -1 for a store that is not in the list. That case, and index 0 itself, end on the
// placeholder, so no wrong store is left selected.
void OutStoreFrm::selectStore(QComboBox* list, qint64 id) {
    const int at = list->findData(id);
    list->setCurrentIndex(at > 0 ? at : 0);
}

void OutStoreFrm::loadSaved(qint64 id) {
    const TransferOpenResult o = TransferStore(db()).open(id);
    Userlbl->clear();
    if (!o.headerFound) return;
    // The direction comes before the stores, because Option_Click puts both store lists back on
    // the placeholder. A button that is already checked sends no toggled signal, so its handler is
    // called directly. This is the usual case for direction 1, which PrepareForm has just checked.
    if (TransferRoute::isDirection(o.opt)) {
        QRadioButton* option = o.opt == 1 ? Option1 : o.opt == 2 ? Option2 : Option3;
        if (option->isChecked())
            Option_Click(o.opt);
        else
            option->setChecked(true);
        LoadedOpt = o.opt;
    }
    // In direction 2 the goods leave the sales hall, so there is no source store to select;
    // direction 1 likewise has no destination store below. The Loaded values set here are what
    // keepStoredTaking later builds the stored route from.
    if (o.branchFound && o.opt != 2) {
        selectStore(Branchtxt, o.branchId);
        LoadedBranchID = o.branchId;
    }
    if (o.toBranchFound && o.opt != 1) {
        selectStore(FBtxt, o.toBranchId);
        LoadedToBranchID = o.toBranchId;
    }
    ReceNotxt->setText(o.number);
    setWindowTitle(kEditTransferCaption + o.number);
    Userlbl->setText(o.userLine);
    if (o.date.isValid()) DTPurchase->setDate(o.date);
    Paymenttxt->setCurrentIndex(o.payKind);
    PayedChk->setChecked(o.payed);
    if (o.payed) {
        if (o.payKind == 1) {
            Numbertxt->setText(o.chequeNo);
            Banktxt->setText(o.bank);
            if (o.chequeDue.isValid()) DTCheck->setDate(o.chequeDue);
            session().OldChequeNo = o.chequeNo;
        }
    } else {
        Numbertxt->clear();
        Banktxt->clear();
        DTCheck->setDate(Platform::instance().today());
        session().OldChequeNo.clear();
    }
    if (o.payedDate.isValid()) DTPayed->setDate(o.payedDate);
    Totallbl->setText(FormatAmount(o.total));

    FGOrder();
    // Without lines, editingSaved_ stays false and the buttons stay as PrepareForm left them, so
    // saving and deleting cannot reach this transfer.
    if (o.lines.empty()) return;
    editingSaved_ = true;
    openedId_ = id;
    LineGridModel& lines = *FG->lines();
    const int n = int(o.lines.size());
    lines.setRows(n + 1);
    QString colour = kWhiteRow;
    QList<WorkingLine> working;
    std::map<qint64, double> taken;
    for (int r = 1; r <= n; ++r) {
        const TransferOpenLine& l = o.lines[std::size_t(r - 1)];
        const double amount = l.amount.toDouble();
        QStringList cells(TransferCol::Count, QString());
        cells[TransferCol::No] = QString::number(r);
        cells[TransferCol::Id] = QString::number(l.productId);
        cells[TransferCol::Product] = l.product;
        cells[TransferCol::Quantity] = l.amount.isNull() ? QString() : LineMaths::plainText(amount);
        cells[TransferCol::Price] = FormatAmount(l.price.toDouble());
        cells[TransferCol::Cost] = FormatAmount(l.cost.toDouble());
        cells[TransferCol::Total] = FormatAmount(l.total.toDouble());
        // A line without a quantity has no unit cost; the cell is left blank instead of dividing
        // by zero.
        cells[TransferCol::UnitCost] = amount == 0 ? QString() : FormatAmount(l.total.toDouble() / amount);
        // The serial group starts out equal to the row number. It is the key of the line's units
        // in serials_, while the number in the first column is only for display.
        cells[TransferCol::Serial] = QString::number(r);
        writeCells(r, cells, colour);
        colour = nextRowColour(colour);
        // Units are kept only for a line whose product was found, but the quantity is counted
        // below in either case. Two lines of one product add up: 3 and 4 give 7 taken.
        if (l.productFound) working.append(WorkingLine{r, l.productId, l.product, amount});
        taken[l.productId] += amount;
    }
    keepStoredTaking(std::move(taken));
    SerialRegister(db()).fill(*serials_, SerialDocument::Transfer, id, working);
    // Groups 1 to n are now in use, so the counter is moved to n before new lines can be added.
    serials_->setCmpIndexCounter(n);
    setGridEnabled(true);
    PrintBut->show();
    DeleteBut->setEnabled(true);
    SaveBut->setEnabled(true);
    ExprtDataBut->setEnabled(false);
}

// Empties the grid and disables it. Callers that write lines afterwards have to enable it again
// themselves.
void OutStoreFrm::FGOrder() {
    FG->FGOrder();
    setGridEnabled(false);
}

void OutStoreFrm::setGridEnabled(bool on) { FG->setEnabled(on); }

// Resets the boxes, lists, buttons and direction, but not the grid, the serials or the document
// number. loadAs and NewBut2_Click deal with those, and both call FGOrder after it.
void OutStoreFrm::PrepareForm() {
    RowColour = kWhiteRow;
    const QDate today = Platform::instance().today();
    DTPurchase->setDate(today);
    DTPayed->setDate(today);
    PayedChk->setChecked(false);
    // Done by hand because setChecked() does not send clicked, the signal that PayedChk_Click
    // listens to.
    DTPayed->setEnabled(true);
    PrintBut->hide();
    DeleteBut->setEnabled(false);
    SaveBut->setEnabled(false);
    ExprtDataBut->setEnabled(false);
    PaymentFrm->hide();
    fillPayKinds(Paymenttxt);
    Numbertxt->clear();
    Banktxt->clear();
    DTCheck->setDate(today);
    for (QLineEdit* b : {Amounttxt, Costtxt, Pricetxt, Sumtxt}) setBox(b, kZero);
    for (QLabel* l : {UnitCostlbl, Availablelbl, Totallbl}) l->setText(kZero);
    Userlbl->clear();
    ReplaceLineMode = false;
    setWindowTitle(kTransferCaption);

    TransferStore store(db());
    const std::vector<ListEntry> stores = store.stores();
    for (QComboBox* list : {Branchtxt, FBtxt}) {
        {
            const QSignalBlocker block(list);
            list->clear();
            list->addItem(kPlaceholder, qint64(0));
            for (const ListEntry& e : stores) list->addItem(e.text, e.id);
            // Adding the first entry to an empty combo box selects it, and the blocker hides that.
            // Going to -1 here makes the later step to 0 a real change, sent outside the blocker,
            // so the list's handler runs and clears the code box.
            list->setCurrentIndex(-1);
        }
        list->setCurrentIndex(0);
    }
    customers_->reset();
    // Direction 1 chosen: its handling runs even when it was chosen before, so the store boxes
    // always start as direction 1 has them.
    CurrentOpt = 1;
    if (Option1->isChecked())
        Option_Click(1);
    else
        Option1->setChecked(true);
    // Filled last, once the direction and the store lists are settled. With direction 1 and no
    // store chosen, source() is -1 and the product list starts empty.
    choice_->fillLists();
}

void OutStoreFrm::NewBut_Click() {
    session().DocEditMode = 0;
    Form_Load();
    focusScanner(BarCodetxt);
}

// Starts a new transfer without moving or resizing the window. ImprtDataBut_Click calls it once
// the file has been read.
void OutStoreFrm::NewBut2_Click() {
    session().DocEditMode = 0;
    editingSaved_ = false;
    openedId_ = 0;
    storedTaken_.clear();
    edits_->startNew();
    ReceNotxt->setText(TransferStore(db()).nextNumber());
    PrepareForm();
    FGOrder();
    // The units kept would carry groups that only the lines now coming may claim.
    serials_->clear();
    fileGroups_.clear();
}

bool OutStoreFrm::Form_QueryUnload() {
    return edits_->mayLeave();
}

void OutStoreFrm::Form_Unload() {
    docform::leaveEntryForm(session().DocEditMode);
}

// ---- direction, stores, picking ----

qint64 OutStoreFrm::source() const {
    // Direction 2 takes from the sales hall whatever Branchtxt shows. In the other directions -1
    // means that no source store is chosen yet, and callers test for a negative value.
    if (CurrentOpt == 2) return kSalesHall;
    const qint64 store = Branchtxt->currentIndex() > 0 ? Branchtxt->currentData().toLongLong() : 0;
    return store > 0 ? store : -1;
}

// Direction 1 goes from a store to the hall, 2 from the hall to a store and 3 from store to store.
// Both ends are put back on the placeholder first, so a store chosen for the old direction cannot
// be saved as part of the new one; the end that is the hall is then disabled.
void OutStoreFrm::Option_Click(int option) {
    FBNotxt->clear();
    FBtxt->setCurrentIndex(0);
    BranchNotxt->clear();
    Branchtxt->setCurrentIndex(0);
    const bool sourceIsStore = option != 2;
    const bool destinationIsStore = option != 1;
    Branchtxt->setEnabled(sourceIsStore);
    BranchNotxt->setEnabled(sourceIsStore);
    FBtxt->setEnabled(destinationIsStore);
    FBNotxt->setEnabled(destinationIsStore);
    // Must be set before Grouptxt_Click, because the product list asks source(), and that reads
    // CurrentOpt. In the other order the products of the old direction's source would be listed.
    CurrentOpt = option;
    choice_->Grouptxt_Click();
    Availablelbl->setText(kZero);
    setBox(Amounttxt, kZero);
}

// Selects the store whose code was typed. A code that matches nothing selects the placeholder; if
// the list already stood there, no change is sent and the typed text stays, so a longer code can
// be typed to its end.
void OutStoreFrm::BranchNotxt_Change() {
    const std::optional<qint64> store = TransferStore(db()).storeOfCode(BranchNotxt->text());
    // Selecting a store runs Branchtxt_Click, which writes the code into this box. The blocker
    // keeps that from starting another lookup; the blocker inside Branchtxt_Click nests with this
    // one and restores the blocked state when it ends.
    const QSignalBlocker block(BranchNotxt);
    if (store)
        selectStore(Branchtxt, *store);
    else
        Branchtxt->setCurrentIndex(0);
}

void OutStoreFrm::Branchtxt_Click() {
    const QSignalBlocker block(BranchNotxt);
    if (Branchtxt->currentIndex() <= 0) {
        BranchNotxt->clear();
        return;
    }
    BranchNotxt->setText(TransferStore(db()).codeOfStore(Branchtxt->currentData().toLongLong()));
    // A new source means other products. Choosing the group placeholder when it is already shown
    // would change nothing and send no signal, so in that case Grouptxt_Click is called directly
    // to read the list again.
    if (Grouptxt->currentIndex() != 0)
        choice_->chooseGroupPlaceholder();
    else
        choice_->Grouptxt_Click();
    // The product picked before was weighed against the previous store, so it has to be picked
    // again.
    choice_->chooseProductPlaceholder();
}

void OutStoreFrm::FBNotxt_Change() {
    const std::optional<qint64> store = TransferStore(db()).storeOfCode(FBNotxt->text());
    const QSignalBlocker block(FBNotxt);
    if (store)
        selectStore(FBtxt, *store);
    else
        FBtxt->setCurrentIndex(0);
}

// Changing the destination leaves the picked product and the product list alone, because the stock
// on offer depends only on the source.
void OutStoreFrm::FBtxt_Click() {
    const QSignalBlocker block(FBNotxt);
    if (FBtxt->currentIndex() <= 0)
        FBNotxt->clear();
    else
        FBNotxt->setText(TransferStore(db()).codeOfStore(FBtxt->currentData().toLongLong()));
}

// setText() drops the undo history even when the text is the same. The amount boxes use undo() to
// refuse a bad entry, so an unchanged text is not written again.
void OutStoreFrm::setBox(QLineEdit* box, const QString& text) {
    if (box->text() != text) box->setText(text);
}

void OutStoreFrm::zeroLine() {
    for (QLineEdit* b : {Amounttxt, Costtxt, Pricetxt, Sumtxt}) setBox(b, kZero);
    // Must be set here, because unitCost leaves the label alone when the quantity is 0 and the old
    // figure would stay.
    UnitCostlbl->setText(kZero);
    Availablelbl->setText(kZero);
    sourceHasRow_ = false;
}

// Picking a product without a source store goes straight back to the placeholder. Otherwise the
// product is looked up at the source: if it has a row there, its stock and selling price are shown
// with quantity 1. If not, the figures are zero and sourceHasRow_ stops AddBut_Click even when a
// quantity is typed afterwards.
void OutStoreFrm::Producttxt_Click(int entry) {
    if (entry > 0 && source() < 0) {
        choice_->chooseProductPlaceholder();
        return;
    }
    if (entry <= 0) {
        zeroLine();
        return;
    }
    const std::optional<TransferPick> found = TransferStore(db()).pick(source(), Producttxt->selectedId());
    sourceHasRow_ = found.has_value();
    if (found) {
        Availablelbl->setText(storedNumber(found->available));
        setBox(Pricetxt, FormatAmount(found->selling));
        setBox(Amounttxt, QStringLiteral("1"));
    } else {
        Availablelbl->setText(kZero);
        setBox(Pricetxt, QStringLiteral("0.00"));
        setBox(Amounttxt, kZero);
    }
}

// The line total is quantity times price plus the purchase cost, and the unit cost spreads it over
// the quantity: 4 at 10 with a cost of 6 gives 46, or 11.5 a unit.
void OutStoreFrm::lineMaths() {
    const double total = ParseAmount(Amounttxt->text()) * ParseAmount(Pricetxt->text()) + ParseAmount(Costtxt->text());
    setBox(Sumtxt, FormatAmount(total));
    // Called outright because Sumtxt sends a signal only when its text changes. With price 0 and
    // cost 10, going from 2 to 4 units leaves the total at 10, yet the unit cost falls from 5 to
    // 2.5.
    unitCost();
}

void OutStoreFrm::unitCost() {
    const double quantity = ParseAmount(Amounttxt->text());
    if (quantity > 0) UnitCostlbl->setText(FormatAmount(ParseAmount(Sumtxt->text()) / quantity));
}

void OutStoreFrm::UpDown2_UpClick() {
    Amounttxt->setText(LineMaths::plainText(LineMaths::leadingNumber(AsciiDigits(Amounttxt->text())) + 1));
}

void OutStoreFrm::UpDown2_DownClick() {
    const double value = LineMaths::leadingNumber(AsciiDigits(Amounttxt->text()));
    // Stops at zero, also for fractions: 0.5 goes to 0, not to -0.5. Writing the box runs the same
    // range check and line sums as typing does.
    if (value > 0) Amounttxt->setText(LineMaths::plainText(std::max(0.0, value - 1)));
}

void OutStoreFrm::PayedChk_Click() { DTPayed->setEnabled(!PayedChk->isChecked()); }

void OutStoreFrm::ownerButton2_Click() { docform::togglePaymentFrame(PayedChk, DTPayed, PaymentFrm); }

void OutStoreFrm::ownerButton1_Click() { PaymentFrm->hide(); }

// ---- lines ----

void OutStoreFrm::writeCells(int row, const QStringList& cells, const QString& colour) {
    LineGridModel& lines = *FG->lines();
    lines.setLine(row, cells);
    lines.setColour(row, colour);
}

void OutStoreFrm::recomputeTotal() {
    // Adds up the lines' total cells as Currency, from row 1, since row 0 holds the titles. The
    // result goes to Totallbl, from which the save reads it, so this has to run after each change
    // to the lines.
    Currency sum;
    for (int r = 1; r < FG->rows(); ++r) sum += Currency::fromDouble(ParseAmount(FG->lines()->text(r, TransferCol::Total)));
    Totallbl->setText(sum.toString());
}

// Sumtxt needs no reset of its own: it follows from the other three boxes through lineMaths.
void OutStoreFrm::resetPickers() {
    choice_->chooseProductPlaceholder();
    for (QLineEdit* b : {Amounttxt, Costtxt, Pricetxt}) setBox(b, kZero);
    UnitCostlbl->setText(kZero);
    ProductIDtxt->setFocus();
}

// Adds a new line, or overwrites the selected one while ReplaceLineMode is on. The checks run
// before anything is written, so a refusal leaves the grid, the serials and the boxes as they
// were.
void OutStoreFrm::AddBut_Click() {
    if (!choice_->productChosen()) {
        refuse(kPickProductText);
        Producttxt->setFocus();
        return;
    }
    const std::optional<double> quantity = strictNumber(Amounttxt->text());
    // Written as not greater than zero, so that zero, a negative number and a NaN are all refused.
    if (!quantity || !(*quantity > 0)) {
        refuse(kGiveQuantityText);
        Amounttxt->setFocus();
        return;
    }
    if (!sourceHasRow_) {
        refuse(kNotInStoreText);
        return;
    }
    // All the transfer's lines of the product leave the source together: they may take its shelf plus
    // what the stored transfer took from the same source, never more.
    const double others = FG->hasLines() ? QuantityOnGrid(*FG->lines(), choice_->chosenProductId(), TransferCol::Id,
                                                          TransferCol::Quantity, ReplaceLineMode ? SelectedRow : 0)
                                         : 0;
    // Example: with 10 on the shelf, 4 taken by the stored transfer from this source and 6 on
    // other lines, up to 8 may be entered. The row being replaced is left out of the others, or
    // its old quantity would count along with the new one; 0 leaves out no line.
    if (storedTaken_.exceeds(source(), choice_->chosenProductId(), ParseAmount(Availablelbl->text()), others, *quantity)) {
        refuse(kNotEnoughText);
        return;
    }
    if (*quantity > kMaxUnitsOnALine) {
        refuse(kTooManyUnitsText);
        Amounttxt->setFocus();
        return;
    }
    const double total = ParseAmount(Sumtxt->text());
    // Each box holds an amount in range, but quantity times price can still go beyond it, so the
    // total needs a check of its own.
    if (!InCurrencyRange(total)) {
        refuse(AmountOutOfRangeMessage());
        return;
    }
    const qint64 productId = choice_->chosenProductId();
    const QString name = choice_->chosenProductName();
    QStringList cells(TransferCol::Count, QString());
    cells[TransferCol::Id] = QString::number(productId);
    cells[TransferCol::Product] = name;
    cells[TransferCol::Quantity] = Amounttxt->text();
    cells[TransferCol::Price] = Pricetxt->text();
    cells[TransferCol::Cost] = Costtxt->text();
    cells[TransferCol::Total] = Sumtxt->text();
    cells[TransferCol::UnitCost] = FormatAmount(total / *quantity);
    LineGridModel& lines = *FG->lines();
    if (!ReplaceLineMode) {
        // The units are created before the row. If that fails, the method ends with no line in the
        // grid, so a line cannot stand there without its units.
        const std::optional<int> added = docform::addUnitsFirst(
            [&] { return serials_->addLine(productId, name, *quantity, kTransferUnits); }, kTooManyTransferLinesText);
        if (!added) return;
        const int group = *added;
        const bool first = !FG->hasLines();
        // An empty grid already has row 1 ready, so the first line goes there without adding a
        // row. With two lines there are three rows counting the title, so the new line becomes row
        // 3 and the grid grows to four.
        const int row = first ? 1 : FG->rows();
        if (!first) lines.setRows(row + 1);
        cells[TransferCol::No] = QString::number(row);
        cells[TransferCol::Serial] = QString::number(group);
        writeCells(row, cells, RowColour);
        FG->setCurrentRow(row);
        if (first) {
            setGridEnabled(true);
            ExprtDataBut->setEnabled(false);
        }
        RowColour = nextRowColour(RowColour);
    } else if (FG->hasLines() && SelectedRow >= 1 && SelectedRow < FG->rows()) {
        cells[TransferCol::No] = QString::number(SelectedRow);
        // A replaced line keeps its group, its row and its colour. The group has to stay the same
        // because replaceLine finds the line's units by it.
        cells[TransferCol::Serial] = QString::number(SelectedLineIndex);
        writeCells(SelectedRow, cells, lines.colour(SelectedRow));
        FG->setCurrentRow(SelectedRow);
        serials_->replaceLine(SelectedLineIndex, productId, name, *quantity, kTransferUnits);
        fileGroups_.erase(SelectedLineIndex);  // typed over: weighed as typed
    }
    // The grid is not among the things edits_ was told to watch, so changes to its lines are
    // reported by hand.
    edits_->changed();
    recomputeTotal();
    resetPickers();
    ReplaceLineMode = false;
    focusScanner(BarCodetxt);
}

void OutStoreFrm::FG_Click(int row) {
    // Remembered even for the title row; AddBut_Click checks that it is at least 1 before writing
    // to it.
    SelectedRow = row;
    if (row < 1) return;
    // The line's product may belong to another group than the one shown, so the group filter is
    // taken off before the product is looked up by name.
    if (Grouptxt->currentIndex() != 0)
        choice_->chooseGroupPlaceholder();
    else
        choice_->Grouptxt_Click();
    ReplaceLineMode = true;
    const LineGridModel& lines = *FG->lines();
    choice_->SelectProductByName(lines.text(row, TransferCol::Product));
    // The boxes are filled after the product is selected, because Producttxt_Click writes quantity
    // 1 and the current selling price. In the other order the line's own figures would be lost.
    Amounttxt->setText(lines.text(row, TransferCol::Quantity));
    Pricetxt->setText(lines.text(row, TransferCol::Price));
    Costtxt->setText(lines.text(row, TransferCol::Cost));
    SelectedLineIndex = int(qint16(lines.text(row, TransferCol::Serial).toInt()));
}

void OutStoreFrm::ClearBut_Click() {
    // Removes the grid's current row, which need not be the last one clicked: AddBut_Click also
    // moves it, to the line just written.
    SelectedRow = FG->currentRow();
    if (FG->hasLines()) {
        const auto changed = [this] {
            edits_->changed();
            FGOrder();
        };
        const auto writeKept = [this](int r, const QStringList& was) {
            writeCells(r,
                       docform::renumberedLine(was, r,
                                               {TransferCol::No, TransferCol::Quantity, TransferCol::Price,
                                                TransferCol::Cost, TransferCol::Total, TransferCol::UnitCost}),
                       RowColour);
            RowColour = nextRowColour(RowColour);
        };
        // n is the number of lines left. removeGridLine is given the serials and the Serial
        // column, since a line's units are kept under the group in that cell, and the kept lines
        // come back through writeKept.
        const int n = docform::removeGridLine(*FG, SelectedRow, *serials_, TransferCol::Serial, changed, writeKept);
        if (n == 0) {
            Totallbl->setText(kZero);
            ReplaceLineMode = false;
            SaveBut->setEnabled(false);
            ExprtDataBut->setEnabled(false);
            return;
        }
        // The changed callback ran FGOrder, which disabled the grid, so it is enabled again for
        // the lines that remain.
        setGridEnabled(true);
        FG->setCurrentRow(n);
        recomputeTotal();
        ReplaceLineMode = false;
    }
    focusScanner(BarCodetxt);
}

void OutStoreFrm::AllBut_Click() {
    // The store is passed as a function and read when the window asks for it. It is 0 when no
    // source store is chosen, as in direction 2, where the goods come from the hall.
    OpenSerialWindow(*serials_,
                     SerialWindowContext{SerialDocument::Transfer, openedId_,
                                         [this] { return Branchtxt->currentIndex() > 0 ? Branchtxt->currentData().toLongLong()
                                                                                       : qint64(0); }},
                     this);
    session().SerialPickOff = false;
}

// ---- saving and deleting ----

TransferDocument OutStoreFrm::transferFromForm() const {
    TransferDocument t;
    TransferHeader& h = t.header;
    h.opt = CurrentOpt;
    // The placeholder gives 0. Because Option_Click resets and disables the end that is the sales
    // hall, that end goes out as 0 too.
    h.branchId = Branchtxt->currentIndex() > 0 ? Branchtxt->currentData().toLongLong() : 0;
    h.toBranchId = FBtxt->currentIndex() > 0 ? FBtxt->currentData().toLongLong() : 0;
    h.customerId = customers_->shownId();
    h.date = DTPurchase->date();
    h.payed = PayedChk->isChecked();
    h.payedDate = DTPayed->date();
    h.payKind = std::max(0, Paymenttxt->currentIndex());
    h.chequeNo = Numbertxt->text();
    h.bank = Banktxt->text();
    h.chequeDue = DTCheck->date();
    h.total = Currency::fromAmountText(Totallbl->text());
    if (FG->hasLines()) {
        for (const QStringList& cells : FG->allLines()) {
            TransferLine l;
            bool ok = false;
            l.productId = cells.value(TransferCol::Id).toLongLong(&ok);
            // A blank or unreadable id goes out as 0. ownerButton16_Click leaves the cell blank
            // when it finds no product of the downloaded name.
            if (!ok) l.productId = 0;
            l.product = cells.value(TransferCol::Product);
            l.quantity = ParseAmount(cells.value(TransferCol::Quantity));
            l.price = Currency::fromAmountText(cells.value(TransferCol::Price));
            l.cost = Currency::fromAmountText(cells.value(TransferCol::Cost));
            l.total = Currency::fromAmountText(cells.value(TransferCol::Total));
            // The group in the Serial cell ties the line to its units and to fileGroups_. The row
            // number would not do, since it changes when an earlier line is removed.
            const int group = WorkingSerials::groupNumberOf(cells, TransferCol::Serial);
            l.serials = serials_->serialsOfLine(group);
            l.fromFile = fileGroups_.count(group) > 0;
            t.lines.push_back(std::move(l));
        }
    }
    t.storedSerials = serials_->storedSerials();
    // 0 marks a new transfer; otherwise the stored one with this id is edited.
    t.editId = editingSaved_ ? openedId_ : 0;
    t.staffId = session().CurrentStaffId;
    return t;
}

void OutStoreFrm::SaveBut_Click() {
    // The hall needs no choice, so the source is checked only outside direction 2 and the
    // destination only outside direction 1.
    if (!Option2->isChecked() && Branchtxt->currentIndex() <= 0) {
        refuse(kChooseSourceStoreText);
        Branchtxt->setFocus();
        return;
    }
    if (!Option1->isChecked() && FBtxt->currentIndex() <= 0) {
        refuse(kChooseDestinationStoreText);
        FBtxt->setFocus();
        return;
    }
    if (!FG->hasLines()) return;
    // The form is read once. Each further try in the loop saves this same document, changed only
    // by the products agreed to, and keepStored later remembers exactly what was stored.
    TransferDocument saved = transferFromForm();
    TransferStore store(db());
    TransferSaveResult result = store.save(saved);
    // Lines another shop moved take the source below zero as they did there, once the person says so;
    // a No keeps the form as it is. Each round lets at least one more product, so it ends.
    while (result.outcome == TransferSaveOutcome::BeyondSource) {
        for (const TransferProduct& p : result.beyond) {
            if (!Platform::instance().ask(TransferStore::beyondSourceQuestion(p.name))) return;
            saved.mayGoBelowZero.insert(p.id);
        }
        result = store.save(saved);
    }
    // A save that did not go through leaves the form as it was, so the user can correct it and try
    // again.
    if (!result.stored()) return;
    keepStored(result.id, saved);
    session().CurrentCompinId = result.id;
    ReceNotxt->setText(result.number);
    DeleteBut->setEnabled(true);
    PrintBut->show();
    SaveBut->setEnabled(false);
    ExprtDataBut->setEnabled(true);
}

// Makes the form an edit of what was just saved. From here on the saved quantities count as
// already taken from the source: after a save of 4 units those 4 can be entered again, although
// they have left the shelf.
void OutStoreFrm::keepStored(qint64 id, const TransferDocument& stored) {
    editingSaved_ = true;
    openedId_ = id;
    LoadedOpt = stored.header.opt;
    LoadedBranchID = stored.header.branchId;
    LoadedToBranchID = stored.header.toBranchId;
    std::map<qint64, double> taken;
    for (const TransferLine& l : stored.lines) taken[l.productId] += l.quantity;
    // Needs the three Loaded values above, because it builds the route from them.
    keepStoredTaking(std::move(taken));
    edits_->stored();
}

void OutStoreFrm::keepStoredTaking(std::map<qint64, double> byProduct) {
    // Cleared first, so that an invalid direction leaves no allowance over from an earlier
    // transfer. The route comes from the stored header and not from the lists, so choosing another
    // source on screen does not carry the allowance over to it.
    storedTaken_.clear();
    if (!TransferRoute::isDirection(LoadedOpt)) return;
    storedTaken_.keep(TransferRoute::of(LoadedOpt, LoadedBranchID, LoadedToBranchID), std::move(byProduct));
}

// A transfer that was never stored has nothing to delete. After a deletion the form starts a new
// transfer; with other outcomes it keeps the one shown.
void OutStoreFrm::DeleteBut_Click() {
    if (!editingSaved_) return;
    const TransferDeleteOutcome outcome = TransferStore(db()).remove(openedId_, ReceNotxt->text(), session().CurrentStaffId);
    if (outcome == TransferDeleteOutcome::Deleted) NewBut_Click();
}

void OutStoreFrm::ExprtDataBut_Click() {
    if (!editingSaved_) return;
    // Passes only the id of the stored transfer, so lines changed on screen since the last save
    // are not handed to the export.
    ExportTransferFile(StoreTransferKind(), openedId_);
}

void OutStoreFrm::ImprtDataBut_Click() {
    if (!IsAdmin(session().CurrentStaffId)) {
        refuse(kRefusedText);
        return;
    }
    // The file replaces the transfer on screen: asked before its dialog.
    if (!edits_->mayLeave(DocumentEdits::Leaving::Replacing)) return;
    ImportedDocument file;
    // The file is read and checked whole before the form changes.
    if (ImportTransferFile(StoreTransferKind(), QStringLiteral("htm files (Transfer.htm)"), &file) != TransferOutcome::Done)
        return;
    // Comes after the file has been read, so a cancelled or failed import leaves the transfer on
    // screen. It sets direction 1 with no store, and nothing below chooses one, so the user has to
    // do that before SaveBut_Click accepts the lines.
    NewBut2_Click();
    // Takes a real date, or else the first ten characters of the text as an ISO date:
    // 2024-05-01T08:30 gives 1 May 2024. A value that fits neither is skipped, and the date box
    // keeps the day PrepareForm set.
    const auto dateOf = [](const QVariant& v) {
        const QDate d = v.toDate();
        return d.isValid() ? d : QDate::fromString(v.toString().left(10), Qt::ISODate);
    };
    const QVariantMap& h = file.header;
    if (const QDate d = dateOf(h.value(QStringLiteral("Date_of_Purchase"))); d.isValid()) DTPurchase->setDate(d);
    const int payKind = h.value(QStringLiteral("PayKind")).toInt() == 1 ? 1 : 0;
    Paymenttxt->setCurrentIndex(payKind);
    const bool payed = h.value(QStringLiteral("Payed")).toInt() == 1;
    PayedChk->setChecked(payed);
    if (payed) {
        if (payKind == 1) {
            Numbertxt->setText(h.value(QStringLiteral("CheckNo")).toString());
            Banktxt->setText(h.value(QStringLiteral("Bank")).toString());
            if (const QDate d = dateOf(h.value(QStringLiteral("CheckDue"))); d.isValid()) DTCheck->setDate(d);
            session().OldChequeNo = Numbertxt->text();
        }
    } else {
        Numbertxt->clear();
        Banktxt->clear();
        DTCheck->setDate(Platform::instance().today());
        session().OldChequeNo.clear();
    }
    if (const QDate d = dateOf(h.value(QStringLiteral("Date_of_Payed"))); d.isValid()) DTPayed->setDate(d);
    Totallbl->setText(FormatAmount(h.value(QStringLiteral("TotalSum")).toDouble()));
    FGOrder();
    const int n = int(file.lines.size());
    // A file without lines ends here, with saving still disabled by PrepareForm.
    if (n == 0) return;
    FG->lines()->setRows(n + 1);
    QString colour = kWhiteRow;
    for (int r = 1; r <= n; ++r) {
        const ImportedLine& l = file.lines[std::size_t(r - 1)];
        const double amount = l.values.value(QStringLiteral("Amount")).toDouble();
        const double total = l.values.value(QStringLiteral("TotalSum")).toDouble();
        QStringList cells(TransferCol::Count, QString());
        cells[TransferCol::No] = QString::number(r);
        cells[TransferCol::Id] = QString::number(l.productId);
        cells[TransferCol::Product] = l.product;
        cells[TransferCol::Quantity] = LineMaths::plainText(amount);
        cells[TransferCol::Price] = FormatAmount(l.values.value(QStringLiteral("Price")).toDouble());
        cells[TransferCol::Cost] = FormatAmount(l.values.value(QStringLiteral("Cost")).toDouble());
        cells[TransferCol::Total] = FormatAmount(total);
        cells[TransferCol::UnitCost] = amount == 0 ? QString() : FormatAmount(total / amount);
        cells[TransferCol::Serial] = QString::number(r);
        writeCells(r, cells, colour);
        colour = nextRowColour(colour);
        // The serial lists are matched to the lines by position and there may be fewer of them
        // than lines; a line past their end gets no units from the file.
        if (std::size_t(r - 1) < file.serials.size())
            for (const TransferSerialRow& s : file.serials[std::size_t(r - 1)])
                serials_->addRow(r, l.productId, s.component, s.serial, true);
        // Marks the line as coming from a file, which transferFromForm passes on as fromFile.
        // Retyping the line in AddBut_Click takes the mark away.
        fileGroups_.insert(r);
    }
    serials_->setCmpIndexCounter(n);
    setGridEnabled(true);
    SaveBut->setEnabled(true);
}

// ---- the web exchange ----

void OutStoreFrm::xmlbut_Click() {
    // An enabled SaveBut stands for changes not yet saved, so nothing is exported until they are.
    if (!FG->hasLines() || SaveBut->isEnabled()) return;
    const int opt = CurrentOpt;
    const QString from = Branchtxt->currentText(), to = FBtxt->currentText();
    const QDate date = DTPurchase->date();
    // Makes one record per line and repeats the direction, both store names and the date on each,
    // so that a record can be read alone.
    exportExchangeFile(ExchangeKind::Transfers, [&] {
        QList<ExchangeRecord> records;
        for (const QStringList& cells : FG->allLines()) records.append(transferExchangeRecord(cells, opt, from, to, date));
        return records;
    });
}

void OutStoreFrm::ownerButton34_Click() {
    // The download replaces the transfer on screen: asked before anything is fetched.
    if (!edits_->mayLeave(DocumentEdits::Leaving::Replacing)) return;
    // The form is emptied before the download starts, so when that fails the user is left with a
    // new transfer.
    NewBut_Click();
    // A download that passes its checks is taken over at once, without waiting for a click on the
    // button in the frame.
    if (Pesquisar_Ficheiro()) ownerButton16_Click();
}

// Fetches the transfer file, checks it and sets the direction, stores and date from it. The lines
// are only put into downloaded_; ownerButton16_Click moves them into the grid. False means there
// is nothing to take over, which an empty or ignored download reports without a message.
bool OutStoreFrm::Pesquisar_Ficheiro() {
    downloaded_->setRows({});
    ExchangeDownload d = downloadExchangeFile(ExchangeKind::Transfers);
    using Outcome = ExchangeDownload::Outcome;
    if (d.outcome == Outcome::Empty || d.outcome == Outcome::Ignored) return false;
    if (d.outcome == Outcome::ParseError) {
        reportExchangeParseError(d.reason);
        return false;
    }
    if (d.outcome == Outcome::DecodeError) {
        showError(d.reason, kExchangeErrorTitle);
        return false;
    }
    // The rows are checked as a whole before the direction, stores or date on the form change, so
    // a refused file leaves no half of itself behind.
    const TransferDownloadCheck check = checkTransferDownload(db(), d.rows);
    if (check.refusal) {
        showError(*check.refusal, kExchangeErrorTitle);
        return false;
    }
    QList<QStringList> shown;
    // Keeps the columns before StoreOp and adds one blank cell at the end. The direction and the
    // stores have been read into check.header, so they need not be shown.
    for (const QStringList& r : d.rows) shown.append(r.mid(0, ExchangeCol::StoreOp) << QString());
    downloaded_->setRows(shown);
    const TransferDownloadHeader& h = check.header;
    QRadioButton* option = h.opt == 1 ? Option1 : h.opt == 2 ? Option2 : Option3;
    // As in loadSaved, the direction is set before the stores because it resets them, and its
    // handler is called directly when the button is already checked.
    if (option->isChecked())
        Option_Click(h.opt);
    else
        option->setChecked(true);
    if (h.opt != 2) selectStore(Branchtxt, h.from);
    if (h.opt != 1) selectStore(FBtxt, h.to);
    DTPurchase->setDate(h.date);
    Grid_Pesquisa->setEnabled(true);
    Frame7->show();
    Frame7->raise();
    return true;
}

void OutStoreFrm::ownerButton16_Click() {
    // The download grid is enabled only by a successful download, so without one this button does
    // nothing and the lines on screen stay.
    if (!Grid_Pesquisa->isEnabled()) return;
    session().DocEditMode = 0;
    FGOrder();
    const QList<QStringList> rows = downloaded_->rows();
    const int n = int(rows.size());
    if (n > 0) {
        FG->lines()->setRows(n + 1);
        // The file names products by text, so the id is looked up here. When several products
        // share the name, the lowest id is taken, and the same query is bound anew for each row.
        Query product = db().query(QStringLiteral("SELECT id FROM Products WHERE Product = ? ORDER BY id LIMIT 1"));
        QString colour = kWhiteRow;
        Currency sum;
        for (int i = 1; i <= n; ++i) {
            const QStringList& r = rows[i - 1];
            QStringList cells(TransferCol::Count, QString());
            cells[TransferCol::No] = QString::number(i);
            product.bind(1, r.value(ExchangeCol::Product));
            if (product.next()) cells[TransferCol::Id] = QString::number(product.toInt(0));
            cells[TransferCol::Product] = r.value(ExchangeCol::Product);
            const double amount = ParseAmount(r.value(ExchangeCol::Amount));
            const double total = ParseAmount(r.value(ExchangeCol::Total));
            cells[TransferCol::Quantity] = LineMaths::plainText(amount);
            cells[TransferCol::Price] = LineMaths::plainText(ParseAmount(r.value(ExchangeCol::Price)));
            cells[TransferCol::Cost] = LineMaths::plainText(ParseAmount(r.value(ExchangeCol::Cost)));
            cells[TransferCol::Total] = LineMaths::plainText(total);
            cells[TransferCol::UnitCost] = amount == 0 ? QString() : FormatAmount(total / amount);
            cells[TransferCol::Serial] = QString::number(i);
            writeCells(i, cells, colour);
            colour = nextRowColour(colour);
            // The total is added up from the rows, unlike in the file import, which takes it from
            // the header.
            sum += Currency::fromDouble(total);
        }
        // The downloaded lines carry no serials: none of the form's old units may stand under their groups.
        serials_->clear();
        fileGroups_.clear();
        // Rows 1 to n are also groups 1 to n here, and each is marked as coming from a file, as
        // after a file import.
        for (int i = 1; i <= n; ++i) fileGroups_.insert(i);
        serials_->setCmpIndexCounter(n);
        Totallbl->setText(sum.toString());
        setGridEnabled(true);
        SaveBut->setEnabled(true);
    }
    Frame7->hide();
}

// Drops the downloaded rows and hides the frame; the transfer's own lines are not touched.
void OutStoreFrm::ownerButton17_Click() {
    downloaded_->setRows({});
    Frame7->hide();
}

}  // namespace tirvex
