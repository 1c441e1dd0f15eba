/*
 * Tests two modal number dialogs, one asking for a quantity and a price and one for a discount,
 * together with the text and number conversions behind them. A modal call blocks until its dialog
 * closes, so each dialog test first schedules its user actions with whileShown and only then makes
 * the call that opens the dialog. The actions go to the widget that holds the focus, through type
 * and press, and end with a button, Enter or the close box. Answers are read from the call's
 * return value and from the global session, which init resets so that one row can't affect the
 * next.
 */
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <stdexcept>

#include "CatalogueFixture.h"
#include "FailingDisks.h"
#include "TestPlatform.h"
#include "catalogue/ProductSearch.h"
#include "catalogue/RebateFrm.h"
#include "catalogue/SmallFrm.h"
#include "core/Forms.h"
#include "core/Session.h"

using namespace tirvex;
using tirvex::test::ScopedTestPlatform;
using tirvex::test::typeKeys;

namespace {

// Converts twips to pixels at 15 twips a pixel, rounding to the nearest: 7 gives 14 / 15 = 0, 8
// gives 15 / 15 = 1, and 1080 gives 72. It holds for values from zero up, as integer division cuts
// towards zero.
constexpr int px(int twips) { return (twips + 7) / 15; }

// Acts on the dialog T while its modal wait runs. Should the act stop early (a failed check) or
// leave the dialog open, the dialog is cancelled so that the wait ends and the test goes on.
template <class T>
void whileShown(std::function<void(T&)> act) {
    // A zero timer fires once an event loop runs, here the modal dialog's own loop, so whileShown
    // must be called before the call that opens the dialog. It returns at once, which is why act
    // is captured by copy; anything act itself captures by reference must live until the modal
    // call returns.
    QTimer::singleShot(0, [act] {
        T* dialog = forms().loaded<T>();
        if (!dialog) {
            QTest::qFail("the dialog is not open", __FILE__, __LINE__);
            return;
        }
        // The QTest check macros return from the function they stand in when they fail. This inner
        // lambda takes that return, so the clean-up below still runs and the modal wait can't
        // hang.
        [&] {
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            act(*dialog);
        }();
        // The dialog is looked up again, because the earlier pointer may be dangling once act has
        // closed it. A check that fails inside act therefore usually reports a second failure
        // here, as the dialog is still open.
        if (T* still = forms().loaded<T>()) {
            QTest::qFail("the act left the dialog open", __FILE__, __LINE__);
            still->Command2_Click();
        }
    });
}

// Keys as a user types them into whichever box holds the focus ("\b" is Backspace).
void type(const QString& keys) {
    // The focus is read at the moment of the call, so keys follow an earlier Tab. A failed check
    // here leaves only this helper; the calling test goes on.
    QWidget* target = QApplication::focusWidget();
    QVERIFY(target);
    typeKeys(target, keys);
}
// Sends one key to whatever holds the focus now. Callers wait for the first focus with
// QTRY_COMPARE before they use it.
void press(Qt::Key key) {
    QWidget* target = QApplication::focusWidget();
    QVERIFY(target);
    QTest::keyClick(target, key);
}

// A modal dialog of fixed size whose only window button is the close box.
void checkFixedModal(const NumberDialog& d, const QString& title, const QSize& size) {
    QCOMPARE(d.windowTitle(), title);
    QCOMPARE(d.size(), size);
    // Equal minimum and maximum sizes are what stop the user from resizing the window.
    QCOMPARE(d.minimumSize(), d.maximumSize());
    QVERIFY(d.isModal());
    QVERIFY(d.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!d.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!d.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
}

// Ends the dialog the way a row names it.
template <class T>
void finish(T& dialog, const QString& how) {
    // Enter goes to the focused widget, so this way also tests that the key reaches OK from a text
    // box. The two buttons are clicked directly, wherever the focus is.
    if (how == u"enter") {
        press(Qt::Key_Return);
    } else if (how == u"ok") {
        QTest::mouseClick(dialog.Command1, Qt::LeftButton);
    } else if (how == u"cancel") {
        QTest::mouseClick(dialog.Command2, Qt::LeftButton);
    } else if (how == u"close box") {
        dialog.close();
    } else {
        // An unknown word in a data row fails by name instead of leaving the dialog to be
        // cancelled without a reason.
        QFAIL(qPrintable(how));
    }
}

}  // namespace

class TestNumberBoxes : public QObject {
    Q_OBJECT
    std::unique_ptr<ScopedTestPlatform> platform;

    test::TestPlatform& shown() { return **platform; }

private slots:
    // The session is global and carries quantity, price and discount from one dialog to the next,
    // so it is reset before each test function and each data row.
    void init() {
        session().resetValues();
        platform = std::make_unique<ScopedTestPlatform>();
    }
    // Forms are unloaded before the platform they may still use is dropped.
    void cleanup() {
        test::unloadAllForms();
        platform.reset();
    }

    // Rows for a lenient reader: it takes the longest number at the start of the text, skips
    // blanks even between digits, and gives 0 where no number starts. So " 1 2 .\t5" reads as
    // 12.5, while "1.2.3" stops at the second point with 1.2.
    void leadingNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("decimal") << "12.5" << 12.5;
        QTest::newRow("second point ends it") << "1.2.3" << 1.2;
        QTest::newRow("trailing point") << "2." << 2.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("lone point") << "." << 0.0;
        QTest::newRow("points only") << ".." << 0.0;
        QTest::newRow("leading point") << ".5" << 0.5;
        QTest::newRow("blanks skipped") << " 1 2 .\t5" << 12.5;
        QTest::newRow("letter ends it") << "7x9" << 7.0;
        QTest::newRow("comma ends it") << "1,5" << 1.0;
        QTest::newRow("no exponent") << "1e3" << 1.0;
        QTest::newRow("letter first") << "abc" << 0.0;
        QTest::newRow("a sign starts no number") << "-5" << 0.0;
        QTest::newRow("Arabic-Indic digits are no number") << "٣" << 0.0;
        QTest::newRow("leading zeros") << "007" << 7.0;
        // This is 1e-401, below the smallest double of about 4.9e-324. It becomes 0 without an
        // error, unlike a number that is too large.
        QTest::newRow("too small to hold") << "0." + QString(400, u'0') + "1" << 0.0;
    }
    void leadingNumber() {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(LeadingNumber(text), value);
    }

    // A 1 followed by 400 zeros is past the largest double, about 1.8e308, and is thrown as an
    // overflow rather than returned as infinity. The second text shows that a fraction after it
    // changes nothing.
    void leadingNumberBeyondADouble() {
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, LeadingNumber("1" + QString(400, u'0')));
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, LeadingNumber("1" + QString(400, u'0') + ".5"));
    }

    // Rows for the strict reader of prices, which refuses the whole text where LeadingNumber would
    // take its start. A currency is held as whole units of a ten-thousandth, so 12.5 is 125000
    // units. Commas may group the whole part, but not come first or stand in the fraction.
    void currencyFromText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("units");
        QTest::addColumn<QString>("error");
        const QString mismatch = kPriceNotANumberText;
        const QString overflow = kPriceTooLargeText;
        QTest::newRow("decimal") << "12.5" << true << qint64(125000) << "";
        QTest::newRow("zero") << "0" << true << qint64(0) << "";
        QTest::newRow("trailing point") << "2." << true << qint64(20000) << "";
        QTest::newRow("leading point") << ".5" << true << qint64(5000) << "";
        QTest::newRow("grouped") << "1,234.5" << true << qint64(12345000) << "";
        QTest::newRow("blanks around") << " 7 " << true << qint64(70000) << "";
        // 0.00005 is half a unit and rounds up to 1, while 1.23454 is 12345.4 units and rounds
        // down to 12345.
        QTest::newRow("fifth decimal half rounds up") << "0.00005" << true << qint64(1) << "";
        QTest::newRow("fifth decimal below half") << "1.23454" << true << qint64(12345) << "";
        // The largest qint64 in units, so this is the upper limit of a price.
        QTest::newRow("largest") << "922337203685477.5807" << true << qint64(9223372036854775807LL) << "";
        QTest::newRow("empty") << "" << false << qint64(0) << mismatch;
        QTest::newRow("lone point") << "." << false << qint64(0) << mismatch;
        QTest::newRow("two points") << "1.2.3" << false << qint64(0) << mismatch;
        QTest::newRow("adjacent points") << "1..2" << false << qint64(0) << mismatch;
        QTest::newRow("minus") << "-5" << false << qint64(0) << mismatch;
        QTest::newRow("letters") << "12a" << false << qint64(0) << mismatch;
        QTest::newRow("blank inside") << "1 2" << false << qint64(0) << mismatch;
        QTest::newRow("comma in the fraction") << "1.2,5" << false << qint64(0) << mismatch;
        QTest::newRow("comma first") << ",5" << false << qint64(0) << mismatch;
        QTest::newRow("just above the largest") << "922337203685477.5808" << false << qint64(0) << overflow;
        // The fifth decimal makes 5807.5 units of the fraction, which rounds up to 5808 and passes
        // the limit. The range therefore has to be checked after rounding.
        QTest::newRow("rounding past the largest") << "922337203685477.58075" << false << qint64(0) << overflow;
        QTest::newRow("too many digits") << QString(30, u'9') << false << qint64(0) << overflow;
    }
    // The reason is compared only when no value comes back; for a good text the rows say nothing
    // about it.
    void currencyFromText() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qint64, units);
        QFETCH(QString, error);
        QString why;
        const std::optional<Currency> value = CurrencyFromText(text, &why);
        QCOMPARE(value.has_value(), ok);
        if (ok) QCOMPARE(value->units(), units);
        else QCOMPARE(why, error);
    }

    // Both forms drop trailing zeros and use no grouping: 125000 units become "12.5" and 12345678
    // become "1234.5678". A very large double switches to an exponent with a capital E and a sign.
    void textForms() {
        QCOMPARE(DoubleText(1), QStringLiteral("1"));
        QCOMPARE(DoubleText(0), QStringLiteral("0"));
        QCOMPARE(DoubleText(12.5), QStringLiteral("12.5"));
        QCOMPARE(DoubleText(0.1), QStringLiteral("0.1"));
        QCOMPARE(DoubleText(1e20), QStringLiteral("1E+20"));
        QCOMPARE(plainNumberText(Currency()), QStringLiteral("0"));
        QCOMPARE(plainNumberText(Currency::fromUnits(125000)), QStringLiteral("12.5"));
        QCOMPARE(plainNumberText(Currency::fromUnits(12345678)), QStringLiteral("1234.5678"));
        QCOMPARE(plainNumberText(Currency::fromUnits(70000)), QStringLiteral("7"));
    }

    // Each control where the design places it, with its text.
    void controls_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("place");
        // Left, top, width and height are given in twips and turned into pixels here: 1080, 240,
        // 2535, 255 becomes a rectangle at 72, 16 of 169 by 17. The name must equal the widget's
        // object name, since the test finds it that way.
        auto row = [](const char* dialog, const char* name, const QString& text, int l, int t, int w, int h) {
            QTest::addRow("%s.%s", dialog, name) << dialog << name << text << QRect(px(l), px(t), px(w), px(h));
        };
        row("SmallFrm", "Label1", QStringLiteral("العدد :"), 1080, 240, 2535, 255);
        row("SmallFrm", "Notxt", QStringLiteral("1"), 120, 480, 3495, 285);
        row("SmallFrm", "Label2", QStringLiteral("السعر :"), 1080, 840, 2535, 255);
        row("SmallFrm", "Pricetxt", QStringLiteral("0"), 120, 1080, 3495, 285);
        row("SmallFrm", "Command1", QStringLiteral("موافق"), 1920, 1560, 1215, 375);
        row("SmallFrm", "Command2", QStringLiteral("إلغاء"), 600, 1560, 1215, 375);
        row("RebateFrm", "Label1", QStringLiteral("الخصم :"), 1080, 240, 2535, 255);
        row("RebateFrm", "Notxt", QStringLiteral("1"), 120, 480, 3495, 285);
        row("RebateFrm", "Command1", QStringLiteral("موافق"), 1920, 960, 1215, 375);
        row("RebateFrm", "Command2", QStringLiteral("إلغاء"), 600, 960, 1215, 375);
    }
    void controls() {
        QFETCH(QString, dialog);
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QRect, place);
        // The quantity box of SmallFrm is filled from the session, so the value has to be there
        // before the form is created. RebateFrm shows its "1" without it.
        session().SmallFrmQty = 1;
        QWidget* form = dialog == u"SmallFrm" ? static_cast<QWidget*>(&forms().form<SmallFrm>())
                                              : static_cast<QWidget*>(&forms().form<RebateFrm>());
        QWidget* control = form->findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(control->geometry(), place);
        // Guards against a control that sits at its designed place but is cut off by the edge of
        // the form.
        QVERIFY(form->rect().contains(control->geometry()));
        if (auto* label = qobject_cast<QLabel*>(control)) {
            QCOMPARE(label->text(), text);
            // In a right-to-left layout Qt mirrors AlignRight to the left edge. AlignAbsolute
            // switches the mirroring off, so both flags are needed for text that really stands on
            // the right.
            QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight | Qt::AlignAbsolute);
            QCOMPARE(label->layoutDirection(), Qt::RightToLeft);
            QCOMPARE(label->font().family(), QStringLiteral("Tahoma"));
        } else if (auto* box = qobject_cast<QLineEdit*>(control)) {
            QCOMPARE(box->text(), text);
            QCOMPARE(box->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight | Qt::AlignAbsolute);
            QCOMPARE(box->font().family(), QStringLiteral("Verdana"));
            QCOMPARE(box->font().pointSizeF(), 8.25);
            QCOMPARE(box->palette().color(QPalette::Base), QColor(Qt::white));
        } else {
            auto* button = qobject_cast<QPushButton*>(control);
            QVERIFY(button);
            QCOMPARE(button->text(), text);
            QCOMPARE(button->layoutDirection(), Qt::RightToLeft);
            // Only OK is the default button, the one a dialog presses when Enter is hit in a text
            // box.
            QCOMPARE(button->isDefault(), name == u"Command1");
        }
    }

    void smallFrmWindow() {
        // These checks run later, inside askPieces at the end of the test, and not at this point.
        whileShown<SmallFrm>([this](SmallFrm& d) {
            checkFixedModal(d, QStringLiteral("أدخل عدد القطع"), QSize(px(3720), px(1995)));
            QCOMPARE(d.layoutDirection(), Qt::RightToLeft);
            QCOMPARE(d.font().family(), QStringLiteral("Tahoma"));
            QCOMPARE(d.font().pointSizeF(), 8.25);

            // Opened by the offers form: "1", in the box that holds the focus, all selected.
            QCOMPARE(d.Notxt->text(), QStringLiteral("1"));
            // A window gets its focus some time after it is shown, so this check waits and
            // retries. The checks after a Tab need no wait, as the key is handled before press
            // returns.
            QTRY_COMPARE(QApplication::focusWidget(), d.Notxt);
            QCOMPARE(d.Notxt->selectedText(), QStringLiteral("1"));
            // Tab order: quantity, price (entered with its text selected), OK, cancel, round again.
            press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), d.Pricetxt);
            QCOMPARE(d.Pricetxt->selectedText(), QStringLiteral("0"));
            press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), d.Command1);
            press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), d.Command2);
            press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), d.Notxt);

            // No key is bound to cancel.
            type(QStringLiteral("5"));
            // QDialog by default rejects on Escape, so the dialog has to hold that key back to
            // stay open.
            press(Qt::Key_Escape);
            QVERIFY(d.isVisible());
            QVERIFY(forms().loaded<SmallFrm>());
            QTest::mouseClick(d.Command2, Qt::LeftButton);
        });
        // The "5" typed above is dropped by the cancel, and the answer is 1 again.
        QCOMPARE(SmallFrm::askPieces(), 1.0);
        QVERIFY(!forms().loaded<SmallFrm>());
        QVERIFY(shown().messages.isEmpty());
    }

    void smallFrmAnswers_data() {
        QTest::addColumn<QString>("quantityKeys");  // typed over the selected quantity
        QTest::addColumn<QString>("priceKeys");     // typed over the selected price, after Tab
        QTest::addColumn<QString>("how");
        QTest::addColumn<double>("pieces");
        QTest::addColumn<qint64>("priceUnits");
        // Cancel and the close box both answer 1 and leave the price alone, whatever was typed. OK
        // reads the quantity leniently, so an empty box gives 0 and "1.2.3" gives 1.2.
        QTest::newRow("cancel returns 1") << "" << "" << "cancel" << 1.0 << qint64(0);
        QTest::newRow("cancel drops what was typed") << "7" << "3" << "cancel" << 1.0 << qint64(0);
        QTest::newRow("close box acts as cancel") << "7" << "3" << "close box" << 1.0 << qint64(0);
        QTest::newRow("typed, Enter") << "3" << "12.50" << "enter" << 3.0 << qint64(125000);
        QTest::newRow("typed, OK clicked") << "12.5" << "0.75" << "ok" << 12.5 << qint64(7500);
        QTest::newRow("OK without typing") << "" << "" << "ok" << 1.0 << qint64(0);
        // The quantity is selected when the dialog opens, so one Backspace empties the box.
        QTest::newRow("empty quantity gives 0") << "\b" << "" << "ok" << 0.0 << qint64(0);
        QTest::newRow("2. gives 2") << "2." << "" << "enter" << 2.0 << qint64(0);
        QTest::newRow("1.2.3 gives 1.2") << "1.2.3" << "" << "enter" << 1.2 << qint64(0);
        QTest::newRow("lone point gives 0") << "." << "" << "enter" << 0.0 << qint64(0);
        QTest::newRow("price with a trailing point") << "4" << "9." << "enter" << 4.0 << qint64(90000);
    }
    // The quantity comes back twice, as the return value and in the session, and the two must
    // agree. The price is found only in the session.
    void smallFrmAnswers() {
        QFETCH(QString, quantityKeys);
        QFETCH(QString, priceKeys);
        QFETCH(QString, how);
        QFETCH(double, pieces);
        QFETCH(qint64, priceUnits);
        whileShown<SmallFrm>([&](SmallFrm& d) {
            QTRY_COMPARE(QApplication::focusWidget(), d.Notxt);
            // With no keys for a box the test types nothing, which leaves the selected default as
            // the answer.
            if (!quantityKeys.isEmpty()) type(quantityKeys);
            press(Qt::Key_Tab);
            if (!priceKeys.isEmpty()) type(priceKeys);
            finish(d, how);
        });
        QCOMPARE(SmallFrm::askPieces(), pieces);
        QCOMPARE(session().SmallFrmQty, pieces);
        QCOMPARE(session().SmallFrmPrice.units(), priceUnits);
        QVERIFY(!forms().loaded<SmallFrm>());
        QVERIFY(shown().messages.isEmpty());
    }

    // The price lives in the session, so a dialog opens with the price last accepted. Each round
    // records what the box shows on opening, before it types a new price.
    void smallFrmKeepsPriceUntilNextOk() {
        QStringList priceShown;
        auto openWith = [&](const QString& price, const QString& how) {
            whileShown<SmallFrm>([&](SmallFrm& d) {
                priceShown << d.Pricetxt->text();
                QTRY_COMPARE(QApplication::focusWidget(), d.Notxt);
                press(Qt::Key_Tab);
                type(price);
                finish(d, how);
            });
            SmallFrm::askPieces();
        };
        openWith(QStringLiteral("7.250"), QStringLiteral("enter"));
        openWith(QStringLiteral("9"), QStringLiteral("cancel"));
        openWith(QStringLiteral("8"), QStringLiteral("close box"));
        // The comma is dropped by the key filter and the box holds "15", so the price becomes 15
        // and not 1.5.
        openWith(QStringLiteral("1,5"), QStringLiteral("ok"));  // "," cannot be typed
        // Opens once more only to record the price left by the OK before it; its own "3" is
        // cancelled.
        openWith(QStringLiteral("3"), QStringLiteral("cancel"));
        // The first opening shows 0. "7.250" is accepted and shown as 7.25 three times, as the
        // cancelled 9 and the closed 8 change nothing, and then the 15 appears.
        QCOMPARE(priceShown, QStringList({"0", "7.25", "7.25", "7.25", "15"}));
        QCOMPARE(session().SmallFrmPrice.units(), 150000);
    }

    void smallFrmRefusesABadPrice_data() {
        QTest::addColumn<QString>("priceKeys");
        QTest::addColumn<QString>("description");
        QTest::newRow("empty") << "\b" << kPriceNotANumberText;
        QTest::newRow("lone point") << "." << kPriceNotANumberText;
        QTest::newRow("two points") << "1.2.3" << kPriceNotANumberText;
        // Backspace empties the box and the letters never reach it, so this is refused as an empty
        // price.
        QTest::newRow("letters typed, none taken") << "\babc" << kPriceNotANumberText;
        // 9999999999999999 is above 922337203685477.5807, the largest price, so it has a message
        // of its own.
        QTest::newRow("16 digits") << QString(16, u'9') << kPriceTooLargeText;
    }
    void smallFrmRefusesABadPrice() {
        QFETCH(QString, priceKeys);
        QFETCH(QString, description);
        // Set before the dialog opens, because the price box is filled from it: 35000 units show
        // as "3.5". It is also the value that must survive the refusal.
        session().SmallFrmPrice = Currency::fromUnits(35000);
        whileShown<SmallFrm>([&](SmallFrm& d) {
            QCOMPARE(d.Pricetxt->text(), QStringLiteral("3.5"));
            QTRY_COMPARE(QApplication::focusWidget(), d.Notxt);
            type(QStringLiteral("4"));
            press(Qt::Key_Tab);
            type(priceKeys);
            press(Qt::Key_Return);

            // Exactly one message: the refused price is reported once, and the accepted quantity
            // raises none.
            QCOMPARE(shown().messages.size(), 1);
            QCOMPARE(shown().last().text, description);
            QVERIFY2(test::isOurWords(description), qPrintable(description));
            QCOMPARE(shown().last().title, QStringLiteral("Tirvana - Tirvex"));
            QCOMPARE(shown().last().icon, MsgIcon::Critical);
            // The dialog stays, with what was typed; the quantity is already taken.
            QVERIFY(d.isVisible());
            QCOMPARE(forms().loaded<SmallFrm>(), &d);
            QCOMPARE(d.Notxt->text(), QStringLiteral("4"));
            QCOMPARE(session().SmallFrmQty, 4.0);
            QCOMPARE(session().SmallFrmPrice.units(), 35000);
            QTest::mouseClick(d.Command2, Qt::LeftButton);
        });
        // OK had stored the quantity before it refused the price, and cancel doesn't undo that. So
        // the answer is 4 here and not the 1 of a plain cancel, while the price stays at 3.5.
        QCOMPARE(SmallFrm::askPieces(), 4.0);
        QCOMPARE(session().SmallFrmPrice.units(), 35000);
    }

    void smallFrmShowsTheCallersQuantity() {
        // A caller may start from another number; the box shows its plain text form.
        session().SmallFrmQty = 2.5;
        // Creates the form ahead of the modal call, so a caller can set its title; show below then
        // uses the same loaded form.
        forms().form<SmallFrm>().setWindowTitle(QStringLiteral("عدد"));
        whileShown<SmallFrm>([](SmallFrm& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("عدد"));
            QCOMPARE(d.Notxt->text(), QStringLiteral("2.5"));
            QTest::mouseClick(d.Command1, Qt::LeftButton);
        });
        // Opened through show and not through askPieces, whose question starts from 1, so that the
        // caller's 2.5 is what the box gets.
        forms().show<SmallFrm>(ShowMode::Modal);
        QCOMPARE(session().SmallFrmQty, 2.5);
    }

    void rebateFrmWindow() {
        // The same window rules as for the quantity dialog, but with one box, so three Tabs lead
        // round to the start again.
        whileShown<RebateFrm>([](RebateFrm& d) {
            checkFixedModal(d, QStringLiteral("Rebate amount"), QSize(px(3765), px(1500)));
            QCOMPARE(d.font().family(), QStringLiteral("Tahoma"));
            QTRY_COMPARE(QApplication::focusWidget(), d.Notxt);
            QCOMPARE(d.Notxt->selectedText(), QStringLiteral("1"));
            press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), d.Command1);
            press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), d.Command2);
            press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), d.Notxt);
            press(Qt::Key_Escape);
            QVERIFY(d.isVisible());
            QTest::mouseClick(d.Command2, Qt::LeftButton);
        });
        // A cancelled discount answers 0, whereas a cancelled quantity answers 1.
        QCOMPARE(RebateFrm::askDiscount(), 0.0);
    }

    void rebateFrmAnswers_data() {
        QTest::addColumn<QString>("keys");  // typed over the selected "1"
        QTest::addColumn<QString>("how");
        QTest::addColumn<double>("discount");
        // The box offers "1" as its start value, so OK without typing gives a discount of 1 and
        // not 0. Only cancel, the close box or an emptied box give 0.
        QTest::newRow("OK without typing gives 1") << "" << "ok" << 1.0;
        QTest::newRow("Enter without typing gives 1") << "" << "enter" << 1.0;
        QTest::newRow("cancel gives 0") << "" << "cancel" << 0.0;
        QTest::newRow("cancel drops what was typed") << "15" << "cancel" << 0.0;
        QTest::newRow("close box gives 0") << "15" << "close box" << 0.0;
        QTest::newRow("typed, Enter") << "15.5" << "enter" << 15.5;
        QTest::newRow("empty gives 0") << "\b" << "ok" << 0.0;
        QTest::newRow("second point ends it") << "2.5.1" << "enter" << 2.5;
    }
    void rebateFrmAnswers() {
        QFETCH(QString, keys);
        QFETCH(QString, how);
        QFETCH(double, discount);
        session().RebateFrmValue = 42;  // a left-over of an earlier question
        // Starts at -1, a value the dialog doesn't give, so the check after the call also fails if
        // the dialog never opened.
        double atOpening = -1;
        whileShown<RebateFrm>([&](RebateFrm& d) {
            // By the time the dialog is shown, the left-over 42 must be gone. Otherwise a cancel,
            // which stores nothing typed, could hand back the earlier answer.
            atOpening = session().RebateFrmValue;
            QCOMPARE(d.Notxt->text(), QStringLiteral("1"));
            QTRY_COMPARE(QApplication::focusWidget(), d.Notxt);
            if (!keys.isEmpty()) type(keys);
            finish(d, how);
        });
        QCOMPARE(RebateFrm::askDiscount(), discount);
        QCOMPARE(atOpening, 0.0);
        QVERIFY(!forms().loaded<RebateFrm>());
        QVERIFY(shown().messages.isEmpty());
    }

    void rebateFrmRefusesANumberBeyondADouble() {
        whileShown<RebateFrm>([this](RebateFrm& d) {
            QTRY_COMPARE(QApplication::focusWidget(), d.Notxt);
            // 400 nines pass the key filter, since each is a digit, and are only found too large
            // when OK reads them as a double. The dialog reports it, stays open and leaves the
            // stored discount at 0.
            type(QString(400, u'9'));
            press(Qt::Key_Return);
            QCOMPARE(shown().texts(), QStringList{kNumberTooLargeText});
            QCOMPARE(shown().last().icon, MsgIcon::Critical);
            QVERIFY(d.isVisible());
            QCOMPARE(session().RebateFrmValue, 0.0);
            QTest::mouseClick(d.Command2, Qt::LeftButton);
        });
        QCOMPARE(RebateFrm::askDiscount(), 0.0);
    }

    // Only Backspace, "." and the digits 0 to 9 reach a box.
    void keyFilter_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("box");
        QTest::newRow("SmallFrm.Notxt") << "SmallFrm" << "Notxt";
        QTest::newRow("SmallFrm.Pricetxt") << "SmallFrm" << "Pricetxt";
        QTest::newRow("RebateFrm.Notxt") << "RebateFrm" << "Notxt";
    }
    // Every row types the same mixed text. Of "a-5+,.٣x 2e/9" the characters 5, point, ٣, 2 and 9
    // get through, and ٣ is entered as 3, which gives "5.329". Two Backspaces then leave "5.3".
    void keyFilter() {
        QFETCH(QString, dialog);
        QFETCH(QString, box);
        QString seen;
        // Generic, so one body serves both dialog types; each provides the Notxt and Command2 used
        // here.
        auto act = [&](auto& d) {
            auto* target = d.template findChild<QLineEdit*>(box);
            QVERIFY(target);
            QTRY_COMPARE(QApplication::focusWidget(), d.Notxt);
            // A dialog opens with the focus in Notxt, and Pricetxt is one Tab further. Arriving by
            // Tab also selects the old text, so the first key replaces it.
            if (target != d.Notxt) press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), target);
            type(QStringLiteral("a-5+,.٣x 2e/9"));
            seen = target->text();
            type(QStringLiteral("\b\b"));
            seen += u'|' + target->text();
            QTest::mouseClick(d.Command2, Qt::LeftButton);
        };
        if (dialog == u"SmallFrm") {
            whileShown<SmallFrm>(act);
            SmallFrm::askPieces();
        } else {
            whileShown<RebateFrm>(act);
            RebateFrm::askDiscount();
        }
        // Compared after the dialog has closed. If act stops early, seen is still empty or
        // incomplete and this fails as well.
        QCOMPARE(seen, QStringLiteral("5.329|5.3"));
    }

    // A paste goes through the key filter whole: a text the keys could not have typed is refused
    // and the box keeps what it held ("-5a٣.x" is not "53."); one they could goes in.
    void pasteFollowsTheKeyFilter_data() { keyFilter_data(); }
    void pasteFollowsTheKeyFilter() {
        QFETCH(QString, dialog);
        QFETCH(QString, box);
        QString seen;
        auto act = [&](auto& d) {
            auto* target = d.template findChild<QLineEdit*>(box);
            QVERIFY(target);
            QTRY_COMPARE(QApplication::focusWidget(), d.Notxt);
            if (target != d.Notxt) press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), target);
            // Remembered before the paste, because the boxes start with different texts: "1" in
            // the quantity and discount boxes, "0" in the price box.
            const QString held = target->text();
            // With everything selected, an accepted paste would replace the whole text, so an
            // unchanged box means that the paste was refused and the selection not deleted.
            target->selectAll();
            QApplication::clipboard()->setText(QStringLiteral("-5a٣.x"));
            QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
            seen = target->text() == held ? QStringLiteral("kept") : target->text();
            // Selected again so that the second paste replaces the old text instead of being added
            // to it. "٣.5" holds only characters the keys allow and goes in as "3.5".
            target->selectAll();
            QApplication::clipboard()->setText(QStringLiteral("٣.5"));
            QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
            seen += u'|' + target->text();
            QTest::mouseClick(d.Command2, Qt::LeftButton);
        };
        if (dialog == u"SmallFrm") {
            whileShown<SmallFrm>(act);
            SmallFrm::askPieces();
        } else {
            whileShown<RebateFrm>(act);
            RebateFrm::askDiscount();
        }
        QCOMPARE(seen, QStringLiteral("kept|3.5"));
    }
};

// QTEST_MAIN supplies the application object before the slots run, which the widgets, the focus
// and the clipboard need. The moc file is included below because the class with Q_OBJECT is
// defined in this source file and not in a header.
QTEST_MAIN(TestNumberBoxes)
#include "test_number_boxes.moc"
