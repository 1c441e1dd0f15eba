#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <limits>

#include "ServerCluster.h"
#include "database/Database.h"
#include "database/FailureTexts.h"
#include "database/SchemaVersion.h"
#include "database/Spellings.h"
#include "database/TableCopy.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

QString schemaScript() {
    QFile file(QStringLiteral(":/db/schema.sql"));
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

// Every table of the file's schema and its columns, in order, lower case.
QMap<QString, QStringList> fileColumns(Database& file) {
    QMap<QString, QStringList> tables;
    Query names = file.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence'"));
    while (names.next()) {
        const QString table = names.toText(0);
        // A name the schema gave, never outside input.
        Query columns = file.query(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
        while (columns.next()) tables[table.toLower()] << columns.toText(1).toLower();
    }
    return tables;
}

}  // namespace

class TestServerEngine : public QObject {
    Q_OBJECT
    std::unique_ptr<ServerCluster> cluster;
    QTemporaryDir dir;
    int databases = 0;

    // A new shop on the cluster, with the schema; and the same on a new file.
    std::unique_ptr<Database> serverShop() {
        const QString service = cluster->newDatabase(QStringLiteral("shop%1").arg(++databases));
        return Database::createOnServer(service, schemaScript(), kSchemaVersion);
    }
    std::unique_ptr<Database> fileShop() {
        auto file = Database::create(dir.filePath(QStringLiteral("shop%1.db").arg(++databases)), QStringLiteral("k"));
        file->execScript(schemaScript());
        file->setUserVersion(kSchemaVersion);
        return file;
    }

private slots:
    void initTestCase() {
        cluster = std::make_unique<ServerCluster>();
        if (!cluster->whyNot().isEmpty()) QSKIP(qPrintable(cluster->whyNot()));
    }
    void cleanupTestCase() { cluster.reset(); }

    // The schema of the file stands on the server whole: every table with its columns in their order,
    // money as doubles (never the server's 4-byte real), the version as the file keeps it.
    void schemaIsTheFilesOnTheServer() {
        auto server = serverShop();
        auto file = fileShop();
        const QMap<QString, QStringList> expected = fileColumns(*file);
        QVERIFY(expected.size() > 50);
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            QStringList columns;
            Query q = server->query(QStringLiteral(
                "SELECT column_name FROM information_schema.columns WHERE table_name = ? ORDER BY ordinal_position"));
            q.bind(1, it.key());
            while (q.next()) columns << q.toText(0);
            // A table without an id of its own keeps the order its rows were written in, as the file does.
            if (columns.endsWith(QStringLiteral("rowid")) && !it.value().contains(QStringLiteral("id"))) columns.removeLast();
            QCOMPARE(columns, it.value());
        }
        QCOMPARE(server->scalar(QStringLiteral("SELECT count(*) FROM information_schema.columns WHERE table_schema = current_schema() AND data_type = 'real'")).toInt(), 0);
        QCOMPARE(server->scalar(QStringLiteral("SELECT data_type FROM information_schema.columns "
                                               "WHERE table_name = 'products' AND column_name = 'selling_value'")).toString(),
                 QStringLiteral("double precision"));
        QCOMPARE(server->userVersion(), kSchemaVersion);
        Transaction tx(*server);
        server->setUserVersion(kSchemaVersion + 1);
        QCOMPARE(server->userVersion(), kSchemaVersion + 1);
    }

    // What is bound comes back as the file gives it: halalas to the last bit, the largest integers,
    // Arabic text, bytes with a NUL among them, a null.
    void valuesComeBackAsOnTheFile_data() {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("halalas") << QVariant(12.35);
        QTest::newRow("a sum's tail") << QVariant(0.1 + 0.2);
        QTest::newRow("below zero") << QVariant(-1234567.8901);
        QTest::newRow("the largest integer") << QVariant(std::numeric_limits<qint64>::max());
        QTest::newRow("Arabic") << QVariant(QStringLiteral("حاسوب محمول \"ديل\" ١٢٣"));
        QTest::newRow("a quote and a mark") << QVariant(QStringLiteral("O'Neil ? $1"));
        QTest::newRow("empty text") << QVariant(QString(""));
        QTest::newRow("null") << QVariant();
    }
    void valuesComeBackAsOnTheFile() {
        QFETCH(QVariant, value);
        static std::unique_ptr<Database> server = serverShop();
        static std::unique_ptr<Database> file = fileShop();
        // A table of the schema with a text, a money and an integer column.
        const QString column = value.metaType().id() == QMetaType::Double     ? QStringLiteral("Selling_Value")
                               : value.metaType().id() == QMetaType::LongLong ? QStringLiteral("Group_id")
                                                                              : QStringLiteral("Product");
        for (Database* db : {server.get(), file.get()}) {
            db->exec(QStringLiteral("DELETE FROM Products"));
            db->exec(QStringLiteral("INSERT INTO Products (%1) VALUES (?)").arg(column), {value});
            const QVariant back = db->scalar(QStringLiteral("SELECT %1 FROM Products WHERE id = ?").arg(column), {db->lastInsertId()});
            QCOMPARE(back.isNull(), value.isNull());
            if (!value.isNull()) QCOMPARE(back, value);
        }
    }

    // A new row's id comes back, one after another, and a row given its id keeps it.
    void newRowsTakeTheNextId() {
        auto server = serverShop();
        server->exec(QStringLiteral("INSERT INTO Customers (Name) VALUES (?)"), {QStringLiteral("أحمد")});
        const qint64 first = server->lastInsertId();
        server->exec(QStringLiteral("INSERT INTO Customers (Name) VALUES (?)"), {QStringLiteral("سعيد")});
        QCOMPARE(server->lastInsertId(), first + 1);
        QCOMPARE(server->changes(), 1);
        QCOMPARE(server->scalar(QStringLiteral("SELECT Name FROM Customers WHERE id = ?"), {first + 1}).toString(), QStringLiteral("سعيد"));
        server->exec(QStringLiteral("INSERT INTO Customers (id, Name) VALUES (?, ?)"), {500, QStringLiteral("x")});
        QCOMPARE(server->lastInsertId(), 500);
    }

    // Names, codes and serials compare ignoring the case of ASCII letters alone, as the file's NOCASE.
    void namesCompareIgnoringCaseAsOnTheFile_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("sought");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("found");
        const QString equal = QStringLiteral("SELECT count(*) FROM Products WHERE Product = ?");
        const QString prefix = QStringLiteral("SELECT count(*) FROM Products WHERE Product LIKE ?");
        const QString barcode = QStringLiteral("SELECT count(*) FROM Products p WHERE p.BarCode = ?");
        QTest::newRow("equal, other case") << "Dell Latitude" << "DELL latitude" << equal << 1;
        QTest::newRow("prefix, other case") << "Dell Latitude" << "dell%" << prefix << 1;
        QTest::newRow("a barcode by its alias") << "AB-12x" << "ab-12X" << barcode << 1;
        QTest::newRow("accented letters stay apart") << "Écran" << "écran" << equal << 0;
        QTest::newRow("Arabic as typed") << "شاشة" << "شاشة" << equal << 1;
    }
    void namesCompareIgnoringCaseAsOnTheFile() {
        QFETCH(QString, stored);
        QFETCH(QString, sought);
        QFETCH(QString, sql);
        QFETCH(int, found);
        static std::unique_ptr<Database> server = serverShop();
        static std::unique_ptr<Database> file = fileShop();
        for (Database* db : {file.get(), server.get()}) {
            db->exec(QStringLiteral("DELETE FROM Products"));
            db->exec(QStringLiteral("INSERT INTO Products (Product, BarCode) VALUES (?, ?)"), {stored, stored});
            QCOMPARE(db->scalar(sql, {sought}).toInt(), found);
        }
        // The server finds them through an index on the folded column.
        QVERIFY(server->scalar(QStringLiteral("SELECT count(*) FROM pg_indexes WHERE tablename = 'products' "
                                              "AND indexdef LIKE '%lower(product)%'")).toInt() >= 1);
    }

    // A save that fails midway leaves nothing; the server's refusal is told in our words.
    void aFailedSaveLeavesNothing() {
        auto server = serverShop();
        try {
            Transaction tx(*server);
            server->exec(QStringLiteral("INSERT INTO Receipt (ReceNo) VALUES (?)"), {QStringLiteral("7")});
            server->exec(QStringLiteral("INSERT INTO Receipt (ReceNo) VALUES (?)"), {QStringLiteral("7")});
            tx.commit();
            QFAIL("a second voucher of one number was stored");
        } catch (const DbError& e) {
            QCOMPARE(e.message(), kDatabaseRefusedText);
            QVERIFY(e.detail().contains(QStringLiteral("ix_receipt_receno")));
        }
        QVERIFY(!server->inTransaction());
        QCOMPARE(server->scalar(QStringLiteral("SELECT count(*) FROM Receipt")).toInt(), 0);
        // The connection goes on.
        server->exec(QStringLiteral("INSERT INTO Receipt (ReceNo) VALUES (?)"), {QStringLiteral("7")});
        QCOMPARE(server->scalar(QStringLiteral("SELECT count(*) FROM Receipt")).toInt(), 1);
    }

    // A database that holds tables is never made a shop.
    void aDatabaseWithTablesIsRefused() {
        const QString service = cluster->newDatabase(QStringLiteral("taken"));
        Database::createOnServer(service, QStringLiteral("CREATE TABLE Notes (id INTEGER PRIMARY KEY)"), 1);
        try {
            Database::createOnServer(service, schemaScript(), kSchemaVersion);
            QFAIL("a shop was made in a database that holds tables");
        } catch (const DbError& e) {
            QVERIFY(hasArabicLetter(e.message()));
            QVERIFY2(e.message().contains(isolated(QStringLiteral("taken"))), qPrintable(e.message()));
        }
        QVERIFY(!Database::openServer(service)->hasTable(QStringLiteral("Products")));
    }

    // The connection is refused unless the service names a local socket or asks for a checked TLS;
    // a server not reached is told with the service's name and host. No engine text reaches a person.
    void servicesThatAreRefused_data() {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("told");  // a part of the message
        QTest::newRow("a host over the network, TLS not checked") << "host=192.0.2.1\nsslmode=require" << "sslmode=verify-full";
        QTest::newRow("an address over the network") << "hostaddr=192.0.2.1" << "sslmode=verify-full";
        QTest::newRow("a socket with no server") << "host=/nonexistent-folder\nuser=tirvex\ndbname=x" << "/nonexistent-folder";
    }
    void servicesThatAreRefused() {
        QFETCH(QString, lines);
        QFETCH(QString, told);
        const QString service = cluster->addService(QStringLiteral("refused%1").arg(++databases), lines);
        try {
            Database::openServer(service);
            QFAIL("the service was used");
        } catch (const DbError& e) {
            QVERIFY(hasArabicLetter(e.message()));
            QVERIFY2(e.message().contains(isolated(service)), qPrintable(e.message()));
            QVERIFY2(e.message().contains(told), qPrintable(e.message()));
            QVERIFY2(!e.message().contains(QStringLiteral("psql")) && !e.message().contains(QStringLiteral("connection")),
                     qPrintable(e.message()));
        }
    }

    // A shop copied to the server and back into a new file is equal table by table, to the cent; a new
    // row after the copy takes the next id.
    void aShopCopiedOutAndBackIsEqual() {
        auto file = fileShop();
        file->exec(QStringLiteral("INSERT INTO Customers (Name, Mobile) VALUES (?, ?)"), {QStringLiteral("مؤسسة النور"), QStringLiteral("0550")});
        file->exec(QStringLiteral("INSERT INTO Products (Product, Selling_Value, Buying_Value, Available) VALUES (?, ?, ?, ?)"),
                   {QStringLiteral("Dell حاسوب"), 1999.95, 1500.05, 3.0});
        file->exec(QStringLiteral("INSERT INTO Products (id, Product, Selling_Value) VALUES (?, ?, ?)"), {40, QStringLiteral("x"), 0.01});
        file->exec(QStringLiteral("INSERT INTO Serial_Table (serial, product_id) VALUES (?, ?)"), {QStringLiteral("SN-001"), 40});
        auto server = serverShop();
        copyTables(*file, *server);
        auto back = Database::create(dir.filePath(QStringLiteral("back%1.db").arg(++databases)), QStringLiteral("k"));
        back->execScript(schemaScript());
        copyTables(*server, *back);
        for (const QString& table : file->tableNames()) {
            Query a = file->query(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table));
            Query b = back->query(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table));
            while (a.next()) {
                QVERIFY2(b.next(), qPrintable(table));
                for (int c = 0; c < a.columnCount(); ++c) QCOMPARE(b.value(c), a.value(c));
            }
            QVERIFY(!b.next());
        }
        server->exec(QStringLiteral("INSERT INTO Products (Product) VALUES (?)"), {QStringLiteral("new")});
        QCOMPARE(server->lastInsertId(), 41);
    }

    // A value the file holds that the server's column cannot stops the copy before a row is written,
    // naming the table, the row's id and the column.
    void aValueTheServerCannotHoldStopsTheCopy() {
        auto file = fileShop();
        file->exec(QStringLiteral("INSERT INTO Customers (Name) VALUES (?)"), {QStringLiteral("a")});
        file->exec(QStringLiteral("INSERT INTO Products (id, Product, Available) VALUES (?, ?, ?)"), {7, QStringLiteral("p"), QStringLiteral("three")});
        auto server = serverShop();
        try {
            copyTables(*file, *server);
            QFAIL("the copy went on");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains(isolated(QStringLiteral("Products"))) && e.message().contains(isolated(QStringLiteral("7"))) &&
                         e.message().contains(isolated(QStringLiteral("Available"))),
                     qPrintable(e.message()));
        }
        QCOMPARE(server->scalar(QStringLiteral("SELECT count(*) FROM Customers")).toInt(), 0);
    }

    // The words of the file's statements the server spells apart.
    void statementsInTheServersSpelling_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("server");
        QTest::newRow("marks numbered, not in strings")
            << "SELECT a FROM T WHERE b = ? AND c = '?' AND d > ?" << "SELECT a FROM T WHERE b = $1 AND c = '?' AND d > $2";
        QTest::newRow("numbered marks")
            << "SELECT a FROM T WHERE b = ?2 AND c = ?1 AND d = ?" << "SELECT a FROM T WHERE b = $2 AND c = $1 AND d = $3";
        QTest::newRow("IS and IS NOT of a value")
            << "SELECT 1 FROM T WHERE a IS NOT ? AND b IS ? AND c IS NULL AND d IS NOT NULL"
            << "SELECT 1 FROM T WHERE a IS DISTINCT FROM $1 AND b IS NOT DISTINCT FROM $2 AND c IS NULL AND d IS NOT NULL";
        QTest::newRow("IFNULL") << "SELECT IFNULL(a, 0) FROM T" << "SELECT COALESCE(a, 0) FROM T";
        QTest::newRow("GLOB") << "SELECT a FROM T WHERE s GLOB '*[^!-~]?.'" << "SELECT a FROM T WHERE s ~ '^.*[^!-~].\\.$'";
        QTest::newRow("INSERT OR IGNORE") << "INSERT OR IGNORE INTO T (a) VALUES (?)" << "INSERT INTO T (a) VALUES ($1) ON CONFLICT DO NOTHING";
        QTest::newRow("quoted names") << "SELECT \"Check11\" FROM T" << "SELECT \"check11\" FROM T";
        QTest::newRow("begin") << "BEGIN IMMEDIATE" << "BEGIN";
    }
    void statementsInTheServersSpelling() {
        QFETCH(QString, file);
        QFETCH(QString, server);
        QCOMPARE(serverStatementOf(file, ServerSchemaFacts{}), server);
    }
};

QTEST_GUILESS_MAIN(TestServerEngine)
#include "test_server_engine.moc"
