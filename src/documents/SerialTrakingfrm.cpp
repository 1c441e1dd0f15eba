/*
 * Lets the user type or scan a serial, shows the product, purchase, sale and repair card found for
 * it, and opens any of those three documents in its own form. A search asks SerialTrakStore which
 * units answer to the serial, fills the pick list and traces the first; picking another traces
 * that unit for the same typed serial. Each successful trace leaves the document ids in the Found
 * fields, which the opening buttons read when clicked. The forms are reached through named
 * commands, so a button is enabled only while its command exists.
 */
#include "documents/SerialTrakingfrm.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "catalogue/BoxRules.h"
#include "catalogue/SideForms.h"
#include "controls/OwnerButton.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "core/Twips.h"
#include "core/WindowRoutines.h"
#include "documents/SerialWindows.h"
#include "mainwindow/Commands.h"
#include "mainwindow/MenuEntries.h"

namespace tirvex {

namespace {

// The captions end in a colon and a space because the show functions append the value straight to
// them; with nothing found the caption stands alone.
const QString kProduct = QStringLiteral("اسم الصنف : ");
const QString kPurchaseNo = QStringLiteral("رقم فاتورة المشتريات : ");
const QString kSupplier = QStringLiteral("اسم المورد : ");
const QString kPurchaseDate = QStringLiteral("تاريخ الشراء : ");
const QString kSaleNo = QStringLiteral("رقم فاتورة المبيعات : ");
const QString kCustomer = QStringLiteral("اسم العميل : ");
const QString kSaleDate = QStringLiteral("تاريخ البيع : ");
const QString kCardNo = QStringLiteral("رقم بطاقة الصيانة : ");
const QString kCardDate = QStringLiteral("تاريخ البطاقة : ");

// The forms the three buttons open, by their command names.
const QString kPurchaseForm = QStringLiteral("CompinFrm");
const QString kSaleForm = QStringLiteral("SellComputerFrm");
const QString kRepairCardForm = QStringLiteral("MaintFrm");

// The right the main window asks before it opens `form` from its menu.
QString menuRightOf(const QString& form, const QString& fallback) {
    // The first menu item of the form that names a right decides, so a button here asks for the
    // same right as the menu; the fallback serves a form without such an item.
    for (const MenuEntry& entry : menuEntries())
        if (entry.kind == EntryKind::Item && entry.form == form && !entry.right.isEmpty()) return entry.right;
    return fallback;
}

QLabel* resultLabel(QWidget* parent, const char* name, int top) {
    auto* label = makeNamed<QLabel>(parent, name);
    label->setGeometry(twips(2040), twips(top), twips(6600), twips(330));
    label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);  // the reading side: right on this form
    return label;
}

QGroupBox* section(QWidget* parent, const char* name, int top) {
    auto* box = makeNamed<QGroupBox>(parent, name);
    box->setGeometry(twips(120), twips(top), twips(8880), twips(1860));
    return box;
}

}  // namespace

SerialTrakingfrm::SerialTrakingfrm() {
    setObjectName(QStringLiteral("SerialTrakingfrm"));
    setWindowTitle(QStringLiteral(" * تتبع الرقم التسلسلي  * serial no. tracking *"));
    setLayoutDirection(Qt::RightToLeft);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    // The design leaves room under the last frame: on a small screen the window gives up that room.
    setFixedWidth(twips(9240));
    // The last frame ends at 6000 + 1860 = 7860, so this minimum keeps all three sections in sight
    // with 180 to spare.
    setMinimumHeight(twips(8040));
    resize(twips(9240), twips(9360));

    Frame1 = makeNamed<QGroupBox>(this, "Frame1");
    Frame1->setTitle(QStringLiteral("Serial no. tracing"));
    Frame1->setGeometry(twips(120), twips(120), twips(8880), twips(1095));
    BySerialtxt = makeNamed<QLineEdit>(Frame1, "BySerialtxt");
    BySerialtxt->setLayoutDirection(Qt::LeftToRight);
    BySerialtxt->setGeometry(twips(4440), twips(420), twips(4200), twips(375));
    BoxRules::apply(BySerialtxt, BoxRules::Colour | BoxRules::SelectOnFocus);
    SaveBut = makeButton(Frame1, "SaveBut", QStringLiteral("تتبع"), 2880, 360, 1440);
    ownerButton5 = makeButton(Frame1, "ownerButton5", QStringLiteral("جديد"), 1440, 360, 1320);
    ownerButton4 = makeButton(Frame1, "ownerButton4", QStringLiteral("خروج"), 120, 360, 1200);

    Prolbl = resultLabel(this, "Prolbl", 1380);
    // Replaces the geometry resultLabel gave: the product line spans the full width until
    // showUnits makes room for the list.
    Prolbl->setGeometry(twips(120), twips(1380), twips(8880), twips(375));
    Unitscmb = makeNamed<QComboBox>(this, "Unitscmb");
    Unitscmb->setLayoutDirection(Qt::LeftToRight);
    Unitscmb->setGeometry(twips(120), twips(1380), twips(3000), twips(375));
    Unitscmb->hide();

    // The sections are 1860 high and start 2040 apart (1920, 3960, 6000), which leaves a gap of
    // 180. Labels and button are children of their frame, so their positions count from its corner
    // and repeat in each section.
    Frame2 = section(this, "Frame2", 1920);
    InvPlbl = resultLabel(Frame2, "InvPlbl", 300);
    mwlbl = resultLabel(Frame2, "mwlbl", 780);
    pdatelbl = resultLabel(Frame2, "pdatelbl", 1260);
    ownerButton1 = makeButton(Frame2, "ownerButton1", QStringLiteral("عرض فاتورة المشتريات"), 120, 1200, 1800);

    Frame3 = section(this, "Frame3", 3960);
    InvSlbl = resultLabel(Frame3, "InvSlbl", 300);
    Clbl = resultLabel(Frame3, "Clbl", 780);
    sdatelbl = resultLabel(Frame3, "sdatelbl", 1260);
    ownerButton2 = makeButton(Frame3, "ownerButton2", QStringLiteral("عرض فاتورة المبيعات"), 120, 1200, 1800);

    Frame4 = section(this, "Frame4", 6000);
    cnolbl = resultLabel(Frame4, "cnolbl", 300);
    cclbl = resultLabel(Frame4, "cclbl", 780);
    cdatelbl = resultLabel(Frame4, "cdatelbl", 1260);
    ownerButton3 = makeButton(Frame4, "ownerButton3", QStringLiteral("عرض بطاقة الصيانة"), 120, 1200, 1800);

    setTabOrder(BySerialtxt, SaveBut);
    setTabOrder(SaveBut, ownerButton5);
    setTabOrder(ownerButton5, ownerButton4);
    BySerialtxt->installEventFilter(this);

    connect(SaveBut, &OwnerButton::Click, this, &SerialTrakingfrm::SaveBut_Click);
    connect(ownerButton1, &OwnerButton::Click, this, &SerialTrakingfrm::ownerButton1_Click);
    connect(ownerButton2, &OwnerButton::Click, this, &SerialTrakingfrm::ownerButton2_Click);
    connect(ownerButton3, &OwnerButton::Click, this, &SerialTrakingfrm::ownerButton3_Click);
    connect(ownerButton5, &OwnerButton::Click, this, &SerialTrakingfrm::ownerButton5_Click);
    connect(ownerButton4, &OwnerButton::Click, this, &SerialTrakingfrm::ownerButton4_Click);
    // The activated signal comes only from a choice by the user, so refilling the list in
    // showUnits starts no trace of its own.
    connect(Unitscmb, &QComboBox::activated, this, [this](int index) {
        runGuarded(kDefaultTitle, [&] { traceUnit(Unitscmb->itemText(index)); });
        updateOpeners();
    });
    // The commands can change while this window is open, so the buttons are checked again each
    // time this signal comes.
    connect(&namedCommandSignals(), &NamedCommandSignals::changed, this, &SerialTrakingfrm::updateOpeners);
}

// Also the reset behind the New button. Passing no document to the show functions sets the found
// ids back to 0, so the opening buttons cannot reach a document of the previous search.
void SerialTrakingfrm::Form_Load() {
    CenterChildWithoutClose(this);
    BySerialtxt->clear();
    Prolbl->setText(kProduct);
    showUnits({});
    showPurchase(std::nullopt);
    showSale(std::nullopt);
    showRepairCard(std::nullopt);
    updateOpeners();
}

// Only the form's command counts here, not whether a document was found: a button stays enabled
// after an empty result, and its click handler returns on an id of 0.
void SerialTrakingfrm::updateOpeners() {
    ownerButton1->setEnabled(hasNamedCommand(kPurchaseForm));
    ownerButton2->setEnabled(hasNamedCommand(kSaleForm));
    ownerButton3->setEnabled(hasNamedCommand(kRepairCardForm));
}

// Id and labels are set together, so the button opens the invoice on screen. Without a document
// the id becomes 0 and the old values are wiped from the labels.
void SerialTrakingfrm::showPurchase(const std::optional<TracedDocument>& doc) {
    FoundCompinId = doc ? doc->id : 0;
    InvPlbl->setText(kPurchaseNo + (doc ? doc->number : QString()));
    mwlbl->setText(kSupplier + (doc ? doc->party : QString()));
    pdatelbl->setText(kPurchaseDate + (doc ? doc->date : QString()));
}

void SerialTrakingfrm::showSale(const std::optional<TracedDocument>& doc) {
    FoundSellId = doc ? doc->id : 0;
    InvSlbl->setText(kSaleNo + (doc ? doc->number : QString()));
    Clbl->setText(kCustomer + (doc ? doc->party : QString()));
    sdatelbl->setText(kSaleDate + (doc ? doc->date : QString()));
}

void SerialTrakingfrm::showRepairCard(const std::optional<TracedDocument>& doc) {
    FoundMaintId = doc ? doc->id : 0;
    cnolbl->setText(kCardNo + (doc ? doc->number : QString()));
    cclbl->setText(kCustomer + (doc ? doc->party : QString()));
    cdatelbl->setText(kCardDate + (doc ? doc->date : QString()));
}

void SerialTrakingfrm::showUnits(const QStringList& units) {
    Unitscmb->clear();
    Unitscmb->addItems(units);
    // A single unit leaves nothing to choose, so the list shows from two units on.
    Unitscmb->setVisible(units.size() > 1);
    // The product's name gives the list its side of the line while it shows.
    const int listRoom = Unitscmb->isVisible() ? 3120 : 0;
    // The list covers 120 to 3120, so beside it the label starts at 3240 and is 5760 wide; alone
    // it starts at 120 and is 8880 wide. Its right edge stays at 9000 either way.
    Prolbl->setGeometry(twips(120 + listRoom), twips(1380), twips(8880 - listRoom), twips(375));
}

void SerialTrakingfrm::traceUnit(const QString& unit) {
    // Uses the serial remembered by the search, not the box, whose text may have been edited since
    // the list was filled.
    const std::optional<SerialTrace> trace = SerialTrakStore(db()).trace(tracedSerial_, unit);
    // A unit that has left the register since it was listed keeps the earlier result on screen.
    if (!trace) return;
    Prolbl->setText(kProduct + trace->product);
    showPurchase(trace->purchase);
    showSale(trace->sale);
    showRepairCard(trace->repairCard);
}

void SerialTrakingfrm::SaveBut_Click() {
    runGuarded(kDefaultTitle, [&] {
        const QStringList units = SerialTrakStore(db()).unitsAnswering(BySerialtxt->text());
        // A serial the register does not know changes nothing: the last result stays.
        if (units.isEmpty()) return;
        // Stored only once units were found, so it always belongs to the units in the list.
        tracedSerial_ = BySerialtxt->text();
        showUnits(units);
        // The first is the serial's own unit when the register holds one, otherwise the first of
        // those told apart from it.
        traceUnit(units.front());
    });
    updateOpeners();
}

void SerialTrakingfrm::ownerButton1_Click() {
    // Checked before the right, so a click with nothing to open ends quietly instead of showing a
    // refusal.
    if (FoundCompinId == 0 || !hasNamedCommand(kPurchaseForm)) return;
    if (!CheckRight(menuRightOf(kPurchaseForm, QStringLiteral("Check1")))) return;
    // The session fields are set before the command runs, so whatever it starts already finds the
    // id and mode there. A refused right returns earlier and leaves them untouched.
    session().CurrentCompinId = FoundCompinId;
    session().DocEditMode = -1;
    runGuarded(kDefaultTitle, [&] { runNamedCommand(kPurchaseForm, FoundCompinId); });
}

void SerialTrakingfrm::ownerButton2_Click() {
    if (FoundSellId == 0 || !hasNamedCommand(kSaleForm)) return;
    if (!CheckRight(menuRightOf(kSaleForm, QStringLiteral("Check11")))) return;
    // Sales have their own id field but share DocEditMode with purchases, so the mode must be set
    // again on each opening.
    session().CurrentSellId = FoundSellId;
    session().DocEditMode = -1;
    runGuarded(kDefaultTitle, [&] { runNamedCommand(kSaleForm, FoundSellId); });
}

void SerialTrakingfrm::ownerButton3_Click() {
    if (FoundMaintId == 0 || !hasNamedCommand(kRepairCardForm)) return;
    if (!CheckRight(menuRightOf(kRepairCardForm, QStringLiteral("Check3")))) return;
    // Repair cards use an id and a mode of their own, leaving DocEditMode as the invoices set it.
    session().MaintOpenId = FoundMaintId;
    session().MaintEditMode = -1;
    runGuarded(kDefaultTitle, [&] { runNamedCommand(kRepairCardForm, FoundMaintId); });
}

void SerialTrakingfrm::ownerButton5_Click() { Form_Load(); }

void SerialTrakingfrm::ownerButton4_Click() { forms().unload(this); }

bool OpenSerialTracking() {
    // The same look-up as for the document buttons, so opening by key and by menu ask one right.
    // False tells the caller that the right was refused.
    if (!CheckRight(menuRightOf(QStringLiteral("SerialTrakingfrm"), QStringLiteral("CheckEhsa")))) return false;
    forms().show<SerialTrakingfrm>(ShowMode::Child);
    return true;
}

bool SerialTrakingfrm::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the serial box runs the search, so a scanned serial is traced at once.
    if (watched == BySerialtxt && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SaveBut_Click();
            // Consumes the key, so the line edit does not handle it as well; every other key goes
            // on to the box.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tirvex
