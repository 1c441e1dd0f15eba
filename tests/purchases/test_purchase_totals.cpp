// The purchase figures as one state object: the line preview, the equal expense shares with the
// lines' totals and unit costs, and the VAT step, each run in the order the form's changes run them.
#include <QSignalSpy>
#include <QTest>

#include "documents/LineGrid.h"
#include "purchases/PurchaseGrid.h"
#include "purchases/PurchaseTotals.h"

using namespace tirvex;
using Box = PurchaseTotals::Box;

namespace {

struct Line {
    QString quantity;
    QString price;
};

// A grid model holding the lines as the add button writes them, and the totals over it.
struct Figures {
    LineGridModel lines{purchaseGridColumns()};
    PurchaseTotals totals{lines};

    explicit Figures(std::initializer_list<Line> rows = {}) {
        lines.reset(2);
        totals.setTributePercent(true);
        for (const Line& l : rows) add(l);
    }
    void add(const Line& l) {
        const bool first = !totals.gridHasLines();
        const int row = first ? 1 : lines.rows();
        if (!first) lines.setRows(row + 1);
        QStringList cells(PurchaseCol::Count, QString());
        cells[PurchaseCol::No] = QString::number(row);
        cells[PurchaseCol::Quantity] = l.quantity;
        cells[PurchaseCol::Price] = l.price;
        lines.setLine(row, cells);
        totals.setGridHasLines(true);
        totals.recomputeLines();
    }
    QString cell(int row, int column) const { return lines.text(row, column); }
};

}  // namespace

class TestPurchaseTotals : public QObject {
    Q_OBJECT

private slots:
    // Expenses spread in equal shares, whatever each line's quantity or value; they enter no total.
    void expenseShares_data() {
        QTest::addColumn<QString>("expenses");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("share");
        QTest::addColumn<QString>("unitCost");  // of the line 4 x 25.00
        QTest::addColumn<QString>("subtotal");
        QTest::newRow("300 over three") << "300" << 3 << "100.00" << "50.00" << "100.00";
        QTest::newRow("300 over four") << "300" << 4 << "75.00" << "43.75" << "100.00";
        QTest::newRow("90 over three") << "90" << 3 << "30.00" << "32.50" << "100.00";
        QTest::newRow("100 over three") << "100" << 3 << "33.33" << "33.33" << "100.00";
        QTest::newRow("none") << "0" << 2 << "0.00" << "25.00" << "100.00";
    }
    void expenseShares() {
        QFETCH(QString, expenses);
        QFETCH(int, lines);
        QFETCH(QString, share);
        QFETCH(QString, unitCost);
        QFETCH(QString, subtotal);
        // The line 4 x 25.00 first; the others have no quantity, so they add nothing to the subtotal.
        Figures f{{"4", "25.00"}};
        for (int i = 1; i < lines; ++i) f.add({"0", "9.00"});
        f.totals.setText(Box::Costtxt, expenses);
        for (int row = 1; row <= lines; ++row) QCOMPARE(f.cell(row, PurchaseCol::Cost), share);
        QCOMPARE(f.cell(1, PurchaseCol::Total), QStringLiteral("100.00"));
        QCOMPARE(f.cell(1, PurchaseCol::UnitCost), unitCost);
        QCOMPARE(f.totals.text(Box::TotalCopylbl), subtotal);
        // A line without quantity shows no unit cost and stops nothing.
        if (lines > 1) QCOMPARE(f.cell(2, PurchaseCol::UnitCost), QString());
    }

    void vatStep_data() {
        QTest::addColumn<QString>("price");  // one line of quantity 1
        QTest::addColumn<bool>("percent");
        QTest::addColumn<QString>("tribute");
        QTest::addColumn<QString>("vat");
        QTest::addColumn<QString>("total");
        QTest::newRow("15 % of 1,000.00") << "1000" << true << "15" << "150" << "1,150.00";
        QTest::newRow("amount 50") << "1000" << false << "50" << "50" << "1,050.00";
        QTest::newRow("15 % of 33.33") << "33.33" << true << "15" << "4.9995" << "38.33";
        QTest::newRow("empty VAT box") << "1000" << true << "" << "0" << "1,000.00";
    }
    void vatStep() {
        QFETCH(QString, price);
        QFETCH(bool, percent);
        QFETCH(QString, tribute);
        QFETCH(QString, vat);
        QFETCH(QString, total);
        Figures f{{"1", price}};
        f.totals.setTributePercent(percent);
        f.totals.setText(Box::Tributetxt, tribute);
        QCOMPARE(f.totals.text(Box::Remtxt), vat);
        QCOMPARE(f.totals.text(Box::Totallbl), total);
    }

    // The tick alone changes no figure; the next keystroke in the VAT box applies it.
    void clearingThePercentAlone() {
        Figures f{{"1", "1000"}};
        f.totals.setText(Box::Tributetxt, "15");
        f.totals.setTributePercent(false);
        QCOMPARE(f.totals.text(Box::Remtxt), QStringLiteral("150"));
        QCOMPARE(f.totals.text(Box::Totallbl), QStringLiteral("1,150.00"));
        f.totals.setText(Box::Tributetxt, "150");
        QCOMPARE(f.totals.text(Box::Totallbl), QStringLiteral("1,150.00"));
        f.totals.setText(Box::Tributetxt, "15");
        QCOMPARE(f.totals.text(Box::Totallbl), QStringLiteral("1,015.00"));
    }

    // The preview adds the whole expenses; a quantity of 0 keeps the last unit cost.
    void linePreview_data() {
        QTest::addColumn<QString>("expenses");
        QTest::addColumn<QString>("sum");
        QTest::addColumn<QString>("unitCost");
        QTest::addColumn<QString>("sumAtZero");
        QTest::newRow("no expenses") << "0" << "20.00" << "10.00" << "0.00";
        QTest::newRow("expenses 300") << "300" << "320.00" << "160.00" << "300.00";
    }
    void linePreview() {
        QFETCH(QString, expenses);
        QFETCH(QString, sum);
        QFETCH(QString, unitCost);
        QFETCH(QString, sumAtZero);
        Figures f;
        f.totals.setText(Box::Costtxt, expenses);  // the box is hidden: set on the state object
        f.totals.setText(Box::Pricetxt, "10.00");
        f.totals.setText(Box::Amounttxt, "2");
        QCOMPARE(f.totals.text(Box::Sumtxt), sum);
        QCOMPARE(f.totals.text(Box::UnitCostlbl), unitCost);
        f.totals.setText(Box::Amounttxt, "0");
        QCOMPARE(f.totals.text(Box::Sumtxt), sumAtZero);
        QCOMPARE(f.totals.text(Box::UnitCostlbl), unitCost);
    }

    // Expenses change nothing while the grid is empty; with lines they are spread again.
    void expensesWithoutLines() {
        Figures f;
        QSignalSpy changed(&f.totals, &PurchaseTotals::changed);
        f.totals.setText(Box::Costtxt, "300");
        QCOMPARE(changed.count(), 1);
        QCOMPARE(f.totals.text(Box::TotalCopylbl), QStringLiteral("0.00"));
        QCOMPARE(f.totals.text(Box::Sumtxt), QStringLiteral("0"));
        f.add({"2", "10.00"});
        QCOMPARE(f.cell(1, PurchaseCol::Cost), QStringLiteral("300.00"));
        QCOMPARE(f.cell(1, PurchaseCol::UnitCost), QStringLiteral("160.00"));
        // Writing a text a control already holds runs nothing.
        f.totals.setText(Box::Costtxt, "300");
        QCOMPARE(changed.count(), 2);
    }

    void priceValidation() {
        Figures f;
        f.totals.setText(Box::Amounttxt, "1");
        f.totals.setText(Box::Pricetxt, "1500");
        f.totals.validatePrice();
        QCOMPARE(f.totals.text(Box::Pricetxt), QStringLiteral("1,500.00"));
        f.totals.setText(Box::Pricetxt, ".5");
        f.totals.validatePrice();
        QCOMPARE(f.totals.text(Box::Pricetxt), QStringLiteral("0.50"));
        QCOMPARE(f.totals.text(Box::Sumtxt), QStringLiteral("0.50"));
    }
};

QTEST_MAIN(TestPurchaseTotals)
#include "test_purchase_totals.moc"
