#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QImageReader>
#include <QMimeData>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "LabelReading.h"
#include "PrintedAmounts.h"
#include "WmfReading.h"
#include "TestFolder.h"
#include "TestForms.h"
#include "TestPlatform.h"
#include "Tools.h"
#include "catalogue/Pro2Frm.h"
#include "catalogue/ProductsFrm.h"
#include "database/Database.h"
#include "core/Session.h"
#include "core/UserSettings.h"
#include "labels/Form1.h"
#include "labels/LabelForms.h"
#include "labels/frmPrint.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

const QString kApp = QStringLiteral("VerorevIvovivi2");
const QString kCompany = QStringLiteral("متجر الأمل");
const QString kCountMissing = QStringLiteral("من فضلك ادخل العدد المطلوب طباعته");

QString stored(const char* key) { return GetSetting(kApp, QStringLiteral("Form1"), QString::fromLatin1(key)); }
void preset(const char* key, const QString& value) { SaveSetting(kApp, QStringLiteral("Form1"), QString::fromLatin1(key), value); }

void retype(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

}  // namespace

class LabelDesignerTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    std::unique_ptr<QTemporaryDir> out;
    TestPlatform* tp = nullptr;

    Form1& open(bool shown = false) {
        Form1& f = forms().form<Form1>();
        if (shown) {
            forms().show(&f, ShowMode::Window);
            f.activateWindow();
            if (!QTest::qWaitForWindowActive(&f)) qWarning("the designer did not become active");
        }
        return f;
    }
    void close() { forms().unload<Form1>(); }
    // A sequence from `start` to `end` as the stored choices.
    void storeSequence(const QString& start, const QString& end) {
        preset("option1", QStringLiteral("0"));
        preset("option2", QStringLiteral("1"));
        preset("text2", start);
        preset("text3", end);
    }

private slots:
    void initTestCase() { registerLabelForms(); }

    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        out = std::make_unique<QTemporaryDir>();
        tp->printFolder = out->path();
        QSettings(kApp, QStringLiteral("Tirvex")).clear();
        ResetLabelTexts();
        session().AutoLabelPrint = false;
        db().exec(QStringLiteral("UPDATE Setup SET Company = ? WHERE id = 1"), {kCompany});
    }
    void cleanup() {
        unloadAllForms();
        platform.reset();
        folder.reset();
    }

    void firstStartAndTheStoredSizes() {
        Form1& f = open();
        QVERIFY(f.Option5->isChecked());
        QCOMPARE(f.Text5->text(), QStringLiteral("5.08"));
        QCOMPARE(f.Text6->text(), QStringLiteral("2.54"));
        QCOMPARE(f.Combo1->currentText(), QStringLiteral("Code39"));
        QCOMPARE(f.BarcodeX1.type, BarcodeLabel::kCode39);
        QCOMPARE(f.Text1->text(), QStringLiteral("0123456789"));
        QCOMPARE(f.BarcodeX1.text, QStringLiteral("0123456789"));
        QVERIFY(f.Check1->isChecked() && f.BarcodeX1.showText);
        QCOMPARE(f.Combo5->currentText(), QStringLiteral("Center"));
        QCOMPARE(f.Combo3->currentText(), QStringLiteral("10"));
        QCOMPARE(f.BarcodeX1.fontSize, 10.0);
        QCOMPARE(f.Combo2->count(), QFontDatabase::families().size());
        if (QFontDatabase::families().contains(QStringLiteral("Tahoma")))
            QCOMPARE(f.BarcodeX1.fontName, QStringLiteral("Tahoma"));
        QCOMPARE(f.BarcodeX1.fontName, f.Combo2->currentText());
        f.mnuExit->trigger();
        QVERIFY(!forms().loaded<Form1>());
        QCOMPARE(stored("bcxw"), QStringLiteral("2880.36"));
        QCOMPARE(stored("bcxh"), QStringLiteral("1440.18"));
        const QSettings all(kApp, QStringLiteral("Tirvex"));
        for (const char* key : {"bcxw", "bcxh", "Caption", "text4", "text2", "text3", "mesure", "bartype", "Scaling",
                                "Orientation", "hasText", "combo2", "combo3", "Check3", "Align", "option1", "option2",
                                "option3"})
            QVERIFY2(all.contains(QStringLiteral("Form1/") + QLatin1String(key)), key);
        QCOMPARE(stored("bartype"), QStringLiteral("6"));
        QCOMPARE(stored("Align"), QStringLiteral("Center"));

        // Inches: the stored twips shown to hundredths, then as plain numbers after a reload.
        preset("bcxw", QStringLiteral("2880"));
        preset("bcxh", QStringLiteral("1440"));
        Form1& g = open(true);
        QTest::mouseClick(g.Option4, Qt::LeftButton);
        QCOMPARE(g.Text5->text(), QStringLiteral("2.00"));
        QCOMPARE(g.Text6->text(), QStringLiteral("1.00"));
        g.close();
        QTRY_VERIFY(!forms().loaded<Form1>());
        QCOMPARE(stored("mesure"), QStringLiteral("1"));
        Form1& h = open();
        QVERIFY(h.Option4->isChecked());
        QCOMPARE(h.Text5->text(), QStringLiteral("2"));
        QCOMPARE(h.Text6->text(), QStringLiteral("1"));
    }

    void oddStoredChoices_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("rotation");
        QTest::addColumn<bool>("inches");
        QTest::addColumn<QString>("written");  // what the unload writes back under the key
        QTest::newRow("Orientation 45 is no entry") << "Orientation" << "45" << 0 << false << "0";
        QTest::newRow("Orientation 90") << "Orientation" << "90" << 900 << false << "90";
        QTest::newRow("Orientation with letters") << "Orientation" << "270deg" << 2700 << false << "270";
        QTest::newRow("mesure 2 shows inches") << "mesure" << "2" << 0 << true << "1";
        QTest::newRow("mesure 0.5 rounds to cm") << "mesure" << "0.5" << 0 << false << "0";
    }
    void oddStoredChoices() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(int, rotation);
        QFETCH(bool, inches);
        QFETCH(QString, written);
        preset(key.toLatin1().constData(), value);
        Form1& f = open();
        QCOMPARE(f.BarcodeX1.rotationTenths, rotation);
        QCOMPARE(f.Option4->isChecked(), inches);
        close();
        QCOMPARE(stored(key.toLatin1().constData()), written);
    }

    void badInputInTheBoxes() {
        Form1& f = open(true);
        const double width = f.BarcodeWidthTwips;
        retype(f.Text5, QStringLiteral("abc"));
        QCOMPARE(f.BarcodeWidthTwips, width);
        retype(f.Text5, QStringLiteral("3"));
        QCOMPARE(f.BarcodeWidthTwips, 3 * 567.0);
        f.Text6->setFocus();
        f.Text6->setText(QStringLiteral("١٫٥"));  // Arabic digits and separator, as their keyboard types them
        QTest::keyClick(f.Text6, Qt::Key_Return);
        QCOMPARE(f.BarcodeHeightTwips, 1.5 * 567);

        f.PQBtxt->setFocus();
        QTest::keyClicks(f.PQBtxt, QStringLiteral("1a2.b-"));
        QCOMPARE(f.PQBtxt->text(), QStringLiteral("12."));
        QTest::keyClick(f.PQBtxt, Qt::Key_Backspace);
        QCOMPARE(f.PQBtxt->text(), QStringLiteral("12"));

        // A font size of 0 keeps the focus in its box.
        f.Combo3->setFocus();
        f.Combo3->lineEdit()->selectAll();
        QTest::keyClicks(f.Combo3->lineEdit(), QStringLiteral("0"));
        QCOMPARE(f.BarcodeX1.fontSize, 0.0);
        f.Text1->setFocus();
        QTRY_VERIFY(f.Combo3->hasFocus());
        QTest::keyClicks(f.Combo3->lineEdit(), QStringLiteral("8"));
        f.Text1->setFocus();
        QTRY_VERIFY(f.Text1->hasFocus());
        QCOMPARE(f.BarcodeX1.fontSize, 8.0);
    }

    void copiesToPrint_data() {
        QTest::addColumn<bool>("standard");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("jobs");
        QTest::addColumn<bool>("told");
        QTest::newRow("standard 2.5 prints 2") << true << "2.5" << 2 << false;
        QTest::newRow("standard 3.5 prints 4") << true << "3.5" << 4 << false;
        QTest::newRow("standard 0.4 prints nothing, silently") << true << "0.4" << 0 << false;
        QTest::newRow("standard empty asks for the number") << true << "" << 0 << true;
        QTest::newRow("standard letters ask for the number") << true << "abc" << 0 << true;
        QTest::newRow("custom 2.5 runs twice") << false << "2.5" << 2 << false;
        QTest::newRow("custom 3.5 runs 4 times") << false << "3.5" << 4 << false;
        QTest::newRow("custom 0.4 runs none") << false << "0.4" << 0 << false;
        QTest::newRow("custom empty asks for the number") << false << "" << 0 << true;
    }
    void copiesToPrint() {
        QFETCH(bool, standard);
        QFETCH(QString, typed);
        QFETCH(int, jobs);
        QFETCH(bool, told);
        Form1& f = open(true);
        QLineEdit* box = standard ? f.Text10 : f.PQBtxt;
        box->setFocus();
        QTest::keyClicks(box, typed);
        QTest::mouseClick(standard ? f.ownerButton1 : f.ownerButton24, Qt::LeftButton);
        QCOMPARE(tp->texts().contains(kCountMissing), told);
        if (told) {
            QCOMPARE(tp->last().icon, MsgIcon::Critical);
            QVERIFY(box->hasFocus());
        }
        QCOMPARE(tp->printJobs.size(), jobs);
        for (const QString& job : tp->printJobs) QVERIFY2(QFile::exists(job), qPrintable(job));
        QVERIFY(session().AutoLabelPrint);
        // The custom print leaves no sheet window behind, and the font size as it was.
        QVERIFY(!forms().loaded<frmPrint>());
        QCOMPARE(f.BarcodeX1.fontSize, 10.0);
    }

    // The quick item form opens the designer with its own product; the product form holds another.
    void standardLabelOfTheQuickItemForm() {
        ProductsFrm& products = forms().form<ProductsFrm>();
        products.BarCodetxt->setText(QStringLiteral("OTHER-1"));
        products.Producttxt->setText(QStringLiteral("منتج آخر"));
        products.SalingValuetxt->setText(QStringLiteral("99"));
        forms().show<Pro2Frm>(ShowMode::Window);
        Pro2Frm* quick = forms().loaded<Pro2Frm>();
        quick->BarCodetxt->setText(QStringLiteral("QI-77"));
        quick->Producttxt->setText(QStringLiteral("حبر طابعة"));
        quick->SalingValuetxt->setText(QStringLiteral("35.50"));

        QString title;
        bool modal = false;
        QTimer::singleShot(0, this, [&] {
            Form1* d = forms().loaded<Form1>();
            if (!d) return;
            modal = d->isModal() || d->windowModality() == Qt::ApplicationModal;
            title = d->Text9->text();
            d->Text10->setFocus();
            QTest::keyClicks(d->Text10, QStringLiteral("1"));
            QTest::mouseClick(d->ownerButton1, Qt::LeftButton);
            d->close();
        });
        quick->ownerButton2_Click();
        QVERIFY(modal);
        QCOMPARE(title, QStringLiteral("حبر طابعة - 35.50"));
        QCOMPARE(tp->printJobs.size(), 1);
        const QString text = pdfText(tp->printJobs.first());
        QVERIFY2(text.contains(kCompany), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("QI-77 - 35.50")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("حبر طابعة")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("99")) && !text.contains(QStringLiteral("منتج آخر")), qPrintable(text));
        const QList<QImage> pages = rasterPages(tp->printJobs.first(), 600);
        QCOMPARE(pages.size(), 1);
        QCOMPARE(zxingCode39(pages.first()), QStringList{QStringLiteral("QI-77")});
        QCOMPARE(zbarCode39(pages.first()), QStringList{QStringLiteral("QI-77")});
    }

    void quickItemFormWithoutBarcodeOpensNothing() {
        forms().show<Pro2Frm>(ShowMode::Window);
        forms().loaded<Pro2Frm>()->ownerButton2_Click();
        QVERIFY(!forms().loaded<Form1>());
        QVERIFY(tp->messages.isEmpty());
    }

    // The largest price beside its code prints whole in its box, and the longest name its box holds
    // at its size; a longer name takes two lines at 6 points, then is cut with "…"; read back from
    // the PDF, the barcode still scans.
    void standardLabelPrintsTheLargestPriceWhole_data() {
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<int>("letters");  // of the name; 0: the longest its box holds
        QTest::addColumn<bool>("cut");
        QTest::addColumn<int>("codeLines");  // of the code and price
        QTest::newRow("a short code") << "QI-77" << 0 << false << 1;
        QTest::newRow("thirteen digits") << "6221234567890" << 0 << false << 1;
        QTest::newRow("twenty letters and digits") << "ABCD-1234-EFGH-5678X" << 0 << false << 1;
        QTest::newRow("a name of 60 letters") << "QI-77" << 60 << false << 1;
        QTest::newRow("a name of 100 letters") << "6221234567890" << 100 << true << 1;
        QTest::newRow("a code too long beside its price") << "ABCDEFGHIJ-1234567890-KLMNOPQRS" << 0 << false << 2;
    }
    void standardLabelPrintsTheLargestPriceWhole() {
        QFETCH(QString, barcode);
        QFETCH(int, letters);
        QFETCH(bool, cut);
        QFETCH(int, codeLines);
        const QString name = letters ? longProductName(letters) : longestLabelName();
        Form1& f = open(true);
        f.openFor(barcode, name, kLargestPrice);
        retype(f.Text10, QStringLiteral("1"));
        QTest::mouseClick(f.ownerButton1, Qt::LeftButton);
        QVERIFY2(tp->messages.isEmpty(), qPrintable(tp->last().text));
        QCOMPARE(tp->printJobs.size(), 1);
        const QString pdf = tp->printJobs.first();

        reports::Layout layout = reports::loadLayout(QStringLiteral("specialbarcoderpt"));
        const QString codeAndPrice = barcode + QStringLiteral(" - ") + kLargestPrice;
        layout.setCaption(QStringLiteral("Label2"), codeAndPrice);
        layout.setCaption(QStringLiteral("Label3"), name);
        QStringList boxes;
        if (codeLines == 1) boxes << QStringLiteral("Label2=") + codeAndPrice;
        if (!letters) boxes << QStringLiteral("Label3=") + name;
        const QStringList faults = amountsCut(layout, {}, boxes, pdfText(pdf));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n') + u'\n' + pdfText(pdf)));
        // A code too long beside its price at 6 points: the price whole on the second line.
        const reports::Control& codeBox = layout.control(QStringLiteral("Label2"));
        const QRectF codeRegion(0, codeBox.rect.top() / 20.0, 200, codeBox.rect.height() / 20.0);
        QFont bold(reports::defaultFontFamily());
        bold.setBold(true);
        const PrintedName code = printedName(pdf, codeRegion, bold, {});
        QCOMPARE(code.lines, codeLines);
        QVERIFY2(reports::drawnFont(codeBox, codeAndPrice).pixelSize() >= 120 && code.ellipses == 0,
                 qPrintable(code.words.join(u' ')));
        QVERIFY2(code.words.contains(barcode) && code.words.contains(kLargestPrice), qPrintable(code.words.join(u' ')));

        // The name in its box: one line at its size where it fits, else two at 6 points.
        const reports::Control& box = layout.control(QStringLiteral("Label3"));
        const PrintedName printed =
            printedName(pdf, QRectF(0, box.rect.top() / 20.0, 200, box.rect.height() / 20.0), bold, {});
        QVERIFY2(printed.smallest >= 5.95, qPrintable(QString::number(printed.smallest)));
        QCOMPARE(printed.lines, name.size() > longestLabelName().size() ? 2 : 1);
        QCOMPARE(printed.ellipses, cut ? 1 : 0);
        const QString misread = nameReadFault(name, printed.words, cut);
        QVERIFY2(misread.isEmpty(), qPrintable(misread));

        const QList<QImage> pages = rasterPages(pdf, 600);
        QCOMPARE(pages.size(), 1);
        QCOMPARE(zxingCode39(pages.first()), QStringList{barcode});
        QCOMPARE(zbarCode39(pages.first()), QStringList{barcode});
    }

    void standardLabelRefusesWhatCode39CannotHold() {
        Form1& f = open(true);
        f.Text1->setText(QStringLiteral("café"));
        retype(f.Text10, QStringLiteral("1"));
        QTest::mouseClick(f.ownerButton1, Qt::LeftButton);
        QVERIFY2(tp->last().text.contains(QStringLiteral("café")), qPrintable(tp->last().text));
        for (const QString& job : tp->printJobs) QVERIFY(!QFile::exists(job));
    }

    void savedPictures_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("files");   // written, in the chosen folder
        QTest::addColumn<QStringList>("texts");   // what each file's barcode reads; empty: not a bitmap
        QTest::newRow("bitmaps") << "a.bmp" << QStringList{"a.bmp", "a_002.bmp", "a_003.bmp"}
                                 << QStringList{"001", "002", "003"};
        QTest::newRow("a PNG first") << "x.png" << QStringList{"x.png", "x_002.bmp", "x_003.bmp"}
                                     << QStringList{"001", "002", "003"};
        QTest::newRow("metafiles") << "w.wmf" << QStringList{"w.wmf", "w_002.wmf", "w_003.wmf"}
                                   << QStringList{"001", "002", "003"};
    }
    void savedPictures() {
        QFETCH(QString, name);
        QFETCH(QStringList, files);
        QFETCH(QStringList, texts);
        storeSequence(QStringLiteral("001"), QStringLiteral("003"));
        Form1& f = open(true);
        QTemporaryDir folder;
        tp->chosenPaths.push_back(folder.filePath(name));
        f.mnuSave->trigger();
        QDir dir(folder.path());
        QStringList written = dir.entryList(QDir::Files, QDir::Name);
        QStringList expected = files;
        expected.sort();
        QCOMPARE(written, expected);
        for (int i = 0; i < texts.size(); ++i) {
            QImage picture;
            if (name.endsWith(u"wmf")) {
                // libuemf reads the records back; painted from them, the bars scan.
                const WmfRead wmf = readWmf(folder.filePath(files.at(i)), 300);
                QVERIFY2(wmf.ok, qPrintable(files.at(i) + u' ' + wmf.fault));
                QCOMPARE(wmf.unitsPerInch, 1440);
                QCOMPARE(wmf.extent, QSize(2880, 1440));  // the label's 2880 × 1440 twips
                QVERIFY(wmf.polygonSets > 10);
                picture = wmf.picture;
            } else {
                picture = QImage(folder.filePath(files.at(i)));
            }
            QVERIFY2(!picture.isNull(), qPrintable(files.at(i)));
            QCOMPARE(zxingCode39(picture), QStringList{texts.at(i)});
            QCOMPARE(zbarCode39(picture), QStringList{texts.at(i)});
        }
        if (name.endsWith(u"png")) {
            QCOMPARE(QImageReader(folder.filePath(name)).format(), QByteArray("png"));
            QCOMPARE(QImage(folder.filePath(name)).size(), QSize(192, 96));  // 2880.36 × 1440.18 twips
            QCOMPARE(QImageReader(folder.filePath(files.at(1))).format(), QByteArray("bmp"));
        }
    }

    void savedNamesStayInTheFolder() {
        QTemporaryDir root;
        QDir(root.path()).mkdir(QStringLiteral("pictures"));
        const QString list = root.filePath(QStringLiteral("labels.txt"));
        QFile file(list);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("A1\r\n../x\r\nA/B\r\n");
        file.close();
        preset("option1", QStringLiteral("0"));
        preset("option3", QStringLiteral("1"));
        preset("text4", list);
        Form1& f = open(true);
        QCOMPARE(f.BarcodeX1.text, QStringLiteral("A1"));  // the file's first field, shown at once
        tp->chosenPaths.push_back(root.filePath(QStringLiteral("pictures/f.bmp")));
        f.mnuSave->trigger();
        QStringList written = QDir(root.filePath(QStringLiteral("pictures"))).entryList(QDir::Files, QDir::Name);
        QStringList expected{"f.bmp", "f_.._x.bmp", "f_A_B.bmp"};
        expected.sort();
        QCOMPARE(written, expected);
        QCOMPARE(QDir(root.path()).entryList(QDir::Files), QStringList{QStringLiteral("labels.txt")});
    }

    void fileTextsOfEveryKindMakeSafeNames() {
        const QString text = QStringLiteral("a\\b") + QChar(0) + QStringLiteral("c\td/e\x7f") + QChar(0x1f);
        QCOMPARE(SafeFileText(text), QStringLiteral("a_b_c_d_e__"));
        QCOMPARE(SafeFileText(QStringLiteral("قلم-01")), QStringLiteral("قلم-01"));
    }

    void copyPutsTheLabelOnTheClipboard() {
        Form1& f = open(true);
        QGuiApplication::clipboard()->clear();
        f.mnuCopy->trigger();
        const QImage copied = QGuiApplication::clipboard()->image();
        QVERIFY(!copied.isNull());
        QCOMPARE(zxingCode39(copied), QStringList{QStringLiteral("0123456789")});
        QCOMPARE(zbarCode39(copied), QStringList{QStringLiteral("0123456789")});
        QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/svg+xml")));
    }
};

QTEST_MAIN(LabelDesignerTest)
#include "test_label_designer.moc"
