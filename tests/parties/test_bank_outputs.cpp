// What the bank form makes of its list: the printed balances under the banks' titles and the XML
// and HTML files, each of exactly the rows the list shows.
#include <QGroupBox>
#include <QTemporaryDir>

#include "BanksFixture.h"
#include "Tools.h"

using namespace tirvex;
using namespace tirvex::test;

// Each test starts with three banks, the third inactive, works the form's own buttons and reads
// the outcome back from the CustBalance table, the preview PDF or the files at the chosen paths.
class TestBankOutputs : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> tp;
    QTemporaryDir out;
    BanksDriver ui;
    // An ampersand is reserved in XML, so this name passes xmllint and reads back equal only if
    // the export escapes it.
    const QString amp = QStringLiteral("بنك الخليج & شركاه");

private slots:
    void init() {
        folder = std::make_unique<TestFolder>();
        tp = std::make_unique<ScopedTestPlatform>();
        (*tp)->clock = QDateTime(QDate(2026, 5, 17), QTime(10, 30, 15));
        session().CurrentStaffId = 1;
        db().exec(QStringLiteral("UPDATE Setup SET Company = 'Tirvana Shop', Address = 'King Road', Tel = '0114567'"));
        // Side 1 keeps 1500 positive and side 2 turns 250.25 into -250.25. The inactive bank's 999
        // would show in the total if it slipped in: 2,248.75 instead of 1,249.75.
        addBank({amp, 1, 1500.0, 1, QStringLiteral("0111"), QStringLiteral("الرياض")});
        addBank({QStringLiteral("بنك مدين"), 2, 250.25, 1, QStringLiteral("0222"), QStringLiteral("جدة")});
        addBank({QStringLiteral("بنك خامل"), 1, 999.0, 0, QStringLiteral("0333")});
        ui.open();
    }
    void cleanup() {
        // The window closes while the test platform and the database folder still exist; they go
        // after it, in the reverse order of init.
        ui.close();
        tp.reset();
        folder.reset();
    }

    void printShowsTheListedRows_data() {
        QTest::addColumn<bool>("unpaid");
        QTest::newRow("active banks") << false;
        QTest::newRow("unpaid banks") << true;
    }
    void printShowsTheListedRows() {
        QFETCH(bool, unpaid);
        (*tp)->previewPdf = out.filePath(QStringLiteral("banks.pdf"));
        if (unpaid) ui.tick("Check1", true);
        ui.press("ownerButton1");
        QCOMPARE((*tp)->previews, 1);
        QVERIFY2((*tp)->messages.isEmpty(), qPrintable((*tp)->texts().join(u'\n')));
        // Each balance kept as a number: "1,500.00" is 1500, not 1.
        Query q = db().query(QStringLiteral("SELECT Name, Tele, Balance FROM CustBalance ORDER BY rowid"));
        QStringList rows;
        while (q.next()) rows << q.toText(0) + u'|' + q.toText(1) + u'|' + QString::number(q.toDouble(2));
        // Rows are compared in the order they were inserted, so the table must follow the list's
        // order and not just hold the same banks.
        QStringList expected{QStringLiteral("بنك مدين|0222|-250.25")};
        if (!unpaid) expected.prepend(amp + QStringLiteral("|0111|1500"));
        QCOMPARE(rows, expected);
        const QString text = pdfText((*tp)->previewPdf);
        QStringList tokens{QStringLiteral("البنوك"), QStringLiteral("البنك"), QStringLiteral("Tirvana Shop"),
                           QStringLiteral("-250.25"), QStringLiteral("0222"), QStringLiteral("اجمالي الرصيد")};
        // The printed total covers the listed rows only: 1500 - 250.25 = 1249.75 for both banks,
        // and the single debt by itself for the unpaid list.
        tokens << (unpaid ? QStringLiteral("-250.25") : QStringLiteral("1,249.75"));
        // Tokens pass through foldPdfText before the search because the text taken out of a PDF
        // need not spell Arabic as the source does.
        for (const QString& token : tokens) QVERIFY2(text.contains(foldPdfText(token)), qPrintable(token + u'\n' + text));
        // This is the customers' heading, which must not appear over a list of banks; 0333 below
        // is the inactive bank's telephone.
        QVERIFY(!text.contains(foldPdfText(QStringLiteral("العمــلاء"))));
        QVERIFY(!text.contains(QStringLiteral("0333")));
        // Nothing listed: nothing printed.
        ui.type("NameSearchtxt", QStringLiteral("zz"));
        ui.press("ownerButton1");
        QCOMPARE((*tp)->previews, 1);
    }

    void exportsWriteTheListedRows() {
        auto* frame = ui.w<QGroupBox>("ExportFrm");
        QVERIFY(frame->isHidden());
        QVERIFY(ui.w<OwnerButton>("ownerButton4")->isVisible());
        const QString xml = out.filePath(QStringLiteral("b.xml")), html = out.filePath(QStringLiteral("b.html"));
        ui.press("ownerButton4");
        QVERIFY(frame->isVisible());
        ui.press("ownerButton5");  // the dialog cancelled: nothing written
        QVERIFY(frame->isHidden());
        QVERIFY(!QFile::exists(xml));
        (*tp)->chosenPaths = {xml, html};
        // An export button hides the frame again, even when its dialog is cancelled, so
        // ownerButton4 has to show it before each export.
        ui.press("ownerButton4");
        ui.press("ownerButton5");
        ui.press("ownerButton4");
        ui.press("ownerButton6");
        QVERIFY2((*tp)->messages.isEmpty(), qPrintable((*tp)->texts().join(u'\n')));
        // Dialog 0 is the cancelled one, so the XML export's dialog is number 1 and the HTML
        // export's is the last.
        QCOMPARE((*tp)->dialogs.at(1).proposedName, QStringLiteral("Customers_Balance.xml"));
        QCOMPARE((*tp)->dialogs.last().proposedName, QStringLiteral("Customers_Balance.html"));
        const ToolRun lint = runTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), xml});
        QVERIFY2(lint.ok(), lint.err.constData());
        const ToolRun count = runTool(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), QStringLiteral("count(/Customers_Balance/Record)"), xml});
        QCOMPARE(count.text().trimmed(), QStringLiteral("2"));
        const ToolRun name = runTool(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), QStringLiteral("string(/Customers_Balance/Record[1]/Name)"), xml});
        // The value stands on its own line inside the element, so the line breaks and indentation
        // around it are trimmed before comparing.
        QCOMPARE(QString::fromUtf8(name.out).trimmed(), amp);
        const QByteArray bytes = readFile(xml);
        // Raw bytes are compared because an XML parser would hide the CRLF line ends and the
        // indentation.
        QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"windows-1256\" ?>\r\n<Customers_Balance>\r\n     <Record>\r\n          <Name>\r\n"));
        const ToolRun page = runTool(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("CP1256"), QStringLiteral("-t"), QStringLiteral("UTF-8"), html});
        QVERIFY(page.ok());
        const QString pageText = QString::fromUtf8(page.out);
        // Four columns under the grid's headings, the city included.
        for (const char* heading : {"الاسم", "الهاتف", "المدينة", "الرصــيد"})
            QVERIFY2(pageText.contains(QStringLiteral("<TD><B>%1</B></TD>").arg(QString::fromUtf8(heading))), heading);
        // One heading row and two banks make 3 rows; at four cells each that is 12 cells, the bold
        // headings counted too.
        QCOMPARE(pageText.count(QStringLiteral("<TR>")), 3);
        QCOMPARE(pageText.count(QStringLiteral("<TD>")), 12);
        QVERIFY(pageText.contains(QStringLiteral("<TD>الرياض</TD>")));
        QVERIFY(pageText.contains(QStringLiteral("<TD>-250.25</TD>")));
    }
};

QTEST_MAIN(TestBankOutputs)
#include "test_bank_outputs.moc"
