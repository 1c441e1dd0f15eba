#pragma once

#include <QString>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

#include "core/Currency.h"

namespace tirvex {

class Database;

// The field the supplier search looks in: the entries after "-- Choose --", in their order.
enum class SupplierSearchField { None = 0, Code = 1, Name = 2, City = 3, Country = 4 };

// The sixteen columns the supplier window writes, Code to RSD, as it shows them.
struct SupplierRecord {
    QString Code, Name, Address, Address1, Phone1, Phone2, Fax, Mobile, City, Zip, Country, WebSite, Email, Notetxt;
    int MD = 1;      // 1 debit ("مدين"), 2 credit ("دائن"); a row may hold anything else (0: no value)
    double RSD = 0;  // opening amount; an empty column reads as 0
};

// Which suppliers a list takes: None lists all by entry; a field lists those whose column begins
// with the text (all with an empty text), by name.
struct SupplierFilter {
    SupplierSearchField field = SupplierSearchField::None;
    QString text;
};

// One listed supplier with its balance (MWBalance, read in the list's own query).
struct ListedSupplier {
    qint64 id = 0;
    QString code, name, city, country, phone1, email;
    Currency balance;
};

// The SQL of the supplier window; every value bound, every write in one transaction.
class SupplierStore {
public:
    explicit SupplierStore(Database& db) : db_(db) {}

    std::optional<SupplierRecord> read(qint64 id);
    // The database's text equality; rows whose code holds no value never match.
    bool codeExists(const QString& code);
    // Inserts unless the code is taken (checked in the same transaction); the new id, or nullopt.
    std::optional<qint64> insertNew(const SupplierRecord& record);
    void update(qint64 id, const SupplierRecord& record);
    // The row only: documents and vouchers keep the id.
    void remove(qint64 id);

    std::vector<ListedSupplier> list(const SupplierFilter& filter);
    static std::pair<QString, std::vector<QVariant>> listQuery(const SupplierFilter& filter);

    // The picker's list: id and name, by name, of every supplier or of those whose name begins with `prefix`.
    std::vector<std::pair<qint64, QString>> names(const std::optional<QString>& prefix);

    static const QStringList& columns();  // Code … RSD, in the table's order
    static std::vector<QVariant> values(const SupplierRecord& record);

private:
    Database& db_;
};

}  // namespace tirvex
