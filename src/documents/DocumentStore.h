#pragma once

#include <QDate>
#include <QHash>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "catalogue/ProductStore.h"
#include "core/StoredDates.h"
#include "documents/DocumentSnapshot.h"
#include "documents/WorkingSerials.h"

namespace tirvex {

class Database;
class Query;

// The pieces every document store (sales, purchases, returns, transfers, quotations, repair cards)
// writes the same way: its header row and number register, its dates, its refusals and its save and
// delete runs.

// A refusal of a store: nothing is written, the message is shown.
class DocumentRefusal : public std::runtime_error {
public:
    explicit DocumentRefusal(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    QString message() const { return message_; }

private:
    QString message_;
};

// A stored date read back from its first ten characters; invalid when empty.
QDate StoredDateOf(const Query& q, int column);

// "0000001" for an empty register: the seven last digits of the count plus one.
QString DocumentNumberFor(qint64 registerCount);
// The register only grows (the period close empties it whole, which restarts the engine's row
// numbers at 1), so its last row number is its count, found without reading every row.
qint64 RegisterCount(Database& db, const QString& registerTable);

// The rows `id, Name` of `table` in the order `orderBy`, as a pick list.
std::vector<ListEntry> NamedRows(Database& db, const QString& table, const QString& orderBy);

// The line under an opened document naming who added it, from the staff columns id, first name,
// last name and user name at `first`; empty when the staff row is gone. User names are stored as
// typed: decoding them is the identity.
QString AddedByLine(const QString& prefix, const Query& q, int first);

// The delete button's question and the message after it: `prefix` then the number in quotes.
QString DeleteQuestion(const QString& prefix, const QString& number);
QString DeletedMessage(const QString& prefix, const QString& number);

// A header row: `columns` names the columns ("A, B, C") in the order of `values`. The insert gives
// the new row's id; the update tells whether the row was still there.
qint64 InsertRow(Database& db, const QString& table, const QString& columns, const std::vector<QVariant>& values);
bool UpdateRow(Database& db, const QString& table, const QString& columns, const std::vector<QVariant>& values,
               qint64 id);

// A save over a stored row: `values` beside the row as stored, column by column. An amount column
// (its index in `amounts`) equal to the cent keeps the value stored, so a row an earlier release
// stored with 67.827 stays so; any other column must be equal. Whether the row stands as stored.
bool KeepStoredWhereSame(const std::vector<QVariant>& stored, std::vector<QVariant>& values,
                         const std::vector<int>& amounts);
// The stored row `id` of `table`, its `columns`; none when it is gone.
std::optional<std::vector<QVariant>> StoredRow(Database& db, const QString& table, const QString& columns, qint64 id);

// A document's lines written over its stored ones, in their order: a line that stands as stored
// (KeepStoredWhereSame) is not written, another is rewritten in place, lines beyond the stored ones
// are added and stored ones beyond the lines deleted. `keyColumn` names the document's id in the
// lines' table. Whether any stored row changed.
bool WriteLinesOverStored(Database& db, const QString& table, const QString& keyColumn, qint64 id,
                          const QString& columns, std::vector<std::vector<QVariant>> lines,
                          const std::vector<int>& amounts);

// A stored header saved again: rewritten only where its lines or its own columns changed, and then
// with `whoAndWhen` (the columns of the time and the member) as given; else left as it stands,
// those too. An amount equal to the cent keeps its stored value. False when the row is gone.
bool UpdateHeaderOverStored(Database& db, const QString& table, const QString& columns, std::vector<QVariant> values,
                            qint64 id, const std::vector<int>& amounts, const std::vector<int>& whoAndWhen,
                            bool linesChanged);

// A stored line as the snapshot an edit or delete gives back from.
SnapshotLine StoredLine(qint64 productId, const QString& product, double amount, double price, double sum, double cost,
                        double buyingSum = 0);

// Shares each product's `pool` of serials out among its lines in grid order: a line takes up to its
// units less those it already holds, the product's last line the rest, so none shows twice or is lost.
// `quantityOf` gives a line's quantity.
template <class Line, class QuantityOf>
void ShareOutSerials(std::vector<Line>& lines, QHash<qint64, QStringList> pool, WorkingSerials::UnitRule rule,
                     QuantityOf quantityOf) {
    QHash<qint64, int> lastLineOf;
    const int n = int(lines.size());
    for (int i = 0; i < n; ++i) lastLineOf[lines[std::size_t(i)].productId] = i;
    for (int i = 0; i < n && !pool.isEmpty(); ++i) {
        Line& line = lines[std::size_t(i)];
        auto it = pool.find(line.productId);
        if (it == pool.end()) continue;
        const int room = WorkingSerials::unitsOf(quantityOf(line), rule) - int(line.serials.size());
        const qsizetype take =
            lastLineOf.value(line.productId) == i ? it->size() : std::clamp<qsizetype>(room, 0, it->size());
        line.serials << it->mid(0, take);
        it->remove(0, take);
        if (it->isEmpty()) pool.erase(it);
    }
}

template <class Line>
void ShareOutSerials(std::vector<Line>& lines, QHash<qint64, QStringList> pool, WorkingSerials::UnitRule rule) {
    ShareOutSerials(lines, std::move(pool), rule, [](const Line& line) { return line.amount; });
}

// Runs the reading of a saved document. When the engine fails, its message is logged under `what`,
// shown, and given back: going on would show part of the document, and its next save would drop
// the rest.
std::optional<QString> ReadDocument(const QLoggingCategory& category, const char* what,
                                    const std::function<void()>& read);

// Why a store's work wrote nothing, in the words the user is shown.
struct StoreFailure {
    bool refused = false;  // a DocumentRefusal, else the engine or the program failed
    QString message;
};

// Runs `work`; a failure is caught, logged under `what` unless it is our refusal, and handed back.
std::optional<StoreFailure> RunStoreWork(const QLoggingCategory& category, const char* what,
                                         const std::function<void()>& work);

// The message after a save: its failure, else "saved" for a new document or "edited".
void ShowSaveMessage(bool stored, bool isNew, const QString& error, const QString& savedText, const QString& editedText);

// Ends a save run: a failed save's result is emptied of what it had filled and takes the failure's
// outcome and message; the outcome is shown. True when the document is stored.
template <class Result>
bool FinishSave(Result& result, const std::optional<StoreFailure>& failed, const QString& savedText,
                const QString& editedText) {
    using Outcome = decltype(result.outcome);
    if (failed) {
        result = Result{};
        if (failed->refused) result.outcome = Outcome::Refused;
        result.error = failed->message;
    }
    ShowSaveMessage(result.stored(), result.outcome == Outcome::Saved, result.error, savedText, editedText);
    return result.stored();
}

enum class RemoveStep { Deleted, Cancelled, Refused, Failed };

// The delete button: the right `right`, the question, then `work` in one transaction, each step
// showing its own message through the Platform.
RemoveStep RunRemove(Database& db, const QString& right, qint64 staffId, const QString& question,
                     const QString& deletedMessage, const QLoggingCategory& category, const char* what,
                     const std::function<void()>& work);

template <class Outcome>
Outcome RemoveDocument(Database& db, const QString& right, qint64 staffId, const QString& question,
                       const QString& deletedMessage, const QLoggingCategory& category, const char* what,
                       const std::function<void()>& work) {
    switch (RunRemove(db, right, staffId, question, deletedMessage, category, what, work)) {
    case RemoveStep::Deleted: return Outcome::Deleted;
    case RemoveStep::Cancelled: return Outcome::Cancelled;
    case RemoveStep::Refused: return Outcome::Refused;
    case RemoveStep::Failed: break;
    }
    return Outcome::Failed;
}

}  // namespace tirvex
