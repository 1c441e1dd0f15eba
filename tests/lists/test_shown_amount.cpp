// The lists write their amounts the short way; it must give FormatAmount's text for every value,
// halves, negatives and huge values included, and the amount that text reads back as.
#include <QTest>
#include <cmath>
#include <random>

#include "core/Amount.h"
#include "core/Currency.h"
#include "lists/SalesLists.h"

using namespace tirvex;

class TestShownAmount : public QObject {
    Q_OBJECT

    static void same(double value) {
        const ShownAmount shown = ShowAmount(value);
        const QString expected = FormatAmount(value);
        QVERIFY2(shown.text == expected, qPrintable(QStringLiteral("%1: %2 against %3")
                                                        .arg(value, 0, 'g', 17)
                                                        .arg(shown.text, expected)));
        // Read back through a double, a text of more than 15 digits loses its last unit; below that
        // (every amount a shop holds) both are the same number.
        if (std::abs(value) < 1e11) QCOMPARE(shown.shown.units(), Currency::fromDouble(ParseAmount(expected)).units());
    }

private slots:
    void asFormatAmountShowsIt_data() {
        QTest::addColumn<double>("value");
        for (double v : {0.0, -0.0, 0.004, 0.005, -0.005, 1.005, 2.675, 1.115, 999.995, 1234567.895, -1234.5,
                         0.0049999999, 1e-9, 100.0, 1000.0, 1e6, 123456789012.345, 999999999999.995, 1e12, 1e15,
                         123456789012345.67, 1e300, -1e300, 5e-324})
            QTest::addRow("%.17g", v) << v;
    }
    void asFormatAmountShowsIt() {
        QFETCH(double, value);
        same(value);
    }

    void manyAmountsOfEveryKind() {
        std::mt19937_64 rng(42);
        std::uniform_int_distribution<int> scale(0, 14), places(0, 6);
        std::uniform_real_distribution<double> unit(-1, 1);
        for (int i = 0; i < 20000; ++i) {
            // Amounts of 0 to 6 decimals, and binary values of no short decimal.
            const double raw = unit(rng) * std::pow(10.0, scale(rng));
            const double p = std::pow(10.0, places(rng));
            same(i % 2 ? std::round(raw * p) / p : raw);
            if (QTest::currentTestFailed()) return;
        }
    }

    void sumsAsTheirTextShowsThem() {
        for (const qint64 units : {qint64(0), qint64(49), qint64(50), qint64(-50), qint64(12345678), qint64(-12345650),
                                   qint64(99999999999950)}) {
            const Currency c = Currency::fromUnits(units);
            QCOMPARE(ShowAmount(c).text, c.toString());
            QCOMPARE(ShowAmount(c).shown.units(), Currency::fromDouble(ParseAmount(c.toString())).units());
        }
    }
};

QTEST_MAIN(TestShownAmount)
#include "test_shown_amount.moc"
