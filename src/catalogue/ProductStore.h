#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace tirvex {

class Database;

// What the product form writes into a Products row.
struct ProductInput {
    QString name;  // as typed, not trimmed
    double available = 0;
    double discount = 0;  // ReAmount: discount per unit
    double buying = 0;
    double selling = 0;
    QString barcode;  // as typed; an empty barcode is a value too
    qint64 groupId = 0;
    qint64 supplierId = 0;  // Company.id, 0 = none
    bool service = false;
    double orderLimit = 0;
    bool vatOnTop = false;
    QDate expDate;
};

// A Products row as stored; a null value stays null so the form can leave its box alone.
struct ProductRecord {
    qint64 id = 0;
    QVariant name, available, discount, buying, selling, barcode, orderLimit;
    QVariant groupId, supplierId, service, vatOnTop, expDate;
};

// One entry of a choice list: its text and the id it stands for.
struct ListEntry {
    QString text;
    qint64 id = 0;
};

// AmountOutOfRange: a number beyond what the currency type can hold (stock or list totals
// would wrap); the product is not written.
enum class SaveOutcome { Saved, NameMissing, GroupMissing, NameTaken, BarcodeTaken, AmountOutOfRange };

struct SaveResult {
    SaveOutcome outcome = SaveOutcome::Saved;
    qint64 id = 0;          // the product written
    QString productNumber;  // the register number of a product added
};

// A product with the names of its group and supplier, as the product form shows it; a name is
// absent where the product has no such row or the row's name is null.
struct ProductShown {
    ProductRecord record;
    std::optional<QString> group, supplier;
};

struct BarcodeHit {
    qint64 id = 0;
    QVariant groupId;
    QString name;
};

// The catalogue's write side and its numbering: the product number register ProNo,
// the barcode proposals, and the add, change and delete of a product.
class ProductStore {
public:
    explicit ProductStore(Database& db) : db_(db) {}

    // Four digits from the register's count: 0 gives "0001"; only the last four digits are kept.
    static QString productNumberFor(qint64 registerCount);
    // Seven digits from the register's count: 0 gives "0000001".
    static QString proposalFor(qint64 registerCount);
    // Supplier id, group id and product number, side by side.
    static QString composedBarcode(qint64 supplierId, qint64 groupId, const QString& productNumber);

    // The register's row count, at the same cost at any size.
    qint64 registerCount();
    QString nextProductNumber();
    QString sevenDigitProposal();
    // The register number of a product, when it has a register row.
    std::optional<QString> registeredNumber(qint64 productId);
    // Gives a product just added the next number in the register and returns it. Runs inside
    // the caller's transaction, so the product and its number are written together.
    QString registerProduct(qint64 productId);

    // Letter case is ignored, as the column's collation says.
    bool nameTaken(const QString& name);
    bool barcodeTaken(const QString& barcode, qint64 exceptId = 0);

    // Adds a product and its register row in one transaction; refusals write nothing.
    SaveResult addProduct(const ProductInput& input);
    // Changes a product in one transaction; the name may match another product's.
    SaveResult changeProduct(qint64 id, const ProductInput& input);
    // Deletes the product row only: its register row, stock and serial rows stay.
    void deleteProduct(qint64 id);

    std::optional<ProductRecord> load(qint64 id);
    std::optional<QString> groupName(qint64 groupId);
    std::optional<BarcodeHit> findByBarcode(const QString& barcode);
    // The product and its two names in one statement.
    std::optional<ProductShown> loadShown(qint64 id);
    // The product of the barcode when its group has a name, in one statement; a first product of the
    // barcode whose group has none is no hit.
    std::optional<BarcodeHit> findGroupedByBarcode(const QString& barcode);

    // The product groups by name, without the hidden group "Other" (exact compare).
    std::vector<ListEntry> groups();
    // The suppliers in the table's own order.
    std::vector<ListEntry> suppliers();
    // Every product by name.
    std::vector<ListEntry> productsByName();

private:
    static SaveOutcome validate(const ProductInput& input);
    static std::vector<QVariant> columnValues(const ProductInput& input);

    Database& db_;
};

}  // namespace tirvex
