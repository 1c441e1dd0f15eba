// The sales screen's widget tree: the header, the entry line, the totals, the key hints, the side
// buttons and the hidden panels, built in the order they take the focus and tied to the handlers.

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
#include "core/Database.h"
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

namespace tirvex {

namespace {

using namespace docform;

// Starting text of the TotalPricelbl and TotalBuyinglbl captions, so each shows a number before a
// total is first written.
const QString kZero = QStringLiteral("0");
// The windows of later modules that the side buttons open, by their command names.
const QString kSalesReturnForm = QStringLiteral("ReSalesFrm");
const QString kSalesSearchForm = QStringLiteral("SalesSearchFrm");

}  // namespace

// Builds the whole form once, in order of need: the grid first, then the picking that refers to
// it, then the visible areas, the floating panels, and last the bindings, which use boxes made by
// the builders. line_ must already be set, because it is dereferenced here. Moving a builder call
// also moves its widgets in Qt's default Tab order, which follows construction.
void SellComputerFrm::build() {
    FG = new LineGrid(salesGridColumns());
    // Each add weighs and merges the product's own lines: found by the grid's index, not a pass over every line.
    FG->lines()->indexColumn(SalesCol::Id);
    // A model reset means the grid's lines were replaced as a whole, so the VAT modes remembered
    // for the old lines are dropped with them. With `this` as context, the connection ends with
    // the form.
    connect(FG->lines(), &QAbstractItemModel::modelReset, this, [this] { vatModes_.forget(); });
    // The picking is handed the entry line and the grid themselves, so this cannot move above the
    // creation of FG.
    tabs_ = new PickingTabs(*line_, *FG, this);

    // The layout installs itself on the form. Only the main column has a stretch, so a wider
    // window widens the main column while the side buttons keep their width.
    auto* root = new QHBoxLayout(this);
    auto* main = new QVBoxLayout;
    root->addLayout(main, 1);
    root->addWidget(buildSideButtons());

    main->addWidget(buildHeader());

    auto* middle = new QHBoxLayout;
    auto* picking = new QVBoxLayout;
    picking->addWidget(tabs_, 1);
    // The scanner box and its buttons are members of tabs_ but are laid out here, under the tabs.
    // The tabs alone have a stretch, so extra height goes to them and not to this row or the scan
    // status.
    picking->addLayout(scannerRow(tabs_->BarCodetxt, {tabs_->ownerButton4, tabs_->ownerButton7}));
    picking->addWidget(tabs_->scanStatus);
    middle->addLayout(picking, 2);

    auto* right = new QVBoxLayout;
    right->addWidget(buildEntryLine());
    Frame2 = gridFrame(this, FG);
    right->addWidget(Frame2, 1);
    // The stretches 2 and 5 share the width between the picking and the grid side: of 1400 pixels,
    // about 400 and 1000, as far as the minimum sizes allow.
    middle->addLayout(right, 5);
    main->addLayout(middle, 1);

    main->addWidget(buildTotals());
    main->addWidget(buildKeyHints());
    // This needs tabs_ and the customer box from buildHeader, so it follows them. Coming after the
    // visible areas also puts its widgets above them, as Qt stacks later children of one parent on
    // top.
    buildHiddenPanels();
    // bindEntryLine writes into the entry boxes at once, so the boxes must exist by now.
    bindEntryLine();
    bindTotals();
    bindKeys();
    // Click connections made directly in these builders run their handler inside guarded; a new
    // button should do the same. The inner lambda takes `row` by reference, which holds as long as
    // it runs within this call.
    connect(FG, &LineGrid::rowClicked, this, [this](int row) { guarded([&] { FG_Click(row); }); });
    // Sizes are given in twips, 1440 to the inch: at 96 dpi, 15 to a pixel, this is 1024 by 640
    // pixels.
    resize(twips(15360), twips(9600));
}

// Builds the number, date, pay kind and customer widgets first and lays them out afterwards.
// Several of them are inherited members, so the shared builders must have run before the loop
// below reads those pointers.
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
    // The term is a count of days, so this box is limited to digits instead of taking the
    // numberBoxRules of the amount boxes.
    PPtxt = box(header, "PPtxt", BoxRules::Colour | BoxRules::SelectOnFocus | BoxRules::DigitsOnly);
    PPtxt->setMaximumWidth(twips(700));
    PayedChk = tick(header, "PayedChk", QStringLiteral("تم"));
    // The number and date above the pay kind, beside the customer's two rows: the customer box
    // keeps the room its phone look-up needs on a 1366 pixel screen.
    auto* invoice = new QVBoxLayout;
    // The list type is spelled out because the widgets have different classes: the compiler could
    // not deduce one common pointer type from the bare braces.
    for (const auto& line : {std::initializer_list<QWidget*>{Label14, ReceNotxt, Label13, DTPurchase},
                             std::initializer_list<QWidget*>{Label10, Paymenttxt, PPlbl, PPtxt, PayedChk}}) {
        auto* part = new QHBoxLayout;
        for (QWidget* w : line) part->addWidget(w);
        part->addStretch(1);
        invoice->addLayout(part);
    }
    row->addLayout(invoice);
    // The customer area alone has a stretch here, so it gets the spare width of the header.
    row->addWidget(customerArea, 1);
    keepPlaceWhenHidden({PPlbl, PPtxt, PayedChk});
    return header;
}

// The boxes are created in the order they are placed: quantity, price, discount, total, VAT. The
// discount and VAT boxes are this form's own and are made between the shared ones to keep that
// order.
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
    // The VAT is a result, not an entry: the user cannot type here, while code can still set the
    // text. It is therefore not among the boxes bindEntryLine binds for typing.
    AddTaxtxt->setReadOnly(true);
    buildLineButtons(entry);
    AllBut = captionButton(entry, "AllBut", QStringLiteral("Serial No."));
    AllBut->setToolTip(QStringLiteral("Components Serial number"));
    // The width is in twips but the height is already in pixels.
    AllBut->setMinimumSize(twips(1100), 30);

    // The call gives back the column where AllBut goes, so the button's place follows from this
    // list and is not a fixed number.
    int c = placeBoxesAndButtons(
        grid, 0, {{Label1, Amounttxt}, {Label3, Pricetxt}, {Label23, Rtxt}, {Label2, Sumtxt}, {Label52, AddTaxtxt}});
    grid->addWidget(AllBut, 1, c++);

    // The four handlers have the same shape, so only their order tells them apart: add, clear, up,
    // down. A swap would still compile.
    bindLineButtons(this, [this] { AddBut_Click(); }, [this] { ClearBut_Click(); }, [this] { UpDown2_UpClick(); },
                    [this] { UpDown2_DownClick(); });
    connect(AllBut, &OwnerButton::Click, this, [this] {
        // openedSellId_ is read at the click, not when the button is built, so the window gets the
        // invoice open at that moment, or 0 while none has been opened.
        guarded([&] { OpenSerialWindow(*serials_, SerialWindowContext{SerialDocument::Sale, openedSellId_, {}}, this); });
    });
    return entry;
}

// The shared frame must be built first: Frame1 is the parent of the widgets made here, and the
// service widgets hidden below are not created in this method. The net, paid and remaining amounts
// go in grid row 1.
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
    // Read-only stops typing only; the form can still write the remainder here.
    Text2->setReadOnly(true);
    Remtxt = box(Frame1, "Remtxt");
    Remtxt->setReadOnly(true);
    Label7 = caption(Frame1, "Label7", QStringLiteral("المدفوع :"));
    Label22 = caption(Frame1, "Label22", QStringLiteral("الباقي:"));
    Label9 = caption(Frame1, "Label9", QStringLiteral("سعر الشراء :"));
    TotalBuyinglbl = amountCaption(Frame1, "TotalBuyinglbl", kZero);
    // These widgets are hidden but still created and laid out, so code that reads, writes or shows
    // them finds valid pointers. A hidden widget takes no room of its own in the grid.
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
    // Text1 shares this cell with Paytxt, as Label7 does with Label32 and Label22 with Label33.
    // The second of each pair is hidden above; showing one without hiding its partner would draw
    // them over each other.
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
    // This comes after setFont because the room a text needs depends on its font; measured
    // earlier, the large bold digits would not be allowed for.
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
    // The count must match both the table above and the Label4 array in the class.
    for (int i = 0; i < 10; ++i) {
        QLabel* hint = caption(hints, nullptr, QLatin1String(keys[i].first));
        // Object names count from 1 and the array from 0, so Label4[3] is F4, named Label4_4. The
        // last does not follow its key: Label4[9] is F12, named Label4_10, as F10 and F11 have no
        // hint.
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
    // The list order is the order on screen, top to bottom. It includes inherited buttons, so the
    // loop must stay below the shared builders.
    for (OwnerButton* b : {NewBut, SaveBut, DeleteBut, PrintBut, ownerButton13, ownerButton12, ownerButton10, ownerButton3})
        col->addWidget(b);
    LogOffBut = makeNamed<QPushButton>(side, "LogOffBut");
    LogOffBut->setText(QStringLiteral("Log off"));
    ExprtDataBut = makeNamed<QPushButton>(side, "ExprtDataBut");
    ExprtDataBut->setText(QStringLiteral("Export Data"));
    ImprtDataBut = makeNamed<QPushButton>(side, "ImprtDataBut");
    ImprtDataBut->setText(QStringLiteral("Import Data"));
    NewBut2 = sideButton(side, "NewBut2", QStringLiteral("جديد"));
    // An explicit hide() lasts when the form itself is shown, so these four stay out of sight
    // until code shows them. Their clicks are connected below all the same.
    for (QWidget* hidden : std::initializer_list<QWidget*>{LogOffBut, ExprtDataBut, ImprtDataBut, NewBut2}) {
        col->addWidget(hidden);
        hidden->hide();
    }
    col->addStretch(1);
    // Again only the order tells the handlers apart: new, save, delete, print.
    bindDocumentButtons(this, [this] { NewBut_Click(); }, [this] { SaveBut_Click(); }, [this] { DeleteBut_Click(); },
                        [this] { PrintBut_Click(); });
    // NewBut2 runs its own reset, not NewBut_Click, so a change to one does not reach the other.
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

// The panels here are children of the form outside its layouts, so they float over the other
// widgets at the position set by hand and do not move when the window is resized.
void SellComputerFrm::buildHiddenPanels() {
    // The panel's three inputs come back through these addresses. Numbertxt and Banktxt have the
    // same type, so swapping them would compile and exchange the cheque number with the bank.
    PaymentFrm = chequePanel(this, &Numbertxt, &Banktxt, &DTCheck);
    PaymentFrm->setGeometry(twips(600), twips(1500), twips(3600), twips(1500));
    ownerButton2 = captionButton(this, "ownerButton2", QStringLiteral("<"));
    ownerButton2->setToolTip(QStringLiteral("طريقة الدفع"));
    ownerButton1 = captionButton(this, "ownerButton1", QStringLiteral("^"));
    ownerButton2->hide();
    ownerButton1->hide();

    ExportFrm = makeNamed<QGroupBox>(this, "ExportFrm");
    auto* print = new QGridLayout(ExportFrm);
    // Qt makes radio buttons with the same parent exclusive, so Option3 and Option4 form one
    // choice. Neither is checked here: both read as unchecked until something sets one.
    Option3 = makeNamed<QRadioButton>(ExportFrm, "Option3");
    Option3->setText(QStringLiteral("فاتورة"));
    Option4 = makeNamed<QRadioButton>(ExportFrm, "Option4");
    Option4->setText(QStringLiteral("إذن تسليم"));
    ownerButton8 = captionButton(ExportFrm, "ownerButton8", QStringLiteral("طباعة 1"));
    ownerButton9 = captionButton(ExportFrm, "ownerButton9", QStringLiteral("طباعة 2"));
    TotalChk = tick(ExportFrm, "TotalChk", QStringLiteral("طباعة اجمالي رصيد العميل بالفاتورة"));
    // Hidden on its own as well as with the panel, so showing ExportFrm does not bring the check
    // box back; it has to be shown itself.
    TotalChk->hide();
    print->addWidget(Option3, 0, 0);
    print->addWidget(Option4, 0, 1);
    print->addWidget(ownerButton8, 1, 0);
    print->addWidget(ownerButton9, 1, 1);
    print->addWidget(TotalChk, 2, 0, 1, 2);
    connect(ownerButton8, &OwnerButton::Click, this, [this] { guarded([&] { ownerButton8_Click(); }); });
    connect(ownerButton9, &OwnerButton::Click, this, [this] { guarded([&] { ownerButton9_Click(); }); });
    // This button stands in the picking, but its handler is the form's, so it is connected here.
    connect(tabs_->ownerButton11, &OwnerButton::Click, this, [this] { guarded([&] { ownerButton11_Click(); }); });
    ExportFrm->setGeometry(twips(600), twips(4500), twips(3600), twips(1500));
    ExportFrm->hide();

    tabs_->picLocate->setGeometry(twips(3000), twips(3000), twips(4200), twips(1500));

    picBarCode = makeNamed<QLabel>(this, "picBarCode");
    // The label is in no layout and stays off screen; it holds the barcode that goes with the
    // invoice number.
    picBarCode->hide();

    // The quick customer panel and the keypad float over the form, beside their boxes, when shown.
    for (QFrame* panel : {customerBox_->quickAddPanel(), customerBox_->keypadPanel()}) {
        // setParent hides a widget, so its state is noted first and put back after. isHidden() is
        // asked because isVisible() would be false for every panel while the form is not yet on
        // screen, even for one meant to be seen.
        const bool visible = !panel->isHidden();
        // A child is clipped to its parent's area; under the form, the panel can reach beyond the
        // small customer box.
        panel->setParent(this);
        panel->setVisible(visible);
    }
}

void SellComputerFrm::bindEntryLine() {
    // The three boxes are quantity, price and discount, in that order. showingLine_ goes with them
    // because showEntryLine's own writes must not run the box handlers as typing does.
    bindEntryBoxes(this, *line_, {Amounttxt, Pricetxt, Rtxt}, showingLine_, false);
    connect(line_, &EntryLine::changed, this, &SellComputerFrm::showEntryLine);
    // The signal reports only changes from now on, so the line's present state is written into the
    // boxes once by hand.
    showEntryLine();
}

}  // namespace tirvex
