#pragma once

#include <QModelIndex>
#include <QString>
#include <vector>

#include "controls/PlainDialog.h"
#include "core/Forms.h"

class QLabel;
class QLineEdit;
class QTableView;

namespace tirvex {

class BalanceGridModel;
class OwnerButton;

// What the supplier picker writes into a receiving control: the name as the list shows it, or a
// column of the supplier's row read afresh.
enum class SupplierValue { ListedName, Name, City, Country, Phone1, Email };

struct SupplierPickerTarget {
    QString control;  // objectName in the receiving form
    SupplierValue value;
};

// One tag of the hand-over (PickerCaller, compared exactly): the receiving form and its controls.
struct SupplierPickerRoute {
    QString tag;
    QString form;
    std::vector<SupplierPickerTarget> targets;
};

// Every tag the supplier picker routes, in the order it tests them. A new caller is one row here.
const std::vector<SupplierPickerRoute>& supplierPickerRoutes();

// Hands a chosen supplier to the form the tag names (receiving forms are registered with
// registerPickerForm). A tag outside the table writes nothing. For a route that reads the row,
// a supplier deleted since the list was filled leaves only the listed name written.
void HandOverSupplier(const QString& tag, qint64 supplierId, const QString& listedName);

// The supplier picker "الموردين": the names, a prefix search, a click chooses and closes.
class MWFrm : public PlainDialog, public FormBase {
    Q_OBJECT
public:
    MWFrm();
    void Form_Load() override;
    void Form_Unload() override;

    void FGOrder();
    void FillFG();
    void ownerButton9_Click();
    void FG_Click(const QModelIndex& index);

    const std::vector<qint64>& rowIds() const { return rowIds_; }

    QLineEdit* NameSearchtxt;
    QLabel* Label13;
    OwnerButton* ownerButton9;
    QTableView* FG;

private:
    void showNames(const std::vector<std::pair<qint64, QString>>& names);
    void closePicker();

    BalanceGridModel* model_;
    std::vector<qint64> rowIds_{0};
    int clickedRow_ = 0;
};

// What the callers' supplier buttons run: sets PickerCaller, shows the picker modally and returns
// SelectedPartyId as the picker left it.
qint64 OpenSupplierPicker(const QString& tag);

}  // namespace tirvex
