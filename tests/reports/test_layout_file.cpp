// Layouts written as data files: what a file builds (the letterhead, the row of headings over
// their cells, the list footer, styles), every file compiled into the program, and files that are
// wrong in the ways a hand-written file goes wrong.
#include <QTest>

#include "TestFolder.h"
#include "TestPlatform.h"
#include "Tools.h"
#include "database/Database.h"
#include "core/Session.h"
#include "reports/LayoutFile.h"
#include "reports/ReportPrint.h"

using namespace tirvex;
using namespace tirvex::reports;

namespace {

// A small list printout with every block a file can hold.
const QByteArray kSample = R"({
  "name": "Sample_RPT",
  "title": "قائمة",
  "paper": "A5",
  "landscape": true,
  "width": 8000,
  "margins": [400, 300, 400, 300],
  "letterhead": [
    {"logo": "LogoImg", "at": [0, 0, 1200, 900]},
    {"company": "Label1", "caption": "Company", "at": [4000, 0, 4000, 330], "style": "12 bold"},
    {"address": "Label9", "at": [4000, 360, 4000, 300]},
    {"tel": "Label19", "at": [4000, 690, 4000, 300]},
    {"taxNo": "TaxNolbl", "at": [4000, 990, 4000, 300], "style": "8 centre top"},
    {"label": "Label10", "caption": "قائمة", "at": [0, 1120, 8000, 450], "style": "16 bold centre grow"},
    {"printDate": "Label5", "format": "yyyy/mm/dd", "at": [1150, 1650, 1200, 280], "style": "left"}
  ],
  "columns": {
    "headings": {"top": 40, "height": 320, "style": "10 bold"},
    "cells": {"top": 5, "height": 290},
    "list": [
      {"heading": "Label6", "caption": "الصنف", "headingAt": [3000, 5000], "field": "Text5", "column": "Product", "at": [5000, 3000], "style": "9 grow"},
      {"field": "Text7", "column": "Manuf", "at": [3000, 2000]},
      {"heading": "Label2", "caption": "القيمة", "field": "Text1", "column": "Amount", "format": " #,##0.00", "at": [0, 3000]}
    ]
  },
  "listFooter": {"user": "Label3", "brand": "Label21", "page": "Label13", "number": "Label14", "of": "Label15", "count": "Label16"},
  "sections": {
    "Section4": {"height": 2000, "controls": [
      {"box": "Shape1", "at": [0, 1900, 8000, 60], "fill": "#e6e6e6", "radius": 40},
      {"line": "Line1", "from": [0, 1990], "to": [8000, 1990], "width": 10},
      {"image": "Image1", "at": [1300, 0, 1200, 900], "fit": "clip"}
    ]},
    "Section2": {"height": 400, "back": "#e6e6e6"},
    "Section3": {"height": 380},
    "Section5": {"height": 800, "controls": [
      {"label": "Totallbl", "at": [5000, 100, 2250, 300], "style": "10 italic underline", "hidden": true},
      {"pageCount": "Label40", "at": [0, 100, 500, 300]}
    ]}
  }
})";

// The value goes in as raw JSON, so a text needs its own quotes. The pair lands before the first
// "name" key: withKey("titel", "\"x\"") opens the file with "titel": "x", and leaves the rest of
// the sample valid, so the added key is the only thing wrong with it.
QByteArray withKey(const char* key, const char* value) {
    QByteArray json = kSample;
    json.insert(json.indexOf("\"name\""), "\"" + QByteArray(key) + "\": " + value + ",\n  ");
    return json;
}

// QByteArray::replace changes each occurrence, so the text to replace has to be unique in the
// sample or a case gets more than one fault. The assertion stops a debug build when the sample no
// longer holds the text; otherwise the case would run on an unchanged, valid file.
QByteArray replaced(const char* from, const char* to) {
    QByteArray json = kSample;
    Q_ASSERT(json.contains(from));
    return json.replace(from, to);
}

}  // namespace

// The first test reads one sample in full. The others follow a layout into printing, walk the
// compiled layouts, and damage the sample one fault at a time. A change to kSample therefore has
// to keep the exact spellings that the faulty cases search for.
class TestLayoutFile : public QObject {
    Q_OBJECT

private slots:
    void buildsWhatTheFileDescribes() {
        // The second argument only says where the text came from. It is the name that error
        // messages quote, and l.name comes from the file's own "name" key instead.
        const Layout l = parseLayout(kSample, QStringLiteral("sample"));
        QCOMPARE(l.name, QStringLiteral("Sample_RPT"));
        QCOMPARE(l.paper, Paper::A5);
        QVERIFY(l.landscape);
        QCOMPARE(l.width, 8000);
        QCOMPARE(l.margins, QMargins(400, 300, 400, 300));

        // The letterhead opens the report header, in the file's order, before the section's own.
        QStringList header;
        // Section4 of the file is the report header. The seven letterhead controls come first,
        // then the section's own Shape1, Line1 and Image1.
        for (const Control& c : l.section(SectionKind::ReportHeader).controls) header << c.name;
        QCOMPARE(header, (QStringList{"LogoImg", "Label1", "Label9", "Label19", "TaxNolbl", "Label10", "Label5", "Shape1",
                                      "Line1", "Image1"}));
        QCOMPARE(l.control("LogoImg").kind, ControlKind::Image);
        QCOMPARE(l.control("Label1").caption, QStringLiteral("Company"));
        QCOMPARE(l.control("Label1").style.pointSize, 12.0);
        QVERIFY(l.control("Label1").style.bold);
        // Label9 has no "style" in the file, so this is the default alignment: right, and centred
        // vertically. TaxNolbl below overrides both directions with "centre top".
        QCOMPARE(l.control("Label9").style.align, Qt::AlignRight | Qt::AlignVCenter);
        QCOMPARE(l.control("TaxNolbl").style.align, Qt::AlignHCenter | Qt::AlignTop);
        QVERIFY(l.control("Label10").style.canGrow);
        QCOMPARE(l.control("Label5").kind, ControlKind::PrintDate);
        QCOMPARE(l.control("Label5").format, QStringLiteral("yyyy/mm/dd"));
        // A line is kept as a rectangle from its start, with the distance to its end as size: from
        // (0, 1990) to (8000, 1990) gives width 8000 and height 0.
        QCOMPARE(l.control("Line1").rect, QRect(0, 1990, 8000, 0));
        QCOMPARE(l.control("Line1").lineWidth, 10);
        QCOMPARE(l.control("Shape1").fill, QColor(230, 230, 230));
        QCOMPARE(l.control("Shape1").cornerRadius, 40);
        QCOMPARE(l.control("Image1").fit, ImageFit::Clip);

        // The parts the print pattern fills.
        QCOMPARE(l.parts.company, QStringLiteral("Label1"));
        QCOMPARE(l.parts.address, QStringLiteral("Label9"));
        QCOMPARE(l.parts.tel, QStringLiteral("Label19"));
        QCOMPARE(l.parts.taxNo, QStringLiteral("TaxNolbl"));
        QCOMPARE(l.parts.logo, QStringLiteral("LogoImg"));
        // The letterhead names no user control, so the part keeps the name Userlbl. The list
        // footer's Label3 is only the caption in front of it, "User :", and the pattern test below
        // finds the signed-in name in Userlbl.
        QCOMPARE(l.parts.user, QStringLiteral("Userlbl"));

        // A heading and its cell share the column; a heading may span more than its own cell.
        QCOMPARE(l.control("Label6").rect, QRect(3000, 40, 5000, 320));
        QCOMPARE(l.control("Text5").rect, QRect(5000, 5, 3000, 290));
        QVERIFY(l.control("Text5").style.canGrow);
        QCOMPARE(l.control("Text7").rect, QRect(3000, 5, 2000, 290));
        // Without "headingAt" a heading takes the left and width of its cell, here [0, 3000]. Its
        // 10 point style comes from the "headings" block too.
        QCOMPARE(l.control("Label2").rect, QRect(0, 40, 3000, 320));
        QCOMPARE(l.control("Label2").style.pointSize, 10.0);
        QCOMPARE(l.control("Text1").column, QStringLiteral("Amount"));
        QCOMPARE(l.control("Text1").format, QStringLiteral(" #,##0.00"));
        // Neither this column nor the "cells" block gives a style, so the cell falls back to 9
        // points.
        QCOMPARE(l.control("Text1").style.pointSize, 9.0);
        QCOMPARE(l.section(SectionKind::PageHeader).back, QColor(230, 230, 230));
        QCOMPARE(l.section(SectionKind::PageHeader).height, 400);

        // The list footer, mirrored to the width; the section's height is the file's.
        QCOMPARE(l.section(SectionKind::PageFooter).height, 380);
        QCOMPARE(l.control("Label3").caption, QStringLiteral("User :"));
        // The brand is centred on the width, (8000 - 1300) / 2 = 3350, and the page caption ends
        // at the right edge, 7300 + 700 = 8000. Another layout width moves both.
        QCOMPARE(l.control("Label21").rect, QRect(3350, 40, 1300, 300));
        QCOMPARE(l.control("Label13").rect, QRect(7300, 40, 700, 300));
        QCOMPARE(l.control("Label14").kind, ControlKind::PageNumber);
        QCOMPARE(l.control("Label16").kind, ControlKind::PageCount);

        QVERIFY(!l.control("Totallbl").visible);
        QVERIFY(l.control("Totallbl").style.italic && l.control("Totallbl").style.underline);
        QCOMPARE(l.section(SectionKind::Detail).height, 0);  // unsaid
    }

    // What the print pattern does with the parts a file names: its own names, nothing else.
    void thePatternFillsTheNamedParts() {
        test::TestFolder folder;
        test::ScopedTestPlatform platform;
        db().exec("UPDATE Setup SET Company = 'Gamma', Address = 'Road 7', Tel = '0126', TaxNo = '399'");
        session().CurrentStaffId = db().scalar("SELECT id FROM Staff WHERE Admin = 1 ORDER BY id").toLongLong();
        // With the company line renamed to Shop, the name can only arrive through parts.company. A
        // pattern that wrote to Label1 by habit would fail here.
        Layout layout = parseLayout(replaced("\"company\": \"Label1\"", "\"company\": \"Shop\""), "sample");
        // The smallest print job that prepareReport takes in this test: a scratch table, one
        // column of it, and one row with one value for that column.
        ReportPrint print;
        print.scratchTable = "Sales_XML";
        print.columns = QStringList{"Employee"};
        print.rows = {{"x"}};
        QVERIFY(prepareReport(layout, print));
        QCOMPARE(layout.caption("Shop"), QStringLiteral("Gamma"));
        QCOMPARE(layout.caption("Label9"), QStringLiteral("Road 7"));
        QCOMPARE(layout.caption("Label19"), QStringLiteral("0126"));
        // The tax number is printed behind its Arabic caption, whereas the company, address and
        // telephone stand as they are in Setup.
        QCOMPARE(layout.caption("TaxNolbl"), QStringLiteral("الرقم الضريبي: 399"));
        QCOMPARE(layout.caption("Userlbl"), QStringLiteral("admin"));

        // A file without the parts: the pattern touches none of those names.
        Layout bare = parseLayout(R"({"name": "Bare", "sections": {"Section1": {"controls": [
            {"label": "Label1", "caption": "kept", "at": [0, 0, 100, 100]},
            {"label": "Userlbl", "caption": "kept too", "at": [0, 0, 100, 100]}]}}})",
                                  "bare");
        // This layout has neither a letterhead nor a list footer. Its controls bear the usual
        // names Label1 and Userlbl, but a name alone does not make a control a part, so both
        // captions must survive the same print job.
        QVERIFY(prepareReport(bare, print));
        QCOMPARE(bare.caption("Label1"), QStringLiteral("kept"));
        QCOMPARE(bare.caption("Userlbl"), QStringLiteral("kept too"));
    }

    // Each layout file compiled into the program reads, names itself after its file, and keeps
    // every control on its report's width and within its section.
    void everyCompiledLayoutReads() {
        const QStringList names = layoutNames();
        // Without this check an empty list of layouts would pass, because the loop below would
        // have nothing to test.
        QVERIFY(names.contains("Sale1RPT") && names.contains("Mini") && names.contains("Inventory_RPT"));
        for (const QString& name : names) {
            const Layout l = loadLayout(name);
            QCOMPARE(l.name, name);
            for (const Section& s : l.sections) {
                for (const Control& c : s.controls) {
                    // A line drawn leftwards or upwards has a negative width or height;
                    // normalized() swaps its ends so that the bounds below hold for it too.
                    // QRect::right() is left + width - 1, so a control that ends exactly at the
                    // width passes: 3000 + 5000 gives 7999, which is below 8000.
                    const QRect r = c.rect.normalized();
                    QVERIFY2(r.left() >= 0 && r.right() < l.width && r.top() >= 0 && r.top() + r.height() <= s.height,
                             qPrintable(name + u' ' + c.name));
                }
            }
        }
    }

    // A fresh copy every time: what one print sets never reaches the next.
    void everyLoadIsAFreshCopy() {
        // Label24 is hidden in the file, so showing it is a real change. If loadLayout handed out
        // shared data, both the new caption and the visibility would turn up in the second copy.
        Layout first = loadLayout("Inventory_RPT");
        first.setCaption("Label10", "changed");
        first.setVisible("Label24", true);
        const Layout second = loadLayout("Inventory_RPT");
        QCOMPARE(second.caption("Label10"), QStringLiteral("المخزون بصالة المبيعات"));
        QVERIFY(!second.control("Label24").visible);
        QVERIFY_THROWS_EXCEPTION(ReportError, loadLayout("NoSuch_RPT"));

        // Printed by name, a layout that is not there is a failure shown, not a crash.
        test::TestFolder folder;
        test::ScopedTestPlatform platform;
        ReportPrint print;
        print.scratchTable = "Sales_XML";
        print.columns = QStringList{"Employee"};
        print.rows = {{"x"}};
        // loadLayout throws for an unknown name, but printReport turns that into the outcome
        // Failed with one critical message, and no preview is opened.
        QCOMPARE(printReport(QStringLiteral("NoSuch_RPT"), print), PrintOutcome::Failed);
        QCOMPARE(platform->previews, 0);
        QCOMPARE(platform->messages.size(), 1);
        QCOMPARE(platform->messages[0].icon, MsgIcon::Critical);
    }

    // What goes wrong in a hand-written file is refused with the file's name and the fault.
    void faultyFilesAreRefused_data() {
        // "said" is a fragment that the error message must contain, so that a file refused for
        // some other reason does not pass as the right case.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("said");
        QTest::newRow("not JSON") << QByteArray("{\"name\": \"X\",") << "not JSON";
        QTest::newRow("a list, not an object") << QByteArray("[1, 2]") << "no object";
        // No bytes at all are a JSON error, not an empty object.
        QTest::newRow("empty") << QByteArray() << "not JSON";
        QTest::newRow("no name") << replaced("\"name\": \"Sample_RPT\"", "\"name\": \"\"") << "no name";
        QTest::newRow("a misspelt key") << withKey("titel", "\"x\"") << "unknown key \"titel\"";
        QTest::newRow("unknown paper") << replaced("\"A5\"", "\"Letter\"") << "unknown paper";
        QTest::newRow("custom paper without size") << replaced("\"A5\"", "\"custom\"") << "customPaperMm";
        QTest::newRow("no width") << replaced("\"width\": 8000", "\"width\": 0") << "width";
        // A number in quotes is refused, not converted, though the text would read as 8000.
        QTest::newRow("width as text") << replaced("\"width\": 8000", "\"width\": \"8000\"") << "whole number";
        QTest::newRow("a fraction of a twip") << replaced("[1150, 1650, 1200, 280]", "[1150.5, 1650, 1200, 280]")
                                              << "whole number";
        // 1e300 has no fraction but lies far beyond an int, and converting such a double is
        // undefined in C++. The range has to be checked before the conversion.
        QTest::newRow("a huge number") << replaced("[1150, 1650, 1200, 280]", "[1e300, 1650, 1200, 280]") << "whole number";
        QTest::newRow("three numbers for a place") << replaced("[1150, 1650, 1200, 280]", "[1150, 1650, 1200]") << "4 numbers";
        QTest::newRow("a negative width") << replaced("[1150, 1650, 1200, 280]", "[1150, 1650, -1200, 280]") << "negative";
        QTest::newRow("no place") << replaced(", \"at\": [1150, 1650, 1200, 280]", "") << "no place";
        // Names are unique over the whole layout, whatever the kind of control: here a label
        // collides with the address line. The next case does the same with a column heading and
        // the company line.
        QTest::newRow("a name used twice") << replaced("\"label\": \"Label10\"", "\"label\": \"Label9\"") << "used twice";
        QTest::newRow("a heading named like a control") << replaced("\"heading\": \"Label2\"", "\"heading\": \"Label1\"")
                                                        << "used twice";
        // Only the key changes and Label9 stays unique, so what is refused is the second company
        // line and not a repeated name.
        QTest::newRow("two company lines") << replaced("\"address\": \"Label9\"", "\"company\": \"Label9\"") << "two company";
        QTest::newRow("a control of two kinds") << replaced("{\"label\": \"Label10\"", "{\"label\": \"Label10\", \"field\": \"F\"")
                                                << "two kinds";
        // The kind is itself a key, so misspelling it leaves the control with no kind. That is
        // reported in place of an unknown key "lable".
        QTest::newRow("a control of no kind") << replaced("{\"label\": \"Label10\"", "{\"lable\": \"Label10\"") << "without a kind";
        // Keys are checked against the kind: "column" is right for a field and wrong for a company
        // line.
        QTest::newRow("a key the kind does not have") << replaced("\"caption\": \"Company\"", "\"column\": \"Company\"")
                                                      << "unknown key \"column\"";
        QTest::newRow("a caption on a page count") << replaced("{\"pageCount\": \"Label40\"", "{\"pageCount\": \"Label40\", \"caption\": \"x\"")
                                                   << "unknown key \"caption\"";
        // In a column the caption belongs to the heading, and Text7 has none to show it.
        QTest::newRow("a caption over no heading") << replaced("{\"field\": \"Text7\"", "{\"field\": \"Text7\", \"caption\": \"x\"")
                                                   << "without a heading";
        QTest::newRow("a style word unknown") << replaced("\"12 bold\"", "\"12 fat\"") << "style word \"fat\"";
        QTest::newRow("a point size of nothing") << replaced("\"12 bold\"", "\"0 bold\"") << "point size";
        // QColor knows the name grey, so this has to be refused by the layout's own check and not
        // left to Qt.
        QTest::newRow("a colour by name") << replaced("\"back\": \"#e6e6e6\"", "\"back\": \"grey\"") << "colour";
        QTest::newRow("an unknown fit") << replaced("\"clip\"", "\"cover\"") << "unknown fit";
        QTest::newRow("an unknown section") << replaced("\"Section5\"", "\"Section6\"") << "no section Section6";
        QTest::newRow("a line without its end") << replaced(", \"to\": [8000, 1990]", "") << "from and to";
        QTest::newRow("a field bound to nothing") << replaced("\"column\": \"Manuf\"", "\"column\": \"\"") << "no column";
        // A column's place is left and width only, since top and height come from the "cells"
        // block. Taking it away leaves the cell with no position.
        QTest::newRow("a column without place") << replaced(", \"at\": [3000, 2000]", "") << "no place";
        QTest::newRow("a heading without caption") << replaced("\"caption\": \"القيمة\", ", "") << "\"caption\"";
        // The column becomes a heading alone, which has no value that the number format could
        // apply to.
        QTest::newRow("a format without a field")
            << replaced("{\"field\": \"Text7\", \"column\": \"Manuf\"", "{\"heading\": \"Label7\", \"caption\": \"x\", \"format\": \"0\"")
            << "without a field";
        QTest::newRow("a list footer name missing") << replaced("\"count\": \"Label16\"", "\"counts\": \"Label16\"")
                                                    << "unknown key \"counts\"";
        QTest::newRow("hidden as text") << replaced("\"hidden\": true", "\"hidden\": \"yes\"") << "true or false";
    }
    void faultyFilesAreRefused() {
        QFETCH(QByteArray, json);
        QFETCH(QString, said);
        try {
            // parseLayout must throw a ReportError here. If it returns, QFAIL records the failure
            // and leaves the test.
            parseLayout(json, QStringLiteral("broken.json"));
            QFAIL("the file was taken");
        } catch (const ReportError& e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("Layout broken.json: ")), qPrintable(e.message()));
            QVERIFY2(e.message().contains(said), qPrintable(e.message()));
        }
    }
};

// The class with Q_OBJECT stands in a .cpp file, so moc's output has to be included below it,
// where the class is already declared.
QTEST_MAIN(TestLayoutFile)
#include "test_layout_file.moc"
