/*
 * Checks the Arabic wording of numbers and of money amounts, comparing whole texts down to the
 * double blanks. NumberInWords depends on its argument alone, while AmountInWords also takes the
 * currency words Om1 and Om2 from the Setup row with id 1. Each test that touches the database
 * therefore first creates a TestFolder, then shapes that row with prepareSetup() or its own
 * statements, and only then asks for the words. Values the wording cannot hold must give an empty
 * text.
 */
#include <QTest>
#include <cmath>
#include <limits>

#include "TestFolder.h"
#include "core/ArabicWords.h"
#include "core/Session.h"

using namespace tirvex;

namespace {

// The states of the Setup row that lead to different wording: no row at all, the row as a new
// folder has it, other currency words, and a row whose words are NULL.
enum class SetupRow { Missing, Seeded, Riyal, NullWords };

// Call it after a TestFolder has been created. The updates need row 1 to exist: once Missing has
// deleted it, Riyal or NullWords would change nothing.
void prepareSetup(SetupRow row) {
    switch (row) {
    case SetupRow::Missing:
        db().exec(QStringLiteral("DELETE FROM Setup WHERE id = ?"), {1});
        break;
    case SetupRow::Seeded:
        break;
    case SetupRow::Riyal:
        db().exec(QStringLiteral("UPDATE Setup SET Om1 = ?, Om2 = ? WHERE id = ?"),
                  {QStringLiteral("ريال"), QStringLiteral("هللة"), 1});
        break;
    case SetupRow::NullWords:
        db().exec(QStringLiteral("UPDATE Setup SET Om1 = NULL, Om2 = NULL WHERE id = ?"), {1});
        break;
    }
}

}  // namespace

// Placed after the enum and at global scope, as the macro demands, so that SetupRow can be used as
// a test data column.
Q_DECLARE_METATYPE(SetupRow)

class TestArabicWords : public QObject {
    Q_OBJECT
private slots:
    void numberInWords_data() {
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("words");
        // Zero has no word here; the text is empty.
        QTest::newRow("0") << 0.0 << "";
        QTest::newRow("1") << 1.0 << "واحد";
        QTest::newRow("2") << 2.0 << "اثنان";
        QTest::newRow("10") << 10.0 << "عشرة";
        QTest::newRow("11") << 11.0 << "احدى عشر";
        QTest::newRow("12") << 12.0 << "اثنى عشر";
        QTest::newRow("13") << 13.0 << "ثلاثة عشر";
        QTest::newRow("20") << 20.0 << "عشرون";
        QTest::newRow("21") << 21.0 << "واحد وعشرون";
        QTest::newRow("99") << 99.0 << "تسعة وتسعون";
        QTest::newRow("100") << 100.0 << "مائة";
        QTest::newRow("101") << 101.0 << "مائة وواحد";
        // The joining letter is attached to the front of the next word, so the 11 after the
        // hundred starts with it.
        QTest::newRow("111") << 111.0 << "مائة واحدى عشر";
        QTest::newRow("200") << 200.0 << "مئتان";
        QTest::newRow("300") << 300.0 << "ثلاثمائة";
        QTest::newRow("800") << 800.0 << "ثمانيمائة";
        QTest::newRow("999") << 999.0 << "تسعمائة وتسعة وتسعون";
        QTest::newRow("1000") << 1000.0 << "الف";
        QTest::newRow("1001") << 1001.0 << "الف وواحد";
        QTest::newRow("2000") << 2000.0 << "الفان";
        // One and two thousand have words of their own, 3 to 10 thousand take the plural, and from
        // 11 thousand on the singular returns.
        QTest::newRow("3000") << 3000.0 << "ثلاثة آلاف";
        QTest::newRow("10,000") << 10000.0 << "عشرة آلاف";
        QTest::newRow("11,000") << 11000.0 << "احدى عشر الف";
        QTest::newRow("100,000") << 100000.0 << "مائة الف";
        QTest::newRow("101,000") << 101000.0 << "مائة وواحد الف";
        QTest::newRow("1,000,000") << 1e6 << "مليون";
        QTest::newRow("2,000,000") << 2e6 << "مليونان";
        QTest::newRow("3,000,000") << 3e6 << "ثلاثة ملايين";
        QTest::newRow("11,000,000") << 11e6 << "احدى عشر مليون";
        QTest::newRow("1,000,000,000") << 1e9 << "مليار";
        QTest::newRow("2,000,000,000") << 2e9 << "ملياران";
        // Billions keep the singular after 3 as well, unlike thousands and millions.
        QTest::newRow("3,000,000,000") << 3e9 << "ثلاثة مليار";
        QTest::newRow("999,999,999,999")
            << 999999999999.0
            << "تسعمائة وتسعة وتسعون مليار وتسعمائة وتسعة وتسعون مليون وتسعمائة وتسعة وتسعون الف "
               "وتسعمائة وتسعة وتسعون";
        // Beyond the table: the rules it follows.
        QTest::newRow("10 millions take the plural") << 10e6 << "عشرة ملايين";
        QTest::newRow("12 billions") << 12e9 << "اثنى عشر مليار";
        // The number is split into groups of three digits, and each group that is not zero is
        // joined to the one before it.
        QTest::newRow("every group") << 1001001001.0 << "مليار ومليون والف وواحد";
        // NumberInWords cuts the fraction off, whereas AmountInWords rounds to the hundredth, as
        // its row for 12.999 shows.
        QTest::newRow("whole part rounded down") << 21.99 << "واحد وعشرون";
        QTest::newRow("below one") << 0.99 << "";
        QTest::newRow("negative") << -5.0 << "";
        // 999,999,999,999 fills the billions group, so 1e12 is the first number without words.
        QTest::newRow("a million million") << 1e12 << "";
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "";
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "";
    }
    void numberInWords() {
        QFETCH(double, number);
        QFETCH(QString, words);
        QCOMPARE(NumberInWords(number), words);
    }

    void amountInWords_data() {
        QTest::addColumn<SetupRow>("setup");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        const auto none = SetupRow::Missing;
        QTest::newRow("no setup, 0") << none << 0.0 << "";
        // Below one the whole part and its currency word are left out, and only the hundredths are
        // written.
        QTest::newRow("no setup, 0.5") << none << 0.5 << "50 هللة  فقط لا غير...";
        QTest::newRow("no setup, 1") << none << 1.0 << "واحد ريال سعودي فقط لا غير...";
        QTest::newRow("no setup, 5.5") << none << 5.5 << "خمسة ريال سعودي و 50 هللة  فقط لا غير...";
        // The hundredths are written as two digits, so .05 reads 05 and cannot be mistaken for 5
        // tenths.
        QTest::newRow("no setup, 1234.05")
            << none << 1234.05 << "الف ومئتان واربعة وثلاثون ريال سعودي و 05 هللة  فقط لا غير...";
        QTest::newRow("riyal, 5.5") << SetupRow::Riyal << 5.5 << "خمسة ريال  و 50 هللة  فقط لا غير...";
        QTest::newRow("riyal, 0.5") << SetupRow::Riyal << 0.5 << "50 هللة  فقط لا غير...";
        QTest::newRow("riyal, 1000") << SetupRow::Riyal << 1000.0 << "الف ريال  فقط لا غير...";
        // The words from a row are followed by one more blank than the built-in ones, and the
        // expected texts keep that difference.
        QTest::newRow("seeded words, 5.5")
            << SetupRow::Seeded << 5.5 << "خمسة ريال سعودي  و 50 هللة  فقط لا غير...";
        // NULL words stay empty and leave their blanks behind; the built-in words step in only
        // when the row itself is missing.
        QTest::newRow("empty words in the row") << SetupRow::NullWords << 5.5 << "خمسة   و 50   فقط لا غير...";
        // Rounded to the hundredth before the split, halves away from zero.
        QTest::newRow("12.999 reads as 13") << none << 12.999 << "ثلاثة عشر ريال سعودي فقط لا غير...";
        QTest::newRow("999.995 carries into the thousands") << none << 999.995 << "الف ريال سعودي فقط لا غير...";
        // As a double 1.005 lies slightly below the half, yet it must still round up to 1.01.
        QTest::newRow("1.005 half up") << none << 1.005 << "واحد ريال سعودي و 01 هللة  فقط لا غير...";
        QTest::newRow("0.005 half up") << none << 0.005 << "01 هللة  فقط لا غير...";
        QTest::newRow("0.004 is nothing") << none << 0.004 << "";
        QTest::newRow("largest") << none << 999999999999.99
                                 << "تسعمائة وتسعة وتسعون مليار وتسعمائة وتسعة وتسعون مليون وتسعمائة وتسعة "
                                    "وتسعون الف وتسعمائة وتسعة وتسعون ريال سعودي و 99 هللة  فقط لا غير...";
        // Outside what the words can hold: nothing, never garbage.
        QTest::newRow("negative") << none << -5.5 << "";
        QTest::newRow("tiny negative") << none << -0.001 << "";
        QTest::newRow("a million million") << none << 1e12 << "";
        // Rounding gives exactly 1e12, so the upper limit has to hold for the rounded amount and
        // not just for the one passed in.
        QTest::newRow("rounds up to a million million") << none << 999999999999.996 << "";
        QTest::newRow("far too large") << none << 1e20 << "";
        QTest::newRow("not a number") << none << std::numeric_limits<double>::quiet_NaN() << "";
    }
    void amountInWords() {
        QFETCH(SetupRow, setup);
        QFETCH(double, amount);
        QFETCH(QString, text);
        // The folder comes first because prepareSetup() changes the database at once, and it has
        // to last until AmountInWords has read the row.
        test::TestFolder folder;
        prepareSetup(setup);
        QCOMPARE(AmountInWords(amount), text);
    }

    // The currency words are read at every call, so a change in the settings shows at once.
    void readsSetupEachCall() {
        test::TestFolder folder;
        prepareSetup(SetupRow::Riyal);
        QCOMPARE(AmountInWords(2), QStringLiteral("اثنان ريال  فقط لا غير..."));
        // Only Om1 changes between the two calls, so a currency word kept from the first call
        // would show up in the second.
        db().exec(QStringLiteral("UPDATE Setup SET Om1 = ? WHERE id = ?"), {QStringLiteral("جنيه"), 1});
        QCOMPARE(AmountInWords(2), QStringLiteral("اثنان جنيه  فقط لا غير..."));
        prepareSetup(SetupRow::Missing);
        QCOMPARE(AmountInWords(2), QStringLiteral("اثنان ريال سعودي فقط لا غير..."));
    }

    // Another row than id 1 does not count.
    void onlyRowOne() {
        test::TestFolder folder;
        prepareSetup(SetupRow::Missing);
        // With row 1 deleted, the lookup must still pass over row 2 and fall back to the built-in
        // words.
        db().exec(QStringLiteral("INSERT INTO Setup (id, Om1, Om2) VALUES (?, ?, ?)"),
                  {2, QStringLiteral("دينار"), QStringLiteral("فلس")});
        QCOMPARE(AmountInWords(3.25), QStringLiteral("ثلاثة ريال سعودي و 25 هللة  فقط لا غير..."));
    }
};

QTEST_MAIN(TestArabicWords)
#include "test_arabicwords.moc"
