// The repair ticket and the A4 and A5 cards: what the layouts carry, read back from the PDFs with
// pdftotext and the barcode with ZXing and zbar.
#include <QTemporaryDir>

#include "RepairFixture.h"
#include "repairs/MaintPrntFrm.h"
#include "repairs/RepairPrint.h"
#include "reports/ReportEngine.h"

using namespace tirvex;
using namespace tirvex::test;
using namespace tirvex::reports;

// The layouts are tested at two levels. Some tests call the Prepare functions and examine the
// layout and rows they return, or render them to a PDF; others go through the options window or
// the Print functions and look at the preview and the messages. All of them start from the one
// card that init stores, and change its row or delete a related row to reach their case.
class TestRepairPrint : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    TestPlatform* tp = nullptr;
    QTemporaryDir out;
    qint64 clerk = 0, omar = 0, laptop = 0, dell = 0, card = 0;

    // Renders a prepared layout and returns its text. The old file is removed first, because the
    // name is the same each time and a failed rendering could otherwise be read as the previous
    // result.
    QString pdf(const std::pair<Layout, ReportRows>& prepared) {
        const QString path = out.filePath(QStringLiteral("card.pdf"));
        QFile::remove(path);
        renderPdf(prepared.first, prepared.second, path);
        return pdfText(path);
    }
    // The text goes into the SET clause as it is, so it must be valid SQL such as "Pchk = 1, Rchk
    // = 1"; just the card's id is bound.
    void setFlags(const QString& assignments) {
        db().exec(QStringLiteral("UPDATE Maint SET ") + assignments + QStringLiteral(" WHERE id = ?"), {card});
    }

private slots:
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        session().resetValues();
        clerk = addStaff(QStringLiteral("clerk"));
        setRights(clerk, grantAllBut({}));
        // The signed-in user differs from the clerk stored on the card, so a printout shows which
        // of the two it names.
        session().CurrentStaffId = addStaff(QStringLiteral("other"));
        db().exec(QStringLiteral("UPDATE Setup SET Company = 'Tech Shop', Address = 'King Road 7', Tel = '0114567890', "
                                 "TaxNo = '300123' WHERE id = 1"));
        db().exec(QStringLiteral("UPDATE Gurantee SET MaintGurantee = 'ضمان ثلاثة أشهر' WHERE id = 1"));
        omar = addCustomer(QStringLiteral("Omar"), QStringLiteral("0501"), true, QStringLiteral("Riyadh"));
        laptop = addDevice(QStringLiteral("Laptop"));
        dell = addModel(QStringLiteral("Dell"), laptop);
        // The remainder is paid minus cost, 1000 - 1250 = -250. Status 5 is the one printed as a
        // failed repair.
        card = addCard({.number = QStringLiteral("0000042"), .customer = omar, .device = laptop, .model = dell,
                        .cardStatus = 5, .amount = 1250, .pay = 1000, .rem = -250});
        db().exec(QStringLiteral("UPDATE Maint SET EmployeeId = ?, DelevaryDate = '2024-11-20' WHERE id = ?"), {clerk, card});
    }
    // Windows left open by a test are unloaded while the platform and the folder they use still
    // exist.
    void cleanup() {
        unloadAllForms();
        platform.reset();
        folder.reset();
    }

    void ticketPrintsTheStoredCard() {
        const auto prepared = PrepareRepairTicket(card);
        QVERIFY(prepared);
        const QString text = pdf(*prepared);
        // The date 2024/11/06 is not set in init; it is the receipt date the fixture gives a card
        // by default.
        for (const QString& expected : {QStringLiteral("0000042"), QStringLiteral("Omar"), QStringLiteral("2024/11/06"),
                                        QStringLiteral("2024/11/20"), QStringLiteral("1,250.00"), QStringLiteral("1,000.00"),
                                        QStringLiteral("-250.00"), QStringLiteral("لزيارتكم"),
                                        QStringLiteral("ضمان ثلاثة أشهر")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in ") + text));
        // The telephone stands alone on its line.
        QVERIFY2(text.split(u'\n').contains(QStringLiteral("0114567890")), qPrintable(text));
        // An id with no card gives an empty result instead of a blank ticket.
        QCOMPARE(PrepareRepairTicket(0).has_value(), false);
    }

    // The A5 row asks for notes on purpose: that size leaves them out even when the box is ticked.
    void cardOnA4AndA5_data() {
        QTest::addColumn<bool>("a4");
        QTest::addColumn<bool>("taxNo");
        QTest::addColumn<bool>("notes");
        QTest::newRow("A4 plain") << true << false << false;
        QTest::newRow("A4 with tax number and notes") << true << true << true;
        QTest::newRow("A5 with tax number, notes asked") << false << true << true;
        QTest::newRow("A5 plain") << false << false << false;
    }
    void cardOnA4AndA5() {
        QFETCH(bool, a4);
        QFETCH(bool, taxNo);
        QFETCH(bool, notes);
        // Through the print options window, as the desk prints.
        auto& window = forms().form<MaintPrntFrm>();
        // The window is told its card before it is shown; the print buttons then work on that
        // card.
        window.setCard(card);
        forms().show(&window, ShowMode::Window);
        QCOMPARE(window.windowTitle(), QStringLiteral(" إعداد عملية الطباعة"));
        window.Check4->setChecked(taxNo);
        window.Check5->setChecked(notes);
        // Typed in all rows, even with the notes box clear, so a missing note is due to the box or
        // the paper size and not to an empty field.
        QTest::keyClicks(window.Comment1txt, QStringLiteral("Back cover"));
        tp->previewPdf = out.filePath(QStringLiteral("shown.pdf"));
        // SaveBut prints on A4 and ownerButton2 on A5.
        QTest::mouseClick(a4 ? window.SaveBut : window.ownerButton2, Qt::LeftButton);
        QCOMPARE(tp->previews, 1);
        const QString text = pdfText(tp->previewPdf);
        for (const QString& expected :
             {QStringLiteral("Tech Shop"), QStringLiteral("Omar"), QStringLiteral("Riyadh"),
              QStringLiteral("0000042"), QStringLiteral("Laptop"), QStringLiteral("Dell"), QStringLiteral("فشلت عملية الصيانة"),
              QStringLiteral("1,250.00"), QStringLiteral("-250.00"), QStringLiteral("ضمان ثلاثة أشهر")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in ") + text));
        // The tax number follows its check box on both sizes.
        QCOMPARE(text.contains(QStringLiteral("300123")), taxNo);
        // A note is printed with its number in front, and needs both A4 and the ticked box.
        QCOMPARE(text.contains(QStringLiteral("1 - Back cover")), a4 && notes);
        // The user who saved the card, on A4 only, not the user printing.
        QCOMPARE(text.contains(QStringLiteral("clerk")), a4);
        QVERIFY(!text.contains(QStringLiteral("other")));
        QCOMPARE(text.contains(QStringLiteral("التوقيع")), a4);
    }

    void barcodeIsTheCardsNumberWhateverThePictureFileHolds() {
        // With the picture file gone, the barcode has to be made from the card itself.
        QFile::remove(folder->file(kBarcodeFileName));
        const auto prepared = PrepareRepairCard(card, {});
        QVERIFY(prepared);
        // Read from the picture in the layout, without rendering a page; the leading zeros must
        // survive.
        QCOMPARE(decodeBarcodes(prepared->first.control(QStringLiteral("Image3")).picture), QStringLiteral("0000042"));
    }

    // An empty expected text means that the line and its heading are hidden.
    void accessoryAndServiceLines_data() {
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("accessories");
        QTest::addColumn<QString>("services");
        QTest::newRow("nothing ticked") << "Pchk = 0" << "" << "";
        // The space in front belongs to this piece, so it stays when nothing comes before it; each
        // piece ends in a comma.
        QTest::newRow("Ram alone") << "Rchk = 1" << " Ram : 4GB," << "";
        QTest::newRow("Processor and Ram") << "Pchk = 1, Rchk = 1" << "Processor : i5, Ram : 4GB," << "";
        // The flags do not share one rule: 2 counts as ticked for Otherchk but not for Pchk in the
        // next row.
        QTest::newRow("Other at 2 prints") << "Otherchk = 2" << " Other : Bag," << "";
        QTest::newRow("Processor at 2 does not") << "Pchk = 2" << "" << "";
        QTest::newRow("charger") << "CHAchk = 1" << " شاحن ," << "";
        QTest::newRow("system install") << "InstallWinchk = 1" << "" << "تركيب : Win11,";
        QTest::newRow("both installs") << "InstallWinchk = 1, InstallProgchk = 1" << "" << "تركيب : Win11, تحميل : Office,";
        QTest::newRow("software only") << "InstallProgchk = 1" << "" << " تحميل : Office,";
    }
    void accessoryAndServiceLines() {
        QFETCH(QString, flags);
        QFETCH(QString, accessories);
        QFETCH(QString, services);
        // All the texts are filled in first, so a piece missing from a line is missing because of
        // its flag.
        setFlags(QStringLiteral("Ptxt = 'i5', RAMtxt = '4GB', Othertxt = 'Bag', InstallWintxt = 'Win11', "
                                "InstallProgtxt = 'Office'"));
        setFlags(flags);
        const auto prepared = PrepareRepairCard(card, {});
        QVERIFY(prepared);
        const Layout& l = prepared->first;
        // The line and its heading appear and disappear together, and the caption of a hidden line
        // is empty too.
        QCOMPARE(l.control(QStringLiteral("DevComlbl")).visible, !accessories.isEmpty());
        QCOMPARE(l.control(QStringLiteral("Label26")).visible, !accessories.isEmpty());
        QCOMPARE(l.control(QStringLiteral("DevComlbl")).caption, accessories);
        QCOMPARE(l.control(QStringLiteral("Label22")).visible, !services.isEmpty());
        QCOMPARE(l.control(QStringLiteral("Label13")).visible, !services.isEmpty());
        QCOMPARE(l.control(QStringLiteral("Label22")).caption, services);
    }

    // What each print can do without: a missing customer or company row stops both, a missing
    // device type stops just the card, and a missing model stops neither.
    void goneRowsOfTheCard_data() {
        QTest::addColumn<QString>("gone");
        QTest::addColumn<bool>("ticketShown");
        QTest::addColumn<bool>("cardShown");
        QTest::newRow("customer") << "DELETE FROM Customers WHERE Name = 'Omar'" << false << false;
        QTest::newRow("device type") << "DELETE FROM Devices" << true << false;
        QTest::newRow("model") << "DELETE FROM Models" << true << true;
        QTest::newRow("company row") << "DELETE FROM Setup" << false << false;
    }
    void goneRowsOfTheCard() {
        QFETCH(QString, gone);
        QFETCH(bool, ticketShown);
        QFETCH(bool, cardShown);
        db().exec(gone);
        tp->clear();
        QCOMPARE(PrintRepairTicket(card) == PrintOutcome::Shown, ticketShown);
        QCOMPARE(PrintRepairCard(card, {}) == PrintOutcome::Shown, cardShown);
        // Each successful print adds one preview and each refused one a critical message, so the
        // two make 2 together: with the device type gone, one ticket preview and one message for
        // the card.
        QCOMPARE(tp->previews, int(ticketShown) + int(cardShown));
        QCOMPARE(tp->messages.size(), 2 - tp->previews);
        for (const ShownMessage& m : tp->messages) QCOMPARE(m.icon, MsgIcon::Critical);
        if (gone.contains(QLatin1String("Models"))) {
            // The card still prints without its model and leaves that field blank.
            const auto prepared = PrepareRepairCard(card, {});
            QCOMPARE(prepared->first.control(QStringLiteral("Modellbl")).caption, QString());
        }
    }
};

QTEST_MAIN(TestRepairPrint)
#include "test_repair_print.moc"
