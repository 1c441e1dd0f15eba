#include <QSet>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlcipher/sqlite3.h>

#include "OlderSchema.h"
#include "StaffRows.h"
#include "TestFolder.h"
#include "TestPlatform.h"
#include "database/Database.h"
#include "core/ProgramFolder.h"
#include "database/SchemaUpgrade.h"
#include "core/Session.h"
#include "documents/TypedSerial.h"
#include "sales/SaleStore.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

const QString kKey = QStringLiteral("x'00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff'");

// A unit of the register as an older program left it, and the serial the shop sees after the upgrade.
struct OldUnit {
    const char* what;
    qint64 id;
    qint64 product;
    QString stored;
    QString shown;
};

void insertUnits(Database& db, const std::vector<OldUnit>& units) {
    Query insert = db.query(QStringLiteral("INSERT INTO Serial_Table (id, Comp_in_id, cmp_index, product_id, serial, BranchID, PicStatus) "
                                           "VALUES (?, 1, 1, ?, ?, 0, 0)"));
    for (const OldUnit& u : units) {
        insert.bindAll({u.id, u.product, u.stored});
        insert.exec();
    }
}

// What a shop of version 6 holds: blanks around serials, twins once trimmed within a product and across
// products, a serial beside the same one in another case, Unicode blanks, and serials no store would
// take when typed.
const std::vector<OldUnit>& versionSixUnits() {
    // Ids in order from 1: the test reads a unit back by its place in the list.
    static const std::vector<OldUnit> units{
        {"the first of two of one product", 1, 1, QStringLiteral(" Z1"), QStringLiteral("Z1")},
        {"its twin of the same product, past a mark another product holds", 2, 1, QStringLiteral("Z1 "), QStringLiteral("Z1 (3)")},
        {"a serial that looks like a mark, held as it is", 3, 5, QStringLiteral("z1 (2)"), QStringLiteral("z1 (2)")},
        {"the first of two of two products", 4, 2, QStringLiteral("Z2 "), QStringLiteral("Z2")},
        {"its twin of another product", 5, 3, QStringLiteral(" Z2"), QStringLiteral("Z2 (2)")},
        {"a trimmed serial beside its twins", 6, 1, QStringLiteral("Z3"), QStringLiteral("Z3")},
        {"its twin in another case", 7, 1, QStringLiteral(" z3"), QStringLiteral("z3 (2)")},
        {"a third twin, of another product", 8, 4, QStringLiteral(" Z3"), QStringLiteral("Z3 (3)")},
        {"no-break spaces around it", 9, 1, QStringLiteral("\u00a0NB1\u00a0"), QStringLiteral("NB1")},
        {"a line break inside", 10, 1, QStringLiteral(" L\nB "), QStringLiteral("L\nB")},
        {"120 characters", 11, 1, QStringLiteral(" ") + QString(120, u'W'), QString(120, u'W')},
        {"99 characters", 12, 2, QString(99, u'D'), QString(99, u'D')},
        {"its twin in another case, cut to fit the mark", 13, 3, QStringLiteral(" ") + QString(99, u'd'), QString(96, u'd') + QStringLiteral(" (2)")},
        {"an ideographic space alone", 14, 1, QStringLiteral("\u3000"), QString()},
        {"a clean serial", 15, 1, QStringLiteral("OK1"), QStringLiteral("OK1")},
        {"an unnumbered unit", 16, 1, QStringLiteral(""), QString()},
        {"right-to-left marks around it", 17, 1, QStringLiteral("\u200fRM1\u200f"), QStringLiteral("RM1")},
        {"a no-break space at an edge and a line break", 18, 1, QStringLiteral("\u00a0L\nC"), QStringLiteral("L\nC")},
        {"a mark inside, dropped", 19, 1, QStringLiteral("R\u200fM2 "), QStringLiteral("RM2")},
    };
    return units;
}

// The ids of the units the register finds for a product and a serial, as it looks them up.
QList<qint64> unitsFound(Database& db, qint64 product, const QString& serial) {
    QList<qint64> ids;
    Query q = db.query(QStringLiteral("SELECT id FROM Serial_Table WHERE product_id = ? AND serial = ? ORDER BY id"));
    q.bindAll({product, serial});
    while (q.next()) ids << q.toInt(0);
    return ids;
}

// Serials that stand for more than one unit, compared as the register compares them.
QStringList twinSerials(Database& db) {
    QStringList twins;
    QSet<QString> seen;
    Query q = db.query(QStringLiteral("SELECT serial FROM Serial_Table WHERE serial <> ''"));
    while (q.next()) {
        const QString key = TrimmedSerial(q.toText(0)).toCaseFolded();
        if (seen.contains(key)) twins << q.toText(0);
        seen.insert(key);
    }
    return twins;
}

// Runs the upgrade (up to `last`, else to the end) and gathers the ids of the units it rewrote.
int upgradeWritingUnits(Database& db, QSet<qint64>& written, int last = kSchemaVersion) {
    sqlite3_update_hook(
        db.handle(),
        [](void* seen, int op, const char*, const char* table, sqlite3_int64 rowid) {
            if (op == SQLITE_UPDATE && qstrcmp(table, "Serial_Table") == 0) static_cast<QSet<qint64>*>(seen)->insert(rowid);
        },
        &written);
    std::vector<SchemaStep> steps;
    for (const SchemaStep& step : schemaSteps())
        if (step.version <= last) steps.push_back(step);
    const int done = upgradeSchema(db, steps);
    sqlite3_update_hook(db.handle(), nullptr, nullptr);
    return done;
}

// Every column of every unit but its serial, and the other tables of the register, as they stand.
QStringList registerBesideSerials(Database& db) {
    QStringList rows;
    for (const char* sql : {"SELECT id, Comp_in_id, cmp_index, product_id, BranchID, PicStatus, Sell_id, ReBuyid, ReSellid, "
                            "Out_id FROM Serial_Table ORDER BY id",
                            "SELECT * FROM Serial_Moves ORDER BY id", "SELECT * FROM Serial_Stock ORDER BY product_id, BranchID"}) {
        Query q = db.query(QString::fromLatin1(sql));
        while (q.next()) {
            QStringList values;
            for (int c = 0; c < q.columnCount(); ++c) values << (q.isNull(c) ? QStringLiteral("NULL") : q.toText(c));
            rows << values.join(u'|');
        }
    }
    return rows;
}

}  // namespace

class TestSchemaUpgradeSerials : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::unique_ptr<Database> upgradedSix_;

    std::unique_ptr<Database> olderShop(const QString& name, int version) {
        const QString path = dir_.filePath(name);
        writeOlderDatabase(path, kKey, version);
        return Database::open(path, kKey);
    }

private slots:
    void initTestCase() {
        upgradedSix_ = olderShop(QStringLiteral("six.htm"), 6);
        insertUnits(*upgradedSix_, versionSixUnits());
        upgradeSchema(*upgradedSix_);
        QCOMPARE(upgradedSix_->userVersion(), kSchemaVersion);
    }

    // Each unit of a version-6 shop shows its serial trimmed, later twins marked, and the register finds
    // exactly that unit by the serial shown (typed as shown, or picked as stored where no store would
    // take it typed).
    void versionSixUnitReachableByItsShownSerial_data() {
        QTest::addColumn<qint64>("id");
        for (const OldUnit& u : versionSixUnits())
            QTest::newRow(u.what) << u.id;
    }
    void versionSixUnitReachableByItsShownSerial() {
        QFETCH(qint64, id);
        const OldUnit& unit = versionSixUnits()[size_t(id - 1)];
        const QString shown = upgradedSix_->scalar(QStringLiteral("SELECT serial FROM Serial_Table WHERE id = ?"), {id}).toString();
        QCOMPARE(shown, unit.shown);
        if (shown.isEmpty()) return;
        const QString typed = !SerialFault(TrimmedSerial(shown)) ? TrimmedSerial(shown) : shown;
        if (!SerialFault(TrimmedSerial(shown))) QCOMPARE(typed, shown);
        QCOMPARE(unitsFound(*upgradedSix_, unit.product, typed), QList<qint64>{id});
    }

    void versionSixKeepsNoTwin() {
        const QStringList twins = twinSerials(*upgradedSix_);
        QVERIFY2(twins.isEmpty(), qPrintable(twins.join(u',')));
        QCOMPARE(upgradedSix_->scalar(QStringLiteral("SELECT count(*) FROM (SELECT serial FROM Serial_Table WHERE serial <> '' "
                                                     "GROUP BY serial HAVING count(*) > 1)"))
                     .toInt(),
                 0);
    }

    // A shop already at version 7 with the twins that step left gets them told apart; a unit whose
    // serial stays keeps it beside a twin trimmed into it; nothing else of its register changes, and no
    // unit whose serial stays is written at all.
    void versionSevenTwinsToldApartAndNothingElse() {
        auto db = olderShop(QStringLiteral("seven.htm"), 7);
        db->execScript(QStringLiteral(
            "INSERT INTO Serial_Table (id, Comp_in_id, cmp_index, product_id, serial, BranchID, PicStatus, Sell_id) VALUES "
            "(1, 4, 1, 1, 'Y1', 0, 1, 7), (2, 4, 2, 1, 'Y1', 0, 0, NULL), (3, 5, 1, 2, 'y1', 3, 0, NULL), "
            "(4, 5, 2, 1, ' Y4', 0, 0, NULL), (5, 6, 1, 2, 'Y4', 0, 1, 8), (6, 6, 2, 1, 'KEEP', 0, 0, NULL), "
            "(7, 6, 3, 1, '', 3, 0, NULL), (8, 6, 4, 3, 'Y1 (2)', 0, 0, NULL);"
            "INSERT INTO Serial_Moves (unit_id, DocKind, DocId, Added, PicStatus_before, BranchID_before, BranchID_after) VALUES "
            "(1, 2, 7, 0, 0, 0, 0), (5, 2, 8, 0, 0, 0, 0);"
            "INSERT INTO Serial_Stock (product_id, BranchID, Units) VALUES (1, 0, 3), (1, 3, 1), (2, 3, 1);"));
        const QStringList before = registerBesideSerials(*db);

        QSet<qint64> written;
        QCOMPARE(upgradeWritingUnits(*db, written), kSchemaVersion - 7);

        QStringList serials;
        Query q = db->query(QStringLiteral("SELECT serial FROM Serial_Table ORDER BY id"));
        while (q.next()) serials << q.toText(0);
        QCOMPARE(serials, (QStringList{"Y1", "Y1 (3)", "y1 (4)", "Y4 (2)", "Y4", "KEEP", "", "Y1 (2)"}));
        QCOMPARE(written, (QSet<qint64>{2, 3, 4}));
        QCOMPARE(registerBesideSerials(*db), before);
        QVERIFY(twinSerials(*db).isEmpty());
    }

    // A shop already at version 8 holds serials that step kept untrimmed (a Unicode blank or a mark at an
    // edge beside a line break, or overlong) or trimmed by the old rule alone (marks around): step 9
    // trims every one by the one rule, keeping its other characters, tells the twins this makes apart,
    // and writes no other row.
    void versionEightSerialsTrimmedByTheOneRule() {
        auto db = olderShop(QStringLiteral("eight.htm"), 8);
        db->execScript(QStringLiteral(
            "INSERT INTO Serial_Table (id, Comp_in_id, cmp_index, product_id, serial, BranchID, PicStatus) VALUES "
            "(1, 1, 1, 1, 'R1', 0, 0), (2, 1, 2, 1, char(8207) || 'R1' || char(8207), 0, 0), "
            "(3, 1, 3, 1, char(160) || 'L' || char(10) || 'B', 0, 0), (4, 1, 4, 2, char(65279) || 'OK', 0, 1), "
            "(5, 1, 5, 2, 'A' || char(8207) || 'B', 0, 0), (6, 1, 6, 2, char(160) || printf('%.120c', 'W'), 0, 0), "
            "(7, 1, 7, 1, 'KEEP', 0, 0), (8, 1, 8, 3, char(8294) || 'r1 ' || char(8297), 3, 0), (9, 1, 9, 1, '', 0, 0);"));
        const QStringList before = registerBesideSerials(*db);
        QSet<qint64> written;
        QCOMPARE(upgradeWritingUnits(*db, written, 9), 1);
        QCOMPARE(db->userVersion(), 9);

        QStringList serials;
        Query q = db->query(QStringLiteral("SELECT serial FROM Serial_Table ORDER BY id"));
        while (q.next()) serials << q.toText(0);
        QCOMPARE(serials, (QStringList{"R1", "R1 (2)", "L\nB", "OK", QStringLiteral("A\u200fB"), QString(120, u'W'), "KEEP",
                                       "r1 (3)", ""}));
        QCOMPARE(written, (QSet<qint64>{2, 3, 4, 6, 8}));
        QCOMPARE(registerBesideSerials(*db), before);
        QVERIFY(twinSerials(*db).isEmpty());
    }

    // A shop at version 8 or 9 whose serials hold a direction or zero-width mark inside, or a blank at an
    // edge: the upgrade drops them as from a typed serial; a unit whose serial stays keeps it beside a
    // twin changed into it, which takes the mark; and a sale typing the serial the shop sees takes the
    // unit it names. Only the rows that change are written.
    void serialsFoundByTheTextShown_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<QStringList>("stored");  // the units of one product in the hall, ids from 1
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("typed");  // on the sale
        QTest::addColumn<qint64>("sold");    // the unit the sale takes
        for (int version : {8, 9}) {
            const auto row = [version](const char* what) -> QTestData& {
                return QTest::addRow("%s, version %d", what, version) << version;
            };
            row("a right-to-left mark inside") << QStringList{"R\u200f1"} << QStringList{"R1"} << "R1" << qint64(1);
            row("a zero-width space inside") << QStringList{"R\u200b1"} << QStringList{"R1"} << "R1" << qint64(1);
            row("beside an unnumbered unit") << QStringList{"", "R\u200b1"} << QStringList{"", "R1"} << "R1" << qint64(2);
            row("a clean unit beside one trimmed into it") << QStringList{" Z1 ", "Z1"} << QStringList{"Z1 (2)", "Z1"}
                                                           << "Z1" << qint64(2);
            row("the trimmed twin answers to its mark") << QStringList{" Z1 ", "Z1"} << QStringList{"Z1 (2)", "Z1"}
                                                        << "Z1 (2)" << qint64(1);
            row("a clean unit beside a mark inside") << QStringList{"Z\u200b1", "z1"} << QStringList{"Z1 (2)", "z1"}
                                                     << "Z1" << qint64(2);
            row("the older of two changed twins keeps") << QStringList{"\u200fP1 ", "P\u200d1"} << QStringList{"P1", "P1 (2)"}
                                                        << "P1" << qint64(1);
        }
    }
    void serialsFoundByTheTextShown() {
        QFETCH(int, version);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, shown);
        QFETCH(QString, typed);
        QFETCH(qint64, sold);
        ScopedTestPlatform platform;
        TestFolder shop(false);
        QFile::remove(databasePath());
        writeOlderDatabase(databasePath(), shop.key(), version);
        QSet<qint64> written;
        {
            auto older = Database::open(databasePath(), shop.key());
            Query insert = older->query(QStringLiteral("INSERT INTO Serial_Table (id, Comp_in_id, cmp_index, product_id, serial, "
                                                       "BranchID, PicStatus) VALUES (?, 1, ?, 1, ?, 0, 0)"));
            for (int i = 0; i < stored.size(); ++i) insert.bindAll({i + 1, i + 1, stored[i]}).exec();
            QCOMPARE(upgradeWritingUnits(*older, written), kSchemaVersion - version);
        }
        session().DbConnection = Database::open(databasePath(), shop.key());
        QStringList serials;
        QSet<qint64> changed;
        Query q = db().query(QStringLiteral("SELECT id, serial FROM Serial_Table ORDER BY id"));
        while (q.next()) {
            serials << q.toText(1);
            if (q.toText(1) != stored[int(q.toInt(0) - 1)]) changed << q.toInt(0);
        }
        QCOMPARE(serials, shown);
        QCOMPARE(written, changed);
        QVERIFY(twinSerials(db()).isEmpty());

        const qint64 staff = addStaff(QStringLiteral("seller"), QString(), true);
        setRights(staff, grantAllBut({}));
        session().CurrentStaffId = staff;
        db().exec(QStringLiteral("INSERT INTO Products_Group (Groupt) VALUES ('G')"));
        db().exec(QStringLiteral("INSERT INTO Products (id, Group_id, Product, Available, Buying_Value, Selling_Value, schk, ExpChk) "
                                 "VALUES (1, ?, 'Laptop', ?, 100, 150, 0, 0)"),
                  {db().lastInsertId(), stored.size()});
        db().exec(QStringLiteral("INSERT INTO Customers (Name, Active, MD, RSD) VALUES ('C', 1, 1, 0)"));
        SaleInvoice sale;
        sale.staffId = staff;
        sale.header.customerId = db().lastInsertId();
        sale.header.customerName = QStringLiteral("C");
        sale.header.saleDate = sale.header.dueDate = QDate(2026, 12, 2);
        sale.header.payKind = SalePayKind::Credit;
        SaleLine line;
        line.productId = 1;
        line.quantity = 1;
        line.price = line.total = Currency::fromDouble(150);
        line.serials = QStringList{typed};
        sale.lines.push_back(line);
        sale.header.total = sale.header.net = line.total;
        const SaleSaveResult r = SaleStore(db()).save(sale);
        QVERIFY2(r.outcome == SaleSaveOutcome::Saved, qPrintable(r.error + platform->texts().join(u'\n')));
        QCOMPARE(db().scalar(QStringLiteral("SELECT group_concat(id) FROM Serial_Table WHERE PicStatus = 1 AND Sell_id = ?"),
                             {r.invoiceId})
                     .toString(),
                 QString::number(sold));
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM Serial_Table")).toInt(), stored.size());
    }

    // The count of a product's units in stock at a place and the look for an unnumbered one there are
    // served by the index alone, whatever the product's other units.
    void placeLookUpsUseTheIndex_data() {
        QTest::addColumn<QString>("sql");
        QTest::newRow("units in stock at a place")
            << "SELECT count(*) FROM Serial_Table WHERE product_id = 1 AND PicStatus = 0 AND BranchID = 3";
        QTest::newRow("an unnumbered unit at a place")
            << "SELECT id FROM Serial_Table WHERE product_id = 1 AND serial = '' AND PicStatus = 0 AND BranchID = 3 "
               "ORDER BY id LIMIT 1";
    }
    void placeLookUpsUseTheIndex() {
        QFETCH(QString, sql);
        QStringList plan;
        Query q = upgradedSix_->query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        while (q.next()) plan << q.toText(3);
        QVERIFY2(plan.size() == 1 && plan[0].contains(QLatin1String("COVERING INDEX ix_Serial_Table_product_state_place_serial")) &&
                     plan[0].contains(QLatin1String("BranchID=")),
                 qPrintable(plan.join(u'\n')));
    }
};

QTEST_MAIN(TestSchemaUpgradeSerials)
#include "test_schema_upgrade_serials.moc"
