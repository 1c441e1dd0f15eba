// A stored quotation on the A4 invoice design under the quotation title, read back from the filled
// layout, from the print table and from its PDF with pdftotext: figures that add up, its lines, and
// the quotations that print nothing.
#include <QFile>
#include <QTemporaryDir>

#include "PrintedAmounts.h"
#include "QuotationFixture.h"
#include "Tools.h"
#include "core/Amount.h"
#include "core/UserSettings.h"
#include "quotations/QuotationPrint.h"
#include "reports/ReportEngine.h"
#include "reports/ReportPrint.h"
#include "sales/SalePrint.h"

using namespace tirvex;
using namespace tirvex::test;
using namespace tirvex::reports;

// Each test stores a quotation straight into the database and then takes one of three ways to its
// print. fill() builds the report without any form, so captions and the BillRPT table can be read;
// pdfOf() renders that result and returns its text; the last tests go through the form's button or
// PrintQuotation() and look at the preview and messages recorded by the test platform.
class TestQuotationPrint : public QObject {
    Q_OBJECT
    QuoteShop shop;
    TestPlatform* tp = nullptr;
    QTemporaryDir out;
    qint64 laptop = 0, mouse = 0, nour = 0;

    // A report ready to render. `rows` stays empty when there is nothing to print, so it must be
    // checked before pdfOf() uses it.
    struct Filled {
        Layout layout;
        std::optional<ReportRows> rows;
    };
    // prepareReport() works on the layout held in the result, which is why the tests read the
    // captions from f.layout afterwards. Without a report for the id, the layout stays the bare
    // design.
    Filled fill(qint64 id) {
        Filled f{Sale1Layout(), std::nullopt};
        if (std::optional<ReportPrint> print = QuotationReport(id)) f.rows = prepareReport(f.layout, *print);
        return f;
    }
    // Needs f.rows to be set. The file of an earlier call is removed first, so a render that
    // writes nothing cannot pass off the old page as its own. The new file stays there for checks
    // made after the call.
    QString pdfOf(const Filled& f) {
        const QString path = out.filePath(QStringLiteral("quotation.pdf"));
        QFile::remove(path);
        renderPdf(f.layout, *f.rows, path);
        return pdfText(path);
    }

private slots:
    void init() {
        shop.start();
        tp = shop.tp;
        tp->previewPdf = out.filePath(QStringLiteral("preview.pdf"));
        // The directory outlives a single test, so an earlier preview would otherwise still be
        // readable.
        QFile::remove(tp->previewPdf);
        // The tax number is set so that its absence from the page means it was left out, not that
        // there was none.
        db().exec(QStringLiteral("UPDATE Setup SET Company = 'Tirvana Shop', Address = 'King Road 7', Tel = '0114567890', "
                                 "TaxNo = '300000000000003'"));
        const qint64 maker = insertRow(QStringLiteral("INSERT INTO Manuf (Manuf) VALUES ('Lenovo')"));
        laptop = insertRow(QStringLiteral("INSERT INTO Products (Product, Manuf_id, Available) VALUES ('Laptop X1', ?, 5)"), {maker});
        // Has no manufacturer, so one printed line has a NULL there.
        mouse = insertRow(QStringLiteral("INSERT INTO Products (Product, Available) VALUES ('Mouse M2', 9)"));
        nour = addCustomer(QStringLiteral("Nour"));
    }
    void cleanup() { shop.stop(); }

    // The discount and the addition printed are those the net applied, so the sum less the
    // discount is the printed net.
    void figures_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("rebate");
        QTest::addColumn<QString>("addition");
        QTest::addColumn<double>("net");
        QTest::addColumn<QStringList>("printed");  // RPerlbl, Rebatelbl, TPerlbl, Tributelbl, Sumlbl, Purelbl
        // 15 % of 200 is 30.00. The rate has its own caption beside the amount.
        QTest::newRow("addition 15 %") << 200.0 << "0" << "15%" << 230.0
                                       << QStringList{"", "0.00", "15%", "30.00", "230.00", "230.00"};
        // The same 15 without the sign is an amount: 15.00 is added and the rate caption stays
        // empty.
        QTest::newRow("addition 15") << 200.0 << "0" << "15" << 215.0
                                     << QStringList{"", "0.00", "", "15.00", "215.00", "215.00"};
        QTest::newRow("discount 10 %") << 200.0 << "10%" << "0" << 180.0
                                       << QStringList{"10%", "20.00", "", "0.00", "200.00", "180.00"};
        // The addition is taken after the discount: 1000 - 100 = 900, and 15 % of that is 135, not
        // 150. The sum leaves the discount in, 1000 + 135 = 1135, and 1135 - 100 gives the net
        // 1035.
        QTest::newRow("both percent") << 1000.0 << "10%" << "15%" << 1035.0
                                      << QStringList{"10%", "100.00", "15%", "135.00", "1,135.00", "1,035.00"};
        // Only the addition is a rate: 1000 - 10 = 990, of which 15 % is 148.50.
        QTest::newRow("amount off, percent on") << 1000.0 << "10" << "15%" << 1138.5
                                                << QStringList{"", "10.00", "15%", "148.50", "1,148.50", "1,138.50"};
        // The discount becomes 33.33, leaving 66.67, and its 10 % becomes 6.67, so the net is
        // 73.34. Rounding only at the end would give 73.33, which the printed figures would not
        // add up to.
        QTest::newRow("rounded at each step") << 100.0 << "33.333%" << "10%" << 73.34
                                              << QStringList{"33.333%", "33.33", "10%", "6.67", "106.67", "73.34"};
        // This row and the two after it fill the boxes with the widest figures, to see that none
        // is cut.
        QTest::newRow("largest price") << 9999999.99 << "0" << "0" << 9999999.99
                                       << QStringList{"", "0.00", "", "0.00", "9,999,999.99", "9,999,999.99"};
        QTest::newRow("largest discount") << 19999999.98 << "9999999.99" << "0" << 9999999.99
                                          << QStringList{"", "9,999,999.99", "", "0.00", "19,999,999.98", "9,999,999.99"};
        QTest::newRow("largest addition") << 8695652.17 << "0" << "1304347.82" << 9999999.99
                                          << QStringList{"", "0.00", "", "1,304,347.82", "9,999,999.99", "9,999,999.99"};
    }
    void figures() {
        QFETCH(double, amount);
        QFETCH(QString, rebate);
        QFETCH(QString, addition);
        QFETCH(double, net);
        QFETCH(QStringList, printed);
        // Splits the text as typed into a flag and a number: "10%" is stored as true and 10, "10"
        // as false and 10.
        const qint64 id = storeQuotation(QStringLiteral("0000042"), nour, {{laptop, 1, amount, 0}}, amount,
                                         rebate.endsWith(u'%'), QString(rebate).remove(u'%').toDouble(),
                                         addition.endsWith(u'%'), QString(addition).remove(u'%').toDouble(), net);
        const Filled f = fill(id);
        QVERIFY(f.rows);
        QStringList shown;
        for (const char* label : {"RPerlbl", "Rebatelbl", "TPerlbl", "Tributelbl", "Sumlbl", "Purelbl"})
            shown << f.layout.caption(QLatin1String(label));
        QCOMPARE(shown, printed);
        QCOMPARE(f.layout.caption(QStringLiteral("Totallbl")), FormatAmount(amount));
        // Sum less discount must give the net. With the rows above, 1135.00 - 100.00 = 1035.00.
        QCOMPARE(ParseAmount(printed[4]) - ParseAmount(printed[1]), net);
        const QString pdf = foldPdfText(pdfOf(f));
        // Empty captions and rates are passed over here; the rates that are printed are checked
        // with their boxes below.
        for (const QString& figure : printed)
            if (!figure.isEmpty() && !figure.endsWith(u'%')) QVERIFY2(pdf.contains(figure), qPrintable(figure));
        // Each figure whole in its box, the line's price and total among them.
        QStringList boxes{QStringLiteral("Text3=") + FormatAmount(amount), QStringLiteral("Text1=") + FormatAmount(amount)};
        // Each entry pairs a box with its text, such as "Sumlbl=1,135.00". An empty caption has no
        // text that could be cut, so it gets no entry.
        for (const char* label : {"Totallbl", "RPerlbl", "Rebatelbl", "TPerlbl", "Tributelbl", "Sumlbl", "Purelbl"})
            if (!f.layout.caption(QLatin1String(label)).isEmpty())
                boxes << QLatin1String(label) + u'=' + f.layout.caption(QLatin1String(label));
        const QStringList cut = amountsCut(f.layout, *f.rows, boxes, pdf);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n') + u'\n' + pdf));
    }

    // The VAT printed is the one the sale of the same lines charges or contains, in both settings
    // (not the net less the discounted goods, which is nothing where the prices hold the VAT), and
    // beside it the rate typed, none for an amount.
    void vatOfTheSale_data() {
        QTest::addColumn<bool>("inc");
        QTest::addColumn<bool>("marked");  // the product is marked "VAT added at sale"
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("rebate");
        QTest::addColumn<QString>("tribute");
        QTest::addColumn<double>("net");
        QTest::addColumn<QStringList>("printed");  // Totallbl, TPerlbl, Tributelbl, Sumlbl, Rebatelbl, Purelbl
        // The price already holds the VAT, so 115 x 15 / 115 = 15.00 is taken out of it and the
        // net stays 115.
        QTest::newRow("prices with VAT, a board of 115.00") << true << false << 115.0 << "0" << "15%" << 115.0
            << QStringList{"115.00", "15%", "15.00", "115.00", "0.00", "115.00"};
        // The VAT is the part held in the discounted price: 110 x 15 / 115 = 14.35. The sum stays
        // at 115.00, before the discount.
        QTest::newRow("prices with VAT, 5.00 off") << true << false << 115.0 << "5" << "15%" << 110.0
            << QStringList{"115.00", "15%", "14.35", "115.00", "5.00", "110.00"};
        // A typed amount is printed as it is, without a rate, and does not raise the net.
        QTest::newRow("prices with VAT, VAT typed as the amount 10") << true << false << 115.0 << "0" << "10" << 115.0
            << QStringList{"115.00", "", "10.00", "115.00", "0.00", "115.00"};
        // The mark overrules the setting: 15 % goes on top of 100 although prices hold the VAT.
        QTest::newRow("prices with VAT, a marked product") << true << true << 100.0 << "0" << "15%" << 115.0
            << QStringList{"100.00", "15%", "15.00", "115.00", "0.00", "115.00"};
        QTest::newRow("prices without VAT") << false << false << 100.0 << "0" << "15%" << 115.0
            << QStringList{"100.00", "15%", "15.00", "115.00", "0.00", "115.00"};
        // Without VAT in the prices the mark changes nothing; the figures equal those of the row
        // above.
        QTest::newRow("prices without VAT, a marked product") << false << true << 100.0 << "0" << "15%" << 115.0
            << QStringList{"100.00", "15%", "15.00", "115.00", "0.00", "115.00"};
    }
    void vatOfTheSale() {
        QFETCH(bool, inc);
        QFETCH(bool, marked);
        QFETCH(double, price);
        QFETCH(QString, rebate);
        QFETCH(QString, tribute);
        QFETCH(double, net);
        QFETCH(QStringList, printed);
        // The setting lives outside the quotation and is read from the stored settings, so it has
        // to be saved before the report is filled.
        SaveSetting(QStringLiteral("ORVA"), QStringLiteral("software"), QStringLiteral("WithTaxOrNo"), inc ? "1" : "0");
        // ExpChk is the column that holds the mark, so each row gets a product of its own.
        const qint64 board = insertRow(QStringLiteral("INSERT INTO Products (Product, Available, ExpChk) VALUES ('Board', 5, ?)"),
                                       {marked ? 1 : 0});
        const qint64 id = storeQuotation(QStringLiteral("0000042"), nour, {{board, 1, price, 0}}, price,
                                         rebate.endsWith(u'%'), QString(rebate).remove(u'%').toDouble(),
                                         tribute.endsWith(u'%'), QString(tribute).remove(u'%').toDouble(), net);
        // The same id is filled twice, so anything the first print left behind would change the
        // figures of the second.
        for (int pass = 0; pass < 2; ++pass) {  // the print, then its reprint
            const Filled f = fill(id);
            QVERIFY(f.rows);
            QStringList shown;
            for (const char* label : {"Totallbl", "TPerlbl", "Tributelbl", "Sumlbl", "Rebatelbl", "Purelbl"})
                shown << f.layout.caption(QLatin1String(label));
            QCOMPARE(shown, printed);
            const QString pdf = foldPdfText(pdfOf(f));
            // In this table the third figure is the VAT, unlike in figures(), where it is the
            // rate.
            QVERIFY2(pdf.contains(printed[2]), qPrintable(pdf));
        }
        // Put back to prices without VAT, since the setting is not part of the quotation.
        SaveSetting(QStringLiteral("ORVA"), QStringLiteral("software"), QStringLiteral("WithTaxOrNo"), "0");
    }

    void headerLinesAndWhatIsLeftOut() {
        // 2 x 1250.50 + 20.00 = 2521.00, the sum looked for on the page below.
        const qint64 id = storeQuotation(QStringLiteral("0000042"), nour, {{laptop, 2, 1250.5, 0}, {mouse, 1, 20, 0}}, 2521);
        db().exec(QStringLiteral("UPDATE Gurantee SET Gurantee = 'Warranty one year' WHERE id = 1"));
        db().exec(QStringLiteral("UPDATE QSell_Computer SET Employee_Name = ?"), {shop.staff});
        const Filled f = fill(id);
        QVERIFY(f.rows);
        // Filling the report leaves its lines in BillRPT. There "Group" holds the unit price and
        // Component_No the quantity, whatever the column names suggest.
        Query q = db().query(QStringLiteral("SELECT M, Product, \"Group\", Manuf, Selling_Value, Component_No FROM BillRPT"));
        QList<QStringList> rows;
        while (q.next()) {
            QStringList r;
            // NULL is spelled out, so a missing value cannot pass for an empty text.
            for (int c = 0; c < 6; ++c) r << (q.isNull(c) ? QStringLiteral("<null>") : q.toText(c));
            rows << r;
        }
        // The unit price is kept unformatted, 1250.5, while the line total is already formatted,
        // 2,501.00. On the page the price reads 1,250.50.
        QCOMPARE(rows, (QList<QStringList>{{"1", "Laptop X1", "1250.5", "Lenovo", "2,501.00", "2.0"},
                                           {"2", "Mouse M2", "20", "<null>", "20.00", "1.0"}}));
        QCOMPARE(f.layout.caption(QStringLiteral("Label10")), QStringLiteral("عرض سعر رقم:"));
        QCOMPARE(f.layout.title, QStringLiteral("عرض سعر رقم: 0000042"));
        QCOMPARE(f.layout.caption(QStringLiteral("BillNolbl")), QStringLiteral("0000042"));
        QCOMPARE(f.layout.caption(QStringLiteral("CustNamelbl")), QStringLiteral("العميل : Nour"));
        QCOMPARE(f.layout.caption(QStringLiteral("CustAddresslbl")), QStringLiteral("العنوان :Street 1"));
        QCOMPARE(f.layout.caption(QStringLiteral("CustCitylbl")), QStringLiteral("المدينة :Riyadh"));
        QCOMPARE(f.layout.caption(QStringLiteral("BillDatelbl")), QStringLiteral("2026/12/15"));
        // No payment is stored for this quotation, so the caption stays empty;
        // aGoneProductAndAPaymentLine() shows the other case.
        QCOMPARE(f.layout.caption(QStringLiteral("Payedlbl")), QString());
        QCOMPARE(f.layout.caption(QStringLiteral("Guranteelbl")), QStringLiteral("Warranty one year"));
        QCOMPARE(f.layout.caption(QStringLiteral("Userlbl")), QStringLiteral("cashier"));
        const QString pdf = foldPdfText(pdfOf(f));
        for (const QString& seen : {QStringLiteral("0000042"), QStringLiteral("Laptop X1"), QStringLiteral("1,250.50"),
                                    QStringLiteral("2,501.00"), QStringLiteral("2,521.00"), QStringLiteral("Nour")})
            QVERIFY2(pdf.contains(seen), qPrintable(seen));
        // No tax number, manufacturer column, QR code, barcode or notes on a quotation.
        for (const QString& absent : {QStringLiteral("300000000000003"), QStringLiteral("Lenovo")})
            QVERIFY2(!pdf.contains(absent), qPrintable(absent));
        // The file that pdfOf() wrote a few lines above, opened again to count its images.
        const QString path = out.filePath(QStringLiteral("quotation.pdf"));
        QCOMPARE(pdfImages(path), 0);
    }

    void aGoneProductAndAPaymentLine() {
        const qint64 id = storeQuotation(QStringLiteral("0000001"), nour, {{laptop, 1, 100, 0}, {mouse, 3, 20, 0}}, 160);
        // Deleted after the quotation was stored, so its line points to a product that no longer
        // exists.
        db().exec(QStringLiteral("DELETE FROM Products WHERE id = ?"), {mouse});
        // A stored zero is not the same as nothing stored: it is enough to bring out the payment
        // caption, with no date after it.
        db().exec(QStringLiteral("UPDATE QSell_Computer SET Payed = 0 WHERE id = ?"), {id});
        const Filled f = fill(id);
        QVERIFY(f.rows);
        Query q = db().query(QStringLiteral("SELECT M, Product, \"Group\", Selling_Value, Component_No FROM BillRPT WHERE M = 2"));
        QVERIFY(q.next());
        // The product's name and the unit price are NULL, yet the line is still printed.
        QVERIFY(q.isNull(1) && q.isNull(2));
        // Quantity and total survive the product: 3 x 20 = 60.00.
        QCOMPARE(q.toText(3), QStringLiteral("60.00"));
        QCOMPARE(q.toDouble(4), 3.0);
        QCOMPARE(f.layout.caption(QStringLiteral("Payedlbl")), QStringLiteral("تاريخ الدفع : "));
    }

    // Through the form: nothing before a save; after it the stored quotation is previewed.
    void printedFromTheForm() {
        QuoteDriver ui;
        ui.open();
        // The handler is called directly, so this holds whatever state the button is in.
        ui.form->PrintBut_Click();
        // Before a save there is no stored quotation to print, and the form says nothing about it.
        QCOMPARE(tp->previews, 0);
        QVERIFY(tp->messages.isEmpty());
        ui.typeInList("CustNametxt", QStringLiteral("Nour"));
        ui.addLine(QStringLiteral("Laptop X1"), QStringLiteral("2"));
        ui.type("Pricetxt", QStringLiteral("0"));
        ui.press("SaveBut");
        ui.press("PrintBut");
        QCOMPARE(tp->previews, 1);
        // The title carries the number given at the save, the first one in this shop.
        QCOMPARE(tp->previewTitles, QStringList{QStringLiteral("عرض سعر رقم: 0000001")});
        QVERIFY(foldPdfText(pdfText(tp->previewPdf)).contains(QStringLiteral("0000001")));
        ui.close();
    }

    void printsNothing_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("no quotation") << "id 0";
        QTest::newRow("deleted after it was opened") << "deleted";
        QTest::newRow("its customer is gone") << "customer";
    }
    void printsNothing() {
        QFETCH(QString, what);
        const qint64 id = storeQuotation(QStringLiteral("0000001"), nour, {{laptop, 1, 100, 0}}, 100);
        // Head and lines lie in two tables, so both are emptied for the quotation to be gone.
        if (what == u"deleted") {
            db().exec(QStringLiteral("DELETE FROM QSell_Computer WHERE id = ?"), {id});
            db().exec(QStringLiteral("DELETE FROM QComponents WHERE SellComputer_id = ?"), {id});
        }
        if (what == u"customer") db().exec(QStringLiteral("DELETE FROM Customers WHERE id = ?"), {nour});
        // Id 0 stands for a form with no quotation open; the other cases use the real id, whose
        // rows were removed above.
        const PrintOutcome outcome = PrintQuotation(what == u"id 0" ? 0 : id);
        QCOMPARE(tp->previews, 0);
        // A missing quotation ends quietly with NoRows, but a missing customer is a failure that
        // the user is told about. Neither reaches the preview.
        if (what == u"customer") {
            QCOMPARE(outcome, PrintOutcome::Failed);
            QCOMPARE(tp->last().icon, MsgIcon::Critical);
        } else {
            QCOMPARE(outcome, PrintOutcome::NoRows);
            QVERIFY(tp->messages.isEmpty());
        }
    }
};

QTEST_MAIN(TestQuotationPrint)
#include "test_quotation_print.moc"
