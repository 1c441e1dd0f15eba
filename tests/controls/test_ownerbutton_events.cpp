// The button's mouse, keyboard, access-key and hover behaviour, driven as a user would.
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "TestForms.h"
#include "controls/OwnerButton.h"

using namespace tirvex;

// Sends mouse and key events to two buttons on a shown form and checks the signals they raise, the
// state they last took and single pixels of their image. Before each test init builds a new form
// with both buttons, and cleanup takes it down, so tests share no widgets. State 0 is the normal
// look and 2 the pressed one. Results that may need the event loop, such as focus, access keys and
// hover, are awaited with the QTRY macros, while direct effects of an event are compared at once.
class TestOwnerButtonEvents : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> form_;
    // Both buttons are children of form_, which deletes them. The pointers are valid from init
    // until cleanup resets the form.
    OwnerButton* button_ = nullptr;
    OwnerButton* second_ = nullptr;

    // The middle of button_, (60, 16). It also serves for second_, because both are 120 by 33.
    QPoint inside() const { return QPoint(button_->width() / 2, button_->height() / 2); }
    // Near the form's lower right corner, clear of both buttons, whose last row is 52.
    QPoint away() const { return QPoint(form_->width() - 3, form_->height() - 3); }

    // A user's double-click: press, release, the second press (reported as a double-click), release.
    void doubleClick(OwnerButton* b, Qt::MouseButton button) {
        // mouseDClick supplies just the double-click event, so the first press and both releases
        // have to be sent separately.
        QTest::mousePress(b, button, {}, inside());
        QTest::mouseRelease(b, button, {}, inside());
        QTest::mouseDClick(b, button, {}, inside());
        QTest::mouseRelease(b, button, {}, inside());
    }

    // With a button held the moves and the release go to the button holding the mouse.
    void dragTo(OwnerButton* b, QPoint local) { QTest::mouseMove(b, local); }
    void releaseAt(OwnerButton* b, QPoint local) { QTest::mouseRelease(b, Qt::LeftButton, {}, local); }

    // Counts a signal whose arguments are references (QSignalSpy cannot hold them).
    template <typename Signal>
    std::shared_ptr<int> count(OwnerButton* b, Signal signal) {
        // The caller and the connected lambda share the counter, so it lives as long as either
        // needs it. The lambda accepts any argument list, which lets one helper serve signals with
        // different parameters, and it leaves the referenced arguments unchanged.
        auto n = std::make_shared<int>(0);
        connect(b, signal, this, [n](auto&&...) { ++*n; });
        return n;
    }

private slots:
    void init() {
        form_ = std::make_unique<QWidget>();
        form_->resize(400, 200);
        button_ = new OwnerButton(form_.get());
        button_->setObjectName("SaveBut");
        button_->setGeometry(20, 20, 120, 33);
        // Scheme 2 uses the colours given here: pale yellow at rest, and BCOLO while hovered. The
        // ampersand makes Alt+S this button's access key; the second caption has no ampersand, so
        // that button has none.
        button_->applyProperties({{"BTYPE", 3}, {"TX", "&Save"}, {"COLTYPE", 2}, {"BCOL", 0x80FFFF}, {"BCOLO", 0xFFFF}});
        second_ = new OwnerButton(form_.get());
        second_->setObjectName("CloseBut");
        second_->setGeometry(160, 20, 120, 33);
        second_->applyProperties({{"BTYPE", 3}, {"TX", "Close"}, {"COLTYPE", 2}, {"BCOL", 0x80FFFF}, {"BCOLO", 0xFFFF}});
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        // Keyboard focus and shortcuts work only in an active window, so the form is activated and
        // awaited before a test begins.
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        // Parks the pointer away from both buttons, so a test's first move onto one counts as
        // entering it.
        QTest::mouseMove(form_.get(), away());
    }
    void cleanup() {
        // A test may end with a mouse button still held, as the one that checks only a press does.
        // The release is sent by way of the form, so it has to come before the form is destroyed.
        test::releaseMouseButtons(form_.get(), away());
        form_.reset();
    }

    void clickRaisesClickOnce() {
        QSignalSpy click(button_, &OwnerButton::Click);
        auto down = count(button_, &OwnerButton::MouseDown);
        auto up = count(button_, &OwnerButton::MouseUp);
        QTest::mousePress(button_, Qt::LeftButton, {}, inside());
        // The press changes the look at once, while Click waits for the release over the button.
        QCOMPARE(button_->lastState(), 2);
        QCOMPARE(click.count(), 0);
        QTest::mouseRelease(button_, Qt::LeftButton, {}, inside());
        QCOMPARE(click.count(), 1);
        QCOMPARE(*down, 1);
        QCOMPARE(*up, 1);
        QCOMPARE(button_->lastState(), 0);
    }

    void mouseEventsCarryButtonShiftAndPosition() {
        int button = -1, shift = -1;
        float x = -1, y = -1;
        // The arguments arrive as references, so the handler copies them into locals while the
        // call lasts.
        connect(button_, &OwnerButton::MouseDown, this, [&](int& b, int& s, float& px, float& py) {
            button = b;
            shift = s;
            x = px;
            y = py;
        });
        QTest::mousePress(button_, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, QPoint(7, 9));
        QCOMPARE(button, 1);
        // Shift counts 1 and Ctrl 2, so both together give 3. Alt counts 4, as the key table
        // further down shows.
        QCOMPARE(shift, 3);
        QCOMPARE(x, 7.f);
        QCOMPARE(y, 9.f);
    }

    void releaseOutsideGivesNoClick() {
        QSignalSpy click(button_, &OwnerButton::Click);
        QTest::mousePress(button_, Qt::LeftButton, {}, inside());
        dragTo(button_, QPoint(200, 100));
        QCOMPARE(button_->lastState(), 0);  // dragged out: the normal look
        dragTo(button_, inside());
        QCOMPARE(button_->lastState(), 2);  // back in: pressed again
        dragTo(button_, QPoint(-30, 5));
        // The place of the release decides. The pointer had been back over the button in between,
        // but it is outside now, so there is no click.
        releaseAt(button_, QPoint(-30, 5));
        QCOMPARE(click.count(), 0);
        QCOMPARE(button_->lastState(), 0);
    }

    void releaseOnACutCornerIsOutside() {
        QSignalSpy click(button_, &OwnerButton::Click);
        QTest::mousePress(button_, Qt::LeftButton, {}, inside());
        // The point is within the widget's rectangle but off the shape left by the cut corner. The
        // release is judged by the shape, so no click follows.
        releaseAt(button_, QPoint(1, 0));  // (0, 0) would mean "the centre" to QTest
        QCOMPARE(click.count(), 0);
    }

    void doubleClickRaisesOneClick() {
        QSignalSpy click(button_, &OwnerButton::Click);
        QList<QPointF> downs;
        // Packs the shift value into y as 1000 * s, so a single comparison with (0, 0) covers x, y
        // and shift together.
        connect(button_, &OwnerButton::MouseDown, this,
                [&](int&, int& s, float& x, float& y) { downs.append(QPointF(x, y + 1000 * s)); });
        auto up = count(button_, &OwnerButton::MouseUp);
        doubleClick(button_, Qt::LeftButton);
        // Both presses and both releases are reported, but only one of the releases ends in Click.
        // The second press carries zeros instead of the real point, (60, 16).
        QCOMPARE(click.count(), 1);
        QCOMPARE(downs.size(), 2);
        QCOMPARE(downs[1], QPointF(0, 0));  // the second press: at (0, 0), no shift
        QCOMPARE(*up, 2);
        QCOMPARE(button_->lastState(), 0);
    }

    void rightButtonShowsNoPressAndNoClick() {
        QSignalSpy click(button_, &OwnerButton::Click);
        auto down = count(button_, &OwnerButton::MouseDown);
        auto up = count(button_, &OwnerButton::MouseUp);
        QTest::mousePress(button_, Qt::RightButton, {}, inside());
        QCOMPARE(button_->lastState(), 0);
        QTest::mouseRelease(button_, Qt::RightButton, {}, inside());
        doubleClick(button_, Qt::RightButton);
        QCOMPARE(click.count(), 0);
        // The single press and the first press of the double-click make 2. All three releases are
        // reported, so MouseUp is one ahead.
        QCOMPARE(*down, 2);  // the second press of a right double-click is not reported
        QCOMPARE(*up, 3);
    }

    // The middle button takes the pressed look as the left one does, but its release raises no
    // Click. Look and click are therefore decided separately for each mouse button.
    void middleButtonPressesButDoesNotClick() {
        QSignalSpy click(button_, &OwnerButton::Click);
        QTest::mousePress(button_, Qt::MiddleButton, {}, inside());
        QCOMPARE(button_->lastState(), 2);
        QTest::mouseRelease(button_, Qt::MiddleButton, {}, inside());
        QCOMPARE(button_->lastState(), 0);
        QCOMPARE(click.count(), 0);
    }

    void spaceClicks() {
        QSignalSpy click(button_, &OwnerButton::Click);
        QList<int> chars;
        connect(button_, &OwnerButton::KeyPress, this, [&chars](int& c) { chars.append(c); });
        button_->setFocus();
        // Space works in the same two steps as the mouse: the key press shows the pressed look and
        // the release raises Click.
        QTest::keyPress(button_, Qt::Key_Space);
        QCOMPARE(button_->lastState(), 2);
        QCOMPARE(click.count(), 0);
        QTest::keyRelease(button_, Qt::Key_Space);
        QCOMPARE(click.count(), 1);
        QCOMPARE(button_->lastState(), 0);
        // KeyPress carries the character code, 32 for a space, and comes once for the whole
        // stroke.
        QCOMPARE(chars, QList<int>{32});
    }

    void anotherKeyBetweenSpaceDownAndUpCancels() {
        QSignalSpy click(button_, &OwnerButton::Click);
        QTest::keyPress(button_, Qt::Key_Space);
        // Another key pressed while space is held drops the pending click, so the later release of
        // space has nothing to complete. The pressed look is not reset along with it.
        QTest::keyPress(button_, Qt::Key_A);
        QTest::keyRelease(button_, Qt::Key_Space);
        QCOMPARE(click.count(), 0);
        QCOMPARE(button_->lastState(), 2);  // stays pressed until the next repaint
        QTest::keyRelease(button_, Qt::Key_A);
        QCOMPARE(click.count(), 0);
    }

    void keyDownHandlerMayCancelTheKey() {
        QSignalSpy click(button_, &OwnerButton::Click);
        // The key code is passed by reference, and a handler that sets it to 0 cancels the key: no
        // pressed look, no click and no move of the focus.
        connect(button_, &OwnerButton::KeyDown, this, [](int& code, int&) { code = 0; });
        QTest::keyPress(button_, Qt::Key_Space);
        QCOMPARE(button_->lastState(), 0);
        QTest::keyRelease(button_, Qt::Key_Space);
        QCOMPARE(click.count(), 0);
        button_->setFocus();
        // The focus has to be here before the arrow is sent; otherwise the check after it would
        // say nothing about the cancelled key.
        QTRY_VERIFY(button_->hasFocus());
        QTest::keyClick(button_, Qt::Key_Right);
        QVERIFY(button_->hasFocus());  // the arrow was cancelled too
    }

    void keyDownGivesTheVirtualKeyCode_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("shift");
        // The expected codes are Windows virtual-key codes and not Qt's own numbers. Function keys
        // are 111 + n, so F12 is 123 and F6 is 117.
        QTest::newRow("F12") << int(Qt::Key_F12) << 0 << 123 << 0;
        QTest::newRow("F6 with shift") << int(Qt::Key_F6) << int(Qt::ShiftModifier) << 117 << 1;
        QTest::newRow("ctrl A") << int(Qt::Key_A) << int(Qt::ControlModifier) << 65 << 2;
        QTest::newRow("enter") << int(Qt::Key_Return) << 0 << 13 << 0;
        QTest::newRow("escape") << int(Qt::Key_Escape) << 0 << 27 << 0;
        QTest::newRow("delete with alt") << int(Qt::Key_Delete) << int(Qt::AltModifier) << 46 << 4;
        // The keypad flag selects 101 instead of 53, the code of the digit key 5, and adds nothing
        // to the shift value.
        QTest::newRow("keypad 5") << int(Qt::Key_5) << int(Qt::KeypadModifier) << 101 << 0;
    }
    void keyDownGivesTheVirtualKeyCode() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, code);
        QFETCH(int, shift);
        QList<QPair<int, int>> downs;
        QList<int> ups;
        connect(button_, &OwnerButton::KeyDown, this, [&](int& c, int& s) { downs.append({c, s}); });
        connect(button_, &OwnerButton::KeyUp, this, [&](int& c, int&) { ups.append(c); });
        // keyClick sends a press and a release, so the same code has to reach both KeyDown and
        // KeyUp.
        QTest::keyClick(button_, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // A modifier comes as keys of its own around the key (16 Shift, 17 Ctrl, 18 Alt).
        QVERIFY(downs.contains(qMakePair(code, shift)));
        QVERIFY(ups.contains(code));
    }

    void arrowsMoveTheFocus() {
        // Right and Down move to the next button, Left and Up to the previous one. Each wait lets
        // the focus arrive before the next key goes to the widget that should hold it.
        button_->setFocus();
        QTRY_VERIFY(button_->hasFocus());
        QTest::keyClick(button_, Qt::Key_Right);
        QTRY_VERIFY(second_->hasFocus());
        QTest::keyClick(second_, Qt::Key_Up);
        QTRY_VERIFY(button_->hasFocus());
        QTest::keyClick(button_, Qt::Key_Down);
        QTRY_VERIFY(second_->hasFocus());
        QTest::keyClick(second_, Qt::Key_Left);
        QTRY_VERIFY(button_->hasFocus());
    }

    void focusRepaintsInTheLastState() {
        // Column 1 at half height lies on the rim, so one pixel shows which rim was drawn. toQRgb
        // turns the blue-first E7AE8C into red 8C, green AE and blue E7.
        button_->setFocus();
        QTRY_VERIFY(button_->hasFocus());
        // The blue rim of a focused main button.
        QCOMPARE(button_->buttonImage().pixel(1, 16), toQRgb(0x00E7AE8C));
        // Losing the focus has to redraw the image too, or the rim would stay blue.
        second_->setFocus();
        QTRY_VERIFY(second_->hasFocus());
        QVERIFY(button_->buttonImage().pixel(1, 16) != toQRgb(0x00E7AE8C));
    }

    void accessKeyClicks() {
        QSignalSpy click(button_, &OwnerButton::Click);
        QSignalSpy other(second_, &OwnerButton::Click);
        QCOMPARE(button_->accessKey(), QChar(u's'));
        // The shortcut goes to the form, so it must reach the button without the button having the
        // focus.
        QTest::keyClick(form_.get(), Qt::Key_S, Qt::AltModifier);
        QTRY_COMPARE(click.count(), 1);
        QCOMPARE(other.count(), 0);
        // A new caption replaces the access key: Alt+S no longer belongs to the button, and Alt+V
        // brings the second click.
        button_->setCaption("Sa&ve");
        QTest::keyClick(form_.get(), Qt::Key_S, Qt::AltModifier);
        QTest::keyClick(form_.get(), Qt::Key_V, Qt::AltModifier);
        QTRY_COMPARE(click.count(), 2);
    }

    void disabledButtonRaisesNoClick() {
        QSignalSpy click(button_, &OwnerButton::Click);
        button_->setEnabled(false);
        QCOMPARE(button_->lastState(), 0);
        // Four routes are tried on the disabled button: the mouse, click(), the access key and the
        // space bar. None of them may raise Click.
        QTest::mouseClick(button_, Qt::LeftButton, {}, inside());
        button_->click();
        QTest::keyClick(form_.get(), Qt::Key_S, Qt::AltModifier);
        QTest::keyClick(button_, Qt::Key_Space);
        QCOMPARE(click.count(), 0);
        button_->setEnabled(true);
        button_->click();
        QCOMPARE(click.count(), 1);
    }

    void disabledLookEvenWhilePressed() {
        button_->setCheckBoxBehaviour(true);
        button_->setValue(true);
        // Disabling keeps the value and the pressed state, so lastState still gives 2 while the
        // image has the disabled look. The state alone does not tell what is drawn.
        button_->setEnabled(false);
        QCOMPARE(button_->lastState(), 2);
        QCOMPARE(button_->buttonImage().pixel(5, 16), toQRgb(0x008CE7E7));  // the flat disabled tone
    }

    void checkBoxToggles() {
        QSignalSpy click(button_, &OwnerButton::Click);
        button_->setCheckBoxBehaviour(true);
        // Each user click flips the value once, whatever its route: the mouse sets it, space
        // clears it and Alt+S sets it again, with one Click each time.
        QTest::mouseClick(button_, Qt::LeftButton, {}, inside());
        QVERIFY(button_->Value());
        QCOMPARE(button_->lastState(), 2);
        QTest::keyClick(button_, Qt::Key_Space);
        QVERIFY(!button_->Value());
        QCOMPARE(button_->lastState(), 0);
        QTest::keyClick(form_.get(), Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY(button_->Value());
        QCOMPARE(click.count(), 3);
        QCOMPARE(button_->lastState(), 2);
        // Setting the value from code changes the look but raises no Click, so a Click handler can
        // set it without triggering itself again.
        button_->setValue(false);
        QCOMPARE(click.count(), 3);
        QCOMPARE(button_->lastState(), 0);
    }

    void hoverRaisesMouseOverAndMouseOut() {
        QSignalSpy over(button_, &OwnerButton::MouseOver);
        QSignalSpy out(button_, &OwnerButton::MouseOut);
        QTest::mouseMove(button_, inside());
        QTRY_COMPARE(over.count(), 1);
        QVERIFY(button_->isOver());
        // The rim pixel again, this time red FF, green B2 and blue 31 once toQRgb has put the
        // bytes in order.
        QCOMPARE(button_->buttonImage().pixel(1, 16), toQRgb(0x0031B2FF));  // the orange rim
        // A move within the button is not a new entry, so MouseOver is not repeated.
        QTest::mouseMove(button_, inside() + QPoint(5, 2));
        QCOMPARE(over.count(), 1);
        QTest::mouseMove(form_.get(), away());
        QTRY_COMPARE(out.count(), 1);
        QVERIFY(!button_->isOver());
        QVERIFY(button_->buttonImage().pixel(1, 16) != toQRgb(0x0031B2FF));
    }

    void movingToTheNextButton() {
        QSignalSpy out(button_, &OwnerButton::MouseOut);
        QSignalSpy over(second_, &OwnerButton::MouseOver);
        QTest::mouseMove(button_, inside());
        QTRY_VERIFY(button_->isOver());
        // The pointer goes straight from one button to the other with no move over the form
        // between, and the first must still notice that it was left.
        QTest::mouseMove(second_, inside());
        QTRY_COMPARE(out.count(), 1);
        QTRY_COMPARE(over.count(), 1);
        QVERIFY(!button_->isOver());
        QVERIFY(second_->isOver());
    }

    void cutCornerIsNotOverTheButton() {
        QSignalSpy over(button_, &OwnerButton::MouseOver);
        // Both points lie in the widget's rectangle but on the cut corner, so hovering follows the
        // shape and not the rectangle. (2, 0) is the first point tried that belongs to the button.
        QTest::mouseMove(button_, QPoint(1, 0));
        QTest::mouseMove(button_, QPoint(0, 1));
        QCOMPARE(over.count(), 0);
        QTest::mouseMove(button_, QPoint(2, 0));
        QTRY_COMPARE(over.count(), 1);
    }

    void pressWhileHoveredThenRelease() {
        QSignalSpy over(button_, &OwnerButton::MouseOver);
        QSignalSpy out(button_, &OwnerButton::MouseOut);
        QSignalSpy click(button_, &OwnerButton::Click);
        QTest::mouseMove(button_, inside());
        QTRY_COMPARE(over.count(), 1);
        // Kept for two comparisons: this fill must be gone after the release and back after the
        // next free move.
        const QRgb hovered = button_->buttonImage().pixel(5, 16);
        QTest::mousePress(button_, Qt::LeftButton, {}, inside());
        dragTo(button_, inside() + QPoint(3, 0));
        // The press ends the hover state although the pointer is still over the button, and it
        // does so without a MouseOut.
        QVERIFY(!button_->isOver());
        releaseAt(button_, inside() + QPoint(3, 0));
        QCOMPARE(click.count(), 1);
        QVERIFY(button_->buttonImage().pixel(5, 16) != hovered);  // the normal look, not hovered
        // The next move with no mouse button held starts the hover again. That is a second
        // MouseOver with no MouseOut between them, so handlers cannot count on the two signals
        // coming in pairs.
        QTest::mouseMove(button_, inside() + QPoint(6, 0));
        QTRY_COMPARE(over.count(), 2);
        QCOMPARE(out.count(), 0);
        QCOMPARE(button_->buttonImage().pixel(5, 16), hovered);
    }

    void draggingOutOfAHoveredButtonRaisesMouseOut() {
        QSignalSpy out(button_, &OwnerButton::MouseOut);
        QTest::mouseMove(button_, inside());
        QTRY_VERIFY(button_->isOver());
        QTest::mousePress(button_, Qt::LeftButton, {}, inside());
        // Here the pointer leaves while the mouse button is held, and MouseOut comes with that
        // move. The release outside must not raise it a second time.
        dragTo(button_, QPoint(300, 150));
        QCOMPARE(out.count(), 1);
        releaseAt(button_, QPoint(300, 150));
        QCOMPARE(out.count(), 1);
    }

    void hidingAHoveredButtonEndsTheHover() {
        QSignalSpy out(button_, &OwnerButton::MouseOut);
        QTest::mouseMove(button_, inside());
        QTRY_VERIFY(button_->isOver());
        // No pointer move follows the hide, so the button has to end the hover itself; otherwise
        // isOver would stay true for a button that cannot be seen.
        button_->hide();
        QTRY_COMPARE(out.count(), 1);
        QVERIFY(!button_->isOver());
    }

    void heightZeroStillRaisesEvents() {
        button_->resize(120, 0);
        QSignalSpy click(button_, &OwnerButton::Click);
        // There are no pixels to draw or to hit at height 0, but a click from code must still
        // reach the signal.
        button_->click();
        QCOMPARE(click.count(), 1);
    }

    void storedValuesRoundTrip() {
        QVariantMap stored = button_->storedProperties();
        // Pictures that are not set are left out of the map, so 23 keys without MICON, PICN and
        // PICH leave 20.
        QCOMPARE(stored.keys().size(), 20);  // 23 keys, no pictures set
        for (const QString& key : OwnerButton::storedKeys())
            if (key != "MICON" && key != "PICN" && key != "PICH") QVERIFY2(stored.contains(key), qPrintable(key));
        QCOMPARE(stored.value("BTYPE").toInt(), 3);
        QCOMPARE(stored.value("TX").toString(), QString("&Save"));
        QCOMPARE(stored.value("MPTR").toInt(), 1);  // the arrow after loading
        stored.insert("PICN", QImage(16, 16, QImage::Format_RGB32));
        // This child lives on the stack. It is destroyed when the test returns, before cleanup
        // deletes the form, and takes itself off its parent's list, so it is not deleted twice.
        OwnerButton copy(form_.get());
        copy.resize(120, 33);
        copy.applyProperties(stored);
        QCOMPARE(copy.storedProperties().value("PICN").value<QImage>().size(), QSize(16, 16));
        QCOMPARE(copy.pictureSize(), QSize(16, 16));
        QCOMPARE(copy.BackOver(), 0x0000FFFFu);
        QCOMPARE(copy.accessKey(), QChar(u's'));
    }

    void storedKeysIgnoreCaseAndTakeDefaults() {
        OwnerButton b(form_.get());
        b.resize(100, 30);
        // Keys match in any mix of case, and a colour may be a number or a text in the &H...& hex
        // form.
        b.applyProperties({{"btype", 14}, {"Tx", "Go"}, {"bCol", "&H00C0C0C0&"}, {"FcOl", 255}, {"hand", true}, {"MPTR", 3}});
        QCOMPARE(b.ButtonType(), 14);
        QCOMPARE(b.caption(), QString("Go"));
        QCOMPARE(b.BackColor(), 0x00C0C0C0u);
        QCOMPARE(b.BackOver(), 0x00C0C0C0u);  // takes the value read for BCOL
        QCOMPARE(b.ForeColor(), 0x000000FFu);
        // ForeOver was not supplied and follows the ForeColor just loaded, as BackOver follows
        // BackColor.
        QCOMPARE(b.ForeOver(), 0x000000FFu);
        QCOMPARE(b.ColorScheme(), 1);
        QCOMPARE(b.MaskColor(), 0x00C0C0C0u);
        QVERIFY(b.ShowFocusRect());
        QVERIFY(b.UseMaskColor());
        QVERIFY(b.Enabled());
        QCOMPARE(b.MousePointer(), 99);  // the hand setting wins over MPTR
        QCOMPARE(b.cursor().shape(), Qt::PointingHandCursor);
        // An empty map does not leave the earlier values in place: the type goes from 14 back to 2
        // and the hand back to the arrow. The two colours return as system colour values, not yet
        // translated.
        b.applyProperties({});
        QCOMPARE(b.ButtonType(), 2);
        QCOMPARE(b.BackColor(), systemColor(COLOR_BTNFACE));
        QCOMPARE(b.ForeColor(), systemColor(COLOR_BTNTEXT));
        QCOMPARE(b.MousePointer(), 1);
        QCOMPARE(b.cursor().shape(), Qt::ArrowCursor);
    }

    void newButtonTakesTheSystemColoursAsItsOwn() {
        OwnerButton b;
        QCOMPARE(b.ButtonType(), 2);
        QCOMPARE(b.ColorScheme(), 1);
        // A newly made button holds its colours already translated to plain values, unlike one
        // loaded from an empty map, which keeps the system colour values themselves.
        QCOMPARE(b.BackColor(), TranslateColor(systemColor(COLOR_BTNFACE)));
        QCOMPARE(b.BackOver(), b.BackColor());
        QCOMPARE(b.ForeColor(), TranslateColor(systemColor(COLOR_BTNTEXT)));
        QCOMPARE(b.Version(), QString("2.0.6 B"));
    }

    void fontAttributes() {
        button_->setFontSize(8.25);
        // The getter returns a whole number, so 8.25 reads back as 8.
        QCOMPARE(button_->FontSize(), 8);
        button_->setFontBold(true);
        QVERIFY(button_->FontBold());
        // A copy of the caption box in bold, taken before the font changes again. The comparison
        // allows equal widths, since bold need not be wider in every font.
        const PixelBox wide = button_->captionRect();
        button_->setFontBold(false);
        QVERIFY(button_->captionRect().width() <= wide.width());
    }
};

// Creates the application object that widgets require, then runs the private slots as tests with
// init and cleanup around each one.
QTEST_MAIN(TestOwnerButtonEvents)
#include "test_ownerbutton_events.moc"
