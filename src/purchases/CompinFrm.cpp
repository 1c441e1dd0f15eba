/*
 * Runs the purchase invoice window, from an empty or stored purchase through line entry to save,
 * delete, print and file transfer. loadAs resets the form and, for a stored purchase, lets
 * loadSaved lay the stored figures over that reset. A picked product fills the entry boxes held by
 * totals_; AddBut_Click registers the line's units in serials_, writes the grid row and has
 * totals_ recompute. SaveBut_Click gathers the form into one invoice and hands it to
 * PurchaseStore, after which switchToEditing makes later saves go to the same purchase.
 * editingSaved_, openedCompinId_ and snapshot_ describe the same stored purchase and have to
 * change together.
 */
#include "purchases/CompinFrm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "catalogue/BoxRules.h"
#include "catalogue/EntryList.h"
#include "catalogue/Pro2Frm.h"
#include "catalogue/ProductSearch.h"
#include "catalogue/UpdateBPriceFrm.h"
#include "controls/FormParts.h"
#include "controls/FormBehaviour.h"
#include "controls/OwnerButton.h"
#include "core/Amount.h"
#include "database/Database.h"
#include "core/Guarded.h"
#include "core/Platform.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "core/WindowRoutines.h"
#include "documents/DocumentEdits.h"
#include "documents/DocumentFormParts.h"
#include "documents/EntryForm.h"
#include "documents/PickedRows.h"
#include "documents/LineGrid.h"
#include "parties/PartyChoice.h"
#include "documents/PickingTabs.h"
#include "documents/ProductChoice.h"
#include "documents/SerialNoFrm.h"
#include "documents/StockValues.h"
#include "documents/WorkingSerials.h"
#include "mainwindow/Commands.h"
#include "documents/LineMaths.h"
#include "money/VoucherPrefill.h"
#include "purchases/PurchaseGrid.h"
#include "purchases/PurchasePrint.h"
#include "purchases/PurchaseStore.h"
#include "purchases/PurchaseTotals.h"
#include "purchases/PurchaseTransfer.h"
#include "purchases/ReceivedLabels.h"

Q_LOGGING_CATEGORY(lcPurchaseForm, "tirvex.purchases.form")

namespace tirvex {

namespace {

using namespace docform;

const QString kZero = QStringLiteral("0");
const QString kPlaceholder = QStringLiteral("-- اختر --");
const QString kNewPurchaseCaption = QStringLiteral("ادخال فاتورة مشتريات جديدة");
const QString kTooManyLinesText = QStringLiteral("لا يمكن إضافة أصناف أخرى لهذه الفاتورة، احفظها وابدأ فاتورة جديدة");
// The purchase finder belongs to the purchase lists, built later: opened by its name.
const QString kPurchaseSearchForm = QStringLiteral("PurchaseSearchFrm");

using Box = PurchaseTotals::Box;


}  // namespace

// The order matters: build() creates the boxes and SaveBut, and edits_ takes pointers to them, so
// edits_ comes after it. serials_ is made first because edits_ watches it as well.
CompinFrm::CompinFrm() {
    serials_ = new WorkingSerials(this);
    entryFormLook(this, QStringLiteral("CompinFrm"), QStringLiteral("المشتريات"));
    NextRowColour = kWhiteRow;
    build();
    edits_ = new DocumentEdits(this, SaveBut, [this] { return FG->hasLines(); },
                               [this] { guarded([&] { SaveBut_Click(); }); });
    // The quantity and price boxes are absent from this list, because typing in them changes
    // nothing until the line is added. Changes to grid lines are reported by hand, through
    // edits_->changed() in AddBut_Click and ClearBut_Click.
    edits_->watch({Companytxt, Option1, Option2, Branchtxt, DTPurchase, Paymenttxt, PPtxt, PayedChk, DTPayed, Numbertxt,
                   Banktxt, DTCheck, Tributetxt, TributeChk});
    edits_->watch(*serials_);
    applyFormRules(this, {.closeUnloads = true});
}

CompinFrm::~CompinFrm() = default;

// The grid is made before totals_, which works on the grid's own line model. bindTotals() has to
// follow the build calls, since it ties together boxes from the picking strip, the entry line and
// the totals row.
void CompinFrm::build() {
    FG = new LineGrid(purchaseGridColumns());
    totals_ = new PurchaseTotals(*FG->lines(), this);

    QVBoxLayout* main = entryFormColumns(this, buildButtons());
    // The grid takes the whole width: its six shown columns are as wide as the form's design.
    main->addWidget(buildHeader());
    main->addWidget(buildPicking());
    main->addWidget(buildEntryLine());
    Frame2 = gridFrame(this, FG);
    main->addWidget(Frame2, 1);
    main->addWidget(buildTotals());
    buildHiddenParts();
    bindTotals();
    connect(FG, &LineGrid::rowClicked, this, [this](int row) { guarded([&] { FG_Click(row); }); });
    resize(twips(11640), twips(8490));
}

// Builds the invoice head in three rows. BranchNotxt and PPlbl share the cell at row 1, column 6;
// BranchNotxt is hidden below, so the two do not cover each other.
QWidget* CompinFrm::buildHeader() {
    auto* header = new QWidget(this);
    auto* grid = new QGridLayout(header);
    grid->setContentsMargins(0, 0, 0, 0);
    buildNumber(header, QStringLiteral("فاتورة رقم :"));
    buildPartyCaption(header, QStringLiteral("الشركة"));
    Companytxt = makeNamed<EntryList>(header, "Companytxt");
    BoxRules::colour(Companytxt);
    suppliers_ = std::make_unique<PartyChoice>(Companytxt, PartyList::Suppliers,
                                               [] { return PurchaseStore(db()).suppliers(); });
    suppliers_->keepGoneParties();
    buildDate(header);
    Option1 = makeNamed<QRadioButton>(header, "Option1");
    Option1->setText(QStringLiteral("إلى صالة المبيعات"));
    Option2 = makeNamed<QRadioButton>(header, "Option2");
    Option2->setText(QStringLiteral("إلى مخزن"));
    Label26 = caption(header, "Label26", QStringLiteral("المخزن"));
    Branchtxt = dropDown(header, "Branchtxt");
    BranchNotxt = box(header, "BranchNotxt");
    buildPayKind(header);
    PPlbl = caption(header, "PPlbl", QStringLiteral("فترة السداد /بالأيام"));
    PPtxt = box(header, "PPtxt", numberBoxRules());
    PPtxt->setMaximumWidth(twips(700));
    buildPayedTick(header, QStringLiteral("تم"));
    buildPayedDate(header);
    buildUserLine(header, QStringLiteral("المستخدم : admin"));

    grid->addWidget(Label19, 0, 0);
    grid->addWidget(ReceNotxt, 0, 1);
    grid->addWidget(Label7, 0, 2);
    grid->addWidget(Companytxt, 0, 3);
    grid->addWidget(Label13, 0, 4);
    grid->addWidget(DTPurchase, 0, 5);
    grid->addWidget(Label10, 0, 6);
    grid->addWidget(Paymenttxt, 0, 7);
    grid->addWidget(Option1, 1, 0, 1, 2);
    grid->addWidget(Option2, 1, 2);
    grid->addWidget(Label26, 1, 3, Qt::AlignRight);
    grid->addWidget(Branchtxt, 1, 4, 1, 2);
    grid->addWidget(BranchNotxt, 1, 6);
    grid->addWidget(PPlbl, 1, 6);
    grid->addWidget(PPtxt, 1, 7);
    grid->addWidget(PayedChk, 1, 8);
    grid->addWidget(Label4, 2, 0);
    grid->addWidget(DTPayed, 2, 1);
    grid->addWidget(Userlbl, 2, 2, 1, 3);
    grid->setColumnStretch(3, 1);
    for (QWidget* hidden : std::initializer_list<QWidget*>{BranchNotxt, Label4, DTPayed, Userlbl}) hidden->hide();
    // Paymenttxt_Click shows and hides the credit boxes as the payment kind changes. Keeping their
    // room stops the rest of the header from shifting each time.
    keepPlaceWhenHidden({PPlbl, PPtxt, PayedChk, Label4, DTPayed});
    Companytxt->setMinimumWidth(twips(3000));

    // Switching between the two radio buttons makes both emit toggled, one with false and one with
    // true. The test on the new state lets just the newly chosen side run its handler.
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on) guarded([&] { Option1_Click(); });
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on) guarded([&] { Option2_Click(); });
    });
    connect(Paymenttxt, &QComboBox::currentIndexChanged, this, [this] { Paymenttxt_Click(); });
    return header;
}

// takePickers runs before the layout because the grid places Grouptxt and Producttxt, which this
// method does not make itself. The two callbacks bring a chosen product or group back to the
// form's own handlers.
QWidget* CompinFrm::buildPicking() {
    auto* area = new QGroupBox(this);
    auto* grid = new QGridLayout(area);
    choice_ = new ProductChoice(area, this, ProductChoice::Options{false}, this);
    takePickers(*choice_, [this](int entry) { Producttxt_Click(entry); }, [this] { Grouptxt_Chosen(); });
    buildPickCaptions(area, kZero);
    ownerButton11 = ThemePictureButton(area, "ownerButton11", QStringLiteral("list-add"), QStyle::SP_FileDialogNewFolder,
                                       QStringLiteral("تسجيل صنف جديد"), QSize(28, 24));

    grid->addWidget(Label6, 0, 0);
    grid->addWidget(Grouptxt, 0, 1);
    grid->addWidget(Label12, 0, 2);
    grid->addWidget(Producttxt, 0, 3);
    grid->addWidget(ownerButton11, 0, 4);
    grid->addWidget(new QLabel(QStringLiteral("الباركود"), area), 1, 0);
    grid->addWidget(ProductIDtxt, 1, 1);
    grid->addWidget(Label8, 1, 2);
    grid->addWidget(Availablelbl, 1, 3);
    grid->addLayout(scannerRow(BarCodetxt, {ownerButton4}), 0, 5, 2, 1);
    // The scanner's word on a code that matched nothing, across the strip.
    grid->addWidget(scanStatus, 2, 0, 1, 6);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(3, 3);
    grid->setColumnStretch(5, 1);

    lookUpBarcodeEdits(this, *choice_);
    connect(ownerButton11, &OwnerButton::Click, this, [this] { guarded([&] { ownerButton11_Click(); }); });
    return area;
}

// placeBoxesAndButtons returns the next column, where AllBut is placed. Label18 and UnitCostlbl
// are hidden, yet UnitCostlbl stays bound in bindTotals, so it must not be removed from here
// alone.
QWidget* CompinFrm::buildEntryLine() {
    auto* entry = new QWidget(this);
    auto* grid = new QGridLayout(entry);
    grid->setContentsMargins(0, 0, 0, 0);
    buildQuantityAndPrice(entry, "Label1", true);
    buildLineTotal(entry);
    Label18 = caption(entry, "Label18", QStringLiteral("تكلفة الوحدة :"));
    UnitCostlbl = amountCaption(entry, "UnitCostlbl", kZero);
    buildLineButtons(entry);
    AllBut = captionButton(entry, "AllBut", QStringLiteral("Components Serial No."));
    AllBut->setMinimumSize(twips(1800), 30);

    const int c = placeBoxesAndButtons(
        grid, 0, {{Label1, Amounttxt}, {Label3, Pricetxt}, {Label2, Sumtxt}, {Label18, UnitCostlbl}});
    grid->addWidget(AllBut, 1, c);
    Label18->hide();
    UnitCostlbl->hide();

    bindLineButtons(this, [this] { AddBut_Click(); }, [this] { ClearBut_Click(); }, [this] { UpDown2_UpClick(); },
                    [this] { UpDown2_DownClick(); });
    connect(AllBut, &OwnerButton::Click, this, [this] { guarded([&] { AllBut_Click(); }); });
    return entry;
}

// Several of these boxes are hidden but still carry figures: Costtxt receives the sum of the
// lines' cost shares from showLines, and Remtxt is what invoiceFromForm reads as the VAT to store.
// The hall stock captions are made here, and loadAs shows them to administrators only.
QWidget* CompinFrm::buildTotals() {
    auto* area = new QWidget(this);
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    const int number = numberBoxRules();
    Label17 = caption(area, "Label17", QStringLiteral("مصاريف الشراء"));
    Costtxt = box(area, "Costtxt", number);
    Label23 = caption(area, "Label23", QStringLiteral("القيمة المضافة :"));
    Tributetxt = box(area, "Tributetxt", number);
    Tributetxt->setMaximumWidth(twips(900));
    TributeChk = tick(area, "TributeChk", QStringLiteral("%"));
    Remtxt = box(area, "Remtxt");
    Remtxt->setReadOnly(true);
    TotalCopylbl = caption(area, "TotalCopylbl", QStringLiteral("0.00"));
    Label11 = caption(area, "Label11", QStringLiteral("الإجمالي :"));
    Totallbl = caption(area, "Totallbl", kZero);
    showAsBigTotal(Totallbl);
    buildHallStock(area, kZero);
    for (QWidget* w : std::initializer_list<QWidget*>{Label17, Costtxt, Label23, Tributetxt, TributeChk, Remtxt,
                                                       TotalCopylbl})
        row->addWidget(w);
    row->addStretch(1);
    for (QWidget* w : std::initializer_list<QWidget*>{Label9, SBlbl, Label14, SSlbl}) row->addWidget(w);
    row->addSpacing(twips(600));
    row->addWidget(Label11);
    row->addWidget(Totallbl);
    for (QWidget* hidden : std::initializer_list<QWidget*>{Label17, Costtxt, Remtxt, TotalCopylbl}) hidden->hide();
    return area;
}

// Builds the side column and wires its buttons. It runs first in build(), and the constructor
// later passes SaveBut from here to edits_.
QWidget* CompinFrm::buildButtons() {
    auto* side = new QWidget(this);
    auto* col = new QVBoxLayout(side);
    buildDocumentButtons(side);
    UpdatePriceBut = sideButton(side, "UpdatePriceBut", QStringLiteral("تعديل سعر الشراء ببيانات الصنف"));
    ownerButton12 = pictureButton(side, "ownerButton12", QStringLiteral("printer"), QStyle::SP_DialogSaveButton,
                                  QStringLiteral("طباعة الباركود بالأعداد"));
    ownerButton5 = searchButton(side, "ownerButton5", this, kPurchaseSearchForm);
    buildExitButton(side, this);
    NewBut2 = sideButton(side, "NewBut2", QStringLiteral("جديد"));
    ExprtDataBut = makeNamed<QPushButton>(side, "ExprtDataBut");
    ExprtDataBut->setText(QStringLiteral("Export Data"));
    ImprtDataBut = makeNamed<QPushButton>(side, "ImprtDataBut");
    ImprtDataBut->setText(QStringLiteral("Import Data"));
    for (QWidget* b : std::initializer_list<QWidget*>{NewBut, SaveBut, DeleteBut, PrintBut, UpdatePriceBut, ownerButton12,
                                                       ownerButton5, ownerButton3, NewBut2, ExprtDataBut, ImprtDataBut})
        col->addWidget(b);
    col->addStretch(1);
    for (QWidget* hidden : std::initializer_list<QWidget*>{NewBut2, ExprtDataBut, ImprtDataBut}) hidden->hide();
    // The buttons a save brings keep their room, so بحث and خروج never move under the hand.
    keepPlaceWhenHidden({PrintBut, UpdatePriceBut});

    bindDocumentButtons(this, [this] { NewBut_Click(); }, [this] { SaveBut_Click(); }, [this] { DeleteBut_Click(); },
                        [this] { PrintBut_Click(); });
    connect(NewBut2, &OwnerButton::Click, this, [this] { guarded([&] { NewBut2_Click(); }); });
    connect(UpdatePriceBut, &OwnerButton::Click, this, [this] { guarded([&] { UpdatePriceBut_Click(); }); });
    connect(ownerButton12, &OwnerButton::Click, this, [this] { guarded([&] { ownerButton12_Click(); }); });
    connect(ExprtDataBut, &QPushButton::clicked, this, [this] { guarded([&] { ExprtDataBut_Click(); }); });
    connect(ImprtDataBut, &QPushButton::clicked, this, [this] { guarded([&] { ImprtDataBut_Click(); }); });
    // The finder and the label printing belong to modules built later: greyed until they come.
    greyWithoutCommand(this, ownerButton12, kLabelPrintCommand);
    return side;
}

// The payment frame has no place in the main layout. It must still be built before the
// constructor's watch list, which names its cheque number, bank and cheque date boxes.
void CompinFrm::buildHiddenParts() {
    buildPaymentFrame(this);
    connect(ownerButton2, &OwnerButton::Click, this, &CompinFrm::ownerButton2_Click);
    connect(ownerButton1, &OwnerButton::Click, this, &CompinFrm::ownerButton1_Click);
}

// ---- the figures ----

void CompinFrm::bindTotals() {
    // Boxes the user types into, such as Amounttxt, are attached with bind, while worked-out
    // figures such as the read-only Remtxt are attached with show. start() comes last, once each
    // figure has its box.
    auto* figures = new EntryFigures(this, *totals_);
    figures->bind(Amounttxt, PurchaseTotals::Amounttxt);
    figures->bind(Pricetxt, PurchaseTotals::Pricetxt);
    figures->show(Sumtxt, PurchaseTotals::Sumtxt);
    figures->show(UnitCostlbl, PurchaseTotals::UnitCostlbl);
    figures->show(Availablelbl, PurchaseTotals::Availablelbl);
    figures->bind(Costtxt, PurchaseTotals::Costtxt);
    figures->show(TotalCopylbl, PurchaseTotals::TotalCopylbl);
    figures->bind(Tributetxt, PurchaseTotals::Tributetxt);
    figures->show(Remtxt, PurchaseTotals::Remtxt);
    figures->show(Totallbl, PurchaseTotals::Totallbl);
    figures->bindTick(TributeChk);
    figures->start();
}

// Writes through totals_ and not straight to the widgets, because the line and save handlers read
// the figures back from totals_.
void CompinFrm::zeroLineFields(std::initializer_list<int> boxes) {
    for (int b : boxes) totals_->setText(Box(b), kZero);
}

void CompinFrm::UpDown2_UpClick() { guarded([&] { totals_->stepUp(); }); }
void CompinFrm::UpDown2_DownClick() { guarded([&] { totals_->stepDown(); }); }

// ---- opening, reset and unload ----

void CompinFrm::Form_Load() {
    // The hand-off is copied now: what another window sets later never changes this form.
    const Session& s = session();
    // A DocEditMode of -1 asks for the stored purchase in CurrentCompinId. With another value the
    // form opens as a new purchase and the id is passed as 0.
    const bool edit = s.DocEditMode == -1;
    loadAs(edit ? s.CurrentCompinId : 0, edit);
}

// Opens a stored purchase by its id without looking at DocEditMode or CurrentCompinId, for a
// caller that already knows which one it wants.
void CompinFrm::openPurchase(qint64 id) { loadAs(id, true); }

// Resets the whole form to a new purchase first, then loads the stored one over it if asked.
// Because the editing state is cleared at the start, a failed read in loadSaved leaves a usable
// new purchase and not a mixture of two.
void CompinFrm::loadAs(qint64 id, bool edit) {
    guarded([&] {
        move(x(), 0);
        CenterChildWithoutClose(this);
        Session& s = session();
        editingSaved_ = false;
        openedCompinId_ = 0;
        snapshot_.clear();
        ReceNotxt->setText(PurchaseStore(db()).nextPurchaseNumber());
        FGOrder();
        PrepareForm();
        Option1->setChecked(true);
        // Called directly as well, because setChecked emits toggled only when the state changes.
        // If Option1 was already checked, the signal would not come and the store list would keep
        // its former enabled state.
        Option1_Click();
        // Only an administrator may change the purchase date; for others it stays at today, or at
        // the stored date once loadSaved has set it.
        DTPurchase->setEnabled(IsAdmin(s.CurrentStaffId));
        // PrepareForm puts the group counter back to 0 but does not remove the units. They are
        // dropped here, before loadSaved files the stored units under groups 1, 2 and so on.
        serials_->clear();
        const bool admin = IsAdmin(s.CurrentStaffId);
        for (QWidget* w : std::initializer_list<QWidget*>{Label9, SBlbl, Label14, SSlbl}) w->setVisible(admin);
        // The shop's rate goes in before loadSaved, so that the stored VAT passed to
        // setStoredFigures there comes after it and is not overwritten by the preset.
        presetShopVatRate(*totals_, PurchaseTotals::Tributetxt);
        if (edit) loadSaved(id);
        // What the opening wrote into the boxes is no change of the user's.
        editingSaved_ ? edits_->stored() : edits_->startNew();
    });
}

// Expects the form freshly reset by loadAs, since it fills in only what the store found. The
// header and the lines are handled apart: a purchase without lines still shows its header, but
// leaves the grid, save and delete switched off.
void CompinFrm::loadSaved(qint64 id) {
    const PurchaseOpenResult o = PurchaseStore(db()).open(id);
    // A failed read leaves the new purchase: a part of the stored one would lose the rest at its save.
    if (!o.ok) return;
    editingSaved_ = true;
    openedCompinId_ = id;
    Userlbl->clear();
    if (o.headerFound) {
        ReceNotxt->setText(o.number);
        Userlbl->setText(o.userLine);
        // A supplier deleted since stays the purchase's, under the name of a deleted one.
        if (!o.supplierFound && o.supplierId != 0)
            suppliers_->hold(o.supplierId, StoredGonePartyName(PickedParty::Supplier, o.supplierId));
        else if (!suppliers_->choose(o.supplierId))
            suppliers_->reset();
        // A branch id of 0 stands for the sales hall and any other id for a store, the same coding
        // storeId() gives back at the save.
        if (o.branchId != 0) {
            Option2->setChecked(true);
            Option2_Click();
            // Option2_Click has just put the list back on its placeholder, so the store is chosen
            // after it. If the id is not in the list, findData gives -1 and max(0, -1) picks entry
            // 0, the placeholder, which SaveBut_Click refuses.
            if (o.storeFound) Branchtxt->setCurrentIndex(std::max(0, Branchtxt->findData(o.branchId)));
        } else {
            Option1->setChecked(true);
            Option1_Click();
        }
        DTPurchase->setDate(o.date);
        Paymenttxt->setCurrentIndex(o.payKind);
        // currentIndexChanged stays silent when the stored kind equals the one already shown, so
        // the credit boxes are brought into line by a direct call.
        Paymenttxt_Click();
        PPtxt->setText(LineMaths::plainText(o.creditDays));
        PayedChk->setChecked(o.payed);
        // Without a valid stored date the box keeps today's date from PrepareForm.
        if (o.payedDate.isValid()) DTPayed->setDate(o.payedDate);
        totals_->setText(PurchaseTotals::Totallbl, FormatAmount(o.total));
    }
    FGOrder();
    if (o.lines.empty()) return;
    // The grid is still disabled: the expenses are not spread again and the stored figures stay.
    const Currency subtotal = showLines(o.lines, [this](int row, const PurchaseOpenLine& l) {
        for (const QString& serial : l.serials) serials_->addRow(row, l.productId, l.product, serial);
    });
    // Kept from the read so that a later save or delete can pass it to PurchaseStore along with
    // the purchase's id.
    snapshot_ = o.snapshot;
    // Has to come before setGridEnabled(true): the stored subtotal and VAT are put in while
    // totals_ still counts the grid as having no lines.
    totals_->setStoredFigures(subtotal.toString(), o.vat);
    setGridEnabled(true);
    PrintBut->show();
    UpdatePriceBut->show();
    DeleteBut->setEnabled(true);
    SaveBut->setEnabled(true);
    ExprtDataBut->setEnabled(false);
}

// Fills the grid for both loadSaved and showImported. The grid must be switched off by FGOrder
// beforehand, because writing Costtxt at the end would otherwise spread the expenses over the
// lines again. addUnits is called once per line with its row number, and must file the units under
// that number, since it is also the line's serial group. Returns the sum of the line totals,
// without VAT.
Currency CompinFrm::showLines(const std::vector<PurchaseOpenLine>& shown,
                             const std::function<void(int row, const PurchaseOpenLine&)>& addUnits) {
    LineGridModel& lines = *FG->lines();
    const int n = int(shown.size());
    // Row 0 holds no purchase line, so the model needs one row more than there are lines: three
    // lines take four rows and fill rows 1 to 3.
    lines.setRows(n + 1);
    QString colour = kWhiteRow;
    Currency subtotal;
    double shares = 0;
    for (int r = 1; r <= n; ++r) {
        const PurchaseOpenLine& l = shown[std::size_t(r - 1)];
        QStringList cells(PurchaseCol::Count, QString());
        cells[PurchaseCol::No] = QString::number(r);
        cells[PurchaseCol::Id] = QString::number(l.productId);
        cells[PurchaseCol::Product] = l.product;
        cells[PurchaseCol::Quantity] = l.quantity;
        cells[PurchaseCol::Price] = FormatAmount(l.price);
        cells[PurchaseCol::Cost] = FormatAmount(l.cost);
        // The line's total and its share of the expenses are shown apart and joined only for the
        // unit cost below: a total of 100 with a share of 20 over 4 units gives 30 for each unit.
        cells[PurchaseCol::Total] = FormatAmount(l.total);
        // A line without quantity has no unit cost.
        cells[PurchaseCol::UnitCost] = l.amount == 0 ? QString() : FormatAmount((l.total + l.cost) / l.amount);
        // Here the group equals the row number. This holds only for a freshly filled grid: after a
        // line is removed, the rows are renumbered and the groups are not.
        cells[PurchaseCol::Serial] = QString::number(r);
        lines.setLine(r, cells);
        lines.setColour(r, colour);
        colour = nextRowColour(colour);
        addUnits(r, l);
        // Both sums are taken from the cell texts and not from the raw values, so they agree with
        // the figures the user sees in the rows.
        subtotal += Currency::fromDouble(ParseAmount(cells[PurchaseCol::Total]));
        shares = ParseAmount(FormatAmount(shares + ParseAmount(cells[PurchaseCol::Cost])));
    }
    // Leaves the counter at the highest group in use. With three lines shown the groups are 1 to 3
    // and the counter stands at 3.
    serials_->setCmpIndexCounter(n);
    totals_->setText(PurchaseTotals::Costtxt, FormatAmount(shares));
    return subtotal;
}

// Empties the grid and tells totals_ that it has no lines. Calling the grid's own FGOrder alone
// would leave totals_ believing the old lines were still there.
void CompinFrm::FGOrder() {
    FG->FGOrder();
    setGridEnabled(false);
}

// The one place in this form that switches the grid on or off, so that the widget and the flag in
// totals_ stay in step.
void CompinFrm::setGridEnabled(bool on) {
    FG->setEnabled(on);
    totals_->setGridHasLines(on);
}

// Puts the boxes, lists and buttons back to those of a new purchase. The invoice number, the grid,
// the units in serials_ and the editing state are not touched here; loadAs and NewBut2_Click take
// care of those themselves.
void CompinFrm::PrepareForm() {
    PPlbl->hide();
    PPtxt->hide();
    PPtxt->setText(kZero);
    PayedChk->hide();

    serials_->setCmpIndexCounter(0);
    NextRowColour = kWhiteRow;

    const QDate today = Platform::instance().today();
    DTPurchase->setDate(today);
    DTPayed->setDate(today);
    PayedChk->setChecked(false);

    PrintBut->hide();
    UpdatePriceBut->hide();
    DeleteBut->setEnabled(false);
    SaveBut->setEnabled(false);
    ExprtDataBut->setEnabled(false);
    PaymentFrm->hide();

    fillPayKinds(Paymenttxt);
    // Refilling the list need not leave the credit boxes matching the selected kind, so their
    // visibility is worked out again here.
    Paymenttxt_Click();

    Numbertxt->clear();
    Banktxt->clear();
    DTCheck->setDate(today);

    zeroLineFields({PurchaseTotals::Amounttxt, PurchaseTotals::Costtxt, PurchaseTotals::Pricetxt, PurchaseTotals::Sumtxt,
                    PurchaseTotals::UnitCostlbl, PurchaseTotals::Availablelbl, PurchaseTotals::Totallbl,
                    PurchaseTotals::TotalCopylbl});
    Userlbl->clear();

    LineEditMode = false;
    setWindowTitle(kNewPurchaseCaption);

    PurchaseStore store(db());
    {
        // Emptying and refilling the list moves its current entry, which would emit index changes.
        // They are held back because the user has chosen nothing.
        const QSignalBlocker block(Branchtxt);
        Branchtxt->clear();
        // The placeholder carries the id 0, so storeId() gives 0 while no store is chosen, and
        // entry 0 is what the save check looks for.
        Branchtxt->addItem(kPlaceholder, qint64(0));
        for (const ListEntry& e : store.stores()) Branchtxt->addItem(e.text, e.id);
        Branchtxt->setCurrentIndex(0);
    }
    suppliers_->reset();

    choice_->fillLists();
    // Opening a stored purchase does not wait for a whole catalogue.
    showHallStockValuesLater(this, SBlbl, SSlbl);
}

// The mode is cleared first; otherwise a form opened with -1 would have Form_Load bring the stored
// purchase back instead of an empty one.
void CompinFrm::NewBut_Click() {
    session().DocEditMode = 0;
    Form_Load();
    focusScanner(BarCodetxt);
}

// A lighter reset than loadAs: it leaves the choice between Option1 and Option2 and the VAT rate
// as they stand. ImprtDataBut_Click uses it to clear the form before a file is read.
void CompinFrm::NewBut2_Click() {
    session().DocEditMode = 0;
    editingSaved_ = false;
    openedCompinId_ = 0;
    snapshot_.clear();
    edits_->startNew();
    ReceNotxt->setText(PurchaseStore(db()).nextPurchaseNumber());
    FGOrder();
    PrepareForm();
    // Kept units would carry the groups the next lines take again, and be registered on them.
    serials_->clear();
}

// Receiving into the sales hall needs no store, so the list goes back to its placeholder and is
// locked. The state is tested because the method is also called directly and not only by the
// button's signal.
void CompinFrm::Option1_Click() {
    if (!Option1->isChecked()) return;
    Branchtxt->setCurrentIndex(0);
    Branchtxt->setEnabled(false);
    BranchNotxt->setEnabled(false);
}

// Puts the store list on its placeholder each time it runs, so code that wants a particular store
// must select it after this call, as loadSaved does.
void CompinFrm::Option2_Click() {
    if (!Option2->isChecked()) return;
    Branchtxt->setCurrentIndex(0);
    Branchtxt->setEnabled(true);
    BranchNotxt->setEnabled(true);
}

// Entry 1 is credit, the same test invoiceFromForm uses for the payment kind. Only the visibility
// changes; the values typed for credit stay in the boxes.
void CompinFrm::Paymenttxt_Click() {
    const bool credit = Paymenttxt->currentIndex() == 1;
    PPlbl->setVisible(credit);
    PPtxt->setVisible(credit);
    PayedChk->setVisible(credit);
}

qint64 CompinFrm::supplierId() const { return suppliers_->shownId(); }

// Gives 0 for the sales hall and also for a store not yet chosen. The two are told apart in
// SaveBut_Click, before the invoice is built.
qint64 CompinFrm::storeId() const { return Option2->isChecked() ? Branchtxt->currentData().toLongLong() : 0; }

bool CompinFrm::Form_QueryUnload() {
    return edits_->mayLeave();
}

void CompinFrm::Form_Unload() {
    leaveEntryForm(session().DocEditMode);
}

// ---- picking ----

void CompinFrm::Producttxt_Click(int entry) {
    // Entry 0 is the placeholder, and a negative entry means nothing is selected; both clear the
    // figures of the line being entered.
    if (entry <= 0) {
        zeroLineFields({PurchaseTotals::Amounttxt, PurchaseTotals::UnitCostlbl, PurchaseTotals::Pricetxt,
                        PurchaseTotals::Sumtxt, PurchaseTotals::Availablelbl});
        return;
    }
    Query q = db().query(QStringLiteral("SELECT Available, Buying_Value FROM Products WHERE id = ?"));
    q.bind(1, Producttxt->selectedId());
    // If the product's row is no longer found, the boxes keep what they held.
    if (!q.next()) return;
    totals_->setText(PurchaseTotals::Availablelbl, storedNumber(q.value(0)));
    totals_->setText(PurchaseTotals::Pricetxt, FormatAmount(q.toDouble(1)));
    totals_->setText(PurchaseTotals::Amounttxt, QStringLiteral("1"));
}

void CompinFrm::Grouptxt_Chosen() {
    zeroLineFields({PurchaseTotals::Availablelbl, PurchaseTotals::Amounttxt, PurchaseTotals::UnitCostlbl,
                    PurchaseTotals::Pricetxt, PurchaseTotals::Sumtxt});
}

void CompinFrm::ownerButton11_Click() {
    OpenQuickItemEntry(QuickAddCaller::Purchase);
    // The list is read again once the item window returns, so a product added there can be picked
    // at once.
    choice_->refillProducts();
}

void CompinFrm::ownerButton2_Click() { togglePaymentFrame(PayedChk, DTPayed, PaymentFrm); }

void CompinFrm::ownerButton1_Click() { PaymentFrm->hide(); }

// ---- lines ----

void CompinFrm::writeLine(int row, const QStringList& cells, bool paint) {
    LineGridModel& lines = *FG->lines();
    lines.setLine(row, cells);
    // Only a row being appended or rewritten takes the next colour and moves the alternation on.
    // An edited row keeps its own, otherwise changing one line would upset the striping of the
    // lines added later.
    if (paint) {
        lines.setColour(row, NextRowColour);
        NextRowColour = nextRowColour(NextRowColour);
    }
}

// Adds the entered line to the grid, or replaces the line picked by FG_Click when LineEditMode is
// set. Nothing changes until lineEntryAccepted has passed the product, quantity and price.
void CompinFrm::AddBut_Click() {
    const QString amount = totals_->text(PurchaseTotals::Amounttxt);
    const QString price = totals_->text(PurchaseTotals::Pricetxt);
    if (!lineEntryAccepted(choice_->productChosen(), Producttxt, Amounttxt, amount, price)) return;
    const double quantity = ParseAmount(amount);
    const qint64 productId = choice_->chosenProductId();
    const QString name = choice_->chosenProductName();
    LineGridModel& lines = *FG->lines();
    int row = 0;
    // The mode alone is not enough: the picked row must still lie between 1 and the last row.
    // Otherwise the entry is added as a new line.
    if (LineEditMode && FG->hasLines() && SelectedLineRow >= 1 && SelectedLineRow < FG->rows()) {
        row = SelectedLineRow;
        QStringList cells = lines.line(row);
        cells[PurchaseCol::No] = QString::number(row);
        cells[PurchaseCol::Id] = QString::number(productId);
        cells[PurchaseCol::Product] = name;
        cells[PurchaseCol::Quantity] = amount;
        cells[PurchaseCol::Price] = price;
        // The line keeps its serial group when its product or quantity changes, so that
        // replaceLine below and the grid row still speak of the same units.
        cells[PurchaseCol::Serial] = QString::number(SelectedSerialGroup);
        writeLine(row, cells, false);
        // The line's units afresh: serials typed for it are dropped.
        serials_->replaceLine(SelectedSerialGroup, productId, name, quantity, WorkingSerials::UnitRule::NearestEven);
    } else {
        // The units are registered before the grid is touched. If that fails, no group comes back
        // and the method leaves, so no row can stand in the grid without its units.
        const std::optional<int> added = addUnitsFirst(
            [&] { return serials_->addLine(productId, name, quantity, WorkingSerials::UnitRule::NearestEven); },
            kTooManyLinesText);
        if (!added) return;
        const int group = *added;
        const bool first = !FG->hasLines();
        // An empty grid already has row 1 ready, so the first line uses it without growing the
        // model. With three lines there are four rows, so the next line takes row 4 and the model
        // grows to five.
        row = first ? 1 : FG->rows();
        if (!first) lines.setRows(row + 1);
        QStringList cells(PurchaseCol::Count, QString());
        cells[PurchaseCol::No] = QString::number(row);
        cells[PurchaseCol::Id] = QString::number(productId);
        cells[PurchaseCol::Product] = name;
        cells[PurchaseCol::Quantity] = amount;
        cells[PurchaseCol::Price] = price;
        cells[PurchaseCol::Serial] = QString::number(group);
        writeLine(row, cells, true);
        if (!first && row > 10) FG->setTopRow(row);
        // Only the first line finds the grid switched off. It is switched on after the row is
        // written and before recomputeLines, so totals_ counts the line.
        if (first) {
            setGridEnabled(true);
            ExprtDataBut->setEnabled(false);
        }
    }
    FG->setCurrentRow(row);
    edits_->changed();
    // Works out the cells left empty above, such as the line's total, and must run before the
    // entry boxes are cleared for the next product.
    totals_->recomputeLines();
    clearEntry();
    // Without this the next entry would overwrite the same row instead of adding a new one.
    LineEditMode = false;
}

void CompinFrm::clearEntry() {
    choice_->chooseProductPlaceholder();
    zeroLineFields({PurchaseTotals::Amounttxt, PurchaseTotals::UnitCostlbl, PurchaseTotals::Pricetxt});
    ProductIDtxt->setFocus();
    focusScanner(BarCodetxt);
}

// Puts a clicked line back into the entry boxes and remembers its row and serial group, which
// AddBut_Click needs to replace it. Clicks on row 0 are ignored, as no line lives there.
void CompinFrm::FG_Click(int row) {
    if (row < 1) return;
    SelectedLineRow = row;
    SelectedSerialGroup = pickGridLine(*FG, row, *choice_, *totals_, LineEditMode,
                                       {PurchaseCol::Product,
                                        PurchaseCol::Serial,
                                        {{PurchaseCol::Quantity, PurchaseTotals::Amounttxt},
                                         {PurchaseCol::Price, PurchaseTotals::Pricetxt}}});
}

// Removes the current line by emptying the grid and writing the kept lines back under new numbers.
// removeGridLine does the walk and calls the two functions given here; its result is used as the
// row to select next, with 0 meaning that no line is left.
void CompinFrm::ClearBut_Click() {
    SelectedLineRow = FG->currentRow();
    if (FG->hasLines()) {
        const auto changed = [this] {
            edits_->changed();
            FGOrder();
        };
        const auto writeKept = [this](int r, const QStringList& was) {
            QStringList cells(PurchaseCol::Count, QString());
            cells[PurchaseCol::No] = QString::number(r);
            // The old group is carried over although the row number changes. When row 2 of three
            // fresh lines is removed, the last line becomes row 2 but stays in group 3, and its
            // units are still found there. The totals and cost shares are left empty for
            // recomputeLines to fill.
            for (int c : {int(PurchaseCol::Id), int(PurchaseCol::Product), int(PurchaseCol::Quantity),
                          int(PurchaseCol::Serial)})
                cells[c] = was.value(c);
            cells[PurchaseCol::Price] = FormatAmount(was.value(PurchaseCol::Price));
            writeLine(r, cells, true);
            if (r > 10) FG->setTopRow(r);
        };
        const int m = removeGridLine(*FG, SelectedLineRow, *serials_, PurchaseCol::Serial, changed, writeKept);
        // With no lines left there is nothing to recompute, so the totals are set to zero by hand.
        // The grid stays switched off from FGOrder, and there is nothing to save.
        if (m == 0) {
            totals_->setText(PurchaseTotals::Totallbl, kZero);
            totals_->setText(PurchaseTotals::TotalCopylbl, kZero);
            LineEditMode = false;
            SaveBut->setEnabled(false);
            ExprtDataBut->setEnabled(false);
            return;
        }
        // FGOrder switched the grid off during the rewrite. It must be on again before
        // recomputeLines, so that totals_ counts the kept lines.
        setGridEnabled(true);
        FG->setCurrentRow(m);
        totals_->recomputeLines();
        LineEditMode = false;
    }
    focusScanner(BarCodetxt);
}

// Hands the serial window the working units of the whole document. The id is 0 for a purchase not
// yet stored.
void CompinFrm::AllBut_Click() {
    OpenSerialWindow(*serials_, SerialWindowContext{SerialDocument::Purchase, openedCompinId_, {}}, this);
}

}  // namespace tirvex

namespace tirvex {

// ---- saving, deleting, printing ----

PurchaseInvoice CompinFrm::invoiceFromForm() const {
    // Collects the form into one value for PurchaseStore without changing the form. The figures
    // come from totals_ and the lines from the grid texts, so what is saved is what is shown.
    PurchaseInvoice invoice;
    PurchaseHeader& h = invoice.header;
    h.supplierId = supplierId();
    h.supplierName = Companytxt->currentText();
    h.branchId = storeId();
    h.date = DTPurchase->date();
    h.payKind = Paymenttxt->currentIndex() == 1 ? PayKind::Credit : PayKind::Cash;
    h.creditDays = ParseAmount(PPtxt->text());
    h.payed = PayedChk->isChecked();
    h.payedDate = DTPayed->date();
    // The VAT stored is the figure in Remtxt and not the entry in Tributetxt, which may be a
    // percentage.
    h.vat = ParseAmount(totals_->text(PurchaseTotals::Remtxt));
    h.total = Currency::fromDouble(ParseAmount(totals_->text(PurchaseTotals::Totallbl)));
    h.chequeNo = Numbertxt->text();
    h.bank = Banktxt->text();
    h.chequeDue = DTCheck->date();
    if (FG->hasLines()) {
        // A text the currency cannot hold stays out of range, for the save to refuse.
        for (const QStringList& cells : FG->allLines()) {
            PurchaseLine l;
            // The id passes through a double on its way from text, which is exact for whole
            // numbers up to 2 to the power 53.
            l.productId = qint64(ParseAmount(cells.value(PurchaseCol::Id)));
            l.product = cells.value(PurchaseCol::Product);
            l.quantity = ParseAmount(cells.value(PurchaseCol::Quantity));
            l.price = Currency::fromAmountText(cells.value(PurchaseCol::Price));
            l.cost = Currency::fromAmountText(cells.value(PurchaseCol::Cost));
            l.total = Currency::fromAmountText(cells.value(PurchaseCol::Total));
            // Units are looked up by the group in the row's own cell, never by the row number,
            // since the two differ once a line has been removed.
            for (const WorkingSerialRow& row :
                 serials_->rowsOfLine(WorkingSerials::groupNumberOf(cells, PurchaseCol::Serial)))
                l.units << row.serialText();
            invoice.lines.push_back(std::move(l));
        }
    }
    invoice.storedSerials = serials_->storedSerials();
    // An id of 0 marks a new purchase; a real id names the stored one this form is editing.
    invoice.editId = editingSaved_ ? openedCompinId_ : 0;
    invoice.staffId = session().CurrentStaffId;
    return invoice;
}

// Checks the supplier and the store, then passes the invoice to PurchaseStore together with the
// snapshot from the last read or save. Being stored and reaching the closing step are separate
// answers in the result, and each drives its own part of the form.
void CompinFrm::SaveBut_Click() {
    if (supplierId() == 0) {
        refuse(kChooseSupplierText);
        Companytxt->setFocus();
        return;
    }
    // Without this check a purchase meant for a store but with none chosen would be saved with
    // branch 0, which means the sales hall.
    if (Option2->isChecked() && Branchtxt->currentIndex() <= 0) {
        refuse(kChooseStoreText);
        Branchtxt->setFocus();
        return;
    }
    const PurchaseSaveResult result = PurchaseStore(db()).save(invoiceFromForm(), snapshot_);
    // From here the form edits the purchase just stored, so pressing save again sends its id and
    // does not enter a second purchase.
    if (result.stored()) switchToEditing(result.purchaseId, result.number, result.snapshot);
    if (result.closingStepRuns()) {
        PrintBut->show();
        UpdatePriceBut->show();
        SaveBut->setEnabled(false);
        ExprtDataBut->setEnabled(true);
    }
    // Once the purchase is stored: the voucher is a document of its own.
    if (result.voucher) OpenVoucherFor(*result.voucher);
}

// Moves the form from a new purchase to the stored one. The id and the snapshot are replaced
// together, because the next save or delete passes both. An empty number leaves the shown one in
// place.
void CompinFrm::switchToEditing(qint64 id, const QString& number, const DocumentSnapshot& snapshot) {
    editingSaved_ = true;
    openedCompinId_ = id;
    edits_->stored();
    session().CurrentCompinId = id;
    if (!number.isEmpty()) ReceNotxt->setText(number);
    snapshot_ = snapshot;
    DeleteBut->setEnabled(true);
}

// Does nothing for a purchase never stored. The form is reset only when the outcome is Deleted;
// with another outcome the purchase stays on screen with its id and snapshot.
void CompinFrm::DeleteBut_Click() {
    if (!editingSaved_) return;
    const PurchaseDeleteOutcome outcome =
        PurchaseStore(db()).remove(openedCompinId_, ReceNotxt->text(), snapshot_, session().CurrentStaffId);
    if (outcome == PurchaseDeleteOutcome::Deleted) NewBut_Click();
}

void CompinFrm::PrintBut_Click() { PrintPurchase(openedCompinId_); }

void CompinFrm::ExprtDataBut_Click() {
    // Only a completed save enables it: the stored purchase is then the one on the form.
    if (!ExprtDataBut->isEnabled() || !editingSaved_) return;
    ExportPurchaseTransferFile(openedCompinId_, Numbertxt->text(), DTCheck->date());
}

void CompinFrm::ImprtDataBut_Click() {
    if (!IsAdmin(session().CurrentStaffId)) {
        refuse(kRefusedText);
        return;
    }
    // The file replaces the purchase on screen: asked before its dialog.
    if (!edits_->mayLeave(DocumentEdits::Leaving::Replacing)) return;
    // Clears the form before the import starts, so showImported finds no leftover units and
    // editingSaved_ is false. An import that ends without a purchase therefore leaves a new, empty
    // form.
    NewBut2_Click();
    const PurchaseImportResult result = ImportPurchaseTransferFile();
    if (result.outcome == TransferOutcome::UnknownProduct) {
        NewBut_Click();
        return;
    }
    if (result.outcome != TransferOutcome::Done || !result.purchase) return;
    showImported(*result.purchase);
}

// Lays a purchase read from a file over the form that NewBut2_Click has just reset. Nothing is
// stored yet: the editing id is still 0, so the user's save enters it as a new purchase.
void CompinFrm::showImported(const PurchaseTransferImport& p) {
    // A supplier the import added is not yet among the entries the reset filled.
    if (!suppliers_->choose(p.supplierId)) Companytxt->selectEntry(0);
    DTPurchase->setDate(p.date);
    Paymenttxt->setCurrentIndex(p.payKind);
    Paymenttxt_Click();
    PayedChk->setChecked(p.payed);
    Numbertxt->setText(p.chequeNumber);
    Banktxt->setText(p.bank);
    DTCheck->setDate(p.chequeDue);
    DTPayed->setDate(p.payedDate);
    // Set before the lines are shown, because it is read back further down to work out the VAT.
    totals_->setText(PurchaseTotals::Totallbl, p.total.toString());
    FGOrder();
    if (p.lines.empty()) return;

    std::vector<PurchaseOpenLine> shown;
    shown.reserve(p.lines.size());
    // The lines are recast in the form loadSaved uses, so that showLines serves both. Their serial
    // lists stay empty, since the file's units are kept apart in p.serials.
    for (const PurchaseTransferImport::Line& l : p.lines)
        shown.push_back({l.productId, l.product, LineMaths::plainText(l.quantity), l.quantity, l.price, l.cost, l.total, {}});
    // p.serials runs parallel to the lines: row 1 takes entry 0, and an entry must exist for each
    // line even when it has no units. Unlike stored units, these carry their own component name in
    // place of the line's product.
    const Currency subtotal = showLines(shown, [this, &p](int row, const PurchaseOpenLine& l) {
        for (const TransferSerialRow& s : p.serials[std::size_t(row - 1)])
            serials_->addRow(row, l.productId, s.component, s.serial, true);
    });
    // The file carries no VAT: what its total holds beyond the lines is the VAT the save stores.
    const Currency total = Currency::fromDouble(ParseAmount(totals_->text(PurchaseTotals::Totallbl)));
    // With a total of 1140 and lines adding up to 1000, the VAT handed over is 140. As in
    // loadSaved, this is done before the grid is switched on.
    totals_->setStoredFigures(subtotal.toString(), LineMaths::plainText((total - subtotal).toDouble()));
    setGridEnabled(true);
    // PrintBut is not shown here, because it prints by the stored purchase's id and there is none
    // before the save.
    UpdatePriceBut->show();
    SaveBut->setEnabled(true);
    ExprtDataBut->setEnabled(false);
}

// Turns the received quantities into label jobs and runs the label command with them. It works
// from the grid, so the purchase need not be saved first.
void CompinFrm::ownerButton12_Click() {
    if (!FG->isEnabled() || !FG->hasLines()) return;
    std::vector<LabelLine> lines;
    for (const QStringList& cells : FG->allLines())
        lines.push_back({qint64(ParseAmount(cells.value(PurchaseCol::Id))), cells.value(PurchaseCol::Quantity)});
    QString refusal;
    const std::optional<std::vector<LabelJob>> jobs = ReceivedGoodsLabels(db(), lines, &refusal);
    // No result at all is a refusal, with its reason in the text. An empty list is a valid answer
    // that merely leaves nothing to print, so the command is not run.
    if (!jobs) {
        refuse(refusal);
        return;
    }
    session().AutoLabelPrint = true;
    if (!jobs->empty()) runNamedCommand(kLabelPrintCommand, LabelJobsArgument(*jobs));
}

// Passes the prices as they stand in the grid, including changes not yet saved. Without lines the
// window is still opened, with an empty list.
void CompinFrm::UpdatePriceBut_Click() {
    std::vector<BuyingPriceLine> lines;
    if (FG->hasLines())
        for (const QStringList& cells : FG->allLines())
            lines.push_back({qint64(ParseAmount(cells.value(PurchaseCol::Id))), cells.value(PurchaseCol::Product),
                             cells.value(PurchaseCol::Price)});
    UpdateBPriceFrm::showFor(lines);
}

}  // namespace tirvex
