/*
 * Stores, changes, deletes and reads the nine editable columns of a Products row, and lists groups
 * and origins to choose from. add and change first check the input on its own, then open a
 * transaction and ask the product store about clashes, so those checks and the write belong to one
 * unit. A refusal comes back as an outcome in SaveResult, not as an exception. Column order is
 * shared by position between columnValues and the two write statements, while load keeps an order
 * of its own.
 */
#include "catalogue/QuickItemStore.h"

#include "core/Amount.h"
#include "database/Database.h"

namespace tirvex {

namespace {

SaveResult refusal(SaveOutcome outcome) { return SaveResult{outcome, 0, QString()}; }

// A text bound as text even when empty: an empty barcode is a value, not a null.
QVariant textValue(const QString& text) { return QVariant(text.isNull() ? QStringLiteral("") : text); }

// Expects the id in column 0 and the name in column 1 of the given query. The "Other" filter runs
// here on the text as read, not in the SQL.
std::vector<ListEntry> entries(Database& db, const QString& sql, bool skipOther) {
    std::vector<ListEntry> list;
    Query q = db.query(sql);
    while (q.next()) {
        const QString name = q.toText(1);
        if (skipOther && name == u"Other") continue;
        list.push_back({name, q.toInt(0)});
    }
    return list;
}

}  // namespace

// Saved here means "no objection", which is why callers compare against it before going on. The
// first failing rule wins: an input with no name and no group reports NameMissing only. manufId is
// not checked, since 0 stands for none.
SaveOutcome QuickItemStore::validate(const QuickItemInput& input) {
    if (input.name.isEmpty()) return SaveOutcome::NameMissing;
    if (input.groupId <= 0) return SaveOutcome::GroupMissing;
    for (double amount : {input.available, input.exact, input.buying, input.selling, input.orderLimit})
        if (!InCurrencyRange(amount)) return SaveOutcome::AmountOutOfRange;
    return SaveOutcome::Saved;
}

// The order must match the placeholders of both the INSERT and the UPDATE: groupId and manufId
// come before orderLimit. load selects OrderLimit ahead of the two ids, so its list cannot be
// reused here.
std::vector<QVariant> QuickItemStore::columnValues(const QuickItemInput& input) {
    return {textValue(input.name), input.available,  input.exact,   input.buying,    input.selling,
            textValue(input.barcode), input.groupId, input.manufId, input.orderLimit};
}

SaveResult QuickItemStore::add(const QuickItemInput& input) {
    if (const SaveOutcome invalid = validate(input); invalid != SaveOutcome::Saved) return refusal(invalid);
    Transaction tx(db_);
    if (products_.nameTaken(input.name)) return refusal(SaveOutcome::NameTaken);
    if (products_.barcodeTaken(input.barcode)) return refusal(SaveOutcome::BarcodeTaken);
    Query insert = db_.query(QStringLiteral(
        "INSERT INTO Products (Product, Available, ExactQ, Buying_Value, Selling_Value, BarCode, Group_id, "
        "Manuf_id, OrderLimit) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    insert.bindAll(columnValues(input)).exec();
    // Read before registerProduct runs, because an insert made there for the register row could
    // replace the last id.
    const qint64 id = db_.lastInsertId();
    SaveResult result{SaveOutcome::Saved, id, products_.registerProduct(id)};
    tx.commit();
    return result;
}

SaveResult QuickItemStore::change(qint64 id, const QuickItemInput& input) {
    if (const SaveOutcome invalid = validate(input); invalid != SaveOutcome::Saved) return refusal(invalid);
    Transaction tx(db_);
    // Passing the id leaves this product out of the barcode check, so saving it with its barcode
    // unchanged is not a clash.
    if (products_.barcodeTaken(input.barcode, id)) return refusal(SaveOutcome::BarcodeTaken);
    Query update = db_.query(QStringLiteral(
        "UPDATE Products SET Product = ?, Available = ?, ExactQ = ?, Buying_Value = ?, Selling_Value = ?, "
        "BarCode = ?, Group_id = ?, Manuf_id = ?, OrderLimit = ? WHERE id = ?"));
    std::vector<QVariant> values = columnValues(input);
    // The id fills the tenth placeholder, the one in the WHERE clause, so it has to follow the
    // nine column values.
    values.push_back(id);
    update.bindAll(values).exec();
    tx.commit();
    return SaveResult{SaveOutcome::Saved, id, QString()};
}

void QuickItemStore::remove(qint64 id) { products_.deleteProduct(id); }

std::optional<QuickItemRecord> QuickItemStore::load(qint64 id) {
    Query q = db_.query(QStringLiteral(
        "SELECT Product, Available, ExactQ, Buying_Value, Selling_Value, BarCode, OrderLimit, Group_id, Manuf_id "
        "FROM Products WHERE id = ?"));
    q.bind(1, id);
    if (!q.next()) return std::nullopt;
    QuickItemRecord r;
    r.id = id;
    // The targets stand in the order of the SELECT list, since the loop pairs them by index:
    // result column 6 goes to orderLimit, 7 to groupId. Placeholders count from 1, result columns
    // from 0.
    QVariant* fields[] = {&r.name,    &r.available,  &r.exact,   &r.buying, &r.selling,
                          &r.barcode, &r.orderLimit, &r.groupId, &r.manufId};
    for (int c = 0; c < int(std::size(fields)); ++c) *fields[c] = q.value(c);
    return r;
}

std::vector<ListEntry> QuickItemStore::groups() {
    return entries(db_, QStringLiteral("SELECT id, Groupt FROM Products_Group ORDER BY id"), true);
}

std::vector<ListEntry> QuickItemStore::origins() {
    return entries(db_, QStringLiteral("SELECT id, Manuf FROM Manuf ORDER BY id"), false);
}

// Unlike groups(), this keeps "Other", so products in that group still find their name. A group
// with a null name gets no entry.
QHash<qint64, QString> QuickItemStore::groupNames() {
    QHash<qint64, QString> names;
    Query q = db_.query(QStringLiteral("SELECT id, Groupt FROM Products_Group"));
    while (q.next())
        if (!q.isNull(1)) names.insert(q.toInt(0), q.toText(1));
    return names;
}

}  // namespace tirvex
