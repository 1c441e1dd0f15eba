// What every form does alike: Enter moving on as Tab, the close box unloading the form, and the
// colours and selection of a box that is entered.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "TestForms.h"
#include "controls/FormBehaviour.h"
#include "core/Forms.h"

using namespace tirvex;

namespace {

// Builds small forms, applies the shared rules to them and drives them with simulated keys, closes
// and focus changes, then looks at focus, colours and the unload count. That count is the state
// the tests share: UnloadingForm raises it from Form_Unload, init() clears it before a test, and
// cleanup() unloads the forms afterwards. Tests that move the focus call showActive() first,
// because a widget reports focus only while its window is active.
int gUnloads = 0;

// Asks for unloading on close in its constructor, so one class shows both outcomes: counted when
// the registry opened the form, not counted when it was made directly.
class UnloadingForm : public QWidget, public FormBase {
public:
    UnloadingForm() {
        resize(300, 200);
        applyFormRules(this, {.closeUnloads = true});
    }
    void Form_Unload() override { ++gUnloads; }
};

QWidget* makeControl(const QString& kind, QWidget* form) {
    if (kind == u"box" || kind == u"read-only box") {
        auto* box = new QLineEdit(QStringLiteral("12"), form);
        box->setReadOnly(kind == u"read-only box");
        return box;
    }
    if (kind == u"list" || kind == u"typed list") {
        auto* list = new QComboBox(form);
        list->setEditable(kind == u"typed list");
        list->addItems({QStringLiteral("نقدي"), QStringLiteral("آجل")});
        return list;
    }
    if (kind == u"tick") return new QCheckBox(QStringLiteral("نشط"), form);
    if (kind == u"option") return new QRadioButton(QStringLiteral("مدين"), form);
    if (kind == u"date") return new QDateEdit(QDate(2026, 3, 1), form);
    if (kind == u"several-line box") return new QPlainTextEdit(QStringLiteral("first"), form);
    if (kind == u"button") return new QPushButton(QStringLiteral("حفظ"), form);
    // Ends the program on an unknown kind, so a misspelt row cannot pass and no return value is
    // needed here.
    qFatal("no such control");
}

QColor baseOf(const QWidget* box) { return box->palette().color(QPalette::Base); }

// Shown and active, so the keys and the focus reach it.
bool showActive(QWidget& form) {
    form.show();
    form.activateWindow();
    // False when the window does not become active within Qt's waiting time; callers check this
    // before they rely on hasFocus().
    return QTest::qWaitForWindowActive(&form);
}

}  // namespace

class TestFormBehaviour : public QObject {
    Q_OBJECT

private slots:
    // Qt Test also calls this before each row of a data table, so an exact count holds for every
    // row.
    void init() { gUnloads = 0; }
    void cleanup() { test::unloadAllForms(); }

    void enterMovesOnFromEntryControls_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("rule");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("movesOn");
        QTest::newRow("box") << "box" << true << int(Qt::Key_Return) << true;
        QTest::newRow("box, keypad Enter") << "box" << true << int(Qt::Key_Enter) << true;
        QTest::newRow("list") << "list" << true << int(Qt::Key_Return) << true;
        QTest::newRow("typed list") << "typed list" << true << int(Qt::Key_Return) << true;
        QTest::newRow("tick") << "tick" << true << int(Qt::Key_Return) << true;
        QTest::newRow("option") << "option" << true << int(Qt::Key_Return) << true;
        QTest::newRow("date") << "date" << true << int(Qt::Key_Return) << true;
        QTest::newRow("read-only box") << "read-only box" << true << int(Qt::Key_Return) << false;
        QTest::newRow("several-line box") << "several-line box" << true << int(Qt::Key_Return) << false;
        QTest::newRow("button") << "button" << true << int(Qt::Key_Return) << false;
        QTest::newRow("box of a form without the rule") << "box" << false << int(Qt::Key_Return) << false;
    }
    void enterMovesOnFromEntryControls() {
        QFETCH(QString, control);
        QFETCH(bool, rule);
        QFETCH(int, key);
        QFETCH(bool, movesOn);
        QWidget form;
        form.setLayoutDirection(Qt::RightToLeft);
        // Created before next, since Qt's default Tab order follows creation and not position.
        QWidget* first = makeControl(control, &form);
        first->setGeometry(10, 10, 200, 60);
        auto* next = new QLineEdit(&form);
        next->setGeometry(10, 80, 200, 25);
        if (rule) applyFormRules(&form, {.enterMovesOn = true});
        QVERIFY(showActive(form));
        first->setFocus();
        QTRY_VERIFY(first->hasFocus());

        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(next->hasFocus(), movesOn);
        // Checked as well as next, so a focus that went to some third widget, or nowhere, also
        // fails.
        QCOMPARE(first->hasFocus(), !movesOn);
        // A several-line box takes the Enter as a new line.
        if (auto* lines = qobject_cast<QPlainTextEdit*>(first)) QCOMPARE(lines->blockCount(), 2);
    }

    // Enter in the last control goes round to the first, as Tab does.
    void enterFromTheLastControlGoesRound() {
        QWidget form;
        auto* first = new QLineEdit(&form);
        auto* last = new QLineEdit(&form);
        last->move(0, 40);
        applyFormRules(&form, {.enterMovesOn = true});
        QVERIFY(showActive(form));
        last->setFocus();
        QTest::keyClick(last, Qt::Key_Return);
        QVERIFY(first->hasFocus());
    }

    void closeUnloadsTheForm_data() {
        QTest::addColumn<bool>("child");
        QTest::newRow("the close box of a child") << true;
        QTest::newRow("the close of a window") << false;
    }
    void closeUnloadsTheForm() {
        QFETCH(bool, child);
        QMdiArea area;
        area.resize(800, 600);
        area.show();
        forms().setMdiArea(&area);
        forms().show<UnloadingForm>(child ? ShowMode::Child : ShowMode::Window);
        UnloadingForm* form = forms().loaded<UnloadingForm>();
        QVERIFY(form);
        if (child) {
            // In an MDI area the close box belongs to the sub-window around the form, so that is
            // the widget to close.
            auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
            QVERIFY(sub);
            sub->close();
        } else {
            form->close();
        }
        // Exactly one: closing the sub-window and the form inside it must not unload twice.
        QCOMPARE(gUnloads, 1);
        QVERIFY(!forms().loaded<UnloadingForm>());
        // The form is still read here, so its deletion has to be posted and not done inside the
        // close.
        QVERIFY(!form->isVisible());
        // Carries out the posted deletions without an event loop; form must not be used after
        // this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(area.subWindowList().isEmpty());
        // The area is a local object, so the registry has to let go of it before the test returns.
        forms().setMdiArea(nullptr);
    }

    // A form made outside the registry closes as Qt closes any window.
    void aFormOutsideTheRegistryJustCloses() {
        // Lives on the stack, so closing it must not delete it.
        UnloadingForm form;
        form.show();
        QVERIFY(form.close());
        QVERIFY(!form.isVisible());
        // The constructor set the unload rule, yet Form_Unload is not called for a form the
        // registry did not open.
        QCOMPARE(gUnloads, 0);
    }

    void focusColours_data() {
        QTest::addColumn<bool>("ownColours");
        QTest::addColumn<QColor>("start");
        QTest::addColumn<QColor>("focus");
        QTest::addColumn<QColor>("left");
        QTest::newRow("the boxes' colours") << false << QColor(239, 244, 248) << QColor(Qt::white) << QColor(239, 244, 248);
        // The colour after leaving differs from the start colour, so this row shows that leaving
        // applies a colour of its own and does not put the first one back.
        QTest::newRow("a form's own") << true << QColor(239, 244, 248) << QColor(Qt::white) << QColor(240, 240, 240);
    }
    void focusColours() {
        QFETCH(bool, ownColours);
        QFETCH(QColor, start);
        QFETCH(QColor, focus);
        QFETCH(QColor, left);
        QWidget form;
        auto* box = new QLineEdit(&form);
        auto* other = new QLineEdit(&form);
        other->move(0, 40);
        // The call takes focus, left, start, while the table columns run start, focus, left.
        if (ownColours)
            colourOnFocus(box, focus, left, start);
        else
            colourOnFocus(box);
        // Read before the window is shown: the start colour has to be set by the call itself, not
        // by a first focus change.
        QCOMPARE(baseOf(box), start);
        QVERIFY(showActive(form));
        box->setFocus();
        QTRY_COMPARE(baseOf(box), focus);
        other->setFocus();
        QTRY_COMPARE(baseOf(box), left);
    }

    void severalLineBoxSelectsItsTextOnEntry() {
        QWidget form;
        auto* before = new QLineEdit(&form);
        auto* notes = new QPlainTextEdit(QStringLiteral("عميل منذ 2020\nيدفع نقدا"), &form);
        notes->move(0, 40);
        selectOnEntry(notes);
        QVERIFY(showActive(form));
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        QVERIFY(notes->hasFocus());
        // Lengths are compared and not texts: selectedText() has a paragraph separator where
        // toPlainText() has a newline, one character each.
        QCOMPARE(notes->textCursor().selectedText().size(), notes->toPlainText().size());

        // The window coming back to the front is no entry: the caret stays where it was.
        QTextCursor caret = notes->textCursor();
        // Moving the caret drops the selection, so one found afterwards could only come from the
        // event sent below.
        caret.setPosition(3);
        notes->setTextCursor(caret);
        QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(notes, &back);
        QVERIFY(!notes->textCursor().hasSelection());
    }
};

QTEST_MAIN(TestFormBehaviour)
#include "test_form_behaviour.moc"
