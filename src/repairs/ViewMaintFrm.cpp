/*
 * Searches repair cards by number, book number, customer, status or serial number, lists the hits
 * with their total, opens a clicked card and prints the list. The constructor builds the widgets
 * and connections; Form_Load then sets the starting values and fills the customer list. A search
 * turns the controls into one filter, and the printout is made from the rows it left in the model.
 * The customer can come from the list, typing, a phone number or the picker, and all of them end
 * in customerId_, where 0 means every customer. Code that changes the customer box itself blocks
 * its signals so that its change handler does not run.
 */
#include "repairs/ViewMaintFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

#include "catalogue/BoxRules.h"
#include "controls/FormBehaviour.h"
#include "controls/FormParts.h"
#include "controls/ListPick.h"
#include "controls/LongestText.h"
#include "controls/OwnerButton.h"
#include "controls/OwnerButtonPicture.h"
#include "core/Amount.h"
#include "database/Database.h"
#include "core/Guarded.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "core/WindowRoutines.h"
#include "documents/DocumentList.h"
#include "documents/DocumentListParts.h"
#include "parties/CustomerPicker.h"
#include "reports/ListExport.h"
#include "repairs/RepairCard.h"
#include "repairs/RepairForms.h"
#include "repairs/RepairListStore.h"
#include "repairs/RepairStore.h"


namespace tirvex {

namespace {

constexpr QSize kPictureButtonSize(36, 32);
// The text is empty by default because the search options have their captions in separate labels
// of the grid.
QRadioButton* option(QWidget* parent, const char* name, const QString& text = QString()) {
    auto* o = makeNamed<QRadioButton>(parent, name);
    o->setText(text);
    return o;
}
}  // namespace

ViewMaintFrm::ViewMaintFrm() {
    setObjectName(QStringLiteral("ViewMaintFrm"));
    setWindowTitle(QStringLiteral("استعلام عن بطاقات الصيانة"));
    setLayoutDirection(Qt::RightToLeft);
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    root->addLayout(top);

    auto* Frame1 = makeNamed<QGroupBox>(this, "Frame1");
    auto* g = new QGridLayout(Frame1);
    SearchOP1 = option(Frame1, "SearchOP1");
    Option3 = option(Frame1, "Option3");
    SearchOP2 = option(Frame1, "SearchOP2");
    SearchOP3 = option(Frame1, "SearchOP3");
    SearchOP4 = option(Frame1, "SearchOP4");
    InvNotxt = makeNamed<QLineEdit>(Frame1, "InvNotxt");
    CustNametxt = MakeChoiceCombo(Frame1, "CustNametxt");
    CustNametxt->setMinimumWidth(200);
    colourOnFocus(CustNametxt);
    ownerButton5 = captionButton(Frame1, "ownerButton5", QStringLiteral("..."));
    ownerButton5->setToolTip(QStringLiteral("العميل"));
    ownerButton5->setFixedSize(30, 24);
    CustNametxt1 = makeNamed<QLineEdit>(Frame1, "CustNametxt1");
    CardStatustxt = makeNamed<QComboBox>(Frame1, "CardStatustxt");
    // The search passes the index of the chosen entry as the status, so the order of these texts
    // decides which status is searched.
    CardStatustxt->addItems(cardStatusTexts());
    Serialnotxt = makeNamed<QLineEdit>(Frame1, "Serialnotxt");
    for (QLineEdit* b : {InvNotxt, CustNametxt1, Serialnotxt}) BoxRules::apply(b, BoxRules::Colour | BoxRules::SelectOnFocus);
    g->addWidget(SearchOP1, 0, 0);
    g->addWidget(new QLabel(QStringLiteral("رقم البطاقة"), Frame1), 0, 1);
    g->addWidget(InvNotxt, 0, 2);
    g->addWidget(Option3, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("الرقم الدفتري"), Frame1), 0, 4);
    g->addWidget(SearchOP2, 1, 0);
    g->addWidget(new QLabel(QStringLiteral("العميل"), Frame1), 1, 1);
    g->addWidget(CustNametxt, 1, 2);
    g->addWidget(ownerButton5, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("الموبايل"), Frame1), 1, 4);
    g->addWidget(CustNametxt1, 1, 5);
    g->addWidget(SearchOP3, 2, 0);
    g->addWidget(new QLabel(QStringLiteral("حالة البطاقة"), Frame1), 2, 1);
    g->addWidget(CardStatustxt, 2, 2);
    g->addWidget(SearchOP4, 3, 0);
    g->addWidget(new QLabel(QStringLiteral("Serial no."), Frame1), 3, 1);
    g->addWidget(Serialnotxt, 3, 2);
    top->addWidget(Frame1, 1);

    auto* period = new QGridLayout;
    Option1 = option(this, "Option1", QStringLiteral("تاريخ الاستلام"));
    Option2 = option(this, "Option2", QStringLiteral("تاريخ التسليم"));
    // Adding the two date options to this box's layout makes the box their parent. Radio buttons
    // exclude one another within one parent, so choosing a date kind does not uncheck the search
    // option in Frame1.
    auto* dates = new QGroupBox(this);
    auto* dl = new QHBoxLayout(dates);
    dl->addWidget(Option1);
    dl->addWidget(Option2);
    DTFrom = MakeListDatePicker(this, "DTFrom");
    DTTo = MakeListDatePicker(this, "DTTo");
    EstimateChk = makeNamed<QCheckBox>(this, "EstimateChk");
    EstimateChk->setText(QStringLiteral("لم يتم تسليمه فقط"));
    period->addWidget(dates, 0, 0, 1, 2);
    period->addWidget(new QLabel(QStringLiteral("من تاريخ"), this), 1, 0);
    period->addWidget(DTFrom, 1, 1);
    period->addWidget(new QLabel(QStringLiteral("إلى تاريخ"), this), 2, 0);
    period->addWidget(DTTo, 2, 1);
    period->addWidget(EstimateChk, 3, 0, 1, 2);
    top->addLayout(period);

    auto* buttons = new QVBoxLayout;
    ownerButton1 = ThemePictureButton(this, "ownerButton1", QStringLiteral("edit-find"), QStyle::SP_FileDialogContentsView,
                                      QStringLiteral("بحث"), kPictureButtonSize);
    ownerButton7 = ThemePictureButton(this, "ownerButton7", QStringLiteral("document-print"), QStyle::SP_DialogSaveButton,
                                      QStringLiteral("Print"), kPictureButtonSize);
    ownerButton3 = ThemePictureButton(this, "ownerButton3", QStringLiteral("document-export"), QStyle::SP_ArrowDown,
                                      QStringLiteral("Export as "), kPictureButtonSize);
    ownerButton2 = ThemePictureButton(this, "ownerButton2", QStringLiteral("application-exit"), QStyle::SP_DialogCloseButton,
                                      QStringLiteral("خروج"), kPictureButtonSize);
    for (OwnerButton* b : {ownerButton1, ownerButton7, ownerButton3, ownerButton2}) buttons->addWidget(b);
    ExportFrm = makeNamed<QGroupBox>(this, "ExportFrm");
    auto* el = new QVBoxLayout(ExportFrm);
    ownerButton4 = captionButton(ExportFrm, "ownerButton4", QStringLiteral("XML"));
    ownerButton6 = captionButton(ExportFrm, "ownerButton6", QStringLiteral("HTML"));
    for (OwnerButton* b : {ownerButton4, ownerButton6}) {
        b->setMinimumSize(70, 26);
        el->addWidget(b);
    }
    buttons->addWidget(ExportFrm);
    top->addLayout(buttons);

    FG = makeNamed<QTableView>(this, "FG");
    FG->setToolTip(QStringLiteral("انقر على السجل لعرض التفاصيل"));
    // The eight headings follow the cell order of a listed row; the widths below and the print
    // columns in listPrint() must keep the same order.
    model_ = new DocumentListModel({QStringLiteral("الموظف"), QStringLiteral("العميل"), QStringLiteral("تاريخ الاستلام"),
                                    QStringLiteral("تاريخ التسليم"), QStringLiteral("البيان"), QStringLiteral("القيمة"),
                                    QStringLiteral("الدفع"), QStringLiteral("التسليم")},
                                   this);
    ShapeListGrid(FG, model_, {2000, 2000, 1500, 1500, 2000, 1500, 0, 1500});
    root->addWidget(FG, 1);
    auto* totals = new QHBoxLayout;
    totals->addStretch(1);
    totals->addWidget(new QLabel(QStringLiteral("الاجمالي  :"), this));
    Totallbl = makeNamed<QLabel>(this, "Totallbl");
    holdLongestText(Totallbl, kLargestAmountText);
    totals->addWidget(Totallbl);
    root->addLayout(totals);
    resize(twips(11955), twips(7440));

    new reports::ListExportPanel(this, reports::listExportWindow(objectName()), {});
    // This window's own design gives the toggle a working Click: it is shown.
    ownerButton3->setVisible(true);
    connect(ownerButton1, &OwnerButton::Click, this, [this] { guarded([&] { ownerButton1_Click(); }); });
    connect(ownerButton2, &OwnerButton::Click, this, [this] { forms().unload(this); });
    connect(ownerButton5, &OwnerButton::Click, this, [this] { guarded([&] { ownerButton5_Click(); }); });
    connect(ownerButton7, &OwnerButton::Click, this, [this] { guarded([&] { ownerButton7_Click(); }); });
    // clicked comes from the user and not from setChecked, so Form_Load has to clear the box
    // itself. Option3 has no such connection: a number already typed stays and can be searched
    // again as a book number.
    connect(SearchOP1, &QRadioButton::clicked, InvNotxt, &QLineEdit::clear);
    connect(SearchOP2, &QRadioButton::clicked, InvNotxt, &QLineEdit::clear);
    // This signal also fires when code sets the text, which is why the methods below block it
    // before they write to the box.
    connect(CustNametxt, &QComboBox::editTextChanged, this, [this] { guarded([&] { CustNametxt_Change(); }); });
    // An entry picked from the list is that entry, namesakes or not.
    connect(CustNametxt, &QComboBox::activated, this, [this](int entry) {
        guarded([&] {
            // Entry 0 is the placeholder and stands for no particular customer.
            if (entry <= 0) return selectPlaceholder();
            writeCustomerName(CustNametxt->itemText(entry), CustNametxt->itemData(entry).toLongLong());
        });
    });
    connect(CustNametxt1, &QLineEdit::textChanged, this, [this] { guarded([&] { CustNametxt1_Change(); }); });
    connect(FG, &QTableView::clicked, this, [this](const QModelIndex& index) { guarded([&] { FG_Click(index); }); });
    applyFormRules(this, {.closeUnloads = true});
}

ViewMaintFrm::~ViewMaintFrm() = default;

// Resets the customer state before filling the list, so a name held from an earlier use cannot
// bring its id back.
void ViewMaintFrm::Form_Load() {
    CenterChildWithoutClose(this);
    SetListPeriodToToday(DTFrom, DTTo);
    session().SelectedPartyId = 0;
    customerId_ = 0;
    heldName_.clear();
    heldId_ = 0;
    Option1->setChecked(true);
    SearchOP2->setChecked(true);
    InvNotxt->clear();
    CardStatustxt->setCurrentIndex(0);
    FGOrder();
    std::vector<std::pair<qint64, QString>> customers;
    for (const NamedRow& c : RepairStore(db()).activeCustomers()) customers.emplace_back(c.id, c.name);
    // Lives to the end of the method, so filling the list does not run CustNametxt_Change for the
    // texts that pass through the box.
    const QSignalBlocker block(CustNametxt);
    FillChoiceCombo(CustNametxt, customers);
}

// The selected party is shared through the session, so it is cleared here and does not outlast the
// window.
void ViewMaintFrm::Form_Unload() { session().SelectedPartyId = 0; }

// Brings the grid and the total back to empty together; a search that finds nothing stops in this
// state.
void ViewMaintFrm::FGOrder() {
    ResetListGrid(FG, model_);
    Totallbl->setText(QStringLiteral("0.00"));
}

// Fills the whole filter whatever the kind, so the customer, status and period go along with a
// number search too.
void ViewMaintFrm::ownerButton1_Click() {
    CardSearchFilter f;
    // The options exclude one another, so at most one of these lines applies. SearchOP2, the
    // customer search, has no line and leaves the kind at its initial value.
    if (SearchOP1->isChecked()) f.kind = CardSearch::Number;
    if (Option3->isChecked()) f.kind = CardSearch::BookNumber;
    if (SearchOP4->isChecked()) f.kind = CardSearch::Serial;
    if (SearchOP3->isChecked()) f.kind = CardSearch::Status;
    // One box serves both the card number and the book number; just the serial number has a box of
    // its own.
    f.text = f.kind == CardSearch::Serial ? Serialnotxt->text() : InvNotxt->text();
    f.period = PeriodOf(DTFrom->date(), DTTo->date());
    f.byDelivery = Option2->isChecked();
    // A combo box with nothing selected has index -1, which is raised to 0, the first status.
    f.status = qMax(0, CardStatustxt->currentIndex());
    f.customerId = customerId_;
    f.notDelivered = EstimateChk->isChecked();
    ListedRows rows = SearchCards(db(), f);
    // Cleared after the search has returned: if SearchCards throws, the previous list, its total
    // and its dates stay together on the screen.
    FGOrder();
    // The dates are kept as they were searched, so the printed title fits the listed rows even if
    // the pickers are changed afterwards.
    searchedFrom_ = DTFrom->date();
    searchedTo_ = DTTo->date();
    if (rows.empty()) return;
    // The sum must be taken before the next statement moves the rows into the model.
    const Currency total = SumListColumn(rows, CardCol::Amount);
    FillListGrid(FG, model_, std::move(rows));
    Totallbl->setText(total.toString());
}

// Puts the box back to its first entry and the search back to every customer. The held name is
// left as it was, so typing that name again can still find its id.
void ViewMaintFrm::selectPlaceholder() {
    {
        const QSignalBlocker block(CustNametxt);
        CustNametxt->setCurrentIndex(0);
        CustNametxt->setEditText(CustNametxt->itemText(0));
    }
    customerId_ = 0;
    session().SelectedPartyId = 0;
}

// Shows a customer already known by id, whether or not the list has him. The list holds active
// customers, so customer 42, if inactive, is not found there: entry is -1, his name and id go into
// heldName_ and heldId_, and the search still uses 42. For a listed customer the held pair is
// emptied.
void ViewMaintFrm::writeCustomerName(const QString& name, qint64 id) {
    // The entry of that id: of two customers of one name, the one chosen.
    const int entry = id != 0 ? CustNametxt->findData(id) : -1;
    heldName_ = entry > 0 ? QString() : name;
    heldId_ = entry > 0 ? 0 : id;
    {
        const QSignalBlocker block(CustNametxt);
        // The index goes first because setting it replaces the text of an editable box; -1 would
        // leave the name blank.
        CustNametxt->setCurrentIndex(entry);
        CustNametxt->setEditText(name);
    }
    customerId_ = id;
    session().SelectedPartyId = id;
}

// Finds the id for the text now in the box, trying the picked entry, then the held name, then an
// exact match in the list. The order matters, since a name alone cannot tell two namesakes apart.
void ViewMaintFrm::CustNametxt_Change() {
    const QString text = CustNametxt->currentText();
    // The entry picked from the list is the one chosen, whatever namesakes follow it.
    if (const int picked = PickedListEntry(CustNametxt); picked > 0) {
        customerId_ = CustNametxt->itemData(picked).toLongLong();
        session().SelectedPartyId = customerId_;
        return;
    }
    // A customer missing from the list would otherwise drop to 0 here and widen the search to
    // everyone.
    if (!heldName_.isEmpty() && text == heldName_) {
        customerId_ = heldId_;
        return;
    }
    // The count starts at 1 to pass the placeholder, and the loop runs on after a hit, so the last
    // namesake wins: with the same name at entries 3 and 4, match ends as 4.
    int match = -1;
    for (int i = 1; i < CustNametxt->count(); ++i)
        if (CustNametxt->itemText(i) == text) match = i;
    if (match > 0) {
        {
            const QSignalBlocker block(CustNametxt);
            // Moves the list to the typed customer, so the box's index and customerId_ name the
            // same one.
            CustNametxt->setCurrentIndex(match);
            CustNametxt->setEditText(text);
        }
        customerId_ = CustNametxt->itemData(match).toLongLong();
        session().SelectedPartyId = customerId_;
        return;
    }
    // A text naming no customer (the placeholder among them) searches every customer.
    customerId_ = 0;
}

// Runs at every change of the number. While a half-typed number matches nobody, the box shows the
// placeholder and the search covers every customer.
void ViewMaintFrm::CustNametxt1_Change() {
    const QString number = CustNametxt1->text();
    if (number.isEmpty()) return selectPlaceholder();
    // The pair found holds the id first and the name second, the reverse of what writeCustomerName
    // takes.
    if (const auto found = CustomerByPhoneOrMobile(db(), number)) return writeCustomerName(found->second, found->first);
    selectPlaceholder();
}

void ViewMaintFrm::ownerButton5_Click() {
    qint64 picked = 0;
    {
        // The picker writes the chosen name; the id it hands back chooses the entry, not the name.
        const QSignalBlocker block(CustNametxt);
        // The signals are blocked just for this call: the name written by the picker would
        // otherwise go through the name match, which may settle on a namesake.
        picked = OpenCustomerPicker(PickerTag::RepairInquiry);
    }
    // With 0 nothing was picked, and the customer chosen before stays in force.
    if (picked != 0) writeCustomerName(CustNametxt->currentText(), picked);
}

void ViewMaintFrm::FG_Click(const QModelIndex& index) {
    const qint64 id = ClickedListId(FG, model_, index);
    // An id of 0 means the click gave no card to open.
    if (id == 0) return;
    OpenRepairCard(id);
}

// Builds the print from the rows in the model without searching again, so the paper shows what the
// last search listed.
reports::ReportPrint ViewMaintFrm::listPrint() const {
    reports::ReportPrint print;
    print.scratchTable = QStringLiteral("Maint_XML");
    print.columns = {QStringLiteral("Employee"),    QStringLiteral("Customer"), QStringLiteral("Enter_Date"),
                     QStringLiteral("Receive_Date"), QStringLiteral("Description"), QStringLiteral("Amount"),
                     QStringLiteral("Pay"),         QStringLiteral("Receive")};
    for (const ListedRow& row : model_->rows()) {
        QVariantList values;
        // The cells are taken in CardCol order, which has to match the column names above. The
        // Paid cell is sent as empty text and not left out, so Receive still lands in its own
        // column.
        for (int c = 0; c < CardCol::Count; ++c) values << (c == CardCol::Paid ? QString() : row.cells.value(c));
        print.rows.push_back(values);
    }
    const QString title = CardListTitle(searchedFrom_, searchedTo_);
    const QString total = FormatAmount(Totallbl->text());
    // Title and total are captured by value because the function runs after this method has
    // returned and its locals are gone.
    print.fill = [title, total](reports::Layout& l, const reports::ReportRows&) {
        l.setCaption(QStringLiteral("Label10"), title);
        l.setCaption(QStringLiteral("Saleslbl"), total);
    };
    return print;
}

void ViewMaintFrm::ownerButton7_Click() {
    // While the grid is disabled there is no list to print, and the click does nothing.
    if (!FG->isEnabled()) return;
    reports::printReport(QStringLiteral("MaintQ"), listPrint());
}

}  // namespace tirvex
