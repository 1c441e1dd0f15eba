// The sale's signed documents with the integration on: a new sale is an invoice signed in its
// save, an edit of a signed sale a credit note that cancels it and a new invoice, a delete the
// credit note alone; what the policy refuses is refused at the save with nothing stored; the
// stored bytes pass the authority's schema and rules. With the integration off nothing is signed.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "../einvoice/AuthorityReaders.h"
#include "SaleStoreFixture.h"
#include "TaxQr.h"
#include "TestFolder.h"
#include "TestPlatform.h"
#include "einvoice/InvoiceHash.h"
#include "sales/SalePrint.h"
#include "sales/ThermalReceipt.h"
#include "reports/ReportEngine.h"
#include "reports/ReportPrint.h"
#include "sales/SaleStore.h"
#include "sales/SaleEInvoice.h"
#include "Tools.h"
#include <QImage>

using namespace tirvex;
using namespace tirvex::test;

namespace {

struct SignedRow {
    int type;
    QString name;
    qint64 counter;
    QByteArray xml;
    QString qr;
};

QList<SignedRow> signedRows() {
    QList<SignedRow> rows;
    Query q = db().query(QStringLiteral("SELECT TypeCode, TypeName, Icv, Xml, Qr FROM EInvoice_Documents ORDER BY Icv"));
    while (q.next()) rows.append({int(q.toInt(0)), q.toText(1), q.toInt(2), q.toBlob(3), q.toText(4)});
    return rows;
}

// The QR codes zbar reads off the printed PDF's first page, rasterised by pdftoppm.
QStringList printedQrTexts(qint64 sellId, bool thermal, const QString& folder) {
    reports::Layout layout = thermal ? MiniLayout() : SaleLayout(SalePaper::A5);
    const std::optional<reports::ReportPrint> print =
        thermal ? ThermalReceiptReport(sellId, {}) : SaleInvoiceReport(sellId, SalePaper::A5, {}, {});
    if (!print) return {QStringLiteral("<no print>")};
    const std::optional<reports::ReportRows> rows = reports::prepareReport(layout, *print);
    if (!rows) return {QStringLiteral("<no rows>")};
    const QString pdf = folder + QStringLiteral("/printed.pdf");
    QFile::remove(pdf);
    reports::renderPdf(layout, *rows, pdf);
    const ToolRun raster = runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-f"),
                                                                QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                                                QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
                                                                folder + QStringLiteral("/page")});
    if (!raster.ok()) return {QStringLiteral("<pdftoppm failed>")};
    QStringList texts;
    for (const BarcodeRead& r : zbarRead(QImage(folder + QStringLiteral("/page.png"))))
        if (r.symbology == QLatin1String("QR-Code")) texts << r.text;
    return texts;
}

QByteArray between(const QByteArray& text, const QByteArray& open, const QByteArray& close) {
    const int start = text.indexOf(open);
    return start < 0 ? QByteArray() : text.mid(start + open.size(), text.indexOf(close, start + open.size()) - start - open.size());
}

}  // namespace

class TestSaleEInvoice : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    SaleShop shop;
    QTemporaryDir judged;  // every signed document the rules read at the end
    int kept = 0;

    void turnOn(bool on = true) {
        db().exec(QStringLiteral("UPDATE Setup SET Company = ?, TaxNo = '300000000000003', SellerId = '1010010000', "
                                 "SellerIdScheme = 'CRN', Street = ?, BuildingNo = '1234', District = ?, City = ?, "
                                 "PostalCode = '12211', AdditionalNo = '5678', EInvoicing = ? WHERE id = 1"),
                  {QStringLiteral("متجر الحاسب"), QStringLiteral("طريق الملك فهد"), QStringLiteral("العليا"),
                   QStringLiteral("الرياض"), on ? 1 : 0});
    }
    void keepForTheRules(const QList<SignedRow>& rows) {
        for (const SignedRow& r : rows) {
            QDir().mkpath(judged.filePath(QStringLiteral("documents")));
            QFile out(judged.filePath(QStringLiteral("documents/%1.xml").arg(++kept)));
            if (out.open(QIODevice::WriteOnly)) out.write(r.xml);
        }
    }
    SaleSaveResult save(const SaleInvoice& invoice, const DocumentSnapshot& snapshot = {}) {
        return SaleStore(db()).save(invoice, snapshot);
    }

private slots:
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        (*platform)->clock = QDateTime(QDate(2026, 12, 15), QTime(13, 45, 10));
        (*platform)->defaultAnswer = MsgAnswer::Yes;
        shop = makeSaleShop();
        session().CurrentStaffId = shop.cashier;
    }
    void cleanup() {
        platform.reset();
        folder.reset();
    }

    void offSignsNothing() {
        turnOn(false);
        QCOMPARE(save(threeLineInvoice(shop)).outcome, SaleSaveOutcome::Saved);
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM EInvoice_Documents")), 0);
    }

    // A new sale, its edit and its delete: invoice, then credit note and invoice, then credit note,
    // counters 1 to 4; the notes name the sale; the figures are the stored ones, to the halala.
    void saleEditAndDelete() {
        turnOn();
        const SaleSaveResult saved = save(threeLineInvoice(shop));
        QCOMPARE(saved.outcome, SaleSaveOutcome::Saved);
        QList<SignedRow> rows = signedRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].type, 388);
        QCOMPARE(rows[0].name, QStringLiteral("0200000"));
        QCOMPARE(between(rows[0].xml, "<cbc:TaxInclusiveAmount currencyID=\"SAR\">", "<"), QByteArray("1150.00"));
        QCOMPARE(taxQrValue(rows[0].qr, 4), QByteArray("1150.00"));
        QCOMPARE(taxQrValue(rows[0].qr, 5), QByteArray("150.00"));
        QCOMPARE(taxQrValue(rows[0].qr, 6), einvoice::InvoiceHash(rows[0].xml));

        // The edit drops the mice: the signed invoice is cancelled whole and the corrected one signed.
        SaleInvoice edited = threeLineInvoice(shop);
        edited.editId = saved.invoiceId;
        edited.lines.pop_back();
        edited.header.total = Currency::fromDouble(800);
        edited.header.vatAmount = Currency::fromDouble(120);
        edited.header.net = Currency::fromDouble(920);
        QCOMPARE(save(edited, saved.snapshot).outcome, SaleSaveOutcome::Edited);
        rows = signedRows();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[1].type, 381);
        QCOMPARE(between(rows[1].xml, "<cac:InvoiceDocumentReference>\n            <cbc:ID>", "<"), saved.number.toUtf8());
        QCOMPARE(between(rows[1].xml, "<cbc:TaxInclusiveAmount currencyID=\"SAR\">", "<"), QByteArray("1150.00"));
        QCOMPARE(rows[2].type, 388);
        QCOMPARE(between(rows[2].xml, "<cbc:TaxInclusiveAmount currencyID=\"SAR\">", "<"), QByteArray("920.00"));

        const SaleOpenResult opened = SaleStore(db()).open(saved.invoiceId);
        QCOMPARE(SaleStore(db()).remove(saved.invoiceId, saved.number, opened.snapshot, shop.cashier).outcome,
                 SaleDeleteOutcome::Deleted);
        rows = signedRows();
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[3].type, 381);
        QCOMPARE(between(rows[3].xml, "<cbc:TaxInclusiveAmount currencyID=\"SAR\">", "<"), QByteArray("920.00"));
        for (int i = 0; i < 4; ++i) QCOMPARE(rows[i].counter, qint64(i + 1));
        keepForTheRules(rows);
    }

    // The printouts' QR (A4, A5 and the thermal receipt draw the same picture): a signed simplified
    // invoice prints the nine tags it was signed with, read back by zbar; a standard one, until the
    // authority clears it, and an unsigned sale print the first phase's five.
    void printedQr() {
        turnOn();
        const SaleSaveResult saved = save(threeLineInvoice(shop));
        QCOMPARE(saved.outcome, SaleSaveOutcome::Saved);
        const QImage picture = SaleQrPicture(*ReadSalePrintInvoice(saved.invoiceId));
        QStringList read;
        for (const BarcodeRead& r : zbarRead(picture))
            if (r.symbology == QLatin1String("QR-Code")) read << r.text;
        const SignedRow row = signedRows().first();
        QCOMPARE(read, QStringList{row.qr});
        QCOMPARE(QString::fromUtf8(taxQrValue(read.value(0), 1)), QStringLiteral("متجر الحاسب"));
        QCOMPARE(taxQrValue(read.value(0), 3), QByteArray("2026-12-15T13:45:10"));
        QCOMPARE(taxQrValue(read.value(0), 4), QByteArray("1150.00"));
        QCOMPARE(taxQrValue(read.value(0), 6), einvoice::InvoiceHash(row.xml));
        QVERIFY(taxQrValue(read.value(0), 9, {}).size() > 60);
        // As printed: the A5's and the thermal receipt's PDF, read back by zbar.
        QCOMPARE(printedQrTexts(saved.invoiceId, false, judged.path()), QStringList{row.qr});
        QCOMPARE(printedQrTexts(saved.invoiceId, true, judged.path()), QStringList{row.qr});

        turnOn(false);
        SaleInvoice unsigned_ = threeLineInvoice(shop);
        for (SaleLine& l : unsigned_.lines) l.serials.clear();
        const SaleSaveResult plain = save(unsigned_);
        QStringList five;
        for (const BarcodeRead& r : zbarRead(SaleQrPicture(*ReadSalePrintInvoice(plain.invoiceId)))) five << r.text;
        QCOMPARE(five.size(), 1);
        QCOMPARE(taxQrValue(five.value(0), 6, "none"), QByteArray("none"));
        QCOMPARE(taxQrValue(five.value(0), 4), QByteArray("1150.00"));
    }

    // An older copy of the database brought back: the next sale goes on from the till's record,
    // and the cashier is told which counters the copy lost.
    void restoredCopyIsSaid() {
        turnOn();
        // The service line alone: it moves no stock, so it sells any number of times.
        const auto service = [&] {
            SaleInvoice inv = threeLineInvoice(shop);
            inv.lines = {inv.lines[1]};
            inv.header.total = Currency::fromDouble(50);
            inv.header.vatAmount = Currency::fromDouble(7.5);
            inv.header.net = Currency::fromDouble(57.5);
            return inv;
        };
        for (int i = 0; i < 3; ++i) QCOMPARE(save(service()).outcome, SaleSaveOutcome::Saved);
        const QString first = db().scalar(QStringLiteral("SELECT Hash FROM EInvoice_Documents WHERE Icv = 1")).toString();
        db().exec(QStringLiteral("DELETE FROM EInvoice_Documents WHERE Icv > 1"));
        db().exec(QStringLiteral("UPDATE EInvoice_Tills SET LastIcv = 1, LastHash = ?"), {first});
        (*platform)->clear();
        QCOMPARE(save(service()).outcome, SaleSaveOutcome::Saved);
        QVERIFY2((*platform)->texts().contains(LostCountersText(2, 3)), qPrintable((*platform)->texts().join(u'|')));
        QCOMPARE(signedRows().last().counter, 4);
    }

    // What the policy refuses is refused at the save, in Arabic, and nothing is stored.
    void refusals_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("VAT as an amount") << "amount" << QStringLiteral("الفاتورة الإلكترونية تحتاج نسبة للضريبة لا مبلغاً، اكتب نسبة الضريبة ثم أعد الحفظ");
        QTest::newRow("a rate of 10 %") << "rate" << QStringLiteral("نسبة الضريبة 10% لا تقبلها الفاتورة الإلكترونية، النسب المقبولة 15% و 5%");
        QTest::newRow("figures that disagree") << "figures" << QStringLiteral("أرقام الفاتورة لا تتفق مع ضريبتها، راجع الأسطر والخصم ثم أعد الحفظ");
        QTest::newRow("standard buyer without a district")
            << "buyer" << QStringLiteral("عنوان العميل في بطاقته ناقص للفاتورة الضريبية: أدخل اسم الحي");
    }
    void refusals() {
        QFETCH(QString, change);
        QFETCH(QString, message);
        turnOn();
        SaleInvoice invoice = threeLineInvoice(shop);
        if (change == QLatin1String("amount")) invoice.header.tributePercent = false, invoice.header.tribute = 150;
        if (change == QLatin1String("rate")) invoice.header.tribute = 10;
        if (change == QLatin1String("figures")) invoice.header.vatAmount = Currency::fromDouble(149.99);
        if (change == QLatin1String("buyer"))
            db().exec(QStringLiteral("UPDATE Customers SET VatNo = '311111111100003', Street = 'x', BuildingNo = '1111', "
                                     "City = 'y', PostCode = '11111' WHERE id = ?"),
                      {shop.customer});
        const SaleSaveResult r = save(invoice);
        QCOMPARE(r.outcome, SaleSaveOutcome::Failed);
        QVERIFY2((*platform)->texts().contains(message), qPrintable((*platform)->texts().join(u'|')));
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM Sell_Computer")), 0);
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM EInvoice_Documents")), 0);
    }

    // A standard buyer's invoice, a shop whose prices include VAT with an invoice discount, and a
    // sale read from another shop's file (never signed here).
    void otherKinds() {
        turnOn();
        // The same lines sold three times: without serials, which one sale takes.
        const auto threeLines = [&] {
            SaleInvoice inv = threeLineInvoice(shop);
            for (SaleLine& l : inv.lines) l.serials.clear();
            return inv;
        };
        db().exec(QStringLiteral("UPDATE Customers SET VatNo = '311111111100003', Street = ?, BuildingNo = '4321', "
                                 "District = ?, City = ?, PostCode = '23435' WHERE id = ?"),
                  {QStringLiteral("شارع التحلية"), QStringLiteral("الروضة"), QStringLiteral("جدة"), shop.customer});
        QCOMPARE(save(threeLines()).outcome, SaleSaveOutcome::Saved);
        QCOMPARE(signedRows().last().name, QStringLiteral("0100000"));
        QVERIFY(signedRows().last().xml.contains("<cbc:ActualDeliveryDate>2026-12-15</cbc:ActualDeliveryDate>"));

        // Prices include VAT: 1,000 of goods less 10 % hold 117.39 of VAT.
        db().exec(QStringLiteral("UPDATE Customers SET VatNo = NULL WHERE id = ?"), {shop.customer});
        SaleInvoice inclusive = threeLines();
        inclusive.header.pricesIncludeTax = true;
        inclusive.header.rebatePercent = true;
        inclusive.header.rebate = 10;
        inclusive.header.vatAmount = Currency::fromDouble(117.39);
        inclusive.header.net = Currency::fromDouble(900);
        inclusive.lines[0].vat = 88.04;
        inclusive.lines[1].vat = 5.87;
        inclusive.lines[2].vat = 23.48;
        const SaleSaveResult r = save(inclusive);
        QVERIFY2(r.outcome == SaleSaveOutcome::Saved, qPrintable((*platform)->texts().join(u'|')));
        QCOMPARE(between(signedRows().last().xml, "<cbc:TaxInclusiveAmount currencyID=\"SAR\">", "<"), QByteArray("900.00"));

        SaleInvoice fromFile = threeLines();
        fromFile.lines = {fromFile.lines[2]};
        fromFile.header.total = Currency::fromDouble(200);
        fromFile.header.vatAmount = Currency::fromDouble(30);
        fromFile.header.net = Currency::fromDouble(230);
        fromFile.fromOtherShop = true;
        const qint64 before = signedRows().size();
        QVERIFY2(save(fromFile).outcome == SaleSaveOutcome::Saved, qPrintable((*platform)->texts().join(u'|')));
        QCOMPARE(signedRows().size(), before);
        keepForTheRules(signedRows());
    }

    // Every document signed above passes the schema and both rule files with no flag at all.
    void authorityReaders_data() {
        QTest::addColumn<QString>("rules");
        QTest::newRow("schema") << QString();
        QTest::newRow("EN 16931") << QStringLiteral("CEN-EN16931-UBL.xsl");
        QTest::newRow("KSA") << QStringLiteral("20210819_ZATCA_E-invoice_Validation_Rules.xsl");
    }
    void authorityReaders() {
        REQUIRE_AUTHORITY_READERS();
        QFETCH(QString, rules);
        const QString folder = judged.filePath(QStringLiteral("documents"));
        const QStringList files = QDir(folder).entryList({QStringLiteral("*.xml")}, QDir::Files);
        QVERIFY(files.size() >= 6);
        if (rules.isEmpty()) {
            QStringList paths;
            for (const QString& f : files) paths << folder + u'/' + f;
            const QMap<QString, QString> verdicts = schemaVerdicts(paths);
            for (const QString& p : paths) QVERIFY2(verdicts.value(p) == QLatin1String("OK"), qPrintable(verdicts.value(p)));
            return;
        }
        const auto failures = ruleFailures(folder, zatcaData() + QStringLiteral("/Rules/schematrons/") + rules,
                                           judged.filePath(QStringLiteral("svrl-") + rules));
        QCOMPARE(failures.size(), files.size());
        for (auto it = failures.cbegin(); it != failures.cend(); ++it)
            for (const FailedRule& rule : it.value())
                QVERIFY2(false, qPrintable(it.key() + u' ' + rule.flag + u' ' + rule.id + u' ' + rule.text));
    }
};

QTEST_MAIN(TestSaleEInvoice)
#include "test_sale_einvoice.moc"
