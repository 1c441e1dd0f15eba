/*
 * Tests the alert popups at two levels: the tick-driven state machine on its own, and the real
 * window that wraps it. Time is simulated by calling the tick or the timer handler directly, so
 * durations are checked as exact tick counts rather than waited for. Positions are in twips, 15 to
 * a pixel, while window geometry and canvases are in pixels. Windows claim a place in a bit mask
 * held by the session, so the mask is reset before a test and must be back to zero once its
 * windows are deleted. The last tests sample painted pixels.
 */
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include "controls/AlertTicker.h"
#include "controls/frmAlertWindow.h"
#include "core/Session.h"

using namespace tirvex;

namespace {

// Runs ticks until `done` holds; returns how many were needed (or -1 past the limit).
template <class Done>
int ticksUntil(AlertTicker& t, Done done, int limit = 100000) {
    // The tick comes before the check, so a condition that already holds still costs one tick and
    // the smallest result is 1. Predicates may ignore the effects and read the ticker itself,
    // which by then shows the state after that tick.
    for (int n = 1; n <= limit; ++n) {
        if (done(t.tick())) return n;
    }
    return -1;
}

// Gives -1 if no close effect ever comes, which is why callers compare with an exact count or
// require a positive one.
int closeTicks(AlertTicker& t) {
    return ticksUntil(t, [](const AlertTicker::Effects& e) { return e.close; });
}

// The available geometry leaves out areas reserved by the desktop, such as a taskbar, so expected
// positions depend on the machine running the tests.
QRect workArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }
// Uses y plus height because QRect::bottom() is one pixel less. An area from 0 with height 1040
// gives 15600 twips.
int workBottomTwips() { return (workArea().y() + workArea().height()) * 15; }

// Ticks a window until it closes; true when it is gone.
bool tickToClose(QPointer<frmAlertWindow> w, int limit = 100000) {
    for (int n = 0; n < limit && w; ++n) {
        // Read before the tick, since afterwards the pointer may be null. Being hidden counts as
        // closed just when the rest time had already run out.
        const bool leaving = w->ticker().ticksLeft() <= 0;
        w->Timer1_Timer();
        if (leaving && w && !w->isVisible()) break;
    }
    // No event loop runs between ticks, so pending deferred deletions have to be delivered by hand
    // before the QPointer can become null. If the limit is reached first, the window still exists
    // and the result is false.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return w.isNull();
}

}  // namespace

// Qt Test runs the private slots as tests; a slot ending in _data supplies the rows for the slot
// it is named after.
class TestAlertWindow : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and data row, so place numbers such as 1 and 2 can be
    // expected literally.
    void init() { session().AlertSlots = 0; }
    void cleanup() {
        // The list is returned by value, so deleting windows does not disturb the loop. The check
        // that follows proves that destruction alone gives places back, even for windows that
        // never finished their life.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmAlertWindow*>(w)) delete w;
        QCOMPARE(session().AlertSlots, 0u);
    }

    // Place n is bit n-1 and the lowest clear bit wins. For 11 (binary 1011) places 1, 2 and 4 are
    // taken, so place 3 is given and the mask becomes 15.
    void slotAllocation_data() {
        QTest::addColumn<unsigned>("taken");
        QTest::addColumn<int>("place");
        QTest::addColumn<unsigned>("after");
        QTest::newRow("none taken") << 0u << 1 << 1u;
        QTest::newRow("first taken") << 1u << 2 << 3u;
        QTest::newRow("place 1 freed, 2 and 3 taken") << 6u << 1 << 7u;
        QTest::newRow("gap at 3") << 11u << 3 << 15u;
        QTest::newRow("only 7 free") << 63u << 7 << 127u;
        QTest::newRow("all seven taken") << 127u << 8 << 127u;
    }
    void slotAllocation() {
        QFETCH(unsigned, taken);
        QFETCH(int, place);
        QFETCH(unsigned, after);
        unsigned mask = taken;
        QCOMPARE(AllocateAlertSlot(mask), place);
        QCOMPARE(mask, after);
        FreeAlertSlot(mask, place);
        // Freeing restores the starting mask. Place 8 has no bit, so with 127 both the allocation
        // and the release leave the mask as it was.
        QCOMPARE(mask, place == 8 ? taken : (taken & ~(1u << (place - 1))));
    }

    void slideRise_data() {
        QTest::addColumn<int>("place");
        QTest::addColumn<int>("rise");  // ticks to reach the place
        QTest::newRow("place 1: 50 twips a tick over 2000") << 1 << 40;
        QTest::newRow("place 2: 100 twips a tick over 4000") << 2 << 40;
        QTest::newRow("place 3: 100 twips a tick over 6000") << 3 << 60;
    }
    void slideRise() {
        QFETCH(int, place);
        QFETCH(int, rise);
        AlertTicker t;
        t.open(20000, 20000);
        t.setPlace(place);
        t.setDisplay(4);
        t.start(false);
        // The rest time must not run during the rise: 4 seconds stay at 400 ticks until the tick
        // after the last step. That arrival tick raises the window to topmost and already uses
        // one, leaving 399.
        for (int n = 1; n <= rise; ++n) {
            const AlertTicker::Effects e = t.tick();
            QVERIFY(!e.topmost);
            QCOMPARE(t.ticksLeft(), 400);
        }
        QCOMPARE(t.top, 20000 - 2000 * place);
        const AlertTicker::Effects arrival = t.tick();
        QCOMPARE(arrival.topmost, std::optional<bool>(true));
        QVERIFY(t.arrived());
        QCOMPARE(t.ticksLeft(), 399);
    }

    void slideWholeLife() {
        // 40 ticks up, 400 at rest (from the arrival tick on), 41 steps down from 7000 to past the
        // screen's 9000 twips, then the close.
        AlertTicker t;
        t.open(9000, 9000);
        t.setPlace(1);
        t.setDisplay(4);
        t.start(false);
        int leaveAt = -1, n = 0;
        for (; n < 100000; ++n) {
            const AlertTicker::Effects e = t.tick();
            if (e.topmost == std::optional<bool>(false)) leaveAt = n + 1;
            if (e.close) break;
        }
        // Rest covers ticks 41 to 440. Tick 441 drops topmost and takes the first step down; 41
        // steps of 50 lead from 7000 to 9050, past the edge, and the close comes on tick 482.
        QCOMPARE(leaveAt, 441);
        QCOMPARE(n + 1, 440 + 41 + 1);
    }

    void stackStopsAtScreenTop() {
        AlertTicker t;
        t.open(3000, 3000);
        t.setPlace(2);
        t.setDisplay(1);
        t.start(false);
        ticksUntil(t, [](const AlertTicker::Effects& e) { return e.topmost.has_value(); });
        // Place 2 would need 3000 - 4000 = -1000, so the target is negative but the window stops
        // at 0. It must still count as arrived there, or the rest time would never begin.
        QCOMPARE(t.top, 0);
        QVERIFY(t.target() < 0);
    }

    void fadeDurations() {
        AlertTicker t;
        t.open(9000, 9000);
        t.setPlace(1);
        t.setDisplay(4);
        // A fading popup starts at its final position, fully transparent and already topmost, so
        // nothing is left to do on arrival.
        const AlertTicker::Effects first = t.start(true);
        QCOMPARE(first.transparency, std::optional<int>(100));
        QCOMPARE(first.topmost, std::optional<bool>(true));
        QCOMPARE(t.top, 7000);
        // Each count continues from where the previous one stopped. Going from 100 to 0 in 50
        // ticks means 2 percent a tick, and the close effect comes on the second tick after full
        // transparency returns.
        const int appear = ticksUntil(t, [&](const AlertTicker::Effects&) { return t.transparency() == 0; });
        QCOMPARE(appear, 50);
        const int rest = ticksUntil(t, [&](const AlertTicker::Effects&) { return t.ticksLeft() == 0; });
        QCOMPARE(rest, 400);
        const int vanish = ticksUntil(t, [&](const AlertTicker::Effects&) { return t.transparency() == 100; });
        QCOMPARE(vanish, 50);
        QCOMPARE(closeTicks(t), 2);
        QCOMPARE(t.top, 7000);
    }

    void heldAndClosedByCode_data() {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("clickCloses");
        QTest::newRow("0 s: until clicked") << 0 << true;
        QTest::newRow("-1 s: until code closes") << -1 << false;
    }
    void heldAndClosedByCode() {
        QFETCH(int, seconds);
        QFETCH(bool, clickCloses);
        for (bool fade : {false, true}) {
            AlertTicker t;
            t.open(9000, 9000);
            t.setPlace(1);
            t.setDisplay(seconds);
            t.start(fade);
            // 5000 ticks are far beyond the rise or fade-in, so the popup is really being held.
            // The hold shows as a remaining count that stays at 1; a click brings it to 0 for 0
            // seconds but not for -1, while closeSoon() ends both.
            for (int n = 0; n < 5000; ++n) QVERIFY(!t.tick().close);
            QCOMPARE(t.ticksLeft(), 1);
            t.click();
            QCOMPARE(t.ticksLeft(), clickCloses ? 0 : 1);
            t.closeSoon();
            QVERIFY(closeTicks(t) > 0);
        }
    }

    void clickEndsRestAtOnce() {
        AlertTicker t;
        t.open(9000, 9000);
        t.setPlace(1);
        t.setDisplay(4);
        t.start(false);
        for (int n = 0; n < 100; ++n) t.tick();
        // 40 ticks of rise and 60 at rest leave 340, so the click hits a popup that is resting
        // with time to spare. The very next tick drops topmost and moves one step of 50 down.
        QVERIFY(t.ticksLeft() > 300);
        t.click();
        QCOMPARE(t.ticksLeft(), 0);
        const AlertTicker::Effects e = t.tick();
        QCOMPARE(e.topmost, std::optional<bool>(false));
        QCOMPARE(t.top, 7050);
    }

    // Percent is transparency, so alpha is 255 * (100 - percent) / 100, rounded: 98 gives 5.1 and
    // so 5. Values outside 0 to 100 yield no alpha at all, which the rows write as -1.
    void alpha_data() {
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("alpha");  // -1: no change
        QTest::newRow("invisible") << 100 << 0;
        QTest::newRow("opaque") << 0 << 255;
        QTest::newRow("half: 127.5 to even") << 50 << 128;
        QTest::newRow("98") << 98 << 5;
        QTest::newRow("90: 25.5") << 90 << 26;
        QTest::newRow("past invisible") << 102 << -1;
        QTest::newRow("below opaque") << -2 << -1;
    }
    void alpha() {
        QFETCH(int, percent);
        QFETCH(int, alpha);
        QCOMPARE(AlertAlpha(percent), alpha < 0 ? std::nullopt : std::optional<int>(alpha));
    }

    void firstPopupAtBottomRight() {
        QPointer<frmAlertWindow> w = new frmAlertWindow();
        QCOMPARE(w->ticker().place(), 1);
        // The place is claimed by the constructor, before any message is displayed.
        QCOMPARE(session().AlertSlots, 1u);
        QVERIFY(w->windowFlags() & Qt::Tool);
        QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(w->ticker().workAreaBottom(), workBottomTwips());
        w->DisplayMessage(QStringLiteral("رسالة التنبيه"), 4, false, true, false, kAlertBlue, false);
        QVERIFY(w->isVisible());
        QVERIFY(w->Timer1.isActive());
        QCOMPARE(w->Timer1.interval(), 10);
        QCOMPARE(w->lblMessage->text(), QStringLiteral("رسالة التنبيه"));
        QCOMPARE(w->lblMessage->geometry().topLeft(), QPoint(5, 10));
        QCOMPARE(w->lblMessage->width(), 150);
        QCOMPARE(w->x() + w->width(), workArea().x() + workArea().width());
        QCOMPARE(w->width(), 160);
        // The popup starts with its top edge exactly on the bottom of the work area and slides up
        // from there; topmost is set on arrival, not before.
        QCOMPARE(w->y(), workArea().y() + workArea().height());
        QVERIFY(!(w->windowFlags() & Qt::WindowStaysOnTopHint));
        // Auto-fit: the short text makes place 1 lower than 2000 twips.
        const int fitted = (10 + w->lblMessage->height() + 15) * 15;
        QCOMPARE(w->ticker().height, fitted);
        // Holds while the label is at most 108 pixels high: (10 + 108 + 15) * 15 = 1995. A much
        // larger default font would break this assumption.
        QVERIFY(fitted < 2000);
        while (!w->ticker().arrived()) w->Timer1_Timer();
        QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(w->y() + w->height(), workArea().y() + workArea().height());
    }

    void secondPopupStandsAbove() {
        QPointer<frmAlertWindow> first = new frmAlertWindow();
        first->DisplayMessage(QStringLiteral("أولى"), 4, false, true, false, kAlertBlue, false);
        QPointer<frmAlertWindow> second = new frmAlertWindow();
        second->DisplayMessage(QStringLiteral("ثانية"), 4, false, true, false, kAlertBlue, false);
        QCOMPARE(second->ticker().place(), 2);
        QCOMPARE(session().AlertSlots, 3u);
        QCOMPARE(second->ticker().height, 2000);  // only place 1 is fitted
        QCOMPARE(second->ticker().slideStep(), 100);
        QCOMPARE(first->ticker().slideStep(), 50);
        while (!second->ticker().arrived()) second->Timer1_Timer();
        // Place 2 is reckoned with the full 2000 twips for each place, although the first popup
        // was fitted to a smaller height.
        QCOMPARE(second->ticker().top, workBottomTwips() - 2 * 2000);
    }

    void closingFreesThePlace() {
        QPointer<frmAlertWindow> a = new frmAlertWindow();
        QPointer<frmAlertWindow> b = new frmAlertWindow();
        QPointer<frmAlertWindow> c = new frmAlertWindow();
        a->DisplayMessage(QStringLiteral("a"), 1, false, true, false, kAlertYellow, false);
        QVERIFY(tickToClose(a));
        // Places 2 and 3 remain as binary 110. The next window fills the gap at place 1, and the
        // standing windows are not moved down.
        QCOMPARE(session().AlertSlots, 6u);
        QPointer<frmAlertWindow> d = new frmAlertWindow();
        QCOMPARE(d->ticker().place(), 1);
        QCOMPARE(b->ticker().place(), 2);
        QCOMPARE(c->ticker().place(), 3);
    }

    void beyondSevenPlaces() {
        QList<QPointer<frmAlertWindow>> windows;
        for (int i = 0; i < 9; ++i) windows << new frmAlertWindow();
        for (int i = 0; i < 7; ++i) QCOMPARE(windows[i]->ticker().place(), i + 1);
        QCOMPARE(windows[7]->ticker().place(), 8);
        // Place 8 is shared by everything past the seventh window, so it may be held more than
        // once and has no bit to give back.
        QCOMPARE(windows[8]->ticker().place(), 8);
        QCOMPARE(session().AlertSlots, 127u);
        delete windows[8];
        QCOMPARE(session().AlertSlots, 127u);  // place 8 marks nothing
        // Index 3 holds place 4, whose bit is 8, so the mask drops from 127 to 119.
        delete windows[3];
        QCOMPARE(session().AlertSlots, 127u & ~8u);
    }

    void clickToClose() {
        QPointer<frmAlertWindow> w = new frmAlertWindow();
        w->DisplayMessage(QStringLiteral("نص"), 0, false, true, false, kAlertYellow, false);
        QCOMPARE(w->lblMessage->text(), QStringLiteral("(click here to close)\r\nنص"));
        QCOMPARE(w->lblMessage->y(), 5);
        for (int n = 0; n < 1000; ++n) w->Timer1_Timer();
        QVERIFY(w);
        QCOMPARE(w->ticker().ticksLeft(), 1);
        // The click goes to the label, which covers most of the window, so it has to reach the
        // ticker just as a click on the window itself does.
        QTest::mouseClick(w->lblMessage, Qt::LeftButton, {}, QPoint(20, 5));
        QCOMPARE(w->ticker().ticksLeft(), 0);
        QVERIFY(tickToClose(w));
        QCOMPARE(session().AlertSlots, 0u);
    }

    void codeCloseOnly() {
        QPointer<frmAlertWindow> w = new frmAlertWindow();
        w->DisplayMessage(QStringLiteral("نص"), -1, true, true, false, kAlertYellow, false);
        QCOMPARE(w->lblMessage->text(), QStringLiteral("نص"));
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(30, 30));
        QCOMPARE(w->ticker().ticksLeft(), 1);
        w->setCloseActivate(false);
        QCOMPARE(w->ticker().ticksLeft(), 1);
        w->setCloseActivate(true);
        // Setting the property to true acts as a trigger: it ends the hold, yet the property still
        // reads false afterwards. Setting it to false changes nothing.
        QCOMPARE(w->CloseActivate(), false);
        QCOMPARE(w->ticker().ticksLeft(), 0);
        QVERIFY(tickToClose(w));
    }

    void clickOnTimedPopup() {
        QPointer<frmAlertWindow> w = new frmAlertWindow();
        w->DisplayMessage(QStringLiteral("نص"), 4, false, true, false, kAlertYellow, false);
        // A fitted first popup is lower than 2000 twips and needs at most 40 steps of 50, so after
        // 60 ticks it is at rest.
        for (int n = 0; n < 60; ++n) w->Timer1_Timer();
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(30, 20));
        QCOMPARE(w->ticker().ticksLeft(), 0);
        w->Timer1_Timer();
        QVERIFY(!(w->windowFlags() & Qt::WindowStaysOnTopHint));
    }

    void fadeWindowOpacity() {
        QPointer<frmAlertWindow> w = new frmAlertWindow();
        w->DisplayMessage(QStringLiteral("نص"), 4, true, true, false, kAlertGreen, false);
        QCOMPARE(w->ticker().top, qMax(0, workBottomTwips() - w->ticker().height));
        QCOMPARE(w->windowOpacity(), 0.0);
        QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
        for (int n = 0; n < 25; ++n) w->Timer1_Timer();
        // 25 ticks of 2 percent leave 50 percent transparency, which is alpha 128. Another 25 make
        // the window opaque.
        QCOMPARE(w->windowOpacity(), 128 / 255.0);
        for (int n = 0; n < 25; ++n) w->Timer1_Timer();
        QCOMPARE(w->windowOpacity(), 1.0);
    }

    void plainGraphicsLevel() {
        QPointer<frmAlertWindow> w = new frmAlertWindow();
        // Has to be set before DisplayMessage. The fade is requested here as well, yet the window
        // must not start transparent.
        w->GraphicsLevel = AlertGraphics::Plain;
        w->DisplayMessage(QStringLiteral("نص"), 4, true, true, true, kAlertRed, false);
        QCOMPARE(w->windowOpacity(), 1.0);  // no layered windows: always at full strength
        QCOMPARE(QColor(w->canvas().pixel(40, 20)), kAlertRed);
    }

    void frames_data() {
        QTest::addColumn<bool>("square");
        QTest::newRow("square") << true;
        QTest::newRow("round") << false;
    }
    void frames() {
        QFETCH(bool, square);
        QPointer<frmAlertWindow> w = new frmAlertWindow();
        w->DisplayMessage(QStringLiteral("نص"), 4, false, false, square, kAlertBlue, true);
        const QImage& c = w->canvas();
        // Without fitting, the height is 2000 / 15 = 133.3, cut to 133 pixels.
        QCOMPARE(c.size(), QSize(160, 133));
        const QColor face = QGuiApplication::palette().color(QPalette::Button);
        if (square) {
            QCOMPARE(QColor(c.pixel(0, 60)), face);
            QCOMPARE(QColor(c.pixel(159, 60)), face);
            QCOMPARE(QColor(c.pixel(1, 60)), kAlertBlue);
            QCOMPARE(QColor(c.pixel(60, 131)), kAlertBlue);
            // A square popup needs no mask. The round one must cut away its corner while keeping
            // the middle, and an empty mask would mean no shaping at all.
            QVERIFY(w->mask().isEmpty());
        } else {
            QCOMPARE(QColor(c.pixel(0, 60)), face);
            QCOMPARE(QColor(c.pixel(1, 60)), kAlertBlue);
            QVERIFY(!w->mask().isEmpty());
            QVERIFY(!w->mask().contains(QPoint(0, 0)));
            QVERIFY(w->mask().contains(QPoint(80, 60)));
        }
    }

    void gradients() {
        const QColor colour = kAlertBlue;
        // Vertex channels are 16 bits wide, so an 8-bit value is scaled by 256: red 160 becomes
        // 40960.
        QCOMPARE(ColorToVertex(colour).red, quint16(160 * 256));
        QCOMPARE(ColorToVertex(colour).alpha, quint16(0));
        // Allows 2 levels a channel, because interpolation need not land exactly on the end colour
        // or the average.
        auto near = [](QColor a, QColor b) {
            return qAbs(a.red() - b.red()) <= 2 && qAbs(a.green() - b.green()) <= 2 && qAbs(a.blue() - b.blue()) <= 2;
        };
        const QImage corner = PaintGradientImage(colour, 160, 133);
        QCOMPARE(QColor(corner.pixel(0, 0)), QColor(Qt::white));
        QCOMPARE(QColor(corner.pixel(159, 0)), QColor(Qt::white));
        QCOMPARE(QColor(corner.pixel(0, 132)), QColor(Qt::white));
        QVERIFY(near(corner.pixel(159, 132), colour));
        // The centre lies halfway between the white top left and the coloured bottom right, so it
        // is their average, about (207, 225, 255).
        QVERIFY(near(corner.pixel(80, 66), QColor((255 + 160) / 2, (255 + 195) / 2, 255)));
        const QImage tube = PaintTubeImage(colour, 160, 133);
        QCOMPARE(QColor(tube.pixel(10, 0)), colour);
        // The tube runs from the colour at the top to white in the middle row and back, with no
        // change across the width.
        QCOMPARE(QColor(tube.pixel(10, 66)), QColor(Qt::white));
        QVERIFY(near(tube.pixel(10, 132), colour));
        QCOMPARE(tube.pixel(0, 40), tube.pixel(159, 40));
    }
};

// Creates the QApplication that the windows, screen and palette need. The moc output is included
// below because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestAlertWindow)
#include "test_alertwindow.moc"
