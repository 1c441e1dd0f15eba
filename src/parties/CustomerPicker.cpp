/*
 * Carries a picked customer into the form that asked for one. A tag selects a route from a fixed
 * table; the route names the form, the controls to fill, which value each takes, and what to
 * remember in the settings. Forms are reached through a registry of loader functions keyed by form
 * name, so this code needs no knowledge of their classes. HandOverCustomer runs the sequence: find
 * the route, read the customer's row if needed, write the texts, then save the remembered name and
 * id.
 */
#include "parties/CustomerPicker.h"

#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QLoggingCategory>
#include <optional>
#include <stdexcept>

#include "database/Database.h"
#include "core/Session.h"
#include "core/UserSettings.h"
#include "parties/CustomersFrm.h"

Q_LOGGING_CATEGORY(lcPicker, "tirvex.parties.picker")

namespace tirvex {

namespace {

// A static inside the function is built on first use, so a form may register even while other
// static objects are still being constructed.
QHash<QString, std::function<QWidget*()>>& receivers() {
    static QHash<QString, std::function<QWidget*()>> map;
    return map;
}

const QString kSettingsApp = QStringLiteral("TRVX");
const QString kSettingsSection = QStringLiteral("software");

struct CustomerRow {
    QString name, address, city, phone;
};

// Null columns become empty texts, so nullopt has one meaning: no customer has this id. Bind
// positions count from 1, column reads from 0.
std::optional<CustomerRow> readRow(qint64 id) {
    Query q = db().query(QStringLiteral("SELECT Name, Address, City, Phone FROM Customers WHERE id = ?"));
    q.bind(1, id);
    if (!q.next()) return std::nullopt;
    auto text = [&](int c) { return q.isNull(c) ? QString() : q.toText(c); };
    return CustomerRow{text(0), text(1), text(2), text(3)};
}

}  // namespace

// One target beyond the listed name is enough to need the table row; routes that use the listed
// name alone save the query.
bool PickerRoute::readsRow() const {
    for (const PickerTarget& t : targets)
        if (t.value != PickedValue::ListedName) return true;
    return false;
}

const std::vector<PickerRoute>& pickerRoutes() {
    using V = PickedValue;
    namespace T = PickerTag;
    // Built once and never changed, so the pointers findPickerRoute returns stay valid for the
    // life of the program. A route with PickMemory::Sale must have a target other than ListedName,
    // since saving that memory reads the table row.
    static const std::vector<PickerRoute> routes = {
        {T::Receipt, QStringLiteral("ReceFrm"), {{QStringLiteral("CustNametxt"), V::ListedName}}},
        {T::ReceiptList, QStringLiteral("QReceFrm"), {{QStringLiteral("CustNametxt"), V::ListedName}}},
        {T::Payment, QStringLiteral("PayFrm"), {{QStringLiteral("CustNametxt"), V::ListedName}}},
        {T::PaymentList, QStringLiteral("QPayFrm"), {{QStringLiteral("CustNametxt"), V::ListedName}}},
        {T::Statement, QStringLiteral("CustMoveFrm"), {{QStringLiteral("CustNametxt"), V::ListedName}}},
        {T::SalesInquiry, QStringLiteral("MainMenuFrm"), {{QStringLiteral("CustNametxt"), V::ListedName}}},
        {T::RepairCard, QStringLiteral("MaintFrm"), {{QStringLiteral("Nametxt"), V::ListedName}}, PickMemory::Repair},
        {T::RepairInquiry, QStringLiteral("ViewMaintFrm"), {{QStringLiteral("CustNametxt"), V::ListedName}}},
        {T::Sales, QStringLiteral("SellComputerFrm"), {{QStringLiteral("CustNametxt"), V::Name}}, PickMemory::Sale},
        {T::Quotation, QStringLiteral("QuFrm"), {{QStringLiteral("CustNametxt"), V::ListedName}}},
        {T::QuotationList, QStringLiteral("QQuSearchFrm"), {{QStringLiteral("CustNametxt"), V::ListedName}}},
        {T::CustomerToSupplier,
         QStringLiteral("InsuranceFrm"),
         {{QStringLiteral("Nametxt"), V::Name},
          {QStringLiteral("Addresstxt"), V::Address},
          {QStringLiteral("Citytxt"), V::City},
          {QStringLiteral("phonetxt"), V::Phone}}},
    };
    return routes;
}

const PickerRoute* findPickerRoute(const QString& tag) {
    for (const PickerRoute& r : pickerRoutes())
        if (r.tag == tag) return &r;
    return nullptr;
}

// The form must not be null. An editable combo takes any text, while a fixed one changes only if
// the text is among its entries. A control that is absent or of another type throws.
void writePickedText(QWidget* form, const QString& formName, const QString& control, const QString& text) {
    QWidget* w = form->findChild<QWidget*>(control);
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentText(text);
    } else if (auto* box = qobject_cast<QLineEdit*>(w)) {
        box->setText(text);
    } else {
        throw std::runtime_error(QStringLiteral("%1 has no box %2").arg(formName, control).toStdString());
    }
}

QWidget* pickerForm(const QString& formName) {
    // An unregistered name yields an empty function, which must be tested because calling it would
    // throw.
    const std::function<QWidget*()> load = receivers().value(formName);
    return load ? load() : nullptr;
}

// Registering a name again replaces its loader; an empty function removes it.
void registerPickerForm(const QString& formName, std::function<QWidget*()> load) {
    if (load)
        receivers().insert(formName, std::move(load));
    else
        receivers().remove(formName);
}

void HandOverCustomer(const QString& tag, qint64 customerId, const QString& listedName) {
    const PickerRoute* route = findPickerRoute(tag);
    if (!route) return;
    std::optional<CustomerRow> row;
    // The row is read before the form is loaded, so a customer who no longer exists leaves both
    // the form and the settings untouched.
    if (route->readsRow()) {
        row = readRow(customerId);
        if (!row) return;  // deleted since the list was filled
    }
    if (QWidget* form = pickerForm(route->form)) {
        for (const PickerTarget& t : route->targets) {
            QString text;
            switch (t.value) {
            case PickedValue::ListedName: text = listedName; break;
            case PickedValue::Name: text = row->name; break;
            case PickedValue::Address: text = row->address; break;
            case PickedValue::City: text = row->city; break;
            case PickedValue::Phone: text = row->phone; break;
            }
            writePickedText(form, route->form, t.control, text);
        }
    } else {
        // A missing form is only logged, and the settings below are still saved. If writing a text
        // throws, they are not.
        qCInfo(lcPicker) << "no form" << route->form << "for the tag" << tag;
    }
    const QString id = QString::number(customerId);
    switch (route->memory) {
    case PickMemory::None: break;
    case PickMemory::Repair:
        SaveSetting(kSettingsApp, kSettingsSection, QStringLiteral("MCNM"), listedName);
        SaveSetting(kSettingsApp, kSettingsSection, QStringLiteral("MCNO"), id);
        break;
    case PickMemory::Sale:
        // Uses the name from the table, as the sales form does, whereas the repair memory keeps
        // the name as listed.
        SaveSetting(kSettingsApp, kSettingsSection, QStringLiteral("SCNM"), row->name);
        SaveSetting(kSettingsApp, kSettingsSection, QStringLiteral("SCNO"), id);
        break;
    }
}

qint64 OpenCustomerPicker(const QString& tag) {
    // The tag has to be in the session before the window opens, and the selected id is read only
    // after the modal show returns.
    session().PickerCaller = tag;
    forms().show<CustomersFrm>(ShowMode::Modal);
    return session().SelectedPartyId;
}

}  // namespace tirvex
