// The tax-invoice QR record byte for byte, its Base64 text, and the pictures read back by
// readers we did not write: ZXing and zbar decode QR.jpg to the text that decodes to the record,
// and the invoice number's Code 39 picture.
#include <QFile>
#include <QImage>
#include <QTest>
#include <ctime>

#include "SaleQrRead.h"
#include "TestFolder.h"
#include "TaxQr.h"
#include "Tools.h"
#include "documents/SaleQr.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// Checks a tax-invoice QR from its fields to the drawn picture. Each test builds a
// TaxInvoiceQrFields and compares the binary record, its Base64 text or the symbol read back from
// an image against bytes written out by hand here. The record is a run of fields, each a tag byte,
// a length byte and the value, so expected fields are joined from spaced hex for the header and
// plain text for the value. The time stamp depends on the process-wide TZ variable, and the
// picture tests share fixed file paths, so both are set up before a record or picture is made.
QByteArray hex(const char* spaced) { return QByteArray::fromHex(QByteArray(spaced).replace(' ', "")); }

// Only the values a test varies are parameters; the date is always 6 November 2024 and the time
// 14:05:09 unless given. The total comes before the VAT, as in the worked examples' 1150 and 150.
TaxInvoiceQrFields qrFields(const QString& seller, const QString& vatNo, double total, double vat,
                          const QTime& time = QTime(14, 5, 9)) {
    return {seller, vatNo, QDate(2024, 11, 6), time, total, vat};
}

}  // namespace

// Qt Test runs each private slot as a test, once per row of the slot with the same name plus
// "_data". The column names there must match the QFETCH names and types, or the test fails at run
// time. initTestCase runs once before them all and cleanup after each row.
class TestSaleQr : public QObject {
    Q_OBJECT

private slots:
    // The worked examples are a shop's clock at UTC, wherever the tests run.
    void initTestCase() {
        // Without a fixed zone the expected stamps would hold only on machines set to UTC, because
        // the record converts local time.
        qputenv("TZ", "UTC0");
        // The C library keeps its own parsed copy of TZ, so a changed variable is taken up for
        // certain only after this call.
        tzset();
    }

    void workedExamples_data() {
        QTest::addColumn<QString>("seller");
        QTest::addColumn<QString>("vatNo");
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("base64");
        // The length bytes count UTF-8 bytes, not letters: the four Arabic letters give 08. The
        // values take 8 + 15 + 20 + 7 + 6 = 56 bytes, and five two-byte headers make 66.
        QTest::newRow("Arabic seller, 66 bytes")
            << QStringLiteral("متجر") << QStringLiteral("123456789012345")
            << hex("01 08 d9 85 d8 aa d8 ac d8 b1 02 0f 31 32 33 34 35 36 37 38 39 30 31 32 33 34 35 03 14 32 30 32 34 "
                   "2d 31 31 2d 30 36 54 31 34 3a 30 35 3a 30 39 5a 04 07 31 31 35 30 2e 30 30 05 06 31 35 30 2e 30 30")
            << QString();
        // The same sum with a 13-byte name (0d): 61 bytes of values and 10 of headers. The Base64
        // text is spelled out here, so the encoding is also checked against a fixed string and not
        // only against Qt's own encoder.
        QTest::newRow("Gamma Trading, 71 bytes")
            << QStringLiteral("Gamma Trading") << QStringLiteral("399999999900003")
            << hex("010d47616d6d612054726164696e67020f3339393939393939393930303030330314323032342d31312d30365431343a"
                   "30353a30395a0407313135302e303005063135302e3030")
            << QStringLiteral("AQ1HYW1tYSBUcmFkaW5nAg8zOTk5OTk5OTk5MDAwMDMDFDIwMjQtMTEtMDZUMTQ6MDU6MDlaBAcxMTUwLjAwBQYxNTAuMDA=");
    }
    void workedExamples() {
        QFETCH(QString, seller);
        QFETCH(QString, vatNo);
        QFETCH(QByteArray, record);
        QFETCH(QString, base64);
        const TaxInvoiceQrFields f = qrFields(seller, vatNo, 1150, 150);
        // Both sides are compared as spaced hex so that a failure shows readable bytes.
        QCOMPARE(TaxInvoiceQrRecord(f).toHex(' '), record.toHex(' '));
        const QString text = TaxInvoiceQrText(f);
        // A row without a Base64 text falls back to encoding its expected record.
        QCOMPARE(text, base64.isEmpty() ? QString::fromLatin1(record.toBase64()) : base64);
        QCOMPARE(QByteArray::fromBase64(text.toLatin1()), record);
    }

    // One field of the record for each edge of the values.
    void fields_data() {
        QTest::addColumn<QString>("seller");
        QTest::addColumn<QString>("vatNo");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("vat");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QByteArray>("field");
        const QTime t(14, 5, 9);
        // An empty value still writes its tag and a zero length, so the field is present with two
        // bytes.
        QTest::newRow("empty VAT number") << "Shop" << "" << 1.0 << 0.0 << t << 2 << hex("02 00");
        QTest::newRow("empty company") << "" << "1" << 1.0 << 0.0 << t << 1 << hex("01 00");
        // Ten letters of two bytes and a one-byte blank make 21, which is hex 15.
        QTest::newRow("ten Arabic letters and a blank count bytes")
            << QStringLiteral("متجر الحاسب") << "1" << 1.0 << 0.0 << t << 1
            << (hex("01 15") + QStringLiteral("متجر الحاسب").toUtf8());
        // Every amount is a plain decimal number with a digit before the point, zero included.
        QTest::newRow("no VAT") << "S" << "1" << 100.0 << 0.0 << t << 5 << (hex("05 04") + "0.00");
        // 0.004 rounds to two decimals as "0.00", the same four bytes as no VAT at all.
        QTest::newRow("VAT below a cent") << "S" << "1" << 100.0 << 0.004 << t << 5 << (hex("05 04") + "0.00");
        QTest::newRow("a total of 0") << "S" << "1" << 0.0 << 0.0 << t << 4 << (hex("04 04") + "0.00");
        QTest::newRow("total below one") << "S" << "1" << 0.75 << 0.0 << t << 4 << (hex("04 04") + "0.75");
        QTest::newRow("total rounded, no grouping") << "S" << "1" << 12345.678 << 0.0 << t << 4 << (hex("04 08") + "12345.68");
        QTest::newRow("one half") << "S" << "1" << 0.5 << 0.0 << t << 4 << (hex("04 04") + "0.50");
        // The minus sign counts in the length: "-2.50" is five bytes.
        QTest::newRow("negative") << "S" << "1" << -2.5 << 0.0 << t << 4 << (hex("04 05") + "-2.50");
        QTest::newRow("negative below one") << "S" << "1" << -0.5 << 0.0 << t << 4 << (hex("04 05") + "-0.50");
        QTest::newRow("thousands") << "S" << "1" << 1234.5 << 0.0 << t << 4 << (hex("04 07") + "1234.50");
        // Hour, minute and second are padded to two digits, which keeps the stamp at 20 bytes (hex
        // 14).
        QTest::newRow("morning time") << "S" << "1" << 1.0 << 0.0 << QTime(9, 5, 3) << 3
                                      << (hex("03 14") + "2024-11-06T09:05:03Z");
        QTest::newRow("evening time") << "S" << "1" << 1.0 << 0.0 << QTime(23, 59, 59) << 3
                                      << (hex("03 14") + "2024-11-06T23:59:59Z");
    }
    void fields() {
        QFETCH(QString, seller);
        QFETCH(QString, vatNo);
        QFETCH(double, total);
        QFETCH(double, vat);
        QFETCH(QTime, time);
        QFETCH(int, tag);
        QFETCH(QByteArray, field);
        const QByteArray record = TaxInvoiceQrRecord(qrFields(seller, vatNo, total, vat, time));
        // tlvField gives the field with its tag and length bytes, so the expected bytes start with
        // them too.
        QCOMPARE(tlvField(record, tag).toHex(' '), field.toHex(' '));
        // All five fields, always, and nothing else.
        qsizetype values = 0;
        for (int t = 1; t <= 5; ++t) {
            // A field with an empty value still has its two header bytes; an empty result
            // therefore means that the tag is absent.
            QVERIFY2(!tlvField(record, t).isEmpty(), qPrintable(QString::number(t)));
            values += tlvField(record, t).size() - 2;
        }
        // Five headers of two bytes are the 10. For the "no VAT" row the values are 1 + 1 + 20 + 6
        // + 4 = 32, so the record must be 42 bytes; a repeated or extra field would make it
        // longer.
        QCOMPARE(record.size(), values + 10);
    }

    // The time stamp ends in "Z": the shop's local date and time converted to UTC, whatever the
    // shop's zone and season, read back from the picture by both readers.
    void timeStampIsUtc_data() {
        QTest::addColumn<QByteArray>("zone");  // POSIX rules, so no zone database is needed
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QByteArray>("stamp");
        const QDate day(2024, 11, 6);
        QTest::newRow("UTC") << QByteArray("UTC0") << day << QTime(14, 5, 9) << QByteArray("2024-11-06T14:05:09Z");
        // POSIX offsets count westwards, so the sign is the reverse of the usual one: "-3" means
        // three hours ahead of UTC, and 14:05:09 becomes 11:05:09. The angle brackets allow a zone
        // name with a sign and digits.
        QTest::newRow("Riyadh, UTC+3") << QByteArray("<+03>-3") << day << QTime(14, 5, 9) << QByteArray("2024-11-06T11:05:09Z");
        QTest::newRow("UTC+3 after midnight: the day before")
            << QByteArray("<+03>-3") << day << QTime(1, 30, 0) << QByteArray("2024-11-05T22:30:00Z");
        QTest::newRow("UTC+5:30") << QByteArray("<+0530>-5:30") << day << QTime(14, 5, 9) << QByteArray("2024-11-06T08:35:09Z");
        // The rule puts summer time between the second Sunday of March and the first Sunday of
        // November. 21:00 in January is therefore five hours behind UTC, and in the July row four,
        // both ending on the next day.
        QTest::newRow("New York in winter, UTC-5")
            << QByteArray("EST5EDT,M3.2.0,M11.1.0") << QDate(2024, 1, 15) << QTime(21, 0, 0) << QByteArray("2024-01-16T02:00:00Z");
        QTest::newRow("New York in summer, UTC-4")
            << QByteArray("EST5EDT,M3.2.0,M11.1.0") << QDate(2024, 7, 15) << QTime(21, 0, 0) << QByteArray("2024-07-16T01:00:00Z");
        QTest::newRow("year's end at UTC-5") << QByteArray("EST5EDT,M3.2.0,M11.1.0") << QDate(2024, 12, 31)
                                              << QTime(23, 59, 59) << QByteArray("2025-01-01T04:59:59Z");
    }
    void timeStampIsUtc() {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QFETCH(QByteArray, stamp);
        TestFolder folder(false);
        // The zone must be in place, and tzset called, before any stamp is made below.
        ScopedEnv tz("TZ", zone);
        tzset();
        const TaxInvoiceQrFields f{QStringLiteral("Gamma Trading"), QStringLiteral("399999999900003"), date, time, 1150, 150};
        QCOMPARE(TaxQrTimeStamp(date, time), stamp);
        QCOMPARE(tlvField(TaxInvoiceQrRecord(f), 3), hex("03 14") + stamp);
        const QImage picture = MakeTaxInvoiceQr(f);
        // The file is read only after MakeTaxInvoiceQr has written it. ZXing reads this file and
        // zbar the returned image, so their agreement also ties the two pictures together.
        const QImage file(QrPicturePath());
        const QString zxing = zxingRead(file, ZXing::BarcodeFormat::QRCode);
        QStringList zbar;
        for (const BarcodeRead& r : zbarRead(picture)) {
            // zbar may also take a run of the modules for a linear symbol; only its QR read counts.
            if (r.symbology == QLatin1String("QR-Code")) zbar << r.text;
            else qInfo() << "zbar also read" << r.symbology << r.text;
        }
        // Comparing whole lists fails when zbar finds no QR symbol or more than one.
        QCOMPARE(zbar, QStringList{zxing});
        QCOMPARE(tlvField(QByteArray::fromBase64(zxing.toLatin1()), 3), hex("03 14") + stamp);
    }
    // Runs once the test body's locals are gone, so the C library takes up TZ as it stands after a
    // row that changed it.
    void cleanup() { tzset(); }

    // A value over 255 bytes is cut at a character, so its length fits one byte and it stays UTF-8.
    void longValuesAreCutAtACharacter_data() {
        QTest::addColumn<QString>("seller");
        QTest::addColumn<int>("length");
        // 127 letters fill 254 bytes; a 128th would need 256, so the last byte stays unused.
        QTest::newRow("Arabic, two bytes a letter") << QString(200, QChar(0x0645)) << 254;
        QTest::newRow("ASCII") << QString(300, u'x') << 255;
        QTest::newRow("three-byte characters") << QString(100, QChar(0x20AC)) << 255;
        // One byte and 128 letters of two make 257 bytes; dropping the last letter leaves exactly
        // 255.
        QTest::newRow("a letter across the edge") << (QString(u'x') + QString(128, QChar(0x0645))) << 255;
        QTest::newRow("exactly 255") << (QString(u'x') + QString(127, QChar(0x0645))) << 255;
    }
    void longValuesAreCutAtACharacter() {
        QFETCH(QString, seller);
        QFETCH(int, length);
        const QByteArray record = TaxInvoiceQrRecord(qrFields(seller, QString(400, u'7'), 1150, 150));
        const QByteArray name = tlvField(record, 1);
        // Plain char may be signed, and a length byte of 255 would then read as -1.
        QCOMPARE(static_cast<unsigned char>(name[1]), length);
        const QByteArray value = name.mid(2);
        QVERIFY(seller.toUtf8().startsWith(value));
        // A split character would decode to the replacement character and encode back to different
        // bytes.
        QVERIFY(QString::fromUtf8(value).toUtf8() == value);  // no character split
        QCOMPARE(static_cast<unsigned char>(tlvField(record, 2)[1]), 255);
        // The VAT field comes after both cut values, so finding it whole shows that the lengths
        // before it are right.
        QCOMPARE(tlvField(record, 5), hex("05 06") + "150.00");
        const QString text = TaxInvoiceQrText(qrFields(seller, QString(400, u'7'), 1150, 150));
        // The text must be one unbroken line, even for a record of several hundred bytes.
        QVERIFY(!text.contains(u'\n') && !text.contains(u'\r'));
    }

    // QR.jpg holds one symbol of the QR text, whatever the length of the record.
    void qrPictureReadsBack_data() {
        QTest::addColumn<QString>("seller");
        QTest::addColumn<double>("vat");
        QTest::addColumn<QByteArray>("vatField");  // tag 5 as the readers give it back
        QTest::newRow("worked example") << QStringLiteral("Gamma Trading") << 150.0 << (hex("05 06") + "150.00");
        QTest::newRow("Arabic seller") << QStringLiteral("مؤسسة تيرفانا للحاسبات") << 150.0 << (hex("05 06") + "150.00");
        // The name is cut to 254 bytes, which gives a record of 312 bytes and a Base64 text of 416
        // characters to fit in one symbol.
        QTest::newRow("longest name") << QString(300, QChar(0x0645)) << 150.0 << (hex("05 06") + "150.00");
        QTest::newRow("an invoice at 0 % VAT") << QStringLiteral("Gamma Trading") << 0.0 << (hex("05 04") + "0.00");
    }
    void qrPictureReadsBack() {
        QFETCH(QString, seller);
        QFETCH(double, vat);
        QFETCH(QByteArray, vatField);
        TestFolder folder(false);
        const TaxInvoiceQrFields f = qrFields(seller, QStringLiteral("399999999900003"), 1150, vat);
        const QImage made = MakeTaxInvoiceQr(f);
        QVERIFY(!made.isNull());
        QVERIFY(QFile::exists(QrPicturePath()));
        QCOMPARE(readFile(QrPicturePath()).left(2), QByteArray("\xFF\xD8"));  // a JPEG file
        const QImage file(QrPicturePath());
        QVERIFY(!file.isNull());
        const QString text = TaxInvoiceQrText(f);
        QCOMPARE(zxingRead(file, ZXing::BarcodeFormat::QRCode), text);
        const QList<BarcodeRead> zbar = zbarRead(file);
        // Stricter than the time stamp test: here zbar may report nothing besides the QR symbol.
        QCOMPARE(zbar.size(), 1);
        QCOMPARE(zbar.first().symbology, QStringLiteral("QR-Code"));
        QCOMPARE(zbar.first().text, text);
        // Goes the whole way back, from the scanned text to the record's bytes.
        QCOMPARE(QByteArray::fromBase64(zbar.first().text.toLatin1()), TaxInvoiceQrRecord(f));
        QCOMPARE(tlvField(QByteArray::fromBase64(zxingRead(file, ZXing::BarcodeFormat::QRCode).toLatin1()), 5).toHex(' '),
                 vatField.toHex(' '));
    }

    // A second picture replaces the first: the file never shows an older invoice.
    void qrPictureIsReplaced() {
        TestFolder folder(false);
        QVERIFY(!MakeTaxInvoiceQr(qrFields(QStringLiteral("First"), QStringLiteral("1"), 10, 1)).isNull());
        const TaxInvoiceQrFields second = qrFields(QStringLiteral("Second"), QStringLiteral("2"), 20, 2);
        QVERIFY(!MakeTaxInvoiceQr(second).isNull());
        QCOMPARE(zxingRead(QImage(QrPicturePath()), ZXing::BarcodeFormat::QRCode), TaxInvoiceQrText(second));
        // Without text there is no symbol, and the result is a null image.
        QVERIFY(QrSymbolPicture(QString()).isNull());
        // The sales form's load leaves neither picture of an earlier invoice.
        QVERIFY(WriteInvoiceBarcode(QStringLiteral("0000009")));
        // Both pictures have been written by now, so the check below proves a removal and not
        // merely that no file was made.
        RemoveSalePictures();
        QVERIFY(!QFile::exists(QrPicturePath()) && !QFile::exists(BarcodePicturePath()));
    }

    // The numbers are compared as text, so the leading zeros must survive the drawing and the
    // reading.
    void invoiceBarcode_data() {
        QTest::addColumn<QString>("number");
        QTest::newRow("first invoice") << QStringLiteral("0000001");
        QTest::newRow("invoice 12") << QStringLiteral("0000012");
        QTest::newRow("largest") << QStringLiteral("9999999");
    }
    void invoiceBarcode() {
        QFETCH(QString, number);
        TestFolder folder(false);
        QVERIFY(WriteInvoiceBarcode(number));
        const QImage file(BarcodePicturePath());
        QVERIFY(!file.isNull());
        // Neither reader may give back more than the number itself, such as start and stop marks.
        QCOMPARE(zxingRead(file, ZXing::BarcodeFormat::Code39), number);
        const QList<BarcodeRead> zbar = zbarRead(file);
        QCOMPARE(zbar.size(), 1);
        QCOMPARE(zbar.first().symbology, QStringLiteral("CODE-39"));
        QCOMPARE(zbar.first().text, number);
    }

    // Nothing Code 39 cannot hold is drawn, and no older picture stays behind.
    void invoiceBarcodeRefused() {
        TestFolder folder(false);
        // A valid number first puts a picture in place, so that the refused one has something to
        // clear away.
        QVERIFY(WriteInvoiceBarcode(QStringLiteral("0000005")));
        QVERIFY(!WriteInvoiceBarcode(QStringLiteral("رقم")));
        QVERIFY(!QFile::exists(BarcodePicturePath()));
        QVERIFY(InvoiceBarcodePicture(QString()).isNull());
    }
};

// The .moc include below is needed because a class with Q_OBJECT is defined in this source file
// and not in a header.
QTEST_MAIN(TestSaleQr)
#include "test_sale_qr.moc"
