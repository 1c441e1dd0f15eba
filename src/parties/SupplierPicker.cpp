/*
 * Runs a modal list of suppliers and passes the clicked one to the form that asked for it. FillFG
 * or a search reads ids and names through SupplierStore, and showNames puts the names in the grid
 * and the ids in rowIds_, which must stay in step. A click turns the grid row back into an id,
 * stores it in the session, and HandOverSupplier looks up the caller's tag in the route table to
 * see which controls get which values. The session carries both ends of the exchange: PickerCaller
 * on the way in, SelectedPartyId on the way out.
 */
#include "parties/SupplierPicker.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QTableView>
#include <optional>

#include "catalogue/BoxRules.h"
#include "controls/FormBehaviour.h"
#include "controls/OwnerButton.h"
#include "core/Guarded.h"
#include "database/Database.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "core/Twips.h"
#include "parties/CustomerGridModel.h"
#include "parties/CustomerPicker.h"
#include "parties/SupplierStore.h"

// Used when a tag has a route but its receiving form cannot be found; a tag without a route is
// passed over without a log line.
Q_LOGGING_CATEGORY(lcSupplierPicker, "tirvex.parties.supplierpicker")

namespace tirvex {

namespace {

struct SupplierRow {
    QString name, city, country, phone1, email;
};

// Gives nullopt when the id has no row any more, which the caller must tell apart from a row with
// empty columns: a NULL column comes back as an empty string.
std::optional<SupplierRow> readRow(qint64 id) {
    Query q = db().query(QStringLiteral("SELECT Name, City, Country, Phone1, Email FROM Company WHERE id = ?"));
    q.bind(1, id);
    if (!q.next()) return std::nullopt;
    auto text = [&](int c) { return q.isNull(c) ? QString() : q.toText(c); };
    return SupplierRow{text(0), text(1), text(2), text(3), text(4)};
}

// Form measures in twips, converted at each use. The grid takes 5400 - 480 = 4920 by 6000 - 900 =
// 5100 of them, and its single column 4700.
constexpr int kWidth = 5400;
constexpr int kHeight = 6000;

}  // namespace

const std::vector<SupplierPickerRoute>& supplierPickerRoutes() {
    using V = SupplierValue;
    const QString name = QStringLiteral("CustNametxt");
    // Built once, on the first call, so pointers to its rows stay valid while the program runs. In
    // the customer route Nametxt stands twice on purpose: the listed name needs no query and goes
    // in first, then the name read afresh replaces it. If the row is gone, the first value
    // remains.
    static const std::vector<SupplierPickerRoute> routes = {
        {QStringLiteral("ReceFrm"), QStringLiteral("ReceFrm"), {{name, V::ListedName}}},
        {QStringLiteral("PayFrm"), QStringLiteral("PayFrm"), {{name, V::ListedName}}},
        {QStringLiteral("CustMove"), QStringLiteral("MWMoveFrm"), {{name, V::ListedName}}},
        {PickerTag::SupplierToCustomer,
         QStringLiteral("CustomersFrm"),
         {{QStringLiteral("Nametxt"), V::ListedName},
          {QStringLiteral("Nametxt"), V::Name},
          {QStringLiteral("Citytxt"), V::City},
          {QStringLiteral("Countrytxt"), V::Country},
          {QStringLiteral("Mobiletxt"), V::Phone1},
          {QStringLiteral("Emailtxt"), V::Email}}},
    };
    return routes;
}

void HandOverSupplier(const QString& tag, qint64 supplierId, const QString& listedName) {
    const SupplierPickerRoute* route = nullptr;
    for (const SupplierPickerRoute& r : supplierPickerRoutes())
        if (r.tag == tag) route = &r;
    if (!route) return;
    QWidget* form = pickerForm(route->form);
    if (!form) {
        qCInfo(lcSupplierPicker) << "no form" << route->form << "for the tag" << tag;
        return;
    }
    // The row is read at the first target that needs a column, and once at most, so routes that
    // take just the listed name run no query here.
    std::optional<SupplierRow> row;
    bool rowRead = false;
    for (const SupplierPickerTarget& t : route->targets) {
        if (t.value != SupplierValue::ListedName && !rowRead) {
            row = readRow(supplierId);
            rowRead = true;
        }
        if (t.value != SupplierValue::ListedName && !row) break;  // deleted since the list was filled
        QString text;
        switch (t.value) {
        case SupplierValue::ListedName: text = listedName; break;
        case SupplierValue::Name: text = row->name; break;
        case SupplierValue::City: text = row->city; break;
        case SupplierValue::Country: text = row->country; break;
        case SupplierValue::Phone1: text = row->phone1; break;
        case SupplierValue::Email: text = row->email; break;
        }
        writePickedText(form, route->form, t.control, text);
    }
}

MWFrm::MWFrm() {
    setObjectName(QStringLiteral("MWFrm"));
    setWindowTitle(QStringLiteral("الموردين"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    setFixedSize(twips(kWidth), twips(kHeight));

    Label13 = new QLabel(QStringLiteral("بحث عن"), this);
    Label13->setObjectName(QStringLiteral("Label13"));
    Label13->setGeometry(twips(kWidth - 120 - 900), twips(180), twips(900), twips(300));
    NameSearchtxt = new QLineEdit(this);
    NameSearchtxt->setObjectName(QStringLiteral("NameSearchtxt"));
    NameSearchtxt->setGeometry(twips(1500), twips(150), twips(2700), twips(330));
    BoxRules::apply(NameSearchtxt, BoxRules::Colour | BoxRules::SelectOnFocus);
    ownerButton9 = new OwnerButton(this);
    ownerButton9->setObjectName(QStringLiteral("ownerButton9"));
    ownerButton9->setCaption(QStringLiteral("بحث"));
    ownerButton9->setGeometry(twips(240), twips(120), twips(1140), twips(390));

    model_ = new BalanceGridModel({QStringLiteral("اسم المورد")}, -1, this);
    FG = new QTableView(this);
    FG->setObjectName(QStringLiteral("FG"));
    FG->setModel(model_);
    FG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FG->setSelectionBehavior(QAbstractItemView::SelectRows);
    FG->setSelectionMode(QAbstractItemView::SingleSelection);
    FG->verticalHeader()->hide();
    FG->horizontalHeader()->setSectionsClickable(false);
    FG->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FG->setGeometry(twips(240), twips(660), twips(kWidth - 480), twips(kHeight - 900));

    setTabOrder(NameSearchtxt, ownerButton9);
    setTabOrder(ownerButton9, FG);
    connect(ownerButton9, &OwnerButton::Click, this, &MWFrm::ownerButton9_Click);
    connect(FG, &QTableView::clicked, this, &MWFrm::FG_Click);
    // Enter in the search box searches, as the keyboard user expects.
    connect(NameSearchtxt, &QLineEdit::returnPressed, this, &MWFrm::ownerButton9_Click);
    applyFormRules(this, {.closeUnloads = true});
}

void MWFrm::Form_Load() {
    FGOrder();
    try {
        FillFG();
    } catch (const DbError& e) {
        showError(e.message());
    }
}

// Leaves the placeholder alone in rowIds_, so that a click on row 1 or later fails the size test
// in FG_Click.
void MWFrm::Form_Unload() {
    rowIds_.assign(1, 0);
    clickedRow_ = 0;
}

// Puts the grid in its empty state. The ids of the last list stay in rowIds_, and the disabled
// grid is what makes FG_Click ignore them.
void MWFrm::FGOrder() {
    model_->reset();
    FG->setColumnWidth(0, twips(4700));
    FG->setEnabled(false);
}

void MWFrm::showNames(const std::vector<std::pair<qint64, QString>>& names) {
    if (names.empty()) {
        FGOrder();
        return;
    }
    // Slot 0 is a placeholder, so ids are found by grid row counted from 1: model row 0 belongs to
    // rowIds_[1]. FG_Click adds the same 1.
    rowIds_.assign(1, 0);
    rowIds_.reserve(names.size() + 1);
    std::vector<QStringList> rows;
    rows.reserve(names.size());
    for (const auto& [id, name] : names) {
        rowIds_.push_back(id);
        rows.push_back({name});
    }
    std::vector<BalanceLine> lines = BandedLines(std::move(rows));
    // Replaces the row colours that came with BandedLines, so the names all stand on one
    // background.
    for (BalanceLine& line : lines) line.rowColour = line.balanceColour = kListWhite;
    model_->fill(std::move(lines));
    FG->setEnabled(true);
}

void MWFrm::FillFG() { showNames(SupplierStore(db()).names(std::nullopt)); }

void MWFrm::ownerButton9_Click() {
    try {
        // An empty search box passes an empty prefix, not nullopt. Suppliers without a name
        // therefore appear in the first fill but drop out after a search.
        showNames(SupplierStore(db()).names(NameSearchtxt->text()));
    } catch (const DbError& e) {
        showError(e.message());
    }
}

void MWFrm::FG_Click(const QModelIndex& index) {
    if (!index.isValid() || !FG->isEnabled()) return;
    const int row = index.row() + 1;
    if (row >= int(rowIds_.size())) return;
    clickedRow_ = row;
    const qint64 id = rowIds_[size_t(row)];
    // Stored before the hand-over, so the caller gets the id even if writing into its form fails;
    // after such an error the picker still closes.
    session().SelectedPartyId = id;
    try {
        HandOverSupplier(session().PickerCaller, id, model_->cellText(row, 0));
    } catch (const DbError& e) {
        showError(e.message());
    } catch (const std::exception& e) {
        showError(failureDescription(e));
    }
    closePicker();
}

// A picker opened through forms() has to be unloaded there. One shown directly is unknown to
// forms(), so it clears its own state and ends the dialog itself.
void MWFrm::closePicker() {
    if (forms().openForms().contains(this)) {
        forms().unload(this);
    } else {
        Form_Unload();
        reject();
    }
}

qint64 OpenSupplierPicker(const QString& tag) {
    // Must be set before the form is shown, because FG_Click reads it while the modal picker is
    // still open.
    session().PickerCaller = tag;
    forms().show<MWFrm>(ShowMode::Modal);
    return session().SelectedPartyId;
}

}  // namespace tirvex
