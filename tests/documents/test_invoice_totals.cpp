// The invoice totals chain: gross, discount, VAT, net, paid and change, worked through the setters
// the sales form binds its boxes to, on every path a user can take.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "TestFolder.h"
#include "TestPlatform.h"
#include "core/Amount.h"
#include "database/Database.h"
#include "core/Session.h"
#include "documents/InvoiceTotals.h"
#include "documents/InvoiceTotalsBinding.h"

using namespace tirvex;
using namespace tirvex::test;
using C = TotalsControl;

namespace {

// Which box the user wrote last: the gross (a line added), the discount or the VAT.
enum class Path { GrossLast, DiscountLast, VatLast };

struct Setup {
    QString gross;
    QString rebate;
    bool rebatePct;
    QString tribute;
    bool tributePct;
    bool pricesIncludeTax;
    std::vector<TotalsLine> lines;  // empty: the gross alone, every line with VAT to add
};

// A new invoice, its pay kind chosen first, then the three boxes in the path's order.
void run(InvoiceTotals& t, const Setup& s, Path path, PayKind kind) {
    t.resetForNewInvoice();
    t.setPricesIncludeTax(s.pricesIncludeTax);
    t.setPayKind(int(kind));
    auto gross = [&] {
        if (s.lines.empty())
            t.setGross(s.gross);
        else
            t.setLines(s.lines);
    };
    auto discount = [&] {
        t.setRebatePercent(s.rebatePct);
        t.setRebate(s.rebate);
    };
    auto vat = [&] {
        t.setTributePercent(s.tributePct);
        t.setTribute(s.tribute);
    };
    switch (path) {
    case Path::GrossLast: discount(); vat(); gross(); break;
    case Path::DiscountLast: gross(); vat(); discount(); break;
    case Path::VatLast: gross(); discount(); vat(); break;
    }
}

}  // namespace

Q_DECLARE_METATYPE(Path)
Q_DECLARE_METATYPE(PayKind)
Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(std::vector<TotalsLine>)

class TestInvoiceTotals : public QObject {
    Q_OBJECT
    std::unique_ptr<ScopedTestPlatform> platform;

private slots:
    void init() { platform = std::make_unique<ScopedTestPlatform>(); }
    void cleanup() { platform.reset(); }

    void totals_data() {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<Path>("path");
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("vat");

        struct Case {
            const char* name;
            Setup setup;
            QString net, vat;
        };
        const TotalsLine onTopLine{QStringLiteral("115"), QStringLiteral("80"), QStringLiteral("15"), true};
        const TotalsLine plainLine{QStringLiteral("100.00"), QStringLiteral("70"), QStringLiteral("13.04"), false};
        const TotalsLine plainLine220{QStringLiteral("220.00"), QStringLiteral("150"), QStringLiteral("28.7"), false};
        const TotalsLine cableAtNoRate{QStringLiteral("35"), QStringLiteral("20"), QStringLiteral("0"), true};
        const TotalsLine halalas{QStringLiteral("99.99"), QStringLiteral("60"), QStringLiteral("15"), false};
        const Case cases[] = {
            // Prices without VAT (the default): the discount comes off first, the rate falls on top
            // of what is left.
            {"200 less 10% at 15%", {"200.00", "10", true, "15", true, false, {}}, "207.00", "27"},
            {"200 less 10 at 15%", {"200.00", "10", false, "15", true, false, {}}, "218.50", "28.5"},
            {"99.99 less 12.5% at 15%", {"99.99", "12.5", true, "15", true, false, {}}, "100.61", "13.12"},
            {"VAT as the amount 50", {"200.00", "0", false, "50", false, false, {}}, "250.00", "50"},
            {"amount discount and amount VAT", {"200.00", "20", false, "30", false, false, {}}, "210.00", "30"},
            {"no discount, no VAT", {"1,250.00", "0", false, "0", true, false, {}}, "1,250.00", "0"},
            {"220.00 taxed on top", {"", "0", false, "15", true, false, {plainLine220}}, "253.00", "33"},
            {"halalas taxed on top", {"", "0", false, "15", true, false, {halalas}}, "114.99", "15"},
            {"at 0 %", {"", "0", false, "0", true, false, {plainLine220}}, "220.00", "0"},
            // Prices include VAT: nothing is added; the VAT is what the discounted prices contain.
            {"prices with VAT, less 10", {"230.00", "10", false, "15", true, true, {}}, "220.00", "28.7"},
            {"prices with VAT, less 10%", {"230.00", "10", true, "15", true, true, {}}, "207.00", "27"},
            {"220.00 contains its VAT", {"", "0", false, "15", true, true, {plainLine220}}, "220.00", "28.7"},
            // A marked line already holds its VAT: only the other line is taxed, each once, after the
            // discount (15 x 0.9, and 15 % of 90.00 on top or what 90.00 contains).
            {"marked and unmarked, prices without VAT", {"", "10", true, "15", true, false, {onTopLine, plainLine}}, "207.00", "27"},
            {"marked and unmarked, prices with VAT", {"", "10", true, "15", true, true, {onTopLine, plainLine}}, "193.50", "25.24"},
            {"only a marked line", {"", "0", false, "15", true, false, {onTopLine}}, "115.00", "15"},
            {"only a marked line, prices with VAT", {"", "0", false, "15", true, true, {onTopLine}}, "115.00", "15"},
            {"a marked line at 0 %", {"", "0", false, "0", true, false, {cableAtNoRate}}, "35.00", "0"},
        };
        const std::pair<Path, const char*> paths[] = {
            {Path::GrossLast, "gross last"}, {Path::DiscountLast, "discount last"}, {Path::VatLast, "VAT last"}};
        for (const Case& c : cases)
            for (const auto& [path, pathName] : paths)
                QTest::addRow("%s, %s", c.name, pathName) << c.setup << path << c.net << c.vat;
    }

    // Every path gives one net and one VAT; a cash sale is paid in full.
    void totals() {
        QFETCH(Setup, setup);
        QFETCH(Path, path);
        QFETCH(QString, net);
        QFETCH(QString, vat);
        InvoiceTotals t;
        run(t, setup, path, PayKind::Cash);
        QCOMPARE(t.text(C::TotalPricelbl), net);
        QCOMPARE(t.text(C::Remtxt), vat);
        QCOMPARE(t.text(C::Digitlbl), net);
        QCOMPARE(t.text(C::Paytxt), net);
        QCOMPARE(t.text(C::Text2), QStringLiteral("0.00"));
        QCOMPARE(t.stored().Pure_Amount, ParseAmount(net));
        // Retyping the discount and the VAT with the same values changes nothing.
        t.setRebate(QString());
        t.setRebate(setup.rebate);
        t.setTribute(QString());
        t.setTribute(setup.tribute);
        QCOMPARE(t.text(C::TotalPricelbl), net);
        QCOMPARE(t.text(C::Remtxt), vat);
    }

    void payKinds_data() {
        QTest::addColumn<PayKind>("kind");
        QTest::addColumn<bool>("chosenAfterLines");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("termShown");
        QTest::newRow("cash") << PayKind::Cash << false << "207.00" << "0.00" << false;
        QTest::newRow("credit") << PayKind::Credit << false << "0" << "-207.00" << true;
        QTest::newRow("credit chosen later") << PayKind::Credit << true << "0" << "-207.00" << true;
        // Electronic payment keeps the net of the moment it was chosen.
        QTest::newRow("electronic before the lines") << PayKind::Electronic << false << "0.00" << "-207.00" << false;
        QTest::newRow("electronic after the lines") << PayKind::Electronic << true << "207.00" << "0.00" << false;
    }

    void payKinds() {
        QFETCH(PayKind, kind);
        QFETCH(bool, chosenAfterLines);
        QFETCH(QString, paid);
        QFETCH(QString, change);
        QFETCH(bool, termShown);
        InvoiceTotals t;
        t.resetForNewInvoice();
        if (!chosenAfterLines) t.setPayKind(int(kind));
        t.setTributePercent(true);
        t.setTribute(QStringLiteral("15"));
        t.setRebatePercent(true);
        t.setRebate(QStringLiteral("10"));
        t.setGross(QStringLiteral("200.00"));
        if (chosenAfterLines) t.setPayKind(int(kind));
        // 200.00 less 10 %, and 15 % on top of the 180.00 left.
        QCOMPARE(t.text(C::TotalPricelbl), QStringLiteral("207.00"));
        QCOMPARE(t.text(C::Paytxt), paid);
        QCOMPARE(t.text(C::Text2), change);
        QCOMPARE(t.isOn(C::PPlblVisible), termShown);
        QCOMPARE(t.isOn(C::PPtxtVisible), termShown);
        QCOMPARE(t.isOn(C::PayedChkVisible), termShown);
        QCOMPARE(t.stored().PayKind, int(kind));
    }

    // Credit then cash again: paid back to the net; the credit term keeps its value while hidden.
    void creditThenCash() {
        InvoiceTotals t;
        t.resetForNewInvoice();
        t.setGross(QStringLiteral("150.00"));
        t.setPayKind(int(PayKind::Credit));
        t.setText(C::PPtxt, QStringLiteral("30"));
        t.setChecked(C::PayedChk, true);
        QCOMPARE(t.text(C::Text2), QStringLiteral("-150.00"));
        t.setPayKind(int(PayKind::Cash));
        QCOMPARE(t.text(C::Paytxt), QStringLiteral("150.00"));
        QCOMPARE(t.text(C::Text2), QStringLiteral("0.00"));
        QVERIFY(!t.isOn(C::PPtxtVisible));
        const InvoiceTotals::Stored s = t.stored();
        QCOMPARE(s.CheckNo, QStringLiteral("30"));
        QVERIFY(s.Payed);
        QCOMPARE(s.Pure_Amount, 150.0);
    }

    // What the cashier types into the paid box: the change follows; leaving it formats it; the
    // next change of the net of a cash sale puts the net back.
    void paidAndChange() {
        InvoiceTotals t;
        t.resetForNewInvoice();
        t.setGross(QStringLiteral("1,180.00"));
        t.setPaid(QStringLiteral("1500"));
        QCOMPARE(t.text(C::Text2), QStringLiteral("320.00"));
        t.leavePaid();
        QCOMPARE(t.text(C::Paytxt), QStringLiteral("1,500.00"));
        // Writing the text a box holds runs nothing.
        t.setGross(QStringLiteral("1,180.00"));
        QCOMPARE(t.text(C::Paytxt), QStringLiteral("1,500.00"));
        t.setGross(QStringLiteral("1,200.00"));
        QCOMPARE(t.text(C::Paytxt), QStringLiteral("1,200.00"));
        QCOMPARE(t.text(C::Text2), QStringLiteral("0.00"));
        // The hidden box at the place of the paid box.
        t.setText(C::Text1, QStringLiteral("1300"));
        QCOMPARE(t.text(C::Text2), QStringLiteral("100.00"));
    }

    // Switching a "%" box starts again from no discount or no VAT.
    void percentTicks() {
        InvoiceTotals t;
        t.resetForNewInvoice();
        t.setGross(QStringLiteral("200.00"));
        t.setRebate(QStringLiteral("10"));
        QCOMPARE(t.text(C::TotalPricelbl), QStringLiteral("190.00"));
        t.setRebatePercent(true);
        QCOMPARE(t.text(C::Rebatetxt), QStringLiteral("0"));
        QCOMPARE(t.text(C::TotalPricelbl), QStringLiteral("200.00"));
        t.setRebatePercent(false);
        QCOMPARE(t.text(C::Rebatetxt), QStringLiteral("0"));
        QCOMPARE(t.text(C::TotalPricelbl), QStringLiteral("200.00"));
    }

    // With no line (gross 0) a discount or VAT changes nothing; text that is no number reads as 0.
    void noGrossNoChange() {
        InvoiceTotals t;
        t.resetForNewInvoice();
        t.takeChanges();
        t.setRebate(QStringLiteral("10"));
        t.setTribute(QStringLiteral("abc"));
        QCOMPARE(t.text(C::TotalPricelbl), QStringLiteral("0"));
        QCOMPARE(t.text(C::Remtxt), QStringLiteral("0"));
        QCOMPARE(t.takeChanges(), (std::vector<C>{C::Rebatetxt, C::Tributetxt}));
        t.setGross(QStringLiteral("100.00"));
        QCOMPARE(t.text(C::TotalPricelbl), QStringLiteral("90.00"));
    }

    // The form writes back what changed, once each, in the order it changed.
    void changesForTheForm() {
        InvoiceTotals t;
        t.resetForNewInvoice();
        t.applyCompanyVat(15);
        QCOMPARE(t.text(C::Tributetxt), QStringLiteral("15"));
        QVERIFY(t.isOn(C::TributeChk));
        t.takeChanges();
        t.setGross(QStringLiteral("100.00"));
        const std::vector<C> changes = t.takeChanges();
        for (C c : {C::Totallbl, C::TotalPricelbl, C::Paytxt, C::Digitlbl, C::Remtxt})
            QVERIFY2(std::count(changes.begin(), changes.end(), c) == 1, qPrintable(QString::number(int(c))));
        QCOMPARE(changes.front(), C::Totallbl);
        QVERIFY(!t.hasChanges());
        QCOMPARE(t.text(C::TotalPricelbl), QStringLiteral("115.00"));
    }

    // The line sums are kept in fixed point; removing the last line zeroes the panel.
    void linesAndResets() {
        InvoiceTotals t;
        t.resetForNewInvoice();
        t.setFrame1Enabled(true);
        std::vector<TotalsLine> lines;
        for (int i = 0; i < 10; ++i) lines.push_back({QStringLiteral("0.10"), QStringLiteral("0.07"), QStringLiteral("0"), false});
        lines.push_back({QStringLiteral("1,234.5"), QStringLiteral("1,000"), QStringLiteral("0"), false});
        t.setLines(lines);
        QCOMPARE(t.text(C::Totallbl), QStringLiteral("1,235.50"));
        QCOMPARE(t.text(C::TotalBuyinglbl), QStringLiteral("1,000.70"));
        t.setRebate(QStringLiteral("35.5"));
        t.setTributePercent(true);
        t.setTribute(QStringLiteral("15"));
        QCOMPARE(t.text(C::TotalPricelbl), QStringLiteral("1,380.00"));
        t.resetForNoLines(true);
        for (C c : {C::Totallbl, C::TotalBuyinglbl, C::Rebatetxt, C::Tributetxt, C::Servicetxt, C::Remtxt, C::Text1})
            QCOMPARE(t.text(c), QStringLiteral("0"));
        QVERIFY(!t.isOn(C::RebateChk));
        QVERIFY(!t.isOn(C::TributeChk));
        QVERIFY(!t.isOn(C::Frame1Enabled));
        // An invoice without lines shows no net, on the large digits neither.
        QCOMPARE(t.text(C::TotalPricelbl), QStringLiteral("0"));
        QCOMPARE(t.text(C::Digitlbl), QStringLiteral("0.00"));
        t.resetForNewInvoice();
        QCOMPARE(t.text(C::TotalPricelbl), QStringLiteral("0"));
        QCOMPARE(t.payKind(), int(PayKind::Cash));
    }

    // F7: an administrator shows, then hides the buying total; anyone else only hides it.
    void buyingTotalKey() {
        InvoiceTotals t;
        QVERIFY(!t.isOn(C::TotalBuyinglblVisible));
        t.toggleBuyingTotal(true);
        QVERIFY(t.isOn(C::TotalBuyinglblVisible));
        t.toggleBuyingTotal(true);
        QVERIFY(!t.isOn(C::TotalBuyinglblVisible));
        t.toggleBuyingTotal(true);
        t.toggleBuyingTotal(false);
        QVERIFY(!t.isOn(C::TotalBuyinglblVisible));
        t.toggleBuyingTotal(false);
        QVERIFY(!t.isOn(C::TotalBuyinglblVisible));
    }

    // An opened invoice writes its stored gross after telling the totals which lines carry VAT on top.
    void openedInvoiceLines() {
        TestFolder folder;
        db().exec(QStringLiteral("INSERT INTO Products (id, Product, ExpChk) VALUES (7, 'on top', 1), (8, 'included', 0)"));
        auto row = [](const char* id, const char* total, const char* vat) {
            QStringList cells(11);
            cells[1] = QLatin1String(id);
            cells[6] = QLatin1String(total);
            cells[7] = QStringLiteral("0");
            cells[10] = QLatin1String(vat);
            return cells;
        };
        const std::vector<TotalsLine> lines =
            TotalsLinesFromGrid(db(), {row("7", "115", "15"), row("8", "100.00", "13.04"), row("99", "5.00", "0")});
        QCOMPARE(lines.size(), size_t(3));
        QVERIFY(lines[0].vatOnTop);
        QVERIFY(!lines[1].vatOnTop);
        QVERIFY(!lines[2].vatOnTop);  // a product that is gone

        InvoiceTotals t;
        t.resetForNewInvoice();
        t.setLineTaxes(lines);
        t.setGross(QStringLiteral("220.00"));
        t.setTributePercent(true);
        t.setTribute(QStringLiteral("15"));
        // The marked line holds its 15; the other 105.00 are taxed on top (15.75).
        QCOMPARE(t.text(C::TotalPricelbl), QStringLiteral("235.75"));
        QCOMPARE(t.text(C::Remtxt), QStringLiteral("30.75"));
    }

    // Each line's VAT is its share of the invoice's, and the shares add up to it to the cent.
    void lineShares_data() {
        QTest::addColumn<std::vector<TotalsLine>>("lines");
        QTest::addColumn<bool>("pricesIncludeTax");
        QTest::addColumn<QString>("rebate");
        QTest::addColumn<QString>("vat");
        QTest::addColumn<QStringList>("shares");
        const auto line = [](const char* total, const char* vat, bool onTop) {
            return TotalsLine{QLatin1String(total), QStringLiteral("0"), QLatin1String(vat), onTop};
        };
        const TotalsLine ten = line("10.00", "1.3", false);
        QTest::newRow("three lines of 10.00 with VAT inside")
            << std::vector<TotalsLine>{ten, ten, ten} << true << "0" << "3.91" << QStringList{"1.31", "1.30", "1.30"};
        QTest::newRow("three lines of 10.00 taxed on top")
            << std::vector<TotalsLine>{ten, ten, ten} << false << "0" << "4.5" << QStringList{"1.50", "1.50", "1.50"};
        QTest::newRow("220.00 on top, not what it would contain")
            << std::vector<TotalsLine>{line("220.00", "28.7", false)} << false << "0" << "33" << QStringList{"33.00"};
        // The discount comes off the goods before VAT (5.00 off each value of 100.00), the VAT once
        // on what is left: as the quotation of the same lines charges.
        QTest::newRow("a marked and an unmarked line, less 10")
            << std::vector<TotalsLine>{line("115", "15", true), line("100.00", "15", false)} << false << "10"
            << "28.5" << QStringList{"14.25", "14.25"};
        QTest::newRow("three thirds of a discount")
            << std::vector<TotalsLine>{line("33.33", "5", false), line("33.33", "5", false), line("33.34", "5", false)}
            << false << "0.01" << "15" << QStringList{"5.00", "5.00", "5.00"};
    }
    void lineShares() {
        QFETCH(std::vector<TotalsLine>, lines);
        QFETCH(bool, pricesIncludeTax);
        QFETCH(QString, rebate);
        QFETCH(QString, vat);
        QFETCH(QStringList, shares);
        InvoiceTotals t;
        t.resetForNewInvoice();
        t.setPricesIncludeTax(pricesIncludeTax);
        t.setLines(lines);
        t.setRebate(rebate);
        t.setTributePercent(true);
        t.setTribute(QStringLiteral("15"));
        QCOMPARE(t.text(C::Remtxt), vat);
        QStringList got;
        Currency sum;
        for (Currency c : t.lineVats()) {
            got << FormatAmount(c.toDouble());
            sum += c;
        }
        QCOMPARE(got, shares);
        QCOMPARE(sum, Currency::fromAmountText(vat));
        // A stored invoice's own figures carry no new shares until the rule runs again.
        t.keepStoredFigures();
        QVERIFY(t.lineVats().empty());
        t.setRebate(QString());
        t.setRebate(rebate);
        QCOMPARE(int(t.lineVats().size()), int(lines.size()));
    }

    // A form's widgets bound by name: what the user types runs the chain, and what followed is on
    // the screen; a box being typed into keeps its caret.
    void boundWidgets() {
        QWidget form;
        auto add = [&](auto* w, const char* name) {
            w->setParent(&form);
            w->setObjectName(QLatin1String(name));
            return w;
        };
        for (const char* name : {"Totallbl", "TotalPricelbl", "Digitlbl", "PPlbl", "TotalBuyinglbl", "Label9"})
            add(new QLabel, name);
        for (const char* name : {"Rebatetxt", "Tributetxt", "Paytxt", "Text2", "PPtxt", "Remtxt"}) add(new QLineEdit, name);
        for (const char* name : {"RebateChk", "TributeChk"}) add(new QCheckBox, name);
        auto* kinds = add(new QComboBox, "Paymenttxt");
        kinds->addItems({QStringLiteral("نقدي"), QStringLiteral("آجل"), QStringLiteral("دفع إلكتروني")});
        auto* frame = add(new QFrame, "Frame1");
        InvoiceTotals totals;
        InvoiceTotalsBinding binding(&form, totals);
        totals.resetForNewInvoice();
        binding.syncAll();
        form.show();
        QVERIFY(!frame->isEnabled());
        QVERIFY(form.findChild<QLabel*>(QStringLiteral("PPlbl"))->isHidden());

        totals.setGross(QStringLiteral("200.00"));
        totals.setFrame1Enabled(true);
        binding.sync();
        QVERIFY(frame->isEnabled());
        auto* rebate = form.findChild<QLineEdit*>(QStringLiteral("Rebatetxt"));
        rebate->setFocus();
        rebate->selectAll();
        QTest::keyClicks(rebate, QStringLiteral("10"));
        QCOMPARE(rebate->text(), QStringLiteral("10"));
        QCOMPARE(rebate->cursorPosition(), 2);
        QCOMPARE(form.findChild<QLabel*>(QStringLiteral("TotalPricelbl"))->text(), QStringLiteral("190.00"));
        QCOMPARE(form.findChild<QLabel*>(QStringLiteral("Digitlbl"))->text(), QStringLiteral("190.00"));
        QCOMPARE(form.findChild<QLineEdit*>(QStringLiteral("Paytxt"))->text(), QStringLiteral("190.00"));

        QTest::mouseClick(form.findChild<QCheckBox*>(QStringLiteral("RebateChk")), Qt::LeftButton);
        QCOMPARE(rebate->text(), QStringLiteral("0"));
        QCOMPARE(form.findChild<QLabel*>(QStringLiteral("TotalPricelbl"))->text(), QStringLiteral("200.00"));

        kinds->setCurrentIndex(int(PayKind::Credit));
        QVERIFY(!form.findChild<QLabel*>(QStringLiteral("PPlbl"))->isHidden());
        QCOMPARE(form.findChild<QLineEdit*>(QStringLiteral("Text2"))->text(), QStringLiteral("-200.00"));
        auto* paid = form.findChild<QLineEdit*>(QStringLiteral("Paytxt"));
        paid->setFocus();
        paid->selectAll();
        QTest::keyClicks(paid, QStringLiteral("1500"));
        QTest::keyClick(paid, Qt::Key_Return);
        QCOMPARE(paid->text(), QStringLiteral("1,500.00"));
        QCOMPARE(form.findChild<QLineEdit*>(QStringLiteral("Text2"))->text(), QStringLiteral("1,300.00"));

        totals.toggleBuyingTotal(true);
        binding.sync();
        QVERIFY(!form.findChild<QLabel*>(QStringLiteral("Label9"))->isHidden());
    }

    // The hidden payment panel's toggles.
    void paymentPanel() {
        InvoiceTotals t;
        t.ownerButton2_Click();
        QVERIFY(t.isOn(C::PaymentFrmVisible));
        QCOMPARE(t.text(C::ownerButton2), QStringLiteral(">"));
        t.ownerButton1_Click();
        QVERIFY(!t.isOn(C::PaymentFrmVisible));
        QCOMPARE(t.text(C::ownerButton2), QStringLiteral("<"));
    }
};

QTEST_MAIN(TestInvoiceTotals)
#include "test_invoice_totals.moc"
