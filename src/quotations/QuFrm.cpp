/*
 * Edits a price quotation from opening to saving, deleting and printing. Each load resets the form
 * first and then, if the list asked for a stored quotation, fills it from QuotationStore. The
 * product strip works on line_, the totals on totals_, and both are copied to their boxes; the
 * grid holds the lines, and writeSums computes the totals again from all of them after a change.
 * Saving reads the boxes and the grid back into a Quotation. quotationId_ decides between insert
 * and update, and edits_ tracks whether there are changes to lose.
 */
#include "quotations/QuFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "catalogue/BoxRules.h"
#include "catalogue/EntryList.h"
#include "catalogue/Pro2Frm.h"
#include "controls/FormBehaviour.h"
#include "controls/FormParts.h"
#include "controls/OwnerButton.h"
#include "core/Amount.h"
#include "database/Database.h"
#include "core/Guarded.h"
#include "core/Platform.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "documents/DocumentEdits.h"
#include "documents/DocumentFormParts.h"
#include "documents/EntryLine.h"
#include "documents/InvoiceTotalsBinding.h"
#include "core/CompanySetup.h"
#include "documents/LineGrid.h"
#include "documents/LineMaths.h"
#include "documents/PickingTabs.h"
#include "documents/ProductChoice.h"
#include "documents/SaleLikeForm.h"
#include "documents/StockMover.h"
#include "documents/StoredTaking.h"
#include "parties/CustomerPicker.h"
#include "quotations/QQuSearchFrm.h"
#include "quotations/QuotationPrint.h"
#include "sales/SaleCustomerBox.h"

Q_LOGGING_CATEGORY(lcQuotationForm, "tirvex.quotations.form")

namespace tirvex {

namespace {

using namespace docform;

const QString kZero = QStringLiteral("0");
const QString kSavedText = QStringLiteral("تم حفظ البيانات");
const QString kEditedText = QStringLiteral("تم تعديل البيانات");

void inform(const QString& text) { showInfo(text); }

// In the order of QuoteCol, which loadStored also relies on when it writes cells by position. The
// id, buying price and serial have width 0: the code reads them from the row, the user does not
// see them.
const std::vector<GridColumn>& quotationColumns() {
    static const std::vector<GridColumn> columns = {
        {QStringLiteral("م"), 700},        {QStringLiteral("ID"), 0},          {QStringLiteral("المنتج"), 4000},
        {QStringLiteral("العدد"), 1000},   {QStringLiteral("السعر"), 1500},    {QStringLiteral("الخصم %"), 900},
        {QStringLiteral("الإجمالي"), 2000}, {QStringLiteral("سعر الشراء"), 0}, {QStringLiteral("Serial"), 0},
    };
    return columns;
}

constexpr int kNumberBox = BoxRules::Colour | BoxRules::SelectOnFocus | BoxRules::DigitsOnly;

// The product's discount is money per unit; the quotation's discount box is a percent of the line,
// so the pick takes the percent that amount stands for on the price the box shows, and the quoted
// line is what the sale charges. No price: no percent to take.
QVariant discountPercentOf(const QVariant& discount, const QVariant& selling) {
    // A product without a discount passes its empty value on, which is not the same as a discount
    // of 0.
    if (discount.isNull() || discount.toString().isEmpty()) return discount;
    // The price is formatted and read back so that the percent fits the rounded price in the box,
    // not the stored one with more decimals.
    const double price = LineMaths::readBack(FormatAmount(selling.toDouble()));
    if (price == 0) return 0.0;
    // A discount of 5 on a price of 50 gives 10 percent.
    return 100.0 * discount.toDouble() / price;
}

}  // namespace

// line_ exists before build because build connects the strip's boxes to it; edits_ comes after
// build because it needs the save button and the boxes it watches.
QuFrm::QuFrm() : line_(new EntryLine(this)) {
    entryFormLook(this, QStringLiteral("QuFrm"), QStringLiteral("عرض أسعار"));
    line_->percentDiscount = true;
    NextRowColor = kWhiteRow;
    build();
    edits_ = new DocumentEdits(this, SaveBut, [this] { return FG->hasLines(); },
                               [this] { guarded([&] { SaveBut_Click(); }); });
    // These are the header and totals boxes. The strip is left out, as typing there changes
    // nothing until the line is added; line changes are reported by writeSums and ClearBut_Click.
    edits_->watch({customerBox_->CustNametxt, DTPurchase, Paymenttxt, Rebatetxt, RebateChk, Tributetxt, TributeChk,
                   Servicetxt, ServiceChk, Paytxt, Numbertxt, Banktxt, DTCheck});
    applyFormRules(this, {.closeUnloads = true});
}

QuFrm::~QuFrm() = default;

void QuFrm::build() {
    FG = new LineGrid(quotationColumns());
    // vatModes_ is handed to each totals run in writeSums; a model reset starts a new set of
    // lines, so what was gathered for the old ones is dropped.
    connect(FG->lines(), &QAbstractItemModel::modelReset, this, [this] { vatModes_.forget(); });
    auto* root = new QHBoxLayout(this);
    auto* main = new QVBoxLayout;
    root->addLayout(main, 1);
    root->addWidget(buildButtons());
    main->addWidget(buildHeader());
    // Has to come before the scanner row below, which places ownerButton7, a button made in here.
    main->addWidget(buildProductRow());
    Frame2 = gridFrame(this, FG);
    static_cast<QVBoxLayout*>(Frame2->layout())->addLayout(scannerRow(BarCodetxt, {ownerButton4, ownerButton7}, scanStatus));
    main->addWidget(Frame2, 1);
    main->addWidget(buildTotals());
    main->addWidget(buildKeyHints());
    buildPanels();
    bindEntryLine();
    // Comes after the header, totals and cheque panel are built, since it ties totals_ to boxes
    // that must already exist.
    totalsBinding_ = new InvoiceTotalsBinding(this, totals_);
    totalsBinding_->refuseOutOfRange = true;
    // The buying total shows when the form opens; F7 hides and shows it for every user.
    totals_.toggleBuyingTotal(true);
    totalsBinding_->syncAll();
    bindKeys();
    connect(FG, &LineGrid::rowClicked, this, [this](int row) { guarded([&] { FG_Click(row); }); });
    resize(twips(11610), twips(8865));
}

QWidget* QuFrm::buildHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    buildNumberAndDate(header, QStringLiteral("عرض رقم :"));
    Label4_0 = caption(header, "Label4_0", QStringLiteral("تاريخ الدفع"));
    DTPayed = datePicker(header, "DTPayed");
    // The payment day has no use on screen here, but the box must exist: PrepareForm sets its date
    // on every load.
    Label4_0->hide();
    DTPayed->hide();
    SaleCustomerBox::Options options;
    options.formName = objectName();
    options.pickerTag = PickerTag::Quotation;
    options.extras = false;
    options.keepPickedId = true;
    customerBox_ = new SaleCustomerBox(header, options);
    buildSalePayKind(header);
    LogOffBut = makeNamed<QPushButton>(header, "LogOffBut");
    LogOffBut->setText(QStringLiteral("Log off"));
    // Never shown by this form; F12 reaches LogOffBut_Click directly through keys_.
    LogOffBut->hide();
    connect(LogOffBut, &QPushButton::clicked, this, [this] { guarded([&] { LogOffBut_Click(); }); });
    for (QWidget* w : std::initializer_list<QWidget*>{Label14, ReceNotxt, Label13, DTPurchase, Label4_0, DTPayed})
        row->addWidget(w);
    row->addWidget(customerBox_, 1);
    row->addWidget(Label10);
    row->addWidget(Paymenttxt);
    return header;
}

QWidget* QuFrm::buildProductRow() {
    auto* strip = new QWidget(this);
    auto* grid = new QGridLayout(strip);
    grid->setContentsMargins(0, 0, 0, 0);
    choice_ = new ProductChoice(strip, this, ProductChoice::Options{true}, this);
    // The first callback runs when a product entry is chosen, the second when the choice is
    // dropped, which also takes the strip's values back.
    takePickers(*choice_, [this](int entry) { pick(entry); }, [this] {
        line_->clearPick();
        clearExpiry();
    });
    buildPickCaptions(strip, QStringLiteral("0.00"));
    ownerButton11 = pictureButton(strip, "ownerButton11", QStringLiteral("list-add"), QStyle::SP_FileDialogNewFolder,
                                  QStringLiteral("صنف جديد"));
    connect(ownerButton11, &OwnerButton::Click, this, [this] { guarded([&] { ownerButton11_Click(); }); });

    buildQuantityAndPrice(strip, "Label1_0", false);
    Label23 = caption(strip, "Label23", QStringLiteral("الخصم %"));
    Rtxt = box(strip, "Rtxt", kNumberBox);
    buildLineTotal(strip);
    buildLineButtons(strip);
    bindLineButtons(this, [this] { AddBut_Click(); }, [this] { ClearBut_Click(); }, [this] { UpDown2_UpClick(); },
                    [this] { UpDown2_DownClick(); });
    Digitlbl = caption(strip, "Digitlbl", QStringLiteral("0.00"));
    QFont big = Digitlbl->font();
    big.setPointSize(20);
    big.setBold(true);
    Digitlbl->setFont(big);
    Digitlbl->setStyleSheet(QStringLiteral("QLabel { color: cyan; background: black; }"));
    Digitlbl->setAlignment(Qt::AlignCenter);
    Digitlbl->setMinimumWidth(twips(2800));
    holdLongestText(Digitlbl, kLargestTotalText);
    Explbl = caption(strip, "Explbl", QStringLiteral("تاريخ الصلاحية :"));
    ExpDatelbl = caption(strip, "ExpDatelbl", QString());
    Explbl->hide();
    ExpDatelbl->hide();
    // A child of the form and not of the strip, because build puts it in the scanner row. It stays
    // hidden while the grid has no lines.
    ownerButton7 = captionButton(this, "ownerButton7", QStringLiteral("موقع الأصناف"));
    ownerButton7->setMinimumSize(twips(1335), 30);
    ownerButton7->hide();
    connect(ownerButton7, &OwnerButton::Click, this, [this] { guarded([&] { ownerButton7_Click(); }); });

    grid->addWidget(Label6, 0, 0);
    grid->addWidget(Grouptxt, 1, 0);
    grid->addWidget(Label12, 0, 1, 1, 2);
    grid->addWidget(ProductIDtxt, 1, 1);
    grid->addWidget(Producttxt, 1, 2);
    grid->addWidget(ownerButton11, 1, 3);
    // Returns the first column after the boxes and buttons, where the large total is placed;
    // adding a box to the list moves the total along.
    const int c = placeBoxesAndButtons(grid, 4, {{Label1, Amounttxt}, {Label3, Pricetxt}, {Label23, Rtxt}, {Label2, Sumtxt}});
    grid->addWidget(Digitlbl, 0, c, 2, 1);
    grid->addWidget(Label8, 2, 0);
    grid->addWidget(Availablelbl, 2, 1);
    grid->addWidget(Explbl, 2, 2);
    grid->addWidget(ExpDatelbl, 2, 3, 1, 2);
    // The product's name is what the user reads to pick: it takes the room the row has to spare.
    Producttxt->setMinimumWidth(twips(3000));
    grid->setColumnStretch(2, 1);
    return strip;
}

QWidget* QuFrm::buildTotals() {
    auto* area = new QWidget(this);
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    QGridLayout* grid = buildTotalsFrame(area, QStringLiteral("التخفيض :"), QStringLiteral("الإضافات :"), 1);
    Label7 = caption(Frame1, "Label7", QStringLiteral("المدفوع :"));
    Paytxt = box(Frame1, "Paytxt", kNumberBox);
    Label22 = caption(Frame1, "Label22", QStringLiteral("الباقي:"));
    Remtxt = box(Frame1, "Remtxt");
    // A quotation takes no service charge or payment here, yet the boxes are made: edits_ watches
    // some of them and the function keys are forwarded from others.
    for (QWidget* hidden : std::initializer_list<QWidget*>{Label20, Servicetxt, ServiceChk, Label7, Paytxt, Label22, Remtxt})
        hidden->hide();
    grid->addWidget(Label20, 1, 2);
    grid->addWidget(Servicetxt, 1, 3);
    grid->addWidget(ServiceChk, 1, 4);
    grid->addWidget(Label7, 1, 5);
    grid->addWidget(Paytxt, 1, 6);
    grid->addWidget(Label22, 1, 7);
    grid->addWidget(Remtxt, 1, 8);
    row->addWidget(Frame1, 1);

    Label11 = caption(area, "Label11", QStringLiteral("الإجمالي :"));
    TotalPricelbl = totalCaption(area, "TotalPricelbl", kZero);
    Label9 = caption(area, "Label9", QStringLiteral("سعر الشراء :"));
    TotalBuyinglbl = amountCaption(area, "TotalBuyinglbl", kZero);
    PayedChk = tick(area, "PayedChk", QStringLiteral("تم الدفع"));
    TotalChk = tick(area, "TotalChk", QStringLiteral("طباعة اجمالي رصيد العميل بالفاتورة"));
    PayedChk->hide();
    TotalChk->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{Label11, TotalPricelbl, Label9, TotalBuyinglbl, PayedChk, TotalChk})
        row->addWidget(w);
    return area;
}

QWidget* QuFrm::buildButtons() {
    auto* side = new QWidget(this);
    auto* col = new QVBoxLayout(side);
    buildDocumentButtons(side, true);
    ownerButton13 = sideButton(side, "ownerButton13", QStringLiteral("بحث"));
    buildExitButton(side, this);
    for (OwnerButton* b : {SaveBut, NewBut, DeleteBut, PrintBut, ownerButton13, ownerButton3}) col->addWidget(b);
    col->addStretch(1);
    PrintBut->hide();
    // Keeps the hidden button's place in the column, so the buttons below do not jump when a save
    // or a load shows it.
    keepPlaceWhenHidden({PrintBut});
    bindDocumentButtons(this, [this] { NewBut_Click(); }, [this] { SaveBut_Click(); }, [this] { DeleteBut_Click(); },
                        [this] { PrintBut_Click(); });
    connect(ownerButton13, &OwnerButton::Click, this, [this] { guarded([&] { ownerButton13_Click(); }); });
    return side;
}

QWidget* QuFrm::buildKeyHints() {
    auto* hints = new QWidget(this);
    auto* row = new QHBoxLayout(hints);
    row->setContentsMargins(0, 0, 0, 0);
    // Texts only; what a key does is set in bindKeys and carried out by saleLikeShortCut, so a
    // changed key has to be changed in both places.
    const std::pair<const char*, const char*> keys[] = {
        {"F1", "مساعدة"}, {"F2", "عميل نقدي"}, {"F3", "العملاء"}, {"F4", "الكمية"},  {"F5", "خ للصنف"},
        {"F6", "خ للفاتورة"}, {"F7", "س الشراء"}, {"F8", "حفظ"},  {"F9", "طباعة"}, {"F12", "Log off"}};
    for (const auto& [key, meaning] : keys) {
        auto* one = new QLabel(QStringLiteral("%1\n%2").arg(QLatin1String(key), QString::fromUtf8(meaning)), hints);
        one->setAlignment(Qt::AlignCenter);
        row->addWidget(one);
    }
    row->addStretch(1);
    return hints;
}

void QuFrm::buildPanels() {
    PaymentFrm = chequePanel(this, &Numbertxt, &Banktxt, &DTCheck);

    picLocate = makeNamed<QFrame>(this, "picLocate");
    picLocate->setFrameShape(QFrame::Box);
    picLocate->setAutoFillBackground(true);
    auto* frame3 = makeNamed<QFrame>(picLocate, "Frame3");
    auto* outer = new QVBoxLayout(picLocate);
    outer->addWidget(frame3);
    auto* locate = new QGridLayout(frame3);
    cboProduct = makeNamed<QComboBox>(frame3, "cboProduct");
    txtLocate = box(frame3, "txtLocate");
    ownerButton6 = captionButton(frame3, "ownerButton6", QStringLiteral("اغلاق"));
    locate->addWidget(caption(frame3, "Label25", QStringLiteral("الصنف")), 0, 0);
    locate->addWidget(cboProduct, 0, 1);
    locate->addWidget(caption(frame3, "Label24", QStringLiteral("الموقع")), 1, 0);
    locate->addWidget(txtLocate, 1, 1);
    locate->addWidget(ownerButton6, 2, 1);
    // The panel is in no layout: it floats over the form at a fixed place, which is why
    // ownerButton7_Click raises it after showing it.
    picLocate->setGeometry(twips(3000), twips(3000), twips(4200), twips(1500));
    picLocate->hide();
    connect(cboProduct, &QComboBox::currentIndexChanged, this, [this] { cboProduct_Click(); });
    connect(ownerButton6, &OwnerButton::Click, this, [this] { picLocate->hide(); });
}

void QuFrm::bindEntryLine() {
    // An amount the currency cannot hold is refused where it is typed.
    bindEntryBoxes(this, *line_, {Amounttxt, Pricetxt, Rtxt}, showingLine_, true);
    connect(line_, &EntryLine::changed, this, &QuFrm::showEntryLine);
    showEntryLine();
}

// Copies the strip's values from line_ to the boxes. The flag is up during the writes; without it
// each write could come back as typing and change line_ while it is being shown.
void QuFrm::showEntryLine() {
    showingLine_ = true;
    showText(Amounttxt, line_->amount());
    showText(Pricetxt, line_->price());
    showText(Rtxt, line_->discount());
    showText(Sumtxt, line_->sum());
    Availablelbl->setText(line_->available());
    showingLine_ = false;
}

void QuFrm::showTotals() { totalsBinding_->sync(); }

void QuFrm::bindKeys() {
    keys_.amount = Amounttxt;
    keys_.discount = Rtxt;
    keys_.rebate = Rebatetxt;
    keys_.cashCustomer = [this] { customerBox_->selectCustomerById(2); };
    keys_.pickCustomer = [this] { customerBox_->ownerButton5_Click(); };
    // The buying total is shown and hidden for every user.
    keys_.buyingTotal = [this] {
        totals_.toggleBuyingTotal(true);
        showTotals();
    };
    // The save key follows the button's state, so what disables the button disables the key as
    // well.
    keys_.canSave = [this] { return SaveBut->isEnabled(); };
    keys_.save = [this] { SaveBut_Click(); };
    // isHidden tells whether the button itself was hidden; isVisible would also be false whenever
    // a parent is not on screen.
    keys_.canPrint = [this] { return !PrintBut->isHidden(); };
    keys_.print = [this] { PrintBut_Click(); };
    keys_.logOff = [this] { LogOffBut_Click(); };
    // The box with the focus gets a key press first, so the shortcuts are forwarded from each of
    // these instead of waiting for the form's keyPressEvent.
    forwardFunctionKeys(this,
                        {NewBut, Amounttxt, Pricetxt, Rtxt, Sumtxt, BarCodetxt, Grouptxt, Producttxt, ProductIDtxt,
                         ownerButton3, AddBut, ClearBut, FG, Paymenttxt, Paytxt, Remtxt, Rebatetxt, Servicetxt, Tributetxt,
                         SaveBut, DeleteBut, PrintBut},
                        [this](int key) { return ShortCutKey(key); });
    // The customer list and its picker button.
    customerBox_->setKeyForwarder([this](QKeyEvent* event) { return ShortCutKey(event->key()); });
}

qint64 QuFrm::customerId() const { return customerBox_->customerId(); }

void QuFrm::UpDown2_UpClick() { line_->stepUp(); }
void QuFrm::UpDown2_DownClick() { line_->stepDown(); }

// ---- opening, reset and unload ----

void QuFrm::Form_Load() {
    // Both a new quotation and a stored one come through here; load settles which it is, and the
    // change tracking starts from that result.
    guarded([&] {
        load();
        // What the opening wrote into the boxes is no change of the user's.
        editing() ? edits_->stored() : edits_->startNew();
    });
}

bool QuFrm::openQuotation(qint64 id) {
    // Asked before anything is touched. On false the form keeps its quotation, and the caller must
    // leave the list open.
    if (!edits_->mayLeave(DocumentEdits::Leaving::Replacing)) return false;
    // Handed to load through the member, because Form_Load takes no argument.
    requestedId_ = id;
    Form_Load();
    return true;
}

void QuFrm::load() {
    // Only the list's request reopens a stored quotation: what other forms left in the shared
    // edit mode and id never does.
    quotationId_ = requestedId_;
    // Used up at once, so a later plain Form_Load starts a new quotation and does not open this
    // one again.
    requestedId_ = 0;
    // Only a proposal: a stored quotation puts its own number over it, and a new one shows the
    // number the store returns on saving.
    ReceNotxt->setText(QuotationStore(db()).nextNumber());
    // Resets every box before the stored values go in, so nothing of the quotation shown before
    // remains where the new one has no value.
    PrepareForm();
    FGOrder();
    if (editing()) {
        loadStored(quotationId_);
        if (!FG->hasLines()) return;
    }
    Session& s = session();
    // The box is cleared only when scanner mode is switched on here; if it is already on, the box
    // is left alone.
    if (!s.BarcodeReaderMode) {
        BarCodetxt->clear();
        s.BarcodeReaderMode = true;
    }
}

void QuFrm::loadStored(qint64 id) {
    const OpenedQuotation o = QuotationStore(db()).open(id);
    // Without a header the boxes keep their reset values, but lines that were found are still
    // listed.
    if (o.header) {
        const QuotationHeader& h = *o.header;
        ReceNotxt->setText(h.number);
        customerBox_->showStoredCustomer(h.customerId);
        DTPurchase->setDate(h.date);
        // Each stored kind other than 0 is shown as credit.
        totals_.setPayKind(h.payKind == 0 ? 0 : 1);
        totals_.setChecked(TotalsControl::PayedChk, h.payed);
        // The cheque boxes are filled only for a paid credit quotation; otherwise they stay as the
        // reset left them.
        if (h.payed && h.payKind == 1) {
            totals_.setText(TotalsControl::Numbertxt, h.checkNo);
            totals_.setText(TotalsControl::Banktxt, h.bank);
            totals_.setCheckDue(h.checkDue);
        }
        // Which lines carry their VAT on top, before the gross runs the totals.
        QList<QStringList> taxed;
        // Only the id, the total and the buying value are filled, each at its grid position, since
        // these rows serve the VAT lookup and are not shown.
        for (const QuotationLine& l : o.lines)
            taxed.push_back({QString(), QString::number(l.productId), QString(), QString(), QString(), QString(),
                             FormatAmount(l.total), FormatAmount(l.buying)});
        totals_.setLineTaxes(TotalsLinesFromGrid(db(), taxed));
        totals_.setGross(FormatAmount(h.amount));
        totals_.setRebatePercent(h.rebatePercent);
        totals_.setRebate(LineMaths::plainText(h.rebate));
        totals_.setTributePercent(h.tributePercent);
        totals_.setTribute(LineMaths::plainText(h.tribute));
        // The stored net last, so it stands as stored.
        totals_.setNet(FormatAmount(h.net));
        totals_.setBuyingTotal(FormatAmount(h.buying));
        showTotals();
    }
    // With no lines the form stays as PrepareForm left it: no printing, and saving and deleting
    // disabled.
    if (o.lines.empty()) {
        FGOrder();
        return;
    }
    std::vector<QStringList> rows;
    // The number is taken from the list's size before the row is added, so the first line is 1.
    // Cells are in the order of the grid's columns, with the serial empty.
    for (const QuotationLine& l : o.lines)
        rows.push_back({QString::number(rows.size() + 1), QString::number(l.productId), l.product,
                        LineMaths::plainText(l.quantity), FormatAmount(l.price), LineMaths::plainText(l.discount),
                        FormatAmount(l.total), FormatAmount(l.buying), QString()});
    QString colour = kWhiteRow;
    writeLines(*FG, rows, colour);
    FG->setEnabled(true);
    PrintBut->show();
    DeleteBut->setEnabled(true);
    SaveBut->setEnabled(true);
    totals_.setFrame1Enabled(true);
    showTotals();
    ownerButton7->show();
}

// Brings every part except the grid back to a new quotation. FGOrder empties the grid, and load
// calls the two together.
void QuFrm::PrepareForm() {
    NextRowColor = kWhiteRow;
    const QDate today = Platform::instance().today();
    DTPurchase->setDate(today);
    DTPayed->setDate(today);
    PrintBut->hide();
    DeleteBut->setEnabled(false);
    // The pay kinds are listed before the totals are reset, because that reset also selects one of
    // them.
    fillPayKinds(Paymenttxt, false);
    // Pay kind, cheque panel, totals and their boxes.
    totals_.resetForNewInvoice();
    // After the reset, which would otherwise clear the rate again.
    applyVatRule();
    showTotals();
    line_->zeroBoxes();
    line_->setAvailable(kZero);
    clearExpiry();
    cboProduct->clear();
    txtLocate->clear();
    SaveBut->setEnabled(false);
    // Left on, the next added line would replace a row number remembered from the former
    // quotation.
    LineEditMode = false;
    // Both the product and the customer lists are read again on each load, so entries added
    // meanwhile can be chosen.
    choice_->fillLists();
    customerBox_->refill();
}

void QuFrm::FGOrder() {
    FG->FGOrder();
    // The locations can only be asked for products in the grid, so the button goes when the lines
    // do. Whoever puts lines back has to show it again.
    ownerButton7->hide();
}

void QuFrm::NewBut_Click() {
    // Drops a request that was never loaded, so the load below surely starts a new quotation.
    requestedId_ = 0;
    Form_Load();
    focusScanner();
}

bool QuFrm::Form_QueryUnload() {
    return edits_->mayLeave();
}

void QuFrm::Form_Unload() {
    // These session values are shared with other forms; they are reset so that the next one does
    // not start in this form's mode.
    Session& s = session();
    s.DocEditMode = 0;
    s.CurrentSellId = 0;
    s.BarcodeReaderMode = false;
}

// ---- picking ----

void QuFrm::clearExpiry() {
    ExpDatelbl->clear();
    ExpDatelbl->hide();
    Explbl->hide();
}

void QuFrm::pick(int entry) {
    // ExpChk is "VAT added at sale" and ExpDate a production date: the strip shows no expiry.
    clearExpiry();
    // No product entry is chosen at 0 or below, so the values of the last pick are taken back.
    if (entry <= 0) {
        line_->clearPick();
        return;
    }
    Query q = db().query(QStringLiteral("SELECT Available, Buying_Value, Selling_Value, ReAmount FROM Products WHERE id = ?"));
    // The id comes from the product box; entry is only a place in its list.
    q.bind(1, Producttxt->selectedId());
    if (!q.next()) return;
    PickedProduct p;
    p.available = q.value(0);
    p.buying = q.value(1);
    p.selling = q.value(2);
    // Converted here because line_ works with a percent while the product stores money per unit.
    p.discount = discountPercentOf(q.value(3), q.value(2));
    line_->pick(p);
}

void QuFrm::ownerButton11_Click() {
    // The products are read again only when the quick entry reports success; otherwise the strip
    // and its choice stay untouched.
    if (!OpenQuickItemEntry(QuickAddCaller::Quotation)) return;
    choice_->refillProducts();
}

void QuFrm::ownerButton7_Click() {
    {
        // Filling the box changes its index; blocked, that does not run a location query for each
        // step.
        const QSignalBlocker block(cboProduct);
        cboProduct->clear();
        cboProduct->addItem(QStringLiteral("-- اختر --"), qint64(0));
        txtLocate->clear();
        Query q = db().query(QStringLiteral("SELECT id, Product FROM Products WHERE id = ?"));
        // Row 0 holds the headings, so lines run from 1 to rows() - 1. A product that no longer
        // exists gets no entry.
        for (int r = 1; FG->hasLines() && r < FG->rows(); ++r) {
            q.bind(1, qint64(ParseAmount(FG->lines()->text(r, QuoteCol::Id))));
            if (q.next()) cboProduct->addItem(q.toText(1), q.toInt(0));
        }
        // Set to -1 while signals are blocked, so that the move to 0 after the block counts as a
        // change and runs cboProduct_Click once.
        cboProduct->setCurrentIndex(-1);
    }
    picLocate->show();
    picLocate->raise();
    cboProduct->setCurrentIndex(0);
}

void QuFrm::cboProduct_Click() {
    txtLocate->clear();
    // The signal calls this without guarded, so the error is caught here: it is logged, and the
    // location box stays empty.
    try {
        const QVariant location = db().scalar(QStringLiteral("SELECT Location FROM Products WHERE id = ?"),
                                              {cboProduct->currentData().toLongLong()});
        if (!location.isNull()) txtLocate->setText(location.toString());
    } catch (const DbError& e) {
        qCWarning(lcQuotationForm) << e.message() << e.sql();
    }
}

void QuFrm::ownerButton4_Click() { choice_->ownerButton4_Click(); }

void QuFrm::ownerButton13_Click() { forms().show<QQuSearchFrm>(ShowMode::Modal); }

// ---- lines ----

QStringList QuFrm::enteredLine() const {
    // The line number is left empty for the caller, which alone knows the row; the serial stays
    // empty as well.
    QStringList cells(QuoteCol::Count, QString());
    cells[QuoteCol::Id] = QString::number(choice_->chosenProductId());
    cells[QuoteCol::Product] = choice_->chosenProductName();
    cells[QuoteCol::Quantity] = line_->amount();
    cells[QuoteCol::Price] = line_->price();
    cells[QuoteCol::Discount] = line_->discount();
    cells[QuoteCol::Total] = line_->sum();
    cells[QuoteCol::Buying] = LineMaths::plainText(line_->lineBuyingValue.toDouble());
    return cells;
}

void QuFrm::focusScanner() { docform::focusScanner(BarCodetxt); }

// Puts the strip back after a line was taken, so the same product is not added twice by a second
// press. The group choice is left as it is.
void QuFrm::resetStrip() {
    choice_->chooseProductPlaceholder();
    line_->setAmount(kZero);
    line_->setPrice(kZero);
    line_->setDiscount(kZero);
}

void QuFrm::AddBut_Click() {
    // The checks run before the grid is touched, so a refused line leaves both grid and strip as
    // they were. What follows is one of four ways: replace the clicked row, merge with a row of
    // the same product, append, or write the first line.
    if (!choice_->productChosen()) {
        refuse(QStringLiteral("من فضلك قم باختيار المنتج"));
        Producttxt->setFocus();
        return;
    }
    const double quantity = ParseAmount(line_->amount());
    if (quantity <= 0) {
        refuse(QStringLiteral("من فضلك حدد الكمية"));
        Amounttxt->setFocus();
        return;
    }
    // The sum alone is not enough: a discount of 100 percent makes it 0 while price times quantity
    // is still too large to hold.
    if (!ParseCurrencyAmount(line_->sum()) || !InCurrencyRange(ParseAmount(line_->price()) * quantity)) {
        refuse(AmountOutOfRangeMessage());
        Amounttxt->setFocus();
        return;
    }
    // A quotation takes no stock: its stored version leaves no credit, so the typed quantity alone is
    // weighed against the hall, whatever its other lines hold.
    if (!StoredTaking().mayTake(kSalesHall, choice_->chosenProductId(), ParseAmount(line_->available()), 0, quantity)) {
        Amounttxt->setFocus();
        return;
    }
    LineGridModel& lines = *FG->lines();
    // FG_Click turned this on, so the clicked row is overwritten whole, even with another product,
    // and no merge is looked for. The row colour does not advance, as no row is added.
    if (LineEditMode) {
        if (!FG->hasLines()) return;
        QStringList cells = enteredLine();
        cells[QuoteCol::No] = QString::number(SelectedLineRow);
        lines.setLine(SelectedLineRow, cells);
        LineEditMode = false;
    } else if (FG->hasLines()) {
        const qint64 id = choice_->chosenProductId();
        for (int r = 1; r < FG->rows(); ++r) {
            // The product already has a line: adding 3 to a line of 2 gives one line of 5.
            // mergeInto does its own totals and strip reset, hence the return.
            if (qint64(ParseAmount(lines.text(r, QuoteCol::Id))) == id) {
                mergeInto(r);
                return;
            }
        }
        // rows() counts the heading: with two lines it is 3, becomes 4, and the new line is row 3.
        lines.setRows(FG->rows() + 1);
        const int row = FG->rows() - 1;
        writeLine(row, NextRowColor);
        // Scrolls to the new line once the list is longer than ten rows.
        if (row > 10) FG->setTopRow(row);
        NextRowColor = nextRowColour(NextRowColor);
        FG->setCurrentRow(row);
    } else {
        // The first line goes straight into row 1 and enables what an empty quotation keeps
        // disabled: the grid, the totals frame and saving.
        writeLine(1, NextRowColor);
        NextRowColor = nextRowColour(NextRowColor);
        FG->setEnabled(true);
        totals_.setFrame1Enabled(true);
        SaveBut->setEnabled(true);
        ownerButton7->show();
        FG->setCurrentRow(1);
    }
    // Must follow the write to the grid, because the totals are computed from the rows and not
    // from the strip.
    writeSums();
    resetStrip();
    ProductIDtxt->setFocus();
    focusScanner();
}

void QuFrm::writeLine(int row, const QString& colour) {
    QStringList cells = enteredLine();
    cells[QuoteCol::No] = QString::number(row);
    FG->lines()->setLine(row, cells);
    FG->lines()->setColour(row, colour);
}

// The merged line is priced with its own price and discount at the summed quantity.
void QuFrm::mergeInto(int row) {
    LineGridModel& lines = *FG->lines();
    // Only the quantity is taken from the strip; a price or discount typed there is not used.
    const double q = ParseAmount(lines.text(row, QuoteCol::Quantity)) + ParseAmount(line_->amount());
    const double p = ParseAmount(lines.text(row, QuoteCol::Price));
    const double d = ParseAmount(lines.text(row, QuoteCol::Discount));
    lines.setText(row, QuoteCol::Quantity, LineMaths::plainText(q));
    // Quantity 5 at price 10 with 10 percent off: 50 - 5 * 10 * 10 / 100 = 45.
    lines.setText(row, QuoteCol::Total, FormatAmount(p * q - q * p * d / 100));
    // The whole line takes the buying value of the product as just picked, also for the units it
    // held before.
    lines.setText(row, QuoteCol::Buying, FormatAmount(line_->unitBuyingValue.toDouble() * q));
    writeSums();
    choice_->chooseGroupPlaceholder();
    resetStrip();
    focusScanner();
}

// A new quotation charges the VAT a sale of the same lines charges: the company's rate, and the
// shop's setting whether prices include it; a product whose VAT comes on top carries it always.
void QuFrm::applyVatRule() {
    const double rate = readCompanySetup().vatRate;
    // A rate of 0 means there is no company VAT to apply, and the totals stay as reset.
    if (rate != 0) totals_.applyCompanyVat(rate);
    totals_.setPricesIncludeTax(ReadPricesIncludeTax());
}

void QuFrm::writeSums() {
    // Each line's VAT rule is its product's, as on the sales form.
    const std::vector<QStringList> lines = FG->allLines();
    // All lines are computed again, not just the changed one, so the totals cannot drift from the
    // grid. vatModes_ is kept between calls until the line model resets.
    totals_.setLines(TotalsLinesFromGrid(db(), QList<QStringList>(lines.begin(), lines.end()), vatModes_));
    showTotals();
    // Changed lines can be saved again, also after a save turned the form to editing.
    edits_->changed();
}

void QuFrm::FG_Click(int row) {
    // Remembered for AddBut_Click, which replaces this row while LineEditMode is on.
    SelectedLineRow = row;
    // A click on the headings starts no editing.
    if (row < 1) return;
    choice_->chooseGroupPlaceholder();
    LineEditMode = true;
    choice_->SelectProductByName(FG->lines()->text(row, QuoteCol::Product));
    // Set after the product is chosen, because choosing it runs pick, which loads the product's
    // current price over the strip. In the other order the line's own price would be lost.
    line_->setAmount(FG->lines()->text(row, QuoteCol::Quantity));
    line_->setPrice(FG->lines()->text(row, QuoteCol::Price));
}

void QuFrm::ClearBut_Click() {
    SelectedLineRow = FG->currentRow();
    if (FG->hasLines()) {
        std::vector<QStringList> kept;
        for (int r = 1; r < FG->rows(); ++r)
            if (r != SelectedLineRow) kept.push_back(FG->lines()->line(r));
        // Reported here because the branch for an empty grid does not pass through writeSums.
        edits_->changed();
        FGOrder();
        if (kept.empty()) {
            // Removing the last line clears the totals and disables saving, as a quotation without
            // lines is not written.
            totals_.resetForNoLines(false);
            showTotals();
            LineEditMode = false;
            SaveBut->setEnabled(false);
        } else {
            relistLines(*FG, kept, QuoteCol::No, {QuoteCol::Price, QuoteCol::Total, QuoteCol::Buying}, NextRowColor);
            // FGOrder has just hidden this button, and there are lines to locate again.
            ownerButton7->show();
            writeSums();
            // The rows have new numbers now, so a remembered row could be another line.
            LineEditMode = false;
        }
    }
    focusScanner();
}

// ---- saving, deleting, printing ----

bool QuFrm::customerNamed() const {
    // Both are needed: a name without an id could not be stored as a customer, and an id without a
    // name leaves nothing to show.
    return !customerBox_->customerName().isEmpty() && customerBox_->shownCustomerId() != 0;
}

// Reads the quotation from what the form shows, so the amounts stored are the rounded ones the
// user saw, not values computed anew.
Quotation QuFrm::quotationFromForm() const {
    Quotation q;
    QuotationHeader& h = q.header;
    h.number = ReceNotxt->text();
    h.date = DTPurchase->date();
    h.customerId = customerBox_->shownCustomerId();
    h.customerName = customerBox_->customerName();
    // With nothing chosen the index is -1, which is bounded to 0; anything above 1 is stored as 1.
    h.payKind = qBound(0, Paymenttxt->currentIndex(), 1);
    h.checkNo = Numbertxt->text();
    h.bank = Banktxt->text();
    h.checkDue = DTCheck->date();
    h.amount = ParseAmount(Totallbl->text());
    h.rebatePercent = RebateChk->isChecked();
    h.rebate = ParseAmount(Rebatetxt->text());
    h.tributePercent = TributeChk->isChecked();
    h.tribute = ParseAmount(Tributetxt->text());
    h.net = ParseAmount(TotalPricelbl->text());
    h.buying = ParseAmount(TotalBuyinglbl->text());
    if (FG->hasLines()) {
        for (const QStringList& cells : FG->allLines()) {
            QuotationLine l;
            // The id is kept as cell text, so it is parsed like an amount and cut to a whole
            // number.
            l.productId = qint64(ParseAmount(cells.value(QuoteCol::Id)));
            l.product = cells.value(QuoteCol::Product);
            l.quantity = ParseAmount(cells.value(QuoteCol::Quantity));
            l.price = ParseAmount(cells.value(QuoteCol::Price));
            l.discount = ParseAmount(cells.value(QuoteCol::Discount));
            l.total = ParseAmount(cells.value(QuoteCol::Total));
            l.buying = ParseAmount(cells.value(QuoteCol::Buying));
            q.lines.push_back(std::move(l));
        }
    }
    return q;
}

// Turns a just saved quotation into an edited one: from here a second save updates the same
// record, where it would otherwise insert another.
void QuFrm::startEditing(qint64 id, const QString& number) {
    quotationId_ = id;
    ReceNotxt->setText(number);
    DeleteBut->setEnabled(true);
    edits_->stored();
}

void QuFrm::SaveBut_Click() {
    if (!customerNamed()) {
        refuse(QStringLiteral("من فضلك قم باختيار العميل"));
        return;
    }
    // Without a line nothing is written and no button changes.
    if (!FG->hasLines()) return;
    const qint64 staff = session().CurrentStaffId;
    // Settled once, before the write, because startEditing changes the answer that the steps after
    // it depend on.
    const bool isNew = !editing();
    // Creating and changing are separate rights, and the one checked depends on whether the
    // quotation was stored before.
    if (!HasRight(staff, isNew ? QStringLiteral("Check11_1") : QStringLiteral("Check11_2"))) return refuse(kRefusedText);
    QuotationStore store(db());
    QuotationStore::Saved saved;
    try {
        if (isNew) saved = store.insert(quotationFromForm(), staff);
        else store.update(quotationId_, quotationFromForm(), staff);
    } catch (const DocumentRefusal& e) {
        return refuse(e.message());
    }
    if (isNew) {
        startEditing(saved.id, saved.number);
        inform(kSavedText);
    } else {
        edits_->stored();
        inform(kEditedText);
    }
    PrintBut->show();
    // Nothing is left to save until something changes; edits_ holds the button and is told about
    // changes.
    SaveBut->setEnabled(false);
}

void QuFrm::DeleteBut_Click() {
    // A quotation that was never saved has no record to remove.
    if (!editing()) return;
    if (!HasRight(session().CurrentStaffId, QStringLiteral("Check11_3"))) return refuse(kRefusedText);
    // Read before the removal, since the message comes afterwards and NewBut_Click then puts the
    // next number in the box.
    const QString number = ReceNotxt->text();
    if (Platform::instance().message(QStringLiteral("هل تريد حذف عرض أسعار رقم ") + QStringLiteral(" ' ") + number +
                                         QStringLiteral(" ' ؟"),
                                     kDefaultTitle, MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    QuotationStore(db()).remove(quotationId_);
    inform(QStringLiteral("تم حذف عرض أسعار رقم ") + QStringLiteral(" ' ") + number + QStringLiteral(" ' "));
    // Starts a new quotation, so the form no longer holds the id of the deleted one and a save
    // cannot try to update it.
    NewBut_Click();
}

void QuFrm::PrintBut_Click() {
    TotalChk->hide();
    // Only the id is handed over, so changes still in the boxes do not go with it.
    PrintQuotation(quotationId_);
}

// ---- function keys and log-off ----

void QuFrm::keyPressEvent(QKeyEvent* event) {
    // A key that is no shortcut goes on to Qt's own handling; without this the form would swallow
    // it.
    if (!ShortCutKey(event->key())) QWidget::keyPressEvent(event);
}

bool QuFrm::ShortCutKey(int key) { return saleLikeShortCut(key, keys_); }

void QuFrm::LogOffBut_Click() {
    logOffFrom(this);
}

}  // namespace tirvex
