// The financial analyses as the owner meets them: the profit and loss of a period with its zakat,
// the return on investment with its advice, page and mail, the VAT declaration, the future profit
// estimate, their printouts, and the indexes their sums run on.
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>
#include <QUrlQuery>

#include "QueryPlan.h"
#include "AnalysisFixture.h"
#include "FinanceFixture.h"
#include "documents/SaleQrRead.h"
#include "sales/SaleStoreFixture.h"
#include "TaxQr.h"
#include "Tools.h"
#include "analysis/AnalysisForms.h"
#include "analysis/BudgetFrm.h"
#include "analysis/FVfrm.h"
#include "analysis/FutureValue.h"
#include "analysis/ReOnInvFrm.h"
#include "analysis/ReturnOnInvestment.h"
#include "analysis/Taxfrm.h"
#include "analysis/VatDeclaration.h"
#include "controls/GradientPanel.h"
#include "core/ProgramFolder.h"
#include "documents/InvoiceTotals.h"
#include "documents/LineMaths.h"
#include "documents/SaleQr.h"
#include "sales/SaleStore.h"
#include "sales/ThermalReceipt.h"
#include "reports/ReportPrint.h"
#include "mainwindow/MenuEntries.h"
#include "parties/SupplierBalance.h"
#include "reports/ListExport.h"

using namespace tirvex;
using namespace tirvex::test;
using namespace tirvex::reports;

namespace {

}  // namespace

// Each test, and each data row of a test, runs on a fresh shop set to 20 April 2025 by init, so
// the date boxes, page name and yearly window have known values.
class TestFinance : public QObject, AnalysisShop {
    Q_OBJECT

    template <class Form>
    struct Driver : ListDriver<Form> {
        // The base depends on Form, so this->template is needed for the compiler to read w<...> as
        // a member template. Setting the boxes does not compute anything; the tests press the
        // search button afterwards.
        void dates(const char* from, const char* to, const QDate& a, const QDate& b) {
            this->template w<QDateEdit>(from)->setDate(a);
            this->template w<QDateEdit>(to)->setDate(b);
        }
        QTableView* table(const char* name) const { return this->template w<QTableView>(name); }
        // Real key presses are sent so that the box's own filtering of characters takes part,
        // which setText would pass by. The shown default is selected and deleted first, or the
        // typed digits would be added to it.
        void typeInto(const char* name, const QString& text) {
            auto* b = this->template w<QLineEdit>(name);
            b->setFocus();
            b->selectAll();
            QTest::keyClick(b, Qt::Key_Backspace);
            typeText(b, text);
        }
    };

private slots:
    void initTestCase() { registerAnalysisForms(); }
    void init() { openShop(QDate(2025, 4, 20)); }
    void cleanup() { closeShop(); }

    void menuEntriesOpenTheWindows() {
        for (const char* name : {"MA14", "MA30", "MA25", "MA31"}) {
            // The pointer is tested before the opener, so an unknown entry fails with its name
            // instead of crashing the run.
            const MenuEntry* e = findMenuEntry(QLatin1String(name));
            QVERIFY2(e && e->opener, name);
        }
        QCOMPARE(findMenuEntry(QStringLiteral("MA30"))->refusalTitle(), QStringLiteral("Quellora - Dravik"));
    }

    // ---- profit and loss ----

    void profitAndLoss_data() {
        // Names the books: march is the full March shop; every other name starts from it with the
        // documents deleted, and one expense then adds a single voucher.
        QTest::addColumn<QString>("shop");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QList<QStringList>>("receipts");
        QTest::addColumn<QList<QStringList>>("payments");
        QTest::addColumn<QStringList>("totals");  // receipts, payments
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("zakat");
        // Receipts 4,025.75 + 350.00 + 120.00 = 4,495.75 and payments 375.50 + 230.00 = 605.50
        // leave 3,890.25. The zakat is 2.5 % of that, 97.25625, shown as 97.26. Purchases,
        // purchase returns and stock have no line in this option.
        QTest::newRow("Option1") << "march" << "Option1"
            << QList<QStringList>{{"المبيعات", "4,025.75"}, {"الصيانة", "350.00"}, {"إيرادات أخرى", "120.00"}}
            << QList<QStringList>{{"المصروفات", "375.50"}, {"مرتجع المبيعات", "230.00"}}
            << QStringList{"4,495.75", "605.50"} << "صافي الأرباح :" << "3,890.25" << "97.26";
        // This option adds the stock and purchase returns to the receipts and the purchases to the
        // payments: 4,945.75 - 2,605.50 = 2,340.25, and 2.5 % of it is 58.50625, shown as 58.51.
        QTest::newRow("Option2") << "march" << "Option2"
            << QList<QStringList>{{"المبيعات", "4,025.75"}, {"الصيانة", "350.00"}, {"المخزون", "300.00"},
                                  {"إيرادات أخرى", "120.00"}, {"مرتجع المشتريات", "150.00"}}
            << QList<QStringList>{{"المشتريات", "2,000.00"}, {"المصروفات", "375.50"}, {"مرتجع المبيعات", "230.00"}}
            << QStringList{"4,945.75", "2,605.50"} << "صافي الأرباح :" << "2,340.25" << "58.51";
        // A line without documents shows a bare 0, while the totals keep two decimals. The stock
        // has no date, so its 300.00 stands in an empty period too, with a zakat of 7.50.
        QTest::newRow("empty period, Option2: the stock alone") << "stock only" << "Option2"
            << QList<QStringList>{{"المبيعات", "0"}, {"الصيانة", "0"}, {"المخزون", "300.00"}, {"إيرادات أخرى", "0"},
                                  {"مرتجع المشتريات", "0"}}
            << QList<QStringList>{{"المشتريات", "0"}, {"المصروفات", "0"}, {"مرتجع المبيعات", "0"}}
            << QStringList{"300.00", "0.00"} << "صافي الأرباح :" << "300.00" << "7.50";
        // Zero against zero takes the profit title, and its zakat is the text 0.00, not an empty
        // box.
        QTest::newRow("empty period, Option1: equal totals are a profit") << "stock only" << "Option1"
            << QList<QStringList>{{"المبيعات", "0"}, {"الصيانة", "0"}, {"إيرادات أخرى", "0"}}
            << QList<QStringList>{{"المصروفات", "0"}, {"مرتجع المبيعات", "0"}}
            << QStringList{"0.00", "0.00"} << "صافي الأرباح :" << "0.00" << "0.00";
        // The title alone tells the loss: 0.00 - 500.00 is shown as 500.00, and the zakat box
        // stays empty.
        QTest::newRow("a loss shows without sign and no zakat") << "one expense" << "Option1"
            << QList<QStringList>{{"المبيعات", "0"}, {"الصيانة", "0"}, {"إيرادات أخرى", "0"}}
            << QList<QStringList>{{"المصروفات", "500.00"}, {"مرتجع المبيعات", "0"}}
            << QStringList{"0.00", "500.00"} << "صافي الخسارة :" << "500.00" << "";
    }
    void profitAndLoss() {
        QFETCH(QString, shop);
        QFETCH(QString, option);
        QFETCH(QList<QStringList>, receipts);
        QFETCH(QList<QStringList>, payments);
        QFETCH(QStringList, totals);
        QFETCH(QString, title);
        QFETCH(QString, result);
        QFETCH(QString, zakat);
        if (shop == "march") {
            marchShop();
        } else {
            marchShop();
            // Products, stores and store stock are kept, so the stock value of 300.00 survives
            // while each dated sum falls to nothing.
            db().execScript(QStringLiteral("DELETE FROM Sell_Computer; DELETE FROM Maint; DELETE FROM Receipt; "
                                           "DELETE FROM Pays; DELETE FROM Comp_in; DELETE FROM ReComp_in; DELETE FROM ReSComp_in"));
            if (shop == "one expense") addVoucher(true, QDate(2025, 3, 9), 3, 500);
        }
        Driver<BudgetFrm> ui;
        ui.showAsWindow();
        // The window opens with the second option chosen, today's date, and both grids disabled
        // until a statement has been asked for.
        QVERIFY(ui.w<QRadioButton>("Option2")->isChecked());
        QCOMPARE(ui.w<QDateEdit>("DateFrom")->date(), QDate(2025, 4, 20));
        QVERIFY(!ui.table("FG")->isEnabled() && !ui.table("FG1")->isEnabled());
        // The temporary byte array lives until the call ends, so the pointer stays valid just for
        // this use; it must not be kept.
        ui.choose(option.toLatin1().constData());
        ui.dates("DateFrom", "DateTo", kFirst, kLast);
        ui.press("ownerButton1");
        QVERIFY(tp->messages.isEmpty());
        // FG1 holds the receipts and FG the payments, with TotalMlbl and TotalSlbl as their
        // totals; swapping them is an easy mistake when a row is added.
        QCOMPARE(gridRows(ui.table("FG1")), receipts);
        QCOMPARE(gridRows(ui.table("FG")), payments);
        // The extra parentheses keep the commas inside the braces from being read as separate
        // macro arguments.
        QCOMPARE((QStringList{ui.text("TotalMlbl"), ui.text("TotalSlbl")}), totals);
        QCOMPARE(ui.text("Titlelbl"), title);
        QCOMPARE(ui.text("Resultlbl"), result);
        QCOMPARE(ui.text("Zaka_Amount"), zakat);
        // The zakat caption must come and go with its amount; a profit of 0.00 still has both, a
        // loss has neither.
        QCOMPARE(ui.text("ZTitle").isEmpty(), zakat.isEmpty());

        // Another option clears the statement until it is shown again.
        ui.choose(option == "Option1" ? "Option2" : "Option1");
        // Figures left standing here would belong to the option chosen before, so both grids and
        // all six labels must be reset.
        QVERIFY(!ui.table("FG")->isEnabled() && !ui.table("FG1")->isEnabled());
        for (const char* box : {"TotalMlbl", "TotalSlbl", "Titlelbl", "Resultlbl", "ZTitle", "Zaka_Amount"})
            QVERIFY2(ui.text(box).isEmpty(), box);
    }

    void stockValueCountsAnEmptyStockOrPriceAsZero() {
        // An empty hall stock at 10.0 counts 0, and so do 5 units without a price. The last
        // product has 4 units in a normal store at 2.5, and its 100 damaged units are left out, so
        // the expected value is 10.00.
        addStockItem(QStringLiteral("no stock"), QVariant(), 10.0);
        addStockItem(QStringLiteral("no price"), 5, QVariant());
        const qint64 branchOnly = addStockItem(QStringLiteral("stores only"), 0, 2.5);
        addStoreStock(branchOnly, addStore(QStringLiteral("مخزن 2")), 4);
        addStoreStock(branchOnly, damagedStore(), 100);
        Driver<BudgetFrm> ui;
        ui.showAsWindow();
        // The dates stay on today's: the stock value does not depend on the period, and the
        // default option is the one with a stock line.
        ui.press("ownerButton1");
        QVERIFY(tp->messages.isEmpty());
        // The stock is the third receipt line, after sales and repairs.
        QCOMPARE(gridRows(ui.table("FG1"))[2], (QStringList{"المخزون", "10.00"}));
    }

    void profitAndLossPrint() {
        marchShop();
        Driver<BudgetFrm> ui;
        ui.showAsWindow();
        // Nothing to print before a statement.
        ui.press("ownerButton2");
        // openShop removes any earlier preview, so the missing file shows that the print button
        // wrote nothing.
        QVERIFY(!QFile::exists(tp->previewPdf));
        ui.dates("DateFrom", "DateTo", kFirst, kLast);
        ui.press("ownerButton1");
        ui.press("ownerButton2");
        QVERIFY(QFile::exists(tp->previewPdf));
        // Payments and receipts share rows side by side, so the table is as long as the longer
        // list: five receipts against three payments.
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM Budget_RPT")).toInt(), 5);
        // Amounts go in as numbers; past the payments' end the row's payment columns stay empty.
        Query q = db().query(QStringLiteral("SELECT SName, TotalS, typeof(TotalS), MName, TotalM FROM Budget_RPT ORDER BY rowid"));
        // typeof shows how SQLite stored the amount: text such as 2,000.00 would give text here
        // instead of real.
        QList<QStringList> rows;
        while (q.next()) rows << QStringList{q.toText(0), q.toText(1), q.toText(2), q.toText(3), q.toText(4)};
        QCOMPARE(rows[0], (QStringList{"المشتريات", "2000.0", "real", "المبيعات", "4025.75"}));
        // The fourth row lies past the three payments; its payment amount is a stored null, while
        // the receipt side still has 120.
        QCOMPARE(rows[3], (QStringList{"", "", "null", "إيرادات أخرى", "120.0"}));
        const QString printed = pdfText(tp->previewPdf);
        for (const char* text : {"الأرباح و الخسائر", "في الفترة من", "2025/03/01", "2025/03/31", "المـدفـوعــــــــــــــات",
                                 "المقبوضــــــــــــــات", "إجمالي المدفوعات :", "إجمالي المقبوضات :", "2,605.50", "4,945.75",
                                 "صافي الأرباح :", "2,340.25", "مرتجع المشتريات"})
            QVERIFY2(printed.contains(QString::fromUtf8(text)), qPrintable(QString::fromUtf8(text) + " in " + printed));
        QVERIFY(!printed.contains(QStringLiteral("58.51")));  // the zakat is not printed
        // The return on investment prints through the same Budget_RPT table, so its heading must
        // not turn up on this report.
        QVERIFY(!printed.contains(QStringLiteral("العائد على الإستثمار")));
    }

    // ---- return on investment ----

    void roiAdvice_data() {
        // The first two columns are the revenues and expenses that give the percentage; the other
        // three are the parts of the expenses, and their shares choose between the pieces of
        // advice.
        QTest::addColumn<double>("r");
        QTest::addColumn<double>("e");
        QTest::addColumn<double>("p");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("s");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("starts");  // the first words of each line
        const QString safe = "* قيمة المصروفات في";
        const QString w1 = "* قيمة المبيعات ضعيفة";
        const QString g1 = "* حاول أن ترفع";
        const QString labour = "* لديك عمالة";
        const QString review = "* حاول مراجعة بنود المصروفات و حدد الأولويات بها ، محتاج أن تخفص مصروفاتك.";
        const QString danger = "* المصروفات لديك مرتفعة";
        const QString w = "* ";
        // The result is (10,000 - 4,000) / 4,000 = 150 %. Expenses are 40 % of revenues. Purchases
        // are 2,500 / 4,000 = 62.5 % of them, which brings the five sales lines, and the last part
        // is 37.5 %, which brings the labour line.
        QTest::newRow("150 %: weak sales then labour") << 10000.0 << 4000.0 << 2500.0 << 0.0 << 1500.0 << "150 %"
                                                       << QStringList{w1, w, w, w, w, labour};
        // Expenses are 80 % of revenues. The purchases share of 37.5 % stays under its limit, and
        // the second part, 2,800 / 8,000 = 35 %, brings the danger line.
        QTest::newRow("25 %: the danger line alone") << 10000.0 << 8000.0 << 3000.0 << 2800.0 << 2200.0 << "25 %"
                                                     << QStringList{danger};
        // Without revenues there is no expense ratio to divide out; the result is (0 - 5,000) /
        // 5,000, and the second part makes up all of the expenses.
        QTest::newRow("-100 %: no revenue, the items share decides") << 0.0 << 5000.0 << 0.0 << 5000.0 << 0.0 << "-100 %"
                                                                     << QStringList{danger};
        // Nothing can be divided here, so the result text is empty, yet the advice still gives
        // kSafeLine and the five weak-sales lines.
        QTest::newRow("nothing at all: six lines") << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << ""
                                                   << QStringList{safe, w1, w, w, w, w};
        // Revenues over expenses are 10,000 / 300, about 3,333 %, between the two cover limits, so
        // six lines on raising sales follow. The result text carries 15 significant digits.
        QTest::newRow("expenses 300: raise sales") << 10000.0 << 300.0 << 300.0 << 0.0 << 0.0 << "3233.33333333333 %"
                                                   << QStringList{safe, g1, w, w, w, w, w};
        // The cover ratio is 10,000 / 2,000 = 500 %, below 2,000, so the weak-sales lines are
        // given instead of those on raising sales.
        QTest::newRow("expenses 2,000: weak sales") << 10000.0 << 2000.0 << 2000.0 << 0.0 << 0.0 << "400 %"
                                                    << QStringList{safe, w1, w, w, w, w};
        // The cover ratio is 5,000 %, above the upper limit of 4,000, so nothing is added to the
        // first line.
        QTest::newRow("expenses 200: safe alone") << 10000.0 << 200.0 << 200.0 << 0.0 << 0.0 << "4900 %" << QStringList{safe};
        // Zero expenses would be the divisor of the result, so its text stays empty while the
        // advice is still given.
        QTest::newRow("no expenses: safe alone, no result") << 10000.0 << 0.0 << 0.0 << 0.0 << 0.0 << "" << QStringList{safe};
        // 3,500 / 10,000 sits on the limit and still belongs to the lower rule, which begins with
        // kSafeLine; at 40 % that line is gone.
        QTest::newRow("expense ratio exactly 35 is rule A") << 10000.0 << 3500.0 << 3500.0 << 0.0 << 0.0 << "185.714285714286 %"
                                                            << QStringList{safe, w1, w, w, w, w};
        // 4,500 / 10,000 sits on the upper limit. Here the second part is 3,500 / 4,500, about 78
        // % of the expenses, and brings the review line, where the rule above 45 would bring the
        // danger line.
        QTest::newRow("expense ratio exactly 45 is rule B") << 10000.0 << 4500.0 << 1000.0 << 3500.0 << 0.0 << "122.222222222222 %"
                                                            << QStringList{review};
        // 10,000 / 500 is exactly 2,000 %, which already counts as the middle range; a comparison
        // changed to take in the limit below would give the weak-sales lines.
        QTest::newRow("cover ratio exactly 2000") << 10000.0 << 500.0 << 500.0 << 0.0 << 0.0 << "1900 %"
                                                  << QStringList{safe, g1, w, w, w, w, w};
        // 10,000 / 250 is exactly 4,000 %, which still belongs to the middle range, so the lines
        // on raising sales stay.
        QTest::newRow("cover ratio exactly 4000") << 10000.0 << 250.0 << 250.0 << 0.0 << 0.0 << "3900 %"
                                                  << QStringList{safe, g1, w, w, w, w, w};
        // 2,000 / 4,000 is 50 % and 1,200 / 4,000 is 30 %: a share has to be above its limit to
        // bring a line, so the list is empty.
        QTest::newRow("shares of exactly 50 and 30 add nothing") << 10000.0 << 4000.0 << 2000.0 << 1200.0 << 800.0 << "150 %"
                                                                 << QStringList{};
    }
    void roiAdvice() {
        QFETCH(double, r);
        QFETCH(double, e);
        QFETCH(double, p);
        QFETCH(double, x);
        QFETCH(double, s);
        QFETCH(QString, result);
        QFETCH(QStringList, starts);
        QCOMPARE(RoiResultText(r, e), result);
        const QStringList lines = RoiAdvice({r, e, p, x, s});
        // QCOMPARE leaves the test when the sizes differ, so the loop below can index both lists
        // with i.
        QCOMPARE(lines.size(), starts.size());
        for (int i = 0; i < lines.size(); ++i) QVERIFY2(lines[i].startsWith(starts[i]), qPrintable(lines[i]));
        const QString text = RoiAdviceText(lines);
        // The joined text opens with a blank line unless its first line is kSafeLine; with no
        // advice at all it has no line break either.
        QCOMPARE(text.startsWith(QStringLiteral("\r\n")), !lines.isEmpty() && lines[0] != kSafeLine);
        // Splitting without the empty parts must give back the same lines, so the joining neither
        // loses nor alters one.
        QCOMPARE(text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts), lines);
    }

    void roiWindow() {
        marchShop();
        addVoucher(true, QDate(2025, 3, 20), 6, 400);  // salaries
        // This return lies in February; if it were counted, the sales below would be 99 lower.
        addHeader("ReSComp_in", QDate(2025, 2, 10), 99);
        Driver<ReOnInvFrm> ui;
        ui.showAsWindow();
        QVERIFY(ui.w<GradientPanel>("GradientPanel4")->isHidden());
        // No figures yet: the advice button explains and the panel stays hidden; page and mail do nothing.
        ui.press("ownerButton8");
        QCOMPARE(tp->last().text, QStringLiteral("من فضلك قم بتحديد التاريخ واضغط بحث أولاً لحساب العائد على الإستثمار"));
        QCOMPARE(tp->last().title, QStringLiteral("Quellora - Dravik"));
        QVERIFY(ui.w<GradientPanel>("GradientPanel4")->isHidden());
        // Without figures the mail button must neither open an address nor leave a page file
        // behind.
        ui.press("ownerButton5");
        QVERIFY(tp->openedUrls.isEmpty());
        QVERIFY(!QFile::exists(RoiPagePath(QDate(2025, 4, 20))));
        // The explanation shown above is dropped, so the next check on messages sees just what the
        // search brings.
        tp->clear();

        ui.dates("DateFrom", "DateTo", kFirst, kLast);
        ui.press("ownerButton27");
        // The figures must be rebuilt, not added up: grids, totals and advice below are those of a
        // single run.
        ui.form->BudgetBuilt();  // a second run, as a later click gives
        QVERIFY2(tp->messages.isEmpty(), qPrintable(tp->texts().join(" | ")));
        // Returns are taken off the sales here instead of having a payment line of their own:
        // 4,025.75 - 230.00 = 3,795.75. With 350.00 and 120.00 this makes 4,265.75.
        QCOMPARE(gridRows(ui.table("FG1")),
                 (QList<QStringList>{{"المبيعات", "3,795.75"}, {"الصيانة", "350.00"}, {"إيرادات أخرى", "120.00"}}));
        // Purchases are net of their returns, 2,000.00 - 150.00 = 1,850.00, and kind 6 vouchers
        // have their own line: 1,850.00 + 375.50 + 400.00 = 2,625.50.
        QCOMPARE(gridRows(ui.table("FG")),
                 (QList<QStringList>{{"المشتريات", "1,850.00"}, {"المصروفات", "375.50"}, {"مرتبات وحوافز", "400.00"}}));
        QCOMPARE(ui.text("TotalMlbl"), QStringLiteral("4,265.75"));
        QCOMPARE(ui.text("TotalSlbl"), QStringLiteral("2,625.50"));
        QCOMPARE(ui.text("Titlelbl"), kRoiTitle);
        QCOMPARE(ui.text("Resultlbl"), RoiResultText(4265.75, 2625.5));
        // Expense ratio 61.5 (rule C), purchases share 70.5: the weak-sales lines once, though run twice.
        const QString advice = ui.w<QPlainTextEdit>("tipstxt")->toPlainText();
        // QPlainTextEdit turns CR LF into a single line feed, so the blank first line is checked
        // as one character.
        QVERIFY(advice.startsWith(u'\n'));
        QCOMPARE(advice.split(u'\n', Qt::SkipEmptyParts).size(), 5);
        // The button toggles the panel: this press shows it, and the click on the strip below
        // hides it again.
        ui.press("ownerButton8");
        QVERIFY(!ui.w<GradientPanel>("GradientPanel4")->isHidden());
        // The strip of the framed picture below the button answers too.
        auto* strip = ui.w<OwnerButton>("ownerButton7");
        // The click lands two pixels above the lower edge, in the middle of the width, to hit the
        // strip and not the picture's centre.
        QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(strip->width() / 2, strip->height() - 2));
        QVERIFY(ui.w<GradientPanel>("GradientPanel4")->isHidden());

        // The mail writes the page, then opens a mailto address.
        ui.press("ownerButton5");
        QCOMPARE(tp->openedUrls.size(), 1);
        const QUrl mail = tp->openedUrls[0];
        QCOMPARE(mail.scheme(), QStringLiteral("mailto"));
        const QUrlQuery query(mail);
        // The address carries the Arabic text percent-encoded, so it is decoded fully before it is
        // compared.
        QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), QStringLiteral("الأرباح و الخسائر"));
        QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
                 QStringLiteral("الأرباح و الخسائر من الفترة 2025/03/01 إلى الفترة 2025/03/31"));
        // The encoded address must have no bare space, which a mail program could take as the end
        // of it.
        QVERIFY(!mail.toEncoded().contains(' '));
        // The page name ends in the scripted day as yyMMdd, so 20 April 2025 gives 250420; a page
        // written again on that day has the same name.
        const QString path = helpFolder() + QStringLiteral("/Budget_Inquiry250420.html");
        QCOMPARE(RoiPagePath(QDate(2025, 4, 20)), path);
        const QByteArray page = readFile(path);
        // The page is written in Windows-1256. The outside iconv tool decodes it independently of
        // the program's own encoder, and it fails on bytes that have no place in that code page.
        const ToolRun utf8 = runTool(QStringLiteral("iconv"), {"-f", "CP1256", "-t", "UTF-8"}, page);
        QVERIFY(utf8.ok());
        const QStringList lines = QString::fromUtf8(utf8.out).split(QStringLiteral("\r\n"));
        QCOMPARE(lines[0], QStringLiteral("<HTML dir=rtl>"));
        QCOMPARE(lines[2], QStringLiteral("<h1 align=Center>الأرباح والخسائر من الفترة 2025/03/01 إلى الفترة 2025/03/31</h1>"));
        QVERIFY(lines.contains(QStringLiteral("<TD><B>المدفوعات</B></TD>")));
        // The expenses table has to come before the revenues table on the page.
        QVERIFY(lines.indexOf(QStringLiteral("<TD>المشتريات</TD>")) < lines.indexOf(QStringLiteral("<TD>المبيعات</TD>")));
        QVERIFY(lines.contains(QStringLiteral("<h1 align=Center>") + kRoiTitle + ui.text("Resultlbl") + QStringLiteral("</h1>")));
        // Splitting at CR LF leaves an empty last piece, which shows that the closing tag ends
        // with a line break.
        QCOMPARE(lines.last(), QString());
        QCOMPARE(lines[lines.size() - 2], QStringLiteral("</HTML>"));
    }

    void aFirstDayAfterTheLastFindsNothing() {
        marchShop();
        // The period is given backwards, 31 March to 1 March, so no day number can satisfy both
        // bounds although the shop is full of March documents.
        const RoiStatement roi = ComputeReturnOnInvestment(kLast, kFirst);
        for (const auto& grid : {roi.revenues, roi.expenses})
            for (const ShownFigure& f : grid) QCOMPARE(f.value, QStringLiteral("0"));
        // The third argument asks for the statement with the stock, the one figure that has no
        // date and so remains.
        const ProfitLossStatement pl = ComputeProfitLoss(kLast, kFirst, true);
        QCOMPARE(pl.receiptsTotal, QStringLiteral("300.00"));  // the stock alone
        QCOMPARE(VatSum(VatSource::Sales, kLast, kFirst).toString(), QStringLiteral("0.00"));
    }

    void roiPageEscapes() {
        RoiPageSource s;
        s.from = s.to = QDate(2025, 1, 1);
        s.expensesHeader = s.revenuesHeader = {QStringLiteral("a"), QStringLiteral("b")};
        // A caption goes into the HTML as text, so & and the angle brackets must be escaped or the
        // browser would read part of it as a tag.
        s.expenses = {{QStringLiteral("Cable & <Plug>"), QStringLiteral("1.00")}};
        const QByteArray page = RoiPageBytes(s);
        QVERIFY(page.contains("<TD>Cable &amp; &lt;Plug&gt;</TD>"));
    }

    // Both windows print through Budget_RPT, and the investment report changes the headings of the
    // payments and receipts. Printing it first and the profit and loss second shows that the
    // change does not stick.
    void roiPrintRelabelsOnlyItsOwn() {
        marchShop();
        {
            Driver<ReOnInvFrm> ui;
            ui.showAsWindow();
            ui.dates("DateFrom", "DateTo", kFirst, kLast);
            ui.press("ownerButton27");
            ui.press("ownerButton26");
            const QString printed = pdfText(tp->previewPdf);
            for (const char* text : {"العائد على الإستثمار", "المصروفات", "الإيرادات", "إجمالي المصروفات", "إجمالي الإيرادات"})
                QVERIFY2(printed.contains(QString::fromUtf8(text)), qPrintable(QString::fromUtf8(text) + " in " + printed));
            QVERIFY(!printed.contains(QStringLiteral("المـدفـوعــــــــــــــات")));
            // Three lines stand on each side, so they fit in three rows.
            QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM Budget_RPT")).toInt(), 3);
            ui.close();
        }
        // With the first preview gone, the text read next can come from the second print alone.
        QFile::remove(tp->previewPdf);
        Driver<BudgetFrm> ui;
        ui.showAsWindow();
        ui.dates("DateFrom", "DateTo", kFirst, kLast);
        ui.press("ownerButton1");
        ui.press("ownerButton2");
        const QString printed = pdfText(tp->previewPdf);
        for (const char* text : {"المـدفـوعــــــــــــــات", "المقبوضــــــــــــــات", "إجمالي المدفوعات :", "إجمالي المقبوضات :"})
            QVERIFY2(printed.contains(QString::fromUtf8(text)), qPrintable(QString::fromUtf8(text) + " in " + printed));
        QVERIFY(!printed.contains(QStringLiteral("إجمالي الإيرادات")));
    }

    // ---- VAT declaration ----

    void vatDeclaration_data() {
        QTest::addColumn<double>("purchases");
        QTest::addColumn<QStringList>("figures");  // S, RS, P, RP, due
        // Sales VAT less returns is 1,500 - 100 = 1,400, purchase VAT less returns 900 - 50 = 850,
        // and the due is 1,400 - 850 = 550.00.
        QTest::newRow("550.00") << 900.0 << QStringList{"1,500.00", "100.00", "900.00", "50.00", "550.00"};
        // Purchases now carry more VAT than sales: 1,400 - (2,000 - 50) = -550.00, shown with its
        // sign.
        QTest::newRow("a negative due") << 2000.0 << QStringList{"1,500.00", "100.00", "2,000.00", "50.00", "-550.00"};
    }
    void vatDeclaration() {
        QFETCH(double, purchases);
        QFETCH(QStringList, figures);
        // The last figure is the sale's VAT: 1,000 on the first day and 500 on the last make
        // 1,500.00. The two sales of 15 lie one day outside each end.
        addSale({"0000001", kFirst, {}, 0, 5000.0, 1000.0});
        addSale({"0000002", kLast, {}, 0, 2500.0, 500.0});
        addSale({"0000003", kFirst.addDays(-1), {}, 0, 100.0, 15.0});
        addSale({"0000004", kLast.addDays(1), {}, 0, 100.0, 15.0});
        addHeader("ReSComp_in", QDate(2025, 3, 3), 500, QStringLiteral("100"));
        addHeader("ReSComp_in", QDate(2025, 3, 3), 50, QString());  // an empty VAT counts nothing
        // The purchase's total of 5,000 plays no part; the declaration takes the VAT text, which
        // is why the rows can vary it alone.
        addHeader("Comp_in", QDate(2025, 3, 4), 5000, QString::number(purchases));
        addHeader("Comp_in", QDate(2025, 4, 1), 5000, QStringLiteral("77"));
        // A return on the period's last day counts with its 50, while the one with the text 0 adds
        // nothing.
        addHeader("ReComp_in", QDate(2025, 3, 31), 300, QStringLiteral("50"));
        addHeader("ReComp_in", QDate(2025, 3, 30), 300, QStringLiteral("0"));
        Driver<Taxfrm> ui;
        ui.showAsWindow();
        for (const char* l : {"TotalSlbl", "TotalRSlbl", "TotalPlbl", "TotalRPlbl", "Totallbl"}) QCOMPARE(ui.text(l), "0.00");
        QCOMPARE(ui.w<QDateEdit>("DTFrom")->date(), QDate(2025, 4, 20));
        ui.dates("DTFrom", "DTTo", kFirst, kLast);
        ui.press("ownerButton1");
        QVERIFY(tp->messages.isEmpty());
        QCOMPARE((QStringList{ui.text("TotalSlbl"), ui.text("TotalRSlbl"), ui.text("TotalPlbl"), ui.text("TotalRPlbl"),
                              ui.text("Totallbl")}),
                 figures);
        ui.press("ownerButton3");
        const QString printed = pdfText(tp->previewPdf);
        // The minus of a negative due has to reach the paper as well, so the same strings are
        // searched for in the print.
        for (const QString& f : figures) QVERIFY2(printed.contains(f), qPrintable(f));
        for (const char* text : {"من تاريخ", "إلى تاريخ", "2025/03/01", "2025/03/31"})
            QVERIFY2(printed.contains(QString::fromUtf8(text)), text);
        QVERIFY(printed.contains(QStringLiteral("إقرار ضريبة القيمة المضافة")));
        // The report needs a row to print from though its figures are not in the table; one row
        // with the word Text stands for it.
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM Components_RPT")).toInt(), 1);
        QCOMPARE(db().scalar(QStringLiteral("SELECT Product FROM Components_RPT")).toString(), QStringLiteral("Text"));
    }

    void vatTextThatIsNoNumberStopsTheDeclaration() {
        addSale({"0000001", kFirst, {}, 0, 5000.0, 1000.0});
        addHeader("Comp_in", QDate(2025, 3, 4), 5000, QStringLiteral("90"), QVariant(), QStringLiteral("0000007"));
        // The middle character is the letter O, not a zero, so the text looks like 100 but cannot
        // be read as a number.
        addHeader("ReSComp_in", QDate(2025, 3, 5), 500, QStringLiteral("1O0"), QVariant(), QStringLiteral("0000042"));
        Driver<Taxfrm> ui;
        ui.showAsWindow();
        ui.dates("DTFrom", "DTTo", kFirst, kLast);
        ui.press("ownerButton1");
        QCOMPARE(tp->messages.size(), 1);
        // The message names the kind of document and its number, so the owner can find the one
        // entry to correct.
        QVERIFY(tp->last().text.contains(QStringLiteral("مرتجع المبيعات رقم 0000042")));
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        // What was shown before stays; the due is not shown from a wrong figure.
        QCOMPARE(ui.text("TotalPlbl"), QStringLiteral("90.00"));
        QCOMPARE(ui.text("TotalSlbl"), QStringLiteral("1,000.00"));
        QCOMPARE(ui.text("TotalRSlbl"), QStringLiteral("0.00"));
        QCOMPARE(ui.text("Totallbl"), QStringLiteral("0.00"));
    }

    // Sales saved through the sales store as the form computes them, in both price modes and with
    // discounts: the declared sales VAT is the stored VAT of the period's invoices, and the VAT each
    // invoice's tax QR code carries (read by ZXing) adds up to the same.
    void vatAgreesWithTheStoredAndTheQrVat() {
        db().exec(QStringLiteral("UPDATE Setup SET Company = 'Tirvex Shop', TaxNo = '300000000000003'"));
        const SaleShop shop = makeSaleShop();
        struct Case {
            bool pricesIncludeTax;
            double lineTotal;
            const char* rebate;
            bool rebatePercent;
            QDate day;
        };
        // The cases cross prices with and without tax with amount and percent discounts, using
        // uneven totals such as 333.33 and 99.99, where rounding could make the stored VAT and the
        // code's VAT differ.
        const Case cases[] = {
            {false, 1000.00, "0", false, kFirst},     {false, 333.33, "10", true, QDate(2025, 3, 9)},
            {true, 1150.00, "50", false, QDate(2025, 3, 20)}, {true, 99.99, "7.5", true, kLast},
            {false, 500.00, "12.34", false, kLast.addDays(1)},  // after the period
        };
        QList<qint64> inPeriod;
        for (const Case& c : cases) {
            InvoiceTotals t;
            t.setPricesIncludeTax(c.pricesIncludeTax);
            t.applyCompanyVat(15);
            // Rounded to two decimals: 333.33 x 15 = 4,999.95 becomes 5,000, so the line's VAT is
            // 50.00.
            const double lineVat = std::round(c.lineTotal * 15) / 100;
            t.setLines({TotalsLine{FormatAmount(c.lineTotal), FormatAmount(40.0), QString::number(lineVat), false}});
            t.setRebatePercent(c.rebatePercent);
            t.setRebate(QString::fromLatin1(c.rebate));
            const InvoiceTotals::Stored st = t.stored();
            SaleInvoice inv;
            SaleHeader& h = inv.header;
            h.customerName = shop.customerName;
            h.customerId = shop.customer;
            h.saleDate = h.dueDate = c.day;
            h.payKind = SalePayKind::Cash;
            h.total = Currency::fromDouble(st.Amount);
            h.rebatePercent = st.Rebate_Chk;
            h.rebate = st.Rebate;
            h.tributePercent = st.Tribute_Chk;
            h.tribute = st.Tribute;
            // Rem_Amount is the invoice's VAT despite its name; the same column is read back below
            // as the stored VAT.
            h.vatAmount = Currency::fromDouble(st.Rem_Amount);
            h.net = Currency::fromDouble(st.Pure_Amount);
            h.buyingTotal = Currency::fromDouble(st.Buying_Price);
            h.pricesIncludeTax = c.pricesIncludeTax;
            SaleLine line = saleLine(shop.mouse, QStringLiteral("فأرة"), 1, c.lineTotal, false, 1, {QString()});
            line.vat = lineVat;
            inv.lines = {line};
            inv.staffId = shop.cashier;
            // With no VAT on the invoices, the sums compared at the end would agree at zero and
            // prove nothing.
            QVERIFY(st.Rem_Amount > 0);
            const SaleSaveResult saved = SaleStore(db()).save(inv);
            QVERIFY2(saved.outcome == SaleSaveOutcome::Saved, qPrintable(tp->texts().join(" | ")));
            // The invoice of 1 April is saved like the others but kept out of the list, so the
            // expected sum lacks it and the declaration has to leave it out too.
            if (c.day <= kLast) inPeriod << saved.invoiceId;
        }
        Currency stored, fromQr;
        for (qint64 id : inPeriod) {
            // Each invoice is turned into Currency before it is added, so the sum does not gather
            // the errors of adding doubles.
            stored += Currency::fromDouble(
                db().scalar(QStringLiteral("SELECT Rem_Amount FROM Sell_Computer WHERE id = ?"), {id}).toDouble());
            Layout layout = MiniLayout();
            const std::optional<ReportPrint> print = ThermalReceiptReport(id, {});
            QVERIFY(print);
            // Preparing the report writes the code's picture. QrPicturePath takes no invoice, so
            // the picture must be read before the next round prepares another one.
            QVERIFY(prepareReport(layout, *print));
            const QString qr = zxingRead(QImage(QrPicturePath()), ZXing::BarcodeFormat::QRCode);
            QVERIFY(!qr.isEmpty());
            // Field 5 of the code is its VAT amount as text; it is read from the scanned picture,
            // not from the values that went in.
            fromQr += Currency::fromAmountText(QString::fromLatin1(taxQrValue(qr, 5, QByteArray())));
        }
        // The returns and purchases as their stores write their VAT: plain number text.
        addHeader("ReSComp_in", QDate(2025, 3, 3), 115, LineMaths::plainText(15));
        addHeader("Comp_in", QDate(2025, 3, 4), 2300, LineMaths::plainText(300));
        addHeader("ReComp_in", QDate(2025, 3, 5), 57.5, LineMaths::plainText(7.5));
        Driver<Taxfrm> ui;
        ui.showAsWindow();
        ui.dates("DTFrom", "DTTo", kFirst, kLast);
        // Messages from saving the invoices are dropped, so the check below speaks of the
        // declaration alone.
        tp->clear();
        ui.press("ownerButton1");
        QVERIFY(tp->messages.isEmpty());
        // The declaration and the codes are both held against the stored sum, so a difference
        // tells which of the two went wrong.
        QCOMPARE(ui.text("TotalSlbl"), stored.toString());
        QCOMPARE(fromQr.toString(), stored.toString());
        QCOMPARE((QStringList{ui.text("TotalRSlbl"), ui.text("TotalPlbl"), ui.text("TotalRPlbl")}),
                 (QStringList{"15.00", "300.00", "7.50"}));
        // Returns and purchases are taken off as in the form: the sales VAT less 15, less 300 -
        // 7.5 = 292.50.
        QCOMPARE(ui.text("Totallbl"), (stored - Currency::fromDouble(15) - Currency::fromDouble(300 - 7.5)).toString());
    }

    // ---- future profit ----

    void futureValue_data() {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("years");
        QTest::addColumn<QString>("fv");
        QTest::addColumn<QString>("message");
        // The return is simple, not compounded: 10,000 + 3 x 1,000 = 13,000.00.
        QTest::newRow("10,000 at 10 for 3") << "10000" << "10" << "3" << "13,000.00" << "";
        // Years are rounded to a whole number and a half goes to the even one: 2.5 gives 2, and
        // 3.5 in the next row gives 4.
        QTest::newRow("2.5 years count 2") << "10000" << "10" << "2.5" << "12,000.00" << "";
        QTest::newRow("3.5 years count 4") << "10000" << "10" << "3.5" << "14,000.00" << "";
        QTest::newRow("0.4 years count 0") << "10000" << "10" << "0.4" << "10,000.00" << "";
        QTest::newRow("Arabic-Indic digits") << "١٠٠٠٠" << "١٠" << "٣" << "13,000.00" << "";
        // The box keeps the digits alone: 1x0,0-00 becomes 10000, 1a0 becomes 10 and +3 becomes 3.
        QTest::newRow("letters and signs are dropped") << "1x0,0-00" << "1a0" << "+3" << "13,000.00" << "";
        QTest::newRow("no amount") << "" << "10" << "3" << "0.00" << "من فضلك أدخل مبلغ الإستثمار";
        QTest::newRow("no rate") << "10000" << "0" << "3" << "0.00" << "من فضلك أدخل العائد الحالي للإستثمار";
        QTest::newRow("no years") << "10000" << "10" << "" << "0.00" << "من فضلك أدحل مدة الإستثمار المستقبلية بالأعوام";
        // One above the largest 16-bit number, 32,767, is refused with a message that names the
        // limit, and the result stays 0.00.
        QTest::newRow("more than 32767 years") << "10000" << "10" << "32768" << "0.00" << "32767";
    }
    void futureValue() {
        QFETCH(QString, amount);
        QFETCH(QString, rate);
        QFETCH(QString, years);
        QFETCH(QString, fv);
        QFETCH(QString, message);
        Driver<FVfrm> ui;
        ui.showAsWindow();
        QCOMPARE(ui.text("inv_amount_txt"), "0.00");
        QCOMPARE(ui.text("number_of_year_txt"), "0");
        // In an empty shop there are no expenses to work out a rate from, so the box starts at 0.
        QCOMPARE(ui.text("interest_rate_txt"), "0");  // no books: no proposal
        ui.typeInto("inv_amount_txt", amount);
        ui.typeInto("interest_rate_txt", rate);
        ui.typeInto("number_of_year_txt", years);
        ui.press("ownerButton27");
        QCOMPARE(ui.text("FVtxt"), fv);
        if (message.isEmpty()) {
            QVERIFY(tp->messages.isEmpty());
        } else {
            QCOMPARE(tp->messages.size(), 1);
            QVERIFY(tp->last().text.contains(message));
            QCOMPARE(tp->last().title, QStringLiteral("Quellora - Dravik"));
        }
    }

    void proposedRate_data() {
        QTest::addColumn<double>("sales");
        QTest::addColumn<double>("purchases");
        QTest::addColumn<QString>("rate");
        // 12,500 of sales against 10,000 of purchases return (12,500 - 10,000) / 10,000 = 25 %.
        QTest::newRow("a quarter") << 12500.0 << 10000.0 << "25";
        // The true rate would be -20 %, but a negative one is not proposed.
        QTest::newRow("a loss proposes 0") << 8000.0 << 10000.0 << "0";
        QTest::newRow("no expenses propose 0") << 12500.0 << 0.0 << "0";
    }
    void proposedRate() {
        QFETCH(double, sales);
        QFETCH(double, purchases);
        QFETCH(QString, rate);
        const QDate today(2025, 4, 20);
        // The year counted begins on the same day one year back, 20 April 2024, and that day
        // belongs to it.
        addSale({"0000001", today.addYears(-1), {}, 0, sales});
        // One day too early; if this sale were counted, the proposed rate would be far above 25.
        addSale({"0000002", today.addYears(-1).addDays(-1), {}, 0, 99999.0});
        if (purchases > 0) addHeader("Comp_in", today, purchases);
        // The 500 is written just in the row without purchases, where subtracting it would make
        // the expenses negative.
        addHeader("ReComp_in", today.addDays(-5), purchases > 0 ? 0 : 500);  // returns without purchases count nothing
        QCOMPARE(RateText(ProposedReturnRate(today)), rate);
        Driver<FVfrm> ui;
        ui.showAsWindow();
        QCOMPARE(ui.text("interest_rate_txt"), rate);
        // The proposed rate is left untouched in its box and used as it stands: 10,000 x 1.25 =
        // 12,500.00 after one year.
        if (rate == "25") {
            ui.typeInto("inv_amount_txt", QStringLiteral("10000"));
            ui.typeInto("number_of_year_txt", QStringLiteral("1"));
            ui.press("ownerButton27");
            QCOMPARE(ui.text("FVtxt"), QStringLiteral("12,500.00"));
        }
    }

    // ---- the suppliers' total ----

    void suppliersTotalIsTheSumOfEachBalance() {
        // The openings differ in kind: MD 1 adds its 100, MD 2 subtracts its 40.5 though stored as
        // text, and the 7 without a mark counts nothing.
        db().exec(QStringLiteral("INSERT INTO Company (Name, MD, RSD) VALUES ('a', 1, 100), ('b', 2, '40.5'), ('c', NULL, 7)"));
        // In a fresh table the ids run from 1 in the order of the insert above.
        const QList<qint64> ids = {1, 2, 3};
        addHeader("Comp_in", kFirst, 1000, QStringLiteral("0"), 1);
        addHeader("Comp_in", kFirst, 333.335, QStringLiteral("0"), 2);
        addHeader("ReComp_in", kFirst, 50, QStringLiteral("0"), 1);
        addVoucher(true, kFirst, 2, 400, 1);
        addVoucher(false, kFirst, 2, 25, 3);
        // The voucher's CustID equals the first supplier's id, but its kind is 1; a sum that
        // matched on the id alone would take off 999.
        addVoucher(true, kFirst, 1, 999, 1);      // a customer's payment
        // Supplier 99 does not exist, so no single balance contains this purchase and the total
        // must not either.
        addHeader("Comp_in", kFirst, 5000, QStringLiteral("0"), 99);  // no such supplier
        Currency each;
        for (qint64 id : ids) each += MWBalance(id);
        QCOMPARE(TotalSuppliersBalance().toString(), each.toString());
        // a has 1,000 - 50 - 400 + 100 = 650, b 333.335 - 40.5 = 292.835 and c 25, together
        // 967.835, shown as 967.84.
        QCOMPARE(TotalSuppliersBalance().toString(), QStringLiteral("967.84"));
    }

    // ---- indexes ----

    void periodSumsRunOnCoveringIndexes_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("index");
        auto row = [](const char* name, const char* sql, const char* index) { QTest::newRow(name) << sql << index; };
        // Each amount is rounded to a whole number of ten-thousandths before adding, so the sum is
        // exact: 2,300.50 adds 23,005,000.
        const char* sum = "SELECT sum(CAST(round(%1 * 10000) AS INTEGER)) FROM %2 WHERE %3";
        auto text = [&](const char* col, const char* table, const char* where) {
            return QString::fromLatin1(sum).arg(QLatin1String(col), QLatin1String(table), QLatin1String(where)).toLatin1();
        };
        // The list owns the built statements, so the pointers handed to row stay valid while the
        // rows are made; its order must match the numbers used below.
        static QList<QByteArray> keep;
        keep = {text("Pure_Amount", "Sell_Computer", "DateofSaleNo >= ? AND DateofSaleNo <= ?"),
                text("Amount", "Maint", "ReceiveDateno >= ? AND ReceiveDateno <= ?"),
                text("Amount", "Receipt", "CustKind = 3 AND ReceDateNo >= ? AND ReceDateNo <= ?"),
                text("Amount", "Pays", "CustKind = 6 AND ReceDateNo >= ? AND ReceDateNo <= ?"),
                text("TotalSum", "Comp_in", "DateNo_of_Purchase >= ? AND DateNo_of_Purchase <= ?"),
                text("TotalSum", "ReSComp_in", "DateNo_of_Purchase >= ? AND DateNo_of_Purchase <= ?"),
                "SELECT CheckNo, id FROM ReComp_in WHERE DateNo_of_Purchase >= ? AND DateNo_of_Purchase <= ? AND "
                "CheckNo IS NOT NULL AND CheckNo <> ''",
                "SELECT Product, sum(Available) AS Q FROM SProducts WHERE BranchID <> ? GROUP BY Product",
                "SELECT Amount FROM OutcomeCheck WHERE Cleared = 0"};
        row("sales", keep[0], "ix_Sell_Computer_DateofSaleNo");
        row("repairs", keep[1], "ix_Maint_ReceiveDateno_Amount");
        row("revenues", keep[2], "ix_Receipt_CustKind_ReceDateNo_Amount");
        row("salaries", keep[3], "ix_Pays_CustKind_ReceDateNo_Amount");
        row("purchases", keep[4], "ix_Comp_in_DateNo_TotalSum_CheckNo");
        row("sales returns", keep[5], "ix_ReSComp_in_DateNo_TotalSum_CheckNo");
        row("purchase return VAT", keep[6], "ix_ReComp_in_DateNo_TotalSum_CheckNo");
        row("branch stock", keep[7], "ix_SProducts_Product_BranchID_Available");
        row("open cheques", keep[8], "ix_OutcomeCheck_Cleared_Amount");
    }
    void periodSumsRunOnCoveringIndexes() {
        QFETCH(QString, sql);
        QFETCH(QString, index);
        // The values must fit the question marks of each statement: one store for the branch
        // stock, none for the open cheques, and the first and last day for the others.
        const QStringList plan = sql.contains(QStringLiteral("SProducts"))     ? queryPlan(sql, {1})
                                 : sql.contains(QStringLiteral("Cleared = 0")) ? queryPlan(sql, {})
                                                                               : queryPlan(sql, {20250301, 20250331});
        // A single step also means that SQLite builds no temporary tree, for instance to group the
        // branch stock by product.
        QCOMPARE(plan.size(), 1);
        // In a SQLite plan these words mean that the index alone answers the query and the table's
        // own rows are not read; an index lacking one used column would lose them.
        QVERIFY2(plan[0].contains(QStringLiteral("COVERING INDEX ") + index), qPrintable(plan.join(" | ")));
    }
};

// The moc output included below belongs to the Q_OBJECT class of this .cpp and must come after it.
QTEST_MAIN(TestFinance)
#include "test_finance.moc"
