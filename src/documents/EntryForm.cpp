/*
 * Keeps an entry form's boxes in step with its totals and handles the lines of its grid. Text
 * typed into a bound box goes to EntryFormTotals, whose changed signal makes showAll write the
 * figures back; the showing_ flag stops those writes from counting as typing. Boxes, labels and
 * the tick are registered first, then start() connects the signal and shows the figures. The free
 * functions check a new line, load one for editing, and renumber or remove lines.
 */
#include "documents/EntryForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>
#include <optional>
#include <stdexcept>

#include "catalogue/ProductSearch.h"
#include "controls/FormParts.h"
#include "controls/OwnerButton.h"
#include "core/Amount.h"
#include "core/CompanySetup.h"
#include "database/Database.h"
#include "core/Guarded.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "core/Twips.h"
#include "documents/DocumentFormParts.h"
#include "documents/EntryFormTotals.h"
#include "documents/LineRules.h"
#include "documents/LineGrid.h"
#include "documents/ProductChoice.h"
#include "documents/StockValues.h"
#include "documents/WorkingSerials.h"

namespace tirvex::docform {

void entryFormLook(QWidget* form, const QString& name, const QString& title) {
    form->setObjectName(name);
    form->setWindowTitle(title);
    form->setLayoutDirection(Qt::RightToLeft);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    form->setFont(font);
}

void refuse(const QString& text) { showError(text); }

// The form becomes the Qt parent and deletes this object; `totals` is held by reference and must
// live as long.
EntryFigures::EntryFigures(QWidget* form, EntryFormTotals& totals) : QObject(form), totals_(totals) {}

void EntryFigures::bind(QLineEdit* box, int figure) {
    connect(box, &QLineEdit::textChanged, this, [this, box, figure](const QString& text) {
        if (showing_) return;
        if (!ParseCurrencyAmount(text)) {
            showing_ = true;
            // Puts back the last accepted text. The flag is up meanwhile, because setText fires
            // textChanged and would enter this handler again.
            box->setText(totals_.boxText(figure));
            showing_ = false;
            refuse(AmountOutOfRangeMessage());
            return;
        }
        guarded([&] { totals_.setBoxText(figure, text); });
    });
    // A bound box is also registered for display, so a separate show() for it is not needed.
    show(box, figure);
}

void EntryFigures::show(QWidget* widget, int figure) {
    // A null widget is skipped, so a form without a certain label may pass null.
    if (widget) shown_.emplace_back(widget, figure);
}

void EntryFigures::bindTick(QCheckBox* tick) {
    tick_ = tick;
    connect(tick, &QCheckBox::toggled, this, [this](bool on) {
        if (!showing_) totals_.setTributePercent(on);
    });
}

void EntryFigures::start() {
    connect(&totals_, &EntryFormTotals::changed, this, &EntryFigures::showAll);
    showAll();
}

void EntryFigures::showAll() {
    showing_ = true;
    for (const auto& [w, figure] : shown_) {
        const QString& text = totals_.boxText(figure);
        if (auto* b = qobject_cast<QLineEdit*>(w)) {
            // setText moves the cursor to the end, so a box that already holds the text is left
            // alone and typing in it is not disturbed.
            if (b->text() != text) b->setText(text);
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->text() != text) l->setText(text);
        }
    }
    if (tick_ && tick_->isChecked() != totals_.tributePercent()) tick_->setChecked(totals_.tributePercent());
    showing_ = false;
}

void togglePaymentFrame(QCheckBox* payed, QDateEdit* payedDate, QGroupBox* frame) {
    if (payed->isChecked()) {
        payedDate->setEnabled(false);
        frame->show();
        // Lifts the frame above sibling controls that share its place on the form.
        frame->raise();
    } else {
        payedDate->setEnabled(true);
        frame->hide();
    }
}

void fillPayKinds(QComboBox* list, bool electronic) {
    // clear(), the first addItem() and setCurrentIndex() would otherwise signal a change of choice
    // while the list is being filled.
    const QSignalBlocker block(list);
    list->clear();
    list->addItem(QStringLiteral("نقدي"), 0);
    list->addItem(QStringLiteral("آجل"), 1);
    if (electronic) list->addItem(QStringLiteral("دفع إلكتروني"), 2);
    list->setCurrentIndex(0);
}

void leaveEntryForm(int& editMode) {
    Session& s = session();
    editMode = 0;
    s.CurrentCompinId = 0;
    s.BarcodeReaderMode = false;
}

bool focusScanner(QLineEdit* scanner) {
    // Outside scanner mode the focus stays where it is, and false tells the caller so.
    if (!session().BarcodeReaderMode) return false;
    scanner->clear();
    scanner->setFocus();
    return true;
}

std::vector<QStringList> linesWithout(const LineGrid& grid, int row, WorkingSerials& serials, int serialColumn) {
    std::vector<QStringList> kept;
    // Row 0 is the heading, so lines start at 1. The dropped line's serials leave the working set
    // under its group number.
    for (int r = 1; r < grid.rows(); ++r) {
        const QStringList cells = grid.lines()->line(r);
        if (r == row)
            serials.removeLine(WorkingSerials::groupNumberOf(cells, serialColumn));
        else
            kept.push_back(cells);
    }
    return kept;
}

std::optional<int> addUnitsFirst(const std::function<int()>& add, const QString& refusal) {
    try {
        // Only an overflow becomes a refusal; other exceptions pass through. An empty result means
        // refused, which differs from an added count of 0.
        return add();
    } catch (const std::overflow_error&) {
        refuse(refusal);
        return std::nullopt;
    }
}

int removeGridLine(LineGrid& grid, int row, WorkingSerials& serials, int serialColumn,
                   const std::function<void()>& changed,
                   const std::function<void(int row, const QStringList& was)>& writeKept) {
    const std::vector<QStringList> kept = linesWithout(grid, row, serials, serialColumn);
    changed();
    const int m = int(kept.size());
    // With no line left the grid rows are not resized here; the caller learns of it from the 0.
    if (m == 0) return 0;
    grid.lines()->setRows(m + 1);
    for (int r = 1; r <= m; ++r) writeKept(r, kept[std::size_t(r - 1)]);
    return m;
}

int pickGridLine(const LineGrid& grid, int row, ProductChoice& choice, EntryFormTotals& totals,
                 bool& lineEditMode, const LineEntryFields& fields) {
    choice.chooseGroupPlaceholder();
    lineEditMode = true;
    const LineGridModel& lines = *grid.lines();
    choice.SelectProductByName(lines.text(row, fields.productColumn));
    // Filled after the product is selected, so the boxes end up with the line's own texts.
    for (const auto& [column, box] : fields.boxes) totals.setBoxText(box, lines.text(row, column));
    // The line's serial group number; text that is no number gives 0.
    return int(qint16(lines.text(row, fields.serialColumn).toInt()));
}

QStringList renumberedLine(QStringList cells, int row, const MoneyColumns& c) {
    const QStringList was = cells;
    cells[c.no] = QString::number(row);
    cells[c.price] = FormatAmount(ParseAmount(was.value(c.price)));
    cells[c.cost] = FormatAmount(ParseAmount(was.value(c.cost)));
    const double total = ParseAmount(was.value(c.total));
    const double quantity = ParseAmount(was.value(c.quantity));
    cells[c.total] = FormatAmount(total);
    // A total of 150 for a quantity of 4 gives a unit cost of 37.5. A quantity of 0 leaves the
    // cell empty instead of dividing by zero.
    cells[c.unitCost] = quantity == 0 ? QString() : FormatAmount(total / quantity);
    return cells;
}

void showHallStockValuesLater(QWidget* form, QLabel* buying, QLabel* selling) {
    // The labels are captured as plain pointers, so they must still exist when the values arrive.
    ReadHallStockValuesBeside(form, [buying, selling](const StockWorth& values) {
        buying->setText(values.buying.toString());
        selling->setText(values.selling.toString());
    });
}

bool lineEntryAccepted(bool productChosen, QWidget* productBox, QLineEdit* amountBox, const QString& amount,
                       const QString& price, bool inRange) {
    if (!productChosen) {
        refuse(kPickProductText);
        productBox->setFocus();
        return false;
    }
    const double quantity = ParseAmount(amount);
    // Zero, negative, empty or no number: never a line.
    if (!(quantity > 0)) {
        refuse(kGiveQuantityText);
        amountBox->setFocus();
        return false;
    }
    // More units than a line may carry: refused here, as the store would refuse the save.
    if (quantity > LineRules::kMaxQuantity) {
        refuse(LineRules::Describe(LineRules::Fault::QuantityOverLimit));
        amountBox->setFocus();
        return false;
    }
    const std::optional<double> unitPrice = ParseCurrencyAmount(price);
    // Amount and price may each fit while their product does not, so the product is tested too.
    // The price is tested for a value before it is used; `inRange` adds the caller's own check.
    if (!ParseCurrencyAmount(amount) || !unitPrice || !InCurrencyRange(quantity * *unitPrice) || !inRange) {
        refuse(AmountOutOfRangeMessage());
        amountBox->setFocus();
        return false;
    }
    return true;
}

QString storedNumber(const QVariant& value) {
    const QString text = plainText(value);
    // An empty stored value is shown as "0", so the box is not left blank.
    return text.isEmpty() ? QStringLiteral("0") : text;
}

void presetShopVatRate(EntryFormTotals& totals, int rateBox) {
    // Without a company setup the totals keep the tick and rate they had.
    if (const CompanySetup setup = readCompanySetup(); setup.found) {
        totals.setTributePercent(true);
        totals.setBoxText(rateBox, storedNumber(QVariant(setup.vatRate)));
    }
}

}  // namespace tirvex::docform
