// One piece: the sales screen's building, its line changes, its draft and its function keys all
// work on the same boxes and grid through one set of private members; the totals, the store, the
// printing and the draft's file already stand in their own files, and what is left here is the form.

#include "sales/SellComputerFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QStandardItemModel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

#include "catalogue/BoxRules.h"
#include "catalogue/EntryList.h"
#include "catalogue/ProductSearch.h"
#include "catalogue/Pro2Frm.h"
#include "controls/FormBehaviour.h"
#include "controls/FormParts.h"
#include "controls/OwnerButton.h"
#include "core/Amount.h"
#include "core/CompanySetup.h"
#include "database/Database.h"
#include "core/ExcelExport.h"
#include "core/Guarded.h"
#include "core/Platform.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "core/UserSettings.h"
#include "documents/DocumentEdits.h"
#include "documents/DocumentFormParts.h"
#include "documents/EntryForm.h"
#include "documents/EntryLine.h"
#include "documents/StockMover.h"
#include "mainwindow/Commands.h"
#include "money/VoucherPrefill.h"
#include "documents/InvoiceTotalsBinding.h"
#include "documents/LineGrid.h"
#include "documents/LineMaths.h"
#include "documents/PickingTabs.h"
#include "documents/SaleLikeForm.h"
#include "parties/CustomerLists.h"
#include "sales/SaleCustomerBox.h"
#include "sales/SaleDraft.h"
#include "sales/PrintSetupFrm.h"
#include "sales/ThermalReceipt.h"
#include "documents/LineRules.h"
#include "sales/SaleTexts.h"
#include "sales/SaleTransfer.h"
#include "mainwindow/MainFrm.h"
#include "documents/SaleQr.h"
#include "sales/SaleStore.h"
#include "documents/SerialNoFrm.h"
#include "documents/WorkingSerials.h"

Q_LOGGING_CATEGORY(lcSalesForm, "tirvex.documents.sales")

namespace tirvex {

namespace {

using namespace docform;

// A sale's line has a unit row for every unit it touches: a part of one may name the unit it comes from.
const WorkingSerials::UnitRule kSaleUnits = WorkingSerials::unitRuleFor(SerialDocument::Sale);

const QString kZero = QStringLiteral("0");
// The windows of later modules that the side buttons open, by their command names.
const QString kSalesReturnForm = QStringLiteral("ReSalesFrm");
const QString kSalesSearchForm = QStringLiteral("SalesSearchFrm");


// An invoice's stored sums, shown as stored: the net last, so it stands as it was kept.
void showStoredSums(InvoiceTotals& totals, const SaleHeader& h) {
    totals.setGross(SaleAmountText(h.total));
    totals.setRebatePercent(h.rebatePercent);
    totals.setRebate(SalePlainText(h.rebate));
    totals.setTributePercent(h.tributePercent);
    totals.setTribute(SalePlainText(h.tribute));
    totals.setNet(SaleAmountText(h.net));
    totals.setBuyingTotal(SaleAmountText(h.buyingTotal));
}

}  // namespace

SellComputerFrm::SellComputerFrm() : line_(new EntryLine(this)) {
    serials_ = new WorkingSerials(this);
    entryFormLook(this, QStringLiteral("SellComputerFrm"), QStringLiteral("المبيعات"));
    RowBackColor = kWhiteRow;
    build();
    edits_ = new DocumentEdits(this, SaveBut, [this] { return FG->hasLines(); },
                               [this] { guarded([&] { SaveBut_Click(); }); });
    edits_->watch({customerBox_->CustNametxt, DTPurchase, Paymenttxt, PPtxt, PayedChk, Rebatetxt, RebateChk, Tributetxt,
                   TributeChk, Servicetxt, ServiceChk, Paytxt, Text1, Text2, Numbertxt, Banktxt, DTCheck});
    edits_->watch(*serials_);
    edits_->keepNewInDraft();
    // The draft keeps all of a new invoice: every change of its header and serials is written too.
    connect(edits_, &DocumentEdits::controlChanged, this, [this] { draftLater(std::nullopt); });
    connect(customerBox_, &SaleCustomerBox::customerChanged, this, [this] { draftLater(std::nullopt); });
    connect(serials_, &WorkingSerials::serialChanged, this, [this](int cmpIndex) { draftLater(cmpIndex); });
    // What the user chose to drop never comes back: only a new invoice on screen is drafted.
    edits_->onDropped([this] {
        if (!editingSaved_) emptyDraft();
    });
    applyFormRules(this, {.closeUnloads = true});
}

SellComputerFrm::~SellComputerFrm() = default;

void SellComputerFrm::build() {
    FG = new LineGrid(salesGridColumns());
    // Each add weighs and merges the product's own lines: found by the grid's index, not a pass over every line.
    FG->lines()->indexColumn(SalesCol::Id);
    connect(FG->lines(), &QAbstractItemModel::modelReset, this, [this] { vatModes_.forget(); });
    tabs_ = new PickingTabs(*line_, *FG, this);

    auto* root = new QHBoxLayout(this);
    auto* main = new QVBoxLayout;
    root->addLayout(main, 1);
    root->addWidget(buildSideButtons());

    main->addWidget(buildHeader());

    auto* middle = new QHBoxLayout;
    auto* picking = new QVBoxLayout;
    picking->addWidget(tabs_, 1);
    picking->addLayout(scannerRow(tabs_->BarCodetxt, {tabs_->ownerButton4, tabs_->ownerButton7}));
    picking->addWidget(tabs_->scanStatus);
    middle->addLayout(picking, 2);

    auto* right = new QVBoxLayout;
    right->addWidget(buildEntryLine());
    Frame2 = gridFrame(this, FG);
    right->addWidget(Frame2, 1);
    middle->addLayout(right, 5);
    main->addLayout(middle, 1);

    main->addWidget(buildTotals());
    main->addWidget(buildKeyHints());
    buildHiddenPanels();
    bindEntryLine();
    bindTotals();
    bindKeys();
    connect(FG, &LineGrid::rowClicked, this, [this](int row) { guarded([&] { FG_Click(row); }); });
    resize(twips(15360), twips(9600));
}

QWidget* SellComputerFrm::buildHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    buildNumberAndDate(header, QStringLiteral("فاتورة رقم :"));
    customerArea = makeNamed<QWidget>(header, "customerArea");
    auto* customerRow = new QHBoxLayout(customerArea);
    customerRow->setContentsMargins(0, 0, 0, 0);
    customerBox_ = new SaleCustomerBox(customerArea);
    customerRow->addWidget(customerBox_);
    buildSalePayKind(header);
    PPlbl = caption(header, "PPlbl", QStringLiteral("فترة السداد /بالأيام"));
    PPtxt = box(header, "PPtxt", BoxRules::Colour | BoxRules::SelectOnFocus | BoxRules::DigitsOnly);
    PPtxt->setMaximumWidth(twips(700));
    PayedChk = tick(header, "PayedChk", QStringLiteral("تم"));
    // The number and date above the pay kind, beside the customer's two rows: the customer box
    // keeps the room its phone look-up needs on a 1366 pixel screen.
    auto* invoice = new QVBoxLayout;
    for (const auto& line : {std::initializer_list<QWidget*>{Label14, ReceNotxt, Label13, DTPurchase},
                             std::initializer_list<QWidget*>{Label10, Paymenttxt, PPlbl, PPtxt, PayedChk}}) {
        auto* part = new QHBoxLayout;
        for (QWidget* w : line) part->addWidget(w);
        part->addStretch(1);
        invoice->addLayout(part);
    }
    row->addLayout(invoice);
    row->addWidget(customerArea, 1);
    keepPlaceWhenHidden({PPlbl, PPtxt, PayedChk});
    return header;
}

QWidget* SellComputerFrm::buildEntryLine() {
    auto* entry = new QWidget(this);
    auto* grid = new QGridLayout(entry);
    grid->setContentsMargins(0, 0, 0, 0);
    buildQuantityAndPrice(entry, "Label1_0", false);
    Label23 = caption(entry, "Label23", QStringLiteral("الخصم"));
    Rtxt = box(entry, "Rtxt", numberBoxRules());
    buildLineTotal(entry);
    Label52 = caption(entry, "Label52", QStringLiteral("ض.م"));
    AddTaxtxt = box(entry, "AddTaxtxt");
    AddTaxtxt->setReadOnly(true);
    buildLineButtons(entry);
    AllBut = captionButton(entry, "AllBut", QStringLiteral("Serial No."));
    AllBut->setToolTip(QStringLiteral("Components Serial number"));
    AllBut->setMinimumSize(twips(1100), 30);

    int c = placeBoxesAndButtons(
        grid, 0, {{Label1, Amounttxt}, {Label3, Pricetxt}, {Label23, Rtxt}, {Label2, Sumtxt}, {Label52, AddTaxtxt}});
    grid->addWidget(AllBut, 1, c++);

    bindLineButtons(this, [this] { AddBut_Click(); }, [this] { ClearBut_Click(); }, [this] { UpDown2_UpClick(); },
                    [this] { UpDown2_DownClick(); });
    connect(AllBut, &OwnerButton::Click, this, [this] {
        guarded([&] { OpenSerialWindow(*serials_, SerialWindowContext{SerialDocument::Sale, openedSellId_, {}}, this); });
    });
    return entry;
}

QWidget* SellComputerFrm::buildTotals() {
    auto* area = new QWidget(this);
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    QGridLayout* grid = buildTotalsFrame(area, QStringLiteral("الخصم :"), QStringLiteral("الضريبة :"), 2);
    const int number = numberBoxRules();
    Label11 = caption(Frame1, "Label11", QStringLiteral("الصافي :"));
    TotalPricelbl = totalCaption(Frame1, "TotalPricelbl", kZero);
    Label32 = caption(Frame1, "Label32", QStringLiteral("المدفوع :"));
    Paytxt = box(Frame1, "Paytxt", number);
    Text1 = box(Frame1, "Text1", number);
    Label33 = caption(Frame1, "Label33", QStringLiteral("الباقي :"));
    Text2 = box(Frame1, "Text2");
    Text2->setReadOnly(true);
    Remtxt = box(Frame1, "Remtxt");
    Remtxt->setReadOnly(true);
    Label7 = caption(Frame1, "Label7", QStringLiteral("المدفوع :"));
    Label22 = caption(Frame1, "Label22", QStringLiteral("الباقي:"));
    Label9 = caption(Frame1, "Label9", QStringLiteral("سعر الشراء :"));
    TotalBuyinglbl = amountCaption(Frame1, "TotalBuyinglbl", kZero);
    for (QWidget* hidden : std::initializer_list<QWidget*>{Label20, Servicetxt, ServiceChk, Text1, Remtxt, Label7,
                                                            Label22, Label9, TotalBuyinglbl})
        hidden->hide();

    grid->addWidget(Label20, 0, 9);
    grid->addWidget(Servicetxt, 0, 10);
    grid->addWidget(ServiceChk, 0, 11);
    grid->addWidget(Label11, 1, 0);
    grid->addWidget(TotalPricelbl, 1, 1, 1, 2);
    grid->addWidget(Label32, 1, 3);
    grid->addWidget(Paytxt, 1, 4);
    grid->addWidget(Text1, 1, 4);
    grid->addWidget(Label33, 1, 6);
    grid->addWidget(Text2, 1, 7);
    grid->addWidget(Remtxt, 1, 10);
    grid->addWidget(Label7, 1, 3);
    grid->addWidget(Label22, 1, 6);
    grid->addWidget(Label9, 1, 9);
    grid->addWidget(TotalBuyinglbl, 1, 10, 1, 2);
    row->addWidget(Frame1, 1);

    Digitlbl = caption(area, "Digitlbl", QStringLiteral("0.00"));
    QFont big = Digitlbl->font();
    big.setPointSize(22);
    big.setBold(true);
    Digitlbl->setFont(big);
    Digitlbl->setMinimumWidth(twips(3000));
    Digitlbl->setAlignment(Qt::AlignCenter);
    holdLongestText(Digitlbl, kLargestTotalText);
    row->addWidget(Digitlbl);
    return area;
}

// The row of key hints: F4, F6, F7, F8 and F9 shown; F1, F2, F3, F5 and F12 in the row, hidden.
QWidget* SellComputerFrm::buildKeyHints() {
    auto* hints = new QWidget(this);
    auto* row = new QHBoxLayout(hints);
    row->setContentsMargins(0, 0, 0, 0);
    const std::pair<const char*, bool> keys[10] = {{"F1", false}, {"F2", false}, {"F3", false}, {"F4", true},
                                                   {"F5", false}, {"F6", true},  {"F7", true},  {"F8", true},
                                                   {"F9", true},  {"F12", false}};
    for (int i = 0; i < 10; ++i) {
        QLabel* hint = caption(hints, nullptr, QLatin1String(keys[i].first));
        hint->setObjectName(QStringLiteral("Label4_%1").arg(i + 1));
        hint->setVisible(keys[i].second);
        Label4[i] = hint;
        row->addWidget(hint);
    }
    row->addStretch(1);
    return hints;
}

QWidget* SellComputerFrm::buildSideButtons() {
    auto* side = new QWidget(this);
    auto* col = new QVBoxLayout(side);
    buildDocumentButtons(side);
    PrintBut->setToolTip(QStringLiteral("Print"));
    // The return and the search windows belong to later modules: opened by name, greyed while
    // the program has none.
    ownerButton13 = searchButton(side, "ownerButton13", this, kSalesSearchForm);
    ownerButton12 = sideButton(side, "ownerButton12", QStringLiteral("مرتجع مبيعات"));
    ownerButton10 = sideButton(side, "ownerButton10", QStringLiteral("to Excel"));
    // The form closes as its close box does.
    buildExitButton(side, this);
    for (OwnerButton* b : {NewBut, SaveBut, DeleteBut, PrintBut, ownerButton13, ownerButton12, ownerButton10, ownerButton3})
        col->addWidget(b);
    LogOffBut = makeNamed<QPushButton>(side, "LogOffBut");
    LogOffBut->setText(QStringLiteral("Log off"));
    ExprtDataBut = makeNamed<QPushButton>(side, "ExprtDataBut");
    ExprtDataBut->setText(QStringLiteral("Export Data"));
    ImprtDataBut = makeNamed<QPushButton>(side, "ImprtDataBut");
    ImprtDataBut->setText(QStringLiteral("Import Data"));
    NewBut2 = sideButton(side, "NewBut2", QStringLiteral("جديد"));
    for (QWidget* hidden : std::initializer_list<QWidget*>{LogOffBut, ExprtDataBut, ImprtDataBut, NewBut2}) {
        col->addWidget(hidden);
        hidden->hide();
    }
    col->addStretch(1);
    bindDocumentButtons(this, [this] { NewBut_Click(); }, [this] { SaveBut_Click(); }, [this] { DeleteBut_Click(); },
                        [this] { PrintBut_Click(); });
    connect(NewBut2, &OwnerButton::Click, this, [this] { guarded([&] { NewBut2_Click(); }); });
    connect(ownerButton10, &OwnerButton::Click, this, [this] { guarded([&] { ownerButton10_Click(); }); });
    connect(ExprtDataBut, &QPushButton::clicked, this, [this] { guarded([&] { ExprtDataBut_Click(); }); });
    connect(ImprtDataBut, &QPushButton::clicked, this, [this] { guarded([&] { ImprtDataBut_Click(); }); });
    connect(LogOffBut, &QPushButton::clicked, this, [this] { guarded([&] { LogOffBut_Click(); }); });
    // The return starts for the customer the box shows, handed by id: of two equal names, the right
    // one; a typed name that matches nobody hands none, never the customer picked before it.
    connect(ownerButton12, &OwnerButton::Click, this,
            [this] { guarded([&] { runNamedCommand(kSalesReturnForm, customerBox_->shownCustomerId()); }); });
    greyWithoutCommand(this, ownerButton12, kSalesReturnForm);
    return side;
}

void SellComputerFrm::buildHiddenPanels() {
    PaymentFrm = chequePanel(this, &Numbertxt, &Banktxt, &DTCheck);
    PaymentFrm->setGeometry(twips(600), twips(1500), twips(3600), twips(1500));
    ownerButton2 = captionButton(this, "ownerButton2", QStringLiteral("<"));
    ownerButton2->setToolTip(QStringLiteral("طريقة الدفع"));
    ownerButton1 = captionButton(this, "ownerButton1", QStringLiteral("^"));
    ownerButton2->hide();
    ownerButton1->hide();

    ExportFrm = makeNamed<QGroupBox>(this, "ExportFrm");
    auto* print = new QGridLayout(ExportFrm);
    Option3 = makeNamed<QRadioButton>(ExportFrm, "Option3");
    Option3->setText(QStringLiteral("فاتورة"));
    Option4 = makeNamed<QRadioButton>(ExportFrm, "Option4");
    Option4->setText(QStringLiteral("إذن تسليم"));
    ownerButton8 = captionButton(ExportFrm, "ownerButton8", QStringLiteral("طباعة 1"));
    ownerButton9 = captionButton(ExportFrm, "ownerButton9", QStringLiteral("طباعة 2"));
    TotalChk = tick(ExportFrm, "TotalChk", QStringLiteral("طباعة اجمالي رصيد العميل بالفاتورة"));
    TotalChk->hide();
    print->addWidget(Option3, 0, 0);
    print->addWidget(Option4, 0, 1);
    print->addWidget(ownerButton8, 1, 0);
    print->addWidget(ownerButton9, 1, 1);
    print->addWidget(TotalChk, 2, 0, 1, 2);
    connect(ownerButton8, &OwnerButton::Click, this, [this] { guarded([&] { ownerButton8_Click(); }); });
    connect(ownerButton9, &OwnerButton::Click, this, [this] { guarded([&] { ownerButton9_Click(); }); });
    connect(tabs_->ownerButton11, &OwnerButton::Click, this, [this] { guarded([&] { ownerButton11_Click(); }); });
    ExportFrm->setGeometry(twips(600), twips(4500), twips(3600), twips(1500));
    ExportFrm->hide();

    tabs_->picLocate->setGeometry(twips(3000), twips(3000), twips(4200), twips(1500));

    picBarCode = makeNamed<QLabel>(this, "picBarCode");
    picBarCode->hide();

    // The quick customer panel and the keypad float over the form, beside their boxes, when shown.
    for (QFrame* panel : {customerBox_->quickAddPanel(), customerBox_->keypadPanel()}) {
        const bool visible = !panel->isHidden();
        panel->setParent(this);
        panel->setVisible(visible);
    }
}

void SellComputerFrm::bindEntryLine() {
    bindEntryBoxes(this, *line_, {Amounttxt, Pricetxt, Rtxt}, showingLine_, false);
    connect(line_, &EntryLine::changed, this, &SellComputerFrm::showEntryLine);
    showEntryLine();
}

void SellComputerFrm::showEntryLine() {
    showingLine_ = true;
    showText(Amounttxt, line_->amount());
    showText(Pricetxt, line_->price());
    showText(Rtxt, line_->discount());
    showText(Sumtxt, line_->sum());
    showText(AddTaxtxt, line_->addTax());
    tabs_->Availablelbl->setText(line_->available());
    tabs_->schk->setChecked(line_->service());
    showingLine_ = false;
}

qint64 SellComputerFrm::customerId() const { return customerBox_->customerId(); }

void SellComputerFrm::bindTotals() {
    totalsBinding_ = new InvoiceTotalsBinding(this, totals_);
    // The widgets start from the state's texts.
    totalsBinding_->syncAll();
    // After the binding, so the totals hold the typed VAT when the lines follow it.
    connect(Tributetxt, &QLineEdit::textChanged, this, [this] { followVatBox(); });
    connect(TributeChk, &QCheckBox::toggled, this, [this] { followVatBox(); });
    // The discount takes its share off each line, and with it each line's VAT.
    connect(Rebatetxt, &QLineEdit::textChanged, this, [this] { showLineFigures(); });
    connect(RebateChk, &QCheckBox::toggled, this, [this] { showLineFigures(); });
}

// The VAT box is the rate every line charges: a rate typed before or after the lines. The lines
// follow it, and each box of the totals, through the one rule.
void SellComputerFrm::followVatBox() {
    const double rate = totals_.isOn(TotalsControl::TributeChk) ? totals_.amount(TotalsControl::Tributetxt) : 0;
    if (rate != line_->vatRate) {
        line_->vatRate = rate;
        line_->recompute();
    }
    showLineFigures();
}

void SellComputerFrm::showLineFigures() {
    if (!FG->hasLines()) return;
    const std::vector<LineFigure> figures = totals_.lineFigures();
    LineGridModel& lines = *FG->lines();
    if (int(figures.size()) != lines.rows() - 1) return;
    for (int row = 1; row < lines.rows(); ++row) {
        const LineFigure& f = figures[std::size_t(row - 1)];
        // A line that shows its own VAT on top reads as plain text, as its line maths write it.
        const QString total =
            f.ownVat != Currency() ? LineMaths::plainText(f.total.toDouble()) : FormatAmount(f.total.toDouble());
        if (CentsAsShown(ParseAmount(lines.text(row, SalesCol::Total))) != f.total) lines.setText(row, SalesCol::Total, total);
        const QString vat = LineMaths::plainText(f.vat.toDouble());
        if (lines.text(row, SalesCol::AddTax) != vat) lines.setText(row, SalesCol::AddTax, vat);
    }
}

Currency SellComputerFrm::repriceRow(int row, const QString& quantity, double vatRate, bool vatOnTop,
                                     bool pricesIncludeTax, Currency unitBuying) {
    LineGridModel& lines = *FG->lines();
    EntryLine maths;
    maths.vatRate = vatRate;
    maths.vatOnTop = vatOnTop;
    maths.pricesIncludeTax = pricesIncludeTax;
    maths.unitBuyingValue = unitBuying;
    maths.setPrice(lines.text(row, SalesCol::Price));
    maths.setDiscount(lines.text(row, SalesCol::Discount));
    maths.setAmount(quantity);
    lines.setText(row, SalesCol::Total, maths.sum());
    lines.setText(row, SalesCol::AddTax, LineMaths::plainText(ParseAmount(maths.addTax())));
    return maths.lineBuyingValue;
}

void SellComputerFrm::showTotals() {
    totalsBinding_->sync();
    showLineFigures();
}

void SellComputerFrm::UpDown2_UpClick() { line_->stepUp(); }
void SellComputerFrm::UpDown2_DownClick() { line_->stepDown(); }

// ---- opening, reset and unload ----

void SellComputerFrm::Form_Load() {
    // What the opening writes into the boxes is no change of the user's, nor of the draft.
    opening_ = true;
    // A failed step stops the opening with the engine's message: going on would show rows of an
    // earlier invoice as if they were this one's.
    guarded([&] {
        openInvoice();
        editingSaved_ ? edits_->stored() : edits_->startNew();
    });
    opening_ = false;
}

void SellComputerFrm::openInvoice() {
    Session& s = session();
    editingSaved_ = s.DocEditMode == -1;
    openedSellId_ = editingSaved_ ? s.CurrentSellId : 0;
    repairCardId_ = 0;
    snapshot_.clear();
    LoadedQty.clear();
    storedTaken_.clear();
    RemoveSalePictures();
    const bool admin = IsAdmin(s.CurrentStaffId);
    DTPurchase->setEnabled(admin);
    Pricetxt->setReadOnly(false);
    Rtxt->setReadOnly(!admin);
    Rebatetxt->setReadOnly(!admin);
    showNumber(SaleStore(db()).nextInvoiceNumber());
    PrepareForm();
    FGOrder();
    tabs_->setCurrentIndex(0);
    tabs_->fillProductTreeWhenShown();
    tabs_->searchAllGroups = true;
    serials_->clear();
    // The shop's setting before any line comes back: a drafted line is charged as it was typed.
    totals_.setPricesIncludeTax(ReadPricesIncludeTax());
    line_->pricesIncludeTax = totals_.pricesIncludeTax();
    const double companyRate = line_->vatRate;
    std::optional<SaleDraftHeader> drafted;
    if (!editingSaved_) drafted = LoadDraft();
    totals_.applyCompanyVat(companyRate);
    bool numeric = false;
    const int printBalance =
        GetSetting(QStringLiteral("VNX"), QStringLiteral("software"), QStringLiteral("CB")).toInt(&numeric);
    if (numeric) TotalChk->setChecked(printBalance != 0);
    totals_.hideBuyingTotal();
    // The drafted header last, over what the opening put in its boxes.
    if (drafted) {
        showDraftHeader(*drafted);
        followVatBox();
        // A sale read from a file comes back as it was read, unless a line of it was dropped since.
        if (!drafted->carriedVat.isEmpty() && !draftDroppedLines_) showCarriedFigures(*drafted);
    }
    showTotals();
    if (editingSaved_ && !loadSaved()) return;
    s.BarcodeReaderMode = true;
    focusScanner(tabs_->BarCodetxt);
}

void SellComputerFrm::showNumber(const QString& number) {
    ReceNotxt->setText(number);
    picBarCode->setPixmap(QPixmap::fromImage(InvoiceBarcodePicture(number)));
    if (!WriteInvoiceBarcode(number)) qCWarning(lcSalesForm) << "invoice barcode picture not written for" << number;
}

bool SellComputerFrm::loadSaved() {
    Session& s = session();
    s.PrintSellId = s.CurrentSellId;
    const SaleOpenResult o = SaleStore(db()).open(s.CurrentSellId);
    if (!o.ok) return false;
    // The stored sums are shown as stored; the VAT still needs to know the lines.
    QList<QStringList> rows;
    for (int r = 1; r <= int(o.lines.size()); ++r) rows << SaleLineCells(o.lines[std::size_t(r - 1)], r);
    // Each line as it is, marked as the invoice holds it, never from its stored share of the VAT.
    const double storedRate = o.headerFound && o.header.tributePercent ? o.header.tribute : 0;
    totals_.setLineTaxes(SaleTotalsLinesFromGrid(db(), rows, vatModes_, storedRate));
    if (o.headerFound) {
        const SaleHeader& h = o.header;
        showNumber(o.number);
        customerBox_->showStoredCustomer(h.customerId);
        DTPurchase->setDate(h.saleDate);
        totals_.setChecked(TotalsControl::PayedChk, h.payed);
        totals_.setPayKind(int(h.payKind));
        totals_.setText(TotalsControl::PPtxt, QString::number(h.creditDays));
        // The due date it was stored with, so a save that changes nothing keeps it.
        if (h.dueDate.isValid()) totals_.setCheckDue(h.dueDate);
        // The setting it was stored under, so that a changed line is charged as the rest were.
        totals_.setPricesIncludeTax(h.pricesIncludeTax);
        line_->pricesIncludeTax = h.pricesIncludeTax;
        showStoredSums(totals_, h);
        // The VAT it was stored with stays, as its net does, until a line or a box changes.
        totals_.setText(TotalsControl::Remtxt, SalePlainText(h.vatAmount.toDouble()));
        totals_.keepStoredFigures();
        // Lines added to it take the rate it charged.
        line_->vatRate = h.tributePercent ? h.tribute : 0;
        showTotals();
    }
    FGOrder();
    if (o.lines.empty()) return false;
    QString colour = kWhiteRow;
    writeLines(*FG, rows, colour);
    for (const SaleLine& line : o.lines)
        for (const QString& serial : line.serials) serials_->addRow(line.serialKey, line.productId, line.product, serial);
    serials_->setCmpIndexCounter(o.cmpIndexCounter);
    keepSnapshot(o.snapshot);
    FG->setEnabled(true);
    PrintBut->setEnabled(true);
    DeleteBut->setEnabled(true);
    SaveBut->setEnabled(true);
    totals_.setFrame1Enabled(true);
    showTotals();
    ExprtDataBut->setEnabled(false);
    return true;
}

void SellComputerFrm::NewBut_Click() {
    session().DocEditMode = 0;
    // The draft of the new invoice on screen, which its question offered; a draft left by another
    // invoice while a stored one is on screen comes back instead.
    if (!editingSaved_) emptyDraft();
    Form_Load();
    focusScanner(tabs_->BarCodetxt);
}

void SellComputerFrm::NewBut2_Click() {
    session().DocEditMode = 0;
    editingSaved_ = false;
    fromOtherShop_ = false;
    openedSellId_ = 0;
    repairCardId_ = 0;
    snapshot_.clear();
    LoadedQty.clear();
    storedTaken_.clear();
    edits_->startNew();
    emptyDraft();
    ReceNotxt->setText(SaleStore(db()).nextInvoiceNumber());
    PrepareForm();
    FGOrder();
}

void SellComputerFrm::DeleteBut_Click() {
    const SaleDeleteResult result =
        SaleStore(db()).remove(openedSellId_, ReceNotxt->text(), snapshot_, session().CurrentStaffId);
    if (result.outcome == SaleDeleteOutcome::Deleted) NewBut_Click();
}

void SellComputerFrm::FGOrder() {
    FG->FGOrder();
    tabs_->ownerButton7->hide();
}

void SellComputerFrm::PrepareForm() {
    Session& s = session();
    PPlbl->hide();
    PPtxt->hide();
    PPtxt->setText(kZero);
    PayedChk->hide();

    serials_->setCmpIndexCounter(0);
    s.PrintSellId = 0;
    RowBackColor = kWhiteRow;
    Option3->setChecked(true);

    const QDate today = Platform::instance().today();
    DTPurchase->setDate(today);
    PayedChk->setChecked(false);

    PrintBut->setEnabled(false);
    DeleteBut->setEnabled(false);

    fillPayKinds(Paymenttxt, true);
    line_->vatRate = 0;
    // Pay kind, payment panel, totals and their boxes, in the reset's order.
    totals_.resetForNewInvoice();
    showTotals();

    line_->setAmount(kZero);
    line_->setPrice(kZero);
    line_->setDiscount(kZero);
    line_->setSum(kZero);
    line_->setAvailable(kZero);
    tabs_->ExpDatelbl->clear();
    tabs_->ExpDatelbl->hide();
    tabs_->Explbl->hide();

    tabs_->cboProduct->clear();
    tabs_->txtLocate->clear();

    SaveBut->setEnabled(false);
    ExprtDataBut->setEnabled(false);
    DeleteBut->setEnabled(false);
    LineEditMode = false;

    line_->vatRate = readCompanySetup().vatRate;

    tabs_->fillLists();
    customerBox_->refill();
}

bool SellComputerFrm::Form_QueryUnload() {
    return edits_->mayLeave();
}

void SellComputerFrm::Form_Unload() {
    Session& s = session();
    // However the form goes, the draft holds the new invoice as it stands, on the disk.
    if (s.DbConnection) {
        if (drafting()) applyDraft({.check = true});
        draft_.sync(db());
    }
    repairCardId_ = 0;
    s.DocEditMode = 0;
    s.CurrentSellId = 0;
    s.BarcodeReaderMode = false;
    SaveSetting(QStringLiteral("VNX"), QStringLiteral("software"), QStringLiteral("CB"),
                TotalChk->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // The opening hid the main window's status bar; it comes back with the form's close.
    if (MainFrm* main = forms().loaded<MainFrm>(); main && main->StatusBar1) main->StatusBar1->show();
}

// ---- adding, replacing and removing lines ----

QStringList SellComputerFrm::enteredLine() const {
    QStringList cells(SalesCol::Count, QString());
    cells[SalesCol::Id] = QString::number(tabs_->chosenProductId());
    cells[SalesCol::Product] = tabs_->chosenProductName();
    cells[SalesCol::Quantity] = line_->amount();
    cells[SalesCol::Price] = line_->price();
    cells[SalesCol::Discount] = line_->discount();
    cells[SalesCol::Total] = line_->sum();
    cells[SalesCol::Buying] = plainNumberText(line_->lineBuyingValue);
    cells[SalesCol::Service] = line_->service() ? QStringLiteral("1") : kZero;
    return cells;
}

void SellComputerFrm::AddBut_Click() {
    if (!tabs_->productChosen()) {
        refuse(QStringLiteral("من فضلك قم باختيار المنتج"));
        tabs_->Producttxt->setFocus();
        return;
    }
    // The rules every document line obeys, an imported one too: a zero or negative quantity never
    // becomes a line, nor one beyond the line limit.
    LineRules::Line entered;
    entered.quantity = LineMaths::leadingNumber(line_->amount());
    entered.price = ParseAmount(line_->price());
    entered.discount = ParseAmount(line_->discount());
    entered.checkTotal = true;
    entered.total = ParseAmount(line_->sum());
    if (line_->vatOnTop) entered.onTop = {ParseAmount(line_->addTax())};
    if (refuseLine(LineRules::Check(entered))) return;
    // A correction of the stored invoice may take again what it took from the hall, once for all its
    // lines of the product: the grid's others (a merged line included) use that credit first.
    const qint64 productId = tabs_->chosenProductId();
    const double others = FG->hasLines() ? QuantityOnGrid(*FG->lines(), productId, SalesCol::Id, SalesCol::Quantity,
                                                          LineEditMode ? EditRow : 0)
                                         : 0;
    if (!storedTaken_.mayTake(kSalesHall, productId, ParseAmount(line_->available()), others, ParseAmount(line_->amount()))) {
        Amounttxt->setFocus();
        return;
    }

    if (FG->hasLines() && !LineEditMode) {
        const qint64 id = tabs_->chosenProductId();
        if (const std::vector<int> same = FG->lines()->rowsOf(SalesCol::Id, id); !same.empty()) {
            const int r = same.front();
            // The merged line is one line: the limit holds for its whole quantity.
            LineRules::Line merged = entered;
            merged.quantity += ParseAmount(FG->lines()->text(r, SalesCol::Quantity));
            merged.checkTotal = false;
            if (refuseLine(LineRules::Check(merged))) return;
            mergeInto(r);
            return;
        }
        // The units' rows first: a full line counter refuses the line before the grid changes.
        const int cmp = serials_->addLine(id, tabs_->chosenProductName(), ParseAmount(line_->amount()), kSaleUnits);
        FG->lines()->setRows(FG->rows() + 1);
        appendLine(FG->rows() - 1, false, cmp);
    } else if (LineEditMode) {
        if (!FG->hasLines()) return;
        replaceLine();
    } else {
        const int cmp =
            serials_->addLine(tabs_->chosenProductId(), tabs_->chosenProductName(), ParseAmount(line_->amount()), kSaleUnits);
        appendLine(1, true, cmp);
    }
    endOfLineChange();
}

bool SellComputerFrm::refuseLine(LineRules::Fault fault) {
    using Fault = LineRules::Fault;
    if (fault == Fault::None) return false;
    refuse(fault == Fault::NoQuantity ? QStringLiteral("من فضلك حدد الكمية") : LineRules::Describe(fault));
    QLineEdit* box = Amounttxt;
    if (fault == Fault::NegativePrice || fault == Fault::NotANumber) box = Pricetxt;
    if (fault == Fault::NegativeDiscount) box = Rtxt;
    box->setFocus();
    return true;
}

void SellComputerFrm::appendLine(int row, bool first, int cmpIndex) {
    LineGridModel& lines = *FG->lines();
    QStringList cells = enteredLine();
    cells[SalesCol::No] = QString::number(row);
    cells[SalesCol::Serial] = QString::number(cmpIndex);
    cells[SalesCol::AddTax] = LineMaths::plainText(ParseAmount(line_->addTax()));
    lines.setLine(row, cells);
    lines.setColour(row, RowBackColor);
    if (first) {
        FG->setEnabled(true);
        totals_.setFrame1Enabled(true);
        showTotals();
        SaveBut->setEnabled(true);
        ExprtDataBut->setEnabled(false);
    }
    FG->setCurrentRow(row);
    if (!first && row > 10) FG->setTopRow(row);
    RowBackColor = nextRowColour(RowBackColor);
    markLineForDraft(row, cmpIndex);
}

void SellComputerFrm::replaceLine() {
    QStringList cells = enteredLine();
    cells[SalesCol::No] = QString::number(EditRow);
    cells[SalesCol::Serial] = QString::number(SelectedCmpIndex);
    cells[SalesCol::AddTax] = line_->addTax();
    FG->lines()->setLine(EditRow, cells);
    serials_->replaceLine(SelectedCmpIndex, tabs_->chosenProductId(), tabs_->chosenProductName(),
                          ParseAmount(line_->amount()), kSaleUnits);
    markLineForDraft(EditRow, SelectedCmpIndex);
}

// The added units are priced by the line maths at the merged quantity, with the line's own price
// and discount, so the line reads as if it had been entered with that quantity at once.
void SellComputerFrm::mergeInto(int row) {
    LineGridModel& lines = *FG->lines();
    const double quantity = ParseAmount(lines.text(row, SalesCol::Quantity)) + ParseAmount(line_->amount());
    const QString merged = LineMaths::plainText(quantity);
    lines.setText(row, SalesCol::Quantity, merged);
    const Currency buying = repriceRow(row, merged, line_->vatRate, line_->vatOnTop, line_->pricesIncludeTax,
                                       line_->unitBuyingValue);
    lines.setText(row, SalesCol::Buying, plainNumberText(buying));
    // One unit row per unit the merged line touches.
    const int cmp = WorkingSerials::groupNumberOf(lines.line(row));
    const int missing = WorkingSerials::unitsOf(quantity, kSaleUnits) - serials_->countOfLine(cmp);
    if (missing > 0)
        serials_->addUnits(cmp, ParseAmount(lines.text(row, SalesCol::Id)), lines.text(row, SalesCol::Product), missing);
    markLineForDraft(row, cmp);
    tabs_->chooseGroupPlaceholder();
    endOfLineChange();
}

void SellComputerFrm::writeSums(std::optional<double> pricedAt) {
    const std::vector<QStringList> all = FG->allLines();
    totals_.setLines(SaleTotalsLinesFromGrid(db(), QList<QStringList>(all.begin(), all.end()), vatModes_,
                                             pricedAt.value_or(line_->vatRate)));
    showTotals();
    // Changed lines can be saved, also after a save turned the form to editing the invoice.
    edits_->changed();
}

void SellComputerFrm::endOfLineChange() {
    writeSums();
    tabs_->chooseProductPlaceholder();
    line_->setAmount(kZero);
    line_->setPrice(kZero);
    line_->setDiscount(kZero);
    focusAfterLineChange(tabs_->ProductIDtxt);
    LineEditMode = false;
    SaveDraft();
}

void SellComputerFrm::markLineForDraft(int row, int cmpIndex) {
    lineChange_.lines.emplace_back(row, FG->lines()->line(row));
    lineChange_.units.emplace_back(cmpIndex, serials_->rowsOfLine(cmpIndex));
}

void SellComputerFrm::SaveDraft() {
    SaleDraftChange change = std::exchange(lineChange_, SaleDraftChange{});
    if (!editingSaved_) {
        if (!FG->hasLines()) emptyDraft();
        // Every marked line change names its line's units; a change not marked is written whole.
        else if (change.units.empty()) writeDraft();
        else applyDraft(std::move(change));
    }
    focusAfterLineChange(nullptr);
}

// With the change, what waited for this turn of events: the header as it now stands (the draft
// skips it where it is the one written) and the units of the lines whose serials changed.
void SellComputerFrm::applyDraft(SaleDraftChange change) {
    headerPending_ = false;
    change.header = draftHeader();
    for (int key : std::exchange(unitsPending_, {}))
        if (std::none_of(change.units.begin(), change.units.end(), [&](const auto& u) { return u.first == key; }))
            change.units.emplace_back(key, serials_->rowsOfLine(key));
    draft_.apply(db(), change, [this] { return wholeDraft(); });
}

SaleDraftContent SellComputerFrm::wholeDraft() const {
    SaleDraftContent content;
    content.rows = FG->allLines();
    if (!content.rows.empty()) {
        content.header = draftHeader();
        content.serials = serials_->rowsInOrder();
    }
    return content;
}

void SellComputerFrm::writeDraft() {
    headerPending_ = false;
    unitsPending_.clear();
    if (editingSaved_) return;
    draft_.write(db(), wholeDraft());
}

void SellComputerFrm::emptyDraft() {
    headerPending_ = false;
    unitsPending_.clear();
    draft_.empty(db());
}

bool SellComputerFrm::drafting() const { return !opening_ && !editingSaved_ && FG->hasLines(); }

void SellComputerFrm::draftLater(std::optional<int> cmpIndex) {
    if (!drafting()) return;
    const bool waiting = headerPending_ || !unitsPending_.empty();
    if (cmpIndex) unitsPending_.insert(*cmpIndex);
    else headerPending_ = true;
    if (waiting) return;
    // Once the change's other handlers have run (the customer box sets its id after its list's signal).
    QTimer::singleShot(0, this, [this] { writePendingDraft(); });
}

void SellComputerFrm::writePendingDraft() {
    if (!headerPending_ && unitsPending_.empty()) return;
    if (drafting()) {
        applyDraft({});
        return;
    }
    headerPending_ = false;
    unitsPending_.clear();
}

SaleDraftHeader SellComputerFrm::draftHeader() const {
    const QDate today = Platform::instance().today();
    const auto typedDate = [&](const QDate& d) { return d == today ? QDate() : d; };
    SaleDraftHeader h;
    h.customerId = customerBox_->shownCustomerId();
    h.customerName = customerBox_->customerName();
    h.saleDate = typedDate(DTPurchase->date());
    h.payKind = qMax(0, Paymenttxt->currentIndex());
    h.creditDays = PPtxt->text();
    h.payed = PayedChk->isChecked();
    h.rebatePercent = RebateChk->isChecked();
    h.rebate = Rebatetxt->text();
    h.tributePercent = TributeChk->isChecked();
    h.tribute = Tributetxt->text();
    h.servicePercent = ServiceChk->isChecked();
    h.service = Servicetxt->text();
    h.paid = Paytxt->text();
    h.chequeNumber = Numbertxt->text();
    h.bank = Banktxt->text();
    h.chequeDue = typedDate(DTCheck->date());
    h.fromOtherShop = fromOtherShop_;
    // A new invoice showing stored figures is one read from a file, nothing of it changed since.
    if (totals_.showsStoredFigures()) {
        h.carriedVat = totals_.text(TotalsControl::Remtxt);
        h.carriedNet = totals_.text(TotalsControl::TotalPricelbl);
    }
    return h;
}

void SellComputerFrm::showDraftHeader(const SaleDraftHeader& h) {
    // The customer by id (names repeat); a typed name that matched nobody comes back as typed. A
    // customer deleted since is said, and left unpicked, as a gone product is.
    if (h.customerId > 0) {
        if (CustomerNameOf(db(), h.customerId))
            customerBox_->selectCustomerById(h.customerId);
        else
            showWarning(goneDraftCustomerText(h.customerName));
    } else if (!h.customerName.isEmpty() && h.customerName != customerBox_->CustNametxt->itemText(0))
        customerBox_->selectCustomerByName(h.customerName);
    if (h.saleDate.isValid()) DTPurchase->setDate(h.saleDate);
    // Read from another shop's file before the draft kept it: still that shop's supply.
    fromOtherShop_ = h.fromOtherShop;
    // In the order a user fills them: the pay kind sets the paid box, each tick empties its box.
    totals_.setPayKind(qBound(0, h.payKind, 2));
    totals_.setText(TotalsControl::PPtxt, h.creditDays);
    totals_.setChecked(TotalsControl::PayedChk, h.payed);
    totals_.setRebatePercent(h.rebatePercent);
    totals_.setRebate(h.rebate);
    totals_.setTributePercent(h.tributePercent);
    totals_.setTribute(h.tribute);
    totals_.setChecked(TotalsControl::ServiceChk, h.servicePercent);
    totals_.setText(TotalsControl::Servicetxt, h.service);
    totals_.setText(TotalsControl::Numbertxt, h.chequeNumber);
    totals_.setText(TotalsControl::Banktxt, h.bank);
    if (h.chequeDue.isValid()) totals_.setCheckDue(h.chequeDue);
    // The paid box as it was left, unless a line was dropped: then it follows the net of the lines
    // that came back (only a credit sale's typed payment stands whatever its lines).
    const bool typedPaid = h.payKind == int(PayKind::Credit) || !draftDroppedLines_;
    if (typedPaid) totals_.setPaid(h.paid);
    showTotals();
}

// The sender's figures, as the import showed them: each line's total and VAT as drafted, the gross of
// the lines, the VAT and net the sender stated; kept until a line or a box changes.
void SellComputerFrm::showCarriedFigures(const SaleDraftHeader& h) {
    LineGridModel& lines = *FG->lines();
    for (int row = 1; row < lines.rows() && row <= int(draftRows_.size()); ++row) {
        const QStringList& drafted = draftRows_[std::size_t(row - 1)];
        lines.setText(row, SalesCol::Total, drafted.value(SalesCol::Total));
        lines.setText(row, SalesCol::AddTax, drafted.value(SalesCol::AddTax));
    }
    const std::vector<QStringList> all = FG->allLines();
    totals_.setLineTaxes(TotalsLinesFromGrid(db(), QList<QStringList>(all.begin(), all.end())));
    totals_.setGross(draftGross_);
    totals_.setNet(h.carriedNet);
    totals_.setText(TotalsControl::Remtxt, h.carriedVat);
    totals_.keepStoredFigures();
    // The net may have set a cash sale's paid box: the box as it was left, the rest over the net shown.
    totals_.setPaid(h.paid);
    totals_.setText(TotalsControl::Text2, FormatAmount(totals_.amount(TotalsControl::Paytxt) -
                                                       totals_.amount(TotalsControl::TotalPricelbl)));
    showTotals();
}

std::optional<SaleDraftHeader> SellComputerFrm::LoadDraft() {
    draftDroppedLines_ = false;
    SaleDraftRows draft = SaleDraft(db()).load();
    draftRows_ = draft.rows;
    draftGross_ = draft.total;
    draft_.restored(draft);
    if (!draft.ok) return std::nullopt;
    if (!draft.goneProducts.isEmpty()) showWarning(goneDraftProductsText(draft.goneProducts));
    draftDroppedLines_ = !draft.goneProducts.isEmpty();
    FGOrder();
    if (draft.rows.empty()) {
        totals_.resetForNoLines(false);
        showTotals();
        LineEditMode = false;
        SaveBut->setEnabled(false);
        ExprtDataBut->setEnabled(false);
        tabs_->ownerButton7->hide();
        return std::nullopt;
    }
    const int n = int(draft.rows.size());
    writeLines(*FG, draft.rows, RowBackColor);
    FG->setEnabled(true);
    FG->setCurrentRow(n);
    if (n > 10) FG->setTopRow(n);
    SaveBut->setEnabled(true);
    ExprtDataBut->setEnabled(false);
    totals_.setFrame1Enabled(true);
    // The products of a draft are there (a gone one's line was dropped): a line is marked as its product.
    writeSums(0.0);
    // Each line's units with their serials as typed, so it saves as it was left; a line drafted
    // without its units (an older draft) gets them as its add gave them.
    for (const WorkingSerialRow& r : draft.serials)
        serials_->addRow(r.cmp_index, r.product_id, r.component, r.serial, r.stored);
    for (const QStringList& row : draft.rows) {
        const int cmp = WorkingSerials::groupNumberOf(row);
        if (serials_->countOfLine(cmp) == 0)
            serials_->addUnits(cmp, qint64(ParseAmount(row[SalesCol::Id])), row[SalesCol::Product],
                               WorkingSerials::unitsOf(ParseAmount(row[SalesCol::Quantity]), kSaleUnits));
    }
    // A line added after the restore never takes a restored line's serial key.
    serials_->continueAfter({draft.highestSerialKey});
    LineEditMode = false;
    focusAfterLineChange(nullptr);
    return draft.header;
}

void SellComputerFrm::focusAfterLineChange(QWidget* outsideScannerMode) {
    if (!focusScanner(tabs_->BarCodetxt) && outsideScannerMode) outsideScannerMode->setFocus();
}

void SellComputerFrm::FG_Click(int row) {
    EditRow = row;
    if (row < 1) return;
    tabs_->chooseGroupPlaceholder();
    LineEditMode = true;
    tabs_->SelectProductByName(FG->lines()->text(row, SalesCol::Product));
    line_->setAmount(FG->lines()->text(row, SalesCol::Quantity));
    line_->setPrice(FG->lines()->text(row, SalesCol::Price));
    SelectedCmpIndex = int(qint16(FG->lines()->text(row, SalesCol::Serial).toInt()));
}

void SellComputerFrm::ClearBut_Click() {
    EditRow = FG->currentRow();
    if (FG->hasLines()) {
        std::vector<QStringList> kept;
        for (int r = 1; r < FG->rows(); ++r) {
            if (r == EditRow) {
                const int cmp = WorkingSerials::groupNumberOf(FG->lines()->line(r));
                serials_->removeLine(cmp);
                lineChange_.removedRow = r;
                lineChange_.units.emplace_back(cmp, QList<WorkingSerialRow>{});
            } else {
                kept.push_back(FG->lines()->line(r));
            }
        }
        if (kept.empty()) {
            edits_->changed();
            FGOrder();
            totals_.resetForNoLines(true);
            showTotals();
            LineEditMode = false;
            SaveBut->setEnabled(false);
            ExprtDataBut->setEnabled(false);
            tabs_->ownerButton7->hide();
        } else {
            FGOrder();
            relistLines(*FG, kept, SalesCol::No, {SalesCol::Price, SalesCol::Total, SalesCol::Buying}, RowBackColor);
            writeSums();
            LineEditMode = false;
        }
    }
    // The removal of the last line empties the draft too.
    SaveDraft();
}

// ---- saving ----

SaleInvoice SellComputerFrm::invoiceFromForm() const {
    const Session& s = session();
    SaleInvoice invoice;
    SaleHeader& h = invoice.header;
    h.customerName = customerBox_->customerName();
    // Never the customer picked before a typed name that matches none: the save then asks for one.
    h.customerId = customerBox_->shownCustomerId();
    h.saleDate = DTPurchase->date();
    h.dueDate = DTCheck->date();
    h.payed = PayedChk->isChecked();
    h.payKind = SalePayKind(qBound(0, Paymenttxt->currentIndex(), 2));
    h.creditDays = qint64(std::llround(ParseAmount(PPtxt->text())));
    h.total = SaleAmountFromText(Totallbl->text());
    h.rebatePercent = RebateChk->isChecked();
    h.rebate = SaleNumberFromText(Rebatetxt->text());
    h.tributePercent = TributeChk->isChecked();
    h.tribute = SaleNumberFromText(Tributetxt->text());
    h.vatAmount = SaleAmountFromText(Remtxt->text());
    h.net = SaleAmountFromText(TotalPricelbl->text());
    h.buyingTotal = SaleAmountFromText(TotalBuyinglbl->text());
    h.pricesIncludeTax = totals_.pricesIncludeTax();
    if (FG->hasLines()) {
        // Each line's VAT is its share of the invoice's; a stored invoice left as it was keeps its own.
        const std::vector<Currency> shares = totals_.lineVats();
        const std::vector<QStringList> all = FG->allLines();
        for (const QStringList& cells : all) {
            SaleLine line = SaleLineFromCells(cells);
            if (shares.size() == all.size()) line.vat = shares[invoice.lines.size()].toDouble();
            for (const WorkingSerialRow& row : serials_->rowsOfLine(line.serialKey)) line.serials << row.serialText();
            invoice.lines.push_back(std::move(line));
        }
    }
    invoice.storedSerials = serials_->storedSerials();
    invoice.editId = editingSaved_ ? openedSellId_ : 0;
    invoice.staffId = s.CurrentStaffId;
    // The card handed over by its sell button, not whatever card another form shows at this save.
    invoice.fromRepairCard = repairCardId_ != 0;
    invoice.fromOtherShop = fromOtherShop_;
    invoice.repairCardId = repairCardId_;
    return invoice;
}

void SellComputerFrm::SaveBut_Click() {
    const qint64 repairCard = repairCardId_;
    // A save refused leaves the draft whole, with what waited for this turn of events.
    writePendingDraft();
    const SaleSaveResult result = SaleStore(db()).save(invoiceFromForm(), snapshot_);
    // The save took the draft with it.
    if (result.closingStepsRan()) draft_.forget();
    if (result.repairLinked) repairCardId_ = 0;
    if (result.nowEditing()) emit saleSaved(result.invoiceId, result.repairLinked ? repairCard : 0);
    if (result.receipt) OpenVoucherFor(*result.receipt);
    if (result.nowEditing()) switchToEditing(result.invoiceId, result.number, result.snapshot);
    if (result.closingStepsRan()) {
        PrintBut->setEnabled(true);
        ExprtDataBut->setEnabled(true);
        SaveBut->setEnabled(false);
    }
}

void SellComputerFrm::keepSnapshot(const DocumentSnapshot& snapshot) {
    snapshot_ = snapshot;
    storedTaken_.keep(kSalesHall, snapshot_);
    const int n = snapshot_.size();
    LoadedQty.assign(std::size_t(n + 2), 0.0);
    for (int r = 1; r <= n; ++r) LoadedQty[std::size_t(r)] = snapshot_.loadedQty(r);
}

void SellComputerFrm::switchToEditing(qint64 id, const QString& number, const DocumentSnapshot& snapshot) {
    Session& s = session();
    editingSaved_ = true;
    openedSellId_ = id;
    s.DocEditMode = -1;
    s.CurrentSellId = id;
    s.PrintSellId = id;
    if (!number.isEmpty()) ReceNotxt->setText(number);
    keepSnapshot(snapshot);
    edits_->stored();
    DeleteBut->setEnabled(true);
}

// ---- function keys, print panel and side buttons ----

void SellComputerFrm::bindKeys() {
    keys_.amount = Amounttxt;
    keys_.discount = Rtxt;
    keys_.rebate = Rebatetxt;
    keys_.cashCustomer = [this] {
        session().SelectedPartyId = 2;
        if (!db().scalar(QStringLiteral("SELECT Name FROM Customers WHERE id = ?"), {2}).isNull())
            customerBox_->selectCustomerById(2);
    };
    keys_.pickCustomer = [this] { customerBox_->ownerButton5_Click(); };
    keys_.buyingTotal = [this] {
        totals_.toggleBuyingTotal(IsAdmin(session().CurrentStaffId));
        showTotals();
    };
    keys_.canSave = [this] { return SaveBut->isEnabled(); };
    keys_.save = [this] { SaveBut_Click(); };
    keys_.canPrint = [this] { return PrintBut->isEnabled(); };
    keys_.print = [this] { PrintBut_Click(); };
    keys_.logOff = [this] { LogOffBut_Click(); };
    forwardFunctionKeys(this,
                        {AddBut, AllBut, Amounttxt, tabs_->BarCodetxt, ownerButton3, ownerButton8, ownerButton9, ClearBut,
                         DeleteBut, FG, tabs_->Grouptxt, NewBut, Paymenttxt, Paytxt, Pricetxt, PrintBut,
                         tabs_->ProductIDtxt, tabs_->Producttxt, Rebatetxt, Remtxt, Rtxt, SaveBut, Servicetxt, Sumtxt,
                         Text1, Tributetxt},
                        [this](int key) { return ShortCutKey(key); });
    // The customer list and its picker button.
    customerBox_->setKeyForwarder([this](QKeyEvent* event) { return ShortCutKey(event->key()); });
}

void SellComputerFrm::keyPressEvent(QKeyEvent* event) {
    if (!ShortCutKey(event->key())) QWidget::keyPressEvent(event);
}

bool SellComputerFrm::ShortCutKey(int key) { return saleLikeShortCut(key, keys_); }

void SellComputerFrm::PrintBut_Click() {
    const bool show = ExportFrm->isHidden();
    ExportFrm->setVisible(show);
    TotalChk->setVisible(show);
    if (show) ExportFrm->raise();
}

void SellComputerFrm::ownerButton8_Click() {
    hidePrintPanel();
    const SalePrintOptions options = printOptions();
    ShowPrintSetup(session().PrintSellId, options);
    focusScanner(tabs_->BarCodetxt);
}

void SellComputerFrm::ownerButton9_Click() {
    hidePrintPanel();
    const SalePrintOptions options = printOptions();
    const qint64 id = session().PrintSellId;
    const reports::PrintOutcome outcome = PrintThermalReceipt(id, options);
    // After the preview (or with nothing to print) the next scan lands in the scanner box; an
    // invoice without lines or a failed read leaves the focus where it was.
    if (id == 0 || outcome == reports::PrintOutcome::Shown) focusScanner(tabs_->BarCodetxt);
}

SalePrintOptions SellComputerFrm::printOptions() const {
    SalePrintOptions options;
    options.title = Option4->isChecked() ? SalePrintTitle::DeliveryNote
                    : Option3->isChecked() ? SalePrintTitle::Invoice
                                           : SalePrintTitle::Unchosen;
    options.printBalance = TotalChk->isChecked();
    return options;
}

void SellComputerFrm::hidePrintPanel() {
    ExportFrm->hide();
    TotalChk->hide();
}

void SellComputerFrm::ownerButton10_Click() {
    if (!FG->hasLines()) return;
    // The buying prices are the shop's own business: only an administrator's copy carries them.
    const bool admin = IsAdmin(session().CurrentStaffId);
    const LineGridModel& source = *FG->lines();
    QStandardItemModel copy;
    QStringList headings;
    std::vector<int> columns;
    for (int c = 0; c < source.columnCount(); ++c) {
        if (c == SaleColBuying && !admin) continue;
        columns.push_back(c);
        headings << source.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    copy.setColumnCount(int(columns.size()));
    copy.setHorizontalHeaderLabels(headings);
    for (int r = 0; r < source.rowCount(); ++r) {
        QList<QStandardItem*> row;
        for (int c : columns) row << new QStandardItem(source.index(r, c).data().toString());
        copy.appendRow(row);
    }
    ExportGridToExcel(copy, QStringLiteral("Export of Data"));
}

void SellComputerFrm::ownerButton11_Click() {
    if (!OpenQuickItemEntry(QuickAddCaller::Sales)) return;
    tabs_->fillLists();
}

void SellComputerFrm::LogOffBut_Click() {
    logOffFrom(this);
}

// ---- transfer file ----

void SellComputerFrm::ExprtDataBut_Click() { ExportSaleTransferFile(session().PrintSellId); }

void SellComputerFrm::ImprtDataBut_Click() {
    // The file replaces the invoice on screen: asked before its dialog (a refused user is told so).
    if (IsAdmin(session().CurrentStaffId) && !edits_->mayLeave(DocumentEdits::Leaving::Replacing)) return;
    const SaleImportResult result = ImportSaleTransferFile();
    if (result.outcome == TransferOutcome::UnknownProduct) {
        NewBut_Click();
        return;
    }
    if (result.outcome != TransferOutcome::Done || !result.invoice) return;
    const SaleTransferImport& in = *result.invoice;
    const SaleHeader& h = in.header;
    NewBut2_Click();
    fromOtherShop_ = true;
    serials_->clear();
    if (in.customerAdded) customerBox_->refill();
    customerBox_->selectCustomerById(h.customerId);
    DTPurchase->setDate(h.saleDate);
    QList<QStringList> rows;
    for (int r = 1; r <= int(in.lines.size()); ++r) rows << SaleLineCells(in.lines[std::size_t(r - 1)], r);
    totals_.setLineTaxes(TotalsLinesFromGrid(db(), rows));
    totals_.setPayKind(int(h.payKind));
    totals_.setChecked(TotalsControl::PayedChk, h.payed);
    totals_.setText(TotalsControl::Numbertxt, in.chequeNumber);
    totals_.setText(TotalsControl::Banktxt, in.bank);
    if (h.dueDate.isValid()) totals_.setCheckDue(h.dueDate);
    showStoredSums(totals_, h);
    if (in.figuresCarried) {
        // The VAT the sending shop charged stands, with its lines' shares, until a line or a box changes.
        totals_.setText(TotalsControl::Remtxt, SalePlainText(h.vatAmount.toDouble()));
        totals_.keepStoredFigures();
    }
    FGOrder();
    if (!rows.isEmpty()) {
        writeLines(*FG, rows, RowBackColor);
        // The units of the lines that came in, as many lines as the grid took.
        for (std::size_t k = 0; k < in.serials.size() && k < std::size_t(rows.size()); ++k)
            for (const TransferSerialRow& row : in.serials[k])
                serials_->addRow(row.cmpIndex, row.productId, row.component, row.serial, true);
        FG->setEnabled(true);
        totals_.setFrame1Enabled(true);
        SaveBut->setEnabled(true);
    }
    serials_->setCmpIndexCounter(in.cmpIndexCounter);
    showTotals();
    // The invoice read in is a new one: its draft brings it back as read.
    writeDraft();
}

}  // namespace tirvex
