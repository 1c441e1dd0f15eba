/*
 * Checks how amount texts become numbers, how numbers become grouped two-decimal texts, and how
 * Currency keeps sums exact in whole units of one ten-thousandth. ParseAmount is lenient and falls
 * back to 0, ParseCurrencyAmount and Currency::fromAmountText refuse what lies outside the
 * currency range, and FormatAmount hands back unchanged a text it does not take for a number. The
 * tables feed the same spellings, Arabic digits and odd blanks included, through these paths so
 * that they cannot drift apart. The later tests push Currency over its limits and check that an
 * invalid amount stays invalid through further arithmetic.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <clocale>
#include <limits>

#include "core/Amount.h"
#include "core/Currency.h"

using namespace tirvex;

class TestAmount : public QObject {
    Q_OBJECT
private slots:
    void parse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("grouped") << "1,234.50" << 1234.5;
        // Commas are dropped without checking the group sizes.
        QTest::newRow("commas anywhere") << "1,2,3" << 123.0;
        QTest::newRow("leading blanks") << "  7" << 7.0;
        QTest::newRow("blank between digits") << "1 000" << 1000.0;
        QTest::newRow("negative") << "-5" << -5.0;
        // Reading stops at the first character that cannot continue the number and keeps what came
        // before it.
        QTest::newRow("trailing letters") << "12abc" << 12.0;
        QTest::newRow("no number") << "abc" << 0.0;
        QTest::newRow("second point stops") << "1.2.3" << 1.2;
        QTest::newRow("leading point") << ".5" << 0.5;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        QTest::newRow("no rounding") << "12.345" << 12.345;
        // The prefix selects the base: 1 * 16 + 15 = 31 here, and 1 * 8 + 7 = 15 for &O17.
        QTest::newRow("hex") << "&H1F" << 31.0;
        QTest::newRow("octal") << "&O17" << 15.0;
        QTest::newRow("exponent without digits") << "5e" << 5.0;
        // Tabs and line feeds are skipped inside the number too, so 1 and 2 join to 12.
        QTest::newRow("tab and line feed") << "\t1\n2" << 12.0;
        // An overflow gives 0 here, not infinity, so a caller of ParseAmount cannot tell it from a
        // real zero.
        QTest::newRow("out of range") << "1e999" << 0.0;
        QTest::newRow("formatted back") << "-1,234,567.89" << -1234567.89;
        QTest::newRow("Arabic-Indic digits") << QStringLiteral("١٢٣") << 123.0;
        QTest::newRow("Eastern Arabic-Indic digits") << QStringLiteral("۴۵۶") << 456.0;
        QTest::newRow("Arabic decimal separator") << QStringLiteral("١٢٫٥") << 12.5;
        QTest::newRow("Arabic thousands separator") << QStringLiteral("١٬٢٣٤٫٥٠") << 1234.5;
        QTest::newRow("Arabic and ASCII mixed") << QStringLiteral("-1٢.5") << -12.5;
    }
    void parse() {
        QFETCH(QString, text);
        QFETCH(double, value);
        // QCOMPARE allows doubles a relative difference of about 1e-12, but an expected 0 has to
        // be met exactly.
        QCOMPARE(ParseAmount(text), value);
    }

    void parseIgnoresADecimalCommaLocale() {
        // A desktop whose numbers use a decimal comma; the locale is built here, since the
        // machine may have none installed.
        QTemporaryDir dir;
        QProcess build;
        build.start(QStringLiteral("localedef"),
                    {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                     dir.filePath(QStringLiteral("de_DE.UTF-8"))});
        if (!build.waitForFinished(60000) || build.exitCode() != 0) QSKIP("localedef cannot build de_DE here");
        // The C library looks for locales under LOCPATH, so it has to be set before setlocale is
        // called.
        qputenv("LOCPATH", dir.path().toLocal8Bit());
        // Copied into a string because a later setlocale call may overwrite the buffer it
        // returned.
        const std::string before = setlocale(LC_NUMERIC, nullptr);
        if (!setlocale(LC_NUMERIC, "de_DE.UTF-8")) QSKIP("the de_DE locale does not load");
        // A conversion that obeyed this locale would stop at the point and read 12. Both values
        // are read first and compared only after the locale is restored, since a failing QCOMPARE
        // returns at once and would leave the locale changed for the tests that follow.
        const double value = ParseAmount(QStringLiteral("12.5"));
        const double grouped = ParseAmount(QStringLiteral("1,234.75"));
        setlocale(LC_NUMERIC, before.c_str());
        qunsetenv("LOCPATH");
        QCOMPARE(value, 12.5);
        QCOMPARE(grouped, 1234.75);
    }

    void parseCurrencyAmount_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<double>("value");
        QTest::newRow("ordinary") << "1,234.50" << true << 1234.5;
        // A text without a number still counts as an accepted 0; only a value outside the range is
        // refused.
        QTest::newRow("no number") << "abc" << true << 0.0;
        QTest::newRow("Arabic digits") << QStringLiteral("٩٩٫٩٩") << true << 99.99;
        // The limit comes from the largest qint64, 9223372036854775807, divided by 10000 units:
        // 922337203685477.5807.
        QTest::newRow("largest whole amount") << "922337203685477" << true << 922337203685477.0;
        QTest::newRow("most negative whole amount") << "-922337203685477" << true << -922337203685477.0;
        // 1e15 would need 1e19 units, more than the roughly 9.22e18 a qint64 holds.
        QTest::newRow("ten to the fifteenth") << "1000000000000000" << false << 0.0;
        QTest::newRow("ten to the fifteenth negative") << "-1000000000000000" << false << 0.0;
        QTest::newRow("exponent beyond the range") << "1e15" << false << 0.0;
        QTest::newRow("largest double pasted") << "1e308" << false << 0.0;
        // ParseAmount reads this text as 0, so the overflow has to be noticed before that zero is
        // taken for an amount.
        QTest::newRow("beyond a double") << "1e999" << false << 0.0;
        QTest::newRow("many digits beyond a double") << QString(400, u'9') << false << 0.0;
        // Too small for a double is not an overflow: it is accepted as 0, unlike 1e999.
        QTest::newRow("tiny reads as nothing") << "1e-999" << true << 0.0;
        QTest::newRow("tiny with leading zeros") << "0.000001e-400" << true << 0.0;
        // Sixteen F digits are about 1.8e19, far past the limit of about 9.2e14.
        QTest::newRow("hex beyond the range") << "&HFFFFFFFFFFFFFFFF" << false << 0.0;
        QTest::newRow("Arabic digits beyond the range") << QStringLiteral("١٠٠٠٠٠٠٠٠٠٠٠٠٠٠٠") << false << 0.0;
    }
    void parseCurrencyAmount() {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(double, value);
        const std::optional<double> read = ParseCurrencyAmount(text);
        QCOMPARE(read.has_value(), accepted);
        // A refused text carries no value, so the optional may be read only when it was accepted.
        if (accepted) QCOMPARE(*read, value);
    }

    // ParseAmount and FormatAmount read a text the same way: whenever FormatAmount takes a text
    // for a number, it is the number ParseAmount reads; any other text comes back unchanged.
    void parseAndFormatAgree_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("non-breaking space before") << QStringLiteral("\u00A012") << 12.0 << "12.00";
        QTest::newRow("non-breaking space after") << QStringLiteral("12\u00A0") << 12.0 << "12.00";
        QTest::newRow("non-breaking space grouping") << QStringLiteral("1\u00A0234.5") << 1234.5 << "1,234.50";
        QTest::newRow("narrow no-break space grouping") << QStringLiteral("1\u202F234") << 1234.0 << "1,234.00";
        QTest::newRow("thin space") << QStringLiteral("7\u2009500") << 7500.0 << "7,500.00";
        QTest::newRow("blank between digits") << "1 000" << 1000.0 << "1,000.00";
        QTest::newRow("carriage return and tab") << "\r\t7" << 7.0 << "7.00";
        // Direction marks are invisible and often come along with pasted Arabic text; they are
        // skipped like blanks.
        QTest::newRow("right-to-left mark before Arabic digits") << QStringLiteral("\u200F١٢٫٥") << 12.5 << "12.50";
        QTest::newRow("Arabic letter mark after a sign") << QStringLiteral("-\u061C٣") << -3.0 << "-3.00";
        QTest::newRow("Arabic thousands separator") << QStringLiteral("١٬٢٣٤") << 1234.0 << "1,234.00";
        // The comma is dropped after the point as well, which leaves 1.25.
        QTest::newRow("comma in the fraction") << "1.2,5" << 1.25 << "1.25";
        QTest::newRow("plus sign") << "+5" << 5.0 << "5.00";
        QTest::newRow("hexadecimal") << "&H1F" << 31.0 << "31.00";
        QTest::newRow("exponent with blanks") << "1 e 3" << 1000.0 << "1,000.00";
        // The two differ in what they do with a rest: ParseAmount keeps the leading 12, while
        // FormatAmount wants the whole text to be a number and otherwise returns it as it was.
        QTest::newRow("trailing letters: no amount text") << "12abc" << 12.0 << "12abc";
        QTest::newRow("second point: no amount text") << "1.2.3" << 1.2 << "1.2.3";
        QTest::newRow("exponent without digits") << "5e" << 5.0 << "5e";
        QTest::newRow("NaN") << "NaN" << 0.0 << "NaN";
        QTest::newRow("infinity") << "-inf" << 0.0 << "-inf";
        QTest::newRow("beyond a double") << "1e309" << 0.0 << "1e309";
        // Blanks alone are no number, so they come back as they were and do not turn into 0.00.
        QTest::newRow("blanks only") << QStringLiteral(" \u00A0") << 0.0 << QStringLiteral(" \u00A0");
    }
    void parseAndFormatAgree() {
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(QString, shown);
        QCOMPARE(ParseAmount(text), value);
        QCOMPARE(FormatAmount(text), shown);
        // Formatting the parsed number must give the same text as formatting the text directly.
        // Texts that came back unchanged are left out, as 12abc would give 12.00 here.
        if (shown != text) QCOMPARE(FormatAmount(ParseAmount(text)), shown);
    }

    // A text that is no finite number in the range is refused, whatever its spelling.
    void nonFiniteTextsAreRefused_data() {
        QTest::addColumn<QString>("text");
        // The blanks in the spaced spelling are skipped first, so it becomes inf and has to be
        // refused as well.
        for (const char* t : {"NaN", "nan", "-NaN", "inf", "-inf", "+Infinity", "INF", " i n f ", "1e309", "-1e309",
                              "1E+400"})
            QTest::newRow(t) << QString::fromLatin1(t);
        QTest::newRow("after a non-breaking space") << QStringLiteral("\u00A0NaN");
        QTest::newRow("after a right-to-left mark") << QStringLiteral("\u200Finf");
    }
    void nonFiniteTextsAreRefused() {
        QFETCH(QString, text);
        QCOMPARE(ParseAmount(text), 0.0);  // ParseAmount itself refuses no text
        QVERIFY(!ParseCurrencyAmount(text).has_value());
        QVERIFY(!Currency::fromAmountText(text).isValid());
    }

    void amountTextsReadAsCurrency() {
        // 1150 * 10000 units = 11500000.
        QCOMPARE(Currency::fromAmountText(QStringLiteral("1,150.00")).units(), qint64(11500000));
        QCOMPARE(Currency::fromAmountText(QStringLiteral("")).units(), qint64(0));
        QCOMPARE(Currency::fromAmountText(QStringLiteral("abc")).units(), qint64(0));
        QVERIFY(!Currency::fromAmountText(QStringLiteral("1000000000000000")).isValid());
    }

    // With the second argument true, anything below 1 becomes 0, negative amounts included; from 1
    // upwards the value is unchanged.
    void zeroBelowOne() {
        QCOMPARE(ParseAmount("0.5", true), 0.0);
        QCOMPARE(ParseAmount("-7", true), 0.0);
        QCOMPARE(ParseAmount("3", true), 3.0);
    }

    void format_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("grouping") << "1234.5" << "1,234.50";
        QTest::newRow("zero") << "0" << "0.00";
        QTest::newRow("negative millions") << "-1234567.891" << "-1,234,567.89";
        // 2.125 is exact in binary, so this is a true half: it goes away from zero to 2.13, where
        // rounding to even would give 2.12.
        QTest::newRow("half up") << "2.125" << "2.13";
        QTest::newRow("half away negative") << "-2.125" << "-2.13";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("not a number") << "abc" << "abc";
        // The rounding carries through all the nines, and the grouping must be applied afterwards
        // to get the comma.
        QTest::newRow("carry into thousands") << "999.995" << "1,000.00";
        QTest::newRow("already formatted") << "1,234.50" << "1,234.50";
        QTest::newRow("exponent") << "1.5e3" << "1,500.00";
        // A negative value that rounds to zero loses its minus sign.
        QTest::newRow("tiny negative") << "-0.001" << "0.00";
        QTest::newRow("leading point") << ".5" << "0.50";
        QTest::newRow("Arabic digits") << QStringLiteral("١٢٣٤٫٥") << "1,234.50";
    }
    void format() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(FormatAmount(text), shown);
    }

    void formatDouble_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("exact half") << 2.125 << "2.13";
        // The double nearest to 1.005 lies slightly below it, so rounding its binary value would
        // give 1.00. The decimal value is what has to be rounded.
        QTest::newRow("binary near half") << 1.005 << "1.01";
        QTest::newRow("large") << 12345678.9 << "12,345,678.90";
        QTest::newRow("negative") << -0.5 << "-0.50";
    }
    void formatDouble() {
        QFETCH(double, value);
        QFETCH(QString, shown);
        QCOMPARE(FormatAmount(value), shown);
    }

    void roundTrip() {
        // The values have at most two decimals, because FormatAmount keeps no more and a third
        // would not survive the trip.
        for (double v : {0.0, 1.0, 1234.56, -98765.43, 0.01}) QCOMPARE(ParseAmount(FormatAmount(v)), v);
    }

    void daysInMonth_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("days");
        QTest::newRow("Feb 2024 leap") << QDate(2024, 2, 10) << 29;
        QTest::newRow("Feb 2023") << QDate(2023, 2, 1) << 28;
        QTest::newRow("Feb 2000") << QDate(2000, 2, 28) << 29;
        // A century year is a leap year only when 400 divides it: 2000 is one, 2100 is not.
        QTest::newRow("Feb 2100") << QDate(2100, 2, 3) << 28;
        QTest::newRow("April") << QDate(2025, 4, 30) << 30;
        QTest::newRow("December") << QDate(2025, 12, 1) << 31;
        QTest::newRow("January") << QDate(2025, 1, 15) << 31;
    }
    void daysInMonth() {
        QFETCH(QDate, date);
        QFETCH(int, days);
        QCOMPARE(DaysInMonth(date), days);
    }

    void currencySumsExactly() {
        Currency sum;
        // Each 0.1 is exactly 1000 units, so a thousand of them give 1000000 units. Adding 0.1 as
        // a double a thousand times would drift from 100.
        for (int i = 0; i < 1000; ++i) sum += Currency::fromDouble(0.1);
        QCOMPARE(sum.units(), 1000 * 1000);
        QCOMPARE(sum.toString(), QStringLiteral("100.00"));
        // -2.00005 is -20000.5 units, a half that moves away from zero to -20001.
        QCOMPARE(Currency::fromDouble(-2.00005).units(), -20001);  // half away from zero
        QCOMPARE((Currency::fromDouble(5) - Currency::fromDouble(7.25)).toPlainText(), QStringLiteral("-2.2500"));
    }

    void currencyRefusesWhatItCannotHold_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("held");
        QTest::newRow("largest whole amount") << 922337203685477.0 << true;
        QTest::newRow("most negative whole amount") << -922337203685477.0 << true;
        QTest::newRow("ten to the fifteenth") << 1e15 << false;
        QTest::newRow("ten to the fifteenth negative") << -1e15 << false;
        QTest::newRow("largest double") << 1e308 << false;
    }
    void currencyRefusesWhatItCannotHold() {
        QFETCH(double, value);
        QFETCH(bool, held);
        const Currency c = Currency::fromDouble(value);
        QCOMPARE(c.isValid(), held);
        if (held) {
            QCOMPARE(c.toDouble(), value);
        } else {
            QCOMPARE(c.toString(), OutOfRangeText());
            // The text must not show the limit itself, which would look like a real amount.
            QVERIFY(!c.toString().contains(u"922337203685477"));
        }
    }

    void currencySumsDetectOverflow_data() {
        QTest::addColumn<qint64>("a");
        QTest::addColumn<qint64>("b");
        QTest::addColumn<bool>("subtract");
        QTest::addColumn<bool>("held");
        constexpr qint64 max = std::numeric_limits<qint64>::max();
        QTest::newRow("sum at the top") << max - 5 << qint64(5) << false << true;
        QTest::newRow("sum past the top") << max << qint64(1) << false << false;
        // This sum is the lowest qint64. It would fit the type but counts as out of range, so the
        // valid units run evenly from -max to max.
        QTest::newRow("sum past the bottom") << -max << qint64(-1) << false << false;
        QTest::newRow("difference past the bottom") << -max << qint64(1) << true << false;
        QTest::newRow("difference past the top") << max << qint64(-1) << true << false;
        // Lands exactly on -max, the lowest valid amount.
        QTest::newRow("difference at the bottom") << -max + 1 << qint64(1) << true << true;
    }
    void currencySumsDetectOverflow() {
        QFETCH(qint64, a);
        QFETCH(qint64, b);
        QFETCH(bool, subtract);
        QFETCH(bool, held);
        const Currency x = Currency::fromUnits(a), y = Currency::fromUnits(b);
        const Currency result = subtract ? x - y : x + y;
        QCOMPARE(result.isValid(), held);
        // The plain qint64 result is computed only for the held rows, since signed overflow is
        // undefined in C++.
        if (held) QCOMPARE(result.units(), subtract ? a - b : a + b);
    }

    void outOfRangeStaysOutOfRange() {
        // A list of stock values at 9e14 each: the third sum leaves the range, later rows cannot bring it back.
        Currency total;
        // 9e14 is 9e18 units, just inside the limit of about 9.22e18, so the first addition is
        // held and the second already passes it.
        for (int i = 0; i < 3; ++i) total += Currency::fromDouble(9e14);
        QVERIFY(!total.isValid());
        // As plain arithmetic these two steps would pull the total back down; an invalid amount
        // has to ignore them, or a wrong total would look right again.
        total += Currency::fromDouble(-9e14);
        total -= Currency::fromDouble(9e14);
        QVERIFY(!total.isValid());
        QVERIFY(!(-total).isValid());
        // One invalid operand is enough to make the sum invalid.
        QVERIFY(!(Currency::fromDouble(1) + Currency::fromDouble(1e300)).isValid());
        QCOMPARE(total.toPlainText(), OutOfRangeText());
        // NaN carries the invalid state on into calculations with doubles.
        QVERIFY(std::isnan(total.toDouble()));
        // Negating every valid amount stays exact.
        const Currency lowest = Currency::fromUnits(-std::numeric_limits<qint64>::max());
        // This works because the lowest qint64, which has no positive counterpart, is not a valid
        // amount.
        QCOMPARE((-lowest).units(), std::numeric_limits<qint64>::max());
        QCOMPARE(lowest.toPlainText(), QStringLiteral("-922337203685477.5807"));
    }
};

// These tests need no window, so they run with a core application and no display.
QTEST_GUILESS_MAIN(TestAmount)
#include "test_amount.moc"
