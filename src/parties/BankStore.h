#pragma once

#include <QString>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

#include "core/Currency.h"

namespace tirvex {

class Database;

// The field a bank search looks in: the entries of the search field list, in their order.
enum class BankSearchField { Name = 0, ContactPerson = 1, City = 2, VatNo = 3 };

// The columns the bank form writes, as it shows them.
struct BankRecord {
    QString Name, ContactPerson, Address, City, PostCode, Country, Phone, Fax, Mobile, Email, VatNo, Comment;
    bool Active = true;
    int MD = 1;      // 1 debit ("مدين"), 2 credit ("دائن"); a row written elsewhere may hold anything else
    double RSD = 0;  // opening amount; an empty column reads as 0
};

// Which banks a list takes: a prefix of one field (empty: all) and whether only active ones.
struct BankFilter {
    QString text;
    BankSearchField field = BankSearchField::Name;
    bool activeOnly = true;
};

// One listed bank with its balance (BankBalance, read in the list's own query).
struct ListedBank {
    qint64 id = 0;
    QString name, phone, city;
    Currency balance;
};

enum class BankSaveOutcome { Saved, NameTaken };
enum class BankDeleteOutcome { Deleted, HasVouchers };

// The SQL of the bank form; every value bound, every write in one transaction.
class BankStore {
public:
    explicit BankStore(Database& db) : db_(db) {}

    std::optional<BankRecord> read(qint64 id);
    // Another bank of this name, in the database's text equality (letter case ignored); 0 for none.
    bool nameTaken(const QString& name, qint64 exceptId = 0);
    // Inserts unless the name is taken (checked in the same transaction); the new id, or nullopt.
    std::optional<qint64> insertNew(const BankRecord& record);
    // Refuses a name another bank carries: both would count the vouchers of that name. A rename
    // carries the new name into the vouchers and cheques of the old one, so no balance moves.
    BankSaveOutcome update(qint64 id, const BankRecord& record);
    // A bank that vouchers belong to (party kind 4) or name stays.
    BankDeleteOutcome remove(qint64 id);
    bool hasVouchers(qint64 id);

    // The banks the filter selects, by name, each with its balance.
    std::vector<ListedBank> list(const BankFilter& filter);
    static std::pair<QString, std::vector<QVariant>> listQuery(const BankFilter& filter);
    // Every bank, active or not, by name: the voucher forms' and the bank statement's lists.
    std::vector<std::pair<qint64, QString>> names();

private:
    Database& db_;
};

}  // namespace tirvex
