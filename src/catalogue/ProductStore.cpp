/*
 * Reads and writes products in the database and keeps a register that numbers each added product.
 * Adding and changing both validate the input before opening a transaction, then check for
 * duplicates, write and commit; a refusal returns before anything is written. Adding also puts a
 * row in the ProNo register, and the count of that register yields the next product number. The
 * lookups return an empty optional when nothing fits. Several column lists and value lists here
 * are matched by position alone, so they have to change together.
 */
#include "catalogue/ProductStore.h"

#include "core/Amount.h"
#include "database/Database.h"
#include "core/StoredDates.h"

namespace tirvex {

namespace {

// Pads with zeros and cuts to the width of the zeros given. With "0000", 42 becomes "000042" and
// then "0042", while 12345 becomes "000012345" and then "2345": longer numbers keep just their
// last digits.
QString lastDigits(const QString& zeros, qint64 number) {
    const QString text = zeros + QString::number(number);
    return text.right(zeros.size());
}

SaveResult refusal(SaveOutcome outcome) { return SaveResult{outcome, 0, QString()}; }

// A text bound as text even when empty: an empty barcode is a value, not a null.
QVariant textValue(const QString& text) { return QVariant(text.isNull() ? QStringLiteral("") : text); }

}  // namespace

QString ProductStore::productNumberFor(qint64 registerCount) {
    return lastDigits(QStringLiteral("0000"), registerCount + 1);
}

QString ProductStore::proposalFor(qint64 registerCount) {
    return lastDigits(QStringLiteral("0000000"), registerCount + 1);
}

// Supplier 3, group 12 and number "0042" give "3120042". Whether a product already has that
// barcode is checked on saving, not here.
QString ProductStore::composedBarcode(qint64 supplierId, qint64 groupId, const QString& productNumber) {
    return QString::number(supplierId) + QString::number(groupId) + productNumber;
}

qint64 ProductStore::registerCount() {
    // The register only grows: no code changes or deletes its rows (emptying it whole restarts the
    // numbering at 1), so the engine numbers them 1, 2, 3... and the last row number is the count.
    // It is found in one step of the table's tree, where counting reads every row. A null on an
    // empty register reads as 0; the bare max() keeps the engine's one-step form.
    return db_.scalar(QStringLiteral("SELECT max(rowid) FROM ProNo")).toLongLong();
}

// This reads and reserves nothing: until registerProduct adds a row, a second call gives the same
// number.
QString ProductStore::nextProductNumber() { return productNumberFor(registerCount()); }

QString ProductStore::sevenDigitProposal() { return proposalFor(registerCount()); }

std::optional<QString> ProductStore::registeredNumber(qint64 productId) {
    Query q = db_.query(QStringLiteral("SELECT Inv_No FROM ProNo WHERE Inv_id = ? LIMIT 1"));
    q.bind(1, productId);
    if (!q.next()) return std::nullopt;
    return q.toText(0);
}

// Opens no transaction of its own. addProduct calls it inside its transaction, so the product and
// its register row are committed together.
QString ProductStore::registerProduct(qint64 productId) {
    const QString number = nextProductNumber();
    db_.exec(QStringLiteral("INSERT INTO ProNo (Inv_id, Inv_No) VALUES (?, ?)"), {productId, number});
    return number;
}

bool ProductStore::nameTaken(const QString& name) {
    Query q = db_.query(QStringLiteral("SELECT 1 FROM Products WHERE Product = ? LIMIT 1"));
    q.bind(1, textValue(name));
    return q.next();
}

// changeProduct passes the product's own id as exceptId; without that, a product saved with its
// barcode unchanged would be refused because of itself.
bool ProductStore::barcodeTaken(const QString& barcode, qint64 exceptId) {
    Query q = db_.query(QStringLiteral("SELECT 1 FROM Products WHERE BarCode = ? AND id <> ? LIMIT 1"));
    q.bindAll({textValue(barcode), exceptId});
    return q.next();
}

// Uses the input alone, without the database. The first problem found is the one reported, in the
// order name, group, amounts. Saved here means that no problem was found, not that something was
// written.
SaveOutcome ProductStore::validate(const ProductInput& input) {
    if (input.name.isEmpty()) return SaveOutcome::NameMissing;
    if (input.groupId <= 0) return SaveOutcome::GroupMissing;
    for (double amount : {input.available, input.discount, input.buying, input.selling, input.orderLimit})
        if (!InCurrencyRange(amount)) return SaveOutcome::AmountOutOfRange;
    return SaveOutcome::Saved;
}

// The thirteen values stand in the column order of both the INSERT in addProduct and the UPDATE in
// changeProduct. Going by those statements, discount is stored in ReAmount and vatOnTop in ExpChk.
// An expiry date is stored twice, as ISO text and as a day number, and both are null when the date
// is invalid.
std::vector<QVariant> ProductStore::columnValues(const ProductInput& input) {
    return {textValue(input.name),
            input.available,
            input.discount,
            input.buying,
            input.selling,
            textValue(input.barcode),
            input.groupId,
            input.supplierId,
            input.service ? 1 : 0,
            input.orderLimit,
            input.vatOnTop ? 1 : 0,
            input.expDate.isValid() ? QVariant(input.expDate.toString(Qt::ISODate)) : QVariant(),
            input.expDate.isValid() ? QVariant(DayNumber(input.expDate)) : QVariant()};
}

SaveResult ProductStore::addProduct(const ProductInput& input) {
    if (const SaveOutcome invalid = validate(input); invalid != SaveOutcome::Saved) return refusal(invalid);
    // Opened before the two checks, so that they and the writes belong to one transaction.
    Transaction tx(db_);
    if (nameTaken(input.name)) return refusal(SaveOutcome::NameTaken);
    if (barcodeTaken(input.barcode)) return refusal(SaveOutcome::BarcodeTaken);
    Query insert = db_.query(QStringLiteral(
        "INSERT INTO Products (Product, Available, ReAmount, Buying_Value, Selling_Value, BarCode, Group_id, "
        "Manuf_id, schk, OrderLimit, ExpChk, ExpDate, ExpDateNo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    insert.bindAll(columnValues(input)).exec();
    // Must be read before registerProduct runs, because its insert into ProNo would replace the
    // last inserted id.
    const qint64 id = db_.lastInsertId();
    SaveResult result{SaveOutcome::Saved, id, registerProduct(id)};
    tx.commit();
    return result;
}

// Unlike addProduct, this checks just the barcode for duplicates, not the name. The product keeps
// its registered number, so the number in the result is empty.
SaveResult ProductStore::changeProduct(qint64 id, const ProductInput& input) {
    if (const SaveOutcome invalid = validate(input); invalid != SaveOutcome::Saved) return refusal(invalid);
    Transaction tx(db_);
    if (barcodeTaken(input.barcode, id)) return refusal(SaveOutcome::BarcodeTaken);
    Query update = db_.query(QStringLiteral(
        "UPDATE Products SET Product = ?, Available = ?, ReAmount = ?, Buying_Value = ?, Selling_Value = ?, "
        "BarCode = ?, Group_id = ?, Manuf_id = ?, schk = ?, OrderLimit = ?, ExpChk = ?, ExpDate = ?, ExpDateNo = ? "
        "WHERE id = ?"));
    std::vector<QVariant> values = columnValues(input);
    // The fourteenth value, for the WHERE at the end of the statement.
    values.push_back(id);
    update.bindAll(values).exec();
    tx.commit();
    return SaveResult{SaveOutcome::Saved, id, QString()};
}

// The product's ProNo row stays behind, so the register count doesn't drop and later numbers carry
// on from it.
void ProductStore::deleteProduct(qint64 id) {
    Transaction tx(db_);
    db_.exec(QStringLiteral("DELETE FROM Products WHERE id = ?"), {id});
    tx.commit();
}

namespace {

// recordOf reads these twelve columns by position, and loadShown expects its two extra names right
// after them, at 12 and 13. A column added here needs a field at the same place in recordOf and
// moves those two indexes.
const QString kRecordColumns = QStringLiteral(
    "p.Product, p.Available, p.ReAmount, p.Buying_Value, p.Selling_Value, p.BarCode, p.OrderLimit, p.Group_id, "
    "p.Manuf_id, p.schk, p.ExpChk, p.ExpDate");

// The record's columns stand first in the row, in kRecordColumns' order.
ProductRecord recordOf(const Query& q, qint64 id) {
    ProductRecord r;
    r.id = id;
    QVariant* fields[] = {&r.name,       &r.available, &r.discount, &r.buying,  &r.selling,  &r.barcode,
                          &r.orderLimit, &r.groupId,   &r.supplierId, &r.service, &r.vatOnTop, &r.expDate};
    // The values are taken over as stored, so a null column is still a null in the record.
    for (int c = 0; c < int(std::size(fields)); ++c) *fields[c] = q.value(c);
    return r;
}

std::optional<QString> nameAt(const Query& q, int column) {
    if (q.isNull(column)) return std::nullopt;
    return q.toText(column);
}

}  // namespace

std::optional<ProductRecord> ProductStore::load(qint64 id) {
    Query q = db_.query(QStringLiteral("SELECT ") + kRecordColumns + QStringLiteral(" FROM Products p WHERE p.id = ?"));
    q.bind(1, id);
    if (!q.next()) return std::nullopt;
    return recordOf(q, id);
}

// The LEFT JOINs keep a product whose group or supplier row doesn't exist; its name then comes
// back as an empty optional instead of the whole product being lost.
std::optional<ProductShown> ProductStore::loadShown(qint64 id) {
    Query q = db_.query(QStringLiteral("SELECT ") + kRecordColumns + QStringLiteral(
        ", g.Groupt, c.Name FROM Products p LEFT JOIN Products_Group g ON g.id = p.Group_id "
        "LEFT JOIN Company c ON c.id = p.Manuf_id WHERE p.id = ?"));
    q.bind(1, id);
    if (!q.next()) return std::nullopt;
    return ProductShown{recordOf(q, id), nameAt(q, 12), nameAt(q, 13)};
}

std::optional<QString> ProductStore::groupName(qint64 groupId) {
    Query q = db_.query(QStringLiteral("SELECT Groupt FROM Products_Group WHERE id = ?"));
    q.bind(1, groupId);
    if (!q.next() || q.isNull(0)) return std::nullopt;
    return q.toText(0);
}

std::optional<BarcodeHit> ProductStore::findByBarcode(const QString& barcode) {
    Query q = db_.query(QStringLiteral("SELECT id, Group_id, Product FROM Products WHERE BarCode = ? LIMIT 1"));
    q.bind(1, textValue(barcode));
    if (!q.next()) return std::nullopt;
    return BarcodeHit{q.toInt(0), q.value(1), q.toText(2)};
}

std::optional<BarcodeHit> ProductStore::findGroupedByBarcode(const QString& barcode) {
    Query q = db_.query(QStringLiteral(
        "SELECT p.id, p.Group_id, p.Product, g.Groupt FROM Products p LEFT JOIN Products_Group g ON g.id = p.Group_id "
        "WHERE p.BarCode = ? LIMIT 1"));
    q.bind(1, textValue(barcode));
    // Stricter than findByBarcode: a product with no group id, or whose group has no row or no
    // name, counts as not found.
    if (!q.next() || q.isNull(1) || q.isNull(3)) return std::nullopt;
    return BarcodeHit{q.toInt(0), q.value(1), q.toText(2)};
}

std::vector<ListEntry> ProductStore::groups() {
    std::vector<ListEntry> list;
    Query q = db_.query(QStringLiteral("SELECT id, Groupt FROM Products_Group ORDER BY Groupt"));
    while (q.next()) {
        const QString name = q.toText(1);
        // The group named exactly "Other" is left out of the list, though groupName still finds it
        // by its id.
        if (name == u"Other") continue;
        list.push_back({name, q.toInt(0)});
    }
    return list;
}

std::vector<ListEntry> ProductStore::suppliers() {
    std::vector<ListEntry> list;
    // The table's own order: as the rows were added, whatever index the engine might scan.
    Query q = db_.query(QStringLiteral("SELECT id, Name FROM Company ORDER BY id"));
    while (q.next()) list.push_back({q.toText(1), q.toInt(0)});
    return list;
}

std::vector<ListEntry> ProductStore::productsByName() {
    std::vector<ListEntry> list;
    Query q = db_.query(QStringLiteral("SELECT id, Product FROM Products ORDER BY Product"));
    while (q.next()) list.push_back({q.toText(1), q.toInt(0)});
    return list;
}

}  // namespace tirvex
