/*
 * Runs a modal product entry window: boxes for one product above, and a search with a result grid
 * below. A search fills found_, takes totals and row ids from it and then hands the rows to the
 * grid model; a click on a row loads that product into the boxes and switches saving from adding
 * to changing. LoadedRow, ItemEditMode and RowProductIds tie the two halves together, and grid
 * rows count from 1 in them. After a save or delete the boxes are reset and the search is run
 * again, so the list shows the stored state.
 */
#include "catalogue/Pro2Frm.h"

#include <algorithm>
#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTableView>

#include "catalogue/BoxRules.h"
#include "catalogue/InventoryReport.h"
#include "catalogue/ProductsFrm.h"
#include "catalogue/QuickItemStore.h"
#include "catalogue/SideForms.h"
#include "controls/FormBehaviour.h"
#include "controls/OwnerButton.h"
#include "controls/OwnerButtonPicture.h"
#include "core/Amount.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "core/Twips.h"
#include "core/WindowRoutines.h"
#include "reports/ListExport.h"
#include "controls/FormParts.h"

namespace tirvex {

namespace {

// These sizes are in twips, 1440 to the inch. Form_Load converts the form's size with twips(),
// while the layout code hands twips to place.
constexpr int kFormWidth = 11685;
constexpr int kFormHeight = 8010;
constexpr int kClientWidth = 11565;
constexpr int kFrameWidth = 11325;

const QString kChoose = QStringLiteral("-- اختر --");
const QString kGroupHeading = QStringLiteral("المجموعة");
const int kColumnTwips[] = {2800, 1500, 2000, 2000, 2500};

// Each call builds a new store over db(), so no store is kept between two events.
QuickItemStore store() { return QuickItemStore(db()); }

QLabel* caption(QWidget* parent, const QString& text, int parentWidth, int right, int top, int width) {
    auto* l = new QLabel(text, parent);
    place(l, parentWidth, right, top, width, 240);
    // The window runs right to left, and without AlignAbsolute Qt would mirror AlignRight to the
    // left side.
    l->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    return l;
}

// A box under its caption.
template <class T>
T* captioned(QWidget* parent, const char* name, const QString& text, int parentWidth, int right, int top, int width) {
    caption(parent, text, parentWidth, right, top, width);
    T* box = makeNamed<T>(parent, name);
    // 240 is the caption's height, so the box starts right below it: a caption at top 120 puts its
    // box at 360 to 690.
    place(box, parentWidth, right, top + 240, width, 330);
    return box;
}

void fillChoices(QComboBox* list, const std::vector<ListEntry>& entries) {
    // Clearing and filling change the current index, and the blocker keeps those changes from
    // reaching a handler such as Grouptxt_Click.
    const QSignalBlocker quiet(list);
    list->clear();
    // The first entry carries id 0 and stands for "nothing chosen". Code that tests for an index
    // above 0 relies on it being there.
    list->addItem(kChoose, qint64(0));
    for (const ListEntry& e : entries) list->addItem(e.text, e.id);
    list->setCurrentIndex(0);
}

// Index -1 (an empty list) and index 0 (the placeholder) both give 0, which callers take as no
// choice.
qint64 chosenId(const QComboBox* list) { return list->currentIndex() > 0 ? list->currentData().toLongLong() : 0; }

// A stored value as its box shows it; a null leaves the reset value.
void showStored(QLineEdit* box, const QVariant& value, bool asAmount) {
    if (!value.isValid() || value.isNull()) return;
    box->setText(asAmount ? FormatAmount(value.toDouble()) : plainText(value));
}

}  // namespace

// The list: five columns of values as stored, the group by name, rows banded white and cream.
class QuickItemGridModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // One empty, unbanded row, as the grid stands before a search.
    void reset() {
        // The begin and end calls must enclose the whole change, because the view drops its old
        // indexes and asks for the row count again between fills.
        beginResetModel();
        rows_.clear();
        groups_.clear();
        banded_ = false;
        endResetModel();
    }
    // Takes the searched rows (the caller gets the old storage back for its next search).
    void fill(ProductList& rows, std::vector<QString> groups) {
        beginResetModel();
        // rows and groups must have the same length, since data() reads both with one row number.
        // After the swap the caller's list no longer holds the new rows, so anything needed from
        // them has to be read before this call.
        std::swap(rows_, rows);
        groups_ = std::move(groups);
        banded_ = true;
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        // At least one row is reported so that the empty grid still shows a line. A valid parent
        // gives 0 because a table's cells have no children.
        return parent.isValid() ? 0 : std::max(1, int(rows_.size()));
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 5; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return QVariant();
        const size_t row = size_t(index.row());
        switch (role) {
        case Qt::DisplayRole:
            // This covers the placeholder line: row 0 exists for the view although rows_ is empty.
            if (row >= rows_.size()) return QString();
            // The rows carry a group id and not its name, so column 4 comes from the separate
            // list. Columns 0 to 3 use the same numbers in ProductList.
            return index.column() == 4 ? groups_[row] : rows_.cell(row, index.column());
        case Qt::BackgroundRole:
            if (!banded_) return QVariant();
            return ListRowColour(index.row());
        // AlignAbsolute keeps the cells at the left even though the window's layout runs right to
        // left.
        case Qt::TextAlignmentRole: return int(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
        default: return QVariant();
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        static const QString headers[] = {QStringLiteral("الصنف"), QStringLiteral("الكمية"),
                                          QStringLiteral("سعر الشراء"), QStringLiteral("سعر البيع"), kGroupHeading};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 5)
            return headers[section];
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    ProductList rows_;
    std::vector<QString> groups_;
    bool banded_ = false;
};

bool OpenQuickItemEntry(QuickAddCaller caller) {
    // A call from the purchase side skips the Check5 right; other callers get false and no window
    // when the right is refused.
    if (caller != QuickAddCaller::Purchase && !CheckRight(QStringLiteral("Check5"))) return false;
    forms().show<Pro2Frm>(ShowMode::Modal);
    return true;
}

// The model has the window as its Qt parent and is deleted with it, so model_ needs no delete of
// its own.
Pro2Frm::Pro2Frm() : model_(new QuickItemGridModel(this)) {
    setObjectName(QStringLiteral("Pro2Frm"));
    setWindowTitle(QStringLiteral("ادخال صنف جديد"));
    setLayoutDirection(Qt::RightToLeft);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    // Both build steps come first because they create the widgets that the tab chain, the form
    // rules and the connections below refer to.
    buildEntryArea();
    buildSearchPanel();

    setTabChain({Producttxt, Availabletxt, Grouptxt, BuyingValuetxt, SalingValuetxt, Manuftxt, OrderLimittxt, BarCodetxt, ownerButton6, NewBut, SaveBut, DelButton, DeleteBut});
    applyFormRules(this, {.enterMovesOn = true});

    connect(SaveBut, &OwnerButton::Click, this, &Pro2Frm::SaveBut_Click);
    connect(DelButton, &OwnerButton::Click, this, &Pro2Frm::DelButton_Click);
    connect(NewBut, &OwnerButton::Click, this, &Pro2Frm::NewBut_Click);
    connect(DeleteBut, &OwnerButton::Click, this, &Pro2Frm::DeleteBut_Click);
    connect(ownerButton6, &OwnerButton::Click, this, &Pro2Frm::ownerButton6_Click);
    connect(ownerButton2, &OwnerButton::Click, this, &Pro2Frm::ownerButton2_Click);
    connect(ownerButton9, &OwnerButton::Click, this, &Pro2Frm::ownerButton9_Click);
    connect(ownerButton1, &OwnerButton::Click, this, &Pro2Frm::ownerButton1_Click);
    // currentIndexChanged also fires when code sets the index, as FG_Click and
    // PrepareFormAfterSave do. Grouptxt_Click has to filter those calls out itself.
    connect(Grouptxt, &QComboBox::currentIndexChanged, this, &Pro2Frm::Grouptxt_Click);
    // The model counts rows from 0, while FG_Click and RowProductIds count from 1, so the first
    // line arrives as 1.
    connect(FG, &QTableView::clicked, this, [this](const QModelIndex& index) { FG_Click(index.row() + 1); });
}

Pro2Frm::~Pro2Frm() = default;

void Pro2Frm::buildEntryArea() {
    const int W = kClientWidth;
    Producttxt = captioned<QLineEdit>(this, "Producttxt", QStringLiteral("الصنف"), W, 120, 120, 4200);
    Availabletxt =
        captioned<QLineEdit>(this, "Availabletxt", QStringLiteral("الكمية المتاحة بصالة المبيعات"), W, 4440, 120, 2400);
    Grouptxt = captioned<QComboBox>(this, "Grouptxt", QStringLiteral("المجموعة"), W, 6960, 120, 2600);
    BuyingValuetxt = captioned<QLineEdit>(this, "BuyingValuetxt", QStringLiteral("سعر الشراء"), W, 120, 840, 2000);
    SalingValuetxt = captioned<QLineEdit>(this, "SalingValuetxt", QStringLiteral("سعر البيع"), W, 2240, 840, 2000);
    Manuftxt = captioned<QComboBox>(this, "Manuftxt", QStringLiteral("بلد المنشأ"), W, 4440, 840, 2400);
    OrderLimittxt = captioned<QLineEdit>(this, "OrderLimittxt", QStringLiteral("حد الطلب"), W, 6960, 840, 1400);
    BarCodetxt = captioned<QLineEdit>(this, "BarCodetxt", QStringLiteral("بار كــود"), W, 120, 1560, 3000);
    ownerButton6 = makeNamed<OwnerButton>(this, "ownerButton6");
    ownerButton6->setCaption(QStringLiteral("إنشاء الباركود"));
    place(ownerButton6, W, 3240, 1770, 1500, 360);
    ownerButton2 = makeNamed<OwnerButton>(this, "ownerButton2");
    place(ownerButton2, W, 4860, 1720, 480, 420);
    ShowButtonPicture(ownerButton2, ButtonPicture::Label, QStringLiteral("الباركود"));
    // The counted stock is not typed here: box and caption stay hidden.
    ExactLabel = caption(this, QStringLiteral("الكمية الفعلية بالمخزن بعد الجرد"), W, 8480, 840, 2400);
    Exacttxt = makeNamed<QLineEdit>(this, "Exacttxt");
    place(Exacttxt, W, 8480, 1080, 1400, 330);
    ExactLabel->hide();
    // Though hidden, this box takes part in the data flow: FG_Click loads the stored count into it
    // and SaveBut_Click sends it on with the other values.
    Exacttxt->hide();

    const int plain = BoxRules::Colour | BoxRules::SelectOnFocus;
    BoxRules::apply(Producttxt, plain);
    BoxRules::apply(BarCodetxt, plain);
    for (QLineEdit* box : {Availabletxt, OrderLimittxt, Exacttxt}) BoxRules::apply(box, plain | BoxRules::DigitsOnly);
    for (QLineEdit* box : {BuyingValuetxt, SalingValuetxt})
        BoxRules::apply(box, plain | BoxRules::DigitsOnly | BoxRules::FormatPrice);
    BoxRules::colour(Grouptxt);
    BoxRules::colour(Manuftxt);

    NewBut = makeNamed<OwnerButton>(this, "NewBut");
    SaveBut = makeNamed<OwnerButton>(this, "SaveBut");
    DelButton = makeNamed<OwnerButton>(this, "DelButton");
    DeleteBut = makeNamed<OwnerButton>(this, "DeleteBut");
    const std::pair<OwnerButton*, QString> commands[] = {{NewBut, QStringLiteral("جديد")},
                                                         {SaveBut, QStringLiteral("حفظ")},
                                                         {DelButton, QStringLiteral("حذف")},
                                                         {DeleteBut, QStringLiteral("خروج")}};
    int right = 120;
    for (const auto& [button, text] : commands) {
        button->setCaption(text);
        place(button, W, right, 2280, 1400, 420);
        // Each button is 1400 wide with a gap of 120, which gives the offsets 120, 1640, 3160 and
        // 4680.
        right += 1520;
    }
}

void Pro2Frm::buildSearchPanel() {
    const int W = kFrameWidth;
    Frame2 = makeNamed<QGroupBox>(this, "Frame2");
    place(Frame2, kClientWidth, 120, 2820, W, 4680);
    SearchValuetxt = captioned<QLineEdit>(Frame2, "SearchValuetxt", QStringLiteral("بحث عن"), W, 120, 120, 2000);
    SearchFieldtxt = captioned<QComboBox>(Frame2, "SearchFieldtxt", QStringLiteral("مجال البحث"), W, 2240, 120, 1500);
    SearchManuftxt = captioned<QComboBox>(Frame2, "SearchManuftxt", QStringLiteral("المنشأ"), W, 3860, 120, 1700);
    SearchGrouptxt = captioned<QComboBox>(Frame2, "SearchGrouptxt", QStringLiteral("المجموعة"), W, 5680, 120, 1700);
    NoLessThantxt = captioned<QLineEdit>(Frame2, "NoLessThantxt", QStringLiteral("العدد أقل من"), W, 7500, 120, 900);
    LessThanChk = makeNamed<QCheckBox>(Frame2, "LessThanChk");
    place(LessThanChk, W, 8420, 400, 300, 300);
    Sorttxt = captioned<QComboBox>(Frame2, "Sorttxt", QStringLiteral("الترتيب حسب"), W, 8840, 120, 1500);
    ownerButton9 = makeNamed<OwnerButton>(Frame2, "ownerButton9");
    place(ownerButton9, W, 10440, 240, 480, 420);
    ShowButtonPicture(ownerButton9, ButtonPicture::Search, QStringLiteral("بحث"));
    BoxRules::apply(SearchValuetxt, BoxRules::Colour | BoxRules::SelectOnFocus);
    BoxRules::apply(NoLessThantxt, BoxRules::SelectOnFocus);
    for (QComboBox* list : {SearchFieldtxt, SearchManuftxt, SearchGrouptxt, Sorttxt}) BoxRules::colour(list);
    // The limit has a starting value, but it takes effect only while LessThanChk is ticked.
    NoLessThantxt->setText(QStringLiteral("1"));

    FG = makeNamed<QTableView>(Frame2, "FG");
    place(FG, W, 120, 840, W - 240, 3120);
    FG->setModel(model_);
    FG->setSelectionBehavior(QAbstractItemView::SelectRows);
    FG->setSelectionMode(QAbstractItemView::SingleSelection);
    FG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FG->verticalHeader()->hide();
    FG->verticalHeader()->setDefaultSectionSize(twips(285));
    for (int c = 0; c < 5; ++c) FG->setColumnWidth(c, twips(kColumnTwips[c]));

    ownerButton1 = makeNamed<OwnerButton>(Frame2, "ownerButton1");
    place(ownerButton1, W, 120, 4080, 480, 420);
    ShowButtonPicture(ownerButton1, ButtonPicture::Print, QStringLiteral("Print"));
    ownerButton3 = makeNamed<OwnerButton>(Frame2, "ownerButton3");
    place(ownerButton3, W, 720, 4080, 480, 420);
    ShowButtonPicture(ownerButton3, ButtonPicture::ExportPanel, QStringLiteral("Export as "));
    ExportFrm = makeNamed<QGroupBox>(Frame2, "ExportFrm");
    // The panel overlaps the grid, which spans 840 to 3960 while the panel starts at 3360. It is
    // created after the grid and so lies above it, and the filled background keeps the grid's
    // lines from showing through.
    ExportFrm->setAutoFillBackground(true);
    place(ExportFrm, W, 1320, 3360, 2220, 1200);
    ownerButton4 = makeNamed<OwnerButton>(ExportFrm, "ownerButton4");
    ownerButton4->setCaption(QStringLiteral("XML"));
    place(ownerButton4, 2220, 120, 360, 930, 600);
    ownerButton5 = makeNamed<OwnerButton>(ExportFrm, "ownerButton5");
    ownerButton5->setCaption(QStringLiteral("HTML"));
    place(ownerButton5, 2220, 1170, 360, 930, 600);
    exportPanel_ = new reports::ListExportPanel(this, reports::listExportWindow(QStringLiteral("Pro2Frm")), {});
}

// This also serves as the New command, so it must work on a window already in use: it empties the
// boxes, reads the choice lists again and clears the grid and the search settings it fills.
void Pro2Frm::Form_Load() {
    runGuarded(kDefaultTitle, [&] {
        resize(twips(kFormWidth), twips(kFormHeight));
        move(x(), 0);
        CenterChildWithoutClose(this);
        PrepareForm();
        FGOrder();
    });
}

// The group and origin lists are not touched here, so each caller resets them itself. Setting
// LoadedRow to 0 also allows Grouptxt_Click to propose a barcode again.
void Pro2Frm::resetBoxes() {
    Producttxt->clear();
    BarCodetxt->clear();
    // Number boxes start at "0" and not empty, which is also what a null field shows after
    // loading, since showStored skips nulls.
    for (QLineEdit* box : {BuyingValuetxt, SalingValuetxt, Availabletxt, Exacttxt, OrderLimittxt})
        box->setText(QStringLiteral("0"));
    DelButton->setEnabled(false);
    LoadedRow = 0;
}

void Pro2Frm::PrepareForm() {
    // While this is true ownerButton9_Click returns at once. The rollback restores the earlier
    // value on every way out, including an exception.
    const QScopedValueRollback preparing(FormPreparing, true);
    session().AutoLabelPrint = false;
    resetBoxes();
    QuickItemStore s = store();
    // The groups are read once and fill both the entry list and the search list, so the two offer
    // the same ids in the same order.
    const std::vector<ListEntry> groups = s.groups();
    fillChoices(Grouptxt, groups);
    fillChoices(SearchGrouptxt, groups);
    const std::vector<ListEntry> origins = s.origins();
    fillChoices(Manuftxt, origins);
    fillChoices(SearchManuftxt, origins);
    SearchFieldtxt->clear();
    // The order is fixed by ownerButton9_Click, which reads index 1 as the name and any later one
    // as the barcode.
    SearchFieldtxt->addItems({kChoose, QStringLiteral("المنتج"), QStringLiteral("البار كـود")});
    SearchFieldtxt->setCurrentIndex(0);
    Sorttxt->clear();
    // The positions carry meaning in ownerButton9_Click: 1 sorts by group, 2 by stock, anything
    // else by name. This list has no placeholder, so a sort is set from the start.
    Sorttxt->addItems({QStringLiteral("المنتج"), kGroupHeading, QStringLiteral("الكمية المتاحة")});
    Sorttxt->setCurrentIndex(0);
}

void Pro2Frm::FGOrder() {
    model_->reset();
    // The disabled state is the sign that no search result is shown; FG_Click and
    // ownerButton1_Click both test it.
    FG->setEnabled(false);
    ItemEditMode = false;
    DelButton->setEnabled(false);
}

void Pro2Frm::PrepareFormAfterSave() {
    {
        // Unlike PrepareForm, this leaves the choice lists and the search settings alone, so
        // searchAgain can repeat the same search. The inner block ends the preparing state before
        // the method returns, otherwise that search would do nothing.
        const QScopedValueRollback preparing(FormPreparing, true);
        session().AutoLabelPrint = false;
        resetBoxes();
        Grouptxt->setCurrentIndex(0);
        Manuftxt->setCurrentIndex(0);
    }
    ItemEditMode = false;
}

qint64 Pro2Frm::loadedId() const {
    // Entry 0 is unused, so three results make a vector of four and valid rows are 1 to 3.
    // Anything outside that range gives id 0.
    return LoadedRow > 0 && LoadedRow < int(RowProductIds.size()) ? RowProductIds[size_t(LoadedRow)] : 0;
}

void Pro2Frm::FG_Click(int gridRow) {
    // Without a search result the grid shows one empty line, and a click on it must not clear what
    // has been typed.
    if (!FG->isEnabled()) return;
    // The reset comes before the load because null fields are skipped later and would otherwise
    // keep the previous product's values.
    resetBoxes();
    Manuftxt->setCurrentIndex(0);
    Grouptxt->setCurrentIndex(0);
    // This must be set before the group is selected below. Grouptxt_Click proposes a new barcode
    // while LoadedRow is 0 and would overwrite the one just loaded.
    LoadedRow = gridRow;
    if (LoadedRow <= 0) return;
    std::optional<QuickItemRecord> r;
    runGuarded(kDefaultTitle, [&] { r = store().load(loadedId()); });
    // Without a record the boxes stay in their reset state and the delete button stays disabled.
    if (!r) return;
    if (r->name.isValid() && !r->name.isNull()) Producttxt->setText(r->name.toString());
    showStored(Availabletxt, r->available, false);
    showStored(Exacttxt, r->exact, false);
    showStored(BuyingValuetxt, r->buying, true);
    showStored(SalingValuetxt, r->selling, true);
    if (r->barcode.isValid() && !r->barcode.isNull()) BarCodetxt->setText(r->barcode.toString());
    showStored(OrderLimittxt, r->orderLimit, false);
    // The loaded product's id also goes into the session, where code outside this window can read
    // it.
    session().CurrentProductId = r->id;
    // A group or origin not in the list (the hidden "Other", a deleted row) leaves "-- اختر --".
    runGuarded(kDefaultTitle, [&] {
        // By its id: of two groups of one name, the product's own.
        if (const int at = Grouptxt->findData(r->groupId.toLongLong()); at > 0 && !r->groupId.isNull())
            Grouptxt->setCurrentIndex(at);
        // findData gives -1 for an id that is not listed, and a null read as 0 would match the
        // placeholder at entry 0. Testing for more than 0 rules out the first, and the null test
        // makes the second explicit.
        const int origin = Manuftxt->findData(r->manufId.toLongLong());
        if (origin > 0 && !r->manufId.isNull()) Manuftxt->setCurrentIndex(origin);
    });
    DelButton->setEnabled(true);
    // From here on SaveBut_Click changes the loaded product and ownerButton6_Click composes from
    // its own number.
    ItemEditMode = true;
}

// Each refusal shows its message and then puts the focus on the box to correct. The boxes keep
// their contents.
void Pro2Frm::refuseSave(SaveOutcome outcome, const QString& name, const QString& barcode) {
    switch (outcome) {
    case SaveOutcome::NameMissing:
        showError(QStringLiteral("من فضلك ادخل اسم المنتج"));
        Producttxt->setFocus();
        break;
    case SaveOutcome::GroupMissing:
        showError(QStringLiteral("من فضلك قم باختيار المجموعة"));
        Grouptxt->setFocus();
        break;
    case SaveOutcome::NameTaken:
        showError(QStringLiteral("عفواً الصنف ") + name + QStringLiteral(" موجود مسبقا !!!"));
        Producttxt->setFocus();
        break;
    case SaveOutcome::BarcodeTaken:
        showError(QStringLiteral("عفواً الباركود ") + barcode + QStringLiteral(" موجود مسبقا !!!"));
        BarCodetxt->setFocus();
        break;
    case SaveOutcome::AmountOutOfRange:
        showError(AmountOutOfRangeMessage());
        // The outcome does not say which amount was too large, so the boxes are parsed again in
        // this order and the first that fails gets the focus. Exacttxt is left out, as a hidden
        // box cannot take it.
        for (QLineEdit* box : {Availabletxt, BuyingValuetxt, SalingValuetxt, OrderLimittxt}) {
            if (ParseCurrencyAmount(box->text())) continue;
            box->setFocus();
            break;
        }
        break;
    case SaveOutcome::Saved: break;
    }
}

void Pro2Frm::searchAgain() {
    // With no search field chosen, ownerButton9_Click would show its error message after each
    // successful save or delete.
    if (SearchFieldtxt->currentIndex() > 0) ownerButton9_Click();
}

void Pro2Frm::SaveBut_Click() {
    // Name and group are checked before anything is parsed or stored, and they use the same
    // messages as the store's own refusals.
    if (Producttxt->text().isEmpty()) return refuseSave(SaveOutcome::NameMissing, {}, {});
    if (Grouptxt->currentIndex() <= 0) return refuseSave(SaveOutcome::GroupMissing, {}, {});
    QuickItemInput in;
    in.name = Producttxt->text();
    in.available = ParseAmount(Availabletxt->text());
    in.exact = ParseAmount(Exacttxt->text());
    in.buying = ParseAmount(BuyingValuetxt->text());
    in.selling = ParseAmount(SalingValuetxt->text());
    in.barcode = BarCodetxt->text();
    // The group is certain to be above the placeholder here, but the origin may be unchosen and is
    // then passed as 0.
    in.groupId = chosenId(Grouptxt);
    in.manufId = chosenId(Manuftxt);
    in.orderLimit = ParseAmount(OrderLimittxt->text());
    runGuarded(kDefaultTitle, [&] {
        // The mode decides both the store call and the right: Check5_1 for adding, Check5_2 for
        // changing.
        if (!ItemEditMode) {
            if (!CheckRight(QStringLiteral("Check5_1"))) return;
            const SaveResult r = store().add(in);
            // This return leaves the lambda before the reset below, so after a refusal the user
            // can correct the input and save again.
            if (r.outcome != SaveOutcome::Saved) return refuseSave(r.outcome, in.name, in.barcode);
            showInfo(QStringLiteral("تم حفظ البيانات"));
        } else {
            if (!CheckRight(QStringLiteral("Check5_2"))) return;
            // loadedId() depends on LoadedRow, which PrepareFormAfterSave sets to 0, so the change
            // has to come before that call.
            const SaveResult r = store().change(loadedId(), in);
            if (r.outcome != SaveOutcome::Saved) return refuseSave(r.outcome, in.name, in.barcode);
            showInfo(QStringLiteral("تم تعديل البيانات"));
        }
        PrepareFormAfterSave();
        searchAgain();
    });
}

void Pro2Frm::DelButton_Click() {
    // Deleting needs a product loaded from the grid; a newly typed one has no row to remove.
    if (!DelButton->isEnabled() || !ItemEditMode) return;
    runGuarded(kDefaultTitle, [&] {
        // The right is checked before the question, so a user without it is not asked to confirm.
        if (!CheckRight(QStringLiteral("Check5_3"))) return;
        if (!Platform::instance().ask(QStringLiteral("هل تريد حذف هذا السجل ؟"))) return;
        store().remove(loadedId());
        showInfo(QStringLiteral("تم حذف السجل"));
        PrepareFormAfterSave();
        searchAgain();
    });
}

void Pro2Frm::NewBut_Click() { Form_Load(); }

// Despite its name this button closes the window; DelButton is the one that removes a product.
void Pro2Frm::DeleteBut_Click() { forms().unload(this); }

void Pro2Frm::Grouptxt_Click(int entry) {
    // Returning to the placeholder proposes nothing, and a loaded product keeps its stored barcode
    // when its group changes.
    if (entry <= 0 || LoadedRow != 0) return;
    runGuarded(kDefaultTitle, [&] { BarCodetxt->setText(store().products().sevenDigitProposal()); });
}

void Pro2Frm::ownerButton6_Click() {
    // Name and group are required, but the origin is not: without a choice its id goes into the
    // barcode as 0.
    if (Producttxt->text().isEmpty() || Grouptxt->currentIndex() <= 0) {
        showError(QStringLiteral("من فضلك قم بتكملة جميع البيانات حتى يتم إنشاء الباركود"));
        return;
    }
    const qint64 origin = chosenId(Manuftxt);
    const qint64 group = chosenId(Grouptxt);
    runGuarded(kDefaultTitle, [&] {
        QuickItemStore s = store();
        ProductStore& numbers = s.products();
        if (ItemEditMode) {
            // A stored product is composed from the number already registered for it, while a new
            // one takes the next number. If none is registered, the barcode box is left as it is.
            const std::optional<QString> number = numbers.registeredNumber(loadedId());
            if (!number) return;
            BarCodetxt->setText(ProductStore::composedBarcode(origin, group, *number));
        } else {
            BarCodetxt->setText(ProductStore::composedBarcode(origin, group, numbers.nextProductNumber()));
        }
    });
}

void Pro2Frm::ownerButton9_Click() {
    if (FormPreparing) return;
    if (SearchFieldtxt->currentIndex() <= 0) {
        showError(QStringLiteral("من فضلك اختر مجال البحث"));
        SearchFieldtxt->setFocus();
        return;
    }
    runGuarded(kDefaultTitle, [&] {
        const BusyCursor busy;
        SearchCriteria c;
        c.field = SearchFieldtxt->currentIndex() == 1 ? SearchField::Name : SearchField::Barcode;
        c.text = SearchValuetxt->text();
        // The filters are set only for a real choice, so the placeholder's id 0 is not searched
        // for as if it were an origin or group.
        if (SearchManuftxt->currentIndex() > 0) c.supplierId = chosenId(SearchManuftxt);
        if (SearchGrouptxt->currentIndex() > 0) c.groupId = chosenId(SearchGrouptxt);
        if (LessThanChk->isChecked()) c.stockLimit = leadingNumber(NoLessThantxt->text());
        c.sort = Sorttxt->currentIndex() == 1   ? SearchSort::Group
                 : Sorttxt->currentIndex() == 2 ? SearchSort::Stock
                                                : SearchSort::Name;
        QuickItemStore s = store();
        // The search writes to found_ and not to the model's rows. It and the group names come
        // before FGOrder, so if either throws, the list on screen is still the previous one.
        searchProducts(db(), c, found_);
        const QHash<qint64, QString> groupNames = s.groupNames();
        FGOrder();
        // With no hits the grid stays as FGOrder left it, empty and disabled, so clicking and
        // printing do nothing.
        if (found_.empty()) return;
        // The totals and the row ids must be taken before model_->fill, which swaps the rows out
        // of found_.
        totals_ = totalsOf(found_);
        // The extra entry lets the 1-based grid row serve as the index: the first result, found_
        // index 0, is stored at 1.
        RowProductIds.assign(found_.size() + 1, 0);
        std::vector<QString> groups;
        groups.reserve(found_.size());
        for (size_t i = 0; i < found_.size(); ++i) {
            RowProductIds[i + 1] = found_.id(i);
            const QVariant group = found_.value(i, ProductList::GroupId);
            // A product without a group, or with a group id that has no name, gets an empty text,
            // so groups stays as long as found_.
            groups.push_back(group.isNull() ? QString() : groupNames.value(group.toLongLong()));
        }
        model_->fill(found_, std::move(groups));
        // Enabling comes last, when the model, the ids and the totals all belong to the same
        // search.
        FG->setEnabled(true);
    });
}

void Pro2Frm::ownerButton1_Click() {
    if (!FG->isEnabled()) return;
    // The rows are printed from the model, so the paper matches the grid. The totals follow the
    // order of its number columns: quantity, buying, selling.
    PrintInventory(reports::gridText(*model_),
                   {plainNumberText(totals_.quantity), plainNumberText(totals_.buying), plainNumberText(totals_.selling)},
                   kGroupHeading);
}

void Pro2Frm::ownerButton2_Click() {
    if (BarCodetxt->text().isEmpty()) return;
    const auto& designer = ProductsFrm::links().labelDesigner;
    // The designer is a link set from outside this class and may be empty, so it is tested before
    // the call and the user is told when it is not there.
    if (!designer) {
        showInfo(QStringLiteral("طباعة الملصقات غير متاحة بعد"));
        return;
    }
    // The label takes the texts as they stand in the boxes, including edits that have not been
    // saved.
    designer(BarCodetxt->text(), Producttxt->text(), SalingValuetxt->text());
}

}  // namespace tirvex
