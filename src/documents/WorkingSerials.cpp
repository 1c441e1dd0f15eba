/*
 * Keeps the unit rows of one document form, each tied to its line by a group number and to the
 * serial windows by a row id. A quantity becomes a number of rows through unitsOf, and a new line
 * takes its group number from the counter before its rows are written. Rows are stored in writing
 * order, so a line's rows need not lie together; the readers filter or sort by group number.
 * Changes to the rows emit rowsChanged and changes to a serial's text emit serialChanged, after
 * the list is up to date.
 */
#include "documents/WorkingSerials.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>

#include "documents/TypedSerial.h"

namespace tirvex {

WorkingSerials::WorkingSerials(QObject* parent) : QObject(parent) {}

int WorkingSerials::wholeUnits(double quantity) {
    if (!std::isfinite(quantity) || quantity < 1) return 0;
    // The cap is applied while the value is still a double, because converting one beyond the
    // range of int is undefined.
    return int(std::min(std::floor(quantity), double(kMaxUnitRowsPerLine)));
}

int WorkingSerials::unitsOf(double quantity, UnitRule rule) {
    if (rule == UnitRule::Floor) return wholeUnits(quantity);
    if (!std::isfinite(quantity) || quantity <= 0) return 0;
    // A quantity read from decimal text may stand a hair above its whole number: that is no part.
    if (rule == UnitRule::Ceil) return int(std::min(std::ceil(quantity - 1e-9), double(kMaxUnitRowsPerLine)));
    // The default rounding mode sends a half to the even neighbour.
    return int(std::min(std::nearbyint(quantity), double(kMaxUnitRowsPerLine)));
}

bool WorkingSerials::partNamesItsUnit(SerialDocument kind) {
    return kind == SerialDocument::Sale || kind == SerialDocument::Transfer || kind == SerialDocument::PurchaseReturn;
}

WorkingSerials::UnitRule WorkingSerials::unitRuleFor(SerialDocument kind) {
    if (partNamesItsUnit(kind)) return UnitRule::Ceil;
    // A quotation carries no serials; its rows follow the sale's old count.
    return kind == SerialDocument::Quotation ? UnitRule::Floor : UnitRule::NearestEven;
}

int WorkingSerials::serialRoom(SerialDocument kind, double quantity) {
    // For receiving documents this can be lower than the row count: a purchase of 2.6 gets 3 rows
    // by the nearest-even rule but has room for 2 serials.
    return partNamesItsUnit(kind) ? unitsOf(quantity, UnitRule::Ceil) : wholeUnits(quantity);
}

void WorkingSerials::setCmpIndexCounter(int counter) { counter_ = std::clamp(counter, 0, kMaxCmpIndex); }

int WorkingSerials::takeNextCmpIndex() {
    // Tested before the increment, so a refused call leaves the counter as it was. The last number
    // given out is kMaxCmpIndex itself.
    if (counter_ >= kMaxCmpIndex) throw std::overflow_error("Overflow");
    return ++counter_;
}

void WorkingSerials::continueAfter(const QList<int>& lineGroupNumbers) {
    // A number above the limit leaves the counter full, so the next new line is refused instead of
    // sharing a number.
    for (int number : lineGroupNumbers)
        if (number > counter_) counter_ = std::min(number, kMaxCmpIndex);
}

int WorkingSerials::groupNumberOf(const QStringList& gridLine, int serialColumn) {
    // A line too short for the column gives 0, which can never raise the counter since that starts
    // at 0 and is clamped from below.
    if (serialColumn < 0 || serialColumn >= gridLine.size()) return 0;
    bool ok = false;
    const int number = gridLine.at(serialColumn).trimmed().toInt(&ok);
    return ok ? number : 0;
}

void WorkingSerials::continueAfterLines(const QList<QStringList>& gridLines, int serialColumn) {
    QList<int> numbers;
    numbers.reserve(gridLines.size());
    for (const QStringList& line : gridLines) numbers << groupNumberOf(line, serialColumn);
    continueAfter(numbers);
}

void WorkingSerials::clear() {
    if (rows_.empty()) return;
    // nextId_ runs on, so an id still held by an open window finds no row instead of hitting a new
    // one.
    rows_.clear();
    emit rowsChanged();
}

// Emits nothing, so each caller signals once after its whole change. Zero or negative `units` adds
// no rows.
void WorkingSerials::appendUnits(int cmpIndex, qint64 productId, const QString& component, int units) {
    for (int i = 0; i < units; ++i)
        rows_.push_back(WorkingSerialRow{nextId_++, cmpIndex, productId, component, std::nullopt});
}

int WorkingSerials::addLine(qint64 productId, const QString& component, double quantity, UnitRule rule) {
    // The number comes first: if the counter is full, the throw happens before any row exists. A
    // quantity that gives no units still uses up a number.
    const int cmpIndex = takeNextCmpIndex();
    const int units = unitsOf(quantity, rule);
    appendUnits(cmpIndex, productId, component, units);
    if (units > 0) emit rowsChanged();
    return cmpIndex;
}

void WorkingSerials::addUnits(int cmpIndex, qint64 productId, const QString& component, int units) {
    units = std::clamp(units, 0, kMaxUnitRowsPerLine);
    if (units == 0) return;
    appendUnits(cmpIndex, productId, component, units);
    emit rowsChanged();
}

void WorkingSerials::replaceLine(int cmpIndex, qint64 productId, const QString& component, double quantity,
                                 UnitRule rule) {
    const int units = unitsOf(quantity, rule);
    const auto ofLine = [&](const WorkingSerialRow& r) { return r.cmp_index == cmpIndex; };
    // Also true when the line has no rows yet; the call then simply writes them all.
    const bool sameProduct = std::all_of(rows_.begin(), rows_.end(), [&](const WorkingSerialRow& r) {
        return !ofLine(r) || r.product_id == productId;
    });
    if (!sameProduct) std::erase_if(rows_, ofLine);
    // Fewer units: a row without a serial goes before any serial does, the last ones first.
    int surplus = countOfLine(cmpIndex) - units;
    // Two passes from the back. With rows A, blank, B, blank and a new quantity of 1, the first
    // pass drops both blanks and the second drops B, leaving A.
    for (bool serialsToo : {false, true}) {
        for (auto it = rows_.rbegin(); surplus > 0 && it != rows_.rend();) {
            if (ofLine(*it) && (serialsToo || !it->hasSerial())) {
                // A reverse iterator's base lies one past its row, hence std::next before erasing.
                // The iterator erase returns is turned back into a reverse one, which stands on
                // the row before the erased one, so none is skipped.
                it = std::make_reverse_iterator(rows_.erase(std::next(it).base()));
                --surplus;
            } else {
                ++it;
            }
        }
    }
    for (WorkingSerialRow& r : rows_)
        if (ofLine(r)) r.component = component;
    // The surplus is gone by now, so the difference is zero or more and serials already entered
    // keep their places ahead of the new rows.
    appendUnits(cmpIndex, productId, component, units - countOfLine(cmpIndex));
    emit rowsChanged();
}

void WorkingSerials::removeLine(int cmpIndex) {
    if (std::erase_if(rows_, [&](const WorkingSerialRow& r) { return r.cmp_index == cmpIndex; }) > 0)
        emit rowsChanged();
}

// The group number is taken as given and the counter is not raised, so a caller that loads rows
// must set the counter itself before adding lines.
qint64 WorkingSerials::addRow(int cmpIndex, qint64 productId, const QString& component,
                              const std::optional<QString>& serial, bool stored) {
    const qint64 id = nextId_++;
    // A stored or imported serial comes as meant: blanks around it dropped.
    rows_.push_back(WorkingSerialRow{id, cmpIndex, productId, component,
                                     serial ? std::optional<QString>(TrimmedSerial(*serial)) : std::nullopt,
                                     stored && serial && !TrimmedSerial(*serial).isEmpty()});
    emit rowsChanged();
    return id;
}

int WorkingSerials::countOfLine(int cmpIndex) const {
    return int(std::count_if(rows_.begin(), rows_.end(), [&](const WorkingSerialRow& r) { return r.cmp_index == cmpIndex; }));
}

QList<WorkingSerialRow> WorkingSerials::rowsOfLine(int cmpIndex) const {
    QList<WorkingSerialRow> out;
    for (const WorkingSerialRow& r : rows_)
        if (r.cmp_index == cmpIndex) out << r;
    return out;
}

QStringList WorkingSerials::serialsOfLine(int cmpIndex) const {
    QStringList out;
    for (const WorkingSerialRow& r : rows_)
        if (r.cmp_index == cmpIndex && r.hasSerial()) out << *r.serial;
    return out;
}

QStringList WorkingSerials::storedSerials() const {
    QStringList out;
    for (const WorkingSerialRow& r : rows_)
        if (r.stored && r.hasSerial()) out << *r.serial;
    return out;
}

QList<WorkingSerialRow> WorkingSerials::rowsInOrder() const {
    QList<WorkingSerialRow> out(rows_.begin(), rows_.end());
    std::stable_sort(out.begin(), out.end(),
                     [](const WorkingSerialRow& a, const WorkingSerialRow& b) { return a.cmp_index < b.cmp_index; });
    return out;
}

QList<int> WorkingSerials::groupNumbers() const {
    QList<int> out;
    for (const WorkingSerialRow& r : rows_)
        if (!out.contains(r.cmp_index)) out << r.cmp_index;
    std::sort(out.begin(), out.end());
    return out;
}

// The pointer leads into the vector, so it must not be kept across a call that adds or removes
// rows. It is null when the id is gone.
const WorkingSerialRow* WorkingSerials::row(qint64 id) const {
    auto it = std::find_if(rows_.begin(), rows_.end(), [&](const WorkingSerialRow& r) { return r.id == id; });
    return it == rows_.end() ? nullptr : &*it;
}

// Passes no stored mark, so a different text becomes a typed serial. The text is kept as typed,
// blanks included, unlike in addRow.
bool WorkingSerials::setSerial(qint64 rowId, const QString& serial) { return putBackSerial(rowId, serial); }

bool WorkingSerials::putBackSerial(qint64 rowId, const std::optional<QString>& serial, bool stored) {
    auto it = std::find_if(rows_.begin(), rows_.end(), [&](const WorkingSerialRow& r) { return r.id == rowId; });
    if (it == rows_.end()) return false;
    stored = stored && serial && !TrimmedSerial(*serial).isEmpty();
    // The same text again keeps its mark; a file's serial put back gets its mark back.
    if (it->serial == serial) {
        it->stored = it->stored || stored;
        return true;
    }
    it->serial = serial;
    it->stored = stored;
    emit serialChanged(it->cmp_index);
    return true;
}

}  // namespace tirvex
