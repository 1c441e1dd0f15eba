// What the customer window makes of its list: the printed balances, the XML and HTML files, the
// customers exchange file with its download and merge, and the monthly sales chart.
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QChart>
#include <QLineSeries>

#include "CustomersFixture.h"
#include "TinyHttpServer.h"
#include "Tools.h"
#include "core/ProgramFolder.h"
#include "core/WebExchange.h"
#include "parties/CustomerCirclefrm.h"
#include "parties/CustomerExchange.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// The ampersand here and the angle brackets in the next name are characters that XML and HTML must
// escape, so every written file also tests the escaping. The Arabic letters take two bytes each in
// UTF-8, which matters for the hex form in the exchange file.
const QString kNoor = QStringLiteral("نور & أولاده");
const QString kAli = QStringLiteral("Ali <1>");


// Compatibility normalization replaces Arabic presentation forms, the shaped glyph codes a PDF may
// carry, with the plain letters. Expected words go through it before they are looked up in the
// printed text.
QString folded(const QString& s) { return s.normalized(QString::NormalizationForm_KC); }

// The day is a whole number in year, month, day order, so 20240131 is 31 January 2024. The bound
// values follow the column list: customer, net amount, day.
void addDatedSale(qint64 customer, int day, double net) {
    db().exec(QStringLiteral("INSERT INTO Sell_Computer (CustomerId, Pure_Amount, DateofSaleNo, PayKind) VALUES (?, ?, ?, 1)"),
              {customer, net, day});
}

}  // namespace

// Qt runs init and cleanup around every data row, so each row gets its own database and window.
// The server and the output directory are plain members that last for the whole run: the last
// answer, the last request and written files carry over from one test to the next. A new test
// should therefore set its own answer and avoid file names whose absence another test checks, such
// as b.xml.
class TestCustomerOutputs : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> tp;
    CustomersDriver ui;
    TinyHttpServer server;
    QTemporaryDir out;
    // Row ids of the two customers, set anew by init. The database assigns them, so tests compare
    // against these and not against fixed numbers.
    qint64 noor = 0, ali = 0;

    void serve(const QByteArray& body, int status = 200) { server.response = TinyHttpServer::http(status, body); }

private slots:
    // The folder comes first because the settings and database calls below work on it, and the
    // window is opened last so that it loads with the customers already in place.
    void init() {
        folder = std::make_unique<TestFolder>();
        tp = std::make_unique<ScopedTestPlatform>();
        (*tp)->clock = QDateTime(QDate(2026, 5, 17), QTime(10, 30, 15));
        session().CurrentStaffId = 1;
        // This key becomes the front of the exchange file's name, both in the save dialog and in
        // the download request: "shop" gives shop_customers.xml.
        session().WebExchangeKey = QStringLiteral("shop");
        // Points the exchange at the local test server, whose address is known only at run time,
        // so no download leaves the machine.
        QSettings(settingsPath(), QSettings::IniFormat).setValue("Exchange/BaseAddress", server.base());
        db().exec("UPDATE Setup SET Company = ?, Address = ?, Tel = ?",
                  {QStringLiteral("مؤسسة تيرفانا"), QStringLiteral("جدة"), QStringLiteral("0126543210")});
        // Rows a fresh database may already hold would upset the exact row counts, the golden
        // files and the chart's entry number.
        db().exec("DELETE FROM Customers");
        noor = addCustomer({kNoor, 1, 0.0, 1, QString(), QStringLiteral("الجيزة"), QString(), QStringLiteral("0101")});
        ali = addCustomer({kAli, 1, 0.0, 1, QString(), QStringLiteral("Cairo"), QString(), QStringLiteral("0102")});
        // A sale lowers the balance and a receipt raises it: the first customer stands at
        // -1234.50, the second at +200.00, and both together at -1034.50. The print test and the
        // golden files depend on these amounts.
        addSale(noor, 1234.5);
        addVoucher(QStringLiteral("Receipt"), 1, ali, 200);
        ui.open();
    }
    // Undoes init in reverse: the window goes first, while the platform and the database it works
    // with still exist, and the folder goes last.
    void cleanup() {
        ui.close();
        tp.reset();
        folder.reset();
    }

    // ---- print and list exports ------------------------------------------------------------

    void printShowsRowsAndTotal_data() {
        QTest::addColumn<bool>("unpaid");
        QTest::newRow("search") << false;
        QTest::newRow("unpaid ticked") << true;
    }
    // Runs once with the searched list and once with the list that the unpaid tick produces. Both
    // go through the same print button and must differ in title, rows and total.
    void printShowsRowsAndTotal() {
        QFETCH(bool, unpaid);
        (*tp)->previewPdf = out.filePath("balance.pdf");
        ui.press("ownerButton1");  // no list yet: nothing happens
        QCOMPARE((*tp)->previews, 0);
        if (unpaid) {
            // The tick fills the list by itself, without a search. Only the customer with the
            // negative balance is in it, hence one row.
            ui.tick("Check1", true);
            QCOMPARE(ui.gridRows(), 1);
        } else {
            ui.search();
            QCOMPARE(ui.gridRows(), 2);
        }
        ui.press("ownerButton1");
        QCOMPARE((*tp)->previews, 1);
        QVERIFY2((*tp)->messages.isEmpty(), qPrintable((*tp)->texts().join('\n')));
        // Printing leaves its rows in the CustBalance table, so the figures can be checked there
        // as plain numbers before the formatted text of the PDF is examined.
        QCOMPARE(count("SELECT COUNT(*) FROM CustBalance WHERE Name = ? AND Tele = '0101' AND Balance = -1234.5", {kNoor}), 1);
        const QString text = pdfText((*tp)->previewPdf);
        const QString title = unpaid ? QStringLiteral("العملاء الغير مسددين") : QStringLiteral("أرصدة العمــلاء");
        QStringList tokens{title, QStringLiteral("مؤسسة تيرفانا"), QStringLiteral("اجمالي الرصيد"), QStringLiteral("-1,234.50"),
                           QStringLiteral("0101"), QStringLiteral("User :"), QString(21, u'_')};
        // With one unpaid customer the total equals that customer's balance, -1,234.50. With both
        // it is -1,234.50 + 200.00 = -1,034.50, a figure that appears in neither row and so proves
        // the sum was made.
        tokens << (unpaid ? QStringLiteral("-1,234.50") : QStringLiteral("-1,034.50"));
        if (!unpaid) tokens << QStringLiteral("200.00") << QStringLiteral("Ali");
        // A missing token fails with the token and the whole extracted text, since a bare false
        // would not show whether the wording, the number format or the letter shaping was at
        // fault.
        for (const QString& token : tokens) QVERIFY2(text.contains(folded(token)), qPrintable(token + "\n" + text));
        if (unpaid) QVERIFY(!text.contains(QStringLiteral("Ali")));
    }

    void exportsMatchTheGoldenFiles() {
        auto* frame = ui.w<QGroupBox>("ExportFrm");
        QVERIFY(frame->isHidden());
        ui.press("ownerButton4");  // no list: the panel stays closed
        QVERIFY(frame->isHidden());
        ui.search();
        const QString xml = out.filePath("b.xml"), html = out.filePath("b.html");
        ui.press("ownerButton4");
        QVERIFY(frame->isVisible());
        // No path has been supplied yet, so the file dialog counts as cancelled. The panel must
        // close all the same and leave no file behind.
        ui.press("ownerButton5");  // cancelled: nothing written
        QVERIFY(frame->isHidden());
        QVERIFY(!QFile::exists(xml));
        (*tp)->chosenPaths = {xml, html};
        // The two supplied paths are used up in order: the first export takes the XML path and the
        // second the HTML path. Swapping the buttons would write each format under the other's
        // name.
        ui.press("ownerButton4");
        ui.press("ownerButton5");
        ui.press("ownerButton4");
        ui.press("ownerButton6");
        QVERIFY2((*tp)->messages.isEmpty(), qPrintable((*tp)->texts().join('\n')));
        QCOMPARE((*tp)->dialogs.last().proposedName, QStringLiteral("Customers_Balance.html"));
        QCOMPARE(readFile(xml), golden("parties", "Customers_Balance.xml"));
        QCOMPARE(readFile(html), golden("parties", "Customers_Balance.html"));
        const ToolRun lint = runTool("xmllint", {"--noout", xml});
        QVERIFY2(lint.ok(), lint.err.constData());
        // The second record is the one with the ampersand, because "Ali <1>" comes first in the
        // list although it was inserted later. The string function returns the text unescaped, so
        // it can be compared with the name itself; trimming removes the tool's closing line break.
        const ToolRun name = runTool("xmllint", {"--xpath", "string(/Customers_Balance/Record[2]/Name)", xml});
        QCOMPARE(QString::fromUtf8(name.out).trimmed(), kNoor);
        // The page is written in Windows-1256, so it is converted before being read as UTF-8. A
        // successful conversion also shows that the bytes are valid in that code page.
        const ToolRun page = runTool("iconv", {"-f", "CP1256", "-t", "UTF-8", html});
        QVERIFY(page.ok());
        QVERIFY(QString::fromUtf8(page.out).contains(QStringLiteral("<TD>نور &amp; أولاده</TD>")));
    }

    // ---- the customers exchange ------------------------------------------------------------

    void exportWritesTheExchangeFile() {
        ui.press("xmlbut");  // no list: no dialog
        QVERIFY((*tp)->dialogs.isEmpty());
        ui.search();
        const QString file = out.filePath("c.xml");
        (*tp)->chosenPaths = {file};
        ui.press("xmlbut");
        QCOMPARE((*tp)->dialogs.last().proposedName, QStringLiteral("shop_customers.xml"));
        const QByteArray bytes = readFile(file);
        // Pins the exact opening of the file, including the carriage return and line feed pairs
        // and the order of the first elements, which a mere parse would not notice.
        QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n<Customer_Data>\r\n<details>\r\n<id>"));
        // "نور & أولاده" is 22 UTF-8 bytes: two lines of hex inside its element.
        QVERIFY(bytes.contains("<Name>d9 86 d9 88 d8 b1 20 26  20 d8 a3 d9 88 d9 84 d8\r\n"));
        QVERIFY(bytes.contains("<ContactPerson>6e 6f 6e 65\r\n</ContactPerson>"));  // empty: "none"
        const ToolRun lint = runTool("xmllint", {"--noout", file});
        QVERIFY2(lint.ok(), lint.err.constData());
        // Reading the bytes back with the program's own parser shows that the hex coding is
        // reversible. The second row is again the customer with the ampersand, with the name at
        // index 2 and the phone at index 8.
        const ExchangeDownload back = parseExchangeFile(ExchangeKind::Customers, bytes);
        QCOMPARE(back.rows.size(), 2);
        QCOMPARE(back.rows[1][2], kNoor);
        QCOMPARE(back.rows[1][8], QStringLiteral("0101"));
    }

    void serviceAnswers_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("messages");
        QTest::newRow("false") << QByteArray("false") << 200 << 0;
        QTest::newRow("HTTP Error") << QByteArray("HTTP Error 404") << 200 << 0;
        QTest::newRow("status 500") << QByteArray("<Customer_Data/>") << 500 << 0;
        // The first three answers are failures that end quietly in this window, while a body that
        // cannot be parsed produces two messages. The row with status 500 carries well-formed XML,
        // so there the status alone must stop the download.
        QTest::newRow("not XML") << QByteArray("<html><body>") << 200 << 2;
    }
    void serviceAnswers() {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(int, messages);
        serve(body, status);
        ui.press("ownerButton34");
        // The space after the file name is the one that ends the path in an HTTP request line, so
        // a query or suffix added to the address would fail here.
        QVERIFY(server.lastRequest.startsWith("GET /toxml/export/upload/shop_customers.xml "));
        QVERIFY(ui.w<QGroupBox>("Frame7")->isHidden());
        QCOMPARE(ui.w<QTableView>("Grid_Pesquisa")->model()->rowCount(), 0);
        QCOMPARE(int((*tp)->messages.size()), messages);
    }

    // The file of this installation merged into a second one: a name there is overwritten with
    // its id kept, a new one is added, "none" comes back empty.
    void roundTripIntoASecondDatabase() {
        ui.search();
        const QString file = out.filePath("c.xml");
        (*tp)->chosenPaths = {file};
        ui.press("xmlbut");
        // The window must be closed before its database is replaced. The exported file survives
        // the change because it lies in the output directory and not in the test folder.
        ui.close();
        folder.reset();
        folder = std::make_unique<TestFolder>();
        session().CurrentStaffId = 1;
        QSettings(settingsPath(), QSettings::IniFormat).setValue("Exchange/BaseAddress", server.base());
        // The name is stored in capitals, "ALI <1>", while the file has "Ali <1>", so the merge
        // has to match without regard to letter case. The side, amount, active tick, contact and
        // city all differ from the file, so a column left unwritten shows up in the query below.
        const qint64 kept = addCustomer({kAli.toUpper(), 2, 50.0, 0, QStringLiteral("old"), QStringLiteral("old")});
        serve(readFile(file));
        ui.open();
        ui.press("ownerButton34");
        QVERIFY(ui.w<QGroupBox>("Frame7")->isVisible());
        QCOMPARE(ui.w<QTableView>("Grid_Pesquisa")->model()->rowCount(), 2);
        QCOMPARE(ui.w<QTableView>("Grid_Pesquisa")->model()->columnCount(), 23);
        ui.press("ownerButton16");
        QCOMPARE((*tp)->last().text, QStringLiteral("تم الحفظ"));
        QCOMPARE((*tp)->last().title, QStringLiteral("Import data"));
        QVERIFY(ui.w<QGroupBox>("Frame7")->isHidden());
        QCOMPARE(count("SELECT COUNT(*) FROM Customers WHERE id = ? AND Name = ? AND City = 'Cairo' AND Active = 1 "
                       "AND MD = 1 AND RSD = 0 AND ContactPerson IS NULL",
                       {kept, kAli}),
                 1);
        QCOMPARE(count("SELECT COUNT(*) FROM Customers WHERE Name = ? AND Phone = '0101' AND Fax IS NULL", {kNoor}), 1);
    }

    void mergeRefusals_data() {
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("active");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("message");
        QTest::newRow("MD not a number") << "0100" << "x1" << true << QStringLiteral("السطر 2 من القائمة المنزّلة يحمل \u2068x1\u2069 في \u2068نشط\u2069 وهي ليست قيمة مقبولة، "
                                                                   "صححه في الجهاز الآخر وصدّر الملف من جديد ثم أعد التنزيل");
        // The file in this row has acceptable values, so the missing right is the only reason left
        // for the refusal.
        QTest::newRow("no right") << "0100" << "1" << false << "عفواً ليس لديك صلاحية";
    }
    void mergeRefusals() {
        QFETCH(QString, mobile);
        QFETCH(QString, active);
        QFETCH(bool, right);
        QFETCH(QString, message);
        // The right is withdrawn before the merge button is pressed; the download is still
        // expected to open its panel.
        if (!right) setRights(1, grantAllBut({"CheckCust"}));
        const QByteArray file = buildExchangeFile(
            ExchangeKind::Customers,
            {{{"id", 9}, {"Name", "New one"}, {"Mobile", mobile}, {"Active", 1}},
             {{"id", 10}, {"Name", kNoor}, {"Active", active}, {"MD", 1}, {"RSD", 5}}});
        serve(file);
        const int before = count("SELECT COUNT(*) FROM Customers");
        ui.press("ownerButton34");
        ui.press("ownerButton16");
        QCOMPARE((*tp)->last().text, message);
        QCOMPARE((*tp)->last().title, QStringLiteral("Quellora - Dravik"));
        QVERIFY(ui.w<QGroupBox>("Frame7")->isVisible());
        // The two counts cover both kinds of write: an unchanged total means the new first record
        // was not inserted, and an amount still at 0 means the existing customer did not receive
        // the 5 from the second record.
        QCOMPARE(count("SELECT COUNT(*) FROM Customers"), before);
        QCOMPARE(count("SELECT COUNT(*) FROM Customers WHERE Name = ? AND RSD = 0", {kNoor}), 1);
    }

    // A second record the customer card could not have stored refuses the whole file: the refusal
    // names the line, the value and the column by the card's caption, in Arabic alone, and not
    // even the sound first record is written.
    void hostileRowRefusesTheFile_data() {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("named");    // the value the refusal shows set apart; empty: none
        QTest::addColumn<QString>("caption");

        const QString active = QStringLiteral("نشط");
        const QString side = QStringLiteral("رصيد أول المدة (مدين / دائن)");
        const QString amount = QStringLiteral("رصيد أول المدة");
        // A tick is accepted as 0 or 1 and a side as 1 or 2, judged by how they are written as
        // well as by value: "1e0", "+1" and "1.0" all equal 1 and are still refused.
        QTest::newRow("active tick of 2") << "Active" << "2" << "2" << active;
        QTest::newRow("active tick below zero") << "Active" << "-1" << "-1" << active;
        QTest::newRow("active tick with an exponent") << "Active" << "1e0" << "1e0" << active;
        QTest::newRow("active tick with a sign") << "Active" << "+1" << "+1" << active;
        QTest::newRow("active tick by a fraction") << "Active" << "1.0" << "1.0" << active;
        QTest::newRow("side of 0") << "MD" << "0" << "0" << side;
        QTest::newRow("side of 3") << "MD" << "3" << "3" << side;
        QTest::newRow("side below zero") << "MD" << "-2" << "-2" << side;
        QTest::newRow("side with a sign") << "MD" << "+2" << "+2" << side;
        QTest::newRow("side with an exponent") << "MD" << "2e0" << "2e0" << side;
        QTest::newRow("side by a fraction") << "MD" << "1.5" << "1.5" << side;
        QTest::newRow("amount with an exponent") << "RSD" << "1e3" << "1e3" << amount;
        QTest::newRow("amount with a sign") << "RSD" << "+5" << "+5" << amount;
        QTest::newRow("amount below zero with an exponent") << "RSD" << "-1e2" << "-1e2" << amount;
        QTest::newRow("amount beyond the currency") << "RSD" << "1000000000000000" << "1000000000000000" << amount;
        QTest::newRow("amount below the currency") << "RSD" << "-1000000000000000" << "-1000000000000000" << amount;
        QTest::newRow("amount of two points") << "RSD" << "1.2.3" << "1.2.3" << amount;
        QTest::newRow("amount not a number") << "RSD" << "NaN" << "NaN" << amount;
        // The shown value is left empty from here on, because text holding a control character is
        // not repeated in the message; only the line and the caption identify it.
        QTest::newRow("a NUL in the name") << "Name" << kNoor + QChar(0) + "X" << "" << QStringLiteral("الاسم");
        QTest::newRow("a control character in the phone") << "Phone" << "05\x01" << "" << QStringLiteral("الهاتف");
        // A line break is refused here but accepted in the notes, as the test of the sound file
        // shows, so the check depends on the column.
        QTest::newRow("a line break in the mobile") << "Mobile" << "0100\n" << "" << QStringLiteral("جوال");
        // The literal is split because a hex escape takes in every hex digit after it: written as
        // one piece, the b would join the 07 and give a single different character.
        QTest::newRow("a bell in the notes") << "Comment" << "a\x07" "b" << "" << QStringLiteral("ملاحظات");
        QTest::newRow("a tab in the VAT number") << "VatNo" << "30\t1" << "" << QStringLiteral("الرقم الضريبي");
    }
    void hostileRowRefusesTheFile() {
        QFETCH(QString, element);
        QFETCH(QString, value);
        QFETCH(QString, named);
        QFETCH(QString, caption);
        ExchangeRecord hostile{{"id", 10}, {"Name", "Other"}, {"Active", 1}, {"MD", 1}, {"RSD", 5}};
        // A record that already has the element gets its value replaced in place, and otherwise
        // the element is appended. Active, MD, RSD and Name take the first way, Phone, Mobile,
        // Comment and VatNo the second, so no element occurs twice.
        bool placed = false;
        for (ExchangeElement& e : hostile)
            if (e.name == element) placed = (e.value = value, true);
        if (!placed) hostile.append({element, value});
        serve(buildExchangeFile(ExchangeKind::Customers,
                                {{{"id", 9}, {"Name", kNoor}, {"City", "Taif"}, {"Active", 1}, {"MD", 2}, {"RSD", 7}}, hostile}));
        // Reads every column of every customer in id order, so that two calls can be compared as a
        // whole and a change in a column the test does not name is found too.
        const auto snapshot = [] {
            QList<QVariantList> all;
            Query q = db().query("SELECT * FROM Customers ORDER BY id");
            while (q.next()) {
                QVariantList row;
                for (int c = 0; c < q.columnCount(); ++c) row << q.value(c);
                all << row;
            }
            return all;
        };
        const QList<QVariantList> rows = snapshot();
        ui.press("ownerButton34");
        // The grid shows the value as the file carries it.
        const int column = int(exchangeKind(ExchangeKind::Customers).readElements.indexOf(element)) + 1;
        // Model rows count from zero, so row 1 is the second record. The added one in the column
        // skips the grid column that stands before the file's elements.
        QCOMPARE(ui.w<QTableView>("Grid_Pesquisa")->model()->index(1, column).data().toString(), value);
        ui.press("ownerButton16");
        const QString text = (*tp)->last().text;
        QCOMPARE((*tp)->last().title, kExchangeErrorTitle);
        QVERIFY2(text.startsWith(QStringLiteral("السطر 2 ")), qPrintable(text));
        if (!named.isEmpty()) QVERIFY2(text.contains(QChar(0x2068) + named + QChar(0x2069)), qPrintable(text));
        QVERIFY2(text.contains(QChar(0x2068) + caption + QChar(0x2069)), qPrintable(text));
        // The user knows the captions of the card and not the element names of the file, so none
        // of those names may appear, in whatever letter case.
        for (const QString& column : exchangeKind(ExchangeKind::Customers).readElements)
            QVERIFY2(!text.contains(column, Qt::CaseInsensitive), qPrintable(text));
        // The refused control character must not reach the message box. The isolating marks pass
        // this check because Unicode classes them as format characters, not as control characters.
        for (const QChar c : text) QVERIFY(c.category() != QChar::Other_Control);
        QCOMPARE(snapshot(), rows);
        QVERIFY(ui.w<QGroupBox>("Frame7")->isVisible());
    }

    // What the shop itself may hold merges whole: an opening balance below zero on either side,
    // an inactive customer, notes of several lines, Arabic digits, empty columns.
    void soundFileMergesWhole() {
        // The first record updates a customer and the other two are new. Arabic digits are treated
        // by column: the phone keeps them as typed, while the amount "١٢٫٥" is read as 12.5.
        serve(buildExchangeFile(
            ExchangeKind::Customers,
            {{{"id", 9}, {"Name", kNoor}, {"Active", 0}, {"MD", 2}, {"RSD", "-250.75"},
              {"Comment", QStringLiteral("سطر أول\nسطر ثان\r\nثالث")}},
             {{"id", 10}, {"Name", QStringLiteral("عميل جديد")}, {"Active", 1}, {"MD", 1}, {"RSD", "-999999999999.99"},
              {"Phone", QStringLiteral("٠١٢٣")}},
             {{"id", 11}, {"Name", "Third"}, {"Active", QVariant()}, {"MD", QVariant()}, {"RSD", "١٢٫٥"}}}));
        ui.press("ownerButton34");
        ui.press("ownerButton16");
        QCOMPARE((*tp)->last().text, QStringLiteral("تم الحفظ"));
        // The file gives this customer id 9, yet the row is found under its own id: the merge goes
        // by name and does not take over the number from the other installation.
        QCOMPARE(count("SELECT COUNT(*) FROM Customers WHERE id = ? AND Active = 0 AND MD = 2 AND RSD = -250.75 AND Comment = ?",
                       {noor, QStringLiteral("سطر أول\nسطر ثان\r\nثالث")}),
                 1);
        QCOMPARE(count("SELECT COUNT(*) FROM Customers WHERE Name = ? AND Active = 1 AND MD = 1 AND RSD = -999999999999.99 "
                       "AND Phone = ?",
                       {QStringLiteral("عميل جديد"), QStringLiteral("٠١٢٣")}),
                 1);
        // Empty elements arrive as null and not as zero, so an unknown tick or side stays
        // distinguishable from a chosen one.
        QCOMPARE(count("SELECT COUNT(*) FROM Customers WHERE Name = 'Third' AND Active IS NULL AND MD IS NULL AND RSD = 12.5"), 1);
    }

    // ---- the monthly chart -----------------------------------------------------------------

    void chartNeedsAClickedRow() {
        ui.press("ownerButton11");
        QCOMPARE((*tp)->last().text, QStringLiteral("من فضلك اضغط على السجل الخاص بالعميل أولاً..."));
        QVERIFY(!forms().loaded<CustomerCirclefrm>());
    }

    void chartOfOneTwoThreeYears_data() {
        QTest::addColumn<int>("years");
        QTest::addColumn<QString>("title");
        QTest::newRow("one") << 1 << "تقيم العميل في عام 2024";
        QTest::newRow("two") << 2 << "تقيم العميل في عام 2024 وعام 2025";
        QTest::newRow("three") << 3 << "تقيم العميل في عام 2024 وعام 2025 وعام 2026";
    }
    void chartOfOneTwoThreeYears() {
        QFETCH(int, years);
        QFETCH(QString, title);
        // A second customer of the same name counts with the first; the month's last day counts in it.
        const qint64 twin = addCustomer({kNoor, 1, 0.0, 0});
        // Sales of both namesakes add up, 100 + 50 = 150 for January 2024. The dates on the 31st
        // and on 29 February lie on month ends, and the 1 on 1 March shows that the next month
        // starts separately. The 999 belongs to the other customer and must appear nowhere.
        addDatedSale(noor, 20240131, 100);
        addDatedSale(twin, 20240115, 50);
        addDatedSale(noor, 20240229, 70);
        addDatedSale(noor, 20240301, 1);
        addDatedSale(noor, 20251231, 300);
        addDatedSale(ali, 20250615, 999);
        addDatedSale(noor, 20260510, 40);
        ui.load(kNoor);
        CustomerCirclefrm* chart = nullptr;
        // The chart window is modal, so the press further down does not return until it closes.
        // The steps are therefore queued beforehand and run inside the window's own event loop.
        QTimer::singleShot(0, this, [&] {
            chart = forms().loaded<CustomerCirclefrm>();
            QVERIFY(chart);
            QCOMPARE(chart->chosenEntry(), 2);  // after the placeholder and "Ali <1>"
            auto* check = chart->findChild<QCheckBox*>(QStringLiteral("Check%1").arg(years));
            // One click on the box for the last year must also tick those before it: clicking the
            // third leaves all three ticked, clicking the first leaves the other two clear.
            QTest::mouseClick(check, Qt::LeftButton);
            for (int k = 1; k <= 3; ++k)
                QCOMPARE(chart->findChild<QCheckBox*>(QStringLiteral("Check%1").arg(k))->isChecked(), k <= years);
            const char* boxes[] = {"Yeartxt", "Yeartxt2", "Yeartxt3"};
            for (int k = 0; k < years; ++k) {
                auto* box = chart->findChild<QComboBox*>(QLatin1String(boxes[k]));
                QCOMPARE(box->count(), 11);
                QCOMPARE(box->itemText(1), QStringLiteral("2017"));
                // Years are picked by their text and not by position, so for k = 2 the third box
                // is set to 2026.
                box->setCurrentIndex(box->findText(QString::number(2024 + k)));
            }
            QTest::mouseClick(chart->ownerButton1, Qt::LeftButton);
            QVERIFY2((*tp)->messages.isEmpty(), qPrintable((*tp)->texts().join('\n')));
            QCOMPARE(chart->MSChart1->chart()->title(), title);
            QCOMPARE(chart->MSChart1->chart()->series().size(), years);
            QCOMPARE(chart->MSChart1->chart()->series().first()->name(), QStringLiteral("2024"));
            // Closes the window from inside; without this the press that opened it would keep
            // waiting.
            chart->ownerButton2_Click();
        });
        ui.press("ownerButton11");
        // The table the chart was given, read back after the window closed.
        const std::optional<MonthlySalesTable> t = CustomerMonthlySales(db(), kNoor, {"2024", "2025", "2026"});
        QVERIFY(t);
        // The month names follow the system's language, so the expected name is taken from the
        // same locale and the test does not depend on the machine's settings.
        QCOMPARE(t->months[0], QLocale::system().monthName(1, QLocale::ShortFormat));
        // Index 0 is January. The three arrays restate the sales above: 150, 70 and 1 at the start
        // of 2024, 300 in the last place of 2025, and 40 at index 4, May 2026.
        const std::array<double, 12> y2024{150, 70, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        const std::array<double, 12> y2025{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 300};
        const std::array<double, 12> y2026{0, 0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 0};
        QCOMPARE(t->sales[0], y2024);
        QCOMPARE(t->sales[1], y2025);
        QCOMPARE(t->sales[2], y2026);
        QVERIFY(!forms().loaded<CustomerCirclefrm>());
    }
};

// Supplies a main function with a GUI application, which the widgets need. The moc include after
// it is required because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestCustomerOutputs)
#include "test_customer_outputs.moc"
