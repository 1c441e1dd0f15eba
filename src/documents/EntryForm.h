#pragma once

// The pieces the purchase, return and transfer forms share beyond their controls: the tie between
// the entry boxes and the form's figures, the cheque details frame, the pay kinds, the scanner's
// focus, taking a line out of the grid, and the hall's stock values shown once the form is up.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace tirvex {

class EntryFormTotals;
class ProductChoice;
class LineGrid;
class OwnerButton;
class WorkingSerials;

namespace docform {

// The look the entry forms share: right to left, Tahoma 8.25.
void entryFormLook(QWidget* form, const QString& name, const QString& title);

// A refusal: the message with the critical icon, under the program's title.
void refuse(const QString& text);

// Ties a form's boxes and labels to its figures. A bound box hands what is typed to the figures;
// an amount the currency cannot hold is refused where it is typed, and the box keeps what it held.
// On every `changed` the figures' texts are written back, in the order the widgets were added,
// without running the boxes' handlers again.
class EntryFigures : public QObject {
public:
    EntryFigures(QWidget* form, EntryFormTotals& totals);

    // A box the user types into; it is also written back.
    void bind(QLineEdit* box, int figure);
    // A widget that only shows a figure; a null widget (a part the form lacks) is skipped.
    void show(QWidget* widget, int figure);
    // The "%" tick of the VAT.
    void bindTick(QCheckBox* tick);
    // Follows the figures from now on and writes them all once.
    void start();
    void showAll();

private:
    EntryFormTotals& totals_;
    std::vector<std::pair<QWidget*, int>> shown_;
    QCheckBox* tick_ = nullptr;
    bool showing_ = false;
};

// The "<" button: a paid document shows its cheque details and fixes its pay date.
void togglePaymentFrame(QCheckBox* payed, QDateEdit* payedDate, QGroupBox* frame);

// The pay kinds, cash (chosen) and credit, and the electronic payment where the form takes it,
// without the list's change handling; each entry's data is its pay kind.
void fillPayKinds(QComboBox* list, bool electronic = false);

// A closing entry form hands nothing on: its edit mode (`editMode`, one of the session's), the
// opened document and the barcode reader mode go back to their start.
void leaveEntryForm(int& editMode);

// In barcode reader mode the scanner box takes the next scan, empty; true when it did.
bool focusScanner(QLineEdit* scanner);

// The grid's lines but `row`, in grid order; the units of the line taken out go with it.
std::vector<QStringList> linesWithout(const LineGrid& grid, int row, WorkingSerials& serials, int serialColumn);

// A new line's units, added by `add` before the grid changes: a full line counter refuses the
// line with `refusal`. Nothing when refused, else what `add` returned.
std::optional<int> addUnitsFirst(const std::function<int()>& add, const QString& refusal);

// The grid's line `row` taken out, its units with it: `changed` runs, then the kept lines are written
// again under their new numbers by `writeKept` (the grid sized to them first). Returns how many are kept.
int removeGridLine(LineGrid& grid, int row, WorkingSerials& serials, int serialColumn,
                   const std::function<void()>& changed,
                   const std::function<void(int row, const QStringList& was)>& writeKept);

// The grid columns and the totals' boxes a line goes back into the entry line by.
struct LineEntryFields {
    int productColumn;
    int serialColumn;
    // Column and box, in the order the boxes are written: the quantity, the price, then the form's own.
    std::vector<std::pair<int, int>> boxes;
};
// A grid line clicked for a change: the group list reset, `lineEditMode` set, the line's product
// chosen and its figures written into the entry boxes. Returns the line's serial group.
int pickGridLine(const LineGrid& grid, int row, ProductChoice& choice, EntryFormTotals& totals,
                 bool& lineEditMode, const LineEntryFields& fields);

// The columns of a grid line's number and money.
struct MoneyColumns {
    int no;
    int quantity;
    int price;
    int cost;
    int total;
    int unitCost;
};
// A kept line renumbered `row` after a removal: its amounts shown again as amounts, its unit cost
// the total over the quantity (none without a quantity).
QStringList renumberedLine(QStringList cells, int row, const MoneyColumns& c);

// The hall's buying and selling stock values read every product: they are read beside the form,
// which takes input meanwhile, and shown when ready.
void showHallStockValuesLater(QWidget* form, QLabel* buying, QLabel* selling);

inline const QString kPickProductText = QStringLiteral("من فضلك قم باختيار المنتج");
inline const QString kGiveQuantityText = QStringLiteral("من فضلك حدد الكمية");

// The checks of a line before it goes into the grid: a product chosen, a quantity above 0, and a
// quantity and price whose line the currency can hold (`inRange`: the form's own further figures
// hold too). A refusal says why and puts the focus where the user mends it.
bool lineEntryAccepted(bool productChosen, QWidget* productBox, QLineEdit* amountBox, const QString& amount,
                       const QString& price, bool inRange = true);

// A stored number as its box shows it: as stored, an empty value as 0.
QString storedNumber(const QVariant& value);

// A new document's VAT as the shop sets it: the "%" tick on and the shop's rate in `rateBox`.
// Without the shop's data the figures keep what they hold.
void presetShopVatRate(EntryFormTotals& totals, int rateBox);

}  // namespace docform
}  // namespace tirvex
