/*
 * Searches stored quotations and lists them for opening. The form's boxes become a
 * QuotationFilter, FindQuotations runs one of three statements for it, and the result goes to the
 * grid's model, which asks for each cell's text through ListedQuotations::cell. Two result lists
 * take turns: the room of an earlier one, kept in spareRows_, is reused by the next search. A
 * click on a row hands its id to the quotation form, and the list closes only if that form accepts
 * it.
 */
#include "quotations/QQuSearchFrm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPointer>
#include <QRadioButton>
#include <QTableView>
#include <utility>

#include "controls/FormBehaviour.h"
#include "controls/FormParts.h"
#include "controls/OwnerButton.h"
#include "controls/OwnerButtonPicture.h"
#include "core/Amount.h"
#include "database/Database.h"
#include "core/Guarded.h"
#include "core/Platform.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "documents/DocumentListParts.h"
#include "parties/CustomerLists.h"
#include "parties/CustomerPicker.h"
#include "quotations/QuFrm.h"
#include "reports/ListExport.h"


namespace tirvex {

namespace {

// Design units, turned to pixels by twips. The width is also the base for mirroring each left edge
// in build.
constexpr int kClientWidth = 8235;
constexpr int kClientHeight = 6885;

// In the order of QuoteListCol, as the widths below are; a column added or moved has to change in
// all three and in cell.
const QStringList kHeaders{QStringLiteral("الموظف"),  QStringLiteral("رقم الفاتورة"), QStringLiteral("التاريخ"),
                           QStringLiteral("الدفع"),   QStringLiteral("الإجمالي"),     QStringLiteral("العميل"),
                           QStringLiteral("باقي"),    QStringLiteral("الربح")};

// Outstanding has width 0 for everyone, and Profit has a width only for an administrator.
QList<int> widths(bool admin) { return {2700, 1100, 1100, 700, 1400, 2700, 0, admin ? 1400 : 0}; }

// AlignAbsolute keeps the text at the physical right; without it Qt swaps left and right in a
// right-to-left layout.
QLabel* caption(QWidget* parent, const char* name, const QString& text, int left, int top, int width) {
    auto* l = makeNamed<QLabel>(parent, name);
    l->setText(text);
    l->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    l->setGeometry(twips(left), twips(top), twips(width), twips(255));
    return l;
}

template <class W>
W* at(W* w, int left, int top, int width, int height) {
    w->setGeometry(twips(left), twips(top), twips(width), twips(height));
    return w;
}

}  // namespace

// The rows refer to places in the other three stores, so all four are emptied together; clearing
// only one would leave rows pointing at texts that are gone or replaced.
void ListedQuotations::clear() {
    rows.clear();
    numbers.clear();
    dates.clear();
    names.clear();
}

// Writes the text at the moment it is shown. A number, date or name that is not held comes out
// empty, and profit is worked out here: net 150 with buying 120 shows 30.
QString ListedQuotations::cell(size_t r, int column) const {
    static const QString cashWord = QStringLiteral("نقدي"), creditWord = QStringLiteral("آجل");
    static const QString zero = FormatAmount(0.0);
    const ListedQuotation& row = rows[r];
    switch (column) {
    case QuoteListCol::Employee: return names.name(row.employee).value_or(QString());
    case QuoteListCol::Number: return numbers.text(row.number).value_or(QString());
    case QuoteListCol::Date: return dates.text(row.date).value_or(QString());
    case QuoteListCol::Pay: return row.cash ? cashWord : creditWord;
    case QuoteListCol::Net: return FormatAmount(row.net);
    case QuoteListCol::Customer: return names.name(row.customer).value_or(QString());
    case QuoteListCol::Outstanding: return zero;
    case QuoteListCol::Profit: return FormatAmount(row.net - row.buying);
    default: return QString();
    }
}

ListedQuotations FindQuotations(const QuotationFilter& f, ListedQuotations storage) {
    // The statement of each kind of search, made once.
    const auto statement = [](const char* where) {
        // The left joins keep a quotation whose staff or customer row is gone; an inner join would
        // drop it from the list. The condition is put into the text from fixed literals, and what
        // the user typed is only bound.
        return QStringLiteral(
                   "SELECT q.id, s.id, s.First_Name, s.Last_Name, q.InvNo, q.DateofSale, q.PayKind, q.Pure_Amount, "
                   "c.Name, q.Buying_Price, c.id FROM QSell_Computer q LEFT JOIN Staff s ON s.id = q.Employee_Name "
                   "LEFT JOIN Customers c ON c.id = q.CustomerId WHERE %1 ORDER BY q.id")
            .arg(QLatin1String(where));
    };
    static const QString byNumber = statement("q.InvNo = ?");
    static const QString byPeriod = statement("q.DateofSaleNo BETWEEN ? AND ?");
    static const QString byCustomer = statement("q.DateofSaleNo BETWEEN ? AND ? AND q.CustomerId = ?");
    std::vector<QVariant> values;
    const QString* sql = &byNumber;
    if (f.byNumber) {
        // A null text is replaced before binding, since a comparison with SQL NULL matches no row.
        values.push_back(f.number.isNull() ? QStringLiteral("") : f.number);
    } else {
        // BETWEEN takes both ends, so the same day in both boxes finds that day's quotations.
        const DayRange days = PeriodOf(f.from, f.to);
        values.push_back(days.from);
        values.push_back(days.to);
        sql = &byPeriod;
        // The customer is added after the two days because the values are bound in the order of
        // the statement's question marks.
        if (f.customerId != 0) {
            values.push_back(f.customerId);
            sql = &byCustomer;
        }
    }
    Query q = db().query(*sql);
    q.bindAll(values);
    const auto text = [&](int c) { return q.isNull(c) ? QString() : q.toText(c); };
    // Emptied before it is handed on, so no row of the former search shows up among the new ones.
    storage.clear();
    ListedQuotations list = std::move(storage);
    // The same staff and customers come again and again: each name is read from its joined row once.
    ListedNames::ById staff(list.names), customers(list.names);
    // Quotations come in the order saved, so mostly by day: a day's date is shown once.
    while (q.next()) {
        ListedQuotation& row = list.rows.emplace_back();
        row.id = q.toInt(0);
        // The joined id is null when the staff row is gone; employee then stays -1 and its cell is
        // empty. The customer below works the same way.
        if (!q.isNull(1)) row.employee = staff.of(q.toInt(1), [&] { return text(2) + u' ' + text(3); });
        row.number = list.numbers.keep(q.textView(4));
        row.date = list.dates.keep(q.textView(5), [](const QString& stored) { return ListDate(stored); });
        // Only a stored 0 is cash; a null pay kind is listed as credit.
        row.cash = !q.isNull(6) && q.toInt(6) == 0;
        row.net = q.toDouble(7);
        if (!q.isNull(10)) row.customer = customers.of(q.toInt(10), [&] { return text(8); });
        row.buying = q.toDouble(9);
    }
    return list;
}

namespace {

// A cell of the quotations found, as the grid asks for it.
QString quotationCell(const ListedQuotations& rows, size_t row, int column) { return rows.cell(row, column); }

}  // namespace

QQuSearchFrm::QQuSearchFrm() : model_(new DocumentListModel(kHeaders, this)) {
    setObjectName(QStringLiteral("QQuSearchFrm"));
    ShapeFinderWindow(this, QStringLiteral("بحث عن عرض أسعار"), kClientWidth, kClientHeight);
    build();
    colourOnFocus(InvNotxt);
    colourOnFocus(CustNametxt);
    // Both signals are needed: currentIndexChanged stays silent when the entry already shown is
    // chosen again, while activated reports it. So choosing that entry after a visit to the picker
    // makes it the chosen customer again.
    connect(CustNametxt, &QComboBox::currentIndexChanged, this, &QQuSearchFrm::CustNametxt_Click);
    connect(CustNametxt, &QComboBox::activated, this, &QQuSearchFrm::CustNametxt_Click);
    connect(ownerButton1, &OwnerButton::Click, this, [this] { guarded([&] { ownerButton1_Click(); }); });
    connect(ownerButton2, &OwnerButton::Click, this, &QQuSearchFrm::ownerButton2_Click);
    // A finder has no close box: Esc leaves it by its exit button.
    setExitButton(ownerButton2);
    connect(ownerButton5, &OwnerButton::Click, this, [this] { guarded([&] { ownerButton5_Click(); }); });
    connect(FG, &QTableView::clicked, this, &QQuSearchFrm::FG_Click);
}

// Placed as the design places them, read from the right: the left edges are mirrored.
void QQuSearchFrm::build() {
    // Turns a distance from one edge into the distance from the other: left 7440 with width 255
    // becomes 8235 - 7440 - 255 = 540.
    const auto mirrored = [](int left, int width) { return kClientWidth - left - width; };
    Option1 = at(makeNamed<QRadioButton>(this, "Option1"), mirrored(7440, 255), 240, 255, 195);
    Label6 = caption(this, "Label6", QStringLiteral("رقم العرض"), mirrored(6705, 750), 240, 750);
    InvNotxt = at(makeNamed<QLineEdit>(this, "InvNotxt"), mirrored(5040, 1575), 240, 1575, 285);
    Option2 = at(makeNamed<QRadioButton>(this, "Option2"), mirrored(7440, 255), 480, 255, 195);
    Label2 = caption(this, "Label2", QStringLiteral("العميل"), mirrored(6990, 465), 480, 465);
    CustNametxt = at(MakeChoiceCombo(this, "CustNametxt"), mirrored(5040, 2655), 720, 2655, 315);
    ownerButton5 = at(captionButton(this, "ownerButton5", QStringLiteral("...")), mirrored(4560, 375), 720, 375, 285);
    ownerButton5->setToolTip(QStringLiteral("العميل"));
    Label18 = caption(this, "Label18", QStringLiteral("من تاريخ"), mirrored(6240, 1335), 1080, 1335);
    Label5 = caption(this, "Label5", QStringLiteral("إلى تاريخ"), mirrored(4560, 1335), 1080, 1335);
    DTFrom = at(MakeListDatePicker(this, "DTFrom"), mirrored(6360, 1335), 1320, 1335, 285);
    DTTo = at(MakeListDatePicker(this, "DTTo"), mirrored(4680, 1335), 1320, 1335, 285);
    ownerButton1 = at(captionButton(this, "ownerButton1", QString()), mirrored(1200, 735), 480, 735, 615);
    ShowButtonPicture(ownerButton1, ButtonPicture::Search, QStringLiteral("بحث"));
    ownerButton2 = at(captionButton(this, "ownerButton2", QString()), mirrored(360, 735), 480, 735, 615);
    ShowButtonPicture(ownerButton2, ButtonPicture::Exit, QStringLiteral("خروج"));

    // Starts without the profit column; FGOrder sets the widths for the current user when the form
    // loads.
    FG = MakeListGrid(this, model_, widths(false));
    at(FG, mirrored(480, 7215), 2040, 7215, 4335);

    ownerButton3 = at(captionButton(this, "ownerButton3", QString()), mirrored(0, 375), 6480, 375, 375);
    ShowButtonPicture(ownerButton3, ButtonPicture::ExportPanel, QStringLiteral("Export as "));
    ExportFrm = at(makeNamed<QGroupBox>(this, "ExportFrm"), mirrored(480, 1575), 5160, 1575, 1095);
    ExportFrm->setAutoFillBackground(true);
    // Placed inside ExportFrm, not mirrored: 120 on each side of 1335 fills the frame's 1575, so
    // mirroring would change nothing.
    ownerButton4 = at(captionButton(ExportFrm, "ownerButton4", QStringLiteral("XML")), 120, 240, 1335, 360);
    ownerButton6 = at(captionButton(ExportFrm, "ownerButton6", QStringLiteral("HTML")), 120, 660, 1335, 360);
    reports::ListExportSource source;
    // The grid gives profit no width for other users; the export has to be told separately that
    // the column is the administrator's.
    source.adminOnlyColumns = {QuoteListCol::Profit};
    new reports::ListExportPanel(this, reports::listExportWindow(objectName()), source);
}

void QQuSearchFrm::Form_Load() {
    guarded([&] {
        CentreOnScreen(this);
        Option2->setChecked(true);
        SetListPeriodToToday(DTFrom, DTTo);
        ChosenCustomerId = 0;
        FillChoiceCombo(CustNametxt, ActiveCustomerChoices(db()));
        FGOrder();
    });
}

// Empties the grid and sets the widths again, asking for the right each time because the current
// staff member can change between loads.
void QQuSearchFrm::FGOrder() {
    ResetListGrid(FG, model_);
    SetListColumnWidths(FG, widths(IsAdmin(session().CurrentStaffId)));
}

void QQuSearchFrm::CustNametxt_Click(int index) {
    // An index of -1 means no entry is current; the customer chosen before is then kept.
    if (index >= 0) ChosenCustomerId = ChoiceId(CustNametxt, index);
}

QuotationFilter QQuSearchFrm::filter() const {
    QuotationFilter f;
    f.byNumber = Option1->isChecked();
    f.number = InvNotxt->text();
    f.from = DTFrom->date();
    f.to = DTTo->date();
    // At list index 0 the customer is left at 0, so the whole period is searched even if
    // ChosenCustomerId still holds an earlier choice.
    if (ChoiceListIndex(CustNametxt) != 0) f.customerId = ChosenCustomerId;
    return f;
}

void QQuSearchFrm::ownerButton1_Click() {
    // A failing query leaves the grid as it was.
    ListedQuotations found = FindQuotations(filter(), std::exchange(*spareRows_, {}));
    // Moves the found rows out, so it may be called once per search, and found must not be read
    // afterwards. The source also gets spareRows_, which is where the next search takes its room
    // from.
    auto rows = [&] { return std::make_unique<SparedSource<ListedQuotations, quotationCell>>(std::move(found), spareRows_); };
    // Found rows replace the shown ones in one reset, and the grid is disabled only while it stands
    // empty; but focus in the grid moves on, as emptying it has always moved it.
    const QWidget* focus = focusWidget();
    if (found.empty() || (focus && (focus == FG || FG->isAncestorOf(focus)))) {
        FGOrder();
        if (!found.empty()) FillListGrid(FG, model_, rows());
        return;
    }
    model_->fill(rows());
    SetListColumnWidths(FG, widths(IsAdmin(session().CurrentStaffId)));
    // An earlier search without results may have left the grid disabled.
    FG->setEnabled(true);
}

void QQuSearchFrm::ownerButton2_Click() { forms().unload(this); }

void QQuSearchFrm::ownerButton5_Click() {
    // Registered under this form's name; the guarded pointer yields null once the form is
    // destroyed, where a plain one would dangle.
    registerPickerForm(objectName(), [self = QPointer<QWidget>(this)] { return self.data(); });
    const qint64 picked = OpenCustomerPicker(PickerTag::QuotationList);
    // 0 means nothing was picked, and the former choice stays.
    if (picked != 0) ChosenCustomerId = picked;
}

void QQuSearchFrm::FG_Click(const QModelIndex& index) {
    const qint64 id = ClickedListId(FG, model_, index);
    if (id == 0) return;
    OpenFromFinder(this, [id] {
        // A quotation form that is already loaded is reused, so its unsaved changes are asked
        // about in openQuotation before they are replaced.
        QuFrm* form = forms().loaded<QuFrm>();
        if (!form) form = &forms().form<QuFrm>();
        // Cancelled: the quotation on screen stays, and the list with it.
        return form->openQuotation(id);
    });
}

}  // namespace tirvex
