#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "FailingDisks.h"
#include "TestFolder.h"
#include "TestPlatform.h"
#include "Tools.h"
#include "core/Amount.h"
#include "core/Currency.h"
#include "database/Database.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "reports/ReportPrint.h"

using namespace tirvex;
using namespace tirvex::reports;
using tirvex::test::pdfImages;
using tirvex::test::pdfText;

namespace {

// A printed list with the common header, footer and a totals line.
Layout listLayout() {
    Layout l;
    l.name = "SalesQ";
    l.width = 9000;
    Section& h = l.reportHeader();
    h.height = 1500;
    // These three captions stay blank here because the print itself fills them from the Setup row:
    // company, address and telephone, top to bottom.
    h.add(label("Label1", "", QRect(4500, 0, 4500, 300)));
    h.add(label("Label9", "", QRect(4500, 320, 4500, 300)));
    h.add(label("Label19", "", QRect(4500, 640, 4500, 300)));
    // Carries no picture of its own; the PDF gets an image only when the program folder holds a
    // Logo.jpg.
    h.add(image("LogoImg", QRect(0, 0, 1400, 900)));
    h.add(label("Label10", "استعلام عن المبيعات", QRect(0, 1050, 9000, 400)));
    Section& d = l.detail();
    d.height = 300;
    d.add(field("Text5", "Employee", QRect(6000, 0, 3000, 300)));
    d.add(field("Text4", "InvNo", QRect(4400, 0, 1500, 300)));
    d.add(field("Text2", "Sum", QRect(2000, 0, 2300, 300), " #,##0.00"));
    Section& pf = l.pageFooter();
    pf.height = 300;
    pf.add(label("Label13", "User :", QRect(0, 0, 800, 300)));
    // This caption is what prints when no staff member is logged in; otherwise the user name
    // replaces it.
    pf.add(label("Userlbl", "بدون مستخدم", QRect(850, 0, 2500, 300)));
    Section& f = l.reportFooter();
    f.height = 400;
    f.add(label("Label22", "اجمالي المبيعات :", QRect(6000, 0, 3000, 300)));
    f.add(label("Saleslbl", "", QRect(3500, 0, 2400, 300)));
    return l;
}

// Each line must hold at least three strings, in the order of the columns, since they are taken by
// index without a length check.
ReportPrint salesPrint(const QList<QStringList>& lines) {
    ReportPrint p;
    p.scratchTable = "Sales_XML";
    p.columns = QStringList{"Employee", "InvNo", "Sum"};
    for (const QStringList& line : lines) p.rows.push_back({line[0], line[1], line[2]});
    // Captures nothing, so the returned ReportPrint can outlive this function. The sum is kept in
    // Currency to avoid binary rounding drift: 1,150.00 + 2,300.50 + 99.99 gives 3,550.49, the
    // figure the PDF test looks for. The amounts arrive as text with thousands separators, hence
    // ParseAmount.
    p.fill = [](Layout& layout, const ReportRows& rows) {
        Currency total;
        for (int r = 0; r < rows.size(); ++r) total += Currency::fromDouble(ParseAmount(rows.value(r, "Sum").toString()));
        layout.setCaption("Saleslbl", total.toString());
        layout.setCaption("Label10", QStringLiteral("استعلام عن المبيعات من الفترة  2024/03/01  إلى الفترة  2024/03/31"));
    };
    return p;
}

// The invoice numbers run 3, 1, 2 and one employee appears twice with another in between, so a
// print that sorted or grouped the rows would fail the order checks.
const QList<QStringList> kLines = {
    {"أحمد محمود", "0000003", "1,150.00"},
    {"Sara Ali", "0000001", "2,300.50"},
    {"أحمد محمود", "0000002", "99.99"},
};

// An UPDATE without WHERE: it needs a Setup row to exist already and adds none.
void setCompany() {
    db().exec("UPDATE Setup SET Company = ?, Address = ?, Tel = ?",
              {QStringLiteral("مؤسسة تيرفانا للحاسبات"), QStringLiteral("جدة - حي الروضة"), QStringLiteral("0126543210")});
}

// Ordering by id makes the choice stable if there are several administrators. A null result would
// convert to 0, the value used below for no user.
qint64 adminId() { return db().scalar("SELECT id FROM Staff WHERE Admin = 1 ORDER BY id").toLongLong(); }

}  // namespace

// The temporary directory is shared by all cases and removed with the object, so each print writes
// to a file name of its own. Cases whose result depends on the logged-in user set CurrentStaffId
// themselves.
class TestReportPrint : public QObject {
    Q_OBJECT

    QTemporaryDir out_;

private slots:
    void printsTheListWithHeaderAndUser() {
        test::TestFolder folder;
        test::ScopedTestPlatform platform;
        setCompany();
        session().CurrentStaffId = adminId();
        // A leftover row that the print must clear first; if it survived, the table would hold 4
        // rows instead of 3.
        db().exec("INSERT INTO Sales_XML (Employee) VALUES ('from an earlier print')");
        platform->previewPdf = out_.filePath("list.pdf");

        QCOMPARE(printReport(listLayout(), salesPrint(kLines)), PrintOutcome::Shown);
        QCOMPARE(platform->previews, 1);
        QVERIFY(platform->messages.isEmpty());

        // The scratch table holds exactly the printed lines, read back in the order written.
        const ReportRows table = readTable(db(), "Sales_XML");
        QCOMPARE(table.size(), 3);
        for (int i = 0; i < 3; ++i) QCOMPARE(table.value(i, "InvNo").toString(), kLines[i][1]);

        const QString text = pdfText(platform->previewPdf);
        const QStringList order{"مؤسسة تيرفانا للحاسبات", "جدة", "0126543210", "استعلام عن المبيعات من الفترة",
                                "0000003", "0000001", "0000002", "اجمالي المبيعات", "3,550.49"};
        // Top to bottom; tokens of one line may stand in either order (pdftotext gives runs left to right).
        const QStringList lines = text.split('\n');
        // The index is not reset between tokens, so each must stand on the same line as the one
        // before or lower. If 0000001 were printed above 0000003, the search would run off the end
        // and name the missing token.
        qsizetype line = 0;
        for (const QString& token : order) {
            // Arabic text can come out of a PDF as presentation forms, which compare unequal to
            // plain letters; form KC folds both to the same characters.
            const QString wanted = token.normalized(QString::NormalizationForm_KC);
            while (line < lines.size() && !lines[line].contains(wanted)) ++line;
            QVERIFY2(line < lines.size(), qPrintable(token));
        }
        QVERIFY(QRegularExpression("User :\\s+admin").match(text).hasMatch());
        QCOMPARE(pdfImages(platform->previewPdf), 0);  // no Logo.jpg in the program folder
    }

    void logoFromTheProgramFolder() {
        test::TestFolder folder;
        test::ScopedTestPlatform platform;
        QImage logo(90, 40, QImage::Format_RGB32);
        logo.fill(Qt::darkGreen);
        // The file must exist before printReport runs, and the size and colour don't matter, only
        // that it decodes as an image.
        QVERIFY(logo.save(folder.file("Logo.jpg"), "JPG"));
        QCOMPARE(logoPath(), folder.file("Logo.jpg"));
        platform->previewPdf = out_.filePath("logo.pdf");
        QCOMPARE(printReport(listLayout(), salesPrint(kLines)), PrintOutcome::Shown);
        QCOMPARE(pdfImages(platform->previewPdf), 1);
    }

    void unreadableLogoEndsThePrint() {
        test::TestFolder folder;
        test::ScopedTestPlatform platform;
        QFile bad(folder.file("Logo.jpg"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a picture");
        // Closing flushes the bytes to disk, so the print finds a file that exists but can't be
        // decoded, which differs from having no logo at all: that case still prints.
        bad.close();
        platform->previewPdf = out_.filePath("badlogo.pdf");
        QCOMPARE(printReport(listLayout(), salesPrint(kLines)), PrintOutcome::Failed);
        QCOMPARE(platform->previews, 0);
        QCOMPARE(platform->messages.size(), 1);
        QCOMPARE(platform->messages[0].icon, MsgIcon::Critical);
        // Told in our words, the file set apart as typed; the reader's own text goes to the log.
        const QString text = platform->messages[0].text;
        // U+2068 and U+2069 isolate the path's direction, so a left-to-right path isn't reordered
        // inside right-to-left text.
        QVERIFY2(text.contains(QChar(0x2068) + folder.file("Logo.jpg") + QChar(0x2069)), qPrintable(text));
        QVERIFY2(test::isOurWords(text, {folder.file("Logo.jpg")}), qPrintable(text));
    }

    void withoutAUserTheFooterKeepsItsDesign() {
        test::TestFolder folder;
        test::ScopedTestPlatform platform;
        session().CurrentStaffId = 0;
        platform->previewPdf = out_.filePath("nouser.pdf");
        QCOMPARE(printReport(listLayout(), salesPrint(kLines)), PrintOutcome::Shown);
        QVERIFY(pdfText(platform->previewPdf).contains(QString("بدون مستخدم").normalized(QString::NormalizationForm_KC)));
    }

    void layoutWithoutUserLabel() {
        test::TestFolder folder;
        test::ScopedTestPlatform platform;
        // A real user is logged in on purpose: without one, the absence of "admin" in the PDF
        // would prove nothing.
        session().CurrentStaffId = adminId();
        Layout l = listLayout();
        // Removes the user label together with its prefix, and so p.user is switched off below to
        // match a layout that has no place for the name.
        l.pageFooter().controls.clear();
        ReportPrint p = salesPrint(kLines);
        p.user = false;
        platform->previewPdf = out_.filePath("nouserlabel.pdf");
        QCOMPARE(printReport(l, p), PrintOutcome::Shown);
        QVERIFY(!pdfText(platform->previewPdf).contains("admin"));
    }

    void noRowsShowsNothing() {
        test::TestFolder folder;
        test::ScopedTestPlatform platform;
        // Even a print with nothing to show empties the scratch table, so this row must be gone
        // afterwards.
        db().exec("INSERT INTO Sales_XML (Employee) VALUES ('old')");
        QCOMPARE(printReport(listLayout(), salesPrint({})), PrintOutcome::NoRows);
        QCOMPARE(platform->previews, 0);
        QVERIFY(platform->messages.isEmpty());
        QCOMPARE(db().scalar("SELECT count(*) FROM Sales_XML").toInt(), 0);
    }

    void missingCompanyRowIsReported() {
        test::TestFolder folder;
        test::ScopedTestPlatform platform;
        // The company header has no row to come from now. The scratch table is filled before that
        // failure, which is why three rows remain at the end.
        db().exec("DELETE FROM Setup");
        QCOMPARE(printReport(listLayout(), salesPrint(kLines)), PrintOutcome::Failed);
        QCOMPARE(platform->previews, 0);
        QCOMPARE(platform->messages.size(), 1);
        QCOMPARE(platform->messages[0].icon, MsgIcon::Critical);
        QCOMPARE(platform->messages[0].title, QStringLiteral("Tirvana - Tirvex"));
        // What the print had written stays, as it always has.
        QCOMPARE(db().scalar("SELECT count(*) FROM Sales_XML").toInt(), 3);
    }

    void readBackOrder() {
        test::TestFolder folder;
        // Written order is 9, 2, 4 while date order is 2, 4, 9, so the two reads below can't pass
        // by accident. The dates are year first, so sorting them as text also sorts them by time.
        refillScratchTable(db(), "ProMove", {"Move", "InvNo", "InvDate"},
                           {{"مبيعات", "0000009", "2024-05-01"}, {"مشتريات", "0000002", "2024-01-15"}, {"مرتجع", "0000004", "2024-03-10"}});
        const ReportRows written = readTable(db(), "ProMove");
        QCOMPARE(written.value(0, "InvNo").toString(), QStringLiteral("0000009"));
        QCOMPARE(written.value(2, "InvNo").toString(), QStringLiteral("0000004"));
        const ReportRows byDate = readTable(db(), "ProMove", {"InvDate"});
        QCOMPARE(byDate.value(0, "InvNo").toString(), QStringLiteral("0000002"));
        QCOMPARE(byDate.value(1, "InvNo").toString(), QStringLiteral("0000004"));
        QCOMPARE(byDate.value(2, "InvNo").toString(), QStringLiteral("0000009"));
        // Sorting by InvDate must not move that column to the front; the table's own column order
        // stays.
        QCOMPARE(byDate.columns.first(), QStringLiteral("Move"));
    }

    void refillIsAllOrNothing() {
        test::TestFolder folder;
        refillScratchTable(db(), "Sales_XML", {"Employee"}, {{"kept"}});
        // The second row has one value for two columns. The error must leave the earlier row in
        // place, with neither the clearing nor the good first row taking effect.
        QVERIFY_THROWS_EXCEPTION(ReportError, refillScratchTable(db(), "Sales_XML", {"Employee", "InvNo"}, {{"a", "1"}, {"short"}}));
        QCOMPARE(db().scalar("SELECT Employee FROM Sales_XML").toString(), QStringLiteral("kept"));
        // A transaction left open would affect whatever uses the connection next.
        QVERIFY(!db().inTransaction());
    }

    void namesAreNeverSpliced_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        // Each data row spoils one name and keeps the other valid: the first appends a second
        // statement, the next closes the column list early and comments out the rest, and the last
        // holds the character that ends a quoted identifier.
        QTest::newRow("table") << "Sales_XML; DELETE FROM Staff" << "Employee";
        QTest::newRow("column") << "Sales_XML" << "Employee) VALUES (1); --";
        QTest::newRow("quote") << "Sales\"XML" << "Employee";
    }
    void namesAreNeverSpliced() {
        QFETCH(QString, table);
        QFETCH(QString, column);
        test::TestFolder folder;
        const int staff = db().scalar("SELECT count(*) FROM Staff").toInt();
        QVERIFY_THROWS_EXCEPTION(ReportError, refillScratchTable(db(), table, {column}, {{"x"}}));
        // Here the column is a sort column, so names are checked on the reading path as well as
        // the writing one.
        QVERIFY_THROWS_EXCEPTION(ReportError, readTable(db(), table, {column}));
        QCOMPARE(db().scalar("SELECT count(*) FROM Staff").toInt(), staff);
    }

    void companyAndUser() {
        test::TestFolder folder;
        setCompany();
        const CompanyHeader header = readCompanyHeader(db());
        QCOMPARE(header.company, QStringLiteral("مؤسسة تيرفانا للحاسبات"));
        QCOMPARE(header.tel, QStringLiteral("0126543210"));
        // With value_or, an unknown user shows up as a failed comparison instead of an exception
        // from an empty optional.
        QCOMPARE(staffUserName(db(), adminId()).value_or(QString()), QStringLiteral("admin"));
        QVERIFY(!staffUserName(db(), 987654).has_value());
    }
};

// Supplies main with the Qt application object. The moc include has to follow because the Q_OBJECT
// class is defined in this source file, not in a header.
QTEST_MAIN(TestReportPrint)
#include "test_report_print.moc"
