#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tirvex {

// The documents whose forms keep a working serial list; each treats the serial register its own way.
enum class SerialDocument { Sale, Quotation, Purchase, SalesReturn, PurchaseReturn, Transfer };

// One unit of a document line, waiting for (or holding) its serial number.
struct WorkingSerialRow {
    qint64 id = 0;         // the row's key within its list; the serial windows address a row by it
    int cmp_index = 0;     // the line's group number, as the line keeps it in its hidden "Serial" column
    qint64 product_id = 0;
    QString component;     // the product's name as the line shows it
    // Missing until a serial is typed or picked; an empty text once a typed serial was erased.
    std::optional<QString> serial;
    // The serial came as another shop's register stored it (a transfer file): taken as stored, not by the
    // rule for serials typed here. Typing over it makes it a typed one.
    bool stored = false;

    // A unit the saves act on: a serial that is neither missing nor empty nor blanks alone.
    bool hasSerial() const { return serial && !serial->trimmed().isEmpty(); }
    QString serialText() const { return serial.value_or(QString()); }
};

// The working serial list of one open document form: one row per unit of its lines. Each form owns
// its own list (two open documents never see each other's rows) and hands it by reference to the
// serial windows. The list also keeps the form's group counter (CmpIndexCounter), so a new line
// always takes a group number no other line of the document holds.
class WorkingSerials : public QObject {
    Q_OBJECT
public:
    // The counter is a 16-bit signed number: past this a new line is refused and writes no rows.
    static constexpr int kMaxCmpIndex = 32767;
    // More rows than this are never written for one line, so a mistyped quantity cannot flood memory;
    // the units beyond simply carry no serial.
    static constexpr int kMaxUnitRowsPerLine = 10000;
    // The hidden grid column of a sales line that holds its group number.
    static constexpr int kSerialColumn = 8;

    explicit WorkingSerials(QObject* parent = nullptr);

    // How a document turns a line's quantity into units.
    enum class UnitRule {
        Floor,        // the sales rule: 2.5 gives 2, anything under 1 gives none
        NearestEven,  // the purchase rule: the nearest whole number, a half to the even one (2.5 gives 2, 3.5 gives 4)
        Ceil,         // the taking rule: every unit the line touches, the one a part comes from too (0.5 gives 1, 2.5 gives 3)
    };

    // Whole units of a quantity: 2.5 gives 2, anything under 1 gives none.
    static int wholeUnits(double quantity);
    // The units of a quantity by the rule, never more than kMaxUnitRowsPerLine; none for a negative one.
    static int unitsOf(double quantity, UnitRule rule);

    // A document that takes units away (a sale, a transfer, a return to the supplier) may name the unit a
    // part of one comes from; the others receive whole units only.
    static bool partNamesItsUnit(SerialDocument kind);
    // How the kind's form turns a line's quantity into unit rows.
    static UnitRule unitRuleFor(SerialDocument kind);
    // The most serials a line of the kind may carry: every unit it touches where a part names its unit,
    // else its whole units.
    static int serialRoom(SerialDocument kind, double quantity);

    // ---- the group counter ----
    int cmpIndexCounter() const { return counter_; }
    // PrepareForm's reset to 0, or the last line number of a document opened for editing.
    void setCmpIndexCounter(int counter);
    // Raises the counter by one and returns it; throws std::overflow_error past kMaxCmpIndex.
    int takeNextCmpIndex();
    // After lines arrive without rows (the draft restore): the counter continues after the highest
    // group number among them (their hidden "Serial" texts), never going back.
    void continueAfter(const QList<int>& lineGroupNumbers);
    void continueAfterLines(const QList<QStringList>& gridLines, int serialColumn = kSerialColumn);
    // The group number a grid line keeps in its hidden column (0 when the text is not a number).
    static int groupNumberOf(const QStringList& gridLine, int serialColumn = kSerialColumn);

    // ---- the operations of the document forms ----
    // Empties the list (a document form's load, the import). The counter is left to the caller's reset.
    void clear();
    // A new line: takes the next group number, writes one row per whole unit (serial missing) and
    // returns the group number. Throws std::overflow_error, writing nothing, when the counter is full.
    int addLine(qint64 productId, const QString& component, double quantity, UnitRule rule = UnitRule::Floor);
    // Units added to an existing line (a merge): `units` more rows with the line's group number.
    void addUnits(int cmpIndex, qint64 productId, const QString& component, int units);
    // A replaced line: one row per unit of the new quantity. While the product stays, its rows stay with
    // their serials and places, in order; fewer units let go of rows without a serial first, then of the
    // last serials, and more units get fresh rows after them. Another product starts with fresh rows.
    void replaceLine(int cmpIndex, qint64 productId, const QString& component, double quantity,
                     UnitRule rule = UnitRule::Floor);
    // A removed line: its rows go; other lines keep their group numbers.
    void removeLine(int cmpIndex);
    // One row as given (the load of a saved document, the transfer-file import, `stored`); returns its id.
    qint64 addRow(int cmpIndex, qint64 productId, const QString& component,
                  const std::optional<QString>& serial = std::nullopt, bool stored = false);

    // ---- reading ----
    bool isEmpty() const { return rows_.empty(); }
    int count() const { return int(rows_.size()); }
    int countOfLine(int cmpIndex) const;
    // The rows of one line, in the order they were written.
    QList<WorkingSerialRow> rowsOfLine(int cmpIndex) const;
    // The serials a save acts on for one line: the rows that hold a serial that is not empty.
    QStringList serialsOfLine(int cmpIndex) const;
    // The serials of the rows still holding what a transfer file gave them (WorkingSerialRow::stored).
    QStringList storedSerials() const;
    // Every row ordered by group number (rows of one line in the order written): what the serial windows show.
    QList<WorkingSerialRow> rowsInOrder() const;
    // The group numbers that have rows, ascending.
    QList<int> groupNumbers() const;
    const WorkingSerialRow* row(qint64 id) const;

    // ---- the serial windows ----
    // Sets one unit's serial (typed, erased or picked); false, changing nothing, when the row is gone
    // (its line was removed or the document reloaded).
    bool setSerial(qint64 rowId, const QString& serial);
    // Gives a unit back the serial it had before, a missing one included, and whether a transfer file gave
    // it; otherwise a changed serial is a typed one.
    bool putBackSerial(qint64 rowId, const std::optional<QString>& serial, bool stored = false);

signals:
    // Rows came or went (not a changed serial): an open serial window shows the lines again.
    void rowsChanged();
    // A unit's serial was typed, erased, pasted or picked: the document on the form changed, in the line
    // of group number `cmpIndex`.
    void serialChanged(int cmpIndex);

private:
    void appendUnits(int cmpIndex, qint64 productId, const QString& component, int units);

    std::vector<WorkingSerialRow> rows_;  // in the order written
    qint64 nextId_ = 1;
    int counter_ = 0;
};

}  // namespace tirvex
