/*
 * Carries out the reading, writing and deleting steps that the document stores share. To save over
 * a stored document, WriteLinesOverStored goes first, because its result tells
 * UpdateHeaderOverStored whether the lines changed; both compare through KeepStoredWhereSame.
 * Table and column names are built into the SQL text while row values are bound, so names must
 * come from the program itself. The writing functions open no transaction of their own; RunRemove
 * opens one around its work. RunStoreWork turns exceptions into a StoreFailure that the caller can
 * show.
 */
#include "documents/DocumentStore.h"

#include "database/Database.h"
#include "core/Guarded.h"
#include "core/Platform.h"
#include "core/Rights.h"
#include "documents/DocumentList.h"
#include "documents/VatRule.h"

namespace tirvex {

// Cuts off a time part: "2024-03-05 14:20:00" is read as 2024-03-05.
QDate StoredDateOf(const Query& q, int column) { return QDate::fromString(q.toText(column).left(10), Qt::ISODate); }

QString DocumentNumberFor(qint64 registerCount) {
    // A count of 41 gives "0000000" + "42", whose last seven characters are "0000042".
    return (QStringLiteral("0000000") + QString::number(registerCount + 1)).right(7);
}

qint64 RegisterCount(Database& db, const QString& registerTable) {
    // On an empty table max() yields NULL, which converts to 0, so the first document gets number
    // 1.
    return db.scalar(QStringLiteral("SELECT max(rowid) FROM %1").arg(registerTable)).toLongLong();
}

std::vector<ListEntry> NamedRows(Database& db, const QString& table, const QString& orderBy) {
    std::vector<ListEntry> list;
    Query q = db.query(QStringLiteral("SELECT id, Name FROM %1 ORDER BY %2").arg(table, orderBy));
    while (q.next()) list.push_back({q.toText(1), q.toInt(0)});
    return list;
}

QString AddedByLine(const QString& prefix, const Query& q, int first) {
    // Column `first` serves only as the test for a staff row; the names are read from the three
    // columns after it.
    if (q.isNull(first)) return QString();
    return prefix + q.toText(first + 1) + u' ' + q.toText(first + 2) + QStringLiteral(" - ") + q.toText(first + 3);
}

QString DeleteQuestion(const QString& prefix, const QString& number) {
    return prefix + QStringLiteral(" ' ") + number + QStringLiteral(" ' ؟");
}

QString DeletedMessage(const QString& prefix, const QString& number) {
    return prefix + QStringLiteral(" ' ") + number + QStringLiteral(" ' ");
}

qint64 InsertRow(Database& db, const QString& table, const QString& columns, const std::vector<QVariant>& values) {
    // Starts with one mark, so `values` must hold at least one entry, and as many as `columns`
    // names.
    QString marks = QStringLiteral("?");
    for (std::size_t i = 1; i < values.size(); ++i) marks += QStringLiteral(", ?");
    Query q = db.query(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns, marks));
    q.bindAll(values);
    q.exec();
    // Read straight after the insert, before another insert on this connection can replace the id.
    return db.lastInsertId();
}

bool UpdateRow(Database& db, const QString& table, const QString& columns, const std::vector<QVariant>& values,
               qint64 id) {
    QString sets = columns;
    // Turns "A, B" into "A = ?, B"; the statement adds the last " = ?". The names must therefore
    // be separated by exactly a comma and one space.
    sets.replace(QStringLiteral(", "), QStringLiteral(" = ?, "));
    Query q = db.query(QStringLiteral("UPDATE %1 SET %2 = ? WHERE id = ?").arg(table, sets));
    for (std::size_t i = 0; i < values.size(); ++i) q.bind(int(i) + 1, values[i]);
    q.bind(int(values.size()) + 1, id);
    q.exec();
    return db.changes() > 0;
}

bool KeepStoredWhereSame(const std::vector<QVariant>& stored, std::vector<QVariant>& values,
                         const std::vector<int>& amounts) {
    // Rows of different length cannot be paired, so `values` stays untouched and counts as
    // changed.
    if (stored.size() != values.size()) return false;
    bool same = true;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const QVariant& was = stored[i];
        QVariant& now = values[i];
        const bool amount = std::find(amounts.begin(), amounts.end(), int(i)) != amounts.end();
        if (amount && !was.isNull() && !now.isNull()) {
            // With 67.827 stored and 67.83 given, both show the same cents, so the value goes back
            // to 67.827 and is no change.
            if (CentsAsShown(was.toDouble()) == CentsAsShown(now.toDouble()))
                now = was;
            else
                same = false;
            continue;
        }
        if (was.isNull() != now.isNull()) {
            // The loop goes on after a difference, so that later amount columns still take back
            // their stored values before the row is written.
            same = false;
            continue;
        }
        bool wasNumber = false, nowNumber = false;
        const double a = was.toDouble(&wasNumber), b = now.toDouble(&nowNumber);
        // Two values that both read as numbers are compared as numbers, so 5 equals "5.0";
        // otherwise their texts are compared.
        if (wasNumber && nowNumber ? a != b : was.toString() != now.toString()) same = false;
    }
    return same;
}

std::optional<std::vector<QVariant>> StoredRow(Database& db, const QString& table, const QString& columns, qint64 id) {
    Query q = db.query(QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(columns, table));
    q.bind(1, id);
    if (!q.next()) return std::nullopt;
    // The column count comes from the commas, so an expression with a comma of its own in
    // `columns` would be miscounted.
    const int n = int(columns.count(u',')) + 1;
    std::vector<QVariant> row;
    row.reserve(std::size_t(n));
    for (int c = 0; c < n; ++c) row.push_back(q.value(c));
    return row;
}

bool WriteLinesOverStored(Database& db, const QString& table, const QString& keyColumn, qint64 id,
                          const QString& columns, std::vector<std::vector<QVariant>> lines,
                          const std::vector<int>& amounts) {
    const int n = int(columns.count(u',')) + 1;
    std::vector<std::pair<qint64, std::vector<QVariant>>> stored;
    {
        // Lines are paired by position, so the order must be stable. Row id sits in column 0,
        // which is why the data starts at column 1. The whole result is read before the first
        // write.
        Query q = db.query(QStringLiteral("SELECT rowid, %1 FROM %2 WHERE %3 = ? ORDER BY rowid").arg(columns, table, keyColumn));
        q.bind(1, id);
        while (q.next()) {
            std::vector<QVariant> row;
            row.reserve(std::size_t(n));
            for (int c = 1; c <= n; ++c) row.push_back(q.value(c));
            stored.emplace_back(q.toInt(0), std::move(row));
        }
    }
    bool changed = false;
    QString sets = columns;
    sets.replace(QStringLiteral(", "), QStringLiteral(" = ?, "));
    Query rewrite = db.query(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(table, sets));
    QString marks = QStringLiteral("?");
    // One mark stands already for the key column; the loop adds one for each data column.
    for (int c = 0; c < n; ++c) marks += QStringLiteral(", ?");
    Query add = db.query(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (%4)").arg(table, keyColumn, columns, marks));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::vector<QVariant>& line = lines[i];
        if (i < stored.size()) {
            // Even when this returns false it has put stored amounts back into `line`, so the
            // rewrite below keeps them.
            if (KeepStoredWhereSame(stored[i].second, line, amounts)) continue;
            for (std::size_t c = 0; c < line.size(); ++c) rewrite.bind(int(c) + 1, line[c]);
            rewrite.bind(int(line.size()) + 1, stored[i].first);
            rewrite.exec();
        } else {
            add.bind(1, id);
            for (std::size_t c = 0; c < line.size(); ++c) add.bind(int(c) + 2, line[c]);
            add.exec();
        }
        changed = true;
    }
    // With three lines stored and two given, the third is deleted here.
    for (std::size_t i = lines.size(); i < stored.size(); ++i) {
        db.exec(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(table), {stored[i].first});
        changed = true;
    }
    return changed;
}

bool UpdateHeaderOverStored(Database& db, const QString& table, const QString& columns, std::vector<QVariant> values,
                            qint64 id, const std::vector<int>& amounts, const std::vector<int>& whoAndWhen,
                            bool linesChanged) {
    const std::optional<std::vector<QVariant>> stored = StoredRow(db, table, columns, id);
    if (!stored || stored->size() != values.size()) return false;
    std::vector<QVariant> kept = values;
    // The new time and member would differ at each save, so the stored ones stand in while the
    // rest is compared.
    for (int c : whoAndWhen) kept[std::size_t(c)] = (*stored)[std::size_t(c)];
    // The comparison must stay left of the &&: it also restores stored amounts in `kept`, which is
    // needed when only the lines changed.
    if (KeepStoredWhereSame(*stored, kept, amounts) && !linesChanged) return true;
    for (int c : whoAndWhen) kept[std::size_t(c)] = values[std::size_t(c)];
    return UpdateRow(db, table, columns, kept, id);
}

SnapshotLine StoredLine(qint64 productId, const QString& product, double amount, double price, double sum, double cost,
                        double buyingSum) {
    // reAmount and servicePro are not given here and keep their default of 0.
    SnapshotLine s;
    s.productId = productId;
    s.product = product;
    s.amount = amount;
    s.price = price;
    s.sum = sum;
    s.cost = cost;
    s.buyingSum = buyingSum;
    return s;
}

std::optional<StoreFailure> RunStoreWork(const QLoggingCategory& category, const char* what,
                                         const std::function<void()>& work) {
    try {
        work();
        return std::nullopt;
    } catch (const DocumentRefusal& e) {
        return StoreFailure{true, e.message()};
    } catch (const std::exception& e) {
        qCWarning(category).noquote() << what << failureForLog(e);
        return StoreFailure{false, failureDescription(e)};
    }
}

std::optional<QString> ReadDocument(const QLoggingCategory& category, const char* what,
                                    const std::function<void()>& read) {
    try {
        read();
        return std::nullopt;
    } catch (const DbError& e) {
        qCWarning(category).noquote() << what << failureForLog(e);
        const QString shown = failureDescription(e);
        Platform::instance().message(shown, kDefaultTitle, MsgIcon::Critical);
        return shown;
    }
}

void ShowSaveMessage(bool stored, bool isNew, const QString& error, const QString& savedText, const QString& editedText) {
    if (!stored)
        Platform::instance().message(error, kDefaultTitle, MsgIcon::Critical);
    else
        Platform::instance().message(isNew ? savedText : editedText, kDefaultTitle, MsgIcon::Information);
}

RemoveStep RunRemove(Database& db, const QString& right, qint64 staffId, const QString& question,
                     const QString& deletedMessage, const QLoggingCategory& category, const char* what,
                     const std::function<void()>& work) {
    Platform& platform = Platform::instance();
    // Declining returns normally from the work, which looks like success to RunStoreWork; this
    // flag tells the two apart and is tested first.
    bool asked = true;
    const std::optional<StoreFailure> failed = RunStoreWork(category, what, [&] {
        if (!HasRight(staffId, right)) throw DocumentRefusal(kRefusedText);
        if (!platform.ask(question)) {
            asked = false;
            return;
        }
        // Opened after the question is answered, so no transaction is held while the dialog waits.
        // The commit is reached only when work() returns without throwing.
        Transaction tx(db);
        work();
        tx.commit();
    });
    if (!asked) return RemoveStep::Cancelled;
    if (failed) {
        platform.message(failed->message, kDefaultTitle, MsgIcon::Critical);
        return failed->refused ? RemoveStep::Refused : RemoveStep::Failed;
    }
    platform.message(deletedMessage, kDefaultTitle, MsgIcon::Information);
    return RemoveStep::Deleted;
}

}  // namespace tirvex
