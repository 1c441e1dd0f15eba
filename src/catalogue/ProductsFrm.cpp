// The product window is one piece: its building, loads, quick search and buttons all work the same
// named boxes, and what holds real logic already stands apart (the store and search in ProductStore and
// ProductSearch, the price tools, the exchange, the printouts and the list's model).
#include "catalogue/ProductsFrm.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMdiSubWindow>
#include <QScopedValueRollback>
#include <QTableView>
#include <QTableWidget>
#include <stdexcept>

#include "catalogue/BarcodePrintFile.h"
#include "catalogue/BoxRules.h"
#include "catalogue/CatalogueExchange.h"
#include "catalogue/EntryList.h"
#include "catalogue/InventoryReport.h"
#include "catalogue/PriceTools.h"
#include "catalogue/ProductGridModel.h"
#include "catalogue/ProductSearch.h"
#include "controls/ExchangePanel.h"
#include "controls/LongestText.h"
#include "controls/OwnerButton.h"
#include "controls/OwnerButtonPicture.h"
#include "controls/ScanMiss.h"
#include "core/Amount.h"
#include "database/Database.h"
#include "core/ExcelExport.h"
#include "core/Guarded.h"
#include "core/Platform.h"
#include "database/ReadScope.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "core/Twips.h"
#include "core/WebExchange.h"
#include "core/WindowRoutines.h"
#include "reports/ListExport.h"
#include "controls/FormParts.h"
#include "controls/FormBehaviour.h"

// Log category for the load steps that skipOnError passes over, so a product shown with default
// values leaves a trace of the reason.
Q_LOGGING_CATEGORY(lcCatalogue, "tirvex.catalogue")

namespace tirvex {

namespace {

// Tells how the calendar of a date box was left: with a day picked (a click, Enter) or without
// (Esc, a click outside), though its arrows move the box's date as they go.
class CalendarOutcome : public QObject {
public:
    // Both this object and the calendar are children of the box and go when it goes, so callers
    // need not keep the pointer. The callbacks are called later, from the drop-down's events, so
    // whatever they capture must live as long as the box.
    CalendarOutcome(QDateEdit* box, std::function<void()> onOpen, std::function<void(bool picked)> onClose)
        : QObject(box), onOpen_(std::move(onOpen)), onClose_(std::move(onClose)) {
        // A calendar of our own, so that the pick is noted before the drop-down closes on it: the
        // drop-down connects to the calendar after these.
        auto* calendar = new QCalendarWidget(box);
        // As the date boxes' own drop-downs are: no week numbers.
        calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        for (auto pick : {&QCalendarWidget::clicked, &QCalendarWidget::activated})
            connect(calendar, pick, this, [this] { picked_ = true; });
        // The order matters here: setCalendarWidget moves the calendar into the drop-down, and
        // only then is calendar->window() the drop-down itself. Asked before, it would be the
        // window the box lies in, and the filter would watch the wrong Show and Hide.
        box->setCalendarWidget(calendar);
        calendar->window()->installEventFilter(this);
    }

protected:
    // Show clears the last pick and lets the owner note its state; Hide reports how the calendar
    // was left. Returning false passes the event on, so the drop-down opens and closes as usual.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            picked_ = false;
            onOpen_();
        } else if (event->type() == QEvent::Hide) {
            onClose_(picked_);
        }
        return false;
    }

private:
    std::function<void()> onOpen_;
    std::function<void(bool)> onClose_;
    bool picked_ = false;
};

// Outer size of the window, and the client area the controls are laid out in.
constexpr int kFormWidth = 11865;
constexpr int kFormHeight = 9570;
// All four sizes are in twips. The outer size is larger than the client area by 120 across and 480
// down; controls placed straight on the form are measured against the client width.
constexpr int kClientWidth = 11745;
constexpr int kClientHeight = 9090;
constexpr int kFrame2Width = 11505;

// Text of the entry that stands for no choice. It goes first in the lists, so entry 0 means
// nothing chosen and the real entries start at 1.
const QString kChoose = QStringLiteral("-- اختر --");
const QString kFieldName = QStringLiteral("المنتج");
const QString kFieldBarcode = QStringLiteral("البار كـود");
// What a list's entry data raises when no entry is selected.
const char* const kNoEntryError = "Invalid property array index";

// The right argument is the distance from the parent's right edge, as for the other placed
// controls. The height is fixed at 240, which is why captioned puts its box 240 below the
// caption's top.
QLabel* label(QWidget* parent, const QString& text, int parentWidth, int right, int top, int width) {
    auto* l = new QLabel(text, parent);
    place(l, parentWidth, right, top, width, 240);
    // Above its box, at the box's right end: Arabic text would turn a plain right alignment round.
    l->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    return l;
}

// A box under its caption, the caption's width, the caption 240 twips above the box.
template <class T>
T* captioned(QWidget* parent, const char* name, const QString& caption, int parentWidth, int right, int labelTop,
             int width) {
    label(parent, caption, parentWidth, right, labelTop, width);
    T* box = makeNamed<T>(parent, name);
    place(box, parentWidth, right, labelTop + 240, width, 330);
    return box;
}

// Takes the entries by value, so the caller's vector stays as it was and one read can fill several
// lists. The added entry has id 0, the same value a product without a supplier is saved with.
std::vector<ListEntry> withChoose(std::vector<ListEntry> entries) {
    entries.insert(entries.begin(), ListEntry{kChoose, 0});
    return entries;
}

// A step of filling the boxes that fails is passed over.
template <class F>
void skipOnError(F&& step) {
    // Only standard exceptions are caught; anything else goes on to the caller. What the step
    // assigned before it failed stays assigned, and the rest of the step is not run.
    try {
        step();
    } catch (const std::exception& e) {
        qCWarning(lcCatalogue) << "product load step skipped:" << e.what();
    }
}

// A variant never filled and a typed null from the database count alike; the callers then keep the
// default for that box.
bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

// Writes a box only where writing would change it: its text, its cursor at the end, no selection,
// nothing to undo or redo. A box already showing the value is left alone, with nothing laid out.
void showText(QLineEdit* box, const QString& text) {
    if (box->text() == text && box->cursorPosition() == text.size() && !box->hasSelectedText() &&
        !box->isUndoAvailable() && !box->isRedoAvailable())
        return;
    box->setText(text);
}

void showChecked(QCheckBox* box, bool checked) {
    if (box->isChecked() != checked) box->setChecked(checked);
}

}  // namespace

// One set shared by every product window, made at the first call. Its entries are callables that
// may be unset, so the buttons test theirs before calling it and otherwise show the message of
// notAvailableYet.
ProductsFrm::Links& ProductsFrm::links() {
    static Links links;
    return links;
}

// A store holds just a reference to the database, so handlers make one when they need it and
// nothing is remembered between two calls.
ProductStore ProductsFrm::store() { return ProductStore(db()); }

// The build order carries dependencies. The model exists before buildSearchFrame hands it to the
// grid; buildBottomArea makes the buttons that buildListOutputs, buildExchangeFrame and
// buildPriceFrames connect; Frame1 and Frame3 exist before buildPriceFrames fills them. The click
// and entry signals below are connected last, when every widget their handlers touch exists. No
// data is read here; that is left to Form_Load.
ProductsFrm::ProductsFrm() {
    setObjectName(QStringLiteral("ProductsFrm"));
    setWindowTitle(QStringLiteral("اضافة الأصناف"));
    setLayoutDirection(Qt::RightToLeft);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    resize(twips(kClientWidth), twips(kClientHeight));

    gridModel_ = new ProductGridModel(this);
    buildEntryArea();
    buildCommandColumn();
    buildSearchFrame();
    buildQuickSearch();
    buildBottomArea();
    setTabOrders();
    buildListOutputs();

    Frame1 = makeNamed<QGroupBox>(this, "Frame1");
    place(Frame1, kClientWidth, 240, 4080, 5400, 1800);
    Frame3 = makeNamed<QGroupBox>(this, "Frame3");
    place(Frame3, kClientWidth, 5760, 4080, 5400, 3000);
    // Both frames lie over the search frame, side by side (240 + 5400 = 5640, and Frame3 starts at
    // 5760). They paint their own background so the list does not show through, and stay hidden
    // until their buttons open them.
    for (QGroupBox* f : {Frame1, Frame3}) {
        f->setAutoFillBackground(true);
        f->hide();
    }
    buildExchangeFrame();
    buildPriceFrames();

    connect(SaveBut, &OwnerButton::Click, this, &ProductsFrm::SaveBut_Click);
    connect(DelButton, &OwnerButton::Click, this, &ProductsFrm::DelButton_Click);
    connect(NewBut, &OwnerButton::Click, this, &ProductsFrm::NewBut_Click);
    connect(DeleteBut, &OwnerButton::Click, this, &ProductsFrm::DeleteBut_Click);
    connect(ownerButton9, &OwnerButton::Click, this, &ProductsFrm::ownerButton9_Click);
    connect(ownerButton6, &OwnerButton::Click, this, &ProductsFrm::ownerButton6_Click);
    connect(ownerButton11, &OwnerButton::Click, this, &ProductsFrm::ownerButton11_Click);
    connect(ownerButton7, &OwnerButton::Click, this, &ProductsFrm::ownerButton7_Click);
    connect(ownerButton2, &OwnerButton::Click, this, &ProductsFrm::ownerButton2_Click);
    connect(ownerButton10, &OwnerButton::Click, this, &ProductsFrm::ownerButton10_Click);
    connect(AllBut, &OwnerButton::Click, this, &ProductsFrm::AllBut_Click);
    connect(NextB, &OwnerButton::Click, this, &ProductsFrm::NextB_Click);
    connect(PrevB, &OwnerButton::Click, this, &ProductsFrm::PrevB_Click);
    connect(FG, &QTableView::clicked, this, &ProductsFrm::FG_Click);
    connect(Grouptxt, &EntryList::entrySelected, this, &ProductsFrm::Grouptxt_Click);
    connect(EProducttxt, &EntryList::entrySelected, this, [this](int) { EasySearch(); });
    connect(EBarCodetxt, &QLineEdit::textChanged, this, &ProductsFrm::EBarCodetxt_Change);
}

void ProductsFrm::buildEntryArea() {
    const int W = kClientWidth;
    // Rows of the entry area: label top, box top.
    const int labelTop[] = {390, 1080, 1770, 2460};
    // The same 240 that captioned uses, so controls without a caption line up with the boxes. Row
    // 0 gives 390 + 240 = 630; a button 390 high placed 30 higher spans 600 to 990, centred on a
    // box spanning 630 to 960.
    auto boxTop = [&](int row) { return labelTop[row] + 240; };
    constexpr int rightCol = 150, middleCol = 4320, leftCol = 6690;

    PrevB = captionButton(this, "PrevB", QString());
    place(PrevB, W, 150, 60, 330, 270);
    ShowButtonPicture(PrevB, ButtonPicture::Previous, QStringLiteral("السابق"));
    NextB = captionButton(this, "NextB", QString());
    place(NextB, W, 510, 60, 330, 270);
    ShowButtonPicture(NextB, ButtonPicture::Next, QStringLiteral("التالي"));

    Producttxt = captioned<QLineEdit>(this, "Producttxt", QStringLiteral("الصنف"), W, rightCol, labelTop[0], 3150);
    schk = makeNamed<QCheckBox>(this, "schk");
    schk->setText(QStringLiteral("خدمي"));
    place(schk, W, 3420, boxTop(0), 780, 330);
    BuyingValuetxt =
        captioned<QLineEdit>(this, "BuyingValuetxt", QStringLiteral("سعر الشراء"), W, middleCol, labelTop[0], 2250);
    BarCodetxt = captioned<QLineEdit>(this, "BarCodetxt", QStringLiteral("بار كــود"), W, leftCol, labelTop[0], 2100);
    ownerButton6 = captionButton(this, "ownerButton6", QStringLiteral("إنشاء الباركود"));
    place(ownerButton6, W, 8910, boxTop(0) - 30, 1350, 390);
    ownerButton2 = captionButton(this, "ownerButton2", QString());
    place(ownerButton2, W, 8910, boxTop(1) - 30, 390, 390);
    ShowButtonPicture(ownerButton2, ButtonPicture::Label, QStringLiteral("طباعة ملصق الباركود"));

    Availabletxt = captioned<QLineEdit>(this, "Availabletxt", QStringLiteral("الكمية المتاحة بصالة المبيعات"), W,
                                        rightCol, labelTop[1], 3150);
    SalingValuetxt =
        captioned<QLineEdit>(this, "SalingValuetxt", QStringLiteral("سعر البيع"), W, middleCol, labelTop[1], 2250);
    Exacttxt =
        captioned<QLineEdit>(this, "Exacttxt", QStringLiteral("الخصم الممكن للصنف"), W, leftCol, labelTop[1], 2100);

    Grouptxt = captioned<EntryList>(this, "Grouptxt", QStringLiteral("المجموعة"), W, rightCol, labelTop[2], 2700);
    ownerButton7 = captionButton(this, "ownerButton7", QStringLiteral("..."));
    place(ownerButton7, W, 2910, boxTop(2), 390, 330);
    Manuftxt = captioned<EntryList>(this, "Manuftxt", QStringLiteral("المورد"), W, middleCol, labelTop[2], 2250);
    addvaluetax = makeNamed<QCheckBox>(this, "addvaluetax");
    addvaluetax->setText(QStringLiteral("يضاف له القيمة المضافة عند البيع"));
    place(addvaluetax, W, leftCol, boxTop(2), 2760, 330);

    ExpDate = captioned<QDateEdit>(this, "ExpDate", QStringLiteral("تاريخ الانتاج"), W, rightCol, labelTop[3], 2100);
    // Must stay ahead of the CalendarOutcome below: Qt takes a calendar widget for a date box only
    // once its drop-down is switched on.
    ExpDate->setCalendarPopup(true);
    // A date reads left to right also on a right-to-left form. The direction goes first: changing
    // it puts the locale's format back.
    ExpDate->setLayoutDirection(Qt::LeftToRight);
    ExpDate->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    connect(ExpDate, &QDateEdit::dateChanged, this, [this] {
        // A date changed by the user dates the product. While showingDate_ is set the change comes
        // from the form itself, and the product's undated state must survive it.
        if (!showingDate_) noExpDate_ = false;
    });
    // A date picked in the calendar dates the product, also the very date shown (today, for a
    // product without one), which changes nothing in the box. Left without a pick (Esc, a click
    // outside), the calendar takes back the days its arrows moved to: an undated product stays so.
    new CalendarOutcome(
        ExpDate,
        [this] {
            // The flag is noted along with the date, because the first arrow key in the calendar
            // changes the box and thereby clears noExpDate_.
            dateAtCalendarOpen_ = ExpDate->date();
            undatedAtCalendarOpen_ = noExpDate_;
        },
        [this](bool picked) {
            if (picked) {
                noExpDate_ = false;
                return;
            }
            // Without this guard, putting the date back would count as a change by the user. For
            // an undated product showing today, arrows to next month clear noExpDate_; Esc then
            // brings back today here and the flag two lines below.
            const QScopedValueRollback showing(showingDate_, true);
            ExpDate->setDate(dateAtCalendarOpen_);
            noExpDate_ = undatedAtCalendarOpen_;
        });
    OrderLimittxt =
        captioned<QLineEdit>(this, "OrderLimittxt", QStringLiteral("حد الطلب"), W, middleCol, labelTop[3], 2250);

    const int plain = BoxRules::Colour | BoxRules::SelectOnFocus;
    BoxRules::apply(Producttxt, plain);
    BoxRules::apply(BarCodetxt, plain);
    for (QLineEdit* box : {Availabletxt, Exacttxt, OrderLimittxt}) BoxRules::apply(box, plain | BoxRules::DigitsOnly);
    for (QLineEdit* box : {BuyingValuetxt, SalingValuetxt})
        BoxRules::apply(box, plain | BoxRules::DigitsOnly | BoxRules::FormatPrice);
    BoxRules::colour(Grouptxt);
    BoxRules::colour(Manuftxt);
}

// The column stands 120 from the left edge: 11745 - 120 - 1200 = 10425 counted from the right. The
// step of 525 is a button's 465 plus a gap of 60, so the five tops run 120, 645, 1170, 1695, 2220
// and the last button ends at 2685, above the search frame at 3120.
void ProductsFrm::buildCommandColumn() {
    const int right = kClientWidth - 120 - 1200;
    NewBut = captionButton(this, "NewBut", QStringLiteral("جديد"));
    SaveBut = captionButton(this, "SaveBut", QStringLiteral("حفظ"));
    DelButton = captionButton(this, "DelButton", QStringLiteral("حذف"));
    DeleteBut = captionButton(this, "DeleteBut", QStringLiteral("خروج"));
    ownerButton11 = captionButton(this, "ownerButton11", QStringLiteral("بحث سريع"));
    int top = 120;
    for (OwnerButton* b : {NewBut, SaveBut, DelButton, DeleteBut, ownerButton11}) {
        place(b, kClientWidth, right, top, 1200, 465);
        top += 525;
    }
    // There is nothing to delete until loadProduct has put a product in the boxes; it enables the
    // button, and the resets disable it again.
    DelButton->setEnabled(false);
}

// The frame is built after the search frame it covers, and its children are placed against its own
// width, not the form's. It stays hidden until ownerButton11_Click opens it and fills the product
// list.
void ProductsFrm::buildQuickSearch() {
    constexpr int width = 3900;
    Frame6 = makeNamed<QGroupBox>(this, "Frame6");
    Frame6->setTitle(QStringLiteral("بحث سريع"));
    Frame6->setAutoFillBackground(true);
    // Over the left part of the search frame.
    place(Frame6, kClientWidth, kClientWidth - 240 - width, 3240, width, 1800);
    EBarCodetxt = captioned<QLineEdit>(Frame6, "EBarCodetxt", QStringLiteral("الصنف"), width, 150, 240, 3600);
    EProducttxt = makeNamed<EntryList>(Frame6, "EProducttxt");
    place(EProducttxt, width, 150, 930, 3600, 330);
    scanStatus = ScanMiss::makeStatusLine(Frame6, "scanStatus");
    place(scanStatus, width, 150, 1290, 3600, 450);
    // The look-up runs through this callback, not through the box's textChanged handler. The
    // returned value tells whether a product was found for the code.
    new ScanMiss(EBarCodetxt, scanStatus, [this](const QString& code) { return takeScannedCode(code); });
    Frame6->hide();
}

// Positions in here are relative to Frame2 and its width, not to the form. The lists and combo
// boxes are made empty; PrepareForm fills them, and the grid stays unusable until a search has
// found rows.
void ProductsFrm::buildSearchFrame() {
    const int W = kFrame2Width;
    Frame2 = makeNamed<QGroupBox>(this, "Frame2");
    place(Frame2, kClientWidth, 120, 3120, W, 5070);

    SearchValuetxt = captioned<QLineEdit>(Frame2, "SearchValuetxt", QStringLiteral("بحث عن"), W, 120, 150, 2100);
    SearchFieldtxt = captioned<QComboBox>(Frame2, "SearchFieldtxt", QStringLiteral("مجال البحث"), W, 2340, 150, 1350);
    SearchManuftxt = captioned<EntryList>(Frame2, "SearchManuftxt", QStringLiteral("المورد"), W, 3810, 150, 1800);
    SearchGrouptxt = captioned<EntryList>(Frame2, "SearchGrouptxt", QStringLiteral("المجموعة"), W, 5730, 150, 1800);
    LessThanChk = makeNamed<QCheckBox>(Frame2, "LessThanChk");
    LessThanChk->setText(QStringLiteral("العدد أقل من"));
    place(LessThanChk, W, 7650, 120, 1350, 270);
    NoLessThantxt = makeNamed<QLineEdit>(Frame2, "NoLessThantxt");
    // A starting limit for the stock filter; it has no effect until LessThanChk is ticked.
    NoLessThantxt->setText(QStringLiteral("1"));
    place(NoLessThantxt, W, 7650, 390, 900, 330);
    Sorttxt = captioned<QComboBox>(Frame2, "Sorttxt", QStringLiteral("الترتيب حسب"), W, 9120, 150, 1350);
    ownerButton9 = captionButton(Frame2, "ownerButton9", QString());
    place(ownerButton9, W, 10590, 330, 795, 420);
    ShowButtonPicture(ownerButton9, ButtonPicture::Search, QStringLiteral("بحث"));

    FG = makeNamed<QTableView>(Frame2, "FG");
    FG->setModel(gridModel_);
    // The view's own editor stays off: typed keys change a price cell only through the cell rule.
    FG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FG->setSelectionMode(QAbstractItemView::SingleSelection);
    FG->setSelectionBehavior(QAbstractItemView::SelectItems);
    FG->verticalHeader()->hide();
    FG->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FG->verticalHeader()->setDefaultSectionSize(twips(285));
    // The order of the rows comes from Sorttxt through the search. Rows are matched to products by
    // position in rowIds_, so sorting in the view would break that match.
    FG->horizontalHeader()->setSectionsClickable(false);
    FG->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    place(FG, W, 120, 870, 11265, 3480);

    label(Frame2, QStringLiteral("اجمالي الكمية :"), W, 120, 4470, 1350);
    TQlbl = makeNamed<QLabel>(Frame2, "TQlbl");
    place(TQlbl, W, 1500, 4470, 1500, 240);
    holdLongestText(TQlbl, kLargestAmountText);
    label(Frame2, QStringLiteral("اجمالي سعر الشراء :"), W, 3120, 4470, 1650);
    TBlbl = makeNamed<QLabel>(Frame2, "TBlbl");
    place(TBlbl, W, 4800, 4470, 1800, 240);
    holdLongestText(TBlbl, kLargestAmountText);
    label(Frame2, QStringLiteral("اجمالي سعر البيع :"), W, 6720, 4470, 1575);
    TSlbl = makeNamed<QLabel>(Frame2, "TSlbl");
    place(TSlbl, W, 8325, 4470, 1800, 240);
    holdLongestText(TSlbl, kLargestAmountText);

    BoxRules::apply(SearchValuetxt, BoxRules::Colour | BoxRules::SelectOnFocus);
    BoxRules::apply(NoLessThantxt, BoxRules::SelectOnFocus);
    // The element type is spelled out because the pointers are of different classes, from which
    // the compiler cannot deduce one list type.
    for (QWidget* list : std::initializer_list<QWidget*>{SearchFieldtxt, SearchGrouptxt, SearchManuftxt, Sorttxt})
        BoxRules::colour(list);
}

void ProductsFrm::buildBottomArea() {
    constexpr int top = 8280, height = 660;
    struct ButtonPlace {
        // Address of the form's own field, so the loop below can make the button and store it in
        // that field in one step.
        OwnerButton** member;
        const char* name;
        QString caption;
        int right, width;
    };
    // Neighbours are 75 apart: 120 + 1200 + 75 = 1395, then 1395 + 660 + 75 = 2130, and so on. The
    // last ends at 10530 + 1095 = 11625, leaving 120 at the left edge as at the right. A changed
    // width means shifting the entries after it.
    const ButtonPlace places[] = {
        {&AllBut, "AllBut", QStringLiteral("Serial No."), 120, 1200},
        {&ownerButton1, "ownerButton1", QString(), 1395, 660},
        {&ExprtDataBut, "ExprtDataBut", QStringLiteral("Export to print Barcode"), 2130, 1200},
        {&ownerButton10, "ownerButton10", QStringLiteral("جرد المخزن"), 3405, 1200},
        {&ownerButton8, "ownerButton8", QStringLiteral("Export to Excel"), 4680, 1200},
        {&ownerButton14, "ownerButton14", QStringLiteral("اضافة زيادة في سعر البيع لجميع الأصناف "), 5955, 1650},
        {&ownerButton15, "ownerButton15", QStringLiteral("حساب متوسط سعر الشراء للأصناف بالجدول"), 7680, 1650},
        {&xmlbut, "xmlbut", QStringLiteral("Export to XML"), 9405, 1050},
        {&ownerButton34, "ownerButton34", QStringLiteral("Import XML"), 10530, 1095},
    };
    for (const ButtonPlace& s : places) {
        *s.member = captionButton(this, s.name, s.caption);
        place(*s.member, kClientWidth, s.right, top, s.width, height);
    }
    ShowButtonPicture(ownerButton1, ButtonPicture::Print, QStringLiteral("طباعة"));
    // The button opens the serial list of the current product, so it appears with a loaded product
    // and goes again when the form is emptied.
    AllBut->hide();
}

// The chain goes down the right column of the entry area, then the middle, then the left, and ends
// in the command buttons. It needs all of these widgets to exist, so it runs after the areas are
// built.
void ProductsFrm::setTabOrders() {
    setTabChain({Producttxt, schk, Availabletxt, Grouptxt, ownerButton7, ExpDate, BuyingValuetxt, SalingValuetxt, Manuftxt, OrderLimittxt, BarCodetxt, ownerButton6, ownerButton2, Exacttxt, addvaluetax, NewBut, SaveBut, DelButton, DeleteBut});
}

// The panel makes the frame, grid and two buttons; the form keeps pointers to them and gives them
// their places. The merge function passed in is what takes the downloaded products into the
// catalogue.
void ProductsFrm::buildExchangeFrame() {
    exchange_ = new ExchangePanel(this, {.kind = ExchangeKind::Products,
                                         .saveButton = "ownerButton18",
                                         .cancelButton = "ownerButton19",
                                         .merge = mergeDownloadedProducts});
    Frame7 = exchange_->frame();
    place(Frame7, kClientWidth, 240, 3240, 11265, 4800);
    Grid_Pesquisa = exchange_->grid();
    // Set directly rather than through place: with 120 free on both sides (120 + 11025 + 120 =
    // 11265) the position is the same counted from either edge.
    Grid_Pesquisa->setGeometry(twips(120), twips(240), twips(11025), twips(3840));
    ownerButton18 = exchange_->saveButton();
    place(ownerButton18, 11265, 240, 4200, 1800, 450);
    ownerButton19 = exchange_->cancelButton();
    place(ownerButton19, 11265, 2160, 4200, 1800, 450);
    connect(xmlbut, &OwnerButton::Click, this, &ProductsFrm::xmlbut_Click);
    connect(ownerButton34, &OwnerButton::Click, this, &ProductsFrm::ownerButton34_Click);
}

void ProductsFrm::xmlbut_Click() {
    if (!isListLoaded()) return;
    // A list row without its id (the quick search replaced the list of ids) ends the export there.
    QList<qint64> ids;
    for (int row = 1; row <= gridModel_->rowCount(); ++row) {
        // Rows count from 1 here because slot 0 of rowIds_ stands for the header row. Both a row
        // past the end of the ids and a stored 0 mean there is no product behind the row.
        if (row >= int(rowIds_.size()) || rowIds_[size_t(row)] == 0) {
            showError(QStringLiteral("السطر %1 من القائمة بلا صنف").arg(row), kExchangeErrorTitle);
            return;
        }
        ids << rowIds_[size_t(row)];
    }
    // Reached only when every listed row has given an id, so an export never starts with part of
    // the list.
    exportListedProducts(ids);
}

void ProductsFrm::ownerButton34_Click() { Pesquisar_Ficheiro(); }

void ProductsFrm::Pesquisar_Ficheiro() { exchange_->download(); }

void ProductsFrm::notAvailableYet() {
    showInfo(QStringLiteral("هذه النافذة غير متاحة بعد"));
}

// The grid's enabled state doubles as the mark of a loaded list: FGOrder clears it and a search
// with at least one hit sets it. Enabling the grid anywhere else would let the printing, export
// and price buttons run on an empty list.
bool ProductsFrm::isListLoaded() const { return FG->isEnabled(); }

// ---- printing and list exports --------------------------------------------------------------

void ProductsFrm::buildListOutputs() {
    ownerButton3 = captionButton(this, "ownerButton3", QString());
    place(ownerButton3, kClientWidth, 10530, 7560, 1095, 465);
    ShowButtonPicture(ownerButton3, ButtonPicture::ExportPanel, QStringLiteral("تصدير"));
    ExportFrm = makeNamed<QGroupBox>(this, "ExportFrm");
    ExportFrm->setAutoFillBackground(true);
    place(ExportFrm, kClientWidth, 9405, 6840, 2220, 1200);
    ownerButton4 = captionButton(ExportFrm, "ownerButton4", QStringLiteral("XML"));
    place(ownerButton4, 2220, 120, 360, 930, 600);
    ownerButton5 = captionButton(ExportFrm, "ownerButton5", QStringLiteral("HTML"));
    place(ownerButton5, 2220, 1170, 360, 930, 600);
    // The panel hides its opener as this form's design has it, and the frame until it is opened.
    exportPanel_ = new reports::ListExportPanel(this, reports::listExportWindow(QStringLiteral("ProductsFrm")), {});

    connect(ownerButton1, &OwnerButton::Click, this, &ProductsFrm::ownerButton1_Click);
    connect(ownerButton8, &OwnerButton::Click, this, &ProductsFrm::ownerButton8_Click);
    connect(ExprtDataBut, &OwnerButton::Click, this, &ProductsFrm::ExprtDataBut_Click);
}

void ProductsFrm::ownerButton1_Click() {
    if (!isListLoaded()) return;
    // The totals are passed as the labels show them, not added up again, so they are those of the
    // last search even where a price cell has been typed over since.
    PrintInventory(reports::gridText(*gridModel_), {TQlbl->text(), TBlbl->text(), TSlbl->text()});
}

void ProductsFrm::ownerButton8_Click() {
    if (!isListLoaded()) return;
    ExportGridToExcel(FG, QStringLiteral("Export of Data"));
}

// Rewrites the file from the rows on screen, also when no search has filled them.
void ProductsFrm::ExprtDataBut_Click() { WriteBarcodePrintFile(reports::gridText(*gridModel_)); }

// ---- price tools ----------------------------------------------------------------------------

namespace {

// Hands the characters typed into the list to the form's cell rule before the view's type-ahead
// search can move the current cell; keys without text (the arrows) and Tab still move it.
class GridKeys : public QObject {
public:
    GridKeys(QTableView* grid, std::function<void(QChar)> onKey) : QObject(grid), onKey_(std::move(onKey)) {
        grid->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Backspace is handled ahead of the text test, so it reaches the cell rule as the one
        // constant that rule knows, whatever text the event carries.
        if (key->key() == Qt::Key_Backspace) {
            onKey_(PriceTools::kBackspace);
            return true;
        }
        // The Tab keys are named because Tab carries a text of its own; the test for an empty text
        // alone would take it away from the view.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || key->text().isEmpty()) return false;
        // One key event can carry several characters; the cell rule gets them one after another,
        // each applied to the result of the one before.
        for (QChar c : key->text()) onKey_(c);
        return true;
    }

private:
    std::function<void(QChar)> onKey_;
};

// Explains the average as weighted by quantity: 4 pieces at 13 make 52 and 3 at 14 make 42, so 94
// is divided by 7 pieces, not 13 + 14 by 2.
const QString kAverageExplanation = QStringLiteral(
    "سيتم حساب متوسط سعر شراء الصنف من خلال حساب أسعار شراء الصنف القديمة\n"
    "مثال : شراء قديم 4 قطع بسعر 13 جنيه = 4 × 13 = 52 جنيه\n"
    "وشراء جديد 3 قطع بسعر 14 جنيه = 3 × 14 = 42 جنيه\n"
    "الإجمالي 52 + 42 = 94 جنيه لعدد 7 قطع\n"
    "متوسط سعر الشراء = 94 / 7 = 13.42 جنيه");

}  // namespace

// Frame1 holds the raise of selling prices, Frame3 the averaging of buying prices; ownerButton14
// and ownerButton15 open them, the buttons inside carry them out. GridKeys is a child of the grid,
// so no pointer to it is kept.
void ProductsFrm::buildPriceFrames() {
    constexpr int frameWidth = 5400;
    Tributetxt = makeNamed<QLineEdit>(Frame1, "Tributetxt");
    place(Tributetxt, frameWidth, 240, 600, 2400, 330);
    BoxRules::apply(Tributetxt, BoxRules::DigitsOnly);
    TributeChk = makeNamed<QCheckBox>(Frame1, "TributeChk");
    TributeChk->setText(QStringLiteral("%"));
    place(TributeChk, frameWidth, 2760, 600, 720, 330);
    ownerButton16 = captionButton(Frame1, "ownerButton16", QStringLiteral("تنفيذ"));
    place(ownerButton16, frameWidth, 3600, 540, 1200, 450);

    DTFrom = captioned<QDateEdit>(Frame3, "DTFrom", QStringLiteral("من تاريخ المشتريات"), frameWidth, 240, 240, 2400);
    DTTo = captioned<QDateEdit>(Frame3, "DTTo", QStringLiteral("إلى تاريخ المشتريات"), frameWidth, 2760, 240, 2400);
    for (QDateEdit* d : {DTFrom, DTTo}) {
        d->setCalendarPopup(true);
        // As the product's date box: left to right first, then the format.
        d->setLayoutDirection(Qt::LeftToRight);
        d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    }
    Label30 = makeNamed<QLabel>(Frame3, "Label30");
    Label30->setText(kAverageExplanation);
    Label30->setWordWrap(true);
    Label30->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignTop);
    place(Label30, frameWidth, 240, 900, 4920, 1500);
    ownerButton17 = captionButton(Frame3, "ownerButton17", QStringLiteral("تنفيذ"));
    place(ownerButton17, frameWidth, 240, 2460, 1200, 450);

    connect(ownerButton14, &OwnerButton::Click, this, &ProductsFrm::ownerButton14_Click);
    connect(ownerButton16, &OwnerButton::Click, this, &ProductsFrm::ownerButton16_Click);
    connect(ownerButton15, &OwnerButton::Click, this, &ProductsFrm::ownerButton15_Click);
    connect(ownerButton17, &OwnerButton::Click, this, &ProductsFrm::ownerButton17_Click);
    new GridKeys(FG, [this](QChar key) { FG_KeyPress(key); });
}

// Returns one id per grid row, in grid order, so that position i here and row i of the grid are
// the same product. A row without a known id gives 0 instead of being left out, which would shift
// the rest: 3 rows with rowIds_ {0, 7} give {7, 0, 0}.
std::vector<qint64> ProductsFrm::listedIds() const {
    const int rows = gridModel_->rowCount();
    std::vector<qint64> ids;
    ids.reserve(size_t(rows));
    for (int row = 1; row <= rows; ++row) ids.push_back(row < int(rowIds_.size()) ? rowIds_[size_t(row)] : 0);
    return ids;
}

void ProductsFrm::FG_KeyPress(QChar key) {
    const int column = FG->currentIndex().column();
    // Keys are accepted in the two price columns. With no current cell the column is -1, which is
    // turned away here too.
    if (column != 2 && column != 3) return;
    GetKeysEdit(FG, key);
}

// The key is applied to the cell's text by PriceTools, and the model is written only if that
// changed the text, so a refused key causes no update. The change stays in the grid; nothing is
// saved to the database from here.
void ProductsFrm::GetKeysEdit(QTableView* grid, QChar key) {
    const QModelIndex cell = grid->currentIndex();
    auto* model = qobject_cast<ProductGridModel*>(grid->model());
    if (!cell.isValid() || !model) return;
    const QString before = cell.data().toString();
    const QString after = PriceTools::cellAfterKey(before, key);
    if (after != before) model->setCellText(cell.row(), cell.column(), after);
}

void ProductsFrm::ownerButton14_Click() {
    if (!isListLoaded()) return;
    // isHidden asks about the frame itself; isVisible would also be false while the window around
    // it is not on screen, and the toggle would then go the wrong way.
    if (!Frame1->isHidden()) {
        Frame1->hide();
        return;
    }
    Frame1->show();
    Frame1->raise();
}

void ProductsFrm::ownerButton16_Click() {
    if (!isListLoaded()) return;
    guarded([&] {
        // The raise changes saved products, as a product's save does.
        if (!CheckRight(companionRight(QStringLiteral("Check5"), DocAction::SaveChanges))) return;
        // Collected row by row in the order listedIds uses, so both vectors have one element per
        // grid row and equal positions mean the same product. The prices are taken as the list
        // holds them.
        std::vector<QString> shownSelling;
        shownSelling.reserve(size_t(gridModel_->rowCount()));
        for (int row = 0; row < gridModel_->rowCount(); ++row) shownSelling.push_back(gridModel_->list().cell(size_t(row), ProductList::Selling));
        PriceTools(db()).raiseSellingPrices(listedIds(), shownSelling, Tributetxt->text(), TributeChk->isChecked());
        showInfo(QStringLiteral("تم حفظ التعديلات بالجدول"));
        Frame1->hide();
        // The search runs again so that the grid shows the prices now stored; the ids are
        // collected anew with it.
        ownerButton9_Click();
    });
}

void ProductsFrm::ownerButton15_Click() {
    if (!Frame3->isHidden()) {
        Frame3->hide();
        return;
    }
    Frame3->show();
    Frame3->raise();
    // Both dates start at today at every opening of the frame; dates entered earlier are not kept.
    const QDate today = Platform::instance().today();
    DTFrom->setDate(today);
    DTTo->setDate(today);
}

void ProductsFrm::ownerButton17_Click() {
    if (!isListLoaded()) return;
    guarded([&] {
        if (!CheckRight(companionRight(QStringLiteral("Check5"), DocAction::SaveChanges))) return;
        const BusyCursor busy;
        // Every purchase line counts; the two dates do not narrow them.
        PriceTools(db()).averageBuyingPrices(listedIds());
        showError(QStringLiteral("تم تعديل أسعار الشراء للمتوسط"));
        // The averages are worked out and stored by product id and do not come back to the form,
        // so the search is repeated to show them.
        ownerButton9_Click();
        Frame3->hide();
    });
}

// ---- load and resets ------------------------------------------------------------------------

void ProductsFrm::Form_Load() {
    // Runs at opening and again for the New button. PrepareForm and FGOrder belong together: the
    // first empties the boxes and refills the lists, the second empties the grid and clears
    // editing_. Without the second, a Save after New could still change the product that was
    // loaded before.
    guarded([&] {
        if (!parentWidget()) resize(twips(kClientWidth), twips(kClientHeight));
        SetChildWindowSize(this, QSize(twips(kFormWidth), twips(kFormHeight)));
        CenterChild(this);
        RemoveCloseMenu(this);
        PrepareForm();
        FGOrder();
        Frame7->hide();
    });
}

// Number boxes get "0" rather than an empty text. The lists, check boxes and the date are not
// touched, so each caller resets those it wants reset.
void ProductsFrm::clearEntryBoxes() {
    Producttxt->clear();
    BarCodetxt->clear();
    for (QLineEdit* box : {BuyingValuetxt, SalingValuetxt, Availabletxt, Exacttxt, OrderLimittxt})
        box->setText(QStringLiteral("0"));
}

// After a refill the list stands on the entry for no choice, whatever was chosen before.
void ProductsFrm::fillGroupList(EntryList* list, const std::vector<ListEntry>& groups) {
    list->setEntries(withChoose(groups));
    list->selectEntry(0);
}

// The full reset: it reads groups and suppliers again and puts the search boxes back to their
// start. While resetting_ is set, ownerButton9_Click returns at once, so refilling the lists
// cannot start a search. The rollback restores the flag also when a read throws.
void ProductsFrm::PrepareForm() {
    const QScopedValueRollback resetting(resetting_, true);
    session().AutoLabelPrint = false;
    clearEntryBoxes();
    Frame3->hide();
    DelButton->setEnabled(false);
    AllBut->hide();
    // Row 0 means no product from a list, which lets Grouptxt_Click propose a barcode for the new
    // product.
    selectedRow_ = 0;
    Frame6->hide();
    schk->setChecked(false);
    ExpDate->setDate(Platform::instance().today());
    noExpDate_ = false;

    ProductStore s = store();
    const std::vector<ListEntry> groups = s.groups();
    fillGroupList(Grouptxt, groups);
    fillGroupList(SearchGrouptxt, groups);
    const std::vector<ListEntry> suppliers = withChoose(s.suppliers());
    for (EntryList* list : {Manuftxt, SearchManuftxt}) {
        list->setEntries(suppliers);
        list->selectEntry(0);
    }
    SearchFieldtxt->clear();
    // The positions carry the meaning: ownerButton9_Click refuses 0, searches by name at 1 and by
    // barcode otherwise. The form starts at 1, so a search can run without choosing a field first.
    SearchFieldtxt->addItems({kChoose, kFieldName, kFieldBarcode});
    SearchFieldtxt->setCurrentIndex(1);
    Sorttxt->clear();
    // Keep this order in step with ownerButton9_Click, which reads the position: 1 sorts by group,
    // 2 by stock, anything else by name.
    Sorttxt->addItems({QStringLiteral("المنتج"), QStringLiteral("المجموعة"), QStringLiteral("الكمية المتاحة")});
    Sorttxt->setCurrentIndex(0);
}

// Brings the list to its empty state: no rows, grid disabled, totals at 0, no product being
// edited. rowIds_ is not cleared, so a caller that shows rows afterwards must set the ids, the
// totals and the enabled state itself.
void ProductsFrm::FGOrder() {
    gridModel_->reset();
    const int widths[] = {2800, 1500, 2000, 2000, 2500};
    for (int c = 0; c < 5; ++c) FG->setColumnWidth(c, twips(widths[c]));
    FG->setEnabled(false);
    editing_ = false;
    for (QLabel* total : {TQlbl, TBlbl, TSlbl}) total->setText(QStringLiteral("0"));
}

// The light reset after a save or delete: the lists are not read again, and the grid and search
// boxes stay. selectedRow_ is deliberately left for the caller, since SaveBut_Click still needs it
// to refresh the changed row.
void ProductsFrm::PrepareFormAfterSave() {
    {
        const QScopedValueRollback resetting(resetting_, true);
        session().AutoLabelPrint = false;
        clearEntryBoxes();
        Grouptxt->selectEntry(0);
        Manuftxt->selectEntry(0);
        DelButton->setEnabled(false);
        AllBut->hide();
        Frame6->hide();
        schk->setChecked(false);
    }
    editing_ = false;
    noExpDate_ = false;
    Frame3->hide();
}

// ---- product load ---------------------------------------------------------------------------

void ProductsFrm::loadProduct(const std::function<qint64()>& pickId) {
    // A scan loads a product many times a minute: each box is written once, with the product's value
    // or the empty one, and the delete button is drawn again only when its state changes.
    auto showNone = [&] {
        // The empty state, used when no product was picked, when its row is gone and when the read
        // fails.
        clearEntryBoxes();
        Grouptxt->selectEntry(0);
        Manuftxt->selectEntry(0);
        DelButton->setEnabled(false);
        AllBut->hide();
    };
    std::optional<ProductShown> found;
    qint64 id = 0;
    try {
        // Picking runs inside the try because it belongs to the load: it may set selectedRow_ and
        // rowIds_ and mark a cell. An id of 0 means no product and spares the query.
        id = pickId();
        if (id != 0) found = store().loadShown(id);
    } catch (...) {
        // The boxes are emptied before the error goes on to the caller, so they do not keep
        // showing the previous product beside the message.
        showNone();
        throw;
    }
    if (!found) {
        showNone();
        editing_ = false;
        return;
    }
    const ProductRecord& p = found->record;
    const QString zero = QStringLiteral("0");
    // The defaults stand for null columns: a product with a null price shows "0", one with a null
    // barcode an empty box.
    QString name, available = zero, discount = zero, buying = zero, selling = zero, barcode, orderLimit = zero;
    skipOnError([&] {
        if (!isNull(p.name)) name = p.name.toString();
        if (!isNull(p.available)) available = plainText(p.available);
        if (!isNull(p.discount)) discount = plainText(p.discount);
        if (!isNull(p.buying)) buying = FormatAmount(p.buying.toDouble());
        if (!isNull(p.selling)) selling = FormatAmount(p.selling.toDouble());
        if (!isNull(p.barcode)) barcode = p.barcode.toString();
        if (!isNull(p.orderLimit)) orderLimit = plainText(p.orderLimit);
    });
    showText(Producttxt, name);
    showText(Availabletxt, available);
    showText(Exacttxt, discount);
    showText(BuyingValuetxt, buying);
    showText(SalingValuetxt, selling);
    showText(BarCodetxt, barcode);
    showText(OrderLimittxt, orderLimit);
    // loadedId_ is the product that Delete and the barcode button work on; the session's copy is
    // what AllBut_Click tests before it opens the serial list.
    loadedId_ = id;
    session().CurrentProductId = id;
    AllBut->show();
    // Each list ends on the product's entry, or on "-- اختر --" with the name typed over it where
    // the name is no entry's; a list whose entry stays is not written again.
    const std::optional<QString>& group = found->group;
    const std::optional<QString>& supplier = found->supplier;
    // The product's own group by its id: of two groups of one name, a save keeps the one it is in.
    if (const int own = group ? Grouptxt->indexOfId(p.groupId.toLongLong()) : -1; own > 0)
        Grouptxt->selectEntry(own);
    else if (group)
        Grouptxt->showEntryText(*group);
    else
        Grouptxt->selectEntry(0);
    if (supplier)
        Manuftxt->showEntryText(*supplier);
    else
        Manuftxt->selectEntry(0);
    // Only a stored 1 ticks the box; other numbers clear it, and a null leaves it as it stands.
    if (!isNull(p.service)) showChecked(schk, p.service.toLongLong() == 1);
    if (!isNull(p.vatOnTop)) showChecked(addvaluetax, p.vatOnTop.toLongLong() == 1);
    // The first ten characters are the yyyy-MM-dd part, so a time stored after the date is
    // ignored. A null or a text that is no date gives an invalid QDate, which below means a
    // product without a date.
    const QDate d = isNull(p.expDate) ? QDate() : QDate::fromString(p.expDate.toString().left(10), Qt::ISODate);
    {
        // The box never keeps the last product's date: a product without one shows today and is
        // saved without one unless the user picks a date.
        const QScopedValueRollback showing(showingDate_, true);
        const QDate shown = d.isValid() ? d : Platform::instance().today();
        // A date box the user is in gets the date written again, as it always did.
        if (ExpDate->date() != shown || ExpDate->hasFocus()) ExpDate->setDate(shown);
    }
    noExpDate_ = !d.isValid();
    DelButton->setEnabled(true);
    // Set last, once all boxes hold the product; from here on Save changes this product instead of
    // adding one.
    editing_ = true;
}

// gridRow counts from 1, with 0 for the header, while the model counts from 0. A click on the
// first product comes as index row 0, becomes gridRow 1, reads rowIds_[1] and marks model row 0. A
// row without an id gives 0, which empties the form.
void ProductsFrm::listLoad(int gridRow, int column) {
    loadProduct([&]() -> qint64 {
        selectedRow_ = gridRow;
        if (gridRow <= 0) return 0;
        if (column == 2 || column == 3) gridModel_->markCell(gridRow - 1, column);
        return gridRow < int(rowIds_.size()) ? rowIds_[size_t(gridRow)] : 0;
    });
}

void ProductsFrm::FG_Click(const QModelIndex& index) {
    if (!index.isValid() || !FG->isEnabled()) return;
    guarded([&] { listLoad(index.row() + 1, index.column()); });
}

void ProductsFrm::navigate(int step) {
    if (!FG->isEnabled()) return;
    // Stepping keeps a position of its own and takes the selected row as its start only while that
    // position is still 0. With neither set there is nothing to step from.
    if (navPosition_ == 0) navPosition_ = selectedRow_;
    if (navPosition_ == 0) return;
    const int before = navPosition_;
    navPosition_ += step;
    const int gridRows = gridModel_->rowCount() + 1;  // with the header row
    // Steps past either end are undone. With 3 products gridRows is 4, so positions 1 to 3 are
    // valid; Next at 3 would give 4 and the position goes back to 3 without a load.
    if (navPosition_ < 1 || navPosition_ >= gridRows) {
        navPosition_ = before;
        return;
    }
    // With no current cell the column is -1, which would make an invalid index; column 0 is used
    // then.
    const int column = std::max(0, FG->currentIndex().column());
    // Setting the current cell does not raise the view's clicked signal, so the product is loaded
    // by the explicit call that follows.
    FG->setCurrentIndex(gridModel_->index(navPosition_ - 1, column));
    listLoad(navPosition_, column);
}

void ProductsFrm::NextB_Click() {
    guarded([&] { navigate(+1); });
}

void ProductsFrm::PrevB_Click() {
    guarded([&] { navigate(-1); });
}

// ---- quick search ---------------------------------------------------------------------------

void ProductsFrm::ownerButton11_Click() {
    if (Frame6->isVisible()) {
        Frame6->hide();
        return;
    }
    guarded([&] {
        const BusyCursor busy;
        Frame6->show();
        Frame6->raise();
        // The list is emptied because the quick search overwrites rowIds_; rows left on screen
        // would no longer match their ids.
        FGOrder();
        // The products are read at every opening, so names added or changed since the last one are
        // in the list.
        EProducttxt->setEntries(withChoose(store().productsByName()));
        EProducttxt->selectEntry(0);
        EBarCodetxt->setFocus();
    });
}

void ProductsFrm::EBarCodetxt_Change(const QString& text) {
    // The code is read whole at the scanner's end key, as on the document forms.
    if (text.isEmpty()) EBarCodetxt->setFocus();
}

// Returns whether the code belongs to a product. The product itself is loaded through the list:
// selecting its entry leads to EasySearch, which reads the boxes' values by id.
bool ProductsFrm::takeScannedCode(const QString& code) {
    bool found = false;
    guarded([&] {
        // The look-up and the load it leads to read under one lock, taken once.
        const ReadScope reading(db());
        const std::optional<BarcodeHit> hit = store().findGroupedByBarcode(code);
        if (!hit) return;
        // Set before the load, so that an error while loading is not told as an unknown code.
        found = true;
        // The scanned product itself, also when another product carries the same name.
        const int entry = EProducttxt->indexOfId(hit->id);
        // Entry 0 is the one for no choice and a negative index means the product is not in the
        // list, for example when it was added after the list was filled; then its name is written
        // as text.
        if (entry >= 1) {
            EProducttxt->selectEntry(entry);
        } else {
            EProducttxt->setEntryText(hit->name);
        }
    });
    return found;
}

// Makes the chosen product a list of one: rowIds_ becomes {0, id} and the selected row 1, so Save
// finds the id the same way as after a click in the grid. With nothing selected the id is 0 and
// the form is emptied.
void ProductsFrm::EasySearch() {
    guarded([&] {
        loadProduct([&]() -> qint64 {
            rowIds_ = {0, EProducttxt->hasSelection() ? EProducttxt->selectedId() : 0};
            selectedRow_ = 1;
            return rowIds_[1];
        });
    });
}

// ---- other windows --------------------------------------------------------------------------

void ProductsFrm::ownerButton7_Click() {
    if (!links().groupWindow) {
        notAvailableYet();
        return;
    }
    links().groupWindow();
    // Read again after the call to the group window, so that its changes reach the list. The
    // refill also puts the choice back to none, and the group has to be chosen again before a
    // save.
    guarded([&] { fillGroupList(Grouptxt, store().groups()); });
}

void ProductsFrm::AllBut_Click() {
    if (session().CurrentProductId <= 0) return;
    if (!links().serialList) {
        notAvailableYet();
        return;
    }
    links().serialList();
}

void ProductsFrm::ownerButton10_Click() {
    if (!links().stocktaking) {
        notAvailableYet();
        return;
    }
    links().stocktaking();
}

void ProductsFrm::ownerButton2_Click() {
    guarded([&] {
        if (BarCodetxt->text().isEmpty()) return;
        if (!links().labelDesigner) {
            notAvailableYet();
            return;
        }
        // The label takes what the boxes show, including edits not yet saved.
        links().labelDesigner(BarCodetxt->text(), Producttxt->text(), SalingValuetxt->text());
    });
}

void ProductsFrm::DeleteBut_Click() { forms().unload(this); }

void ProductsFrm::NewBut_Click() { Form_Load(); }

// ---- save, delete, numbering ----------------------------------------------------------------

ProductInput ProductsFrm::collectInput() const {
    ProductInput in;
    in.name = Producttxt->text();
    in.available = ParseAmount(Availabletxt->text());
    in.discount = ParseAmount(Exacttxt->text());
    in.buying = ParseAmount(BuyingValuetxt->text());
    in.selling = ParseAmount(SalingValuetxt->text());
    in.barcode = BarCodetxt->text();
    in.groupId = Grouptxt->selectedId();
    // A supplier text that names no supplier is kept as no supplier, like "-- اختر --".
    in.supplierId = Manuftxt->hasSelection() ? Manuftxt->selectedId() : 0;
    in.service = schk->isChecked();
    in.orderLimit = ParseAmount(OrderLimittxt->text());
    in.vatOnTop = addvaluetax->isChecked();
    // Only a loaded product can be saved without a date. A new one takes the date in the box,
    // which the full reset sets to today.
    in.expDate = editing_ && noExpDate_ ? QDate() : ExpDate->date();
    return in;
}

// Checks name and group first, then adds or changes depending on editing_. The store answers with
// an outcome; any refusal leaves the boxes as typed, so the user can correct them and save again.
// Rights are checked separately for adding and for changing.
void ProductsFrm::SaveBut_Click() {
    guarded([&] {
        if (Producttxt->text().isEmpty()) {
            showError(QStringLiteral("من فضلك ادخل اسم المنتج"));
            Producttxt->setFocus();
            return;
        }
        if (Grouptxt->selectedEntry() <= 0) {
            showError(QStringLiteral("من فضلك قم باختيار المجموعة"));
            Grouptxt->setFocus();
            return;
        }
        const ProductInput input = collectInput();
        // NameMissing and GroupMissing have no message here because the two checks above already
        // turn those cases away.
        const auto refuseTaken = [&](SaveOutcome outcome) {
            if (outcome == SaveOutcome::NameTaken) {
                showError(QStringLiteral("عفواً الصنف ") + input.name + QStringLiteral(" موجود مسبقا !!!"));
                Producttxt->setFocus();
            } else if (outcome == SaveOutcome::BarcodeTaken) {
                showError(QStringLiteral("عفواً الباركود ") + input.barcode + QStringLiteral(" موجود مسبقا !!!"));
                BarCodetxt->setFocus();
            } else if (outcome == SaveOutcome::AmountOutOfRange) {
                showError(AmountOutOfRangeMessage());
                // The outcome does not say which number was too large, so the texts are parsed
                // again and the first box that does not fit the currency type gets the focus.
                for (QLineEdit* box : {Availabletxt, BuyingValuetxt, SalingValuetxt, Exacttxt, OrderLimittxt}) {
                    if (ParseCurrencyAmount(box->text())) continue;
                    box->setFocus();
                    break;
                }
            }
        };

        if (!editing_) {
            if (!CheckRight(companionRight(QStringLiteral("Check5"), DocAction::SaveNew))) return;
            const SaveResult r = store().addProduct(input);
            if (r.outcome != SaveOutcome::Saved) return refuseTaken(r.outcome);
            showInfo(QStringLiteral("تم حفظ البيانات"));
            PrepareFormAfterSave();
            selectedRow_ = 0;
            // The repeated search lets the new product appear in the list. With no search field
            // chosen it is skipped, since it would answer with an error right after the success
            // message.
            if (SearchFieldtxt->currentIndex() > 0) ownerButton9_Click();
            return;
        }

        if (!CheckRight(companionRight(QStringLiteral("Check5"), DocAction::SaveChanges))) return;
        // The id behind the selected row comes first, whether the row is from the grid or the
        // quick search's list of one; loadedId_ serves when no row is selected or the row has no
        // slot in rowIds_.
        const qint64 id =
            selectedRow_ > 0 && selectedRow_ < int(rowIds_.size()) ? rowIds_[size_t(selectedRow_)] : loadedId_;
        const SaveResult r = store().changeProduct(id, input);
        if (r.outcome != SaveOutcome::Saved) return refuseTaken(r.outcome);
        showInfo(QStringLiteral("تم تعديل البيانات"));
        // Ends editing, so the next Save adds a product. The refresh below relies on selectedRow_
        // and the local id, which this call leaves alone.
        PrepareFormAfterSave();
        // The grid row shows the stored values again; the totals stay as the search left them.
        if (const std::optional<ProductRecord> stored = store().load(id); stored && selectedRow_ > 0) {
            // Built from the stored record rather than the typed input, so the row shows what the
            // database now holds. Model rows count from 0, hence selectedRow_ - 1 below.
            FoundProduct row;
            row.id = id;
            row.groupId = stored->groupId;
            row.name = stored->name;
            row.available = stored->available;
            row.buying = stored->buying;
            row.selling = stored->selling;
            row.barcode = stored->barcode;
            gridModel_->replaceRow(selectedRow_ - 1, row);
            FG->setCurrentIndex(gridModel_->index(selectedRow_ - 1, 4));
        }
    });
}

// Deletes the product in the boxes by loadedId_, after the rights check and then the user's
// consent. The search is repeated when a search field is chosen, so the deleted product leaves the
// list.
void ProductsFrm::DelButton_Click() {
    guarded([&] {
        if (!CheckRight(companionRight(QStringLiteral("Check5"), DocAction::Delete))) return;
        if (!Platform::instance().ask(QStringLiteral("هل تريد حذف هذا السجل ؟"))) return;
        store().deleteProduct(loadedId_);
        showInfo(QStringLiteral("تم حذف السجل"));
        PrepareFormAfterSave();
        if (SearchFieldtxt->currentIndex() > 0) ownerButton9_Click();
    });
}

void ProductsFrm::Grouptxt_Click(int entry) {
    // A proposal is made for new products only; a product taken from a list keeps its barcode when
    // its group changes. The proposal replaces whatever the box holds; with an empty register it
    // is "0000001".
    if (entry <= 0 || selectedRow_ != 0) return;
    guarded([&] { BarCodetxt->setText(store().sevenDigitProposal()); });
}

void ProductsFrm::ownerButton6_Click() {
    guarded([&] {
        // The entry for no choice is enough for the supplier and goes into the barcode as id 0,
        // while the group must be a real one. Typed text that selects no supplier is refused.
        if (Producttxt->text().isEmpty() || Grouptxt->selectedEntry() <= 0 || !Manuftxt->hasSelection()) {
            showError(QStringLiteral("من فضلك قم بتكملة جميع البيانات حتى يتم إنشاء الباركود"));
            return;
        }
        const qint64 supplier = Manuftxt->selectedId();
        const qint64 group = Grouptxt->selectedId();
        ProductStore s = store();
        if (editing_) {
            const std::optional<QString> number = s.registeredNumber(loadedId_);
            // A product without a register row has no number to build from, so its barcode box
            // stays as it is.
            if (!number) return;
            BarCodetxt->setText(ProductStore::composedBarcode(supplier, group, *number));
        } else {
            // The number is a look ahead from the register's count; the register row itself is
            // written when the product is added.
            BarCodetxt->setText(ProductStore::composedBarcode(supplier, group, s.nextProductNumber()));
        }
    });
}

// ---- list search ----------------------------------------------------------------------------

void ProductsFrm::ownerButton9_Click() {
    if (resetting_) return;
    if (SearchFieldtxt->currentIndex() <= 0) {
        showError(QStringLiteral("من فضلك اختر مجال البحث"));
        SearchFieldtxt->setFocus();
        return;
    }
    guarded([&] {
        const BusyCursor busy;
        SearchCriteria c;
        c.field = SearchFieldtxt->currentIndex() == 1 ? SearchField::Name : SearchField::Barcode;
        c.text = SearchValuetxt->text();
        // The entry for no choice counts as a selection and means no filter. Typed text that
        // matches no entry does not; it ends the search with this error instead of quietly
        // searching without the filter.
        if (!SearchManuftxt->hasSelection() || !SearchGrouptxt->hasSelection()) throw std::runtime_error(kNoEntryError);
        if (SearchManuftxt->selectedEntry() > 0) c.supplierId = SearchManuftxt->selectedId();
        if (SearchGrouptxt->selectedEntry() > 0) c.groupId = SearchGrouptxt->selectedId();
        if (LessThanChk->isChecked()) c.stockLimit = leadingNumber(NoLessThantxt->text());
        c.sort = Sorttxt->currentIndex() == 1   ? SearchSort::Group
                 : Sorttxt->currentIndex() == 2 ? SearchSort::Stock
                                                : SearchSort::Name;

        // The hits go into the model's next list, apart from the one on screen. FGOrder runs only
        // after the search, so a search that throws leaves the shown list in place.
        ProductList& rows = gridModel_->nextList();
        searchProducts(db(), c, rows);
        FGOrder();
        // With no hits the grid stays as FGOrder left it: empty, disabled and with totals of 0.
        if (rows.empty()) return;
        // Slot 0 stands for the header and one spare slot closes the list, both 0. Three hits with
        // ids 5, 8 and 9 give {0, 5, 8, 9, 0}, so grid row n finds its id at rowIds_[n].
        rowIds_.assign(rows.size() + 2, 0);
        for (size_t i = 0; i < rows.size(); ++i) rowIds_[i + 1] = rows.id(i);
        // Ids and totals are both taken from rows before fill() puts the list on screen.
        const SearchTotals totals = totalsOf(rows);
        gridModel_->fill();
        // From here on clicks, Next and Previous, and the buttons that ask isListLoaded work
        // again.
        FG->setEnabled(true);
        TQlbl->setText(plainNumberText(totals.quantity));
        TBlbl->setText(plainNumberText(totals.buying));
        TSlbl->setText(plainNumberText(totals.selling));
    });
}

}  // namespace tirvex
