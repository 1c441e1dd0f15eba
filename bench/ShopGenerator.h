#pragma once

#include <QString>

namespace tirvex {
class Database;
}

namespace tirvex::bench {

// How large a shop to make.
struct ShopSize {
    int groups = 40;
    int suppliers = 300;
    int products = 50000;
    int customers = 5000;
    int salesInvoices = 60000;  // about five years of a busy shop
    int linesPerInvoice = 4;
    int purchases = 8000;
    int linesPerPurchase = 6;
    int receipts = 20000;
    unsigned seed = 20261215;
};

// Fills an installed database with a large shop's masters, documents and their lines,
// using the tables' real columns. Everything runs in one transaction.
void generateShop(Database& db, const ShopSize& size);

// Installs a fresh program folder at `folder` (administrator admin/admin) and fills it.
// Returns the path of the database.
QString makeShopFolder(const QString& folder, const ShopSize& size);

}  // namespace tirvex::bench
