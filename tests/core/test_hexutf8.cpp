/*
 * Pins down the hex text and the byte conversions by exact comparison, mostly through tables: a
 * slot ending in _data fills the rows, and Qt Test runs the slot of the same name once a row.
 * ToHex is checked against a fixed layout of sixteen bytes a line, and FromHex against that
 * layout, looser spellings and inputs it must refuse. The UTF-8 functions are checked alone first
 * and then chained with the hex ones, as text to bytes to hex and back.
 */
#include <QTest>

#include "core/HexUtf8.h"

using namespace tirvex;

namespace {

// Gives the bytes 0, 1, 2 and so on up to count - 1, so each pair in a dump equals its own offset:
// bytesFrom(17) ends in 0x10, the first byte of the second line.
QByteArray bytesFrom(int count) {
    QByteArray bytes;
    for (int i = 0; i < count; ++i) bytes.append(char(i));
    return bytes;
}

}  // namespace

// The class is declared in a .cpp file, so the moc output has to be included at the end of the
// file for Q_OBJECT to link.
class TestHexUtf8 : public QObject {
    Q_OBJECT
private slots:
    void toHex_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("hex");
        // No bytes give no text at all, not even a line end; the other rows all finish with one.
        QTest::newRow("empty") << QByteArray() << "";
        QTest::newRow("one byte") << QByteArray("a") << "61\r\n";
        QTest::newRow("lower-case pairs") << QByteArray("\xab\xcd\xef", 3) << "ab cd ef\r\n";
        QTest::newRow("two blanks after the eighth")
            << bytesFrom(9) << "00 01 02 03 04 05 06 07  08\r\n";
        // A line that is exactly full gets one line end, with no empty line after it.
        QTest::newRow("sixteen bytes, one line")
            << bytesFrom(16) << "00 01 02 03 04 05 06 07  08 09 0a 0b 0c 0d 0e 0f\r\n";
        QTest::newRow("seventeen bytes, two lines")
            << bytesFrom(17) << "00 01 02 03 04 05 06 07  08 09 0a 0b 0c 0d 0e 0f\r\n10\r\n";
        QTest::newRow("thirty-two bytes")
            << bytesFrom(32)
            << "00 01 02 03 04 05 06 07  08 09 0a 0b 0c 0d 0e 0f\r\n"
               "10 11 12 13 14 15 16 17  18 19 1a 1b 1c 1d 1e 1f\r\n";
        // The length is given because the first byte is NUL: built from the bare pointer, the
        // array would stop there and be empty.
        QTest::newRow("high bytes") << QByteArray("\x00\xff\x80\x7f", 4) << "00 ff 80 7f\r\n";
    }
    void toHex() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, hex);
        QCOMPARE(ToHex(bytes), hex);
        // Each row also runs backwards, so FromHex has to take the double blank and the CR LF that
        // ToHex writes.
        QCOMPARE(FromHex(hex), bytes);
    }

    void fromHexReads_data() {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << "" << QByteArray();
        QTest::newRow("blanks only") << " \r\n" << QByteArray();
        QTest::newRow("upper case") << "AB CD" << QByteArray("\xab\xcd");
        QTest::newRow("no separators") << "616263" << QByteArray("abc");
        // The same seventeen bytes as in the toHex table, but with a bare line feed after each
        // line.
        QTest::newRow("line feeds without CR, as an XML reader hands them")
            << "00 01 02 03 04 05 06 07  08 09 0a 0b 0c 0d 0e 0f\n10\n" << bytesFrom(17);
        QTest::newRow("tabs and trailing blanks") << "\t61 62\t63  " << QByteArray("abc");
    }
    void fromHexReads() {
        QFETCH(QString, hex);
        QFETCH(QByteArray, bytes);
        QCOMPARE(FromHex(hex), bytes);
    }

    void fromHexRefuses_data() {
        QTest::addColumn<QString>("hex");
        QTest::newRow("letter") << "6g";
        QTest::newRow("half a byte") << "61 6";
        // The digit count is even here, yet the blank falls inside a pair: separators may stand
        // between bytes, not within one.
        QTest::newRow("split byte") << "6 1";
        QTest::newRow("prefix") << "0x61";
        QTest::newRow("arabic") << "ب";
    }
    void fromHexRefuses() {
        QFETCH(QString, hex);
        try {
            FromHex(hex);
            // Reached when FromHex returns normally; QFAIL records the failure and leaves the
            // slot.
            QFAIL("no error");
        } catch (const ConversionError& e) {
            QCOMPARE(e.number(), 0x80046000u);
            QCOMPARE(e.source(), QStringLiteral("FromHex"));
            QCOMPARE(e.description(), QStringLiteral("CryptStringToBinary failed, error 13"));
            QCOMPARE(QString::fromUtf8(e.what()), e.description());
        }
    }

    void toUtf8_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << "" << QByteArray();
        QTest::newRow("abc") << "abc" << QByteArray("\x61\x62\x63");
        QTest::newRow("ba, two bytes") << "ب" << QByteArray("\xd8\xa8");
        QTest::newRow("arabic word, two bytes a letter") << "محمد" << QByteArray("\xd9\x85\xd8\xad\xd9\x85\xd8\xaf");
        QTest::newRow("four-byte character") << "😀" << QByteArray("\xf0\x9f\x98\x80");
        // The literal is split before the "a" because a hex escape takes every hex digit that
        // follows, so "\xbda" would be read as one escape. The unpaired surrogate becomes EF BF
        // BD, the UTF-8 form of U+FFFD.
        QTest::newRow("lone surrogate") << QString(QChar(0xd800)) + u'a' << QByteArray("\xef\xbf\xbd" "a");
    }
    void toUtf8() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(ToUTF8(text), bytes);
        QCOMPARE(Utf8ByteString(text), bytes);
        QCOMPARE(Utf8ByteString(text).size(), bytes.size());
    }

    void fromUtf8ReplacesInvalidBytes() {
        QCOMPARE(FromUTF8(QByteArray()), QString());
        QCOMPARE(FromUTF8(QByteArray("\xff" "a", 2)), QString(QChar(QChar::ReplacementCharacter)) + u'a');
    }

    // What the exchange files do to every value: hex of the UTF-8 bytes, and back.
    void roundTrip_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << "Dell Latitude 5420, 16GB/512GB";
        QTest::newRow("arabic") << "شركة الحاسب الآلي للتجارة";
        QTest::newRow("mixed, more than one line") << "لابتوب HP ProBook 450 G8 - ضمان سنة";
        QTest::newRow("none") << "none";
        QTest::newRow("line breaks and quotes") << "a\r\nb \"c\" <d> & e";
    }
    void roundTrip() {
        QFETCH(QString, text);
        const QString hex = ToHex(ToUTF8(text));
        // Holds because every row has some text; an empty one would give empty hex with no line
        // end.
        QVERIFY(hex.endsWith(QLatin1String("\r\n")));
        QCOMPARE(FromUTF8(FromHex(hex)), text);
    }

    void arabicHexLayout() {
        // Nine letters: eighteen bytes, so the second line holds the last two.
        const QString hex = ToHex(ToUTF8(QStringLiteral("ابتثجحخدذ")));
        // Eight letters of two bytes fill the first line, so the double blank falls between the
        // fourth and the fifth letter.
        QCOMPARE(hex, QStringLiteral("d8 a7 d8 a8 d8 aa d8 ab  d8 ac d8 ad d8 ae d8 af\r\nd8 b0\r\n"));
    }

    void codePageBytes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("codePage");
        QTest::addColumn<QByteArray>("bytes");
        // The page number -1 selects windows-1256, where each Arabic letter is one byte: C8, C7,
        // then 61 for the Latin "a".
        QTest::newRow("ANSI is windows-1256") << "باa" << -1 << QByteArray("\xc8\xc7\x61");
        QTest::newRow("1256 by number") << "ب" << 1256 << QByteArray("\xc8");
        QTest::newRow("UTF-8") << "ب" << 65001 << QByteArray("\xd8\xa8");
        // Page 1252 has no such letter, so a question mark takes its place and the call still
        // succeeds.
        QTest::newRow("missing character") << "ب" << 1252 << QByteArray("?");
        // An unknown page number yields an empty array, even for plain ASCII text.
        QTest::newRow("unknown page") << "abc" << 99999 << QByteArray();
    }
    void codePageBytes() {
        QFETCH(QString, text);
        QFETCH(int, codePage);
        QFETCH(QByteArray, bytes);
        QCOMPARE(CodePageBytes(text, codePage), bytes);
    }
};

QTEST_MAIN(TestHexUtf8)
#include "test_hexutf8.moc"
