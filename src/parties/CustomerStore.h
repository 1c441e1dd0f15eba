#pragma once

#include <QString>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

#include "core/Currency.h"

namespace tirvex {

class Database;

// The cash customer of the sales and repair forms' F2 key.
inline constexpr qint64 kCashCustomerId = 2;

// The field a customer search looks in: the entries of the search field list, in their order.
enum class CustomerSearchField { Name = 0, ContactPerson = 1, City = 2, VatNo = 3 };

// The columns the customer window writes, as it shows them: the party card's fifteen and the
// address's parts of the tax authority's documents.
struct CustomerRecord {
    QString Name, ContactPerson, Address, City, PostCode, Country, Phone, Fax, Mobile, Email, VatNo, Comment;
    QString Street, BuildingNo, District, AdditionalNo;
    bool Active = true;
    int MD = 1;      // 1 debit ("مدين"), 2 credit ("دائن"); a row may hold anything else
    double RSD = 0;  // opening amount; an empty column reads as 0
};

// Which customers a list takes: a prefix of one field (empty: all) and whether only active ones.
struct CustomerFilter {
    QString text;
    CustomerSearchField field = CustomerSearchField::Name;
    bool activeOnly = true;
};

// One listed customer with its balance (CustomerBalance, read in the list's own query).
struct ListedCustomer {
    qint64 id = 0;
    QString name, phone, city;
    Currency balance;
};

enum class DeleteOutcome { Deleted, CashCustomer, HasDocuments };

// The SQL of the customer window; every value bound, every write in one transaction.
class CustomerStore {
public:
    explicit CustomerStore(Database& db) : db_(db) {}

    std::optional<CustomerRecord> read(qint64 id);
    // The database's text equality, which ignores letter case.
    bool nameExists(const QString& name);
    // Whether any customer, active or not, has this mobile number.
    bool mobileExists(const QString& mobile);
    // Inserts unless the name is taken (checked in the same transaction); the new id, or nullopt.
    std::optional<qint64> insertNew(const CustomerRecord& record);
    void update(qint64 id, const CustomerRecord& record);
    // The cash customer and customers with invoices, vouchers, returns or repair cards stay.
    DeleteOutcome remove(qint64 id);
    bool hasDocuments(qint64 id);

    // The customers the filter selects, by name, each with its balance.
    std::vector<ListedCustomer> list(const CustomerFilter& filter);
    // The statement behind list() and its values.
    static std::pair<QString, std::vector<QVariant>> listQuery(const CustomerFilter& filter);

private:
    Database& db_;
};

}  // namespace tirvex
