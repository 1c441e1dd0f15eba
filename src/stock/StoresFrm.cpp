/*
 * Lists the branch stores in one window and lets the user search, edit, delete, print and export
 * them. showList writes the stores into the grid and their ids into StoreIds at the same row
 * numbers; a click on a row uses that id to load the full record into the boxes and turns
 * StoreEditMode on. Saving and deleting go through BranchStore with CurrentStoreId, which counts
 * only while that mode is on. After either succeeds, PrepareForm empties the form and FillFG lists
 * the stores again, in that order, because PrepareForm also empties the grid. Printing and
 * exporting read the rows from the grid.
 */
#include "stock/StoresFrm.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "catalogue/BoxRules.h"
#include "controls/FormBehaviour.h"
#include "controls/FormParts.h"
#include "controls/OwnerButton.h"
#include "controls/OwnerButtonPicture.h"
#include "database/Database.h"
#include "core/Guarded.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "core/WindowRoutines.h"
#include "documents/LineGrid.h"
#include "parties/SupplierReport.h"
#include "reports/ListExport.h"
#include "reports/ReportPrint.h"
#include "stock/BranchStore.h"

namespace tirvex {

namespace {

// The column order is shared with showList, the export's column list and the printed columns, so a
// column moved here must move there too. Email and balance have width 0 but still hold cells,
// which is why a row is written with seven values.
const std::vector<GridColumn>& storeColumns() {
    static const std::vector<GridColumn> columns = {
        {QStringLiteral("الكود"), 1000},  {QStringLiteral("الاسم"), 2000},      {QStringLiteral("المدينة"), 1500},
        {QStringLiteral("البلد"), 1500},  {QStringLiteral("رقم الهاتف"), 1500}, {QStringLiteral("الإيميل"), 0},
        {QStringLiteral("الرصيد"), 0}};
    return columns;
}

}  // namespace

StoresFrm::StoresFrm() {
    setObjectName(QStringLiteral("StoresFrm"));
    setWindowTitle(QStringLiteral("المخازن"));
    setLayoutDirection(Qt::RightToLeft);
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* right = new QGridLayout;
    auto* left = new QGridLayout;
    // Hands back the box and its label together, because the web site and email labels must be
    // kept to be hidden with their boxes.
    const auto field = [&](QGridLayout* g, int row, const char* name, const QString& label) {
        auto* b = makeNamed<QLineEdit>(this, name);
        BoxRules::apply(b, BoxRules::Colour | BoxRules::SelectOnFocus);
        auto* l = new QLabel(label, this);
        g->addWidget(l, row, 0);
        g->addWidget(b, row, 1);
        return std::pair{b, l};
    };
    Codetxt = field(right, 0, "Codetxt", QStringLiteral("الكود")).first;
    Codetxt->setMaximumWidth(twips(1500));
    Nametxt = field(right, 1, "Nametxt", QStringLiteral("الاسم")).first;
    Addresstxt = field(right, 2, "Addresstxt", QStringLiteral("العنوان 1")).first;
    Address1txt = field(right, 3, "Address1txt", QStringLiteral("المسؤول")).first;
    phonetxt = field(right, 4, "phonetxt", QStringLiteral("رقم الهاتف 1")).first;
    Phone1txt = field(right, 5, "Phone1txt", QStringLiteral("رقم الهاتف 2")).first;
    Faxtxt = field(right, 6, "Faxtxt", QStringLiteral("رقم الفاكس")).first;
    Mobiletxt = field(right, 7, "Mobiletxt", QStringLiteral("رقم الجوال")).first;
    Citytxt = field(left, 0, "Citytxt", QStringLiteral("المدينة")).first;
    Ziptxt = field(left, 1, "Ziptxt", QStringLiteral("ص . ب")).first;
    Countrytxt = field(left, 2, "Countrytxt", QStringLiteral("البلد")).first;
    std::tie(WebSitetxt, WebSitelbl) = field(left, 3, "WebSitetxt", QStringLiteral("موقع الانترنت"));
    std::tie(Emailtxt, Emaillbl) = field(left, 4, "Emailtxt", QStringLiteral("البريد الالكتروني"));
    Notetxt = field(left, 5, "Notetxt", QStringLiteral("ملاحظات")).first;
    // The web site and email are out of sight but remain in boxes(), so a click on a row loads
    // them and a save passes them on. Without that, editing a store would save them empty.
    for (QWidget* hidden : std::initializer_list<QWidget*>{WebSitetxt, WebSitelbl, Emailtxt, Emaillbl}) hidden->hide();
    top->addLayout(right, 1);
    top->addLayout(left, 1);
    auto* buttons = new QVBoxLayout;
    ownerButton7 = captionButton(this, "ownerButton7", QStringLiteral("جديد"));
    SaveBut = captionButton(this, "SaveBut", QStringLiteral("حفظ"));
    DeleteBut = captionButton(this, "DeleteBut", QStringLiteral("حذف"));
    ownerButton2 = captionButton(this, "ownerButton2", QStringLiteral("خروج"));
    for (OwnerButton* b : {ownerButton7, SaveBut, DeleteBut, ownerButton2}) {
        b->setMinimumSize(twips(1335), twips(435));
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    top->addLayout(buttons);
    root->addLayout(top);

    Frame2 = makeNamed<QFrame>(this, "Frame2");
    auto* frame = new QVBoxLayout(Frame2);
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("بحث عن"), Frame2));
    SearchValuetxt = makeNamed<QLineEdit>(Frame2, "SearchValuetxt");
    BoxRules::apply(SearchValuetxt, BoxRules::Colour | BoxRules::SelectOnFocus);
    search->addWidget(SearchValuetxt, 1);
    search->addWidget(new QLabel(QStringLiteral("مجال البحث"), Frame2));
    SearchFieldtxt = makeNamed<QComboBox>(Frame2, "SearchFieldtxt");
    BoxRules::colour(SearchFieldtxt);
    search->addWidget(SearchFieldtxt);
    ownerButton1 = makeNamed<OwnerButton>(Frame2, "ownerButton1");
    ownerButton1->setFixedSize(34, 30);
    showThemeButtonPicture(ownerButton1, QStringLiteral("document-print"), QStyle::SP_DialogSaveButton, QStringLiteral("طباعة"));
    ownerButton4 = makeNamed<OwnerButton>(Frame2, "ownerButton4");
    ownerButton4->setFixedSize(34, 30);
    showThemeButtonPicture(ownerButton4, QStringLiteral("document-export"), QStyle::SP_DriveFDIcon, QStringLiteral("Export as "));
    search->addWidget(ownerButton1);
    search->addWidget(ownerButton4);
    frame->addLayout(search);
    FG = new LineGrid(storeColumns(), Frame2);
    FG->setObjectName(QStringLiteral("FG"));
    frame->addWidget(FG, 1);
    ExportFrm = makeNamed<QFrame>(Frame2, "ExportFrm");
    ExportFrm->setStyleSheet(QStringLiteral("QFrame#ExportFrm { background: white; }"));
    auto* exports = new QHBoxLayout(ExportFrm);
    ownerButton3 = captionButton(ExportFrm, "ownerButton3", QStringLiteral("XML"));
    ownerButton6 = captionButton(ExportFrm, "ownerButton6", QStringLiteral("HTML"));
    for (OwnerButton* b : {ownerButton3, ownerButton6}) {
        b->setMinimumSize(twips(1000), twips(400));
        exports->addWidget(b);
    }
    frame->addWidget(ExportFrm);
    root->addWidget(Frame2, 1);

    reports::ListExportSource source;
    // The grid is read when the function is called, so an export gets the rows of the latest
    // search.
    source.grid = [this] { return reports::gridText(*FG->model()); };
    // Positions in storeColumns: code, name, phone, city, country, email. The balance, column 6,
    // is left out.
    source.sourceColumns = {0, 1, 4, 2, 3, 5};
    exportPanel_ = new reports::ListExportPanel(this, reports::listExportWindow(QStringLiteral("StoresFrm")), source);
    // The store master's toggle is shown and works.
    ownerButton4->show();

    connect(FG, &LineGrid::rowClicked, this, [this](int row) { guarded([&] { FG_Click(row); }); });
    connect(SaveBut, &OwnerButton::Click, this, [this] { guarded([&] { SaveBut_Click(); }); });
    connect(DeleteBut, &OwnerButton::Click, this, [this] { guarded([&] { DeleteBut_Click(); }); });
    connect(ownerButton7, &OwnerButton::Click, this, [this] { guarded([&] { PrepareForm(); }); });
    connect(ownerButton2, &OwnerButton::Click, this, [this] { forms().unload(this); });
    connect(ownerButton1, &OwnerButton::Click, this, [this] { guarded([&] { ownerButton1_Click(); }); });
    connect(SearchFieldtxt, &QComboBox::currentIndexChanged, this, [this] { guarded([&] { Search(); }); });
    connect(SearchValuetxt, &QLineEdit::textChanged, this, [this] { guarded([&] { Search(); }); });
    applyFormRules(this, {.closeUnloads = true});
    resize(twips(11970), twips(7440));
}

StoresFrm::~StoresFrm() = default;

// The order is a contract: FG_Click pairs these boxes by position with the values of the loaded
// record, so a new box needs its value at the same place there.
std::vector<QLineEdit*> StoresFrm::boxes() const {
    return {Codetxt, Nametxt, Addresstxt, Address1txt, phonetxt, Phone1txt, Faxtxt,
            Mobiletxt, Citytxt, Ziptxt, Countrytxt, WebSitetxt, Emailtxt, Notetxt};
}

void StoresFrm::Form_Load() {
    guarded([&] {
        resize(twips(11970), twips(7440));
        move(x(), 0);
        CenterChildWithoutClose(this);
        PrepareForm();
        FillFG();
    });
}

void StoresFrm::clearBoxes() {
    for (QLineEdit* b : boxes()) b->clear();
}

// Brings the form back to a new store with an empty list. The New button stops here, while
// Form_Load, a save and a delete follow it with FillFG.
void StoresFrm::PrepareForm() {
    clearBoxes();
    {
        // Clearing the text would otherwise run Search, and with it a query, in the middle of the
        // reset. The same holds for refilling the field list below.
        const QSignalBlocker block(SearchValuetxt);
        SearchValuetxt->clear();
    }
    {
        const QSignalBlocker block(SearchFieldtxt);
        SearchFieldtxt->clear();
        // The entries after the placeholder must follow the order of StoreSearchField, because
        // Search takes one off the index to get the field: City at index 3 becomes field 2.
        SearchFieldtxt->addItems({QStringLiteral("-- Choose --"), QStringLiteral("Code"), QStringLiteral("Name"),
                                  QStringLiteral("City"), QStringLiteral("Country")});
        SearchFieldtxt->setCurrentIndex(0);
    }
    FGOrder();
    DeleteBut->setEnabled(false);
}

// Empties the list and leaves edit mode. CurrentStoreId keeps its old value, but saving and
// deleting use it only while StoreEditMode is true. The two zero ids stand for row 0 and row 1.
void StoresFrm::FGOrder() {
    FG->FGOrder();
    StoreIds.assign(2, 0);
    StoreEditMode = false;
}

// Writes one row per store below the title row. Three stores give four grid rows and five ids,
// with the stores' ids at 1 to 3 and zeros around them. The balance cell is the fixed text 0 when
// balances is true and blank otherwise; no balance is worked out here.
void StoresFrm::showList(const std::vector<ListedStore>& stores, bool balances) {
    if (stores.empty()) {
        FGOrder();
        return;
    }
    const int n = int(stores.size());
    // This is the grid's own FGOrder, not the form's, so StoreEditMode stays as it was. Only the
    // empty list above goes through the form's and ends editing.
    FG->FGOrder();
    LineGridModel& lines = *FG->lines();
    lines.setRows(n + 1);
    StoreIds.assign(std::size_t(n + 2), 0);
    QString colour = kWhiteRow;
    for (int r = 1; r <= n; ++r) {
        const ListedStore& s = stores[std::size_t(r - 1)];
        StoreIds[std::size_t(r)] = s.id;
        lines.setLine(r, {s.code, s.name, s.city, s.country, s.phone1, s.email, balances ? QStringLiteral("0") : QString()});
        lines.setColour(r, colour);
        colour = nextRowColour(colour);
    }
    FG->setEnabled(true);
}

// Keeps the edit mode across the reload, since showList switches it off when there are no stores.
// Search relies on this: with no field chosen, typing in the search box relists the stores without
// dropping the one being edited.
void StoresFrm::FillFG() {
    const bool editing = StoreEditMode;
    showList(BranchStore(db()).all(), true);
    StoreEditMode = editing;
}

// Row 0 is the title row and is ignored. If the record can't be loaded, the boxes, the mode and
// the current store stay as they were, so a later save still goes to the store that is shown.
void StoresFrm::FG_Click(int row) {
    if (row < 1 || row >= int(StoreIds.size())) return;
    const std::optional<StoreRecord> s = BranchStore(db()).load(StoreIds[std::size_t(row)]);
    if (!s) return;
    const QStringList values = {s->code, s->name,  s->address, s->address1, s->phone1,  s->phone2, s->fax,
                                s->mobile, s->city, s->zip,    s->country,  s->webSite, s->email,  s->note};
    const std::vector<QLineEdit*> all = boxes();
    for (std::size_t i = 0; i < all.size(); ++i) all[i]->setText(values[int(i)]);
    DeleteBut->setEnabled(true);
    CurrentStoreId = StoreIds[std::size_t(row)];
    StoreEditMode = true;
}

// Passes id 0 when no store is being edited. A refused save puts the focus on the name if that is
// empty and on the code otherwise. An outcome other than Saved or Edited keeps the typed text in
// the boxes.
void StoresFrm::SaveBut_Click() {
    const StoreRecord s{Codetxt->text(),   Nametxt->text(),   Addresstxt->text(), Address1txt->text(), phonetxt->text(),
                        Phone1txt->text(), Faxtxt->text(),    Mobiletxt->text(),  Citytxt->text(),     Ziptxt->text(),
                        Countrytxt->text(), WebSitetxt->text(), Emailtxt->text(),  Notetxt->text()};
    const StoreSaveOutcome outcome = BranchStore(db()).save(s, StoreEditMode ? CurrentStoreId : 0);
    if (outcome == StoreSaveOutcome::Refused) {
        (s.name.isEmpty() ? Nametxt : Codetxt)->setFocus();
        return;
    }
    if (outcome != StoreSaveOutcome::Saved && outcome != StoreSaveOutcome::Edited) return;
    PrepareForm();
    FillFG();
}

// Works only on a store loaded by a click. An outcome other than Deleted leaves the form
// untouched, so the store stays loaded.
void StoresFrm::DeleteBut_Click() {
    if (!StoreEditMode) return;
    if (BranchStore(db()).remove(CurrentStoreId) != StoreDeleteOutcome::Deleted) return;
    PrepareForm();
    FillFG();
}

// Runs on each change of the text or the field. Index 0 is the placeholder and -1 means nothing is
// chosen; both bring back the full list and leave the boxes alone.
void StoresFrm::Search() {
    const int field = SearchFieldtxt->currentIndex();
    if (field <= 0) {
        FillFG();
        return;
    }
    const std::vector<ListedStore> found = BranchStore(db()).search(StoreSearchField(field - 1), SearchValuetxt->text());
    // The loaded store may not be among the rows found, so it is dropped before they are shown;
    // otherwise a save or delete could act on a store no longer in the list.
    clearBoxes();
    StoreEditMode = false;
    DeleteBut->setEnabled(false);
    showList(found, false);
}

void StoresFrm::ownerButton1_Click() {
    if (!FG->isEnabled()) return;
    const reports::GridText list = reports::gridText(*FG->model());
    reports::ReportPrint print;
    print.scratchTable = QStringLiteral("Company_RPT");
    print.columns = {QStringLiteral("Code"),   QStringLiteral("Name"),  QStringLiteral("City"),   QStringLiteral("Country"),
                     QStringLiteral("Phone1"), QStringLiteral("Email"), QStringLiteral("Balance")};
    // Starts at 1 because row 0 holds the titles. The seven cells go out in grid order, which must
    // match print.columns above, and value() gives an empty text for a cell that is not there.
    for (qsizetype r = 1; r < list.size(); ++r) {
        const QStringList& c = list[r];
        print.rows.push_back({c.value(0), c.value(1), c.value(2), c.value(3), c.value(4), c.value(5), c.value(6)});
    }
    // The report borrows CompaniesLayout, so the title is set for stores, four of its parts are
    // hidden and the total's caption is blanked.
    print.fill = [](reports::Layout& layout, const reports::ReportRows&) {
        layout.setCaption(QStringLiteral("Label10"), QStringLiteral("تقرير عن المخازن"));
        for (const char* hidden : {"Label22", "Text7", "Label12", "Text1"}) layout.setVisible(QLatin1String(hidden), false);
        layout.setCaption(QStringLiteral("Totallbl"), QString());
    };
    reports::printReport(CompaniesLayout(), print);
}

}  // namespace tirvex
