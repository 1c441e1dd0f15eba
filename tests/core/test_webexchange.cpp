/*
 * Checks how shop records travel as XML files: built from records, read back into grid rows, saved
 * through a dialog and downloaded over HTTP. The builder writes each value as hex text, and the
 * reader turns a file into rows or into an outcome with a reason; a download puts its own checks
 * of the HTTP answer before that reader. Each slot run gets a fresh folder and a fixed exchange
 * key, from which file names are formed. Download tests start a loopback server and must store its
 * address in the settings before they ask for a file.
 */
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QSettings>

#include "FailingDisks.h"
#include "TestFolder.h"
#include "TinyHttpServer.h"
#include "TestPlatform.h"
#include "core/HexUtf8.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "core/DownloadCells.h"
#include "core/WebExchange.h"

using namespace tirvex;
using namespace tirvex::test;


// Group records as one piece of a streamed body.
constexpr int kPieceRecords = 1000;
// One record here is 65 bytes, so a piece is 65,000 bytes. The static keeps the repeated text, so
// later calls share it instead of building it again.
QByteArray piece() {
    static const QByteArray p = QByteArray("<Component>\r\n<id>31\r\n</id>\r\n<Groupt>61\r\n</Groupt>\r\n</Component>\r\n")
                                    .repeated(kPieceRecords);
    return p;
}

// The folder is held by pointer so that init and cleanup can replace it around each slot, and
// around each data row of a slot.
class TestWebExchange : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;

    // QSettings writes its changes out when it is destroyed, so the address is stored by the time
    // this returns. An empty base means that no address is set.
    void setBase(const QString& base) {
        QSettings s(settingsPath(), QSettings::IniFormat);
        s.setValue("Exchange/BaseAddress", base);
    }

private slots:
    // The key is set after the folder is made and is always "k3y", which lets the tests expect
    // names such as k3y_groups.xml.
    void init() {
        folder = std::make_unique<TestFolder>();
        session().WebExchangeKey = QStringLiteral("k3y");
    }
    // Qt Test calls this after a failed check too, so no folder is carried into the next run.
    void cleanup() { folder.reset(); }

    // The key must depend on the company name alone: the same name gives the same 32 lowercase hex
    // digits each time, and another name gives others.
    void keyIsStableHexOfCompany() {
        const QString a = computeWebExchangeKey(QStringLiteral("متجر الحاسب"));
        QCOMPARE(a.size(), 32);
        QVERIFY(QRegularExpression("^[0-9a-f]{32}$").match(a).hasMatch());
        QCOMPARE(computeWebExchangeKey(QStringLiteral("متجر الحاسب")), a);
        QVERIFY(computeWebExchangeKey(QStringLiteral("other")) != a);
        db().exec("UPDATE Setup SET Company = ? WHERE id = 1", {QStringLiteral("متجر الحاسب")});
        QCOMPARE(webExchangeKeyFromSetup(), a);
        // With no Setup row there is no company to make a key from, and the answer must be an
        // empty string, not the key of an empty name.
        db().exec("DELETE FROM Setup");
        QCOMPARE(webExchangeKeyFromSetup(), QString());
    }

    // A value is written as the hex of its UTF-8 bytes, 16 to a line, with a double space after
    // the eighth and a line break after each line. Name16 fills one line exactly and adds no empty
    // one; the 17th byte of Name17, 67, goes on a second line. The null BarCode becomes a bare 0
    // without a line break, which keeps it apart from the number zero, written 30 with one.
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
        // An empty customer value is written as the word "none" in hex, while a group's is the
        // bare 0 checked below.
        QVERIFY(customers.contains("<Fax>6e 6f 6e 65\r\n</Fax>\r\n"));
        // The four Arabic letters take two bytes each. The eighth byte ends the value here, so the
        // double space that would part it from a ninth is not written.
        QVERIFY(customers.contains("<Name>d8 b3 d8 b9 d9 8a d8 af\r\n</Name>"));
        QVERIFY(customers.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n<Customer_Data>\r\n<details>\r\n"));
        QVERIFY(buildExchangeFile(ExchangeKind::Suppliers, {record}).contains("<Supplier_Data>\r\n<details>"));
        QVERIFY(buildExchangeFile(ExchangeKind::Groups, {record}).contains("<Fax>0</Fax>"));
        // The same record with its empty Fax throws for transfers, while roundTripEveryKind writes
        // a transfers file in which every value is filled.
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
        // Element 1 gets Arabic text with XML's special characters, which need no escaping because
        // the value goes out as hex. Each other element gets its index times 1.5, so a value read
        // into the wrong column shows.
        for (int i = 0; i < info.readElements.size(); ++i)
            record.append({info.readElements[i], i == 1 ? QVariant(QStringLiteral("قرص صلب 1TB & <x>")) : QVariant(i * 1.5)});
        // The record is sent twice so that the running number in column 0 can be told from the
        // data: the second row must say 2.
        const ExchangeDownload d = parseExchangeFile(ExchangeKind(kind), buildExchangeFile(ExchangeKind(kind), {record, record}));
        QCOMPARE(int(d.outcome), int(ExchangeDownload::Outcome::Listed));
        QCOMPARE(d.rows.size(), 2);
        QCOMPARE(d.rows[1].size(), info.gridColumns);
        QCOMPARE(d.rows[1][0], QStringLiteral("2"));
        // Column 0 holds the record's number, so element i lands in column i + 1: the text of
        // element 1 is in column 2, and the 0 of element 0 is in column 1.
        QCOMPARE(d.rows[0][2], QStringLiteral("قرص صلب 1TB & <x>"));
        QCOMPARE(d.rows[0][1], QStringLiteral("0"));
        // Element 2 holds 2 * 1.5, written as 3 without decimals. A kind that reads only two
        // elements has no such value.
        if (info.readElements.size() > 2) QCOMPARE(d.rows[0][3], QStringLiteral("3"));
    }

    // Every number is written plain, whatever its size, and read back by the download's own checks.
    void numbersAreWrittenPlain_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("written");
        // Qt's default number format would give 1e-05 here and 1e+06 for the million; neither may
        // reach the file.
        QTest::newRow("a hundred-thousandth") << 0.00001 << QStringLiteral("0.00001");
        QTest::newRow("below zero and small") << -0.00002 << QStringLiteral("-0.00002");
        QTest::newRow("a million") << 1e6 << QStringLiteral("1000000");
        QTest::newRow("the currency's top") << 922337203685477.0 << QStringLiteral("922337203685477");
        // In binary this sum is 0.30000000000000004, so the writer has to round the noise away
        // without losing the digits of the rows above.
        QTest::newRow("a sum's float noise") << 0.1 + 0.2 << QStringLiteral("0.3");
        QTest::newRow("minus zero") << -0.0 << QStringLiteral("0");
    }
    void numbersAreWrittenPlain() {
        QFETCH(double, value);
        QFETCH(QString, written);
        const ExchangeKindInfo& info = exchangeKind(ExchangeKind::Customers);
        ExchangeRecord record;
        // Only RSD carries the number; the other elements get "x" so that the record is complete.
        for (const QString& element : info.readElements)
            record.append({element, element == u"RSD" ? QVariant(value) : QVariant(QStringLiteral("x"))});
        const ExchangeDownload d = parseExchangeFile(ExchangeKind::Customers, buildExchangeFile(ExchangeKind::Customers, {record}));
        QCOMPARE(int(d.outcome), int(ExchangeDownload::Outcome::Listed));
        const QString cell = d.rows[0][info.readElements.indexOf(QStringLiteral("RSD")) + 1];
        QCOMPARE(cell, written);
        // The expected amount comes from the written text and not from value: in the noise row the
        // file says 0.3, which is not exactly equal to the sum that went in.
        QCOMPARE(downloadedSignedAmount(cell), std::optional<double>(written.toDouble()));
    }

    void readerDecisions() {
        // A bare "0" (an empty value) reads as empty; "Schk" is found for the service flag.
        const QByteArray body = "<?xml version=\"1.0\"?><Store_Data><Component><id>31\r\n</id><Product>61</Product>"
                                "<BarCode>0</BarCode><Schk>31</Schk></Component></Store_Data>";
        // The values are read with or without the line break the writer adds: the id has one,
        // Product has none. Elements are placed by name: Product comes second in this record but
        // lands in column 3, and Schk in column 17.
        const ExchangeDownload d = parseExchangeFile(ExchangeKind::Products, body);
        QCOMPARE(d.rows.size(), 1);
        QCOMPARE(d.rows[0][1], QStringLiteral("1"));
        QCOMPARE(d.rows[0][3], QStringLiteral("a"));
        QCOMPARE(d.rows[0][10], QString());
        QCOMPARE(d.rows[0][17], QStringLiteral("1"));
        // A file without records lists none; broken XML reports why.
        const ExchangeDownload none = parseExchangeFile(ExchangeKind::Groups, "<Store_Data>\r\n</Store_Data>\r\n");
        // No records is still Listed, with zero rows. Empty is another outcome, which
        // downloadAnswers gets for the answer "false".
        QCOMPARE(int(none.outcome), int(ExchangeDownload::Outcome::Listed));
        QCOMPARE(none.rows.size(), 0);
        const ExchangeDownload broken = parseExchangeFile(ExchangeKind::Groups, "<Store_Data><Component></Store_Data>");
        QCOMPARE(int(broken.outcome), int(ExchangeDownload::Outcome::ParseError));
        QVERIFY(!broken.reason.isEmpty());
    }

    // Files no writer of ours makes: each is refused with its reason, none crashes the reader.
    void hostileFiles_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("reason");
        const int products = int(ExchangeKind::Products), groups = int(ExchangeKind::Groups);
        const int parseError = int(ExchangeDownload::Outcome::ParseError);
        const int decodeError = int(ExchangeDownload::Outcome::DecodeError);
        // Nesting this deep could exhaust the stack of a reader that calls itself for each level.
        // It has to be refused at the first element that is out of place.
        const QByteArray deep = QByteArray("<a>").repeated(60000) + QByteArray("</a>").repeated(60000);
        const QByteArray product = buildExchangeFile(ExchangeKind::Products, {{{"id", 1}, {"Product", "a"}}});
        const QByteArray group = buildExchangeFile(ExchangeKind::Groups, {{{"id", 1}, {"Groupt", "a"}}});
        QTest::newRow("60,000 elements nested in a value")
            << products << "<Store_Data><Component><Product>" + deep + "</Product></Component></Store_Data>"
            << parseError << 0 << "داخل قيمة";
        QTest::newRow("an element inside a value")
            << products << QByteArray("<Store_Data><Component><Product>61<b>62</b></Product></Component></Store_Data>")
            << parseError << 0 << "العنصر b داخل قيمة";
        QTest::newRow("60,000 elements nested in the root")
            << products << "<Store_Data>" + deep + "</Store_Data>" << parseError << 0 << "a ليس سجلاً من Store_Data";
        QTest::newRow("unknown root") << products << QByteArray("<Other><Component/></Other>") << parseError << 0
                                      << "جذر الملف Other وليس Store_Data";
        QTest::newRow("customers file read as products")
            << products << buildExchangeFile(ExchangeKind::Customers, {{{"id", 1}, {"Name", "a"}}}) << parseError << 0
            << "جذر الملف Customer_Data";
        // Groups and products share the root Store_Data, so the root can't tell them apart. The
        // missing Product element does, and the reason names the record and the expected file.
        QTest::newRow("groups file read as products")
            << products << group << parseError << 0 << "السجل 1 بلا Product: ليس ملف salestore.xml";
        QTest::newRow("products file read as groups")
            << groups << product << parseError << 0 << "السجل 1 بلا Groupt";
        // No kind has the number 7. The reader must answer with a parse error, not throw.
        QTest::newRow("unknown kind") << 7 << product << parseError << 0 << "Unknown exchange kind 7";
        QTest::newRow("non-hex late in row 1")
            << products
            << QByteArray("<Store_Data><Component><id>31</id><Product>61</Product><ExpDate>zz</ExpDate></Component>"
                          "<Component><id>32</id><Product>zz</Product></Component></Store_Data>")
            << decodeError << 1 << QStringLiteral("السجل 1 من الملف المنزّل يحمل في \u2068ExpDate\u2069 قيمة غير مقروءة");
        // Record 1 is whole and record 2 fails at its Product, so both are listed and the reason
        // names the second.
        QTest::newRow("non-hex in row 2")
            << products
            << QByteArray("<Store_Data><Component><id>31</id><Product>61</Product></Component>"
                          "<Component><id>32</id><Product>zz</Product></Component></Store_Data>")
            << decodeError << 2 << QStringLiteral("السجل 2 من الملف المنزّل يحمل في \u2068Product\u2069 قيمة غير مقروءة");
        QTest::newRow("external entity")
            << int(ExchangeKind::Customers)
            << QByteArray("<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
                          "<Customer_Data><details><Name>&e;</Name></details></Customer_Data>")
            << parseError << 0 << "الملف يحوي تعريف نوع مستند غير مقبول";
        // &b; would expand to just 60 characters, six times the ten of a. It is the document type
        // declaration that is refused, not the size of the result.
        QTest::newRow("entity expansion")
            << groups
            << QByteArray("<!DOCTYPE Store_Data [<!ENTITY a \"6161616161\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>"
                          "<Store_Data><Component><Groupt>&b;</Groupt></Component></Store_Data>")
            << parseError << 0 << "الملف يحوي تعريف نوع مستند غير مقبول";
        // One record over the limit. At 41 bytes a record the body is about 4 MB, well below the
        // size limit, so the count is what refuses it.
        QTest::newRow("more records than the reader takes")
            << groups << "<Store_Data>" + QByteArray("<Component><Groupt>0</Groupt></Component>").repeated(kExchangeRowLimit + 1) + "</Store_Data>"
            << parseError << 0 << "أكثر من 100000 سجل";
        // Spaces after the root element are valid XML, so the padded file is sound in everything
        // but its size.
        QTest::newRow("larger than the reader takes")
            << groups << group + QByteArray(kExchangeSizeLimit, ' ') << parseError << 0 << "أكبر من 32 ميجابايت";
    }
    void hostileFiles() {
        QFETCH(int, kind);
        QFETCH(QByteArray, body);
        QFETCH(int, outcome);
        QFETCH(int, rows);
        QFETCH(QString, reason);
        const ExchangeDownload d = parseExchangeFile(ExchangeKind(kind), body);
        QCOMPARE(int(d.outcome), outcome);
        QCOMPARE(d.rows.size(), rows);
        // The rows give only a fragment of the reason, so the words around it may change.
        QVERIFY2(d.reason.contains(reason), qPrintable(d.reason));
        // A decode error keeps what was listed before it, the failing record cut at its cell.
        if (outcome == int(ExchangeDownload::Outcome::DecodeError)) QCOMPARE(d.rows.last()[0], QString::number(rows));
    }

    void tableRecordsInColumnOrder() {
        db().exec("INSERT INTO Products_Group (Groupt) VALUES (?)", {QStringLiteral("شاشات")});
        // The id has to be read right after the insert, before another insert replaces it.
        const qint64 id = db().lastInsertId();
        const auto records = tableRecords(ExchangeKind::Groups, {id, 999999});
        QCOMPARE(records.size(), 1);  // a listed id whose row is gone is left out
        QCOMPARE(records[0].size(), 2);
        // The fields come in column order, id first, and buildExchangeFile writes them in the
        // order it is given.
        QCOMPARE(records[0][0].name, QStringLiteral("id"));
        QCOMPARE(records[0][1].name, QStringLiteral("Groupt"));
    }

    void exportDialog() {
        // The platform object records dialogs and messages in place of real ones and answers a
        // file dialog from chosenPaths. The list starts out empty, which counts as the user
        // cancelling.
        ScopedTestPlatform platform;
        QTemporaryDir dir;
        // The export takes a function that yields the records, not a list. The test calls it once
        // more below to build the bytes it expects in the file.
        const auto records = [] { return QList<ExchangeRecord>{{{"id", 1}, {"Groupt", "x"}}}; };
        QVERIFY(!exportExchangeFile(ExchangeKind::Groups, records));  // cancelled: nothing written
        QCOMPARE(platform->dialogs.last().title, QStringLiteral("Save XML File"));
        QCOMPARE(platform->dialogs.last().proposedName, QStringLiteral("k3y_groups.xml"));
        platform->chosenPaths = {dir.filePath("g.xml")};
        QVERIFY(exportExchangeFile(ExchangeKind::Groups, records));
        QFile f(dir.filePath("g.xml"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), buildExchangeFile(ExchangeKind::Groups, records()));
        // The parent folder doesn't exist, so the file can't be opened for writing. The export
        // must return false and show a critical message, where a cancelled dialog only returns
        // false.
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
        // The word that means "no file" is matched with its case. Any other text goes to the XML
        // reader and fails there.
        QTest::newRow("False is not false") << TinyHttpServer::http(200, "False") << int(ExchangeDownload::Outcome::ParseError) << 0;
        // The words "HTTP Error" inside a body set the answer aside even when the status is 200.
        QTest::newRow("HTTP Error") << TinyHttpServer::http(200, "xx HTTP Error 404") << int(ExchangeDownload::Outcome::Ignored) << 0;
        // The body is a sound file, so it is the status alone that makes the download ignore it.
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
        // The server must exist before this line because its base address is what gets stored. The
        // response is set earlier still, so it is ready when the request comes.
        setBase(server.base());
        const ExchangeDownload d = downloadExchangeFile(ExchangeKind::Groups);
        QCOMPARE(int(d.outcome), outcome);
        QCOMPARE(d.rows.size(), rows);
        // Checked for every row: the path is fixed up to the file name, which is the session's
        // key, an underscore and the kind.
        QVERIFY(server.lastRequest.startsWith("GET /toxml/export/upload/k3y_groups.xml HTTP/1.1"));
    }

    // Bodies streamed by the loopback server: over the limit, the download stops as the bytes
    // arrive (the server is left with most of its body unsent) and says why.
    void downloadStreamedBodies_data() {
        using Framing = TinyHttpServer::Stream::Framing;
        QTest::addColumn<int>("framing");
        QTest::addColumn<int>("pieces");
        QTest::addColumn<int>("intervalMs");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("rows");
        // Twice the limit in whole pieces, about a thousand of them, so that a good part of the
        // body is still unsent when the download stops.
        const int oversized = int(2 * kExchangeSizeLimit / piece().size());
        const int parseError = int(ExchangeDownload::Outcome::ParseError);
        QTest::newRow("declared length over the limit, served slowly") << int(Framing::Length) << oversized << 1 << parseError << 0;
        // A chunked answer states no total length in advance, so the limit can only be noticed by
        // counting the bytes as they arrive.
        QTest::newRow("chunked over the limit") << int(Framing::Chunked) << oversized << 0 << parseError << 0;
        QTest::newRow("no length, over the limit, served slowly") << int(Framing::Close) << oversized << 1 << parseError << 0;
        // Three pieces with pauses between them must be joined before they are read: 3 * 1000
        // records, none lost where one piece meets the next.
        QTest::newRow("chunked under the limit, served slowly")
            << int(Framing::Chunked) << 3 << 5 << int(ExchangeDownload::Outcome::Listed) << 3 * kPieceRecords;
    }
    void downloadStreamedBodies() {
        QFETCH(int, framing);
        QFETCH(int, pieces);
        QFETCH(int, intervalMs);
        QFETCH(int, outcome);
        QFETCH(int, rows);
        TinyHttpServer server;
        server.stream = TinyHttpServer::Stream{"<Store_Data>\r\n", piece(), pieces, "</Store_Data>\r\n",
                                               TinyHttpServer::Stream::Framing(framing), intervalMs};
        setBase(server.base());
        const ExchangeDownload d = downloadExchangeFile(ExchangeKind::Groups);
        QCOMPARE(int(d.outcome), outcome);
        QCOMPARE(d.rows.size(), rows);
        if (outcome == int(ExchangeDownload::Outcome::ParseError)) {
            // A body at the size limit would hold around half a million of these records, over the
            // record limit too. Getting this reason shows that the size was caught first.
            QCOMPARE(d.reason, QStringLiteral("حجم الرد أكبر من 32 ميجابايت"));
            QVERIFY2(server.bodySent < server.stream->size(), qPrintable(QString::number(server.bodySent)));
        } else {
            // Below the limit the whole body must have been sent, so a download that stops early
            // can't pass here.
            QCOMPARE(server.bodySent, server.stream->size());
        }
    }

    void downloadWithoutServiceOrAddress() {
        setBase(QString());
        QCOMPARE(int(downloadExchangeFile(ExchangeKind::Groups).outcome), int(ExchangeDownload::Outcome::Ignored));
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost, 0);
        // Port 0 lets the system pick a free port. It has to be read before close(), after which
        // the server reports 0; then nothing listens there and the connection is refused.
        const quint16 port = closed.serverPort();
        closed.close();
        setBase(QStringLiteral("http://127.0.0.1:%1").arg(port));
        QCOMPARE(int(downloadExchangeFile(ExchangeKind::Groups).outcome), int(ExchangeDownload::Outcome::Ignored));
    }

    void parseErrorMessages() {
        ScopedTestPlatform platform;
        const QString reason = QStringLiteral("الملف المنزّل تالف أو ناقص عند السطر 3، أعد التنزيل");
        // The platform object above must already be in place, since it is what collects the
        // messages. Two are expected in this order: the reason itself, then the general one asking
        // the user to try again.
        reportExchangeParseError(reason);
        QCOMPARE(platform->messages.size(), 2);
        QCOMPARE(platform->messages[0].text, reason);
        QCOMPARE(platform->messages[1].text, QStringLiteral("هناك خطأ فني ، حاول مرة أخرى مجدداً"));
        QCOMPARE(platform->messages[1].title, QStringLiteral("Quellora - Dravik"));
        // A body that does not parse is told in our words, never in the XML reader's English.
        QCOMPARE(int(parseExchangeFile(ExchangeKind::Groups, "<Store_Data><Component></Store_Data>").outcome),
                 int(ExchangeDownload::Outcome::ParseError));
        QVERIFY(isOurWords(parseExchangeFile(ExchangeKind::Groups, "<Store_Data><Component></Store_Data>").reason));
    }
};

// Qt's networking needs an application object, and QTEST_MAIN makes one before the first slot
// runs.
QTEST_MAIN(TestWebExchange)
#include "test_webexchange.moc"
