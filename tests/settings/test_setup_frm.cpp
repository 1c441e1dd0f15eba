// The settings window worked as a shop owner works it: the company page's load and save in their
// order, the price-tax option, the logo and the pictures it refuses, the guarantee texts, the
// rights of each page and each save, and the backup page's opening.
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include "SetupFrmFixture.h"
#include "TestFolder.h"
#include "TestPlatform.h"
#include "Tools.h"
#include "core/CompanySetup.h"
#include "core/Rights.h"
#include "reports/ReportPrint.h"
#include "settings/CompanyLogo.h"
#include "database/FailureTexts.h"

using namespace tirvex;
using namespace tirvex::test;
using tirvex::reports::logoPath;

namespace {

// Works the settings window through its widgets and compares the result in four places: the boxes,
// the messages, the database rows and the stored settings. Each test starts with a new folder, a
// scripted platform and a member holding the right; SetupDriver opens the window, types and
// presses, and tp collects what the window says. Stored data is changed before the page that loads
// it is opened, and refusals are proved by reading the same rows before and after. The helpers at
// the top read rows as text and build pictures in memory, including one whose header promises far
// more than its data holds.
const QString kNoLogo = QStringLiteral("Can't find the logo.jpg in application directory");
// Shared by the company, seller and guarantee saves, which all report success with the same text.
const QString kSaved = QStringLiteral("تم حفظ البيانات");
// The order is a contract: it matches the columns setupRow reads and the lists the data rows give,
// so index 5 is the tax number and index 6 the rate everywhere below.
const QStringList kCompanyBoxes = {"Nametxt", "Addresstxt", "Teletxt", "Om1", "Om2", "TaxNotxt", "Tax_add"};

// Company, Address, Tel, Om1, Om2, TaxNo, Tax_add of a Setup row, as text; empty when the row is missing.
QStringList setupRow(qint64 id = 1) {
    // The parameter is numbered from 1, the result columns read below from 0.
    Query q = db().query(QStringLiteral("SELECT Company, Address, Tel, Om1, Om2, TaxNo, Tax_add FROM Setup WHERE id = ?"));
    q.bind(1, id);
    QStringList row;
    if (!q.next()) return row;
    for (int c = 0; c < 6; ++c) row << q.toText(c);
    // The rate is read as a number so that 15.0 becomes "15" and 7.5 stays "7.5", the form
    // QString::number gives the expected side too. NULL gets its own word, since as a number it
    // could pass for a rate of 0.
    row << (q.isNull(6) ? QStringLiteral("NULL") : QString::number(q.toDouble(6)));
    return row;
}
// The seller's details of row 1, as text.
QStringList sellerRow() {
    // The columns stand in the order of the typed lists in saveSellerPage_data, so the two lists
    // can be compared whole. The result is empty when row 1 is missing.
    Query q = db().query(QStringLiteral("SELECT SellerId, SellerIdScheme, Street, BuildingNo, District, City, PostalCode, "
                                        "AdditionalNo FROM Setup WHERE id = 1"));
    QStringList row;
    if (!q.next()) return row;
    for (int c = 0; c < 8; ++c) row << q.toText(c);
    return row;
}

// For statements that yield a single number; a value that cannot be read as a number would count
// as 0.
qint64 count(const QString& sql) { return db().scalar(sql).toLongLong(); }

// Encodes in memory, so a test can hand the same picture over under any file name. The result of
// save is not looked at here: a format Qt cannot write leaves the array empty, which logoLoads
// checks before using it.
QByteArray pictureBytes(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A logo with a transparent top-left corner and a solid blue body.
QImage sampleLogo(int width = 120, int height = 60) {
    // With the default 120 by 60 the body is 80 by 40 points starting at (20, 10). That leaves a
    // clear border round it, where logoLoads probes (1, 1), and puts the middle of the picture
    // inside the blue.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.fillRect(QRect(20, 10, width - 40, height - 20), QColor(20, 40, 200));
    return image;
}

// The checksum PNG puts at the end of each chunk, worked out bit by bit from the low end: the
// register starts with all bits set and is inverted at the end.
quint32 crc32(const QByteArray& data) {
    quint32 crc = 0xFFFFFFFFu;
    for (char ch : data) {
        // The cast keeps a byte of 0x80 or more from being sign-extended, which would disturb the
        // upper 24 bits of the register.
        crc ^= quint8(ch);
        // 0u - (crc & 1u) is all ones when the lowest bit is set and zero otherwise, so the
        // polynomial is mixed in without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}
// Lays out one chunk as length, type, data and checksum, both numbers with the high byte first.
// The length counts the data alone while the checksum covers type and data: the 13 header bytes
// give a length of 00 00 00 0D and a chunk of 4 + 4 + 13 + 4 = 25 bytes.
QByteArray pngChunk(const QByteArray& type, const QByteArray& data) {
    QByteArray out(4, '\0');
    qToBigEndian(quint32(data.size()), out.data());
    QByteArray crc(4, '\0');
    qToBigEndian(crc32(type + data), crc.data());
    return out + type + data + crc;
}
// A few bytes whose header announces a picture of 100,000 by 100,000 points.
QByteArray pngBomb() {
    // Width fills bytes 0 to 3 and height bytes 4 to 7; the last three bytes stay 0 for
    // compression, filter and interlace. At three bytes a point the announced picture would need
    // 100,000 x 100,000 x 3 = 30,000,000,000 bytes once decoded.
    QByteArray header(13, '\0');
    qToBigEndian(quint32(100000), header.data());
    qToBigEndian(quint32(100000), header.data() + 4);
    header[8] = 8;  // bit depth
    header[9] = 2;  // truecolour
    // The chunks carry true checksums, so that the file is turned down for its size and not as a
    // damaged PNG, which would be a different outcome.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
           pngChunk("IDAT", QByteArray::fromHex("789c62000000ffff")) + pngChunk("IEND", {});
}

}  // namespace

// Lets the outcome travel in a QVariant, as the "why" column of badLogoRefused_data needs.
Q_DECLARE_METATYPE(tirvex::LogoOutcome)

class TestSetupFrm : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    // Owns the platform for one test; tp points into it and is set again by each init.
    std::unique_ptr<ScopedTestPlatform> platform;
    TestPlatform* tp = nullptr;
    SetupDriver ui;
    // One directory for the whole run, not one per test, so files written by earlier rows are
    // still there.
    QTemporaryDir files;

    // Truncates because names come back: both logo tests write a logo.jpg. The file is closed when
    // f goes out of scope at the return, so the caller can read it at once. A failed open ends the
    // whole run, as no row could give a meaningful result after it.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = files.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write %s", qPrintable(path));
        f.write(bytes);
        return path;
    }
    // Changes who is signed in without touching an open window, so a test can take the right away
    // between opening a page and pressing its button.
    void asMember(const QString& check8) {
        session().CurrentStaffId = settingsMember(check8);
    }
    // Pairs texts with boxes by position. value(i) gives an empty text past the end of a short
    // list, so a missing entry empties its box and does not crash.
    void fillCompanyPage(const QStringList& texts) {
        for (int i = 0; i < kCompanyBoxes.size(); ++i) {
            const QByteArray name = kCompanyBoxes[i].toLatin1();
            ui.type(name.constData(), texts.value(i));
        }
    }

private slots:
    // The folder and the platform stand before the session is touched. The member is set after the
    // reset so that it is the one left in the session, and clearing the company settings lets
    // later tests read a missing key as "not written".
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        session().resetValues();
        clearCompanySettings();
        asMember(QStringLiteral("1"));
    }
    // The window closes first, while the platform and the folder's database it works with still
    // exist.
    void cleanup() {
        ui.close();
        platform.reset();
        folder.reset();
    }

    // What the company page shows of the stored row.
    void companyPageShowsTheStoredRow_data() {
        // A statement run on the new folder's database before the window opens.
        QTest::addColumn<QString>("prepare");
        QTest::addColumn<QStringList>("shown");  // the seven boxes in the page's order
        QTest::addColumn<QString>("logoLabel");
        QTest::newRow("stored row")
            << "UPDATE Setup SET Company = 'شركة النور', Address = 'الرياض', Tel = '0114567890', Om1 = 'ريال', "
               "Om2 = 'هللة', TaxNo = '300123456700003', Tax_add = 15"
            << QStringList{"شركة النور", "الرياض", "0114567890", "ريال", "هللة", "300123456700003", "15"} << kNoLogo;
        // The statement leaves Om1, Om2 and the address alone, so the expected texts for them are
        // those of a new folder's row. 12.5 must come out with its fraction and nothing added.
        QTest::newRow("rate with a fraction, no grouping")
            << "UPDATE Setup SET Tax_add = 12.5, Company = 'x'"
            << QStringList{"x", "", "", "ريال سعودي", "هللة", "", "12.5"} << kNoLogo;
        // NULL shows as an empty box for text but as 0 for the rate.
        QTest::newRow("empty columns") << "UPDATE Setup SET Company = NULL, Address = NULL, Tel = NULL, Om1 = NULL, "
                                          "Om2 = NULL, TaxNo = NULL, Tax_add = NULL"
                                       << QStringList{"", "", "", "", "", "", "0"} << kNoLogo;
        // Without the row the logo is not looked at.
        QTest::newRow("no row") << "DELETE FROM Setup" << QStringList{"", "", "", "", "", "", "0"} << QString();
        // The page reads the row numbered 1, not the first one it finds: "old" in row 5 must not
        // appear.
        QTest::newRow("only another row")
            << "UPDATE Setup SET id = 5, Company = 'old'" << QStringList{"", "", "", "", "", "", "0"} << QString();
    }
    void companyPageShowsTheStoredRow() {
        QFETCH(QString, prepare);
        QFETCH(QStringList, shown);
        QFETCH(QString, logoLabel);
        // The page loads while the window opens, so the change has to be made before that.
        db().exec(prepare);
        ui.open();
        QCOMPARE(ui.form->windowTitle(), QStringLiteral("إعدادات"));
        QCOMPARE(ui.pageName(), QStringLiteral("LogoFrame"));
        QStringList got;
        for (const QString& box : kCompanyBoxes) got << ui.text(box.toLatin1().constData());
        QCOMPARE(got, shown);
        QCOMPARE(ui.text("Logolbl"), logoLabel);
        QVERIFY(tp->messages.isEmpty());
    }

    void storedLogoIsShown() {
        // The picture is put into the program folder under the logo's name before opening; an
        // empty label and a picture in the image box together show that it was found.
        sampleLogo().save(folder->file(QStringLiteral("Logo.jpg")), "JPEG");
        ui.open();
        QCOMPARE(ui.text("Logolbl"), QString());
        QVERIFY(!ui.w<QLabel>("LogoImg")->pixmap().isNull());
    }

    // The price-tax option follows the setting; only "1" means prices include VAT. The VAT-on-returns
    // box always opens unticked.
    void priceTaxOption_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("withTax");
        QTest::newRow("missing") << QVariant() << false;
        QTest::newRow("empty") << QVariant(QString()) << false;
        QTest::newRow("0") << QVariant("0") << false;
        QTest::newRow("1") << QVariant("1") << true;
        QTest::newRow("2") << QVariant("2") << false;
        QTest::newRow("text") << QVariant("yes") << false;
    }
    void priceTaxOption() {
        QFETCH(QVariant, stored);
        QFETCH(bool, withTax);
        // Written through QSettings directly and not by the window's own save, so that values the
        // window would not write, such as "2" or "yes", can be tried.
        QSettings settings(QStringLiteral("ORVA"), QStringLiteral("Tirvex"));
        // An invalid QVariant stands for a key that does not exist, which is a different case from
        // a key holding an empty text.
        if (stored.isValid()) settings.setValue(QStringLiteral("software/WithTaxOrNo"), stored);
        // Set to "1" in every row, so the check that ActiveRest opens unticked is not passed
        // merely because nothing was stored.
        settings.setValue(QStringLiteral("software/ResTax"), QStringLiteral("1"));
        // Hands the values to the store before the window opens and reads them.
        settings.sync();
        ui.open();
        QCOMPARE(ui.w<QRadioButton>("Option9")->isChecked(), withTax);
        QCOMPARE(ui.w<QRadioButton>("Option1")->isChecked(), !withTax);
        QVERIFY(!ui.w<QCheckBox>("ActiveRest")->isChecked());
    }

    // The save checks the boxes in the page's order: empty name, address, telephone or currency
    // words only take the focus; an empty tax number or rate, or a rate out of range, stops it.
    void saveCompanyPage_data() {
        QTest::addColumn<QString>("prepare");
        QTest::addColumn<QStringList>("typed");
        // Whether the row is written; the focus column is separate, as a save can succeed and
        // still move the focus to an empty box.
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("focus");  // empty: not looked at
        QTest::addColumn<QString>("taxNo");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("message");
        const QString none;
        const QString range = VatRateOutOfRangeText();
        const QStringList all = {"شركة النور", "الرياض", "0114567890", "ريال", "هللة", "300123456700003", "15"};
        // Returns a copy of the full list with one box changed, so each row differs from a good
        // save in a single value.
        const auto with = [&](int box, const QString& text) {
            QStringList t = all;
            t[box] = text;
            return t;
        };
        QTest::newRow("every box") << none << all << true << none << "300123456700003" << 15.0 << none;
        // The comma is dropped and not read as a decimal sign, so "1,5" is stored as 15 and not as
        // 1.5.
        QTest::newRow("comma taken for grouping") << none << with(6, "1,5") << true << none << "300123456700003" << 15.0 << none;
        QTest::newRow("fraction") << none << with(6, "7.5") << true << none << "300123456700003" << 7.5 << none;
        QTest::newRow("Arabic-Indic digits")
            << none << QStringList{all[0], all[1], all[2], all[3], all[4], "٣٠٠١٢٣٤٥٦٧٠٠٠٠٣", "١٥"} << true << none
            << "300123456700003" << 15.0 << none;
        // The blanks go before storing, and the box is expected to show the trimmed number after
        // the save too.
        QTest::newRow("blanks round the tax number")
            << none << with(5, " 300123456700003 ") << true << none << "300123456700003" << 15.0 << none;
        // An empty name does not stop the save, but the focus goes to its box.
        QTest::newRow("empty name is saved") << none << with(0, "") << true << "Nametxt" << "300123456700003" << 15.0 << none;
        // Name, address and Om2 are empty. The boxes are checked in order and each empty one takes
        // the focus, so it ends on Om2.
        QTest::newRow("last empty box keeps the focus")
            << none << QStringList{"", "", all[2], all[3], "", all[5], all[6]} << true << "Om2" << "300123456700003" << 15.0 << none;
        const QString noTaxNo = QStringLiteral("من فضلك أدخل الرقم الضريبي");
        QTest::newRow("empty tax number") << none << with(5, "") << false << "TaxNotxt" << none << 0.0 << noTaxNo;
        // Blanks alone count as empty and get the same message as no number at all.
        QTest::newRow("blank tax number") << none << with(5, "   ") << false << "TaxNotxt" << none << 0.0 << noTaxNo;
        QTest::newRow("empty rate") << none << with(6, "") << false << "Tax_add" << none << 0.0
                                    << QStringLiteral("من فضلك أدخل نسبة الضريبة المضافة");
        QTest::newRow("rate over 100") << none << with(6, "150") << false << "Tax_add" << none << 0.0 << range;
        QTest::newRow("negative rate") << none << with(6, "-5") << false << "Tax_add" << none << 0.0 << range;
        // A number this long must end in the same range message and not in a conversion failure.
        QTest::newRow("rate beyond the currency") << none << with(6, "99999999999999999999") << false << "Tax_add" << none
                                                  << 0.0 << range;
        QTest::newRow("emptied table saves as id 1")
            << "DELETE FROM Setup" << all << true << none << "300123456700003" << 15.0 << none;
        // Row 7 is not taken over: setupRow() finds no row 1, so the save adds one and the table
        // goes from one row to two.
        QTest::newRow("row numbered elsewhere stays") << "UPDATE Setup SET id = 7" << all << true << none
                                                      << "300123456700003" << 15.0 << none;
    }
    void saveCompanyPage() {
        QFETCH(QString, prepare);
        QFETCH(QStringList, typed);
        QFETCH(bool, saved);
        QFETCH(QString, focus);
        QFETCH(QString, taxNo);
        QFETCH(double, rate);
        QFETCH(QString, message);
        if (!prepare.isEmpty()) db().exec(prepare);
        const qint64 rowsBefore = count(QStringLiteral("SELECT count(*) FROM Setup"));
        // Empty when row 1 is missing, which later also decides whether one added row is expected.
        const QStringList before = setupRow();
        ui.open();
        fillCompanyPage(typed);
        // Both options are turned on so that a save must write "1" for each, while a refused save
        // must leave both keys missing. The two checks that follow make sure the ticks took effect
        // before the save is pressed.
        ui.tick("Option9");
        ui.tick("ActiveRest");
        QVERIFY(ui.w<QRadioButton>("Option9")->isChecked());
        QVERIFY(ui.w<QCheckBox>("ActiveRest")->isChecked());
        ui.press("ownerButton7");

        if (!focus.isEmpty()) QCOMPARE(ui.focused(), focus);
        QCOMPARE(ui.pageName(), QStringLiteral("LogoFrame"));
        // A save says so; a refusal says why.
        QCOMPARE(tp->texts(), QStringList{saved ? kSaved : message});
        QCOMPARE(tp->last().icon, saved ? MsgIcon::Information : MsgIcon::Critical);
        if (!saved) {
            // The row and both settings keys must be as they were; a refusal that wrote one part
            // would show here.
            QCOMPARE(setupRow(), before);
            QVERIFY(!companySetting(QStringLiteral("WithTaxOrNo")).isValid());
            QVERIFY(!companySetting(QStringLiteral("ResTax")).isValid());
            return;
        }
        // The first five texts are expected exactly as typed, empty ones included. The tax number
        // and rate come from their own columns because the save changes their form.
        const QStringList expected = {typed[0], typed[1], typed[2], typed[3], typed[4], taxNo, QString::number(rate)};
        QCOMPARE(setupRow(1), expected);
        // One more row than before only when row 1 was missing: 0 becomes 1 for the emptied table
        // and 1 becomes 2 for the row numbered 7, while the other rows keep their count.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Setup")), rowsBefore + (before.isEmpty() ? 1 : 0));
        QCOMPARE(ui.text("TaxNotxt"), taxNo);
        QCOMPARE(companySetting(QStringLiteral("WithTaxOrNo")).toString(), QStringLiteral("1"));
        QCOMPARE(companySetting(QStringLiteral("ResTax")).toString(), QStringLiteral("1"));
    }

    // The seller's details of the tax authority's documents: each checked at its save, all that
    // the documents need once the integration is on, the stored row as typed with ASCII digits.
    void saveSellerPage_data() {
        QTest::addColumn<QStringList>("typed");  // id, scheme, street, building, district, city, postal, additional
        QTest::addColumn<bool>("integration");
        QTest::addColumn<QString>("taxNo");
        QTest::addColumn<QString>("message");    // empty: saved
        QTest::addColumn<QString>("focus");
        // A full set that passes with the integration on; the building number is in Arabic-Indic
        // digits to show that it is stored as 1234.
        const QStringList all = {"1010010000", "CRN", "طريق الملك فهد", "١٢٣٤", "العليا", "الرياض", "12211", "5678"};
        const auto with = [&](int box, const QString& text) {
            QStringList t = all;
            t[box] = text;
            return t;
        };
        const QString vat = QStringLiteral("300123456700003");
        QTest::newRow("all, integration on") << all << true << vat << QString() << QString();
        // Eight empty texts: with the integration off, none of the details is required.
        QTest::newRow("nothing, integration off") << QStringList(8) << false << vat << QString() << QString();
        QTest::newRow("some parts, integration off") << with(4, "") << false << vat << QString() << QString();
        // The same empty district as in the row above, now refused because the integration is on.
        QTest::newRow("no district, integration on") << with(4, "") << true << vat << QStringLiteral("أدخل اسم الحي") << "Districttxt";
        // The form of a value that has been given is checked even with the integration off.
        QTest::newRow("building of 3 digits") << with(3, "123") << false << vat << QStringLiteral("رقم المبنى يتكون من 4 أرقام") << "BuildingNotxt";
        QTest::newRow("postal code of 6 digits") << with(6, "122110") << false << vat << QStringLiteral("الرمز البريدي يتكون من 5 أرقام") << "PostalCodetxt";
        QTest::newRow("additional number with a letter") << with(7, "56x8") << false << vat << QStringLiteral("الرقم الإضافي يتكون من 4 أرقام") << "AdditionalNotxt";
        // The id and its scheme belong together: an id with no scheme chosen is refused with the
        // integration off too.
        QTest::newRow("id without scheme") << with(1, "") << false << vat
                                           << QStringLiteral("اختر نوع رقم تعريف البائع: CRN، MOM، MLS، SAG، OTH، 700") << "SellerSchemeCmb";
        QTest::newRow("id with a dash") << with(0, "1010-01") << false << vat << QStringLiteral("رقم تعريف البائع حروف لاتينية وأرقام فقط") << "SellerSchemeCmb";
        // with empties the scheme, and the replacement empties the one text equal to 1010010000,
        // the id. With both gone the message asks for the two, and the focus goes to the id.
        QTest::newRow("no id, integration on") << with(1, "").replaceInStrings(QStringLiteral("1010010000"), QString()) << true << vat
                                               << QStringLiteral("أدخل رقم تعريف البائع ونوعه") << "SellerIdtxt";
        // This number has 15 digits but starts with 1 and ends with 5, so only its first and last
        // digits are at fault. The next row saves with the same number once the integration is
        // off.
        QTest::newRow("VAT number not of the authority, integration on") << all << true << QStringLiteral("123456789012345")
                                                                         << QStringLiteral("الرقم الضريبي يتكون من 15 رقماً، أوله 3 وآخره 3") << "EInvoicingChk";
        QTest::newRow("same VAT number, integration off") << all << false << QStringLiteral("123456789012345") << QString() << QString();
    }
    void saveSellerPage() {
        QFETCH(QStringList, typed);
        QFETCH(bool, integration);
        QFETCH(QString, taxNo);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        // The seller page gets the tax number from the stored row, as its boxes do not include
        // one, so the test has to place it there before opening.
        db().exec(QStringLiteral("UPDATE Setup SET Company = 'شركة النور', TaxNo = ? WHERE id = 1"), {taxNo});
        // Both halves of the row in one list, so a refused save can be compared in a single check.
        const QStringList before = setupRow() + sellerRow();
        ui.open();
        ui.press("SellerBut");
        QCOMPARE(ui.pageName(), QStringLiteral("SellerFrm"));
        QVERIFY(!ui.w<QCheckBox>("EInvoicingChk")->isChecked());
        // The empty second entry stands for the scheme, which is a combo box and is set separately
        // below; keeping its place leaves the indexes equal to those of typed.
        const char* boxes[] = {"SellerIdtxt", nullptr, "Streettxt", "BuildingNotxt", "Districttxt", "Citytxt", "PostalCodetxt", "AdditionalNotxt"};
        for (int i = 0; i < 8; ++i)
            if (boxes[i]) ui.type(boxes[i], typed[i]);
        auto* scheme = ui.w<QComboBox>("SellerSchemeCmb");
        scheme->setFocus();
        // A text that is not in the list gives -1, which leaves the combo box without a choice;
        // the rows with an empty scheme rely on no scheme being chosen.
        scheme->setCurrentIndex(scheme->findText(typed[1]));
        if (integration) ui.tick("EInvoicingChk");
        ui.press("SellerSave");
        QCOMPARE(tp->texts(), QStringList{message.isEmpty() ? kSaved : message});
        if (!message.isEmpty()) {
            QCOMPARE(ui.focused(), focus);
            QCOMPARE(setupRow() + sellerRow(), before);
            // The column may be NULL before the first save; coalesce makes that count as off.
            QCOMPARE(db().scalar(QStringLiteral("SELECT coalesce(EInvoicing, 0) FROM Setup WHERE id = 1")).toInt(), 0);
            return;
        }
        const QStringList stored = sellerRow();
        QStringList expected = typed;
        // Only the sample's own Arabic-Indic number is mapped to ASCII; the other texts must be
        // stored as typed.
        expected[3] = expected[3] == QStringLiteral("١٢٣٤") ? QStringLiteral("1234") : expected[3];
        QCOMPARE(stored, expected);
        QCOMPARE(db().scalar(QStringLiteral("SELECT EInvoicing FROM Setup WHERE id = 1")).toInt(), integration ? 1 : 0);
        // The company page's own save keeps them, and the page shows them again on its next visit.
        ui.press("PersonalBut");
        // Saves the company page with the values it loaded. The tax number put into the row at the
        // start lets this save get past its check for an empty one.
        ui.press("ownerButton7");
        ui.press("SellerBut");
        // Read after the page has loaded again, so the box shows the stored 1234 and not the
        // digits that were typed.
        QCOMPARE(ui.text("BuildingNotxt"), expected[3]);
        QCOMPARE(ui.w<QCheckBox>("EInvoicingChk")->isChecked(), integration);
        QCOMPARE(db().scalar(QStringLiteral("SELECT EInvoicing FROM Setup WHERE id = 1")).toInt(), integration ? 1 : 0);
    }

    // A seller's name the QR of nine tags cannot hold is refused, named so.
    void sellerNamePastTheQr() {
        // 120 Arabic letters take 240 bytes in UTF-8, two each; the limit concerns the encoded
        // name, so counting letters would mislead.
        db().exec(QStringLiteral("UPDATE Setup SET Company = ?, TaxNo = '300123456700003' WHERE id = 1"), {QString(120, u'م')});
        ui.open();
        ui.press("SellerBut");
        ui.press("SellerSave");
        QCOMPARE(tp->texts(), QStringList{QStringLiteral("اسم الشركة أطول مما يتسع له رمز الفاتورة الإلكترونية، اختصره ثم أعد الحفظ")});
        // Shortens the name to 120 bytes behind the open window. The next save succeeds without
        // reopening the page, so the name is read from the row at the time of the save.
        db().exec(QStringLiteral("UPDATE Setup SET Company = ? WHERE id = 1"), {QString(60, u'م')});
        ui.press("SellerSave");
        // Only the last text is looked at, as the refusal from the first save is still in the
        // list.
        QCOMPARE(tp->texts().last(), kSaved);
    }

    // Neither option is touched, and both keys must still be written as "0": a save records the
    // off state and does not leave the key missing.
    void saveWithPricesWithoutTaxWritesZeros() {
        ui.open();
        ui.type("TaxNotxt", QStringLiteral("300123456700003"));
        ui.press("ownerButton7");
        QCOMPARE(tp->texts(), QStringList{kSaved});
        QCOMPARE(companySetting(QStringLiteral("WithTaxOrNo")).toString(), QStringLiteral("0"));
        QCOMPARE(companySetting(QStringLiteral("ResTax")).toString(), QStringLiteral("0"));
    }

    // The row and the settings are one save: a failing update takes back the added row too.
    void failedSaveWritesNothing() {
        db().exec(QStringLiteral("DELETE FROM Setup"));
        // The trigger refuses updates but lets inserts through. With the table emptied, a save
        // that adds row 1 and then fills it gets past the first step and fails at the second,
        // which is the case where a row could be left behind.
        db().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Setup BEGIN SELECT RAISE(ABORT, 'setup refused'); END"));
        ui.open();
        fillCompanyPage({"شركة النور", "", "", "", "", "300123456700003", "15"});
        ui.press("ownerButton7");
        QCOMPARE(tp->messages.size(), 1);
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        // The window shows its general text for a refused write, not the "setup refused" raised by
        // the trigger.
        QCOMPARE(tp->last().text, kDatabaseRefusedText);
        // Zero rows means that the insert was undone together with the failed update.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Setup")), qint64(0));
        // A transaction left open would swallow or block whatever the program writes next.
        QVERIFY(!db().inTransaction());
        // The settings live outside the database and a rollback cannot undo them, so they must not
        // have been written by the time the update fails.
        QVERIFY(!companySetting(QStringLiteral("WithTaxOrNo")).isValid());
        QCOMPARE(ui.text("Nametxt"), QStringLiteral("شركة النور"));  // what was typed stays
    }

    // Loading a logo: read by its content, written as Logo.jpg in one piece, shown on the page.
    void logoLoads_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        const QImage clear = sampleLogo();
        // Bitmap and JPEG samples get a white ground and no alpha channel, so their corner is
        // white from the start and compares like the converted transparent ones.
        QImage onWhite(clear.size(), QImage::Format_RGB32);
        onWhite.fill(Qt::white);
        // The temporary painter ends with this statement, so the drawing is finished before the
        // picture is encoded below.
        QPainter(&onWhite).drawImage(0, 0, clear);
        QTest::newRow("bitmap") << "logo.bmp" << pictureBytes(onWhite, "BMP");
        QTest::newRow("JPEG") << "logo.jpg" << pictureBytes(onWhite, "JPEG");
        QTest::newRow("PNG with transparency") << "logo.png" << pictureBytes(clear, "PNG");
        // Scaled to 64 by 32, which also scales the body; the middle point (32, 16) still lies in
        // the blue.
        QTest::newRow("icon with transparency") << "logo.ico" << pictureBytes(clear.scaled(64, 32), "ICO");
        // The name says JPEG and the content is a bitmap: a reader that trusted the extension
        // would fail here.
        QTest::newRow("bitmap under a JPEG name") << "bitmap.jpg" << pictureBytes(onWhite, "BMP");
    }
    void logoLoads() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QVERIFY(!bytes.isEmpty());
        const QString source = writeFile(name, bytes);
        // Taken from the source file itself, to check later that the conversion keeps the
        // dimensions.
        const QSize size = QImageReader(source).size();
        ui.open();
        QCOMPARE(ui.text("Logolbl"), kNoLogo);
        // Queues the answer to the file dialog; it has to be there before the button is pressed.
        tp->chosenPaths.push_back(source);
        ui.press("ownerButton2");
        QVERIFY2(tp->messages.isEmpty(), qPrintable(tp->texts().join(u'|')));
        QCOMPARE(tp->dialogs.size(), 1);
        QVERIFY(tp->dialogs[0].filter.startsWith(QStringLiteral("All Picture Files (*.bmp *.dib *.gif *.jpg *.wmf *.emf *.ico *.cur)")));
        QCOMPARE(ui.text("Logolbl"), QString());
        QVERIFY(!ui.w<QLabel>("LogoImg")->pixmap().isNull());

        // A JPEG picture under its JPEG name, whatever came in.
        QVERIFY(readFile(logoPath()).startsWith("\xFF\xD8\xFF"));
        const QImage stored(logoPath());
        QCOMPARE(stored.size(), size);
        // Transparent parts print white; the body keeps its colour.
        QVERIFY(qGray(stored.pixel(1, 1)) > 245);
        // The body was painted as (20, 40, 200); blue above 150 and red below 80 leave room for
        // compression but would catch swapped colour channels.
        const QColor body = stored.pixelColor(stored.width() / 2, stored.height() / 2);
        QVERIFY2(body.blue() > 150 && body.red() < 80, qPrintable(body.name()));
        // Nothing but the logo is left in the program folder.
        QCOMPARE(QDir(folder->path()).entryList({QStringLiteral("Logo*")}, QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("Logo.jpg")});
        // The window shows it again when it next opens.
        ui.close();
        ui.open();
        QCOMPARE(ui.text("Logolbl"), QString());
        QVERIFY(!ui.w<QLabel>("LogoImg")->pixmap().isNull());
    }

    // What Qt cannot read, or what is too large, is refused; the old logo stays on the page and on disk.
    void badLogoRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<LogoOutcome>("why");
        QByteArray wmf = QByteArray::fromHex("d7cdc69a0000000000004006f00364000000000000e0");
        wmf.append(200, '\x03');
        QByteArray emf = QByteArray::fromHex("0100000084000000");
        emf.append(32, '\0');
        emf.append(" EMF");
        emf.append(120, '\0');
        QTest::newRow("metafile") << "logo.wmf" << wmf << LogoOutcome::Unreadable;
        QTest::newRow("enhanced metafile") << "logo.emf" << emf << LogoOutcome::Unreadable;
        QTest::newRow("text named .jpg") << "logo.jpg" << QByteArray("شركة النور\nnot a picture\n") << LogoOutcome::Unreadable;
        QTest::newRow("empty file") << "empty.jpg" << QByteArray() << LogoOutcome::Unreadable;
        // One point past the limit, so a limit that is off by one lets this picture through and
        // fails the row.
        QTest::newRow("wider than allowed") << "wide.png" << pictureBytes(sampleLogo(kMaxLogoSide + 1, 20), "PNG")
                                            << LogoOutcome::TooLarge;
        // The data chunk holds next to nothing, so TooLarge can only come from the size in the
        // header, before the points are decoded.
        QTest::newRow("header of a huge picture") << "bomb.png" << pngBomb() << LogoOutcome::TooLarge;
    }
    void badLogoRefused() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(LogoOutcome, why);
        // A good logo is in place first; without it, "the old one stays" could not be told from
        // "nothing was written".
        sampleLogo().save(logoPath(), "JPEG");
        const QByteArray old = readFile(logoPath());
        ui.open();
        // Taken after opening, so the comparison below is with the picture as the page shows it
        // and not with the file.
        const QImage shown = ui.w<QLabel>("LogoImg")->pixmap().toImage();
        tp->chosenPaths.push_back(writeFile(name, bytes));
        ui.press("ownerButton2");
        QCOMPARE(tp->texts(), QStringList{LogoRefusalText(why)});
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        // Compared byte for byte: writing the old picture out again would already change a JPEG.
        QCOMPARE(readFile(logoPath()), old);
        QCOMPARE(ui.w<QLabel>("LogoImg")->pixmap().toImage(), shown);
        QCOMPARE(QDir(folder->path()).entryList({QStringLiteral("Logo*")}, QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("Logo.jpg")});
    }

    // No path is queued in chosenPaths, so the dialog comes back as cancelled. It must have been
    // shown once and leave no message, no file and the same label.
    void cancelledLogoDialogChangesNothing() {
        ui.open();
        ui.press("ownerButton2");
        QCOMPARE(tp->dialogs.size(), 1);
        QVERIFY(tp->messages.isEmpty());
        QVERIFY(!QFile::exists(logoPath()));
        QCOMPARE(ui.text("Logolbl"), kNoLogo);
    }

    // Each visit of the guarantee page shows the stored texts, dropping unsaved edits.
    void guaranteePageShowsStoredTexts() {
        db().exec(QStringLiteral("UPDATE Gurantee SET Gurantee = 'ضمان سنة', MaintGurantee = 'ضمان الصيانة ثلاثة أشهر' WHERE id = 1"));
        ui.open();
        ui.press("GuranteeBut");
        QCOMPARE(ui.pageName(), QStringLiteral("GuranteeFrm"));
        QCOMPARE(ui.text("Guranteetxt"), QStringLiteral("ضمان سنة"));
        QCOMPARE(ui.text("MaintGuranteetxt"), QStringLiteral("ضمان الصيانة ثلاثة أشهر"));
        ui.typeText("Guranteetxt", QStringLiteral("تعديل لم يحفظ"));
        // Presses the button of the page already shown; that counts as a new visit and loads the
        // stored text over the edit.
        ui.press("GuranteeBut");
        QCOMPARE(ui.text("Guranteetxt"), QStringLiteral("ضمان سنة"));
        // With the row gone the boxes must be emptied, not left with the texts of the visit
        // before.
        db().exec(QStringLiteral("DELETE FROM Gurantee"));
        ui.press("GuranteeBut");
        QCOMPARE(ui.text("Guranteetxt"), QString());
        QCOMPARE(ui.text("MaintGuranteetxt"), QString());
        QVERIFY(tp->messages.isEmpty());
    }

    // Both texts are required; the sales text is checked first; a save adds row 1 when missing.
    void saveGuaranteeTexts_data() {
        QTest::addColumn<QString>("prepare");
        QTest::addColumn<QString>("sales");
        QTest::addColumn<QString>("repairs");
        QTest::addColumn<QString>("focus");  // empty: saved
        QTest::newRow("both texts") << QString() << "ضمان سنة على الأجهزة" << "ضمان شهر على القطع" << QString();
        QTest::newRow("sales text empty") << QString() << "" << "ضمان شهر" << "Guranteetxt";
        QTest::newRow("repair text empty") << QString() << "ضمان سنة" << "" << "MaintGuranteetxt";
        // With both missing, the focus and the message belong to the sales text, which shows the
        // order of the checks.
        QTest::newRow("both empty") << QString() << "" << "" << "Guranteetxt";
        QTest::newRow("no row yet") << "DELETE FROM Gurantee" << "ضمان سنة" << "ضمان شهر" << QString();
    }
    void saveGuaranteeTexts() {
        QFETCH(QString, prepare);
        QFETCH(QString, sales);
        QFETCH(QString, repairs);
        QFETCH(QString, focus);
        if (!prepare.isEmpty()) db().exec(prepare);
        ui.open();
        ui.press("GuranteeBut");
        ui.typeText("Guranteetxt", sales);
        // Skipped for an empty sales text, as the extra line would fill the box and the refusal
        // could not happen.
        if (!sales.isEmpty()) {  // a second line
            QTest::keyClick(ui.w<QPlainTextEdit>("Guranteetxt"), Qt::Key_Return);
            typeKeys(ui.w<QPlainTextEdit>("Guranteetxt"), QStringLiteral("لا يشمل سوء الاستخدام"));
        }
        ui.typeText("MaintGuranteetxt", repairs);
        // Joins both texts into one value to compare. It is read after typing and before the save,
        // so it also shows that typing alone writes nothing.
        const QVariant before = db().scalar(QStringLiteral("SELECT Gurantee || '|' || MaintGurantee FROM Gurantee"));
        ui.press("ownerButton6");
        if (!focus.isEmpty()) {
            QCOMPARE(tp->texts(), QStringList{focus == QLatin1String("Guranteetxt") ? QStringLiteral("من فضلك أدخل نص ضمان المبيعات")
                                                                               : QStringLiteral("من فضلك أدخل نص ضمان الصيانة")});
            QCOMPARE(tp->last().icon, MsgIcon::Critical);
            QCOMPARE(ui.focused(), focus);
            QCOMPARE(db().scalar(QStringLiteral("SELECT Gurantee || '|' || MaintGurantee FROM Gurantee")), before);
            return;
        }
        QCOMPARE(tp->texts(), QStringList{kSaved});
        QCOMPARE(tp->last().icon, MsgIcon::Information);
        // One row both when row 1 was there and when it had been deleted, so the save neither adds
        // a second row nor leaves the table empty.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Gurantee")), qint64(1));
        // The Return key must arrive in the database as a single line feed between the two lines.
        QCOMPARE(db().scalar(QStringLiteral("SELECT Gurantee FROM Gurantee WHERE id = 1")).toString(),
                 sales + QStringLiteral("\nلا يشمل سوء الاستخدام"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT MaintGurantee FROM Gurantee WHERE id = 1")).toString(), repairs);
    }

    // The page buttons' right: Check8 holding exactly 1. Refused, the page stays.
    void pageRights_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("check8");
        QTest::addColumn<QString>("page");  // shown afterwards; the start page is the information page
        const QString refused = QStringLiteral("InfoFrame");
        // Each button with the page it opens; the loop gives every pair one granted and four
        // refused rows, 15 in all.
        const QList<QPair<QString, QString>> buttons = {{"PersonalBut", "LogoFrame"},
                                                        {"ownerButton1", "BackupFrame"},
                                                        {"GuranteeBut", "GuranteeFrm"}};
        for (const auto& [button, page] : buttons) {
            QTest::addRow("%s granted", qPrintable(button)) << button << "1" << page;
            QTest::addRow("%s 0", qPrintable(button)) << button << "0" << refused;
            // 2 is refused like 0, so a check for "not zero" would fail here.
            QTest::addRow("%s 2", qPrintable(button)) << button << "2" << refused;
            QTest::addRow("%s empty", qPrintable(button)) << button << "null" << refused;
            QTest::addRow("%s no rights row", qPrintable(button)) << button << "missing" << refused;
        }
        QTest::newRow("InfoBut without any right") << "InfoBut" << "missing" << "InfoFrame";
    }
    void pageRights() {
        QFETCH(QString, button);
        QFETCH(QString, check8);
        QFETCH(QString, page);
        asMember(check8);
        ui.open();
        // Starts on a page that none of the three guarded buttons opens, so a refusal shows as
        // InfoFrame still standing.
        ui.form->showOnly(ui.form->InfoFrame);
        // InfoBut needs a different start, or its page would already be shown and the press would
        // prove nothing.
        if (button == QLatin1String("InfoBut")) ui.form->showOnly(ui.form->LogoFrame);
        ui.press(button.toLatin1().constData());
        QCOMPARE(ui.pageName(), page);
        const bool refused = check8 != QLatin1String("1") && button != QLatin1String("InfoBut");
        QCOMPARE(tp->texts(), refused ? QStringList{kRefusedText} : QStringList{});
        if (refused) QCOMPARE(tp->last().icon, MsgIcon::Critical);
        if (refused) QCOMPARE(tp->last().title, QStringLiteral("Tirvana - Tirvex"));
    }

    // The two saves refuse with their own text and write nothing.
    void saveRights_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("check8");
        // Two buttons by three kinds of missing right give six rows.
        for (const char* b : {"ownerButton7", "ownerButton6"})
            for (const char* c : {"0", "null", "missing"}) QTest::addRow("%s %s", b, c) << QString::fromLatin1(b) << QString::fromLatin1(c);
    }
    void saveRights() {
        QFETCH(QString, button);
        QFETCH(QString, check8);
        const bool company = button == QLatin1String("ownerButton7");
        ui.open();
        // The guarantee page is opened while the member from init still holds the right; opening
        // it is itself guarded.
        if (!company) ui.press("GuranteeBut");
        if (company) fillCompanyPage({"شركة النور", "", "", "", "", "300123456700003", "15"});
        else {
            ui.typeText("Guranteetxt", QStringLiteral("نص"));
            ui.typeText("MaintGuranteetxt", QStringLiteral("نص"));
        }
        const QStringList setupBefore = setupRow();
        const QVariant guaranteeBefore = db().scalar(QStringLiteral("SELECT Gurantee FROM Gurantee WHERE id = 1"));
        // The right goes only after the page is filled, so the refusal must come from the save
        // asking again and not from the page's opening.
        asMember(check8);
        ui.press(button.toLatin1().constData());
        // This text differs from kRefusedText, which the page buttons show.
        QCOMPARE(tp->texts(), QStringList{kRefusedSettingsText});
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        QCOMPARE(setupRow(), setupBefore);
        QCOMPARE(db().scalar(QStringLiteral("SELECT Gurantee FROM Gurantee WHERE id = 1")), guaranteeBefore);
        QVERIFY(!companySetting(QStringLiteral("WithTaxOrNo")).isValid());
    }

    // The backup flag opens the window on its backup page behind the right; the unload clears it.
    void backupFlagOpensTheBackupPage_data() {
        QTest::addColumn<QString>("check8");
        QTest::addColumn<QString>("page");
        QTest::newRow("granted") << "1" << "BackupFrame";
        QTest::newRow("refused") << "0" << "LogoFrame";
    }
    void backupFlagOpensTheBackupPage() {
        QFETCH(QString, check8);
        QFETCH(QString, page);
        asMember(check8);
        // Set before opening, since the window chooses its first page while it loads.
        session().SetupForBackup = true;
        ui.open();
        QCOMPARE(ui.pageName(), page);
        // Refused, the window still opens, on the company page and with one message; granted, it
        // says nothing.
        QCOMPARE(tp->texts(), check8 == QLatin1String("1") ? QStringList{} : QStringList{kRefusedText});
        ui.press("ownerButton10");
        // The window must be unloaded and not just hidden, as the flag is cleared by the unload.
        QVERIFY(!forms().loaded<SetupFrm>());
        QVERIFY(!session().SetupForBackup);
    }

    void backupPageControls() {
        ui.open();
        ui.press("ownerButton1");
        QCOMPARE(ui.text("Label7"), QStringLiteral("مسار النسخة الاحتياطية :"));
        QVERIFY(ui.w<QLineEdit>("Pathtxt")->isReadOnly());
        // A restore needs a listed backup: in test_program_end.cpp SaveBut brings the row and a
        // click on it comes before ownerButton3. On a page just opened, that button and the grid
        // are disabled.
        QVERIFY(!ui.w<QWidget>("ownerButton3")->isEnabled());
        QVERIFY(!ui.w<QWidget>("ownerButton4")->isEnabled());
        for (const char* b : {"SaveBut", "ownerButton5", "ownerButton9"}) QVERIFY(ui.w<QWidget>(b)->isVisible());
        auto* grid = ui.w<QTableWidget>("FG");
        QVERIFY(!grid->isEnabled());
        QCOMPARE(grid->columnCount(), 3);
        QCOMPARE(grid->horizontalHeaderItem(0)->text(), QStringLiteral("النسخة الاحتياطية"));
        QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("تاريخ و وقت الانشاء"));
        QCOMPARE(grid->horizontalHeaderItem(2)->text(), QStringLiteral("حجم الملف"));
    }

    // The name, address and telephone boxes turn white while they hold the focus; a guarantee box
    // also selects its text from the caret.
    void boxesOnFocus() {
        ui.open();
        // The colour of a box at rest, which a box must take back when the focus leaves it.
        const QColor rest(239, 244, 248);
        auto* name = ui.w<QLineEdit>("Nametxt");
        auto* om1 = ui.w<QLineEdit>("Om1");
        name->setFocus();
        // Focus arrives through the event loop, so it is waited for before the colour is read.
        QTRY_VERIFY(name->hasFocus());
        QCOMPARE(name->palette().color(QPalette::Base), QColor(Qt::white));
        om1->setFocus();
        QTRY_VERIFY(om1->hasFocus());
        QCOMPARE(name->palette().color(QPalette::Base), rest);
        // Om1 has the focus at this point and still keeps the resting colour, as the change to
        // white does not apply to the currency boxes.
        QCOMPARE(om1->palette().color(QPalette::Base), rest);

        db().exec(QStringLiteral("UPDATE Gurantee SET Gurantee = 'ضمان سنة', MaintGurantee = 'x' WHERE id = 1"));
        ui.press("GuranteeBut");
        auto* text = ui.w<QPlainTextEdit>("Guranteetxt");
        // The selection runs from the caret onwards, so the caret has to be at the start for the
        // whole text to be selected; from the end nothing would be.
        text->moveCursor(QTextCursor::Start);
        text->setFocus();
        QTRY_VERIFY(text->hasFocus());
        QCOMPARE(text->textCursor().selectedText(), QStringLiteral("ضمان سنة"));
        QCOMPARE(text->palette().color(QPalette::Base), QColor(Qt::white));
    }
};

// Makes the QApplication that the widgets need and runs the slots; the moc file is included after
// it because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestSetupFrm)
#include "test_setup_frm.moc"
