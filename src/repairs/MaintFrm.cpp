// One piece: the repair card's building, its lists, its amounts and its customer tools all write the
// same card's boxes; the store calls and the printing stand in their own files, and the rest reads
// and writes the form's own controls.

#include "repairs/MaintFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "catalogue/BoxRules.h"
#include "controls/FormBehaviour.h"
#include "controls/FormParts.h"
#include "controls/LongestText.h"
#include "controls/OwnerButton.h"
#include "documents/DocumentEdits.h"
#include "documents/DocumentStore.h"
#include "documents/EntryForm.h"
#include "documents/PickedRows.h"
#include "documents/PickingTabs.h"
#include "documents/SaleLikeForm.h"
#include "core/Amount.h"
#include "core/Barcode.h"
#include "database/Database.h"
#include "core/Guarded.h"
#include "core/Platform.h"
#include "core/ProgramFolder.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "core/WindowRoutines.h"
#include "money/VoucherListGrid.h"
#include "money/VoucherPrefill.h"
#include "parties/CustomerPicker.h"
#include "parties/CustomerStore.h"
#include "catalogue/EntryList.h"
#include "parties/PartyChoice.h"
#include "parties/CustomerLists.h"
#include "repairs/DeviceForms.h"
#include "repairs/RepairStore.h"
#include "repairs/MaintPrntFrm.h"
#include "repairs/RepairPrint.h"
#include "sales/SaleCustomerBox.h"
#include "sales/SellComputerFrm.h"
#include "mainwindow/Commands.h"

Q_LOGGING_CATEGORY(lcRepairCard, "tirvex.repairs.card")

namespace tirvex {

namespace {

const QString kZero = QStringLiteral("0");
// Shown when F4 is pressed while the save button is disabled.
const QString kSaveFirstText = QStringLiteral("من فضلك أكمل بيانات الفاتورة قبل عملية الحفظ !");
const QString kCardGoneText =
    QStringLiteral("لم تعد هذه البطاقة محفوظة، من فضلك افتحها من قائمة بطاقات الصيانة مرة أخرى");

// Paytxt and Remtxt pass their own rules without Colour, so they do not take part in the colouring
// the other boxes get by default.
QLineEdit* box(QWidget* parent, const char* name, int rules = BoxRules::Colour | BoxRules::SelectOnFocus) {
    auto* b = makeNamed<QLineEdit>(parent, name);
    BoxRules::apply(b, rules);
    return b;
}

// QPlainTextEdit has no length limit of its own, so the limit is kept by cutting the text after
// each change: with 250, a paste of 300 characters keeps the first 250.
QPlainTextEdit* textArea(QWidget* parent, const char* name, int maxLength) {
    auto* t = makeNamed<QPlainTextEdit>(parent, name);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    t->setFixedHeight(48);
    colourOnFocus(t);
    selectOnEntry(t);
    QObject::connect(t, &QPlainTextEdit::textChanged, t, [t, maxLength] {
        const QString text = t->toPlainText();
        if (text.size() <= maxLength) return;
        // Without the block, the setPlainText below would emit textChanged and enter this handler
        // again.
        const QSignalBlocker block(t);
        t->setPlainText(text.left(maxLength));
        // setPlainText puts the cursor at the start, so it is moved back to the end where typing
        // goes on.
        t->moveCursor(QTextCursor::End);
    });
    return t;
}

QCheckBox* tick(QWidget* parent, const char* name, const QString& text) {
    auto* c = makeNamed<QCheckBox>(parent, name);
    c->setText(text);
    return c;
}

QComboBox* list(QWidget* parent, const char* name) {
    auto* c = makeNamed<QComboBox>(parent, name);
    BoxRules::colour(c);
    return c;
}

OwnerButton* pictureButton(QWidget* parent, const char* name, const QString& theme, QStyle::StandardPixmap fallback,
                           const QString& toolTip) {
    return ThemePictureButton(parent, name, theme, fallback, toolTip, QSize(30, 26));
}

OwnerButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = captionButton(parent, name, caption);
    b->setMinimumSize(twips(1100), twips(400));
    return b;
}

QLabel* caption(QWidget* parent, const QString& text) { return new QLabel(text, parent); }

// The order of the texts matters: loading and saving turn a list index straight into the enum
// value and back, so the texts must stand in the enum's order.
void fillFixed(QComboBox* c, const QStringList& texts) {
    const QSignalBlocker block(c);
    c->clear();
    c->addItems(texts);
    c->setCurrentIndex(0);
}



}  // namespace

// build comes first because the key routing and the watching of edits take the pointers it
// creates. No card is read here; Form_Load does that.
MaintFrm::MaintFrm() {
    docform::entryFormLook(this, QStringLiteral("MaintFrm"), QStringLiteral("بطاقة الصيانة"));
    build();
    bindKeys();
    edits_ = new DocumentEdits(this, SaveBut, nullptr,
                               [this] { guarded([&] { SaveBut_Click(); }); });
    edits_->watch({refnotxt, CardStatustxt, Nametxt, CustAddresstxt, CustTeltxt, DTReceive, DTDel, Destxt, Serialnotxt,
                   Devtxt, Modeltxt, Statustxt, WorkOPT, NoWorkOPT, Problemtxt, Mainttxt, Commenttxt, Amounttxt, Paytxt,
                   PayedChk, DelChk, Paymenttxt, Numbertxt, Banktxt, DTCheck, CHAchk, Batchk, CABLEchk, MASAchk,
                   InstallWinchk, InstallWintxt, InstallProgchk, InstallProgtxt});
    // The accessory boxes live in arrays, so they join the watched controls here and not in the
    // list above.
    for (size_t i = 0; i < partChecks.size(); ++i) edits_->watch({partChecks[i], partTexts[i]});
    applyFormRules(this, {.closeUnloads = true});
}

MaintFrm::~MaintFrm() = default;

// buildButtons must stay last among the sections: it connects buttons and lists that the header,
// device and new customer sections create.
void MaintFrm::build() {
    auto* root = new QVBoxLayout(this);
    root->addWidget(buildHeader());
    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(buildDevice());
    left->addWidget(buildMoney());
    middle->addLayout(left, 3);
    auto* right = new QVBoxLayout;
    right->addWidget(buildAccessories());
    right->addWidget(buildNewCustomer());
    right->addWidget(buildSales(), 1);
    middle->addLayout(right, 2);
    root->addLayout(middle, 1);
    root->addWidget(buildButtons());

    // Never shown: the card number drawn as a barcode for the printouts, 481 x 121 pixels.
    picBarCode = makeNamed<QLabel>(this, "picBarCode");
    picBarCode->setFixedSize(481, 121);
    picBarCode->hide();
    setMinimumSize(twips(12000) - 16, twips(9105) - 40);
}

QWidget* MaintFrm::buildHeader() {
    auto* w = new QWidget(this);
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    ReceNotxt = makeNamed<QLabel>(w, "ReceNotxt");
    refnotxt = box(w, "refnotxt");
    CardStatustxt = list(w, "CardStatustxt");
    Nametxt = makeNamed<EntryList>(w, "Nametxt");
    BoxRules::colour(Nametxt);
    Nametxt->setMinimumWidth(220);
    BoxRules::colour(Nametxt->lineEdit());
    // The choice gets two readers: one for the list, with the active customers only, and one for
    // the name of a single customer by id, who need not be in that list.
    customers_ = new PartyChoice(
        Nametxt, PartyList::Customers, [] { return ActiveCustomerEntries(db()); },
        [](qint64 id) { return CustomerNameOf(db(), id); });
    customers_->keepGoneParties();
    ownerButton5 = pictureButton(w, "ownerButton5", QStringLiteral("system-users"), QStyle::SP_FileDialogContentsView,
                                 QStringLiteral("العملاء"));
    ownerButton34 = pictureButton(w, "ownerButton34", QStringLiteral("contact-new"), QStyle::SP_FileDialogNewFolder,
                                  QStringLiteral("تسجيل عميل جديد"));
    CustAddresstxt = box(w, "CustAddresstxt");
    CustTeltxt = box(w, "CustTeltxt");
    ownerButton25 = pictureButton(w, "ownerButton25", QStringLiteral("edit-find"), QStyle::SP_FileDialogDetailedView,
                                  QStringLiteral("بحث برقم الجوال"));
    DTReceive = MakePeriodPicker(w, "DTReceive");
    DTDel = MakePeriodPicker(w, "DTDel");
    g->addWidget(caption(w, QStringLiteral("بطاقة رقم :")), 0, 0);
    g->addWidget(ReceNotxt, 0, 1);
    g->addWidget(caption(w, QStringLiteral("الرقم الدفتري :")), 0, 2);
    g->addWidget(refnotxt, 0, 3);
    g->addWidget(caption(w, QStringLiteral("حالة البطاقة")), 0, 4);
    g->addWidget(CardStatustxt, 0, 5, 1, 3);
    g->addWidget(caption(w, QStringLiteral("العميل")), 1, 0);
    g->addWidget(Nametxt, 1, 1, 1, 3);
    g->addWidget(ownerButton5, 1, 4);
    g->addWidget(ownerButton34, 1, 5);
    g->addWidget(caption(w, QStringLiteral("تاريخ الاستلام")), 1, 6);
    g->addWidget(DTReceive, 1, 7);
    g->addWidget(caption(w, QStringLiteral("العنـــوان")), 2, 0);
    g->addWidget(CustAddresstxt, 2, 1, 1, 3);
    g->addWidget(caption(w, QStringLiteral("الجوال")), 2, 4);
    g->addWidget(CustTeltxt, 2, 5);
    // Shares the grid cell of the mobile box and lies over its left end.
    g->addWidget(ownerButton25, 2, 5, Qt::AlignLeft);
    g->addWidget(caption(w, QStringLiteral("تاريخ التسليم")), 2, 6);
    g->addWidget(DTDel, 2, 7);
    return w;
}

QWidget* MaintFrm::buildDevice() {
    auto* w = new QWidget(this);
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    Destxt = box(w, "Destxt");
    Serialnotxt = box(w, "Serialnotxt");
    Devtxt = list(w, "Devtxt");
    Modeltxt = list(w, "Modeltxt");
    ownerButton7 = captionButton(w, "ownerButton7", QStringLiteral("+"));
    ownerButton9 = captionButton(w, "ownerButton9", QStringLiteral("+"));
    ownerButton6 = captionButton(w, "ownerButton6", QStringLiteral("<<"));
    for (OwnerButton* b : {ownerButton7, ownerButton9, ownerButton6}) b->setFixedSize(30, 24);
    // Shown once a device type with accessories is chosen.
    ownerButton6->hide();
    Statustxt = list(w, "Statustxt");
    WorkOPT = makeNamed<QRadioButton>(w, "WorkOPT");
    WorkOPT->setText(QStringLiteral("يعمل"));
    NoWorkOPT = makeNamed<QRadioButton>(w, "NoWorkOPT");
    NoWorkOPT->setText(QStringLiteral("لا يعمل"));
    Problemtxt = textArea(w, "Problemtxt", 250);
    Mainttxt = textArea(w, "Mainttxt", 250);
    Commenttxt = textArea(w, "Commenttxt", 200);
    InstallWinchk = tick(w, "InstallWinchk", QStringLiteral("تركيب نظام تشغيل"));
    InstallWintxt = box(w, "InstallWintxt");
    InstallProgchk = tick(w, "InstallProgchk", QStringLiteral("تحميل برامج"));
    InstallProgtxt = box(w, "InstallProgtxt");
    g->addWidget(caption(w, QStringLiteral("البيان")), 0, 0);
    g->addWidget(Destxt, 0, 1, 1, 3);
    g->addWidget(caption(w, QStringLiteral("Serial no.")), 0, 4);
    g->addWidget(Serialnotxt, 0, 5, 1, 2);
    g->addWidget(caption(w, QStringLiteral("نوع الجهاز")), 1, 0);
    g->addWidget(Devtxt, 1, 1);
    g->addWidget(ownerButton7, 1, 2);
    g->addWidget(caption(w, QStringLiteral("الموديل")), 1, 3);
    g->addWidget(Modeltxt, 1, 4);
    g->addWidget(ownerButton9, 1, 5);
    g->addWidget(ownerButton6, 1, 6);
    g->addWidget(caption(w, QStringLiteral("الحالة العامة")), 2, 0);
    g->addWidget(Statustxt, 2, 1);
    g->addWidget(WorkOPT, 2, 3);
    g->addWidget(NoWorkOPT, 2, 4);
    g->addWidget(caption(w, QStringLiteral("الفحص المبدئي / المشكلة")), 3, 0);
    g->addWidget(Problemtxt, 3, 1, 1, 6);
    g->addWidget(caption(w, QStringLiteral("الاصلاحات")), 4, 0);
    g->addWidget(Mainttxt, 4, 1, 1, 6);
    g->addWidget(caption(w, QStringLiteral("ملاحظات")), 5, 0);
    g->addWidget(Commenttxt, 5, 1, 1, 6);
    g->addWidget(caption(w, QStringLiteral("خدمات اضافية")), 6, 0);
    g->addWidget(InstallWinchk, 6, 1);
    g->addWidget(InstallWintxt, 6, 2, 1, 2);
    g->addWidget(InstallProgchk, 6, 4);
    g->addWidget(InstallProgtxt, 6, 5, 1, 2);
    // toggled fires for a tick set in code as well, so loading a card opens the right detail boxes
    // without further calls.
    for (auto [check, detail] : {std::pair{InstallWinchk, InstallWintxt}, std::pair{InstallProgchk, InstallProgtxt}})
        connect(check, &QCheckBox::toggled, detail, &QWidget::setEnabled);
    return w;
}

// One index ties four things together: the column table, partChecks, partTexts and the parts of a
// RepairCard. A change in the order of the table moves what is stored and shown at each place.
QWidget* MaintFrm::buildAccessories() {
    Frame2 = makeNamed<QFrame>(this, "Frame2");
    Frame2->setFrameShape(QFrame::StyledPanel);
    auto* g = new QGridLayout(Frame2);
    const auto& columns = componentColumns();
    for (size_t i = 0; i < columns.size(); ++i) {
        partChecks[i] = tick(Frame2, columns[i].flag, QLatin1String(columns[i].caption));
        partTexts[i] = box(Frame2, columns[i].text);
        // Disabled by hand, because a check box that starts unticked sends no toggled signal.
        partTexts[i]->setEnabled(false);
        connect(partChecks[i], &QCheckBox::toggled, partTexts[i], &QWidget::setEnabled);
        g->addWidget(partChecks[i], int(i), 0);
        g->addWidget(partTexts[i], int(i), 1);
    }
    CHAchk = tick(Frame2, "CHAchk", QStringLiteral("شاحن"));
    Batchk = tick(Frame2, "Batchk", QStringLiteral("بطارية"));
    CABLEchk = tick(Frame2, "CABLEchk", QStringLiteral("كابل باور"));
    MASAchk = tick(Frame2, "MASAchk", QStringLiteral("ناقص مسامير"));
    auto* row = new QHBoxLayout;
    for (QCheckBox* c : {CHAchk, Batchk, CABLEchk, MASAchk}) row->addWidget(c);
    // The row after the last part, as the parts fill rows 0 to size - 1.
    g->addLayout(row, int(columns.size()), 0, 1, 2);
    Frame2->hide();
    return Frame2;
}

QWidget* MaintFrm::buildMoney() {
    auto* w = new QWidget(this);
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    const int numbers = BoxRules::SelectOnFocus | BoxRules::DigitsOnly;
    Amounttxt = box(w, "Amounttxt", numbers | BoxRules::Colour);
    Paytxt = box(w, "Paytxt", numbers);
    Remtxt = box(w, "Remtxt", numbers);
    // The remainder is worked out from the cost and the payment, so it is not typed.
    Remtxt->setReadOnly(true);
    PayedChk = tick(w, "PayedChk", QStringLiteral("تم الدفع"));
    DelChk = tick(w, "DelChk", QStringLiteral("تم التسليم"));
    ownerButton2 = captionButton(w, "ownerButton2", QStringLiteral("<"));
    ownerButton2->hide();
    g->addWidget(caption(w, QStringLiteral("التكلفة :")), 0, 0);
    g->addWidget(Amounttxt, 0, 1);
    g->addWidget(caption(w, QStringLiteral("المدفوع :")), 0, 2);
    g->addWidget(Paytxt, 0, 3);
    g->addWidget(caption(w, QStringLiteral("الباقي:")), 0, 4);
    g->addWidget(Remtxt, 0, 5);
    g->addWidget(PayedChk, 1, 1);
    g->addWidget(DelChk, 1, 3);

    // The payment panel is built and never shown: a save stores what the load put into it.
    PaymentFrm = makeNamed<QGroupBox>(w, "PaymentFrm");
    auto* p = new QGridLayout(PaymentFrm);
    Paymenttxt = list(PaymentFrm, "Paymenttxt");
    Numbertxt = box(PaymentFrm, "Numbertxt");
    Banktxt = box(PaymentFrm, "Banktxt");
    DTCheck = MakePeriodPicker(PaymentFrm, "DTCheck");
    p->addWidget(caption(PaymentFrm, QStringLiteral("طريقة الدفع")), 0, 0);
    p->addWidget(Paymenttxt, 0, 1);
    p->addWidget(caption(PaymentFrm, QStringLiteral("الرقم")), 1, 0);
    p->addWidget(Numbertxt, 1, 1);
    p->addWidget(caption(PaymentFrm, QStringLiteral("البنك")), 2, 0);
    p->addWidget(Banktxt, 2, 1);
    p->addWidget(caption(PaymentFrm, QStringLiteral("تاريخ الاستحقاق")), 3, 0);
    p->addWidget(DTCheck, 3, 1);
    PaymentFrm->hide();
    g->addWidget(PaymentFrm, 2, 0, 1, 6);

    // textChanged also fires when code fills a box. Whoever writes all three amounts must
    // therefore write the remainder last, or it is worked out anew over the value written.
    connect(Amounttxt, &QLineEdit::textChanged, this, [this] { showRemaining(); });
    connect(Paytxt, &QLineEdit::textChanged, this, [this] { showRemaining(); });
    // Leaving the cost box reformats it.
    docform::onLeaving(Amounttxt, [this] { validateCost(); });
    // activated comes only from the user's choice; code that sets the index calls Paymenttxt_Click
    // itself.
    connect(Paymenttxt, &QComboBox::activated, this, [this] { Paymenttxt_Click(); });
    return w;
}

QWidget* MaintFrm::buildNewCustomer() {
    Frame10 = makeNamed<QFrame>(this, "Frame10");
    Frame10->setFrameShape(QFrame::StyledPanel);
    auto* g = new QGridLayout(Frame10);
    CNametxt = box(Frame10, "CNametxt");
    Mobiletxt = box(Frame10, "Mobiletxt");
    Addresstxt = box(Frame10, "Addresstxt");
    ownerButton35 = button(Frame10, "ownerButton35", QStringLiteral("حفظ"));
    ownerButton36 = button(Frame10, "ownerButton36", QStringLiteral("إخفاء"));
    g->addWidget(caption(Frame10, QStringLiteral("تسجيل عميل جديد")), 0, 0, 1, 2);
    g->addWidget(caption(Frame10, QStringLiteral("الاسم")), 1, 0);
    g->addWidget(CNametxt, 1, 1);
    g->addWidget(caption(Frame10, QStringLiteral("جوال")), 2, 0);
    g->addWidget(Mobiletxt, 2, 1);
    g->addWidget(caption(Frame10, QStringLiteral("العنوان")), 3, 0);
    g->addWidget(Addresstxt, 3, 1);
    g->addWidget(ownerButton35, 4, 0);
    g->addWidget(ownerButton36, 4, 1);
    Frame10->hide();
    return Frame10;
}

QWidget* MaintFrm::buildSales() {
    auto* w = new QWidget(this);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    FG = makeNamed<QTableWidget>(w, "FG");
    FG->verticalHeader()->hide();
    FG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FG->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->addWidget(FG, 1);
    auto* total = new QHBoxLayout;
    total->addWidget(caption(w, QStringLiteral("اجمالي المبيعات :")));
    TSlbl = makeNamed<QLabel>(w, "TSlbl");
    holdLongestText(TSlbl, kLargestAmountText);
    total->addWidget(TSlbl, 1);
    ownerButton12 = button(w, "ownerButton12", QStringLiteral("عرض فاتورة المبيعات"));
    total->addWidget(ownerButton12);
    v->addLayout(total);
    FG->setToolTip(QStringLiteral("انقر على السجل لعرض التفاصيل "));
    Frame4 = makeNamed<QFrame>(w, "Frame4");
    auto* f = new QVBoxLayout(Frame4);
    ownerButton11 = captionButton(Frame4, "ownerButton11", QStringLiteral("X"));
    ownerButton11->setFixedSize(24, 22);
    f->addWidget(ownerButton11, 0, Qt::AlignLeft);
    FG2 = makeNamed<QTableWidget>(Frame4, "FG2");
    FG2->verticalHeader()->hide();
    FG2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    f->addWidget(FG2);
    // The row is passed counted from 1, the same count that RowIds uses.
    connect(FG, &QTableWidget::cellClicked, this, [this](int row, int) { guarded([&] { FG_Click(row + 1); }); });
    connect(ownerButton11, &OwnerButton::Click, this, [this] { ownerButton11_Click(); });
    connect(ownerButton12, &OwnerButton::Click, this, [this] { guarded([&] { ownerButton12_Click(); }); });
    Frame4->hide();
    v->addWidget(Frame4, 1);
    // Lays out the sold lines once their grid exists; the invoice grid gets its layout at each
    // load.
    FG2Order();
    return w;
}

// Beside its own row this connects the controls of other sections, so those must have been built
// before it. Handlers that may reach the database go through guarded; those that only show, hide
// or close are connected directly.
QWidget* MaintFrm::buildButtons() {
    auto* w = new QWidget(this);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    SaveBut = button(w, "SaveBut", QStringLiteral("حفظ"));
    NewBut = button(w, "NewBut", QStringLiteral("جديد"));
    ownerButton8 = button(w, "ownerButton8", QStringLiteral("طباعة"));
    ownerButton10 = button(w, "ownerButton10", QStringLiteral("مبيعات"));
    ownerButton4 = button(w, "ownerButton4", QStringLiteral("خروج"));
    LogOffBut = makeNamed<QPushButton>(w, "LogOffBut");
    LogOffBut->setText(QStringLiteral("Log off"));
    LogOffBut->hide();
    ExportFrm = makeNamed<QFrame>(w, "ExportFrm");
    ExportFrm->setFrameShape(QFrame::StyledPanel);
    auto* e = new QHBoxLayout(ExportFrm);
    // The two print buttons sit in the row at their full size; the frame adds only its line.
    e->setContentsMargins(1, 1, 1, 1);
    e->setSpacing(2);
    PrintBut = button(ExportFrm, "PrintBut", QStringLiteral("طباعة 1"));
    ownerButton1 = button(ExportFrm, "ownerButton1", QStringLiteral("طباعة 2"));
    e->addWidget(PrintBut);
    e->addWidget(ownerButton1);
    ExportFrm->hide();
    // Opening the print choice moves neither مبيعات nor خروج.
    QSizePolicy keep = ExportFrm->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    ExportFrm->setSizePolicy(keep);
    for (QWidget* b : std::initializer_list<QWidget*>{SaveBut, NewBut, ownerButton8, ExportFrm, ownerButton10, ownerButton4})
        h->addWidget(b);
    h->addStretch(1);
    // The legend of the function keys.
    const QStringList legends = {QStringLiteral("مساعدة"), QStringLiteral("عميل نقدي"), QStringLiteral("العملاء"),
                                 QStringLiteral("حفظ"), QStringLiteral("طباعة"), QStringLiteral("Log off")};
    // The position gives the key: the first legend is F1 and the sixth F6, the same order as in
    // ShortCutKey.
    for (int i = 0; i < legends.size(); ++i) {
        auto* l = new QLabel(QStringLiteral("F%1\n%2").arg(i + 1).arg(legends[i]), w);
        l->setAlignment(Qt::AlignCenter);
        h->addWidget(l);
    }

    connect(SaveBut, &OwnerButton::Click, this, [this] { guarded([&] { SaveBut_Click(); }); });
    connect(NewBut, &OwnerButton::Click, this, [this] {
        // New throws away what the boxes hold, so the question about unsaved edits comes before
        // it.
        guarded([&] {
            if (DocumentEdits::mayReplace(this)) NewBut_Click();
        });
    });
    connect(ownerButton8, &OwnerButton::Click, this, [this] { ownerButton8_Click(); });
    connect(ownerButton10, &OwnerButton::Click, this, [this] { guarded([&] { ownerButton10_Click(); }); });
    connect(ownerButton1, &OwnerButton::Click, this, [this] { guarded([&] { ownerButton1_Click(); }); });
    connect(PrintBut, &OwnerButton::Click, this, [this] { guarded([&] { PrintBut_Click(); }); });
    connect(ownerButton4, &OwnerButton::Click, this, [this] { ownerButton4_Click(); });
    connect(LogOffBut, &QPushButton::clicked, this, [this] { guarded([&] { LogOffBut_Click(); }); });
    connect(ownerButton5, &OwnerButton::Click, this, [this] { guarded([&] { ownerButton5_Click(); }); });
    connect(ownerButton25, &OwnerButton::Click, this, [this] { guarded([&] { ownerButton25_Click(); }); });
    connect(ownerButton34, &OwnerButton::Click, this, [this] { ownerButton34_Click(); });
    connect(ownerButton35, &OwnerButton::Click, this, [this] { guarded([&] { ownerButton35_Click(); }); });
    connect(ownerButton36, &OwnerButton::Click, this, [this] { ownerButton36_Click(); });
    connect(ownerButton7, &OwnerButton::Click, this, [this] { guarded([&] { ownerButton7_Click(); }); });
    connect(ownerButton9, &OwnerButton::Click, this, [this] { guarded([&] { ownerButton9_Click(); }); });
    connect(ownerButton6, &OwnerButton::Click, this, [this] { ownerButton6_Click(); });
    connect(Devtxt, &QComboBox::activated, this, [this] { guarded([&] { Devtxt_Click(); }); });
    // A pick, a typed name that equals an entry, or the form's own choice of an entry.
    connect(Nametxt, &EntryList::entrySelected, this, [this] { guarded([&] { Nametxt_Click(); }); });
    return w;
}

// Only F1 to F6 are taken from these controls, and only when ShortCutKey acts on them; other keys
// stay with the control that has the focus.
void MaintFrm::bindKeys() {
    // The keys of these controls reach the form's key routine; a function key it acts on stops there.
    docform::forwardFunctionKeys(this,
                                 {Amounttxt, Commenttxt, Destxt, Mainttxt, Nametxt, Nametxt->lineEdit(), Problemtxt, DelChk,
                                  PayedChk, ownerButton4, ownerButton5, ownerButton8, SaveBut, NewBut},
                                 [this](int key) { return key >= Qt::Key_F1 && key <= Qt::Key_F6 && ShortCutKey(key); });
}

void MaintFrm::keyPressEvent(QKeyEvent* event) {
    // The form's own keys count only while no control holds the focus.
    QWidget* focus = focusWidget();
    if ((!focus || focus == this) && ShortCutKey(event->key())) return;
    QWidget::keyPressEvent(event);
}

// ---- load ----

void MaintFrm::Form_Load() {
    Session& s = session();
    try {
        // When the window cannot be placed, the load ends here, before any box is filled.
        CenterChildWithoutClose(this);
    } catch (const std::exception& e) {
        Platform::instance().message(failureDescription(e), kDefaultTitle, MsgIcon::Critical);
        return;
    }
    // The form keeps what it was opened with.
    editMode_ = s.MaintEditMode == -1 ? -1 : 0;
    // Only -1 opens a stored card; any other mode starts a new one with id 0. Both values are
    // copied from the session because another window may change it while this form is open, and
    // the save must still reach this card.
    openedId_ = editMode_ == -1 ? s.MaintOpenId : 0;
    oldChequeNo_.clear();
    RepairStore store(db());
    // Each read has its own guard, so one failure shows its message and the rest of the form is
    // still prepared. For a stored card this number is replaced in loadCard.
    guarded([&] { ReceNotxt->setText(store.nextCardNumber()); });
    guarded([&] { customers_->reset(); });
    s.SelectedPartyId = 0;
    // Stays 0 until a stored card is loaded or a new one saved; saleSaved ignores sales while it
    // is 0.
    s.CurrentMaintId = 0;
    CustAddresstxt->clear();
    CustTeltxt->clear();
    s.SaleFromMaint = false;
    // Opened again by a save, or by FillFG when the card already has sales.
    ownerButton10->setEnabled(false);

    const QDate today = Platform::instance().today();
    DTReceive->setDate(today);
    DTDel->setDate(today);
    for (QLineEdit* b : {refnotxt, Destxt, Serialnotxt}) b->clear();
    Problemtxt->clear();
    // The remainder is last in the list because writing the other two works it out through
    // textChanged.
    for (QLineEdit* b : {Amounttxt, Paytxt, Remtxt}) b->setText(kZero);
    Mainttxt->clear();
    Commenttxt->clear();

    PayedChk->setChecked(false);
    DelChk->setChecked(false);
    PaymentFrm->hide();
    Frame10->hide();
    fillFixed(Paymenttxt, repairPayKindTexts());
    // Filling the list sends no activated signal, so the cheque boxes are set to match the first
    // kind by hand.
    Paymenttxt_Click();
    Numbertxt->clear();
    Banktxt->clear();
    DTCheck->setDate(today);

    PrintBut->setEnabled(false);
    SaveBut->setEnabled(true);

    guarded([&] {
        // Blocked while the list is rebuilt, since clear and the first addItem change the current
        // index. Each entry carries its id, and the placeholder carries 0.
        const QSignalBlocker block(Devtxt);
        Devtxt->clear();
        Devtxt->addItem(kChoosePlaceholder, 0);
        for (const NamedRow& e : store.deviceTypes()) Devtxt->addItem(e.name, e.id);
    });
    // Entry 0 asks the store for no models, so this needs no guard.
    selectDeviceEntry(0);
    {
        const QSignalBlocker block(Modeltxt);
        Modeltxt->clear();
        Modeltxt->addItem(kChoosePlaceholder, 0);
        Modeltxt->setCurrentIndex(0);
    }
    // Filled after selectDeviceEntry, which also resets the status list. On the first load that
    // list is still empty there, and its index becomes -1 until this line.
    fillFixed(Statustxt, devStatusTexts());
    fillFixed(CardStatustxt, cardStatusTexts());

    clearAccessories();
    WorkOPT->setChecked(true);
    InstallWinchk->setChecked(false);
    InstallProgchk->setChecked(false);
    InstallWintxt->clear();
    InstallProgtxt->clear();

    // The empty layout comes before loadCard, which fills this grid with the card's sales; after
    // it, the rows would be wiped.
    FGOrder();
    // Runs over boxes that already hold the defaults of a new card, so a value the card lacks,
    // such as an invalid date, keeps its default.
    if (editMode_ == -1) loadCard(openedId_);
    // Needs the final number in ReceNotxt, which loadCard may have replaced.
    DrawCardBarcode(QStringLiteral("39"));
    // What the opening wrote into the boxes is no change of the user's.
    editMode_ == -1 ? edits_->stored() : edits_->startNew();
}

void MaintFrm::loadCard(qint64 id) {
    Session& s = session();
    // Set before the boxes are filled, because FillFG below reads the card's id from the session.
    s.CurrentMaintId = id;
    RepairStore store(db());
    std::optional<RepairCard> found;
    // A failed read and a missing card both leave this empty, and the boxes then keep the defaults
    // from Form_Load.
    guarded([&] { found = store.read(id); });
    if (found) {
        const RepairCard& c = *found;
        ReceNotxt->setText(c.InvNo);
        guarded([&] {
            if (const auto customer = store.customer(c.CustomerId)) {
                s.SelectedPartyId = customer->id;
                writeCustomerName(customer->name, customer->id);
            } else if (c.CustomerId != 0) {
                // A customer deleted since stays the card's, under the name of a deleted one.
                customers_->hold(c.CustomerId, StoredGonePartyName(PickedParty::Customer, c.CustomerId));
            }
        });
        // By id: two types or models of one name are the card's own one.
        if (c.Device != 0)
            if (const int entry = Devtxt->findData(c.Device); entry > 0) selectDeviceEntry(entry);
        // Must follow the device type: choosing that refills the models and resets the status and
        // the accessories. For the same reason the status and the parts are written further down.
        // A model no longer in the list is not found, and the placeholder stays.
        if (c.DevModel != 0)
            if (const int entry = Modeltxt->findData(c.DevModel); entry > 0) Modeltxt->setCurrentIndex(entry);
        // A stored status outside the list keeps the first entry instead of giving an index the
        // list does not have.
        if (int(c.devStatus) >= 0 && int(c.devStatus) < Statustxt->count()) Statustxt->setCurrentIndex(int(c.devStatus));
        if (int(c.cardStatus) >= 0 && int(c.cardStatus) < CardStatustxt->count())
            CardStatustxt->setCurrentIndex(int(c.cardStatus));
        if (c.ReceiveDate.isValid()) DTReceive->setDate(c.ReceiveDate);
        if (c.DelevaryDate.isValid()) DTDel->setDate(c.DelevaryDate);
        refnotxt->setText(c.refno);
        Destxt->setText(c.Des);
        Serialnotxt->setText(c.SerialNo);
        Problemtxt->setPlainText(c.Problem);
        Amounttxt->setText(c.Amount.toString());
        Paytxt->setText(c.Pay.toString());
        // Written after the cost and the payment, both of which set this box through
        // showRemaining, so the stored remainder is the one that stays.
        Remtxt->setText(c.Rem.toString());
        Mainttxt->setPlainText(c.Maint);
        Commenttxt->setPlainText(c.Comment);
        // Guarded on its own, so that failing to read the sales does not stop the rest of the card
        // from loading.
        guarded([&] { FillFG(); });
        for (size_t i = 0; i < c.parts.size(); ++i) {
            partChecks[i]->setChecked(c.parts[i].checked);
            partTexts[i]->setText(c.parts[i].text);
        }
        CHAchk->setChecked(c.CHAchk);
        Batchk->setChecked(c.Batchk);
        CABLEchk->setChecked(c.CABLEchk);
        MASAchk->setChecked(c.MASAchk);
        if (c.WorkORNo == int(WorkState::DoesNotWork))
            NoWorkOPT->setChecked(true);
        else
            WorkOPT->setChecked(true);
        InstallWinchk->setChecked(c.installWin.checked);
        InstallWintxt->setText(c.installWin.text);
        InstallProgchk->setChecked(c.installProg.checked);
        InstallProgtxt->setText(c.installProg.text);
        if (c.Payed) {
            PayedChk->setChecked(true);
            const int kind = int(c.payKind);
            // A kind outside the list keeps the entry set by Form_Load.
            if (kind >= 0 && kind < Paymenttxt->count()) Paymenttxt->setCurrentIndex(kind);
            // Opens or closes the cheque boxes for the kind just set, as setting the index does
            // not call it.
            Paymenttxt_Click();
            if (c.payKind == RepairPayKind::Cheque) {
                Numbertxt->setText(c.CheckNo);
                Banktxt->setText(c.Bank);
                if (c.CheckDue.isValid()) DTCheck->setDate(c.CheckDue);
                // The number as stored, before the user can change it. An update passes it to the
                // store beside the new one.
                oldChequeNo_ = c.CheckNo;
            }
        } else {
            PayedChk->setChecked(false);
            Paymenttxt->setCurrentIndex(0);
            Paymenttxt_Click();
            Numbertxt->clear();
            Banktxt->clear();
            DTCheck->setDate(Platform::instance().today());
        }
        s.OldChequeNo = oldChequeNo_;
        DelChk->setChecked(c.DelChk);
    }
    PrintBut->setEnabled(true);
    SaveBut->setEnabled(true);
}

bool MaintFrm::Form_QueryUnload() {
    return edits_->mayLeave();
}

// Resets what this form put in the session. With the mode at 0, the next opening starts a new card
// unless its caller sets the mode and the id again.
void MaintFrm::Form_Unload() {
    Session& s = session();
    s.SelectedPartyId = 0;
    s.CurrentMaintId = 0;
    s.MaintEditMode = 0;
}

void MaintFrm::FGOrder() {
    // clear removes the header texts as well, so they are set again below. One blank row stays, in
    // a disabled grid.
    FG->clear();
    FG->setColumnCount(2);
    FG->setRowCount(1);
    FG->setHorizontalHeaderLabels({QStringLiteral("رقم الفاتورة"), QStringLiteral("الإجمالي")});
    FG->setColumnWidth(0, twips(1500));
    FG->setColumnWidth(1, twips(1700));
    FG->setEnabled(false);
    TSlbl->setText(QStringLiteral("0.00"));
}

void MaintFrm::FillFG() {
    // Read before the grid is emptied, so a failing query leaves the old rows standing.
    const std::vector<LinkedSale> sales = RepairStore(db()).linkedSales(session().CurrentMaintId);
    FGOrder();
    if (sales.empty()) return;
    FG->setRowCount(int(sales.size()));
    // One place more than there are sales, with index 0 unused, so a grid row counted from 1 is
    // also the index here.
    RowIds.assign(sales.size() + 1, 0);
    Currency total;
    for (size_t i = 0; i < sales.size(); ++i) {
        const LinkedSale& sale = sales[i];
        // A linked sale that is no longer stored leaves its row blank with id 0 and adds nothing.
        // Of three sales of 100, a gone one and 50, rows 1 and 3 are filled and the total is 150.
        if (!sale.exists) continue;
        RowIds[i + 1] = sale.id;
        FG->setItem(int(i), 0, new QTableWidgetItem(sale.number));
        FG->setItem(int(i), 1, new QTableWidgetItem(sale.net));
        // Converted to Currency one by one, so the sum adds money values and not raw doubles.
        total += Currency::fromDouble(ParseAmount(sale.net));
    }
    FG->setEnabled(true);
    ownerButton10->setEnabled(true);
    TSlbl->setText(total.toString());
}

void MaintFrm::saleSaved(qint64 invoiceId, qint64 repairCardId) {
    const qint64 card = session().CurrentMaintId;
    // No card is stored yet, so no sale can belong to it.
    if (card == 0) return;
    // The card's own sale, or an edit of an invoice it lists: its grid and total follow at once.
    const bool listed = std::find(RowIds.begin(), RowIds.end(), invoiceId) != RowIds.end();
    if (repairCardId == card || listed) guarded([&] { FillFG(); });
}

void MaintFrm::FG_Click(int gridRow) {
    // 0 is the no-row value of the count from 1.
    if (gridRow <= 0) return;
    const QTableWidgetItem* cell = FG->item(gridRow - 1, 0);
    RepairStore store(db());
    // The invoice is looked up by the number shown in the cell, not through RowIds. A blank row
    // passes an empty text.
    const std::optional<qint64> invoice = store.saleByNumber(cell ? cell->text() : QString());
    // Clears the lines of the invoice shown before, also when this one is not found.
    FG2Order();
    if (!invoice) return;
    const std::vector<SoldLine> lines = store.soldLines(*invoice);
    FG2->setRowCount(0);
    // The frame is opened only further down, so an invoice without lines does not bring it up.
    if (lines.empty()) return;
    FG2->setRowCount(int(lines.size()));
    const QBrush cyan(QColor(0, 255, 255));
    for (size_t k = 0; k < lines.size(); ++k) {
        // Five cells in the column order that FG2Order sets up; the line number starts at 1.
        const QStringList cells = {QString::number(k + 1), lines[k].product, lines[k].quantity, lines[k].price,
                                   FormatAmount(lines[k].total)};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setBackground(cyan);
            FG2->setItem(int(k), c, item);
        }
    }
    FG2->setEnabled(true);
    Frame4->show();
}

void MaintFrm::ownerButton11_Click() { Frame4->hide(); }

void MaintFrm::ownerButton12_Click() {
    const int row = FG->currentRow() + 1;
    // Without a current row currentRow is -1, which makes row 0 here. Id 0 marks a blank row,
    // whose sale is gone.
    if (row <= 0 || size_t(row) >= RowIds.size() || RowIds[row] == 0) return;
    // The sales form's own path for editing: it loads the invoice also when it is already open.
    runNamedCommand(QStringLiteral("SellComputerFrm"), RowIds[row]);
}

void MaintFrm::ownerButton10_Click() {
    session().SaleFromMaint = true;
    SellComputerFrm& sales = forms().form<SellComputerFrm>();
    // The link names this card, whatever card the process-wide value names when the sale is saved.
    sales.sellForRepairCard(openedId_);
    // The same sales form may be reached again, and a unique connection keeps a second press from
    // delivering each saved sale twice. Qt can check this only for member functions, so a lambda
    // would not do here.
    connect(&sales, &SellComputerFrm::saleSaved, this, &MaintFrm::saleSaved, Qt::UniqueConnection);
    // The id is used when there is one, since two customers may share a name. The text serves only
    // when the box names no known customer.
    if (customerId() != 0)
        sales.customer().selectCustomerById(customerId());
    else
        sales.customer().selectCustomerByName(Nametxt->currentText());
    forms().show(&sales, ShowMode::Child);
    FillFG();
}

void MaintFrm::ownerButton1_Click() {
    // Closes the print choice first, so it is hidden while the ticket prints.
    ExportFrm->hide();
    // The card as stored, the one this form shows.
    PrintRepairTicket(session().CurrentMaintId);
}

void MaintFrm::PrintBut_Click() {
    ExportFrm->hide();
    MaintPrntFrm& options = forms().form<MaintPrntFrm>();
    // The options window gets its card before it is shown; show is modal, so a later call would
    // come too late.
    options.setCard(session().CurrentMaintId);
    forms().show(&options, ShowMode::Modal);
}

void MaintFrm::FG2Order() {
    FG2->clear();
    FG2->setColumnCount(5);
    FG2->setRowCount(1);
    FG2->setHorizontalHeaderLabels({QStringLiteral("م"), QStringLiteral("الصنف"), QStringLiteral("الكمية"),
                                    QStringLiteral("السعر"), QStringLiteral("الإجمالي")});
    // Widths in twips, one for each of the five headers above and in their order.
    const int widths[] = {300, 1300, 600, 900, 1000};
    for (int c = 0; c < 5; ++c) FG2->setColumnWidth(c, twips(widths[c]));
    FG2->setEnabled(false);
}

void MaintFrm::DrawCardBarcode(const QString& kind) {
    // The same 481 x 121 as picBarCode, so the picture fills the label without scaling.
    barcode_ = QImage(481, 121, QImage::Format_RGB32);
    barcode_.fill(palette().color(QPalette::Base));
    QString text = ReceNotxt->text();
    const QString path = programFolder() + QLatin1Char('/') + kBarcodeFileName;
    if (!DrawBarcode(kind, text, barcode_, 2, 60, 20, 20)) {
        // No picture of another number may stand in for this card's.
        qCWarning(lcRepairCard) << "the card number" << ReceNotxt->text() << "draws no barcode";
        // The file keeps one name for whichever card is open, so the last card's picture would
        // otherwise remain on disk.
        QFile::remove(path);
        return;
    }
    picBarCode->setPixmap(QPixmap::fromImage(barcode_));
    // A failed write is only logged; the label already has its picture by then.
    if (!barcode_.save(path, "BMP")) qCWarning(lcRepairCard) << "cannot write" << path;
}

// ---- lists ----

qint64 MaintFrm::customerId() const { return customers_->shownId(); }

void MaintFrm::writeCustomerName(const QString& name, qint64 id) {
    // The entry of that id: of two customers of one name, the one chosen.
    if (id != 0 && customers_->choose(id)) return;
    // The id is known but the list has no such entry, for example a customer who is not active. He
    // is held under the name given, so the card keeps his id.
    if (id != 0) return customers_->hold(id, name);
    // Without an id only the text is shown, and SaveBut_Click refuses a card whose customer has no
    // id.
    customers_->showWithoutParty(name);
}

void MaintFrm::Nametxt_Click() {
    const int entry = Nametxt->selectedEntry();
    // A typed name that equals no entry: address and mobile stay as they are.
    if (entry < 0) return;
    // The first entry stands for no customer, so his details are cleared.
    if (entry == 0) {
        CustAddresstxt->clear();
        CustTeltxt->clear();
        return;
    }
    const qint64 id = Nametxt->selectedId();
    session().SelectedPartyId = id;
    // Looked up by id, so the details are right even where two customers share a name. A customer
    // not found leaves both boxes unchanged.
    if (const auto row = RepairStore(db()).customer(id)) {
        CustAddresstxt->setText(row->address);
        CustTeltxt->setText(row->mobile);
    }
}

// Setting an index in code does not emit activated, so the handler is called by hand. It runs even
// when the index stays the same, which makes this also the way to reset models, status and
// accessories.
void MaintFrm::selectDeviceEntry(int entry) {
    {
        const QSignalBlocker block(Devtxt);
        Devtxt->setCurrentIndex(entry);
    }
    Devtxt_Click();
}

void MaintFrm::clearAccessories() {
    for (size_t i = 0; i < partChecks.size(); ++i) {
        // Taking the tick away also disables the text beside it through toggled; clearing the text
        // is separate, as a disabled box keeps its content.
        partChecks[i]->setChecked(false);
        partTexts[i]->clear();
    }
    for (QCheckBox* c : {CHAchk, Batchk, CABLEchk, MASAchk}) c->setChecked(false);
}

void MaintFrm::fillModels(qint64 deviceType) {
    // Holds to the end of the method, so nobody hears of the half-built list.
    const QSignalBlocker block(Modeltxt);
    Modeltxt->clear();
    Modeltxt->addItem(kChoosePlaceholder, 0);
    // Type 0 means none chosen and leaves only the placeholder, without asking the store.
    if (deviceType != 0)
        for (const NamedRow& e : RepairStore(db()).models(deviceType)) Modeltxt->addItem(e.name, e.id);
    Modeltxt->setCurrentIndex(0);
}

void MaintFrm::Devtxt_Click() {
    const int entry = Devtxt->currentIndex();
    if (entry < 0) return;
    // What follows depends on the type: the models are read anew, and status and accessories go
    // back to their start. Code that fills a card must therefore choose the type first.
    fillModels(entry > 0 ? Devtxt->itemData(entry).toLongLong() : 0);
    // An empty list has no entry 0, so its index becomes -1.
    Statustxt->setCurrentIndex(Statustxt->count() > 0 ? 0 : -1);
    clearAccessories();
    // Goes by the place in the list, not by the id: types 1 and 2 show the button for the
    // accessories, the third and later hide it. The placeholder leaves the button as it was. A new
    // order of the types would change which ones have accessories.
    if (entry > 0) ownerButton6->setVisible(entry <= 2);
}

void MaintFrm::Paymenttxt_Click() {
    // Compares a list index with an enum value, so the payment texts must stand in the enum's
    // order.
    const bool cheque = Paymenttxt->currentIndex() == int(RepairPayKind::Cheque);
    for (QWidget* w : std::initializer_list<QWidget*>{Numbertxt, Banktxt, DTCheck}) w->setEnabled(cheque);
}

void MaintFrm::NewBut_Click() {
    // Must come before Form_Load, which reads the mode; left at -1, the same stored card would be
    // loaded again.
    session().MaintEditMode = 0;
    Form_Load();
}

// ---- amounts ----

void MaintFrm::showRemaining() {
    const Currency paid = Currency::fromDouble(ParseAmount(Paytxt->text()));
    const Currency cost = Currency::fromDouble(ParseAmount(Amounttxt->text()));
    // Paid minus cost, so a card still owing shows a negative amount: 150 paid on a cost of 200
    // gives -50.
    Remtxt->setText((paid - cost).toString());
}

void MaintFrm::validateCost() {
    // The range is checked before formatting. On refusal the typed text stays in the box and the
    // focus returns to it for correction.
    if (!ParseCurrencyAmount(Amounttxt->text())) {
        refuse(AmountOutOfRangeMessage(), Amounttxt);
        return;
    }
    // Writing the formatted text may fire textChanged, which works out the remainder again.
    Amounttxt->setText(FormatAmount(ParseAmount(Amounttxt->text())));
}

void MaintFrm::refuse(const QString& text, QWidget* focus) {
    Platform::instance().message(text, kDefaultTitle, MsgIcon::Critical);
    if (focus) focus->setFocus();
}

// ---- save ----

RepairCard MaintFrm::cardFromForm() const {
    RepairCard c;
    c.InvNo = ReceNotxt->text();
    c.refno = refnotxt->text();
    // The id comes from the customer choice and not from the name, which need not be unique. The
    // name beside it is the text as shown.
    c.CustomerId = customerId();
    c.customerName = Nametxt->currentText();
    // The placeholder and an empty list both give 0, the value that loadCard takes as no type.
    c.Device = Devtxt->currentIndex() > 0 ? Devtxt->currentData().toLongLong() : 0;
    c.DevModel = Modeltxt->currentIndex() > 0 ? Modeltxt->currentData().toLongLong() : 0;
    // With no entry the index is -1, which becomes 0 so that the cast never sees a negative value.
    c.devStatus = DevStatus(qMax(0, Statustxt->currentIndex()));
    c.cardStatus = CardStatus(qMax(0, CardStatustxt->currentIndex()));
    c.ReceiveDate = DTReceive->date();
    c.DelevaryDate = DTDel->date();
    const QTime now = Platform::instance().now().time();
    // Cuts the time to whole seconds: 14:05:09.730 becomes 14:05:09.
    c.MTime = QTime(now.hour(), now.minute(), now.second());
    c.Payed = PayedChk->isChecked();
    // Payment kind, number, bank and date are taken whether or not the card is ticked as paid; the
    // tick itself travels in Payed.
    c.payKind = RepairPayKind(qMax(0, Paymenttxt->currentIndex()));
    c.CheckNo = Numbertxt->text();
    c.Bank = Banktxt->text();
    c.CheckDue = DTCheck->date();
    c.Des = Destxt->text();
    c.SerialNo = Serialnotxt->text();
    c.Problem = Problemtxt->toPlainText();
    c.Amount = Currency::fromAmountText(Amounttxt->text());
    c.Pay = Currency::fromAmountText(Paytxt->text());
    c.Rem = Currency::fromAmountText(Remtxt->text());
    c.Maint = Mainttxt->toPlainText();
    c.Comment = Commenttxt->toPlainText();
    c.DelChk = DelChk->isChecked();
    // Same index order as in loadCard, so a part returns to the boxes it came from.
    for (size_t i = 0; i < c.parts.size(); ++i) c.parts[i] = {partChecks[i]->isChecked(), partTexts[i]->text()};
    c.CHAchk = CHAchk->isChecked();
    c.Batchk = Batchk->isChecked();
    c.CABLEchk = CABLEchk->isChecked();
    c.MASAchk = MASAchk->isChecked();
    c.installWin = {InstallWinchk->isChecked(), InstallWintxt->text()};
    c.installProg = {InstallProgchk->isChecked(), InstallProgtxt->text()};
    // Works is the fallback: only a marked NoWorkOPT stores the other state, as in loadCard.
    c.WorkORNo = NoWorkOPT->isChecked() ? int(WorkState::DoesNotWork) : int(WorkState::Works);
    c.EmployeeId = session().CurrentStaffId;
    return c;
}

void MaintFrm::SaveBut_Click() {
    const QString noCustomer = QStringLiteral("من فضلك ادخل اسم العميل");
    // The checks run in a fixed order, and the first that fails names its box and takes the focus
    // there. Nothing is written until they have all passed.
    if (Nametxt->currentText().isEmpty()) return refuse(noCustomer, Nametxt);
    if (Devtxt->currentIndex() <= 0) return refuse(QStringLiteral("من فضلك اختر نوع الجهاز"), Devtxt);
    if (Modeltxt->currentIndex() <= 0) return refuse(QStringLiteral("من فضلك اختر موديل الجهاز"), Modeltxt);
    // The first entry counts as no choice and is refused, although loadCard and cardFromForm can
    // carry it.
    if (Statustxt->currentIndex() <= 0) return refuse(QStringLiteral("من فضلك حالة الجهاز عند الاستلام"), Statustxt);
    if (Destxt->text().isEmpty()) return refuse(QStringLiteral("من فضلك ادخل البيان"), Destxt);
    if (Problemtxt->toPlainText().isEmpty())
        return refuse(QStringLiteral("من فضلك ادخل المشكلة المراد اصلاحها"), Problemtxt);
    if (Amounttxt->text().isEmpty()) return refuse(QStringLiteral("من فضلك ادخل القيمة"), Amounttxt);
    // The cost charges this customer: a card naming nobody is refused.
    if (customerId() == 0) return refuse(noCustomer, Nametxt);
    // The cost is checked on leaving its box, but a key can start a save while the focus is still
    // there, and the payment has no check of its own.
    for (QLineEdit* b : {Amounttxt, Paytxt})
        if (!ParseCurrencyAmount(b->text())) return refuse(AmountOutOfRangeMessage(), b);

    Session& s = session();
    // Goes by the mode copied at the load, not by the session, which another window may have
    // changed since.
    const bool isNew = editMode_ != -1;
    // Adding and changing cards are separate rights, so a user may hold one without the other.
    if (!HasRight(s.CurrentStaffId, isNew ? QStringLiteral("Check3_1") : QStringLiteral("Check3_2")))
        return refuse(kRefusedText, nullptr);

    const RepairCard card = cardFromForm();
    RepairStore store(db());
    // A cheque counts only when the card is also ticked as paid; a cheque kind on an unpaid card
    // does not.
    const bool cheque = card.Payed && card.payKind == RepairPayKind::Cheque;
    qint64 id = 0;
    CardUpdate updated = CardUpdate::Missing;
    try {
        // A refusal by the store is caught below and shown at the customer box. Other exceptions
        // pass on to the guarded caller, and the form keeps its mode and its edits.
        if (isNew) id = store.insert(card);
        else updated = store.update(openedId_, card, cheque, oldChequeNo_);
    } catch (const DocumentRefusal& e) {
        return refuse(e.message(), Nametxt);
    }
    if (isNew) {
        Platform::instance().message(QStringLiteral("تم حفظ البيانات"), kDefaultTitle, MsgIcon::Information);
        s.CurrentMaintId = id;
        // Saved means saved: the next save edits this card, as on a card reopened.
        editMode_ = -1;
        // Together with the mode above this turns the next save into an update. Without both,
        // saving twice would store the card twice.
        openedId_ = id;
        // The cheque just stored becomes the old one for the next save.
        if (cheque) oldChequeNo_ = card.CheckNo;
    } else {
        // Returns before the edits are marked as stored, so what the user typed still counts as
        // unsaved.
        if (updated == CardUpdate::Missing) return refuse(kCardGoneText, nullptr);
        if (cheque) oldChequeNo_ = card.CheckNo;
        Platform::instance().message(QStringLiteral("تم تعديل البيانات"), kDefaultTitle, MsgIcon::Information);
    }
    // Comes after the save, so the voucher is opened only for a card that was stored.
    if (card.Payed) {
        DocumentHandOver handOver;
        handOver.caller = isNew ? VoucherCaller::RepairNew : VoucherCaller::RepairEdit;
        handOver.partyName = Nametxt->currentText();
        handOver.partyId = customerId();
        handOver.paidTicked = true;
        // The amount handed over is the payment and not the cost: 150 paid on a cost of 200 opens
        // the voucher with 150.
        handOver.total = FormatAmount(ParseAmount(Paytxt->text()));
        OpenVoucherFor(handOver);
    }
    // Only reached after a successful save; the refusals above return earlier.
    edits_->stored();
    PrintBut->setEnabled(true);
    // While the button is disabled F4 shows a message instead of saving again.
    SaveBut->setEnabled(false);
    ownerButton10->setEnabled(true);
}

// ---- keys ----

bool MaintFrm::ShortCutKey(int key) {
    // The result tells the caller whether the key is used up. F1 does nothing here but still
    // counts as handled, while an unknown key returns false and goes on its usual way.
    switch (key) {
    case Qt::Key_F1: break;
    case Qt::Key_F2:
        guarded([&] {
            // Without the cash customer nothing changes.
            if (const auto cash = RepairStore(db()).customer(kCashCustomerId)) {
                session().SelectedPartyId = kCashCustomerId;
                writeCustomerName(cash->name, cash->id);
            }
        });
        break;
    case Qt::Key_F3: guarded([&] { ownerButton5_Click(); }); break;
    case Qt::Key_F4:
        // The key follows the state of the button, so it cannot save where a click could not.
        if (SaveBut->isEnabled())
            guarded([&] { SaveBut_Click(); });
        else
            refuse(kSaveFirstText, nullptr);
        break;
    // Opens the print choice, and a second press closes it again.
    case Qt::Key_F5: ownerButton8_Click(); break;
    case Qt::Key_F6:
        // The key asks first, as it is easily hit by mistake; the handler itself asks nothing
        // here.
        if (Platform::instance().message(QStringLiteral("Are you sure do you want Log Off?"), QStringLiteral("Log Off"),
                                         MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes)
            guarded([&] { LogOffBut_Click(); });
        break;
    default: return false;
    }
    return true;
}

void MaintFrm::LogOffBut_Click() {
    docform::logOffFrom(this);
}

// ---- customer tools ----

void MaintFrm::ownerButton5_Click() {
    // The box is emptied first, so any text found in it after the picker closes must come from the
    // picker.
    customers_->showWithoutParty(QString());
    qint64 picked = 0;
    {
        // The picker writes the chosen name; the id it hands back chooses the entry, not the name.
        const QSignalBlocker block(Nametxt);
        picked = OpenCustomerPicker(PickerTag::RepairCard);
    }
    // Taken before the reset below, which puts the list back to its start.
    const QString remembered = Nametxt->currentText();
    // A customer added in that window is in the list from now on.
    customers_->readIfStale();
    customers_->reset();
    // An empty text means that nobody was picked, and the box stays reset. Otherwise the id
    // decides which entry is chosen, even if two customers share the name.
    if (!remembered.isEmpty()) writeCustomerName(remembered, picked);
}

void MaintFrm::ownerButton25_Click() {
    // Without a number there is nothing to search for, and the chosen customer stays.
    if (CustTeltxt->text().isEmpty()) return;
    const auto found = RepairStore(db()).customerByMobile(CustTeltxt->text().trimmed());
    if (!found) {
        // An unknown number clears both the number and the customer, so the card does not go on
        // showing someone the search did not find.
        CustTeltxt->clear();
        customers_->reset();
        return;
    }
    writeCustomerName(found->name, found->id);
}

void MaintFrm::ownerButton34_Click() {
    // isHidden tells whether this frame itself was hidden, whatever the state of the window around
    // it, so the toggle works from the frame's own state.
    const bool shown = !Frame10->isHidden();
    // Cleared both on opening and on closing, so an abandoned entry does not return.
    for (QLineEdit* b : {CNametxt, Mobiletxt, Addresstxt}) b->clear();
    if (shown) {
        Frame10->hide();
        return;
    }
    // A typed name that is no entry of the list is probably the new customer, so it is carried
    // over with the mobile number to save typing. A chosen customer is not copied.
    if (Nametxt->selectedEntry() < 0) {
        CNametxt->setText(Nametxt->currentText());
        Mobiletxt->setText(CustTeltxt->text());
    }
    Frame10->show();
    CNametxt->setFocus();
}

void MaintFrm::ownerButton35_Click() {
    const QString name = CNametxt->text();
    const QString mobile = Mobiletxt->text();
    if (name.isEmpty()) return refuse(QStringLiteral("من فضلك ادخل الاسم"), CNametxt);
    if (mobile.isEmpty()) return refuse(QStringLiteral("من فضلك ادخل رقم الجوال"), Mobiletxt);
    if (Addresstxt->text().isEmpty()) return refuse(QStringLiteral("من فضلك ادخل العنوان"), Addresstxt);
    CustomerStore customers(db());
    const QString nameTaken = QStringLiteral("العميل ") + name + QStringLiteral(" تم تسجيله مسبقاً !");
    // Name and mobile are each checked for themselves, so the message can say which one is taken
    // and lead to its box.
    if (customers.nameExists(name)) return refuse(nameTaken, CNametxt);
    if (customers.mobileExists(mobile))
        return refuse(QStringLiteral("رقم الجوال ") + mobile + QStringLiteral(" تم تسجيله مسبقاً !"), Mobiletxt);
    CustomerRecord record;
    record.Name = name;
    record.Address = Addresstxt->text();
    record.Mobile = mobile;
    record.Active = true;
    record.MD = 1;
    record.RSD = 0;
    const std::optional<qint64> id = customers.insertNew(record);
    // The store can still refuse after the checks above, for example when the name was taken in
    // between. The frame then stays open with what was typed.
    if (!id) return refuse(nameTaken, CNametxt);
    // Saved through the store, the customer is in the list from its next read: chosen by his id.
    writeCustomerName(name, *id);
    for (QLineEdit* b : {CNametxt, Mobiletxt, Addresstxt}) b->clear();
    Frame10->hide();
}

void MaintFrm::ownerButton36_Click() { Frame10->hide(); }

void MaintFrm::ownerButton7_Click() {
    // Modal, so the lines below run only after the window is closed and its changes are stored.
    forms().show<DevicesFrm>(ShowMode::Modal);
    {
        const QSignalBlocker block(Devtxt);
        Devtxt->clear();
        Devtxt->addItem(kChoosePlaceholder, 0);
        for (const NamedRow& e : RepairStore(db()).deviceTypes()) Devtxt->addItem(e.name, e.id);
    }
    // The list was rebuilt and the type chosen before may be renamed or gone, so the choice starts
    // again at the placeholder. This also empties the models and resets status and accessories.
    selectDeviceEntry(0);
}

void MaintFrm::ownerButton9_Click() {
    forms().show<ModelsFrm>(ShowMode::Modal);
    // The type chosen stays; its model list takes the new models, the model chosen stays too.
    const int type = Devtxt->currentIndex();
    // Without a type there are no models to read, only the placeholder.
    if (type <= 0) return selectDeviceEntry(0);
    // The id is remembered, not the index: the list may have grown or shrunk in the window just
    // closed.
    const qint64 model = Modeltxt->currentIndex() > 0 ? Modeltxt->currentData().toLongLong() : 0;
    // Calls fillModels and not Devtxt_Click, which would also reset the status and the accessories
    // of the card.
    fillModels(Devtxt->itemData(type).toLongLong());
    const QSignalBlocker block(Modeltxt);
    // findData gives -1 for a model that was deleted or moved to another type, and the max turns
    // that into the placeholder at 0.
    Modeltxt->setCurrentIndex(std::max(0, model != 0 ? Modeltxt->findData(model) : 0));
}

void MaintFrm::ownerButton6_Click() { Frame2->setVisible(Frame2->isHidden()); }

void MaintFrm::ownerButton8_Click() {
    ExportFrm->setVisible(ExportFrm->isHidden());
    // Raised so that no neighbouring control covers it once it is open.
    if (!ExportFrm->isHidden()) ExportFrm->raise();
}

void MaintFrm::ownerButton4_Click() { forms().close(this); }

}  // namespace tirvex
