// The printout of both returns read back with pdftotext, and the sales return's QR code and Code 39
// barcode read with ZXing and zbar: the stored figures, one VAT, the tag values of the code, the
// supplier block of the purchase return and its missing codes, and the refusals without a preview.
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <ctime>

#include "FreshShop.h"
#include "../documents/SaleQrRead.h"
#include "PrintedAmounts.h"
#include "ReturnFixture.h"
#include "TaxQr.h"
#include "Tools.h"
#include "core/UserSettings.h"
#include "documents/SaleQr.h"
#include "reports/ReportPrint.h"
#include "reports/LayoutFile.h"
#include "returns/ReturnForms.h"
#include "returns/ReturnPrint.h"

using namespace tirvex;
using namespace tirvex::test;
using namespace tirvex::reports;

class TestReturnPrint : public QObject, FreshShop {
    Q_OBJECT
    QTemporaryDir out;
    qint64 staff = 0, customer = 0, supplier = 0, product = 0;

    // The lines hold total - vat, or the whole total where their prices contain the VAT.
    qint64 storeReturn(bool sales, qint64 party, double total, const QString& vat, double quantity = 2,
                       bool contained = false) {
        const double lines = contained ? total : total - ParseAmount(vat);
        const ReturnVariant& v = sales ? SalesReturnVariant() : PurchaseReturnVariant();
        db().exec(QStringLiteral("INSERT INTO %1 (InvNo, Company_id, Date_of_Purchase, Date_of_Payed, PTime, PayKind, "
                                 "CheckNo, TotalSum, Employee_ID) VALUES ('0000001', ?, '2024-03-05', '2024-03-06', "
                                 "'14:30:00', 0, ?, ?, ?)").arg(v.header),
                  {party, vat, total, staff});
        const qint64 id = db().lastInsertId();
        db().exec(QStringLiteral("INSERT INTO %1 (Comp_in_id, Component_id, Amount, Price, Cost, TotalSum) "
                                 "VALUES (?, ?, ?, ?, 0, ?)").arg(v.lines),
                  {id, product, quantity, lines / quantity, lines});
        return id;
    }
    // The stored return opened on its form and printed: the preview's text.
    QString printed(bool sales, qint64 id) {
        unloadAllForms();
        if (sales)
            OpenSalesReturnForEditing(id);
        else
            OpenPurchaseReturnForEditing(id);
        ReturnFrm* form = sales ? static_cast<ReturnFrm*>(forms().loaded<ReSalesFrm>()) : forms().loaded<RePurchaseFrm>();
        if (!form) return QString();
        QFile::remove(tp->previewPdf);
        form->PrintBut_Click();
        return QFile::exists(tp->previewPdf) ? pdfText(tp->previewPdf) : QString();
    }

    // The layout as the print fills it, without showing it.
    Layout filled(bool sales, qint64 id, bool includeTax, const ReturnVatBox& box = {15, true}) {
        Layout layout = loadLayout(QStringLiteral("ReRPT"));
        const std::optional<ReportPrint> print =
            ReturnReport(sales ? SalesReturnVariant() : PurchaseReturnVariant(), id, includeTax, box);
        if (print) prepareReport(layout, *print);
        return layout;
    }
    // A line of the page holds all the parts (pdftotext gives right-to-left lines in its own order).
    static bool onOneLine(const QString& text, const QStringList& parts) {
        for (const QString& line : text.split(u'\n')) {
            bool all = true;
            for (const QString& p : parts) all = all && line.contains(p);
            if (all) return true;
        }
        return false;
    }

private slots:
    void initTestCase() {
        // The QR's time stamp is the UTC form of the local time: under UTC they agree.
        qputenv("TZ", "UTC");
        tzset();
    }
    void init() {
        openShop();
        tp->previewPdf = out.filePath(QStringLiteral("preview.pdf"));
        staff = signInWithEveryRight(QStringLiteral("clerk"));
        setVat(15);
        customer = addCustomer(QStringLiteral("Customer One"));
        supplier = addSupplier(QStringLiteral("Supplier One"));
        product = addItem({QStringLiteral("Router"), addGroup(QStringLiteral("Net")), QStringLiteral("77"), 5, 80, 100});
        registerReturnForms();
    }
    void cleanup() {
        unloadAllForms();
        platform.reset();
        folder.reset();
    }

    // The sales return as a tax credit note: stored figures, one VAT, the code's tags.
    void salesCreditNote_data() {
        QTest::addColumn<QString>("withTax");
        QTest::addColumn<bool>("note");
        QTest::newRow("prices without VAT") << "0" << false;
        QTest::newRow("prices with VAT") << "1" << true;
    }
    void salesCreditNote() {
        QFETCH(QString, withTax);
        QFETCH(bool, note);
        SaveSetting(QStringLiteral("ORVA"), QStringLiteral("software"), QStringLiteral("WithTaxOrNo"), withTax);
        const qint64 id = storeReturn(true, customer, 230, QStringLiteral("30"));
        const QString text = printed(true, id);
        QVERIFY2(!text.isEmpty(), "no preview");
        for (const QString& expected : {QStringLiteral("230.00"), QStringLiteral("30.00"), QStringLiteral("0000001"),
                                        QStringLiteral("مجموع الضريبة على الأصناف الخاضعة"), QStringLiteral("2024/03/05"),
                                        QStringLiteral("Router"), QStringLiteral("إشعار دائن للفاتورة الضريبية المبسطة")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing in:\n") + text));
        QVERIFY(onOneLine(text, {QStringLiteral("العميل"), QStringLiteral("Customer One")}));
        QVERIFY(onOneLine(text, {QStringLiteral("مرتجع مبيعات رقم"), QStringLiteral("0000001")}));
        QVERIFY(!text.contains(QStringLiteral("5%")));
        QCOMPARE(text.contains(QStringLiteral("الأسعار شاملة ضريبة القيمة المضافة")), note);
        const Layout layout = filled(true, id, note);
        QCOMPARE(layout.control(QStringLiteral("Label30")).caption,
                 QStringLiteral(" مجموع الضريبة على الأصناف الخاضعة ( 15%)"));
        QCOMPARE(layout.control(QStringLiteral("lbl5")).caption, QStringLiteral("30.00"));
        QCOMPARE(layout.control(QStringLiteral("Totallbl")).caption, QStringLiteral("230.00"));
        QCOMPARE(layout.control(QStringLiteral("CustNamelbl")).caption, QStringLiteral("العميل : Customer One"));
        QCOMPARE(layout.control(QStringLiteral("Label29")).visible, note);

        const QImage qr(QrPicturePath());
        QVERIFY(!qr.isNull());
        const QString zx = zxingRead(qr, ZXing::BarcodeFormat::QRCode);
        QList<BarcodeRead> zb = zbarRead(qr);
        QCOMPARE(zb.size(), 1);
        QCOMPARE(zb[0].text, zx);
        QCOMPARE(QByteArray::fromBase64(zx.toLatin1()).size(), 59);
        QCOMPARE(taxQrValue(zx, 1), QByteArray("ABC"));
        QCOMPARE(taxQrValue(zx, 2), QByteArray("300000000000003"));
        QCOMPARE(taxQrValue(zx, 3), QByteArray("2024-03-06T14:30:00Z"));
        QCOMPARE(taxQrValue(zx, 4), QByteArray("230.00"));
        QCOMPARE(taxQrValue(zx, 5), QByteArray("30.00"));

        // The barcode of the printed number.
        const QImage bars = layout.control(QStringLiteral("Image3")).picture;
        QCOMPARE(zxingRead(bars, ZXing::BarcodeFormat::Code39), QStringLiteral("0000001"));
        zb = zbarRead(bars);
        QCOMPARE(zb.size(), 1);
        QCOMPARE(zb[0].text, QStringLiteral("0000001"));
    }

    // The purchase return: the supplier block, the stored VAT, no codes.
    void purchaseReturn() {
        const qint64 id = storeReturn(false, supplier, 184, QStringLiteral("24"));
        const QString text = printed(false, id);
        QVERIFY2(!text.isEmpty(), "no preview");
        for (const QString& expected : {QStringLiteral("184.00"), QStringLiteral("24.00"), QStringLiteral("80.00"),
                                        QStringLiteral("Router"), QStringLiteral("مجموع الضريبة على الأصناف الخاضعة")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing in:\n") + text));
        QVERIFY(onOneLine(text, {QStringLiteral("المورد"), QStringLiteral("Supplier One")}));
        QVERIFY(onOneLine(text, {QStringLiteral("مرتجع مشتريات رقم"), QStringLiteral("0000001")}));
        for (const QString& absent : {QStringLiteral("5%"), QStringLiteral("Date"), QStringLiteral("إشعار دائن"),
                                      QStringLiteral("الأسعار شاملة ضريبة القيمة المضافة")})
            QVERIFY2(!text.contains(absent), qPrintable(absent));
        const Layout layout = filled(false, id, true);
        QCOMPARE(layout.control(QStringLiteral("Label30")).caption,
                 QStringLiteral(" مجموع الضريبة على الأصناف الخاضعة ( 15%)"));
        QCOMPARE(layout.control(QStringLiteral("CustNamelbl")).caption, QStringLiteral("المورد : Supplier One"));
        QVERIFY(!layout.control(QStringLiteral("Label29")).visible);
        QCOMPARE(pdfImages(tp->previewPdf), 0);
    }

    // The largest figures print whole in the boxes the layout fixes: price, line total, quantity,
    // the VAT and the total of both returns, read back from the PDF.
    void largestAmountsPrintWhole_data() {
        QTest::addColumn<bool>("sales");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("vat");
        QTest::addColumn<QStringList>("boxes");  // control=what it prints
        QTest::newRow("sales, price and VAT") << true << 1.0 << 19999999.98 << "9999999.99"
            << QStringList{"Text1= 9,999,999.99", "Text3= 9,999,999.99", "lbl5=9,999,999.99", "Totallbl=19,999,999.98"};
        QTest::newRow("purchase, quantity") << false << 10000.0 << 9999999.99 << "0"
            << QStringList{"Text2=10000", "Text3= 9,999,999.99", "Totallbl=9,999,999.99"};
    }
    void largestAmountsPrintWhole() {
        QFETCH(bool, sales);
        QFETCH(double, quantity);
        QFETCH(double, total);
        QFETCH(QString, vat);
        QFETCH(QStringList, boxes);
        const qint64 id = storeReturn(sales, sales ? customer : supplier, total, vat, quantity);
        const std::optional<ReportPrint> print = ReturnReport(sales ? SalesReturnVariant() : PurchaseReturnVariant(), id, false, {});
        QVERIFY(print);
        const QStringList cut = amountsCut(loadLayout(QStringLiteral("ReRPT")), *print, boxes);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    }

    // Nothing to print, or a row the print needs gone: no preview, the reason in an error box.
    void noPreview_data() {
        QTest::addColumn<bool>("sales");
        QTest::addColumn<QString>("gone");
        QTest::addColumn<bool>("errorBox");
        QTest::newRow("sales, no Setup row") << true << "Setup" << true;
        QTest::newRow("sales, customer deleted") << true << "party" << true;
        QTest::newRow("purchase, supplier deleted") << false << "party" << true;
        QTest::newRow("sales, return deleted") << true << "return" << false;
    }
    void noPreview() {
        QFETCH(bool, sales);
        QFETCH(QString, gone);
        QFETCH(bool, errorBox);
        const qint64 id = storeReturn(sales, sales ? customer : supplier, 230, QStringLiteral("30"));
        unloadAllForms();
        if (sales)
            OpenSalesReturnForEditing(id);
        else
            OpenPurchaseReturnForEditing(id);
        ReturnFrm* form = sales ? static_cast<ReturnFrm*>(forms().loaded<ReSalesFrm>()) : forms().loaded<RePurchaseFrm>();
        QVERIFY(form);
        if (gone == QLatin1String("Setup")) db().exec(QStringLiteral("DELETE FROM Setup"));
        if (gone == QLatin1String("party"))
            db().exec(QStringLiteral("DELETE FROM %1").arg(sales ? QStringLiteral("Customers") : QStringLiteral("Company")));
        if (gone == QLatin1String("return")) db().exec(QStringLiteral("DELETE FROM ReSComp_in"));
        QFile::remove(tp->previewPdf);
        tp->messages.clear();
        form->PrintBut_Click();
        QVERIFY(!QFile::exists(tp->previewPdf));
        QCOMPARE(tp->previews, 0);
        QCOMPARE(!tp->messages.isEmpty() && tp->messages.last().icon == MsgIcon::Critical, errorBox);
    }

    // Beside the VAT the rate typed in the VAT box, never one worked back from the rounded figures;
    // none for a VAT typed as an amount, nor for a box whose rate did not charge the stored VAT (a
    // reopened return's box holds the shop's rate).
    void printedRate_data() {
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("vat");
        QTest::addColumn<bool>("contained");
        QTest::addColumn<double>("typed");
        QTest::addColumn<bool>("percent");
        QTest::addColumn<QString>("rate");  // what stands in the caption's brackets; empty: no brackets
        QTest::newRow("19.99 at 15 %") << 22.99 << "3" << false << 15.0 << true << " 15%";
        QTest::newRow("a third at 15 %") << 4.6 << "0.6" << false << 15.0 << true << " 15%";
        QTest::newRow("prices with VAT, 15 % inside") << 115.0 << "15" << true << 15.0 << true << " 15%";
        QTest::newRow("rate 2.5") << 102.5 << "2.5" << false << 2.5 << true << " 2.5%";
        QTest::newRow("no VAT") << 100.0 << "0" << false << 0.0 << true << " 0%";
        QTest::newRow("VAT typed as the amount 5") << 105.0 << "5" << false << 5.0 << false << "";
        QTest::newRow("charged at 5 %, the box at the shop's 15 %") << 105.0 << "5" << false << 15.0 << true << "";
    }
    void printedRate() {
        QFETCH(double, total);
        QFETCH(QString, vat);
        QFETCH(bool, contained);
        QFETCH(double, typed);
        QFETCH(bool, percent);
        QFETCH(QString, rate);
        const qint64 id = storeReturn(true, customer, total, vat, 1, contained);
        const Layout layout = filled(true, id, contained, {typed, percent});
        const QString subject = QStringLiteral(" مجموع الضريبة على الأصناف الخاضعة");
        QCOMPARE(layout.control(QStringLiteral("Label30")).caption,
                 rate.isEmpty() ? subject : subject + QStringLiteral(" (") + rate + QStringLiteral(")"));
        QCOMPARE(layout.control(QStringLiteral("lbl5")).caption, FormatAmount(ParseAmount(vat)));
        QCOMPARE(layout.control(QStringLiteral("Totallbl")).caption, FormatAmount(total));
    }

    // The return reopened on its form and printed: the box holds the shop's 15 %, which charged the
    // stored 3.00 on 19.99, and the page reads 15 %, not 15.01 %.
    void reopenedReturnPrintsItsRate() {
        const qint64 id = storeReturn(true, customer, 22.99, QStringLiteral("3"), 1);
        const QString text = printed(true, id);
        const auto vatLine = [](const QString& page) {
            for (const QString& line : page.split(u'\n'))
                if (line.contains(QStringLiteral("مجموع الضريبة"))) return line;
            return QString();
        };
        // pdftotext reads the right-to-left caption's "15%" as "%15".
        QVERIFY2(vatLine(text).contains(QStringLiteral("%15")) && !text.contains(QStringLiteral("15.01")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("3.00")) && text.contains(QStringLiteral("22.99")), qPrintable(text));
        // The shop's rate since changed to 5 %: that rate never charged it, so none is printed.
        setVat(5);
        const QString later = printed(true, id);
        QVERIFY2(!later.isEmpty() && !vatLine(later).isEmpty() && !vatLine(later).contains(QRegularExpression(QStringLiteral("\\d"))),
                 qPrintable(later));
        QVERIFY2(later.contains(QStringLiteral("3.00")), qPrintable(later));
    }
};

QTEST_MAIN(TestReturnPrint)
#include "test_return_print.moc"
