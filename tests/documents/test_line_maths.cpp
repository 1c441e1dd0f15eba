// The entry line's arithmetic as one table: each row writes the boxes in the order the screen does
// (by typing, by a product pick, by the arrows or by leaving the price box) and reads the texts
// the line then shows, in both VAT modes.
#include <QSignalSpy>
#include <QTest>

#include "documents/EntryLine.h"
#include "documents/LineMaths.h"

using namespace tirvex;

namespace {

// One step of a row: "P=", "D=", "Q=" type a box; "pick" picks the product of the row; "up",
// "down" click the arrows; "leave" leaves the price box.
void run(EntryLine& line, const QString& step, const PickedProduct& product) {
    // The text after the two-character prefix goes in unchanged, so "Q=" alone empties the
    // quantity box. An unknown step fails the row, but QFAIL returns only from this function, and
    // the caller's loop still plays the steps that follow.
    if (step.startsWith(u"P=")) line.setPrice(step.mid(2));
    else if (step.startsWith(u"D=")) line.setDiscount(step.mid(2));
    else if (step.startsWith(u"Q=")) line.setAmount(step.mid(2));
    else if (step == u"pick") line.pick(product);
    else if (step == u"up") line.stepUp();
    else if (step == u"down") line.stepDown();
    else if (step == u"leave") line.validatePrice();
    else QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
}

}  // namespace

// Qt Test pairs each slot ending in _data with the slot of the same name and runs that slot once
// per row. Every test builds its own EntryLine, so no figures carry over from one row to the next.
class TestLineMaths : public QObject {
    Q_OBJECT
private slots:
    // The values of a row must follow the order and types of these columns, which is why whole
    // numbers are written as 15.0 or 0.0. The expected boxes are compared as text, so "218.5" and
    // "218.50" differ: with VAT on top the total has no padding zeros, in the other modes it has
    // two decimals.
    void lineMaths_data() {
        QTest::addColumn<bool>("onTop");
        QTest::addColumn<bool>("pricesIncludeTax");  // the shop's setting
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("selling");  // of the product a "pick" step picks
        QTest::addColumn<double>("productDiscount");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("vat");
        // The discounted total before any VAT is added on top. When prices include tax it still
        // contains the VAT: 230.0 for 115 x 2, against 190.0 for 95 x 2 with VAT on top.
        QTest::addColumn<double>("net");  // LineNetAmount

        const QStringList typed115 = {"P=115", "D=0", "Q=2"};
        QTest::newRow("included 115 x 2") << false << true << 15.0 << 0.0 << 0.0 << typed115 << "2" << "115" << "230.00" << "30" << 230.0;
        // The VAT is the one the discounted total contains: 220.00 - 191.30.
        QTest::newRow("included 115 x 2 less 5 a unit: the VAT 220.00 contains")
            << false << true << 15.0 << 0.0 << 0.0 << QStringList{"P=115", "D=5", "Q=2"} << "2" << "115" << "220.00" << "28.7" << 220.0;
        // 299.97 / 1.15 rounds to 260.84, which leaves 39.13. Working unit by unit would give
        // 39.12.
        QTest::newRow("included 99.99 x 3: the VAT of the line total, not 3 x 13.04")
            << false << true << 15.0 << 0.0 << 0.0 << QStringList{"P=99.99", "Q=3"} << "3" << "99.99" << "299.97" << "39.13" << 299.97;
        QTest::newRow("included 99.99: net 86.95, VAT 13.04")
            << false << true << 15.0 << 0.0 << 0.0 << QStringList{"P=99.99", "Q=1"} << "1" << "99.99" << "99.99" << "13.04" << 99.99;
        // The discount is per unit and comes off before the VAT: (100 - 5) x 2 = 190, 15 % of it
        // is 28.5, and the total shows both.
        QTest::newRow("on top 100 less 5, 2 units")
            << true << false << 15.0 << 0.0 << 0.0 << QStringList{"P=100", "D=5", "Q=2"} << "2" << "100" << "218.5" << "28.5" << 190.0;
        // A pick with the product's default discount: the VAT falls on the discounted price at once.
        QTest::newRow("on top pick with a default discount")
            << true << false << 15.0 << 100.0 << 5.0 << QStringList{"pick"} << "1" << "100.00" << "109.25" << "14.25" << 95.0;
        QTest::newRow("on top pick, up then down: the same figures")
            << true << false << 15.0 << 100.0 << 5.0 << QStringList{"pick", "up", "down"} << "1" << "100.00" << "109.25" << "14.25" << 95.0;
        QTest::newRow("on top pick then up")
            << true << false << 15.0 << 100.0 << 5.0 << QStringList{"pick", "up"} << "2" << "100.00" << "218.5" << "28.5" << 190.0;
        // Both steps after "up" write texts the boxes already hold. The total must stay 190 + 28.5
        // and not fall back to the net alone.
        QTest::newRow("on top, same price typed again keeps VAT plus net")
            << true << false << 15.0 << 100.0 << 5.0 << QStringList{"pick", "up", "P=100.00", "Q=2"} << "2" << "100.00" << "218.5" << "28.5" << 190.0;
        QTest::newRow("included pick")
            << false << true << 15.0 << 115.0 << 0.0 << QStringList{"pick"} << "1" << "115.00" << "115.00" << "15" << 115.0;
        // 110.00 / 1.15 rounds to 95.65, and the rest of the 110.00 is the VAT.
        QTest::newRow("included pick with a default discount: the VAT 110.00 contains")
            << false << true << 15.0 << 115.0 << 5.0 << QStringList{"pick"} << "1" << "115.00" << "110.00" << "14.35" << 110.0;
        QTest::newRow("included pick, up then down: the same figures")
            << false << true << 15.0 << 115.0 << 5.0 << QStringList{"pick", "up", "down"} << "1" << "115.00" << "110.00" << "14.35" << 110.0;
        // Prices without VAT: an unmarked product's line shows its net, and the VAT the invoice adds
        // on top of it, whether picked or typed.
        QTest::newRow("without VAT 100: 15 on top")
            << false << false << 15.0 << 100.0 << 0.0 << QStringList{"pick"} << "1" << "100.00" << "100.00" << "15" << 100.0;
        // The total stays at the net, (115 - 5) x 2, and the 33 appears only in the VAT box,
        // unlike the on top mode where the total includes it.
        QTest::newRow("without VAT 115 x 2 less 5 a unit: 33 on top of 220.00")
            << false << false << 15.0 << 0.0 << 0.0 << QStringList{"P=115", "D=5", "Q=2"} << "2" << "115" << "220.00" << "33" << 220.0;
        QTest::newRow("without VAT, pick with a default discount, up then down")
            << false << false << 15.0 << 100.0 << 5.0 << QStringList{"pick", "up", "down"} << "1" << "100.00" << "95.00" << "14.25" << 95.0;
        // 15 % of 99.99 is 14.9985, which rounds to 15.00 and is shown without its zeros.
        QTest::newRow("without VAT, halalas")
            << false << false << 15.0 << 0.0 << 0.0 << QStringList{"P=99.99", "Q=1"} << "1" << "99.99" << "99.99" << "15" << 99.99;
        QTest::newRow("without VAT at 0 %")
            << false << false << 0.0 << 35.0 << 0.0 << QStringList{"pick"} << "1" << "35.00" << "35.00" << "0" << 35.0;
        QTest::newRow("rate 0 on top: the net as plain text")
            << true << false << 0.0 << 0.0 << 0.0 << QStringList{"P=100", "D=5", "Q=1"} << "1" << "100" << "95" << "0" << 95.0;
        QTest::newRow("rate 0 included")
            << false << true << 0.0 << 0.0 << 0.0 << QStringList{"P=100", "Q=1"} << "1" << "100" << "100.00" << "0" << 100.0;
        // The box keeps the text as typed; only the calculation reads it as 1.2, giving 10 x 1.2 =
        // 12.00.
        QTest::newRow("1.2.3 counts as 1.2")
            << false << false << 0.0 << 0.0 << 0.0 << QStringList{"P=10", "Q=1.2.3"} << "1.2.3" << "10" << "12.00" << "0" << 12.0;
        // "leave" has to come after the price is typed: it rewrites the box with two decimals, and
        // the total and net follow the rounded price.
        QTest::newRow("leaving the price box rounds 10.456 to 10.46")
            << false << false << 0.0 << 0.0 << 0.0 << QStringList{"Q=1", "P=10.456", "leave"} << "1" << "10.46" << "10.46" << "0" << 10.46;
        // The quantity is first set to 1 so that there are figures to clear when the box is
        // emptied.
        QTest::newRow("empty quantity included") << false << true << 15.0 << 0.0 << 0.0 << QStringList{"P=50", "Q=1", "Q="} << "" << "50" << "0.00" << "0" << 0.0;
        QTest::newRow("empty quantity on top") << true << false << 15.0 << 0.0 << 0.0 << QStringList{"P=50", "Q=1", "Q="} << "" << "50" << "0" << "0" << 0.0;
        QTest::newRow("down at 0 stays 0")
            << false << false << 0.0 << 0.0 << 0.0 << QStringList{"P=10", "Q=1", "Q=0", "down"} << "0" << "10" << "0.00" << "0" << 0.0;
        // A full step down would give -0.5, so the quantity is held at 0.
        QTest::newRow("down at 0.5 stops at 0")
            << false << false << 0.0 << 0.0 << 0.0 << QStringList{"P=10", "Q=0.5", "down"} << "0" << "10" << "0.00" << "0" << 0.0;
        QTest::newRow("down from 3") << false << false << 0.0 << 0.0 << 0.0 << QStringList{"P=10", "Q=3", "down"} << "2" << "10" << "20.00" << "0" << 20.0;
        // The quantity stops at the comma and reads 1, so one step up gives 2. The price box in
        // the next row reads its comma as a thousands separator.
        QTest::newRow("up reads the leading number of 1,500")
            << false << false << 0.0 << 0.0 << 0.0 << QStringList{"P=1", "Q=1,500", "up"} << "2" << "1" << "2.00" << "0" << 2.0;
        QTest::newRow("thousands in the price") << false << false << 0.0 << 0.0 << 0.0 << QStringList{"P=1,250.50", "Q=2"} << "2" << "1,250.50" << "2,501.00" << "0" << 2501.0;
    }
    void lineMaths() {
        QFETCH(bool, onTop);
        QFETCH(bool, pricesIncludeTax);
        QFETCH(double, rate);
        QFETCH(double, selling);
        QFETCH(double, productDiscount);
        QFETCH(QStringList, steps);
        EntryLine line;
        // The rate and the modes are set before the first step, so that each step calculates under
        // the row's settings.
        line.vatRate = rate;
        line.vatOnTop = onTop;
        line.pricesIncludeTax = pricesIncludeTax;
        PickedProduct product;
        product.available = 10.0;
        product.buying = 80.0;
        product.selling = selling;
        product.discount = productDiscount;
        // A pick brings the product's own VAT mode into the line, so it must agree with the row's
        // mode or the "pick" rows would calculate in the other one.
        product.vatOnTop = onTop;
        for (const QString& step : steps) run(line, step, product);
        QTEST(line.amount(), "quantity");
        QTEST(line.price(), "price");
        QTEST(line.sum(), "total");
        QTEST(line.addTax(), "vat");
        QTEST(line.lineNetAmount, "net");
    }

    void unitNetPriceRoundsHalfToEven_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");
        QTest::newRow("99.99 / 1.15") << 99.99 / 1.15 << 86.95;
        // The tie goes to the even last digit, here 4, where rounding half up would give 86.95.
        // The next row has an odd digit before the tie and so goes up.
        QTest::newRow("half down to even") << 86.945 << 86.94;
        QTest::newRow("half up to even") << 86.955 << 86.96;
        QTest::newRow("plain") << 100.0 << 100.0;
        QTest::newRow("negative half") << -0.125 << -0.12;
    }
    void unitNetPriceRoundsHalfToEven() {
        QFETCH(double, value);
        QFETCH(double, rounded);
        QCOMPARE(LineMaths::roundHalfEven2(value), rounded);
    }

    // The buying value follows the quantity; the pick puts the buying price through the amount text.
    void buyingValue() {
        EntryLine line;
        line.vatRate = 15;
        PickedProduct p;
        p.available = 3.0;
        p.buying = 12.345;
        p.selling = 20.0;
        line.pick(p);
        // 12.345 becomes 12.35 in the two-decimal amount text, and that rounded value is then held
        // with four decimals.
        QCOMPARE(line.unitBuyingValue.toPlainText(), QStringLiteral("12.3500"));
        line.setAmount(QStringLiteral("3"));
        // Three times the rounded 12.35; the unrounded price would give 37.0350.
        QCOMPARE(line.lineBuyingValue.toPlainText(), QStringLiteral("37.0500"));
        QCOMPARE(line.available(), QStringLiteral("3"));
        line.clearPick();
        QCOMPARE(line.unitBuyingValue.units(), 0);
        QCOMPARE(line.sum(), QStringLiteral("0"));
        QCOMPARE(line.available(), QStringLiteral("0"));
    }

    // A pick changes many boxes, and the form hears of it once; writing the same text runs nothing.
    void changesAreReportedOncePerOperation() {
        EntryLine line;
        QSignalSpy spy(&line, &EntryLine::changed);
        PickedProduct p;
        p.selling = 10.0;
        line.pick(p);
        QCOMPARE(spy.count(), 1);
        // The count stays at the 1 left by the pick, since the box already holds this text.
        line.setAmount(line.amount());
        QCOMPARE(spy.count(), 1);
    }

    // A product whose VAT is added on top, picked right after one whose price includes it.
    void eachPickShowsItsOwnMode() {
        // The line's own vatOnTop is never set here, so the mode comes from each product. Both
        // totals are worth 115, and the text tells the modes apart: "115.00" when the price
        // includes the VAT, "115" when it is added on top. The last pick shows that the on top
        // mode does not stick.
        EntryLine line;
        line.vatRate = 15;
        line.pricesIncludeTax = true;
        PickedProduct included;
        included.selling = 115.0;
        PickedProduct onTop;
        onTop.selling = 100.0;
        onTop.vatOnTop = true;
        line.pick(included);
        QCOMPARE(line.sum(), QStringLiteral("115.00"));
        QCOMPARE(line.addTax(), QStringLiteral("15"));
        line.pick(onTop);
        QCOMPARE(line.sum(), QStringLiteral("115"));
        QCOMPARE(line.addTax(), QStringLiteral("15"));
        line.pick(included);
        QCOMPARE(line.sum(), QStringLiteral("115.00"));
    }
};

// The entry line is tested without widgets, so a core application is enough and no display is
// needed.
QTEST_GUILESS_MAIN(TestLineMaths)
#include "test_line_maths.moc"
