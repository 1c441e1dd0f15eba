#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "core/Forms.h"

namespace tirvex {

// The tags the customer picker routes by (PickerCaller), compared exactly, letter case included.
namespace PickerTag {
inline const QString Receipt = QStringLiteral("ReceFrm");
inline const QString ReceiptList = QStringLiteral("QReceFrm");
inline const QString Payment = QStringLiteral("PayFrm");
inline const QString PaymentList = QStringLiteral("QPayFrm");
inline const QString Statement = QStringLiteral("CustMove");
inline const QString SalesInquiry = QStringLiteral("MainMenu");
inline const QString RepairCard = QStringLiteral("Maint");
inline const QString RepairInquiry = QStringLiteral("ViewMaint");
inline const QString Sales = QStringLiteral("Sales");
inline const QString CustomerToSupplier = QStringLiteral("C2S");
inline const QString Quotation = QStringLiteral("Quotation");
inline const QString QuotationList = QStringLiteral("QuotationList");
// Set by the customer window itself while the supplier picker fills its boxes.
inline const QString SupplierToCustomer = QStringLiteral("S2C");
}  // namespace PickerTag

// What the picker writes into a receiving control: the name as the list shows it, or a column
// of the customer's row read afresh.
enum class PickedValue { ListedName, Name, Address, City, Phone };

struct PickerTarget {
    QString control;  // objectName in the receiving form
    PickedValue value;
};

// The last customer picked for a sale or a repair card, kept in the user's settings.
enum class PickMemory { None, Repair, Sale };

// One tag of the hand-over: the form that receives the choice, its controls and what they take.
struct PickerRoute {
    QString tag;
    QString form;
    std::vector<PickerTarget> targets;
    PickMemory memory = PickMemory::None;
    // A route that takes the customer's row writes and keeps nothing when the row is gone.
    bool readsRow() const;
};

// Every tag the picker routes, in the order it tests them. A new caller is one row here.
const std::vector<PickerRoute>& pickerRoutes();
const PickerRoute* findPickerRoute(const QString& tag);

// Lets the picker reach a receiving form by name; `load` returns the form, loading it (hidden)
// when it is not open. An empty function takes the form off again.
void registerPickerForm(const QString& formName, std::function<QWidget*()> load);
template <class T>
void registerPickerForm(const QString& formName) {
    registerPickerForm(formName, [] { return static_cast<QWidget*>(&forms().form<T>()); });
}

// The receiving form registered under the name, loaded when it is not open; nullptr when the
// form is not part of the program yet. Shared by the customer and the supplier picker.
QWidget* pickerForm(const QString& formName);
// Writes a picked text into a receiving control: a combo box takes it as its text (the form
// selects the entry itself), a box as its text. Throws when the form has no such control.
void writePickedText(QWidget* form, const QString& formName, const QString& control, const QString& text);

// Hands a chosen customer to the form the tag names; a tag outside the table writes nothing, and so
// does a form that is not part of the program yet. Throws on a failing read or a missing control.
void HandOverCustomer(const QString& tag, qint64 customerId, const QString& listedName);

// What the callers' customer buttons run: sets PickerCaller, shows the customer window modally
// and returns the customer chosen there (SelectedPartyId; 0 when none was chosen).
qint64 OpenCustomerPicker(const QString& tag);

}  // namespace tirvex
