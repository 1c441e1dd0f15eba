/*
 * Lists, searches, loads, saves and deletes the rows of the Branches table. Saving and deleting
 * report to the user themselves and return an outcome, so the caller need not show a message. Both
 * check their rule and write inside one transaction, and a database error is logged, shown and
 * returned as Failed. NULL columns are read as empty text, and empty text is written back, never
 * NULL.
 */
#include "stock/BranchStore.h"

#include <QLoggingCategory>

#include "database/Database.h"
#include "core/Platform.h"
#include "parties/PrefixSearch.h"

Q_LOGGING_CATEGORY(lcBranchStore, "tirvex.stock.branches")

namespace tirvex {

namespace {

QString text(const Query& q, int column) { return q.isNull(column) ? QString() : q.toText(column); }

// Takes columns by position, so a query passed here must select id, Code, Name, City, Country,
// Phone1 and Email in that order.
std::vector<ListedStore> listed(Query& q) {
    std::vector<ListedStore> list;
    while (q.next())
        list.push_back({q.toInt(0), text(q, 1), text(q, 2), text(q, 3), text(q, 4), text(q, 5), text(q, 6)});
    return list;
}

// Empty text, never NULL: the boxes write what they hold.
QVariant boxText(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

}  // namespace

std::vector<ListedStore> BranchStore::all() {
    Query q = db_.query(QStringLiteral("SELECT id, Code, Name, City, Country, Phone1, Email FROM Branches ORDER BY id"));
    return listed(q);
}

// The field's number indexes the column list, so StoreSearchField must keep the order code, name,
// city, country. An empty value lists all stores, by name and not by id as all() does.
std::vector<ListedStore> BranchStore::search(StoreSearchField field, const QString& value) {
    static const char* columns[] = {"Code", "Name", "City", "Country"};
    const QString column = QLatin1String(columns[int(field)]);
    // The column name comes from the fixed list above; the text is bound.
    Query q = db_.query(value.isEmpty()
                            ? QStringLiteral("SELECT id, Code, Name, City, Country, Phone1, Email FROM Branches ORDER BY Name, id")
                            : QStringLiteral("SELECT id, Code, Name, City, Country, Phone1, Email FROM Branches "
                                             "WHERE %1 LIKE ? ESCAPE '\\' ORDER BY Name, id").arg(column));
    // The statement for an empty value has no "?", so there is nothing to bind then.
    if (!value.isEmpty()) q.bind(1, likePrefix(value));
    return listed(q);
}

// Gives nullopt when no store has the id. The columns fill StoreRecord by position, so the SELECT
// must follow the order of its fields.
std::optional<StoreRecord> BranchStore::load(qint64 id) {
    Query q = db_.query(QStringLiteral("SELECT Code, Name, Address, Address1, Phone1, Phone2, Fax, Mobile, City, Zip, "
                                       "Country, WebSite, Email, Notetxt FROM Branches WHERE id = ?"));
    q.bind(1, id);
    if (!q.next()) return std::nullopt;
    return StoreRecord{text(q, 0), text(q, 1), text(q, 2),  text(q, 3),  text(q, 4),  text(q, 5),  text(q, 6),
                       text(q, 7), text(q, 8), text(q, 9), text(q, 10), text(q, 11), text(q, 12), text(q, 13)};
}

// An editId of 0 adds a store; any other value updates that row. The name is checked before the
// database is touched, and the reserved store name returns Ignored without a message.
StoreSaveOutcome BranchStore::save(const StoreRecord& s, qint64 editId) {
    Platform& platform = Platform::instance();
    if (s.name.isEmpty()) {
        platform.message(kEnterNameText, kDefaultTitle, MsgIcon::Critical);
        return StoreSaveOutcome::Refused;
    }
    if (s.name == kDamagedGoodsStore) return StoreSaveOutcome::Ignored;
    try {
        Transaction tx(db_);
        // The row being edited is left out: store 5 may keep its code "A1", but is refused it if
        // store 8 has it. An empty code is compared like any other.
        const QVariant taken = db_.scalar(QStringLiteral("SELECT 1 FROM Branches WHERE Code = ? AND id <> ? LIMIT 1"),
                                          {boxText(s.code), editId});
        if (!taken.isNull()) {
            platform.message(kCodeTakenText, kDefaultTitle, MsgIcon::Critical);
            return StoreSaveOutcome::Refused;
        }
        // Both statements below take these 14 values in this order, so a new column has to be
        // added here and in each of them.
        const std::vector<QVariant> values = {boxText(s.code),    boxText(s.name),   boxText(s.address), boxText(s.address1),
                                              boxText(s.phone1),  boxText(s.phone2), boxText(s.fax),     boxText(s.mobile),
                                              boxText(s.city),    boxText(s.zip),    boxText(s.country), boxText(s.webSite),
                                              boxText(s.email),   boxText(s.note)};
        if (editId == 0) {
            Query q = db_.query(QStringLiteral(
                "INSERT INTO Branches (Code, Name, Address, Address1, Phone1, Phone2, Fax, Mobile, City, Zip, Country, WebSite, "
                "Email, Notetxt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            q.bindAll(values);
            q.exec();
        } else {
            Query q = db_.query(QStringLiteral(
                "UPDATE Branches SET Code = ?, Name = ?, Address = ?, Address1 = ?, Phone1 = ?, Phone2 = ?, Fax = ?, Mobile = ?, "
                "City = ?, Zip = ?, Country = ?, WebSite = ?, Email = ?, Notetxt = ? WHERE id = ?"));
            q.bindAll(values);
            // The 14 values take places 1 to 14, which leaves 15 for the id in the WHERE clause.
            q.bind(15, editId);
            q.exec();
        }
        tx.commit();
    } catch (const DbError& e) {
        // tx was destroyed on leaving the try block, so no transaction stays open while the error
        // is on screen.
        qCWarning(lcBranchStore) << "store save failed:" << e.message() << e.sql();
        showError(e.message());
        return StoreSaveOutcome::Failed;
    }
    platform.message(editId == 0 ? QStringLiteral("تم حفظ البيانات") : QStringLiteral("تم تعديل البيانات"), kDefaultTitle,
                     MsgIcon::Information);
    return editId == 0 ? StoreSaveOutcome::Saved : StoreSaveOutcome::Edited;
}

// A store counts as used if it has a quantity other than 0, negative ones included, a serial row
// whose PicStatus is 0 or NULL, a transfer from or to it, or a row in Comp_in. The outer SELECT
// gives no row when none of these holds, and the scalar is then null.
bool BranchStore::inUse(qint64 id) {
    return !db_.scalar(QStringLiteral(
                           "SELECT 1 WHERE EXISTS (SELECT 1 FROM SProducts WHERE BranchID = ?1 AND COALESCE(Available, 0) <> 0) "
                           "OR EXISTS (SELECT 1 FROM Serial_Table WHERE BranchID = ?1 AND COALESCE(PicStatus, 0) = 0) "
                           "OR EXISTS (SELECT 1 FROM OutComp_in WHERE BranchID = ?1 OR ToBranchID = ?1) "
                           "OR EXISTS (SELECT 1 FROM Comp_in WHERE BranchID = ?1)"),
                       {id})
                .isNull();
}

StoreDeleteOutcome BranchStore::remove(qint64 id) {
    Platform& platform = Platform::instance();
    try {
        // Checked before the question, so the user is not asked to confirm a deletion that would
        // be refused.
        if (inUse(id)) {
            showError(kStoreInUseText);
            return StoreDeleteOutcome::Refused;
        }
        // Asked before the transaction begins, so the database is not held while the question
        // waits for an answer.
        if (!platform.ask(QStringLiteral("من فضلك أكد أمر الحذف ؟"))) return StoreDeleteOutcome::Cancelled;
        Transaction tx(db_);
        // Checked again under the write lock: a transfer saved meanwhile keeps its store.
        if (inUse(id)) {
            showError(kStoreInUseText);
            return StoreDeleteOutcome::Refused;
        }
        db_.exec(QStringLiteral("DELETE FROM Branches WHERE id = ?"), {id});
        tx.commit();
    } catch (const DbError& e) {
        qCWarning(lcBranchStore) << "store delete failed:" << e.message() << e.sql();
        showError(e.message());
        return StoreDeleteOutcome::Failed;
    }
    // Reached only after the commit, so the user is not told of a deletion that failed.
    platform.message(QStringLiteral("تم حذف البيانات"), kDefaultTitle, MsgIcon::Information);
    return StoreDeleteOutcome::Deleted;
}

}  // namespace tirvex
