// What the company page's data feeds once saved in the window: the sale printouts (thermal, A4,
// A5) and their tax QR code read back by ZXing and zbar from the printed page, the amounts in
// words, the report headers, the sales form's VAT rate and the web exchange key.
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "SetupFrmFixture.h"
#include "TestFolder.h"
#include "TestPlatform.h"
#include "TaxQr.h"
#include "Tools.h"
#include "core/ArabicWords.h"
#include "core/WebExchange.h"
#include "documents/SaleQrRead.h"
#include "reports/ReportPrint.h"
#include "sales/SalePrint.h"
#include "sales/SalePrintFixture.h"
#include "sales/SellComputerFrm.h"
#include "sales/ThermalReceipt.h"
#include "documents/EntryLine.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

enum Kind { Thermal, A4, A5 };

const QString kCompany = QStringLiteral("شركة النور");
const QString kTaxNo = QStringLiteral("300123456700003");

// The first page of a PDF as a picture, as a printer would put it on paper.
QImage pageImage(const QString& pdf) {
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    const ToolRun r = runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                                           QStringLiteral("-singlefile"), QStringLiteral("-f"),
                                                           QStringLiteral("1"), pdf, stem});
    if (!r.ok()) qWarning("pdftoppm: %s", qPrintable(r.text()));
    return QImage(stem + QStringLiteral(".png"));
}

}  // namespace

Q_DECLARE_METATYPE(Kind)

class TestSettingsOutputs : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    TestPlatform* tp = nullptr;
    SetupDriver ui;
    QTemporaryDir out;

    // The company page filled and saved as the owner does it.
    void saveCompany(const QString& rate = QStringLiteral("15")) {
        ui.open();
        const QStringList texts = {kCompany, QStringLiteral("شارع التحلية"), QStringLiteral("0126543210"),
                                   QStringLiteral("دينار"), QStringLiteral("فلس"), kTaxNo, rate};
        const char* boxes[] = {"Nametxt", "Addresstxt", "Teletxt", "Om1", "Om2", "TaxNotxt", "Tax_add"};
        for (int i = 0; i < 7; ++i) ui.type(boxes[i], texts[i]);
        ui.press("ownerButton7");
        QCOMPARE(tp->texts(), QStringList{QStringLiteral("تم حفظ البيانات")});
        tp->clear();
        ui.close();
    }

private slots:
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        tp->clock = QDateTime(QDate(2026, 12, 15), QTime(10, 30, 0));
        tp->previewPdf = out.filePath(QStringLiteral("preview.pdf"));
        QFile::remove(tp->previewPdf);
        session().resetValues();
        clearCompanySettings();
        session().CurrentStaffId = settingsMember(QStringLiteral("1"));
        // A shop as an earlier installation left it, then renamed in the window.
        db().exec(QStringLiteral("UPDATE Setup SET Company = 'old name', TaxNo = '111', Tax_add = 5"));
    }
    void cleanup() {
        ui.close();
        platform.reset();
        folder.reset();
    }

    // The next sale's printouts carry the saved company name and tax number, in their text and in
    // the QR code on the page.
    void printoutsCarryTheCompany_data() {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("thermal") << Thermal;
        QTest::newRow("A4") << A4;
        QTest::newRow("A5") << A5;
    }
    void printoutsCarryTheCompany() {
        QFETCH(Kind, kind);
        saveCompany();
        const FixtureInvoice invoice = addFixtureInvoice(false);
        SalePrintChoices choices;
        choices.pictures = true;
        choices.taxNumber = true;
        const reports::PrintOutcome outcome =
            kind == Thermal ? PrintThermalReceipt(invoice.id)
                            : PrintSaleInvoice(invoice.id, kind == A4 ? SalePaper::A4 : SalePaper::A5, {}, choices);
        QCOMPARE(outcome, reports::PrintOutcome::Shown);
        const QString text = pdfText(tp->previewPdf);
        QVERIFY2(text.contains(kCompany), qPrintable(text));
        QVERIFY2(text.contains(kTaxNo), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("old name")));

        const QImage page = pageImage(tp->previewPdf);
        QVERIFY(!page.isNull());
        const QString zxing = zxingRead(page, ZXing::BarcodeFormat::QRCode);
        QVERIFY2(!zxing.isEmpty(), "ZXing finds no QR code on the page");
        QCOMPARE(QString::fromUtf8(taxQrValue(zxing, 1)), kCompany);
        QCOMPARE(taxQrValue(zxing, 2), kTaxNo.toLatin1());
        QStringList zbar;
        for (const BarcodeRead& r : zbarRead(page))
            if (r.symbology == QLatin1String("QR-Code")) zbar << r.text;
        QCOMPARE(zbar, QStringList{zxing});
    }

    // Arabic-Indic digits typed into the tax number reach the QR code as one ASCII byte each.
    void arabicTaxNumberInTheQr() {
        ui.open();
        ui.type("TaxNotxt", QStringLiteral("٣٠٠١٢٣٤٥٦٧٠٠٠٠٣"));
        ui.press("ownerButton7");
        ui.close();
        const FixtureInvoice invoice = addFixtureInvoice(false);
        QCOMPARE(PrintThermalReceipt(invoice.id), reports::PrintOutcome::Shown);
        const QString qr = zxingRead(QImage(QrPicturePath()), ZXing::BarcodeFormat::QRCode);
        QCOMPARE(taxQrValue(qr, 2), kTaxNo.toLatin1());
    }

    // The other readers of the company data take the same row.
    void readersTakeTheSavedRow() {
        db().exec(QStringLiteral("DELETE FROM Setup"));  // the next row an engine numbers would be 2
        saveCompany(QStringLiteral("7.5"));
        QCOMPARE(reports::readCompanyHeader(db()).company, kCompany);
        QCOMPARE(reports::readCompanyHeader(db()).tel, QStringLiteral("0126543210"));
        QVERIFY(AmountInWords(12.5).contains(QStringLiteral(" دينار ")));
        QVERIFY(AmountInWords(12.5).contains(QStringLiteral(" فلس ")));
        QCOMPARE(webExchangeKeyFromSetup(), computeWebExchangeKey(kCompany));
        QCOMPARE(forms().form<SellComputerFrm>().entryLine().vatRate, 7.5);
        const FixtureInvoice invoice = addFixtureInvoice(false);
        QCOMPARE(SaleQrFields(*ReadSalePrintInvoice(invoice.id)).seller, kCompany);
    }
};

QTEST_MAIN(TestSettingsOutputs)
#include "test_settings_outputs.moc"
