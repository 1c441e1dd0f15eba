#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "core/Currency.h"

namespace tirvex {

class Database;

// The partners' accounts (AccountsName): the one writer is the accounts master.
struct PartnerAccount {
    qint64 id = 0;
    QString name;
    Currency balance;
};

// The accounts by name, each with its balance, in one query. A non-empty `prefix` keeps the
// names that begin with it as the database compares text; a "%" in it matches any run.
std::vector<PartnerAccount> ListPartnerAccounts(Database& db, const QString& prefix = QString());

// Id and name of every account in table order, for the lists that offer an account.
std::vector<PartnerAccount> PartnerAccountNames(Database& db);

std::optional<QString> PartnerAccountName(Database& db, qint64 id);

enum class AccountAddResult { Added, NameTaken };

// Adds an account under the name as typed unless one of that name exists (as the database
// compares text); the check and the insert in one transaction.
AccountAddResult AddPartnerAccount(Database& db, const QString& name);
// A rename is not checked against the other names.
void RenamePartnerAccount(Database& db, qint64 id, const QString& name);
// Removes the account alone: its vouchers and movements stay.
void DeletePartnerAccount(Database& db, qint64 id);

}  // namespace tirvex
