#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QSettings>

#include "TestFolder.h"
#include "TinyHttpServer.h"
#include "TestPlatform.h"
#include "core/HexUtf8.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "core/WebExchange.h"

using namespace tirvex;
using namespace tirvex::test;


class TestWebExchange : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;

    void setBase(const QString& base) {
        QSettings s(settingsPath(), QSettings::IniFormat);
        s.setValue("Exchange/BaseAddress", base);
    }

private slots:
    void init() {
        folder = std::make_unique<TestFolder>();
        session().WebExchangeKey = QStringLiteral("k3y");
    }
    void cleanup() { folder.reset(); }

    void keyIsStableHexOfCompany() {
        const QString a = computeWebExchangeKey(QStringLiteral("متجر الحاسب"));
        QCOMPARE(a.size(), 32);
        QVERIFY(QRegularExpression("^[0-9a-f]{32}$").match(a).hasMatch());
        QCOMPARE(computeWebExchangeKey(QStringLiteral("متجر الحاسب")), a);
        QVERIFY(computeWebExchangeKey(QStringLiteral("other")) != a);
        db().exec("UPDATE Setup SET Company = ? WHERE id = 1", {QStringLiteral("متجر الحاسب")});
        QCOMPARE(webExchangeKeyFromSetup(), a);
        db().exec("DELETE FROM Setup");
        QCOMPARE(webExchangeKeyFromSetup(), QString());
    }

    void productLayoutByteForByte() {
        const QList<ExchangeRecord> records{{{"id", 7}, {"Product", "abc"}, {"BarCode", QVariant()},
                                             {"Available", 0.0}, {"Name16", "0123456789abcdef"},
                                             {"Name17", "0123456789abcdefg"}}};
        const QByteArray file = buildExchangeFile(ExchangeKind::Products, records);
        const QByteArray expected =
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n"
            "<Store_Data>\r\n"
            "<Component>\r\n"
            "<id>37\r\n</id>\r\n"
            "<Product>61 62 63\r\n</Product>\r\n"
            "<BarCode>0</BarCode>\r\n"
            "<Available>30\r\n</Available>\r\n"
            "<Name16>30 31 32 33 34 35 36 37  38 39 61 62 63 64 65 66\r\n</Name16>\r\n"
            "<Name17>30 31 32 33 34 35 36 37  38 39 61 62 63 64 65 66\r\n67\r\n</Name17>\r\n"
            "</Component>\r\n"
            "</Store_Data>\r\n";
        QCOMPARE(file, expected);
    }

    void emptyMarksPerKind() {
        const ExchangeRecord record{{"Name", QStringLiteral("سعيد")}, {"Fax", QString()}};
        const QByteArray customers = buildExchangeFile(ExchangeKind::Customers, {record});
        QVERIFY(customers.contains("<Fax>6e 6f 6e 65\r\n</Fax>\r\n"));
        QVERIFY(customers.contains("<Name>d8 b3 d8 b9 d9 8a d8 af\r\n</Name>"));
        QVERIFY(customers.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n<Customer_Data>\r\n<details>\r\n"));
        QVERIFY(buildExchangeFile(ExchangeKind::Suppliers, {record}).contains("<Supplier_Data>\r\n<details>"));
        QVERIFY(buildExchangeFile(ExchangeKind::Groups, {record}).contains("<Fax>0</Fax>"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, buildExchangeFile(ExchangeKind::Transfers, {record}));
    }

    void roundTripEveryKind_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("products") << int(ExchangeKind::Products);
        QTest::newRow("groups") << int(ExchangeKind::Groups);
        QTest::newRow("customers") << int(ExchangeKind::Customers);
        QTest::newRow("suppliers") << int(ExchangeKind::Suppliers);
        QTest::newRow("transfers") << int(ExchangeKind::Transfers);
    }
    void roundTripEveryKind() {
        QFETCH(int, kind);
        const ExchangeKindInfo& info = exchangeKind(ExchangeKind(kind));
        ExchangeRecord record;
        for (int i = 0; i < info.readElements.size(); ++i)
            record.append({info.readElements[i], i == 1 ? QVariant(QStringLiteral("قرص صلب 1TB & <x>")) : QVariant(i * 1.5)});
        const ExchangeDownload d = parseExchangeFile(ExchangeKind(kind), buildExchangeFile(ExchangeKind(kind), {record, record}));
        QCOMPARE(int(d.outcome), int(ExchangeDownload::Outcome::Listed));
        QCOMPARE(d.rows.size(), 2);
        QCOMPARE(d.rows[1].size(), info.gridColumns);
        QCOMPARE(d.rows[1][0], QStringLiteral("2"));
        QCOMPARE(d.rows[0][2], QStringLiteral("قرص صلب 1TB & <x>"));
        QCOMPARE(d.rows[0][1], QStringLiteral("0"));
        if (info.readElements.size() > 2) QCOMPARE(d.rows[0][3], QStringLiteral("3"));
    }

    void readerDecisions() {
        // A bare "0" (an empty value) reads as empty; "Schk" is found for the service flag.
        const QByteArray body = "<?xml version=\"1.0\"?><Store_Data><Component><id>31\r\n</id><Product>61</Product>"
                                "<BarCode>0</BarCode><Schk>31</Schk></Component></Store_Data>";
        const ExchangeDownload d = parseExchangeFile(ExchangeKind::Products, body);
        QCOMPARE(d.rows.size(), 1);
        QCOMPARE(d.rows[0][1], QStringLiteral("1"));
        QCOMPARE(d.rows[0][3], QStringLiteral("a"));
        QCOMPARE(d.rows[0][10], QString());
        QCOMPARE(d.rows[0][17], QStringLiteral("1"));
        // Other root or record names list nothing; a DTD is refused; broken XML reports why.
        QCOMPARE(parseExchangeFile(ExchangeKind::Products, "<Other><Component/></Other>").rows.size(), 0);
        QCOMPARE(int(parseExchangeFile(ExchangeKind::Customers, "<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
                                                                "<Customer_Data><details><Name>&e;</Name></details></Customer_Data>")
                         .outcome),
                 int(ExchangeDownload::Outcome::ParseError));
        const ExchangeDownload broken = parseExchangeFile(ExchangeKind::Groups, "<Store_Data><Component>");
        QCOMPARE(int(broken.outcome), int(ExchangeDownload::Outcome::ParseError));
        QVERIFY(!broken.reason.isEmpty());
        // A value that is not hex: early in the first product record it ends the download,
        // later it leaves the cell empty and the listing goes on.
        const QByteArray early = "<Store_Data><Component><id>zz</id></Component></Store_Data>";
        QCOMPARE(int(parseExchangeFile(ExchangeKind::Products, early).outcome), int(ExchangeDownload::Outcome::DecodeError));
        const QByteArray late = "<Store_Data><Component><ExpDate>zz</ExpDate><OrderLimit>35</OrderLimit></Component>"
                                "<Component><id>zz</id></Component></Store_Data>";
        const ExchangeDownload lenient = parseExchangeFile(ExchangeKind::Products, late);
        QCOMPARE(int(lenient.outcome), int(ExchangeDownload::Outcome::Listed));
        QCOMPARE(lenient.rows.size(), 2);
        QCOMPARE(lenient.rows[0][16], QStringLiteral("5"));
    }

    void tableRecordsInColumnOrder() {
        db().exec("INSERT INTO Products_Group (Groupt) VALUES (?)", {QStringLiteral("شاشات")});
        const qint64 id = db().lastInsertId();
        const auto records = tableRecords(ExchangeKind::Groups, {id, 999999});
        QCOMPARE(records.size(), 1);  // a listed id whose row is gone is left out
        QCOMPARE(records[0].size(), 2);
        QCOMPARE(records[0][0].name, QStringLiteral("id"));
        QCOMPARE(records[0][1].name, QStringLiteral("Groupt"));
    }

    void exportDialog() {
        ScopedTestPlatform platform;
        QTemporaryDir dir;
        const auto records = [] { return QList<ExchangeRecord>{{{"id", 1}, {"Groupt", "x"}}}; };
        QVERIFY(!exportExchangeFile(ExchangeKind::Groups, records));  // cancelled: nothing written
        QCOMPARE(platform->dialogs.last().title, QStringLiteral("Save XML File"));
        QCOMPARE(platform->dialogs.last().proposedName, QStringLiteral("k3y_groups.xml"));
        platform->chosenPaths = {dir.filePath("g.xml")};
        QVERIFY(exportExchangeFile(ExchangeKind::Groups, records));
        QFile f(dir.filePath("g.xml"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), buildExchangeFile(ExchangeKind::Groups, records()));
        platform->chosenPaths = {dir.filePath("missing/folder/g.xml")};
        QVERIFY(!exportExchangeFile(ExchangeKind::Groups, records));
        QCOMPARE(platform->last().title, QStringLiteral("Quellora - Dravik"));
        QCOMPARE(platform->last().icon, MsgIcon::Critical);
    }

    void downloadAnswers_data() {
        QTest::addColumn<QByteArray>("response");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("rows");
        const QByteArray good = buildExchangeFile(ExchangeKind::Groups, {{{"id", 1}, {"Groupt", "a"}}});
        QTest::newRow("false") << TinyHttpServer::http(200, "false") << int(ExchangeDownload::Outcome::Empty) << 0;
        QTest::newRow("False is not false") << TinyHttpServer::http(200, "False") << int(ExchangeDownload::Outcome::ParseError) << 0;
        QTest::newRow("HTTP Error") << TinyHttpServer::http(200, "xx HTTP Error 404") << int(ExchangeDownload::Outcome::Ignored) << 0;
        QTest::newRow("status 404") << TinyHttpServer::http(404, good) << int(ExchangeDownload::Outcome::Ignored) << 0;
        QTest::newRow("not xml") << TinyHttpServer::http(200, "<html") << int(ExchangeDownload::Outcome::ParseError) << 0;
        QTest::newRow("good file") << TinyHttpServer::http(200, good) << int(ExchangeDownload::Outcome::Listed) << 1;
    }
    void downloadAnswers() {
        QFETCH(QByteArray, response);
        QFETCH(int, outcome);
        QFETCH(int, rows);
        TinyHttpServer server;
        server.response = response;
        setBase(server.base());
        const ExchangeDownload d = downloadExchangeFile(ExchangeKind::Groups);
        QCOMPARE(int(d.outcome), outcome);
        QCOMPARE(d.rows.size(), rows);
        QVERIFY(server.lastRequest.startsWith("GET /toxml/export/upload/k3y_groups.xml HTTP/1.1"));
    }

    void downloadWithoutServiceOrAddress() {
        setBase(QString());
        QCOMPARE(int(downloadExchangeFile(ExchangeKind::Groups).outcome), int(ExchangeDownload::Outcome::Ignored));
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost, 0);
        const quint16 port = closed.serverPort();
        closed.close();
        setBase(QStringLiteral("http://127.0.0.1:%1").arg(port));
        QCOMPARE(int(downloadExchangeFile(ExchangeKind::Groups).outcome), int(ExchangeDownload::Outcome::Ignored));
    }

    void parseErrorMessages() {
        ScopedTestPlatform platform;
        reportExchangeParseError(QStringLiteral("unexpected end"));
        QCOMPARE(platform->messages.size(), 2);
        QCOMPARE(platform->messages[0].text, QStringLiteral("unexpected end"));
        QCOMPARE(platform->messages[1].text, QStringLiteral("هناك خطأ فني ، حاول مرة أخرى مجدداً"));
        QCOMPARE(platform->messages[1].title, QStringLiteral("Quellora - Dravik"));
    }
};

QTEST_MAIN(TestWebExchange)
#include "test_webexchange.moc"
