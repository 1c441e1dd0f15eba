// The thermal receipt and the A4 and A5 invoices of one stored invoice, read back from their
// PDFs with pdftotext and from the filled layouts: the figures of each layout in both price
// modes, the serials, the options of the print settings window, the quotation mode, and the
// QR code that carries the invoice's one stored VAT total.
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <ctime>

#include "PrintedAmounts.h"
#include "SalePrintFixture.h"
#include "documents/SaleQrRead.h"
#include "TestFolder.h"
#include "TestForms.h"
#include "TestPlatform.h"
#include "TaxQr.h"
#include "Tools.h"
#include "controls/OwnerButton.h"
#include "core/Amount.h"
#include "core/ArabicWords.h"
#include "core/Currency.h"
#include "core/Forms.h"
#include "documents/EntryLine.h"
#include "documents/InvoiceTotals.h"
#include "documents/LineMaths.h"
#include "sales/PrintSetupFrm.h"
#include "sales/SalePrint.h"
#include "documents/SaleQr.h"
#include "sales/ThermalReceipt.h"
#include "reports/FieldFormat.h"
#include "reports/ReportEngine.h"

using namespace tirvex;
using namespace tirvex::test;
using namespace tirvex::reports;

namespace {

enum Kind { Thermal, A4, A5 };

// A printout filled as the print pattern fills it, without showing it.
struct Filled {
    Layout layout;
    std::optional<ReportRows> rows;
};

Filled fill(Kind kind, qint64 sellId, const SalePrintOptions& options = {}, const SalePrintChoices& choices = {}) {
    Filled f;
    std::optional<ReportPrint> print;
    if (kind == Thermal) {
        f.layout = MiniLayout();
        print = ThermalReceiptReport(sellId, options);
    } else {
        const SalePaper paper = kind == A4 ? SalePaper::A4 : SalePaper::A5;
        f.layout = SaleLayout(paper);
        print = SaleInvoiceReport(sellId, paper, options, choices);
    }
    if (print) f.rows = prepareReport(f.layout, *print);
    return f;
}

// The footer's figures as the PDF reads: each total line's one amount, by what its caption says
// (a rate such as "15 %" is not an amount). A line with no amount or more than one says so.
QMap<QString, QString> footerFigures(const QString& text) {
    // A rate's percent sign may stand on either side of its number in the text read back.
    static const QRegularExpression amount(
        QStringLiteral("(?<![\\d.,%])(?<!%\\s)-?\\d[\\d,]*(?:\\.\\d+)?(?![\\d.,]|\\s*%)"));
    QMap<QString, QString> figures;
    for (const QString& line : text.split(u'\n')) {
        QString what;
        if (line.contains(QStringLiteral("مجموع الضريبة")))
            continue;  // the receipt's second VAT line: its amount reads back on a line of its own
        if (line.contains(u'+') && line.contains(QStringLiteral("الضريبة")))
            what = QStringLiteral("sum");
        else if (line.contains(QStringLiteral("الضريبة")))
            what = QStringLiteral("vat");
        else if (line.contains(QStringLiteral("الخصم")))
            what = QStringLiteral("discount");
        else if (line.contains(QStringLiteral("الصافي")))
            what = QStringLiteral("net");
        else if (line.contains(QStringLiteral("الاجمالي")))
            what = QStringLiteral("gross");
        else
            continue;
        QStringList found;
        for (auto it = amount.globalMatch(line); it.hasNext();) found << it.next().captured();
        figures.insert(what, found.size() == 1 ? found.first() : QStringLiteral("<%1 in: %2>").arg(found.join(u' '), line));
    }
    return figures;
}

// A printed amount to the cent.
QString cents(const QString& printed) { return FormatAmount(ParseAmount(printed)); }
QString cents(double stored) { return FormatAmount(stored); }

// An invoice as the sales form stores it: lines "price x quantity" (a "+" where the product adds
// its VAT on top of its price, at the shop's 15 %; "-5" a discount of 5 a unit), each worked by the
// form's entry line, then the form's own totals of them with the discount and VAT typed as given
// ("10%" a rate, else an amount).
qint64 storeInvoice(bool pricesIncludeTax, const QString& lines, const QString& rebate, const QString& tribute) {
    const qint64 customer = insertRow(QStringLiteral("INSERT INTO Customers (Name, Active, MD) VALUES ('Walk-in', 1, 1)"), {});
    struct Line {
        qint64 product;
        double price, quantity, discount;
        QString total, vat;
    };
    std::vector<Line> stored;
    std::vector<TotalsLine> totals;
    for (const QString& entry : lines.split(u',', Qt::SkipEmptyParts)) {
        const bool onTop = entry.trimmed().endsWith(u'+');
        const QStringList pqd = entry.trimmed().remove(u'+').split(QRegularExpression(QStringLiteral("[x-]")));
        const double price = pqd[0].toDouble(), quantity = pqd[1].toDouble();
        const double discount = pqd.size() > 2 ? pqd[2].toDouble() : 0;
        Line l{insertRow(QStringLiteral("INSERT INTO Products (Product, Available, ExpChk) VALUES (?, 10, ?)"),
                         {QStringLiteral("Item %1").arg(stored.size() + 1), onTop ? 1 : 0}),
               price, quantity, discount, {}, {}};
        EntryLine entered;
        entered.vatRate = 15;
        entered.vatOnTop = onTop;
        entered.pricesIncludeTax = pricesIncludeTax;
        entered.setPrice(pqd[0]);
        entered.setDiscount(LineMaths::plainText(discount));
        entered.setAmount(pqd[1]);
        l.total = entered.sum();
        l.vat = LineMaths::plainText(ParseAmount(entered.addTax()));
        totals.push_back({l.total, QStringLiteral("0"), l.vat, onTop});
        stored.push_back(l);
    }
    InvoiceTotals t;
    t.setPricesIncludeTax(pricesIncludeTax);
    t.setLines(totals);
    t.setRebatePercent(rebate.endsWith(u'%'));
    t.setRebate(QString(rebate).remove(u'%'));
    t.setTributePercent(tribute.endsWith(u'%'));
    t.setTribute(QString(tribute).remove(u'%'));
    const InvoiceTotals::Stored h = t.stored();
    // Each line stores its share of the invoice's VAT, as the form's save does.
    for (std::size_t i = 0; i < stored.size(); ++i) stored[i].vat = t.lineVats()[i].toPlainText();
    const qint64 id = insertRow(QStringLiteral(
        "INSERT INTO Sell_Computer (InvNo, DateofSale, DateofSaleNo, STime, CustomerId, Payed, PayKind, CheckNo, Bank, "
        "Amount, Rebate_Chk, Rebate, Tribute_Chk, Tribute, Rem_Amount, Pure_Amount, Buying_Price, Employee_Name) "
        "VALUES ('0000007', '2024-11-06', 20241106, '14:05:09', ?, 0, 0, 0, ?, ?, ?, ?, ?, ?, ?, ?, 0, 1)"),
        {customer, h.Bank ? 1 : 0, h.Amount, h.Rebate_Chk ? 1 : 0, h.Rebate, h.Tribute_Chk ? 1 : 0, h.Tribute,
         h.Rem_Amount, h.Pure_Amount});
    for (const Line& l : stored)
        db().exec(QStringLiteral("INSERT INTO Components (SellComputer_id, Component_id, Amount, Price, ReAmount, TotalSum, "
                                 "Buying_Price, ServicePro, addvaluetax) VALUES (?, ?, ?, ?, ?, ?, 0, 0, ?)"),
                  {id, l.product, l.quantity, l.price, l.discount, ParseAmount(l.total), ParseAmount(l.vat)});
    return id;
}

QString qrControl(Kind kind) { return kind == Thermal ? QStringLiteral("Image1") : QStringLiteral("Image2"); }
QString barcodeControl(Kind kind) { return kind == Thermal ? QStringLiteral("Image2") : QStringLiteral("Image3"); }

}  // namespace

Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(tirvex::SalePrintTitle)

class TestSalePrint : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    TestPlatform* tp = nullptr;
    QTemporaryDir out;

    QString pdfOf(const Filled& f, const QString& name) {
        const QString path = out.filePath(name + QStringLiteral(".pdf"));
        QFile::remove(path);
        renderPdf(f.layout, *f.rows, path);
        return pdfText(path);
    }

private slots:
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        tp->clock = QDateTime(QDate(2026, 12, 15), QTime(10, 30, 0));
        tp->previewPdf = out.filePath(QStringLiteral("preview.pdf"));
        QFile::remove(tp->previewPdf);
        setShop();
    }
    void cleanup() {
        tzset();  // back to the zone of the run
        unloadAllForms();
        platform.reset();
        folder.reset();
    }

    // Each layout's figures in both price modes. The mode is the one the invoice was saved in,
    // whatever the program's mode is now, and every VAT figure is the stored VAT total.
    void figures_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("inc");
        QTest::addColumn<QStringList>("captions");  // control=caption on the filled layout
        QTest::addColumn<QStringList>("shown");     // texts read back from the PDF
        QTest::addColumn<QStringList>("absent");
        QTest::addColumn<QString>("qrVat");
        const QString notice = QStringLiteral("الأسعار شاملة ضريبة القيمة المضافة");
        QTest::newRow("thermal, prices without VAT")
            << Thermal << false
            << QStringList{"Totallbl=1,150.00", "Rlbl=50.00", "lbl5=165.00", "lbl52=165.00", "TPlbl=1,265.00", "TotalProlbl=3",
                           "InvNo=0000042", "Datelbl=2026/12/15", "paylbl=نقدي", "Userlbl=Samir Haddad",
                           "CustNamelbl=نور سالم", "Label11=فاتورة رقم :", "Label23=0114567890",
                           QStringLiteral("Label30= مجموع الضريبة على الأصناف الخاضعة (15%)")}
            << QStringList{"1,150.00", "1,265.00", "165.00", "50.00", "1,000.00", "150.00", "Laptop X1", "Mouse M2", "0000042",
                           "2026/12/15", "Samir Haddad", "نور سالم", "متجر",
                           "ضمان سنة على الأجهزة", "لزيارتكم", "123456789012345"}
            << QStringList{notice, "SN-A1"} << "165.00";
        QTest::newRow("thermal, prices with VAT")
            << Thermal << true
            << QStringList{"Totallbl=1,150.00", "lbl5=143.48", "lbl52=143.48", "TPlbl=1,100.00", "Rlbl=50.00"}
            << QStringList{"1,150.00", "143.48", "50.00", "1,100.00", notice} << QStringList{"1,265.00", "1,006.52"} << "143.48";
        QTest::newRow("A4, prices without VAT")
            << A4 << false
            << QStringList{"Totallbl=1,150.00", "TPerlbl=15%", "Tributelbl=165.00", "Sumlbl=1,315.00", "RPerlbl=",
                           "Rebatelbl=50.00", "Purelbl=1,265.00", "TotalProlbl=3", "BillNolbl=0000042",
                           "BillDatelbl=2024/11/06", "Userlbl=clerk42", "Payedlbl=طريقة الدفع : نقدي",
                           "CustNamelbl=العميل : نور سالم", "CustAddresslbl=العنوان : شارع الملك فهد",
                           "CustCitylbl=الرقم الضريبي : 300000000000003", "Label10=فاتورة رقم :"}
            << QStringList{"1,150.00", "165.00", "1,315.00", "50.00", "1,265.00", "500.00", "Lenovo", "Laptop X1",
                           "0000042", "2024/11/06", "clerk42", "ضمان سنة على الأجهزة", "300000000000003"}
            << QStringList{"143.48", "SN-A1"} << "165.00";
        QTest::newRow("A4, prices with VAT")
            << A4 << true
            << QStringList{"Totallbl=1,150.00", "TPerlbl=15 %", "Tributelbl=143.48", "Sumlbl=1,150.00", "Rebatelbl=50.00",
                           "Purelbl=1,100.00"}
            << QStringList{"1,150.00", "143.48", "50.00", "1,100.00"} << QStringList{"1,315.00", "165.00", "1,265.00", "1,006.52"} << "143.48";
        QTest::newRow("A5, prices without VAT")
            << A5 << false
            << QStringList{"Totallbl=1,150.00", "TPerlbl=15 %", "Tributelbl=165.00", "Sumlbl=1,315.00", "Rebatelbl=50.00",
                           "Purelbl=1,265.00", "TotalProlbl=3", "BillNolbl=0000042", "CustAddresslbl=العنوان :شارع الملك فهد",
                           "Label25=فاتورة ضريبية مبسطة"}
            << QStringList{"1,150.00", "165.00", "1,315.00", "1,265.00", "فاتورة ضريبية مبسطة", "SN-A1-42", "B2-42"}
            << QStringList{"SN-BACK", "Lenovo", "clerk42", "300000000000003"} << "165.00";
        QTest::newRow("A5, prices with VAT")
            << A5 << true
            << QStringList{"Totallbl=1,150.00", "TPerlbl=15 %", "Tributelbl=143.48", "Sumlbl=1,150.00", "Rebatelbl=50.00",
                           "Purelbl=1,100.00"}
            << QStringList{"1,150.00", "143.48", "1,100.00"} << QStringList{"1,315.00", "1006.52"} << "143.48";
    }
    void figures() {
        QFETCH(Kind, kind);
        QFETCH(bool, inc);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, absent);
        QFETCH(QString, qrVat);
        const FixtureInvoice invoice = addFixtureInvoice(inc);
        session().PricesIncludeTax = !inc;
        // A shop at UTC+3: the code's time stamp is the sale's time in UTC.
        ScopedEnv tz("TZ", "<+03>-3");
        tzset();
        const Filled f = fill(kind, invoice.id);
        QVERIFY(f.rows);
        for (const QString& pair : captions) {
            const qsizetype eq = pair.indexOf(u'=');
            QCOMPARE(f.layout.caption(pair.left(eq)), pair.mid(eq + 1));
        }
        if (kind != Thermal) QCOMPARE(f.layout.caption(QStringLiteral("Horoflbl")), AmountInWords(inc ? 1100 : 1265));
        if (kind == Thermal) QCOMPARE(f.layout.control(QStringLiteral("Label29")).visible, inc);
        // The receipt's line VAT cell holds the line's VAT to the cent (130.4348 stored before).
        if (kind == Thermal) QCOMPARE(f.rows->value(0, QStringLiteral("addvaluetax")).toDouble(), inc ? 130.43 : 150.0);

        const QString text = pdfOf(f, QStringLiteral("figures"));
        for (const QString& s : shown) QVERIFY2(text.contains(s), qPrintable(s + QStringLiteral(" not in:\n") + text));
        for (const QString& s : absent) QVERIFY2(!text.contains(s), qPrintable(s + QStringLiteral(" in:\n") + text));

        // The QR code of the printed invoice: its own time stamp, net and stored VAT.
        const QString qr = zxingRead(f.layout.control(qrControl(kind)).picture, ZXing::BarcodeFormat::QRCode);
        QCOMPARE(qr, zxingRead(QImage(QrPicturePath()), ZXing::BarcodeFormat::QRCode));
        QCOMPARE(taxQrValue(qr, 1), QByteArray("متجر"));
        QCOMPARE(taxQrValue(qr, 3), QByteArray("2024-11-06T11:05:09Z"));
        QCOMPARE(taxQrValue(qr, 4), QByteArray(inc ? "1100.00" : "1265.00"));
        QCOMPARE(taxQrValue(qr, 5), qrVat.toLatin1());
        QCOMPARE(zxingRead(f.layout.control(barcodeControl(kind)).picture, ZXing::BarcodeFormat::Code39),
                 QStringLiteral("0000042"));
    }

    // The largest amounts each box takes print whole on the three printouts: every price, line
    // total, quantity and total in its box at a size it can be read at, read back from the PDF as
    // the one figure, and the net in words every word of it, nothing cut to "…".
    void largestAmountsPrintWhole_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("rebate");
        QTest::addColumn<QString>("tribute");
        QTest::addColumn<QStringList>("boxes");  // control=what it prints
        const auto boxes = [](std::initializer_list<const char*> list) {
            QStringList out;
            for (const char* b : list) out << QString::fromUtf8(b);
            return out;
        };
        QTest::newRow("A4 price and line total") << A4 << "9999999.99x1" << "0" << "0"
            << boxes({"Text3=9,999,999.99", "Text1=9,999,999.99", "Totallbl=9,999,999.99", "Sumlbl=9,999,999.99",
                      "Purelbl=9,999,999.99"});
        QTest::newRow("A4 net with its VAT") << A4 << "8695652.17x1" << "0" << "1304347.82"
            << boxes({"Tributelbl=1,304,347.82", "Sumlbl=9,999,999.99", "Purelbl=9,999,999.99"});
        QTest::newRow("A4 discount") << A4 << "9999999.99x2" << "9999999.99" << "0"
            << boxes({"Text1=19,999,999.98", "Rebatelbl=9,999,999.99", "Purelbl=9,999,999.99"});
        QTest::newRow("A4 quantity") << A4 << "0.01x10000, 0.01x10000" << "0" << "0"
            << boxes({"Text2=10000", "TotalProlbl=20000"});
        QTest::newRow("A5 price and line total") << A5 << "9999999.99x1" << "0" << "0"
            << boxes({"Text3=9,999,999.99", "Text1=9,999,999.99", "Totallbl=9,999,999.99", "Sumlbl=9,999,999.99",
                      "Purelbl=9,999,999.99"});
        QTest::newRow("A5 net with its VAT") << A5 << "8695652.17x1" << "0" << "1304347.82"
            << boxes({"Tributelbl=1,304,347.82", "Sumlbl=9,999,999.99", "Purelbl=9,999,999.99"});
        QTest::newRow("A5 discount") << A5 << "9999999.99x2" << "9999999.99" << "0"
            << boxes({"Text1=19,999,999.98", "Rebatelbl=9,999,999.99", "Purelbl=9,999,999.99"});
        QTest::newRow("A5 quantity") << A5 << "0.01x10000, 0.01x10000" << "0" << "0"
            << boxes({"Text2=10000", "TotalProlbl=20000"});
        QTest::newRow("receipt line total") << Thermal << "9999999.99x1" << "0" << "0"
            << boxes({"Text2=9,999,999.99", "Totallbl=9,999,999.99", "TPlbl=9,999,999.99"});
        QTest::newRow("receipt net with its VAT") << Thermal << "8695652.17x1" << "0" << "1304347.82"
            << boxes({"lbl5=1,304,347.82", "lbl52=1,304,347.82", "TPlbl=9,999,999.99"});
        QTest::newRow("receipt VAT on the lines") << Thermal << "8695652.17x1+" << "0" << "0"
            << boxes({"Text2=10,000,000.00", "lbl52=1,304,347.83", "TPlbl=10,000,000.00"});
        QTest::newRow("receipt discount") << Thermal << "9999999.99x2" << "9999999.99" << "0"
            << boxes({"Text2=19,999,999.98", "Rlbl=9,999,999.99", "TPlbl=9,999,999.99"});
        QTest::newRow("receipt quantity") << Thermal << "0.01x10000, 0.01x10000" << "0" << "0"
            << boxes({"Text6=10000", "TotalProlbl=20000"});
    }
    void largestAmountsPrintWhole() {
        QFETCH(Kind, kind);
        QFETCH(QString, lines);
        QFETCH(QString, rebate);
        QFETCH(QString, tribute);
        QFETCH(QStringList, boxes);
        const qint64 id = storeInvoice(false, lines, rebate, tribute);
        const Filled f = fill(kind, id);
        QVERIFY(f.rows);
        const QString text = pdfOf(f, QStringLiteral("largest"));
        const QStringList cut = amountsCut(f.layout, *f.rows, boxes, text);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n') + QStringLiteral("\n") + text));
        if (kind == Thermal) return;
        const QString words = AmountInWords(ParseAmount(f.layout.caption(QStringLiteral("Purelbl"))));
        QCOMPARE(f.layout.caption(QStringLiteral("Horoflbl")), words);
        QVERIFY2(!text.contains(QChar(0x2026)), qPrintable(text));
        for (const QString& word : words.split(u' ', Qt::SkipEmptyParts))
            QVERIFY2(text.contains(word), qPrintable(word + QStringLiteral(" not in:\n") + text));
    }

    // Every figure of the three printouts and of the QR code is the stored one: the goods the sum of
    // the lines, the discount typed, the VAT and the net stored, and they add up where the paper
    // says so: in both price modes, with the VAT on the invoice, on the lines (added on top of
    // their prices), or both, with and without a discount.
    void figuresAddUp_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("inc");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("rebate");
        QTest::addColumn<QString>("tribute");
        QTest::addColumn<QString>("gross");  // the goods: the sum of the lines as stored
        const struct {
            const char* name;
            bool inc;
            const char* lines;
            const char* rebate;
            const char* tribute;
            const char* gross;
        } cases[] = {
            // Prices without VAT: the rate on top of the discounted lines. A line marked "VAT added at
            // sale" holds its VAT in its total, as the lines of a shop whose prices include VAT.
            {"prices without VAT", false, "500x2, 150x1", "0", "15%", "1,150.00"},
            {"prices without VAT, 10 % off", false, "500x2, 150x1", "10%", "15%", "1,150.00"},
            {"prices without VAT, 50 off", false, "500x2, 150x1", "50", "15%", "1,150.00"},
            {"prices without VAT less 5 a unit", false, "115x2-5", "0", "15%", "220.00"},
            {"VAT on the invoice typed as 30", false, "500x2, 150x1", "0", "30", "1,150.00"},
            {"VAT on the lines", false, "115x2+", "0", "15%", "264.50"},
            {"VAT on the lines, 10 % off", false, "115x2+", "10%", "15%", "264.50"},
            {"VAT on the lines less 5 a unit", false, "100x1-5+", "0", "15%", "109.25"},
            {"VAT on both", false, "115x2+, 100x1", "0", "15%", "364.50"},
            {"VAT on both, 20 off", false, "115x2+, 100x1", "20", "15%", "364.50"},
            {"no VAT", false, "500x2", "0", "0%", "1,000.00"},
            {"prices with VAT", true, "500x2, 150x1", "0", "15%", "1,150.00"},
            {"prices with VAT, 10 % off", true, "500x2, 150x1", "10%", "15%", "1,150.00"},
            {"prices with VAT, 50 off", true, "500x2, 150x1", "50", "15%", "1,150.00"},
            {"prices with VAT less 5 a unit", true, "115x2-5", "0", "15%", "220.00"},
            {"prices with VAT typed as 20", true, "100x2", "0", "20", "200.00"},
            {"prices with VAT and VAT on the lines, 5 % off", true, "115x2+, 115x1", "5%", "15%", "379.50"},
        };
        for (const auto& c : cases)
            for (Kind k : {Thermal, A4, A5})
                QTest::addRow("%s, %s", k == Thermal ? "thermal" : k == A4 ? "A4" : "A5", c.name)
                    << k << c.inc << QString::fromLatin1(c.lines) << QString::fromLatin1(c.rebate)
                    << QString::fromLatin1(c.tribute) << QString::fromLatin1(c.gross);
    }
    void figuresAddUp() {
        QFETCH(Kind, kind);
        QFETCH(bool, inc);
        QFETCH(QString, lines);
        QFETCH(QString, rebate);
        QFETCH(QString, tribute);
        QFETCH(QString, gross);
        const qint64 id = storeInvoice(inc, lines, rebate, tribute);
        Query h = db().query(QStringLiteral("SELECT Rem_Amount, Pure_Amount FROM Sell_Computer WHERE id = ?"));
        h.bind(1, id);
        QVERIFY(h.next());
        const double storedVat = h.toDouble(0), storedNet = h.toDouble(1);

        const Filled f = fill(kind, id);
        QVERIFY(f.rows);
        const QString text = pdfOf(f, QStringLiteral("adds-up"));
        const QMap<QString, QString> printed = footerFigures(text);
        const auto figure = [&](const char* what) {
            return Currency::fromDouble(ParseAmount(printed.value(QLatin1String(what), QStringLiteral("<missing>"))));
        };
        QString shown = QStringLiteral("\n%1\n%2").arg(QStringList(printed.values()).join(u'|'), text);
        shown.replace(u'%', u'\u066A');  // the test log reads a percent sign as a format
        QVERIFY2(!QStringList(printed.values()).join(u' ').contains(u'<'), qPrintable(shown));
        QVERIFY2(printed.size() == (kind == Thermal ? 4 : 5), qPrintable(shown));

        // Beside the stored invoice: the net charged, the VAT in it and the goods of its lines.
        QCOMPARE(cents(printed.value("net")), cents(storedNet));
        QCOMPARE(cents(printed.value("vat")), cents(storedVat));
        QCOMPARE(cents(printed.value("gross")), gross);
        QCOMPARE(cents(printed.value("gross")),
                 cents(db().scalar(QStringLiteral("SELECT total(TotalSum) FROM Components WHERE SellComputer_id = ?"), {id})
                           .toDouble()));
        // Every amount printed as an amount, two decimals.
        for (const QString& figureText : printed)
            QVERIFY2(figureText.contains(QRegularExpression(QStringLiteral("\\.\\d\\d$"))), qPrintable(figureText + shown));
        // And they add up as printed: the VAT falls on top of goods that hold none.
        const bool linesHoldVat = inc || lines.contains(u'+');
        if (kind == Thermal) {
            const QString contained = f.layout.caption(QStringLiteral("lbl52"));
            QCOMPARE(contained, printed.value("vat"));
            QVERIFY2(text.contains(contained), qPrintable(shown));
            if (!linesHoldVat)
                QCOMPARE((figure("gross") - figure("discount") + figure("vat")).toString(), figure("net").toString());
        } else {
            if (!linesHoldVat) QCOMPARE((figure("gross") + figure("vat")).toString(), figure("sum").toString());
            if (inc && !lines.contains(u'+')) QCOMPARE(figure("sum").toString(), figure("gross").toString());
            QCOMPARE((figure("sum") - figure("discount")).toString(), figure("net").toString());
            QCOMPARE(f.layout.caption(QStringLiteral("Horoflbl")), AmountInWords(ParseAmount(cents(storedNet))));
        }
        QVERIFY2(figure("discount") >= Currency(), qPrintable(shown));
        // The discount printed is the one typed.
        const double typed = ParseAmount(QString(rebate).remove(u'%'));
        Query a = db().query(QStringLiteral("SELECT Amount FROM Sell_Computer WHERE id = ?"));
        a.bind(1, id);
        QVERIFY(a.next());
        QCOMPARE(figure("discount").toString(), FormatAmount(rebate.endsWith(u'%') ? a.toDouble(0) * typed / 100 : typed));
        // The lines' stored VATs add up to the invoice's.
        QCOMPARE(Currency::fromDouble(db().scalar(QStringLiteral("SELECT total(addvaluetax) FROM Components "
                                                                 "WHERE SellComputer_id = ?"), {id}).toDouble()).toString(),
                 cents(storedVat));

        // The QR code carries the same net and VAT, as both readers see it.
        const QImage qr = f.layout.control(qrControl(kind)).picture;
        const QString zxing = zxingRead(qr, ZXing::BarcodeFormat::QRCode);
        QStringList zbar;
        for (const BarcodeRead& r : zbarRead(qr))
            if (r.symbology == QLatin1String("QR-Code")) zbar << r.text;
        QCOMPARE(zbar, QStringList{zxing});
        QCOMPARE(cents(QString::fromLatin1(taxQrValue(zxing, 4))), cents(storedNet));
        QCOMPARE(cents(QString::fromLatin1(taxQrValue(zxing, 5))), cents(storedVat));
    }

    // The rate the printouts show is the one typed in the invoice's VAT box; a VAT typed as an
    // amount prints no rate beside it on any of them, in either price mode, and every VAT amount
    // prints as an amount.
    void shownRate_data() {
        QTest::addColumn<bool>("inc");
        QTest::addColumn<int>("percent");
        QTest::addColumn<double>("tribute");
        QTest::addColumn<double>("vat");
        QTest::addColumn<QString>("thermal");  // what the receipt's caption ends with
        QTest::addColumn<QString>("a4");
        QTest::addColumn<QString>("a5");
        const QString none = QStringLiteral("الخاضعة");
        QTest::newRow("rate 5 %") << false << 1 << 5.0 << 55.0 << "(5%)" << "5%" << "5 %";
        QTest::newRow("no VAT") << false << 1 << 0.0 << 0.0 << "(0%)" << "0%" << "0 %";
        QTest::newRow("VAT typed as the amount 5") << false << 0 << 5.0 << 5.0 << none << "" << "";
        QTest::newRow("VAT typed as the amount 20") << false << 0 << 20.0 << 20.0 << none << "" << "";
        QTest::newRow("prices with VAT, rate 15 %") << true << 1 << 15.0 << 143.48 << "(15%)" << "15 %" << "15 %";
        QTest::newRow("prices with VAT, VAT typed as the amount 20") << true << 0 << 20.0 << 20.0 << none << "" << "";
    }
    void shownRate() {
        QFETCH(bool, inc);
        QFETCH(int, percent);
        QFETCH(double, tribute);
        QFETCH(double, vat);
        QFETCH(QString, thermal);
        QFETCH(QString, a4);
        QFETCH(QString, a5);
        const FixtureInvoice invoice = addFixtureInvoice(inc);
        db().exec(QStringLiteral("UPDATE Sell_Computer SET Tribute_Chk = ?, Tribute = ?, Rem_Amount = ? WHERE id = ?"),
                  {percent, tribute, vat, invoice.id});
        const Filled receipt = fill(Thermal, invoice.id);
        QVERIFY2(receipt.layout.caption(QStringLiteral("Label30")).endsWith(thermal),
                 qPrintable(receipt.layout.caption(QStringLiteral("Label30"))));
        QCOMPARE(receipt.layout.caption(QStringLiteral("lbl5")), FormatAmount(vat));
        QCOMPARE(receipt.layout.caption(QStringLiteral("lbl52")), FormatAmount(vat));
        QCOMPARE(receipt.rows->value(0, QStringLiteral("taxamount")).toString(), percent ? thermal.mid(1).chopped(1) : QString());
        QCOMPARE(fill(A4, invoice.id).layout.caption(QStringLiteral("TPerlbl")), a4);
        const Filled f = fill(A5, invoice.id);
        QCOMPARE(f.layout.caption(QStringLiteral("TPerlbl")), a5);
        QCOMPARE(f.layout.caption(QStringLiteral("Tributelbl")), FormatAmount(vat));
        QCOMPARE(taxQrValue(zxingRead(QImage(QrPicturePath()), ZXing::BarcodeFormat::QRCode), 5), TaxQrAmountText(vat));
        // On paper: no rate of the shop's (15) beside a VAT typed as an amount.
        if (!percent) {
            for (Kind k : {Thermal, A4, A5}) {
                const QString page = pdfOf(fill(k, invoice.id), QStringLiteral("amount-vat"));
                for (const QString& line : page.split(u'\n'))
                    if (line.contains(QStringLiteral("الضريبة")))
                        QVERIFY2(!line.contains(u'%'), qPrintable(line));
                QVERIFY2(page.contains(FormatAmount(vat)), qPrintable(page));
            }
        }
    }

    // A reprint of an invoice an earlier release stored (its VAT on the undiscounted goods) prints its
    // stored figures: the goods are its lines' 220.00, not the net less the VAT plus the discount.
    void reprintOfAStoredInvoice_data() {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("thermal") << Thermal;
        QTest::newRow("A4") << A4;
        QTest::newRow("A5") << A5;
    }
    void reprintOfAStoredInvoice() {
        QFETCH(Kind, kind);
        const FixtureInvoice invoice = addFixtureInvoice(false);
        db().exec(QStringLiteral("UPDATE Sell_Computer SET Amount = 220, Rebate_Chk = 0, Rebate = 10, Tribute_Chk = 1, "
                                 "Tribute = 15, Rem_Amount = 33, Pure_Amount = 241.5 WHERE id = ?"),
                  {invoice.id});
        db().exec(QStringLiteral("UPDATE Components SET Amount = 1, Price = 110, TotalSum = 110, addvaluetax = 16.5 "
                                 "WHERE SellComputer_id = ?"),
                  {invoice.id});
        const Filled f = fill(kind, invoice.id);
        QVERIFY(f.rows);
        const QMap<QString, QString> printed = footerFigures(pdfOf(f, QStringLiteral("reprint")));
        QCOMPARE(printed.value(QStringLiteral("gross")), QStringLiteral("220.00"));
        QCOMPARE(printed.value(QStringLiteral("discount")), QStringLiteral("10.00"));
        QCOMPARE(printed.value(QStringLiteral("vat")), QStringLiteral("33.00"));
        QCOMPARE(printed.value(QStringLiteral("net")), QStringLiteral("241.50"));
        // Its lines as stored.
        QCOMPARE(f.rows->value(0, QStringLiteral("Selling_Value")).toString(), QStringLiteral("110.00"));
        QCOMPARE(f.rows->value(1, QStringLiteral("Selling_Value")).toString(), QStringLiteral("110.00"));
    }

    // The buffer holds the printed invoice's lines once, however often it is printed.
    void buffer_data() {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("thermal") << Thermal;
        QTest::newRow("A4") << A4;
        QTest::newRow("A5") << A5;
    }
    void buffer() {
        QFETCH(Kind, kind);
        const FixtureInvoice invoice = addFixtureInvoice(false);
        // A line whose product has gone prints its number, quantity and total only.
        db().exec(QStringLiteral("DELETE FROM Products WHERE id = ?"), {invoice.mouse});
        fill(kind, invoice.id);
        const Filled f = fill(kind, invoice.id);
        QCOMPARE(f.rows->size(), 2);
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM BillRPT")).toInt(), 2);
        QCOMPARE(f.rows->value(0, QStringLiteral("Product")).toString(), QStringLiteral("Laptop X1"));
        QCOMPARE(f.rows->value(1, QStringLiteral("M")).toInt(), 2);
        QVERIFY(f.rows->value(1, QStringLiteral("Product")).isNull());
        QCOMPARE(f.rows->value(1, QStringLiteral("Selling_Value")).toString(), QStringLiteral("150.00"));
        QCOMPARE(f.rows->value(1, QStringLiteral("Component_No")).toDouble(), 1.0);
        if (kind == Thermal) {
            QCOMPARE(f.rows->value(0, QStringLiteral("addvaluetax")).toDouble(), 150.0);
            QCOMPARE(f.rows->value(0, QStringLiteral("taxamount")).toString(), QStringLiteral("15%"));
        } else {
            QCOMPARE(f.rows->value(0, QStringLiteral("Group")).toString(), QStringLiteral("500"));
            QCOMPARE(f.rows->value(0, QStringLiteral("Manuf")).toString(), QStringLiteral("Lenovo"));
            QCOMPARE(f.rows->value(0, QStringLiteral("Component_Serial")).toString(),
                     QStringLiteral("SN-A1-42, SN-B2-42"));
            QVERIFY(f.rows->value(1, QStringLiteral("Group")).isNull());
            QCOMPARE(f.rows->value(1, QStringLiteral("Component_Serial")).toString(), QString());
        }
    }

    // A price quotation prints its title and no number, whatever the options say.
    void estimate_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("numberTicked");
        QTest::newRow("thermal") << Thermal << true;
        QTest::newRow("A4") << A4 << true;
        QTest::newRow("A4, number unticked") << A4 << false;
        QTest::newRow("A5") << A5 << true;
    }
    void estimate() {
        QFETCH(Kind, kind);
        QFETCH(bool, numberTicked);
        const FixtureInvoice invoice = addFixtureInvoice(false, 1);
        SalePrintChoices choices;
        choices.number = numberTicked;
        const Filled f = fill(kind, invoice.id, {}, choices);
        const QString text = pdfOf(f, QStringLiteral("estimate"));
        QVERIFY2(text.contains(QStringLiteral("عرض أسعار")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("0000042")), qPrintable(text));
        if (kind == Thermal) QVERIFY2(!text.contains(QStringLiteral("متجر")), qPrintable(text));
        if (kind == A4) QVERIFY2(!text.contains(QStringLiteral("طريقة الدفع")), qPrintable(text));
    }

    // The title line follows the print panel's choice.
    void titles_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<SalePrintTitle>("title");
        QTest::addColumn<QString>("caption");
        for (Kind k : {Thermal, A4, A5}) {
            const char* name = k == Thermal ? "thermal" : k == A4 ? "A4" : "A5";
            QTest::addRow("%s, invoice", name) << k << SalePrintTitle::Invoice << QStringLiteral("فاتورة رقم :");
            QTest::addRow("%s, delivery note", name) << k << SalePrintTitle::DeliveryNote << QStringLiteral("إذن تسليم :");
            QTest::addRow("%s, neither", name) << k << SalePrintTitle::Unchosen << QStringLiteral("فاتورة رقم :");
        }
    }
    void titles() {
        QFETCH(Kind, kind);
        QFETCH(SalePrintTitle, title);
        QFETCH(QString, caption);
        const FixtureInvoice invoice = addFixtureInvoice(false, 0, QStringLiteral("0000042"), 2);
        const Filled f = fill(kind, invoice.id, {title, false});
        QCOMPARE(f.layout.caption(kind == Thermal ? QStringLiteral("Label11") : QStringLiteral("Label10")), caption);
        const QString text = pdfOf(f, QStringLiteral("title"));
        QVERIFY2(text.contains(caption.chopped(2)), qPrintable(text));
        // A delivery note still prints every price and total.
        QVERIFY2(text.contains(QStringLiteral("1,265.00")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("الكتروني")) || kind == A5, qPrintable(text));
    }

    // The options of the print settings window on the A4 and A5 printouts.
    void choices_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("pictures");
        QTest::addColumn<bool>("taxNumber");
        QTest::addColumn<bool>("comments");
        QTest::addColumn<bool>("number");
        for (Kind k : {A4, A5}) {
            const char* name = k == A4 ? "A4" : "A5";
            QTest::addRow("%s, as the window opens", name) << k << false << false << false << true;
            QTest::addRow("%s, everything ticked", name) << k << true << true << true << true;
            QTest::addRow("%s, no number", name) << k << false << true << false << false;
        }
    }
    void choices() {
        QFETCH(Kind, kind);
        QFETCH(bool, pictures);
        QFETCH(bool, taxNumber);
        QFETCH(bool, comments);
        QFETCH(bool, number);
        const FixtureInvoice invoice = addFixtureInvoice(false);
        SalePrintChoices c;
        c.pictures = pictures;
        c.taxNumber = taxNumber;
        c.comments = comments;
        c.number = number;
        c.comment1 = QStringLiteral("التسليم خلال يومين");
        c.comment3 = QStringLiteral("Third note");
        const Filled f = fill(kind, invoice.id, {}, c);
        const QString text = pdfOf(f, QStringLiteral("choices"));
        const QString path = out.filePath(QStringLiteral("choices.pdf"));
        QCOMPARE(text.contains(QStringLiteral("123456789012345")), taxNumber);
        QCOMPARE(text.contains(QStringLiteral("التسليم خلال يومين")), comments);
        QCOMPARE(text.contains(QStringLiteral("Third note")), comments);
        QCOMPARE(f.layout.caption(QStringLiteral("Note2lbl")), comments ? QStringLiteral(" 2 - ") : QString());
        QCOMPARE(text.contains(QStringLiteral("0000042")), number);
        QCOMPARE(text.contains(QStringLiteral("فاتورة رقم")), number);
        // The simplified tax invoice (A5) always carries its QR code and barcode.
        QCOMPARE(pdfImages(path), pictures || kind == A5 ? 2 : 0);
        QVERIFY2(text.contains(QStringLiteral("1,265.00")), qPrintable(text));
    }

    // The hidden line-total option removes the column and its heading.
    void lineTotalsColumn() {
        const FixtureInvoice invoice = addFixtureInvoice(false);
        SalePrintChoices c;
        c.lineTotals = false;
        const Filled f = fill(A4, invoice.id, {}, c);
        const QString text = pdfOf(f, QStringLiteral("columns"));
        QVERIFY2(!text.contains(QStringLiteral("1,000.00")) && !text.contains(QStringLiteral("Total")), qPrintable(text));
    }

    // The customer's balance at printing, this invoice included, only when asked.
    void balance_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("asked");
        for (Kind k : {A4, A5}) {
            QTest::addRow("%s, asked", k == A4 ? "A4" : "A5") << k << true;
            QTest::addRow("%s, not asked", k == A4 ? "A4" : "A5") << k << false;
        }
    }
    void balance() {
        QFETCH(Kind, kind);
        QFETCH(bool, asked);
        const FixtureInvoice invoice = addFixtureInvoice(false);
        // Opening 500 in his favour, less the invoice's 1,265.00.
        const Filled f = fill(kind, invoice.id, {SalePrintTitle::Invoice, asked});
        const QString text = pdfOf(f, QStringLiteral("balance"));
        QCOMPARE(text.contains(QStringLiteral("إجمالي الرصيد")), asked);
        QCOMPARE(text.contains(QStringLiteral("-765.00")), asked);
    }

    // What the receipt survives once its lines are in the buffer, and what stops the A4 and A5.
    void missingRows_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("shown");
        QTest::newRow("thermal, customer gone") << Thermal << "DELETE FROM Customers WHERE Name = 'نور سالم'" << true;
        QTest::newRow("thermal, shop row gone") << Thermal << "DELETE FROM Setup" << true;
        QTest::newRow("thermal, cashier gone") << Thermal << "DELETE FROM Staff WHERE First_Name = 'Samir'" << true;
        QTest::newRow("A4, cashier gone") << A4 << "DELETE FROM Staff WHERE First_Name = 'Samir'" << true;
        QTest::newRow("A4, guarantee gone") << A4 << "DELETE FROM Gurantee" << true;
        QTest::newRow("A4, customer gone") << A4 << "DELETE FROM Customers WHERE Name = 'نور سالم'" << false;
        QTest::newRow("A5, shop row gone") << A5 << "DELETE FROM Setup" << false;
    }
    void missingRows() {
        QFETCH(Kind, kind);
        QFETCH(QString, damage);
        QFETCH(bool, shown);
        const FixtureInvoice invoice = addFixtureInvoice(false);
        db().exec(damage);
        const PrintOutcome outcome = kind == Thermal ? PrintThermalReceipt(invoice.id)
                                                     : PrintSaleInvoice(invoice.id, kind == A4 ? SalePaper::A4 : SalePaper::A5,
                                                                        {}, {});
        QCOMPARE(outcome, shown ? PrintOutcome::Shown : PrintOutcome::Failed);
        QCOMPARE(tp->previews, shown ? 1 : 0);
        QCOMPARE(tp->messages.size(), shown ? 0 : 1);
        if (!shown) QCOMPARE(tp->last().icon, MsgIcon::Critical);
        if (shown) QVERIFY(pdfText(tp->previewPdf).contains(QStringLiteral("1,265.00")));
    }

    // The receipt's page is the 80 mm roll in the preview and on a printer whose dialog chose
    // Letter paper, as long as the receipt and no longer.
    void receiptIsTheRoll() {
        const FixtureInvoice invoice = addFixtureInvoice(false);
        const auto pageSize = [](const QString& pdf) {
            const QString info = runTool(QStringLiteral("pdfinfo"), {pdf}).text();
            const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
            return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
        };
        QCOMPARE(PrintThermalReceipt(invoice.id), PrintOutcome::Shown);
        const QSizeF previewed = pageSize(tp->previewPdf);
        QVERIFY2(qAbs(previewed.width() - 226.77) < 0.5 && previewed.height() > 300 && previewed.height() < 841,
                 qPrintable(QStringLiteral("%1 x %2").arg(previewed.width()).arg(previewed.height())));

        const Filled f = fill(Thermal, invoice.id);
        Report report(f.layout, *f.rows);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out.filePath(QStringLiteral("receipt-on-letter.pdf")));
        setupPrinter(printer, report);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        report.paint(&printer);
        QCOMPARE(pageSize(printer.outputFileName()), previewed);
        QVERIFY(pdfText(printer.outputFileName()).contains(QStringLiteral("1,265.00")));
    }

    // No invoice, or an invoice without lines: nothing shown, no message.
    void nothingToPrint_data() {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("thermal") << Thermal;
        QTest::newRow("A4") << A4;
        QTest::newRow("A5") << A5;
    }
    void nothingToPrint() {
        QFETCH(Kind, kind);
        const FixtureInvoice invoice = addFixtureInvoice(false);
        const auto print = [kind](qint64 id) {
            return kind == Thermal ? PrintThermalReceipt(id)
                                   : PrintSaleInvoice(id, kind == A4 ? SalePaper::A4 : SalePaper::A5, {}, {});
        };
        fill(kind, invoice.id);
        QCOMPARE(print(0), PrintOutcome::NoRows);
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM BillRPT")).toInt(), 2);  // untouched
        db().exec(QStringLiteral("DELETE FROM Components"));
        QCOMPARE(print(invoice.id), PrintOutcome::NoRows);
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM BillRPT")).toInt(), 0);
        QCOMPARE(print(invoice.id + 100), PrintOutcome::NoRows);
        QCOMPARE(tp->previews, 0);
        QVERIFY(tp->messages.isEmpty());
    }

    // Each printout builds its pictures from the invoice it prints: a second invoice's print
    // carries its own number and QR code, never the first one's.
    void picturesFollowThePrintedInvoice() {
        const FixtureInvoice first = addFixtureInvoice(false, 0, QStringLiteral("0000042"));
        const FixtureInvoice second = addFixtureInvoice(true, 0, QStringLiteral("0000043"));
        QCOMPARE(PrintThermalReceipt(first.id), PrintOutcome::Shown);
        const QString firstQr = zxingRead(QImage(QrPicturePath()), ZXing::BarcodeFormat::QRCode);
        QCOMPARE(taxQrValue(firstQr, 4), QByteArray("1265.00"));
        const Filled f = fill(A4, second.id);
        const QString qr = zxingRead(QImage(QrPicturePath()), ZXing::BarcodeFormat::QRCode);
        QCOMPARE(taxQrValue(qr, 4), QByteArray("1100.00"));
        QCOMPARE(taxQrValue(qr, 5), QByteArray("143.48"));
        QCOMPARE(zxingRead(f.layout.control(QStringLiteral("Image3")).picture, ZXing::BarcodeFormat::Code39),
                 QStringLiteral("0000043"));
    }

    // The print panel's opening: modal over the sales form, for the invoice it was given, until closed.
    void printSetupModal() {
        const FixtureInvoice invoice = addFixtureInvoice(true);
        bool seen = false;
        QTimer::singleShot(0, [&] {
            PrintSetupFrm* w = forms().loaded<PrintSetupFrm>();
            seen = w && w->isModal() && w->isVisible() && w->invoiceId() == invoice.id;
            if (!w) return;
            QTest::mouseClick(w->findChild<OwnerButton*>(QStringLiteral("ownerButton2")), Qt::LeftButton);
            QTest::mouseClick(w->findChild<OwnerButton*>(QStringLiteral("ownerButton1")), Qt::LeftButton);
        });
        ShowPrintSetup(invoice.id, {SalePrintTitle::Invoice, true});
        QVERIFY(seen);
        QVERIFY(!forms().loaded<PrintSetupFrm>());
        QCOMPARE(tp->previews, 1);
        const QString text = pdfText(tp->previewPdf);
        QVERIFY2(text.contains(QStringLiteral("إجمالي الرصيد")) && text.contains(QStringLiteral("1,100.00")), qPrintable(text));
    }

    // The A4 printed from the print settings window carries the QR code, the number's barcode and
    // the shop's VAT number while their boxes are ticked, read back from the page by both readers.
    void a4WithItsQrTicked() {
        const FixtureInvoice invoice = addFixtureInvoice(false);
        forms().show<PrintSetupFrm>(ShowMode::Window);
        PrintSetupFrm* w = forms().loaded<PrintSetupFrm>();
        QVERIFY(w);
        w->setInvoice(invoice.id, {SalePrintTitle::Invoice, false});
        for (QCheckBox* box : {w->Check3, w->Check4}) {
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 8, box->height() / 2));
            QVERIFY(box->isChecked());
        }
        QTest::mouseClick(w->findChild<OwnerButton*>(QStringLiteral("SaveBut")), Qt::LeftButton);
        QCOMPARE(tp->previews, 1);
        const QString pdf = tp->previewPdf;
        QCOMPARE(pdfImages(pdf), 2);
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("123456789012345")) && text.contains(QStringLiteral("0000042")), qPrintable(text));
        // The page as printed, read by zbar: the QR code with the invoice's net and VAT, and its number.
        const QString png = out.filePath(QStringLiteral("a4-page"));
        QCOMPARE(runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"),
                                                      QStringLiteral("-singlefile"), pdf, png}).exitCode, 0);
        QString qr;
        QStringList codes;
        for (const BarcodeRead& r : zbarRead(QImage(png + QStringLiteral(".png")))) {
            if (r.symbology == QLatin1String("QR-Code")) qr = r.text;
            else codes << r.text;
        }
        QVERIFY2(!qr.isEmpty(), "no QR code on the A4 page");
        QCOMPARE(taxQrValue(qr, 4), QByteArray("1265.00"));
        QCOMPARE(taxQrValue(qr, 5), QByteArray("165.00"));
        QVERIFY2(codes.contains(QStringLiteral("0000042")), qPrintable(codes.join(u',')));
        QTest::mouseClick(w->findChild<OwnerButton*>(QStringLiteral("ownerButton1")), Qt::LeftButton);
    }

    // The window as a user works it: options, comments, both buttons, and closing.
    void printSetupWindow() {
        const FixtureInvoice invoice = addFixtureInvoice(false);
        forms().show<PrintSetupFrm>(ShowMode::Window);
        PrintSetupFrm* w = forms().loaded<PrintSetupFrm>();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral(" إعداد عملية الطباعة"));
        QVERIFY(w->Check6->isChecked() && !w->Check3->isChecked() && !w->Check4->isChecked() && !w->Check5->isChecked());
        QVERIFY(w->Check2->isChecked() && w->Check2->isHidden());
        w->setInvoice(invoice.id, {SalePrintTitle::DeliveryNote, false});
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));

        QTest::mouseClick(w->Check5, Qt::LeftButton, {}, QPoint(w->Check5->width() - 8, w->Check5->height() / 2));
        QVERIFY(w->Check5->isChecked());
        auto* box = w->findChild<QLineEdit*>(QStringLiteral("Comment1txt"));
        QCOMPARE(box->palette().color(QPalette::Base), QColor(239, 244, 248));
        box->setFocus();
        QTRY_COMPARE(box->palette().color(QPalette::Base), QColor(255, 255, 255));
        QTest::keyClicks(box, QStringLiteral("Deliver by Monday"));
        w->Comment2txt->setFocus();
        QTRY_COMPARE(box->palette().color(QPalette::Base), QColor(240, 240, 240));

        QTest::mouseClick(w->findChild<OwnerButton*>(QStringLiteral("SaveBut")), Qt::LeftButton);
        QCOMPARE(tp->previews, 1);
        QString text = pdfText(tp->previewPdf);
        QVERIFY2(text.contains(QStringLiteral("Deliver by Monday")) && text.contains(QStringLiteral("إذن تسليم")) &&
                     text.contains(QStringLiteral("Lenovo")),
                 qPrintable(text));
        QTest::mouseClick(w->findChild<OwnerButton*>(QStringLiteral("ownerButton2")), Qt::LeftButton);
        QCOMPARE(tp->previews, 2);
        text = pdfText(tp->previewPdf);
        QVERIFY2(text.contains(QStringLiteral("فاتورة ضريبية مبسطة")) && text.contains(QStringLiteral("Deliver by Monday")),
                 qPrintable(text));
        QVERIFY(tp->messages.isEmpty());
        QVERIFY(forms().loaded<PrintSetupFrm>());  // still open for another print

        QTest::mouseClick(w->findChild<OwnerButton*>(QStringLiteral("ownerButton1")), Qt::LeftButton);
        QVERIFY(!forms().loaded<PrintSetupFrm>());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // Opened again, it starts afresh; with no invoice its buttons print nothing.
        forms().show<PrintSetupFrm>(ShowMode::Window);
        w = forms().loaded<PrintSetupFrm>();
        QVERIFY(!w->Check5->isChecked() && w->Comment1txt->text().isEmpty() && w->invoiceId() == 0);
        QTest::mouseClick(w->findChild<OwnerButton*>(QStringLiteral("SaveBut")), Qt::LeftButton);
        QTest::mouseClick(w->findChild<OwnerButton*>(QStringLiteral("ownerButton2")), Qt::LeftButton);
        QCOMPARE(tp->previews, 2);
        QVERIFY(tp->messages.isEmpty());
    }
};

QTEST_MAIN(TestSalePrint)
#include "test_sale_print.moc"
