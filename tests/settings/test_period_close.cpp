// The period close: every party's new opening pair is the balance its own screen showed just
// before, the trading tables are emptied while quotations, transfers, cheques and in-stock units
// stay, and a close that fails or is killed midway leaves the period as it was.
#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "SetupFrmFixture.h"
#include "TestFolder.h"
#include "TestPlatform.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "core/UserSettings.h"
#include "money/CashDrawer.h"
#include "money/ChequeClearing.h"
#include "money/VoucherStore.h"
#include "parties/BankBalance.h"
#include "parties/CustomerBalance.h"
#include "parties/PartnerBalance.h"
#include "parties/SupplierBalance.h"
#include "repairs/RepairListStore.h"
#include "sales/SaleStore.h"
#include "settings/PeriodClose.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

const QString kPlaceholder = QStringLiteral("-- اختر --");
const QString kRestart = QStringLiteral("Please re-execute this program - من فضلك أعد تشغيل البرنامج");

qint64 insert(const QString& sql, std::initializer_list<QVariant> values = {}) {
    db().exec(sql, values);
    return db().lastInsertId();
}
qint64 customer(const QString& name, int md, double rsd, bool active = true) {
    return insert(QStringLiteral("INSERT INTO Customers (Name, MD, RSD, Active) VALUES (?, ?, ?, ?)"), {name, md, rsd, active ? 1 : 0});
}
qint64 supplier(const QString& name) {
    return insert(QStringLiteral("INSERT INTO Company (Name, MD, RSD) VALUES (?, 0, 0)"), {name});
}
qint64 bank(const QString& name, int md, double rsd) {
    return insert(QStringLiteral("INSERT INTO Banks (Name, MD, RSD, Active) VALUES (?, ?, ?, 1)"), {name, md, rsd});
}
void sale(qint64 customerId, double net) {
    const qint64 id = insert(QStringLiteral("INSERT INTO Sell_Computer (InvNo, DateofSale, DateofSaleNo, CustomerId, PayKind, "
                                            "Amount, Pure_Amount) VALUES ('0000007', '2025-03-01', 20250301, ?, 0, ?, ?)"),
                             {customerId, net, net});
    db().exec(QStringLiteral("INSERT INTO InvNo (Inv_id, Inv_No) VALUES (?, '0000007')"), {id});
    db().exec(QStringLiteral("INSERT INTO Components (SellComputer_id, Component_id, Amount, Price, TotalSum) VALUES (?, 1, 1, ?, ?)"),
              {id, net, net});
}
void purchase(qint64 supplierId, double total) {
    const qint64 id = insert(QStringLiteral("INSERT INTO Comp_in (InvNo, Company_id, Date_of_Purchase, DateNo_of_Purchase, "
                                            "TotalSum) VALUES ('0000003', ?, '2025-03-01', 20250301, ?)"),
                             {supplierId, total});
    db().exec(QStringLiteral("INSERT INTO PInvNo (Inv_id, Inv_No) VALUES (?, '0000003')"), {id});
}
// A voucher: `receipt` into Receipt, else into Pays.
void voucher(bool receipt, int custKind, qint64 custId, int payKind, const QString& bankName, double amount) {
    static int number = 0;
    db().exec(QStringLiteral("INSERT INTO %1 (ReceNo, ReceDate, ReceDateNo, CustKind, CustID, PayKind, CheckNo, Bank, Amount) "
                             "VALUES (?, '2025-03-02', 20250302, ?, ?, ?, '', ?, ?)")
                  .arg(receipt ? QStringLiteral("Receipt") : QStringLiteral("Pays")),
              {QString::number(++number), custKind, custId, payKind, bankName, amount});
}
void drawer(int md, double rsd) {
    db().exec(QStringLiteral("INSERT INTO CashDrawer (id, MD, RSD) VALUES (1, ?, ?)"), {md, rsd});
}

// A cheque voucher through the voucher store, so that it is linked to its own open cheque row.
void chequeVoucher(VoucherBook book, int custKind, qint64 custId, const QString& number, double amount) {
    Voucher v;
    v.number = NextVoucherNumber(db(), book);
    v.date = QDate(2025, 3, 3);
    v.custKind = custKind;
    v.custId = custId;
    v.payKind = PayCheque;
    v.chequeNo = number;
    v.bank = QStringLiteral("B");
    v.due = QDate(2025, 6, 1);
    v.amount = amount;
    QCOMPARE(InsertVoucher(db(), book, v, QTime(10, 0)), VoucherSaveResult::Saved);
}
qint64 openCheque(VoucherBook book, const QString& number) {
    return db().scalar(QStringLiteral("SELECT id FROM %1 WHERE CheckNo = ? AND Cleared = 0").arg(voucherTables(book).cheques),
                       {number})
        .toLongLong();
}
void card(qint64 customerId, const QString& number, double amount, int delivered) {
    db().exec(QStringLiteral("INSERT INTO Maint (InvNo, CustomerId, ReceiveDate, ReceiveDateno, Amount, DelChk, Payed) "
                             "VALUES (?, ?, '2025-03-01', 20250301, ?, ?, 0)"),
              {number, customerId, amount, delivered});
}
// The cards still in the shop that the card list finds for the customer.
QList<QStringList> cardsInShop(qint64 customerId) {
    CardSearchFilter f;
    f.kind = CardSearch::CustomerPeriod;
    f.period = PeriodOf(QDate(2025, 1, 1), QDate(2025, 12, 31));
    f.customerId = customerId;
    f.notDelivered = true;
    QList<QStringList> cells;
    for (const ListedRow& r : SearchCards(db(), f)) cells.append(r.cells);
    return cells;
}

struct Pair {
    int md = 0;
    double rsd = 0;
    QString type;
};
Pair pairOf(const QString& table, qint64 id) {
    Query q = db().query(QStringLiteral("SELECT MD, RSD, typeof(RSD) FROM %1 WHERE id = ?").arg(table));
    q.bindAll({id});
    if (!q.next()) return {};
    return {int(q.toInt(0)), q.toDouble(1), q.toText(2)};
}
qint64 rows(const QString& table) { return db().scalar(QStringLiteral("SELECT count(*) FROM ") + table).toLongLong(); }

// The balance the party's own screen shows.
Currency shownBalance(const QString& table, qint64 id) {
    if (table == QLatin1String("Customers")) return CustomerBalance(id);
    if (table == QLatin1String("Company")) return MWBalance(id);
    if (table == QLatin1String("Banks")) return BankBalance(id);
    return CashDrawerBalance(db());
}

// The child of the kill test: closes the period of the shop it is given, once.
int runChild(const QString& folder) {
    setProgramFolder(folder);
    session().DbConnection = Database::open(databasePath(), databaseKey().value_or(QString()));
    std::printf("start\n");
    std::fflush(stdout);
    ClosePeriod(db());
    std::printf("closed\n");
    std::fflush(stdout);
    return 0;
}

}  // namespace

class TestPeriodClose : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    TestPlatform* tp = nullptr;

private slots:
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        db().exec(QStringLiteral("DELETE FROM CashDrawer"));
    }
    void cleanup() {
        platform.reset();
        folder.reset();
    }

    // Each party in a shop of its own: the carried pair against the balance its screen showed.
    // The drawer and the bank take their receipts from a revenue item, so that no customer's
    // voucher moves them.
    void carries_data() {
        QTest::addColumn<int>("shop");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("md");
        QTest::addColumn<double>("rsd");
        QTest::newRow("customer: invoice 1,000, receipt 400") << 0 << "Customers" << 2 << 600.0;
        QTest::newRow("customer: credit 150, no movement") << 1 << "Customers" << 2 << 150.0;
        QTest::newRow("customer: no side, no movement") << 2 << "Customers" << 1 << 0.0;
        QTest::newRow("inactive customer: invoice 700") << 3 << "Customers" << 2 << 700.0;
        QTest::newRow("supplier: purchase 1,000, payment 400") << 4 << "Company" << 1 << 600.0;
        QTest::newRow("drawer: 1,000 + cash 500 - 200 to the bank, a cleared cheque at the bank") << 5 << "CashDrawer" << 1 << 1300.0;
        QTest::newRow("bank: 2,000 + 200 paid in + the cleared cheque 300 + a deposit 250") << 5 << "Banks" << 1 << 2750.0;
        QTest::newRow("drawer never given an opening: cash 1,000 in, 2,931 out") << 6 << "CashDrawer" << 2 << 1931.0;
    }
    void carries() {
        QFETCH(int, shop);
        QFETCH(QString, table);
        QFETCH(int, md);
        QFETCH(double, rsd);
        qint64 id = 1;
        switch (shop) {
        case 0: {
            id = customer(QStringLiteral("Hana"), 0, 0);
            sale(id, 1000);
            voucher(true, 1, id, 0, kPlaceholder, 400);
            break;
        }
        case 1: id = customer(QStringLiteral("Omar"), 2, 150); break;
        case 2: id = customer(QStringLiteral("Sami"), 0, 0); break;
        case 3: {
            id = customer(QStringLiteral("Old"), 1, 0, false);
            sale(id, 700);
            break;
        }
        case 4: {
            id = supplier(QStringLiteral("Gulf"));
            purchase(id, 1000);
            voucher(false, 2, id, 0, kPlaceholder, 400);
            break;
        }
        case 5: {
            drawer(1, 1000);
            const qint64 b = bank(QStringLiteral("B"), 1, 2000);
            voucher(true, 3, 1, 0, kPlaceholder, 500);              // cash revenue
            voucher(false, 4, b, 0, kPlaceholder, 200);             // cash paid into bank B
            voucher(true, 3, 1, 0, QStringLiteral("B"), 300);       // a received cheque, cleared
            voucher(true, 3, 1, 2, QStringLiteral("B"), 250);       // a deposit straight into B
            if (table == QLatin1String("Banks")) id = b;
            break;
        }
        case 6: {
            voucher(true, 3, 1, 0, kPlaceholder, 1000);
            voucher(false, 3, 1, 0, kPlaceholder, 2931);
            break;
        }
        }
        const Currency before = shownBalance(table, id);
        ClosePeriod(db());
        const Pair p = pairOf(table, id);
        QCOMPARE(p.md, md);
        QCOMPARE(p.rsd, rsd);
        QCOMPARE(p.type, QStringLiteral("real"));
        // The new pair alone gives the same balance on the same screen.
        QCOMPARE(shownBalance(table, id).toPlainText(), before.toPlainText());
    }

    // The sixteen tables are emptied, numbering starts again; what is not the period's stays.
    void emptiesTheTradingTables() {
        const qint64 c = customer(QStringLiteral("Hana"), 0, 0);
        sale(c, 100);
        purchase(supplier(QStringLiteral("Gulf")), 80);
        voucher(true, 1, c, 0, kPlaceholder, 100);
        voucher(false, 5, 1, 0, kPlaceholder, 10);
        db().exec(QStringLiteral("INSERT INTO Maint (InvNo, CustomerId, Amount) VALUES ('0000001', ?, 50)"), {c});
        db().exec(QStringLiteral("INSERT INTO ReSComp_in (InvNo, Company_id, TotalSum) VALUES ('0000001', ?, 5)"), {c});
        db().exec(QStringLiteral("INSERT INTO QSell_Computer (InvNo, CustomerId) VALUES ('0000004', ?)"), {c});
        db().exec(QStringLiteral("INSERT INTO OutComp_in (InvNo, OPT, BranchID) VALUES ('0000002', 2, 1)"));
        db().exec(QStringLiteral("INSERT INTO IncomeCheck (CheckNo, Bank, Amount) VALUES ('77', 'B', 300)"));
        // A unit in stock (bought, moved to a store), a unit sold.
        db().exec(QStringLiteral("INSERT INTO Serial_Table (Comp_in_id, cmp_index, product_id, serial, PicStatus, Out_id) "
                                 "VALUES (1, 1, 1, 'KEEP', 0, 1)"));
        db().exec(QStringLiteral("INSERT INTO Serial_Table (Comp_in_id, cmp_index, product_id, serial, PicStatus, Sell_id) "
                                 "VALUES (1, 1, 1, 'SOLD', 1, 1)"));
        // The signed documents and the till's chain are no trading tables: the authority's record.
        db().exec(QStringLiteral("INSERT INTO EInvoice_Tills (Till, LastIcv, LastHash, KeyPem, Certificate) VALUES ('t', 1, 'h', x'00', x'00')"));
        db().exec(QStringLiteral("INSERT INTO EInvoice_Documents (Till, Icv, Uuid, TypeCode, TypeName, DocKind, DocId, Pih, Hash, "
                                 "Xml, SignedAt) VALUES ('t', 1, 'u', 388, '0200000', 1, 1, 'p', 'h', x'00', 'now')"));
        ClosePeriod(db());
        for (const QString& table : periodCloseTables())
            if (table != QLatin1String("Serial_Table") && table != QLatin1String("Pays"))
                QVERIFY2(rows(table) == 0, qPrintable(table));
        // The partner's balance crosses as its one carried voucher.
        QCOMPARE(db().scalar(QStringLiteral("SELECT group_concat(Amount) FROM Pays WHERE CustKind = 5 AND CustID = 1 AND "
                                            "Detail = ?"),
                             {CarriedPartnerDetail()})
                     .toDouble(),
                 10.0);
        QCOMPARE(rows(QStringLiteral("Pays")), 1);
        QCOMPARE(db().scalar(QStringLiteral("SELECT group_concat(serial) FROM Serial_Table")).toString(), QStringLiteral("KEEP"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT COALESCE(Comp_in_id, 0) + COALESCE(cmp_index, 0) FROM Serial_Table")).toInt(), 0);
        QCOMPARE(db().scalar(QStringLiteral("SELECT Out_id FROM Serial_Table")).toInt(), 1);
        for (const QString& kept : {QStringLiteral("QSell_Computer"), QStringLiteral("OutComp_in"), QStringLiteral("IncomeCheck"),
                                    QStringLiteral("EInvoice_Tills"), QStringLiteral("EInvoice_Documents")})
            QCOMPARE(rows(kept), 1);
        QCOMPARE(SaleStore(db()).nextInvoiceNumber(), QStringLiteral("0000001"));
        // A second close finds no documents and writes back the same pairs.
        const Pair first = pairOf(QStringLiteral("Customers"), c);
        ClosePeriod(db());
        QCOMPARE(pairOf(QStringLiteral("Customers"), c).rsd, first.rsd);
        QCOMPARE(pairOf(QStringLiteral("Customers"), c).md, first.md);
    }

    // What stays open crosses the close and goes on counting once: a partner's balance is carried
    // by a voucher of its own, the cheques still open keep their vouchers and clear afterwards as
    // they would have before, cards still in the shop stay in the card list, and a shop that never
    // typed the drawer's opening gets its row.
    void whatStaysOpenKeepsCounting() {
        const qint64 b = bank(QStringLiteral("B"), 1, 0);
        const qint64 c = customer(QStringLiteral("Hana"), 0, 0);
        const qint64 s = supplier(QStringLiteral("Gulf"));
        const qint64 a = insert(QStringLiteral("INSERT INTO AccountsName (AccountName) VALUES ('Partner A')"));
        const qint64 other = insert(QStringLiteral("INSERT INTO AccountsName (AccountName) VALUES ('Partner B')"));
        sale(c, 1300);
        voucher(true, 1, c, 0, kPlaceholder, 1000);
        chequeVoucher(VoucherBook::Receipt, 1, c, QStringLiteral("R1"), 300);
        purchase(s, 500);
        voucher(false, 2, s, 0, kPlaceholder, 100);
        chequeVoucher(VoucherBook::Payment, 2, s, QStringLiteral("P1"), 200);
        voucher(true, 5, a, 0, kPlaceholder, 1000);
        voucher(false, 5, a, 0, kPlaceholder, 250.255);
        chequeVoucher(VoucherBook::Receipt, 5, a, QStringLiteral("R2"), 50);
        voucher(false, 5, other, 0, kPlaceholder, 75);
        card(c, QStringLiteral("0000001"), 400, 0);
        card(c, QStringLiteral("0000002"), 100, 1);

        const auto balances = [&] {
            return QStringList{CustomerBalance(c).toPlainText(),      MWBalance(s).toPlainText(),
                               BankBalance(b).toPlainText(),          CashDrawerBalance(db()).toPlainText(),
                               PartnerBalance(a).toPlainText(),       PartnerBalance(other).toPlainText(),
                               PartnerBalance(std::nullopt).toPlainText()};
        };
        const QStringList before = balances();
        QCOMPARE(before.at(3), QStringLiteral("1574.7450"));
        const QList<QStringList> cards = cardsInShop(c);
        QCOMPARE(cards.size(), 1);

        ClosePeriod(db());
        QCOMPARE(balances(), before);
        QCOMPARE(cardsInShop(c), cards);
        QCOMPARE(rows(QStringLiteral("Maint")), 1);
        QCOMPARE(rows(QStringLiteral("Sell_Computer")), 0);
        QCOMPARE(pairOf(QStringLiteral("CashDrawer"), 1).md, 1);
        QCOMPARE(pairOf(QStringLiteral("CashDrawer"), 1).rsd, 1574.745);
        // The partner's carried voucher names no bank and no drawer; the cheque's voucher stays.
        QCOMPARE(db().scalar(QStringLiteral("SELECT Amount FROM Receipt WHERE CustKind = 5 AND CustID = ? AND Detail = ?"),
                             {a, CarriedPartnerDetail()})
                     .toDouble(),
                 749.745);
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM Receipt WHERE CheckNo IN ('R1', 'R2')")).toInt(), 2);

        // Clearing the cheques after the close moves them as it would have before it.
        for (const auto& [book, number] : {std::pair{VoucherBook::Receipt, QStringLiteral("R1")},
                                           std::pair{VoucherBook::Payment, QStringLiteral("P1")},
                                           std::pair{VoucherBook::Receipt, QStringLiteral("R2")}})
            QCOMPARE(ClearCheque(db(), book, openCheque(book, number)), ClearOutcome::Cleared);
        QStringList cleared = before;
        cleared[2] = (Currency::fromDouble(300 - 200 + 50)).toPlainText();
        QCOMPARE(balances(), cleared);

        // A second close carries the same balances again.
        ClosePeriod(db());
        QCOMPARE(balances(), cleared);
        QCOMPARE(cardsInShop(c), cards);
    }

    // A failure at the last deletion rolls back every carry and every deletion.
    void failureLeavesThePeriod() {
        const qint64 c = customer(QStringLiteral("Hana"), 0, 0);
        sale(c, 1000);
        voucher(true, 1, c, 0, kPlaceholder, 400);
        drawer(1, 50);
        db().exec(QStringLiteral("CREATE TEMP TRIGGER stop_receipts BEFORE DELETE ON Receipt BEGIN "
                                 "SELECT RAISE(ABORT, 'disk refused'); END"));
        QVERIFY_THROWS_EXCEPTION(DbError, ClosePeriod(db()));
        QCOMPARE(pairOf(QStringLiteral("Customers"), c).md, 0);
        QCOMPARE(pairOf(QStringLiteral("CashDrawer"), 1).rsd, 50.0);
        QCOMPARE(rows(QStringLiteral("Sell_Computer")), 1);
        QCOMPARE(rows(QStringLiteral("Pays")) + rows(QStringLiteral("Receipt")), 1);
        QCOMPARE(CustomerBalance(c).toPlainText(), QStringLiteral("-600.0000"));
    }

    // The button: a declined backup lets the close go on and end the program; a backup that was
    // asked for and failed stops it; a failing close shows its error and the window stays.
    void button() {
        QTemporaryDir backups;
        session().CurrentStaffId = settingsMember(QStringLiteral("1"));
        const qint64 c = customer(QStringLiteral("Hana"), 0, 0);
        sale(c, 1000);
        SetupDriver ui;
        const auto openPage = [&](const QString& path) {
            SaveSetting(QStringLiteral("ORVA"), QStringLiteral("software"), QStringLiteral("FilePath"), path);
            ui.open();
            ui.press("ownerButton1");
        };

        // No to the close's own question: no backup question, nothing closed, nothing ends.
        openPage(backups.path() + u'/');
        tp->clear();
        tp->answers = {MsgAnswer::No};
        ui.press("ownerButton9");
        QCOMPARE(tp->messages.size(), 1);
        QCOMPARE(tp->last().buttons, MsgButtons::YesNo);
        QVERIFY2(tp->last().text.contains(QStringLiteral("حذف")) && tp->last().text.contains(QStringLiteral("ترحيل")),
                 qPrintable(tp->last().text));
        QCOMPARE(rows(QStringLiteral("Sell_Computer")), 1);
        QVERIFY(QDir(backups.path()).isEmpty());
        QVERIFY(tp->exits.isEmpty());
        ui.close();

        // Yes to the backup with no folder chosen: the backup fails, nothing is closed.
        tp->clear();
        openPage(QString());
        tp->answers = {MsgAnswer::Yes, MsgAnswer::Yes};
        ui.press("ownerButton9");
        QCOMPARE(rows(QStringLiteral("Sell_Computer")), 1);
        QVERIFY(tp->exits.isEmpty());
        ui.close();

        // A failing close: its error box, the window stays, nothing changed.
        tp->clear();
        db().exec(QStringLiteral("CREATE TEMP TRIGGER stop_sales BEFORE DELETE ON Sell_Computer BEGIN "
                                 "SELECT RAISE(ABORT, 'disk refused'); END"));
        openPage(backups.path() + u'/');
        tp->answers = {MsgAnswer::Yes, MsgAnswer::No};
        ui.press("ownerButton9");
        QCOMPARE(tp->last().title, QStringLiteral("Tirvana - Tirvex"));
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        QVERIFY(tp->exits.isEmpty());
        QVERIFY(ui.form->isVisible());
        QCOMPARE(rows(QStringLiteral("Sell_Computer")), 1);
        QCOMPARE(pairOf(QStringLiteral("Customers"), c).md, 0);
        db().exec(QStringLiteral("DROP TRIGGER stop_sales"));

        // Yes: the backup is made, the period closed, the restart message ends the program.
        tp->clear();
        tp->answers = {MsgAnswer::Yes, MsgAnswer::Yes};
        ui.press("ownerButton9");
        QCOMPARE(tp->texts().at(1), QStringLiteral("This operation will take a few minutes"));
        QVERIFY(tp->texts().contains(QStringLiteral("Backup data completed successfully")));
        QCOMPARE(tp->texts().last(), kRestart);
        QCOMPARE(tp->last().title, QStringLiteral("Tirvana - Registered"));
        QCOMPARE(tp->exits, QList<int>{0});
        QCOMPARE(rows(QStringLiteral("Sell_Computer")), 0);
        QCOMPARE(pairOf(QStringLiteral("Customers"), c).md, 2);
        QCOMPARE(pairOf(QStringLiteral("Customers"), c).rsd, 1000.0);
        // The backup holds the period as it was before the close.
        const QStringList copies = QDir(backups.path()).entryList({QStringLiteral("DATA*.htm")}, QDir::Files);
        QCOMPARE(copies.size(), 1);
        auto copy = Database::open(backups.filePath(copies.first()), folder->key());
        QCOMPARE(copy->scalar(QStringLiteral("SELECT count(*) FROM Sell_Computer")).toInt(), 1);
        ui.close();
    }

    // Killed at a random moment of the close: the next start finds either the whole period with
    // its old pairs or the closed one with every pair carried, never a mix.
    void killedMidway() {
        QRandomGenerator random(20261215);
        int sawOpen = 0, sawClosed = 0;
        for (int round = 0; round < 6; ++round) {
            TestFolder shop(true);
            std::vector<qint64> customers;
            {
                Transaction t(db());
                for (int i = 0; i < 1000; ++i) {
                    const qint64 c = customer(QStringLiteral("زبون %1").arg(i), 0, 0);
                    customers.push_back(c);
                    for (int k = 0; k < 10; ++k) {
                        sale(c, 100 + k);
                        voucher(true, 1, c, 0, kPlaceholder, 50);
                    }
                }
                t.commit();
            }
            session().DbConnection.reset();

            QProcess child;
            child.setProgram(QCoreApplication::applicationFilePath());
            child.setArguments({QStringLiteral("--child"), shop.path()});
            QSignalSpy finished(&child, &QProcess::finished);
            QTimer killer;
            killer.setSingleShot(true);
            connect(&killer, &QTimer::timeout, &child, &QProcess::kill);
            QByteArray out;
            connect(&child, &QProcess::readyReadStandardOutput, this, [&] {
                out += child.readAllStandardOutput();
                if (!killer.isActive() && out.contains("start")) killer.start(int(random.bounded(60)));
            });
            child.start();
            QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
            QVERIFY2(finished.wait(60000), "the child did not end");

            session().DbConnection = Database::open(databasePath(), shop.key());
            QCOMPARE(db().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
            const qint64 sales = rows(QStringLiteral("Sell_Computer"));
            const qint64 carried = db().scalar(QStringLiteral("SELECT count(*) FROM Customers WHERE MD = 2")).toLongLong();
            if (sales == 0) {
                ++sawClosed;
                QCOMPARE(carried, qint64(customers.size()));
                QCOMPARE(rows(QStringLiteral("Receipt")), 0);
            } else {
                ++sawOpen;
                QCOMPARE(sales, qint64(customers.size() * 10));
                QCOMPARE(carried, 0);
                QCOMPARE(rows(QStringLiteral("Receipt")), qint64(customers.size() * 10));
            }
        }
        qInfo("killed before the commit %d times, after it %d times", sawOpen, sawClosed);
    }
};

int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], "--child") == 0) {
        QCoreApplication app(argc, argv);
        return runChild(QString::fromLocal8Bit(argv[2]));
    }
    QApplication app(argc, argv);
    TestPeriodClose test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_period_close.moc"
