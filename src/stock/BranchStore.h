#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace tirvex {

class Database;

// The damaged-goods store: the master never saves a store under this name.
inline const QString kDamagedGoodsStore = QStringLiteral("مخزن التوالف");
inline const QString kEnterNameText = QStringLiteral("من فضلك ادخل الاسم");
inline const QString kCodeTakenText = QStringLiteral("هذا الكود موجود مسبقاً !");
inline const QString kStoreInUseText =
    QStringLiteral("لا يمكن حذف المخزن لوجود أصناف في مخزونه أو تحويلات أو مشتريات مسجلة عليه");

// The 14 columns of a store, as its boxes hold them.
struct StoreRecord {
    QString code, name, address, address1, phone1, phone2, fax, mobile, city, zip, country, webSite, email, note;
};

// A store as its list shows it.
struct ListedStore {
    qint64 id = 0;
    QString code, name, city, country, phone1, email;
};

// The fields a store search may look at.
enum class StoreSearchField { Code, Name, City, Country };

enum class StoreSaveOutcome { Saved, Edited, Ignored, Refused, Failed };
enum class StoreDeleteOutcome { Deleted, Cancelled, Refused, Failed };

// Branches, the one writer of the table. Every save and delete runs in one transaction and shows
// its own messages; a code stays unique among the stores, new or changed.
class BranchStore {
public:
    explicit BranchStore(Database& db) : db_(db) {}

    std::vector<ListedStore> all();  // by id
    // The stores whose field begins with `text` (a "%" or "_" is a letter), by name.
    std::vector<ListedStore> search(StoreSearchField field, const QString& text);
    std::optional<StoreRecord> load(qint64 id);

    // A new store (editId 0) or the changes to store `editId`.
    StoreSaveOutcome save(const StoreRecord& store, qint64 editId);
    // Asks, then deletes the store, unless it holds stock or a document names it.
    StoreDeleteOutcome remove(qint64 id);
    bool inUse(qint64 id);

private:
    Database& db_;
};

}  // namespace tirvex
