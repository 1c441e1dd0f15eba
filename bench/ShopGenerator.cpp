/*
 * Fills a shop's database with made-up but repeatable data for the benchmarks. Each generator
 * seeds random engines of its own, so the order of the draws is part of the result, and it writes
 * through prepared statements inside one transaction committed at its end. makeShopFolder installs
 * a new database and passes it to generateShop, which adds groups, parties and products first and
 * then the documents that point at them. The bank, partner and ledger generators add their rows to
 * a database that already stands. Most links between tables are row ids worked out from the sizes,
 * not looked up, so the sizes must agree with the rows present.
 */
#include "ShopGenerator.h"

#include <QDate>
#include <QTime>
#include <QDir>
#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

#include "catalogue/ProductStore.h"
#include "database/Database.h"
#include "core/Installer.h"
#include "core/ProgramFolder.h"
#include "core/StoredDates.h"

namespace tirvex::bench {

namespace {

// Taken in turn by index, i % kWords.size(), with a running number behind: with these twelve
// words, products 0 and 12 share the first word and are told apart by "1" and "13". Adding or
// dropping a word changes the names but no random draw.
const QStringList kWords = {QStringLiteral("لابتوب"), QStringLiteral("شاشة"), QStringLiteral("طابعة"),
                            QStringLiteral("ماوس"), QStringLiteral("لوحة مفاتيح"), QStringLiteral("ذاكرة"),
                            QStringLiteral("قرص صلب"), QStringLiteral("كابل"), QStringLiteral("راوتر"),
                            QStringLiteral("سماعة"), QStringLiteral("Laptop"), QStringLiteral("SSD")};

}  // namespace

// Expects a newly installed database. Products, suppliers, purchases, device types and models are
// taken to get ids from 1, so their tables must start empty, while groups are taken to start at 2
// and customers to have two rows before them. The blocks run in an order that lets lastInsertId
// and these computed ids point at rows already written.
void generateShop(Database& db, const ShopSize& size) {
    std::mt19937 rng(size.seed);
    // Both ends are included, and lo must not be above hi, so a count used as an upper end has to
    // be at least 1 when its block runs. One more call anywhere shifts every later draw from this
    // engine. The values also depend on the standard library, which is free in how it maps the
    // engine's output to a range.
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // Draws whole hundredths and then divides, so an amount has at most two decimals: money(5,
    // 4000) draws 500 to 400000 and gives 5.00 to 4000.00.
    auto money = [&](int lo, int hi) { return pick(lo * 100, hi * 100) / 100.0; };
    const QDate first = QDate(2021, 1, 1);
    // 2160 days. Documents are spread as first + i * days / count with i below count, so the first
    // falls on 1 January 2021 and the last before 1 December 2026, earlier than the day
    // cashCustomerSale saves on.
    const int days = int(first.daysTo(QDate(2026, 12, 1)));

    // One transaction for the whole shop; otherwise SQLite would commit each INSERT by itself,
    // which is far slower for this many rows.
    Transaction tx(db);
    {
        Query q = db.query(QStringLiteral("INSERT INTO Products_Group (Groupt) VALUES (?)"));
        for (int i = 0; i < size.groups; ++i) q.bindAll({QStringLiteral("مجموعة %1").arg(i + 1)}).exec();
    }
    {
        Query q = db.query(QStringLiteral("INSERT INTO Company (Code, Name, Address, Phone1, Mobile, City, MD, RSD) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        for (int i = 0; i < size.suppliers; ++i)
            q.bindAll({QString::number(1000 + i), QStringLiteral("مورد %1").arg(i + 1), QStringLiteral("الرياض"),
                       QStringLiteral("011%1").arg(4000000 + i), QStringLiteral("05%1").arg(50000000 + i),
                       QStringLiteral("الرياض"), pick(1, 2), money(0, 5000)})
                .exec();
    }
    {
        // "Group" is quoted because it is an SQL keyword. The column holds the group's name as
        // text beside Group_id, so the two must be kept in step.
        Query q = db.query(QStringLiteral(
            "INSERT INTO Products (Group_id, Product, Available, Buying_Value, Selling_Value, ReAmount, Manuf_id, "
            "BarCode, ExpChk, OrderLimit, schk, \"Group\") VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?)"));
        Query no = db.query(QStringLiteral("INSERT INTO ProNo (Inv_id, Inv_No) VALUES (?, ?)"));
        for (int i = 0; i < size.products; ++i) {
            // Group ids run from 2 to groups + 1, after one row that is already in the table. The
            // group inserted with i = 0 has id 2 and the name ending in 1, which is why the name
            // below is built from group - 1.
            const int group = pick(2, size.groups + 1);
            const double buy = money(5, 4000);
            // The braces are evaluated left to right, so the draws inside them come in a fixed
            // order. Stock goes from -3 to 200, so some products stand below zero. The selling
            // price is a quarter above the buying price (100 gives 125), the barcode is "62" and
            // eleven digits (i = 7 gives 6200000000007), and every fiftieth product gets schk 1.
            q.bindAll({group, QStringLiteral("%1 %2").arg(kWords[i % kWords.size()]).arg(i + 1), pick(-3, 200), buy,
                       buy * 1.25, pick(1, size.suppliers), QStringLiteral("62%1").arg(i, 11, 10, QChar(u'0')),
                       pick(0, 1), pick(0, 10), i % 50 == 0 ? 1 : 0, QStringLiteral("مجموعة %1").arg(group - 1)})
                .exec();
            // The id has to be read before another insert on this connection replaces it. The
            // product number comes from the index i, not from the id.
            no.bindAll({db.lastInsertId(), ProductStore::productNumberFor(i)}).exec();
        }
    }
    {
        Query q = db.query(QStringLiteral("INSERT INTO Staff (First_Name, Last_Name, UserName, Pwd, Active, Admin) "
                                          "VALUES (?, ?, ?, '-', 1, 0)"));
        // Starts at 1, so size.staff - 1 rows are added. Documents use employee numbers 1 to
        // size.staff, which counts the row already there as the first.
        for (int i = 1; i < size.staff; ++i)
            q.bindAll({QStringLiteral("موظف %1").arg(i), QStringLiteral("المبيعات"), QStringLiteral("seller%1").arg(i)}).exec();
    }
    {
        Query q = db.query(QStringLiteral("INSERT INTO Customers (Name, Address, Phone, Mobile, MD, RSD) "
                                          "VALUES (?, ?, ?, ?, ?, ?)"));
        // Documents draw customers from 2 to customers + 2: id 2, the cash customer of
        // cashCustomerSale, and the rows added here, which are taken to start at 3.
        for (int i = 0; i < size.customers; ++i)
            q.bindAll({QStringLiteral("عميل %1").arg(i + 1), QStringLiteral("جدة"), QStringLiteral("012%1").arg(i),
                       QStringLiteral("055%1").arg(1000000 + i), pick(1, 2), money(0, 2000)})
                .exec();
    }
    {
        Query head = db.query(QStringLiteral(
            "INSERT INTO Sell_Computer (InvNo, DateofSale, DateofSaleNo, STime, CustomerId, Payed, PayKind, CheckNo, "
            "Amount, Rebate_Chk, Rebate, Tribute_Chk, Tribute, Rem_Amount, Pure_Amount, Buying_Price, Employee_Name) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 1, ?, 0, ?, ?, ?)"));
        Query line = db.query(QStringLiteral(
            "INSERT INTO Components (SellComputer_id, Component_id, Amount, Price, ReAmount, TotalSum, Buying_Price, "
            "ServicePro, addvaluetax) VALUES (?, ?, ?, ?, 0, ?, ?, 0, ?)"));
        Query reg = db.query(QStringLiteral("INSERT INTO InvNo (Inv_id, Inv_No) VALUES (?, ?)"));
        for (int i = 0; i < size.salesInvoices; ++i) {
            // The product is worked out in 64 bits, since i * days would overflow an int from
            // about 994,000 invoices. With 10,000 invoices, number 5,000 falls 1080 days in, on 17
            // December 2023. Dates therefore rise with the ids.
            const QDate d = first.addDays(qint64(i) * days / size.salesInvoices);
            const QString number = QStringLiteral("%1").arg(i + 1, 7, 10, QChar(u'0'));
            double total = 0;
            struct L { int product; int qty; double price; };
            // The lines are drawn before anything is written, because the header carries their
            // total and the lines need the header's id.
            std::vector<L> lines;
            for (int k = 0; k < size.linesPerInvoice; ++k) {
                L l{pick(1, size.products), pick(1, 3), money(10, 3000)};
                total += l.qty * l.price;
                lines.push_back(l);
            }
            // Tax is 15 percent on top of the lines: a total of 200 gives tax 30, a Pure_Amount of
            // 230 and a Buying_Price of 160, which is 80 percent of the total before tax.
            const double tax = total * 0.15;
            const int customer = pick(2, size.customers + 2);
            const int payKind = pick(0, 2);
            // Unpaid credit from the invoice's number, so the other figures draw the same numbers as before.
            const bool unpaid = payKind == 1 && (i * 37) % 100 < size.unpaidCreditPercent;
            // The unpaid test steps by 37, which shares no factor with 100, so any hundred
            // invoices in a row meet each remainder once. At 20 percent, i = 3 gives 111 % 100 =
            // 11 and is unpaid if its pay kind is 1, while i = 1 gives 37 and is paid. CheckNo is
            // then a multiple of 30 up to 360, here 30 * (1 + 3) = 120. The max keeps the
            // remainder from dividing by zero when there is no staff.
            head.bindAll({number, d.toString(Qt::ISODate), DayNumber(d), QStringLiteral("12:00:00"), customer, unpaid ? 0 : 1,
                          payKind, unpaid ? 30 * (1 + i % 12) : 0, total, tax, total + tax, total * 0.8,
                          1 + i % std::max(1, size.staff)})
                .exec();
            // Kept in a variable because each line inserted below moves lastInsertId on.
            const qint64 id = db.lastInsertId();
            // Buying_Price here is for one piece, the tax for the whole line: 3 pieces at 100 give
            // a sum of 300, a buying price of 80 and tax of 45. Quantity times buying price over
            // the lines adds up to the header's total * 0.8.
            for (const L& l : lines)
                line.bindAll({id, l.product, l.qty, l.price, l.qty * l.price, l.price * 0.8, l.qty * l.price * 0.15}).exec();
            reg.bindAll({id, number}).exec();
        }
    }
    {
        Query head = db.query(QStringLiteral(
            "INSERT INTO Comp_in (InvNo, Company_id, BranchID, Date_of_Purchase, DateNo_of_Purchase, PTime, Payed, "
            "PayKind, CheckNo, CheckDueNo, TotalSum, Employee_ID) VALUES (?, ?, 0, ?, ?, '10:00:00', ?, ?, NULL, ?, ?, 1)"));
        Query line = db.query(QStringLiteral("INSERT INTO Comp_in_data (Comp_in_id, Component_id, Amount, Price, Cost, "
                                             "TotalSum) VALUES (?, ?, ?, ?, 0, ?)"));
        Query reg = db.query(QStringLiteral("INSERT INTO PInvNo (Inv_id, Inv_No) VALUES (?, ?)"));
        for (int i = 0; i < size.purchases; ++i) {
            const QDate d = first.addDays(qint64(i) * days / size.purchases);
            const QString number = QStringLiteral("%1").arg(i + 1, 7, 10, QChar(u'0'));
            // Drawn only when asked for, so the shops of the other benchmarks stay as they were.
            const bool unpaid = size.unpaidPurchasePercent > 0 && pick(1, 100) <= size.unpaidPurchasePercent;
            // Hides the outer `days`, the length of the period, from here to the end of the loop
            // body, so the date above must be worked out before this line. A paid purchase binds
            // an empty QVariant and draws nothing.
            const QVariant days = unpaid ? QVariant(pick(30, 360)) : QVariant();
            // TotalSum is a draw of its own, made before the lines are, so it is not the sum of
            // the lines that follow.
            head.bindAll({number, pick(1, size.suppliers), d.toString(Qt::ISODate), DayNumber(d), unpaid ? 0 : 1, unpaid ? 1 : 0,
                          days, money(100, 50000)})
                .exec();
            const qint64 id = db.lastInsertId();
            for (int k = 0; k < size.linesPerPurchase; ++k) {
                const int qty = pick(1, 20);
                const double price = money(5, 4000);
                line.bindAll({id, pick(1, size.products), qty, price, qty * price}).exec();
            }
            reg.bindAll({id, number}).exec();
        }
    }
    if (size.stores > 0) {
        Query store = db.query(QStringLiteral("INSERT INTO Branches (Code, Name, Address) VALUES (?, ?, ?)"));
        // The new stores' ids are collected instead of computed, so Branches may already hold
        // rows.
        std::vector<qint64> ids;
        for (int i = 0; i < size.stores; ++i) {
            store.bindAll({QStringLiteral("S%1").arg(i + 1, 2, 10, QChar(u'0')), QStringLiteral("مخزن %1").arg(i + 1),
                           QStringLiteral("الدمام")})
                .exec();
            ids.push_back(db.lastInsertId());
        }
        Query stock = db.query(QStringLiteral("INSERT INTO SProducts (Product, BranchID, Available) VALUES (?, ?, ?)"));
        // Each product is stocked in two neighbouring stores: with three stores, product 1 goes to
        // ids[1] and ids[2], product 3 to ids[0] and ids[1]. The min keeps a single store from
        // getting the same product twice.
        for (int p = 1; p <= size.products; ++p)
            for (int k = 0; k < std::min(2, size.stores); ++k)
                stock.bindAll({p, ids[std::size_t((p + k) % size.stores)], pick(0, 50)}).exec();
    }
    // Without purchases the remainder below would divide by zero. linesPerPurchase must be at
    // least 1 as well, or the draw of the line's position gets an empty range.
    if (size.serialRows > 0 && size.purchases > 0) {
        Query unit = db.query(QStringLiteral(
            "INSERT INTO Serial_Table (Comp_in_id, cmp_index, product_id, serial, BranchID, PicStatus, Sell_id) "
            "VALUES (?, ?, ?, ?, 0, ?, ?)"));
        for (int i = 0; i < size.serialRows; ++i) {
            // About one unit in three is sold. A sold unit takes one more draw for its invoice,
            // and an unsold one has NULL in Sell_id, so PicStatus and Sell_id agree.
            const bool sold = pick(0, 2) == 0;
            unit.bindAll({1 + i % size.purchases, 1 + pick(0, size.linesPerPurchase - 1), pick(1, size.products),
                          QStringLiteral("SN%1").arg(i, 9, 10, QChar(u'0')), sold ? 1 : 0,
                          sold ? QVariant(pick(1, std::max(1, size.salesInvoices))) : QVariant()})
                .exec();
        }
    }
    {
        // Customers' receipts, CustKind 1 with PayKind 0. Bank holds the "-- اختر --" text that
        // the other generators also write where no bank is chosen.
        Query q = db.query(QStringLiteral(
            "INSERT INTO Receipt (ReceNo, ReceDate, ReceDateNo, RTime, CustKind, CustID, PayKind, CheckNo, Bank, Amount, "
            "Detail, Employee_ID) VALUES (?, ?, ?, '09:00:00', 1, ?, 0, '', ?, ?, ?, 1)"));
        for (int i = 0; i < size.receipts; ++i) {
            const QDate d = first.addDays(qint64(i) * days / size.receipts);
            q.bindAll({QString::number(i + 1), d.toString(Qt::ISODate), DayNumber(d), pick(2, size.customers + 2),
                       QStringLiteral("-- اختر --"), money(50, 5000), QStringLiteral("مبيعات")})
                .exec();
        }
    }
    {
        // In this table Company_id holds a customer, and CheckNo carries the return's VAT as text
        // rather than a cheque's number.
        Query q = db.query(QStringLiteral(
            "INSERT INTO ReSComp_in (InvNo, Company_id, Date_of_Purchase, DateNo_of_Purchase, PTime, Payed, PayKind, "
            "CheckNo, TotalSum, Buying_Price, Employee_ID) VALUES (?, ?, ?, ?, '15:00:00', 1, 0, ?, ?, ?, ?)"));
        for (int i = 0; i < size.salesReturns; ++i) {
            const QDate d = first.addDays(qint64(i) * days / size.salesReturns);
            const double net = money(10, 3000);
            // Rounded to hundredths: a net of 33.33 gives 499.95, rounded to 500, so 5.00.
            // QString::number writes six significant digits, enough for a VAT up to 9999.99; a
            // larger range of amounts would lose decimals in the text.
            const double vat = std::round(net * 15) / 100;
            q.bindAll({QStringLiteral("%1").arg(i + 1, 7, 10, QChar(u'0')), pick(2, size.customers + 2), d.toString(Qt::ISODate),
                       DayNumber(d), QString::number(vat), net + vat, net * 0.8, 1 + i % std::max(1, size.staff)})
                .exec();
        }
    }
    if (size.purchaseReturns > 0 || size.linesPerReturn > 0) {
        // Their own draws, so a shop with return lines has the same other documents as one without.
        std::mt19937 rrng(size.seed + 21);
        auto rpick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rrng); };
        // Writes linesPerReturn lines for one return. Sales returns have a seventh column,
        // Buying_Price, so `sales` must match the statement passed in. The 0 among the values is
        // Cost.
        const auto addLines = [&](Query& line, qint64 returnId, bool sales) {
            for (int k = 0; k < size.linesPerReturn; ++k) {
                const int qty = rpick(1, 3);
                const double price = rpick(500, 300000) / 100.0;
                std::vector<QVariant> values{returnId, rpick(1, size.products), qty, price, 0, qty * price};
                if (sales) values.push_back(price * 0.8);
                line.bindAll(values).exec();
            }
        };
        if (size.linesPerReturn > 0 && size.salesReturns > 0) {
            Query line = db.query(QStringLiteral("INSERT INTO ReSComp_in_data (Comp_in_id, Component_id, Amount, Price, Cost, "
                                                 "TotalSum, Buying_Price) VALUES (?, ?, ?, ?, ?, ?, ?)"));
            // Read back from the table because the loop that wrote these returns kept no ids. The
            // order is fixed so that the same draws fall on the same returns each time, and the
            // list is complete before the first line is inserted.
            Query ids = db.query(QStringLiteral("SELECT id FROM ReSComp_in ORDER BY id"));
            std::vector<qint64> returns;
            while (ids.next()) returns.push_back(ids.toInt(0));
            for (qint64 id : returns) addLines(line, id, true);
        }
        Query head = db.query(QStringLiteral(
            "INSERT INTO ReComp_in (InvNo, Company_id, Date_of_Purchase, DateNo_of_Purchase, PTime, Payed, PayKind, "
            "CheckNo, TotalSum, Employee_ID) VALUES (?, ?, ?, ?, '16:00:00', 1, 0, ?, ?, ?)"));
        Query line = db.query(QStringLiteral("INSERT INTO ReComp_in_data (Comp_in_id, Component_id, Amount, Price, Cost, "
                                             "TotalSum) VALUES (?, ?, ?, ?, ?, ?)"));
        Query reg = db.query(QStringLiteral("INSERT INTO RPInvNo (Inv_id, Inv_No) VALUES (?, ?)"));
        for (int i = 0; i < size.purchaseReturns; ++i) {
            const QDate d = first.addDays(qint64(i) * days / size.purchaseReturns);
            const QString number = QStringLiteral("%1").arg(i + 1, 7, 10, QChar(u'0'));
            const double net = rpick(1000, 300000) / 100.0;
            const double vat = std::round(net * 15) / 100;
            head.bindAll({number, rpick(1, size.suppliers), d.toString(Qt::ISODate), DayNumber(d), QString::number(vat), net + vat,
                          1 + i % std::max(1, size.staff)})
                .exec();
            // Read before the register row below is inserted, since that insert changes
            // lastInsertId.
            const qint64 id = db.lastInsertId();
            reg.bindAll({id, number}).exec();
            addLines(line, id, false);
        }
    }
    if (size.quotations > 0) {
        // Their own draws, so a shop with quotations has the same other documents as one without.
        std::mt19937 qrng(size.seed + 14);
        auto qpick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(qrng); };
        // Quotations carry no tax or rebate, so Amount and Pure_Amount get the same total, and the
        // due date is the quotation's own day.
        Query head = db.query(QStringLiteral(
            "INSERT INTO QSell_Computer (InvNo, DateofSale, DateofSaleNo, STime, CustomerId, PayKind, CheckNo, Bank, "
            "CheckDue, CheckDueNo, Amount, Rebate_Chk, Rebate, Tribute_Chk, Tribute, Pure_Amount, Buying_Price, "
            "Employee_Name) VALUES (?, ?, ?, '11:00:00', ?, ?, '', '', ?, ?, ?, 0, 0, 0, 0, ?, ?, 1)"));
        Query line = db.query(QStringLiteral(
            "INSERT INTO QComponents (SellComputer_id, Component_id, Amount, Price, ReAmount, TotalSum, Buying_Price) "
            "VALUES (?, ?, ?, ?, 0, ?, ?)"));
        Query reg = db.query(QStringLiteral("INSERT INTO QInvNo (Inv_id, Inv_No) VALUES (?, ?)"));
        for (int i = 0; i < size.quotations; ++i) {
            const QDate d = first.addDays(qint64(i) * days / size.quotations);
            const QString number = QStringLiteral("%1").arg(i + 1, 7, 10, QChar(u'0'));
            struct L { int product; int qty; double price; };
            std::vector<L> lines;
            double total = 0;
            for (int k = 0; k < size.linesPerQuotation; ++k) {
                L l{qpick(1, size.products), qpick(1, 3), qpick(1000, 300000) / 100.0};
                total += l.qty * l.price;
                lines.push_back(l);
            }
            head.bindAll({number, d.toString(Qt::ISODate), DayNumber(d), qpick(2, size.customers + 2), qpick(0, 1),
                          d.toString(Qt::ISODate), DayNumber(d), total, total, total * 0.8})
                .exec();
            const qint64 id = db.lastInsertId();
            // Buying_Price is for the whole line here, unlike in Components: 3 pieces at 100 give
            // 240.
            for (const L& l : lines) line.bindAll({id, l.product, l.qty, l.price, l.qty * l.price, l.qty * l.price * 0.8}).exec();
            reg.bindAll({id, number}).exec();
        }
    }
    // With repair cards asked for, deviceTypes and modelsPerType must both be at least 1, since
    // cards draw from 0 to one less than each.
    if (size.repairCards > 0) {
        Query type = db.query(QStringLiteral("INSERT INTO Devices (Name) VALUES (?)"));
        Query model = db.query(QStringLiteral("INSERT INTO Models (Name, Devid) VALUES (?, ?)"));
        for (int t = 0; t < size.deviceTypes; ++t) {
            type.bindAll({QStringLiteral("جهاز %1").arg(t + 1)}).exec();
            const qint64 typeId = db.lastInsertId();
            // Models are inserted type by type, so those of one type have neighbouring ids. The
            // cards rely on this: with 4 models a type, typeNo 2 draws from ids 1 + 2 * 4 + (0 to
            // 3), that is 9 to 12, and so gets a model of its own device.
            for (int m = 0; m < size.modelsPerType; ++m)
                model.bindAll({QStringLiteral("موديل %1-%2").arg(t + 1).arg(m + 1), typeId}).exec();
        }
        Query q = db.query(QStringLiteral(
            "INSERT INTO Maint (InvNo, refno, CustomerId, Device, DevModel, DevStatus, CardStatus, ReceiveDate, "
            "ReceiveDateno, DelevaryDate, DelevaryDateno, MTime, Payed, PayKind, CheckNo, Bank, CheckDue, CheckDueNo, "
            "Des, SerialNo, Problem, Amount, Pay, Rem, Maint, Comment, DelChk, Rchk, RAMtxt, CHAchk, WorkORNo, "
            "EmployeeId) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '11:00:00', ?, 0, '', '', ?, ?, ?, ?, ?, ?, ?, ?, "
            "'', '', ?, 1, '8GB', 1, 1, ?)"));
        for (int i = 0; i < size.repairCards; ++i) {
            const QDate in = first.addDays(qint64(i) * days / size.repairCards);
            const QDate out = in.addDays(pick(1, 20));
            const int typeNo = pick(0, size.deviceTypes - 1);
            const double cost = money(20, 1500);
            // A card is paid in full or not at all. Rem is paid - cost, so an unpaid card of 200
            // stores -200 and a paid one 0.
            const double paid = pick(0, 1) ? cost : 0;
            // DelChk follows from the delivery date: cards due before 1 November 2026 get 1, later
            // ones 0.
            q.bindAll({QStringLiteral("%1").arg(i + 1, 7, 10, QChar(u'0')), QString::number(5000 + i),
                       pick(2, size.customers + 2), 1 + typeNo, 1 + typeNo * size.modelsPerType + pick(0, size.modelsPerType - 1),
                       pick(1, 3), pick(0, 6), in.toString(Qt::ISODate), DayNumber(in), out.toString(Qt::ISODate),
                       DayNumber(out), paid > 0 ? 1 : 0, in.toString(Qt::ISODate), DayNumber(in),
                       QStringLiteral("%1 %2").arg(kWords[i % kWords.size()]).arg(i + 1),
                       QStringLiteral("RS%1").arg(i, 9, 10, QChar(u'0')), QStringLiteral("لا يعمل"), cost, paid,
                       paid - cost, out < QDate(2026, 11, 1) ? 1 : 0, 1 + i % std::max(1, size.staff)})
                .exec();
        }
    }
    tx.commit();
}

// Throws std::runtime_error with the installer's message when the installation fails, before
// anything is generated. The path and key are asked for after it succeeds, and the path is
// returned for the caller to open.
QString makeShopFolder(const QString& folder, const ShopSize& size) {
    const InstallResult r = installDatabase({folder, QStringLiteral("admin"), QStringLiteral("admin")});
    if (!r.ok) throw std::runtime_error(r.message.toStdString());
    auto db = Database::open(databasePath(), databaseKey().value());
    generateShop(*db, size);
    return databasePath();
}

// Adds banks and fills both voucher books, with a set number of vouchers gathered on the first
// bank. Needs at least two banks, because the other vouchers draw theirs from 2 up, and an empty
// Banks table, because party ids of banks are taken to start at 1.
void generateBankVouchers(Database& db, const BankBooks& books) {
    std::mt19937 rng(books.seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const QString placeholder = QStringLiteral("-- اختر --");
    const auto bankName = [](int n) { return QStringLiteral("بنك %1").arg(n); };
    Transaction tx(db);
    {
        Query q = db.query(QStringLiteral("INSERT INTO Banks (Name, ContactPerson, Address, City, PostCode, Country, Phone, "
                                          "Fax, Mobile, Email, VatNo, Comment, Active, MD, RSD) "
                                          "VALUES (?, '', '', ?, '', '', ?, '', '', '', '', '', 1, ?, ?)"));
        for (int b = 1; b <= books.banks; ++b)
            q.bindAll({bankName(b), QStringLiteral("مدينة %1").arg(b % 5), QStringLiteral("011%1").arg(b), pick(1, 2),
                       double(pick(0, 500000))})
                .exec();
    }
    for (const char* table : {"Receipt", "Pays"}) {
        const bool receipts = QLatin1String(table) == QLatin1String("Receipt");
        // New numbers go on from the count of rows already in the book: after 500 rows the first
        // is 0000501.
        const qint64 start = db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))).toLongLong();
        // Table and column names cannot be bound as parameters, so they are put into the text,
        // from the fixed names in this loop. The two books differ in the name of the time column.
        Query q = db.query(QStringLiteral("INSERT INTO %1 (ReceNo, ReceDate, ReceDateNo, %2, CustKind, CustID, PayKind, "
                                          "CheckNo, Bank, CheckDue, CheckDueNo, Amount, Detail, Employee_ID) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, '', 1)")
                               .arg(QLatin1String(table), receipts ? QStringLiteral("RTime") : QStringLiteral("PTime")));
        // Half for each book; an odd one is dropped, so 1001 gives 500 and 500.
        const int busy = books.busyBankVouchers / 2;
        const int total = books.vouchersPerBook + busy;
        for (int n = 0; n < total; ++n) {
            const bool forBusy = n < busy;
            // The first `busy` vouchers are spread over 2025 alone, the rest over the five years
            // from 2021. With busy at 0 the first branch is not reached, so nothing is divided by
            // zero.
            const QDate day = forBusy ? QDate(2025, 1, 1).addDays(n * 365 / busy)
                                      : QDate(2021, 1, 1).addDays(int(qint64(n) * 1825 / total));
            int kind = pick(1, 5);
            qint64 party = pick(1, 5000);
            // Three in ten get the placeholder. The others start at bank 2, so bank 1 is named by
            // the busy vouchers alone.
            QString bank = pick(0, 9) < 3 ? placeholder : bankName(pick(2, books.banks));
            int payKind = pick(0, receipts ? 3 : 4);
            // Busy vouchers reach bank 1 in two ways: the even ones have it as their party, kind 4
            // with id 1, and the odd ones name it in Bank for a party of kind 1 to 3. Pay kind 0
            // becomes 3 there, so none that names bank 1 keeps 0. The values drawn above are
            // replaced, not skipped.
            if (forBusy) {
                if (n % 2 == 0) {
                    kind = 4;
                    party = 1;
                } else {
                    kind = 1 + n % 3;
                    bank = bankName(1);
                    if (payKind == 0) payKind = 3;
                }
            } else if (kind == 4) {
                // Drawn again because the party above may be up to 5000, while this kind needs the
                // id of a bank other than the first.
                party = pick(2, books.banks);
            }
            const QString iso = day.toString(Qt::ISODate);
            // The day as one whole number, year, month, day: 2 July 2025 gives 20250702, so
            // numbers sort as dates do.
            const int dayNo = day.year() * 10000 + day.month() * 100 + day.day();
            // The time steps 37 seconds a voucher from 08:00 and starts over after ten hours: n =
            // 100 gives 3700 seconds, 09:01:40.
            q.bindAll({QString::number(start + n + 1).rightJustified(7, u'0'), iso, dayNo,
                       QTime(8, 0).addSecs((n * 37) % 36000).toString(QStringLiteral("HH:mm:ss")), kind, party, payKind,
                       bank, iso, dayNo, pick(100, 500000) / 100.0})
                .exec();
        }
    }
    tx.commit();
}

// Returns the id of the first account added, from which the caller can count on to the others.
// `accounts` must be at least 1 if any voucher is to go to a partner; with 0 no account is added
// and the result is 0.
qint64 generatePartnerVouchers(Database& db, int accounts, int perBook, int partnerPercent, unsigned seed) {
    std::mt19937 random(seed);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const QDate first(2021, 1, 1);
    const int days = int(first.daysTo(QDate(2026, 12, 31)));
    Transaction tx(db);
    qint64 firstAccount = 0;
    {
        Query q = db.query(QStringLiteral("INSERT INTO AccountsName (AccountName) VALUES (?)"));
        for (int i = 0; i < accounts; ++i) {
            q.bindAll({QStringLiteral("شريك %1").arg(i + 1, 3, 10, QChar(u'0'))}).exec();
            if (i == 0) firstAccount = db.lastInsertId();
        }
    }
    for (const char* table : {"Receipt", "Pays"}) {
        const bool receipt = QLatin1String(table) == QLatin1String("Receipt");
        Query q = db.query(QStringLiteral("INSERT INTO %1 (ReceNo, ReceDate, ReceDateNo, %2, CustKind, CustID, PayKind, Amount, "
                                          "Detail, Employee_ID) VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, 1)")
                               .arg(QLatin1String(table), receipt ? QStringLiteral("RTime") : QStringLiteral("PTime")));
        for (int i = 0; i < perBook; ++i) {
            const QDate d = first.addDays(qint64(i) * days / perBook);
            // One draw out of a hundred values: 30 takes 0 to 29, 0 takes none and 100 takes all.
            const bool partner = pick(0, 99) < partnerPercent;
            const QString time = QTime(8, 0).addSecs(pick(0, 36000)).toString(QStringLiteral("HH:mm:ss"));
            // Partner vouchers have kind 5 and one of the new accounts, whose ids are taken to
            // follow each other from firstAccount. The rest have kind 1 and a party from 2 to
            // 5000, whether or not such a row exists. Numbers start at P0000001 in each book.
            q.bindAll({QStringLiteral("P%1").arg(i + 1, 7, 10, QChar(u'0')), d.toString(Qt::ISODate),
                       d.year() * 10000 + d.month() * 100 + d.day(), time, partner ? 5 : 1,
                       partner ? firstAccount + pick(0, accounts - 1) : qint64(pick(2, 5000)), double(pick(100, 900000)) / 100,
                       receipt ? QStringLiteral("قبض من حساب") : QStringLiteral("صرف لحساب")})
                .exec();
        }
    }
    tx.commit();
    return firstAccount;
}

}  // namespace tirvex::bench

namespace tirvex::bench {

// Adds banks, payments, revenue receipts, purchase returns and cheques to a shop that already has
// its parties. The customers and suppliers in `size` are not created here, they bound the ids
// drawn, so they should match the shop's own counts. Bank ids are taken to start at 1.
void addLedger(Database& db, const LedgerSize& size) {
    std::mt19937 rng(size.seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto money = [&](int lo, int hi) { return pick(lo * 100, hi * 100) / 100.0; };
    const QDate first = QDate(2021, 1, 1);
    const int days = int(first.daysTo(QDate(2026, 12, 1)));
    const QString noBank = QStringLiteral("-- اختر --");

    Transaction tx(db);
    QStringList bankNames;
    {
        Query q = db.query(QStringLiteral("INSERT INTO Banks (Name, MD, RSD) VALUES (?, ?, ?)"));
        for (int i = 0; i < size.banks; ++i) {
            bankNames << QStringLiteral("بنك %1").arg(i + 1);
            q.bindAll({bankNames.last(), pick(1, 2), money(0, 100000)}).exec();
        }
    }
    // The drawer is the single row with id 1; replacing it lets this run whether or not the row is
    // there.
    db.exec(QStringLiteral("INSERT OR REPLACE INTO CashDrawer (id, MD, RSD) VALUES (1, 1, 25000)"));
    {
        // Kinds 3 (expense items), 6 (salaries), 2 (suppliers), 1 (customers), 4 (banks); cash, cheque or bank.
        Query q = db.query(QStringLiteral(
            "INSERT INTO Pays (ReceNo, ReceDate, ReceDateNo, PTime, CustKind, CustID, PayKind, CheckNo, Bank, Amount, "
            "Detail, Employee_ID) VALUES (?, ?, ?, '13:00:00', ?, ?, ?, '', ?, ?, 'مصروفات', 1)"));
        // Repeats are weights: one draw over eight places gives kind 3 three times in eight, kind
        // 2 twice, and kinds 6, 1 and 4 once each.
        const int kinds[] = {3, 3, 3, 6, 2, 2, 1, 4};
        for (int i = 0; i < size.payments; ++i) {
            const QDate d = first.addDays(qint64(i) * days / std::max(1, size.payments));
            const int kind = kinds[pick(0, 7)];
            // The range follows the kind, so the id fits the table it points into; expense items
            // and salaries share 1 to 40.
            const int party = kind == 1 ? pick(2, size.customers + 1) : kind == 2 ? pick(1, size.suppliers)
                            : kind == 4 ? pick(1, std::max(1, size.banks)) : pick(1, 40);
            // Payments to a bank have pay kind 0 and take no draw here. A bank's name goes in for
            // pay kind 3 alone; without banks the placeholder stands in, and no draw is made from
            // an empty list.
            const int payKind = kind == 4 ? 0 : pick(0, 3);
            const QString bank = payKind == 3 && !bankNames.isEmpty() ? bankNames[pick(0, int(bankNames.size()) - 1)] : noBank;
            q.bindAll({QStringLiteral("P%1").arg(i + 1), d.toString(Qt::ISODate), DayNumber(d), kind, party, payKind, bank,
                       money(20, 8000)})
                .exec();
        }
    }
    {
        Query q = db.query(QStringLiteral(
            "INSERT INTO Receipt (ReceNo, ReceDate, ReceDateNo, RTime, CustKind, CustID, PayKind, CheckNo, Bank, Amount, "
            "Detail, Employee_ID) VALUES (?, ?, ?, '09:30:00', 3, ?, 0, '', ?, ?, 'إيرادات', 1)"));
        for (int i = 0; i < size.revenueReceipts; ++i) {
            const QDate d = first.addDays(qint64(i) * days / std::max(1, size.revenueReceipts));
            q.bindAll({QStringLiteral("R3-%1").arg(i + 1), d.toString(Qt::ISODate), DayNumber(d), pick(1, 40), noBank,
                       money(10, 3000)})
                .exec();
        }
    }
    {
        Query q = db.query(QStringLiteral(
            "INSERT INTO ReComp_in (InvNo, Company_id, Date_of_Purchase, DateNo_of_Purchase, PTime, Payed, PayKind, "
            "CheckNo, TotalSum, Employee_ID) VALUES (?, ?, ?, ?, '16:00:00', 1, 0, ?, ?, 1)"));
        // Writes headers alone, without lines or a row in RPInvNo, and numbers them from 0000001.
        // As in generateShop, CheckNo holds the VAT as text.
        for (int i = 0; i < size.purchaseReturns; ++i) {
            const QDate d = first.addDays(qint64(i) * days / std::max(1, size.purchaseReturns));
            const double net = money(10, 5000);
            const double vat = std::round(net * 15) / 100;
            q.bindAll({QStringLiteral("%1").arg(i + 1, 7, 10, QChar(u'0')), pick(1, size.suppliers), d.toString(Qt::ISODate),
                       DayNumber(d), QString::number(vat), net + vat})
                .exec();
        }
    }
    for (const char* table : {"IncomeCheck", "OutcomeCheck"}) {
        Query q = db.query(QStringLiteral("INSERT INTO %1 (CheckNo, Amount, Cleared) VALUES (?, ?, ?)").arg(QLatin1String(table)));
        // Both tables get numbers from 100000 up, and about two cheques in three are cleared,
        // since 1 and 2 out of 0 to 2 count as yes.
        for (int i = 0; i < size.cheques; ++i) q.bindAll({QString::number(100000 + i), money(100, 20000), pick(0, 2) ? 1 : 0}).exec();
    }
    tx.commit();
}

}  // namespace tirvex::bench
