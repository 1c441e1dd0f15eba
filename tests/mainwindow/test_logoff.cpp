#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include "StaffRows.h"
#include "TestFolder.h"
#include "TestForms.h"
#include "TestPlatform.h"
#include "controls/OwnerButton.h"
#include "core/Session.h"
#include "documents/DocumentEdits.h"
#include "mainwindow/LogFrm.h"
#include "mainwindow/MainFrm.h"
#include "mainwindow/MenuEntries.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// The refusal text for a missing right. It is compared whole, so a change of one letter in the
// program's message fails the tests here.
const QString kRefusal = QStringLiteral("عفواً ليس لديك صلاحية");

// Stand-ins for business forms of later modules; each takes the objectName it is given.
template <int N>
class Dummy : public QWidget, public FormBase {
public:
    Dummy() {
        setObjectName(nextName.isEmpty() ? QStringLiteral("Dummy%1").arg(N) : nextName);
        resize(220, 140);
        text = new QLineEdit(this);
        text->setObjectName(QStringLiteral("Nametxt"));
    }
    // Runs once per load and keeps DocEditMode as it stands then, so a value handed over after the
    // load would not be seen here.
    void Form_Load() override {
        ++loads;
        docEditModeAtLoad = session().DocEditMode;
    }
    QLineEdit* text;
    // Each N has its own copy of these statics, so the loads of Dummy<1> and Dummy<2> are counted
    // apart. They outlive the forms, hence resetDummies.
    static inline QString nextName;
    static inline int loads = 0;
    // Starts at neither 0 nor -1, the two values openingButton compares it with; each load
    // overwrites it.
    static inline int docEditModeAtLoad = 99;
};
// A document form of a later module: a name box its tracker watches; stored, or new with a line.
template <int N>
class DocumentDummy : public QWidget, public FormBase {
public:
    // N is part of the objectName, so Document1 and Document2 can be told apart when a test asks
    // which form held the focus.
    DocumentDummy() {
        setObjectName(QStringLiteral("Document%1").arg(N));
        resize(260, 160);
        text = new QLineEdit(this);
        text->setObjectName(QStringLiteral("Nametxt"));
        // A second box outside the tracker: it can take the focus, and nothing typed in it counts
        // as a change.
        other = new QLineEdit(this);
        other->move(0, 40);
        // The lambda reads the box each time it is called, so a new document counts as having
        // content as soon as the name box holds text, and an untouched one does not.
        edits = new DocumentEdits(this, nullptr, [this] { return !text->text().isEmpty(); }, {});
        edits->watch({text});
    }
    // The answer to an unload comes from the tracker; this is the point where a changed document
    // can put its save question.
    bool Form_QueryUnload() override { return edits->mayLeave(); }
    QLineEdit* text;
    QLineEdit* other;
    DocumentEdits* edits;
};

using SalesInquiry = Dummy<1>;
using CashWindow = Dummy<2>;
using Target = Dummy<3>;
using Listed = Dummy<4>;
using Outside = Dummy<5>;

}  // namespace

// QtTest runs init and cleanup around each test row, so no row sees the forms or the folder of the
// row before.
class TestLogOff : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    // Borrowed from forms(), which makes and unloads the window; cleanup sets it to null so that
    // no pointer to an unloaded window is left.
    MainFrm* main = nullptr;

    // Presses the real log-off button instead of calling its handler, so the connection between
    // the two is tested as well.
    void logOffByTheBar() {
        main->Picture1->show();  // the bar's first row holds the button
        main->ownerButton10->click();
        // A test function does not return to the event loop by itself, so forms released with
        // deleteLater would still exist when the checks run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The statics last as long as the process. Without this, a load count or a form name from one
    // test would show up in the next.
    void resetDummies() {
        SalesInquiry::loads = CashWindow::loads = Target::loads = Listed::loads = Outside::loads = 0;
        SalesInquiry::nextName = CashWindow::nextName = Target::nextName = Listed::nextName = Outside::nextName = QString();
    }

private slots:
    // The main window comes last because its load already needs the folder's data and the
    // platform.
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        resetDummies();
        main = &forms().form<MainFrm>();
        main->show();
        // The checks on isVisible need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(main));
    }
    void cleanup() {
        for (const MenuEntry& e : menuEntries())
            if (!e.form.isEmpty()) registerOpener(e.name, {});
        // Forms are unloaded while the platform and the folder still stand, as an unload may put a
        // question or reach for data.
        unloadAllForms();
        main = nullptr;
        platform.reset();
        folder.reset();
    }

    // The administrator opens a child form and a separate window and logs off; the clerk who
    // follows must find neither, and must be refused both.
    void nextUserFindsNoWindowOfTheFirst() {
        registerFormOpener<SalesInquiry>(QStringLiteral("MainMenuFrm"));  // M12, a child
        registerFormOpener<CashWindow>(QStringLiteral("BoxRasidFrm"));    // MA22, a window of its own
        const qint64 clerk = addStaff(QStringLiteral("clerk"), QStringLiteral("pw"));
        // Check5 belongs to neither M12 nor MA22, so the clerk can log in but both commands are
        // refused.
        setRights(clerk, grantOnly({QStringLiteral("Check5")}));

        LogFrm::showOverMain();
        logIn(QStringLiteral("admin"), QStringLiteral("secret"));
        const qint64 admin = session().CurrentStaffId;
        QVERIFY(admin > 0);
        main->menuItem(QStringLiteral("M12"))->trigger();
        main->menuItem(QStringLiteral("MA22"))->trigger();
        QVERIFY(forms().loaded<SalesInquiry>());
        QVERIFY(forms().loaded<CashWindow>());
        QTest::keyClicks(forms().loaded<SalesInquiry>()->text, QStringLiteral("half-typed"));
        QVERIFY(platform->get()->messages.isEmpty());

        logOffByTheBar();
        LogFrm* log = forms().loaded<LogFrm>();
        QVERIFY(log);
        QVERIFY(log->isVisible());
        // The main window stays visible behind the login window; the modality is what keeps it out
        // of reach.
        QCOMPARE(log->windowModality(), Qt::ApplicationModal);
        // Zero stands for nobody logged on; the check above made sure the id was positive before.
        QCOMPARE(session().CurrentStaffId, 0);
        QVERIFY(!forms().loaded<SalesInquiry>());
        QVERIFY(!forms().loaded<CashWindow>());
        QCOMPARE(main->workArea()->subWindowList().size(), 0);
        QCOMPARE(forms().openBusinessForms().size(), 0);
        QCOMPARE(forms().loaded<MainFrm>(), main);
        QVERIFY(main->isVisible());

        logIn(QStringLiteral("clerk"), QStringLiteral("pw"));
        QCOMPARE(session().CurrentStaffId, clerk);
        QCOMPARE(main->statusPanel(3)->text(), QStringLiteral("clerk"));
        QVERIFY(!forms().loaded<SalesInquiry>());
        QVERIFY(!forms().loaded<CashWindow>());
        main->menuItem(QStringLiteral("M12"))->trigger();
        main->menuItem(QStringLiteral("MA22"))->trigger();
        // Exactly two messages since the platform was made, one for each item: the log-off and
        // both logins were silent.
        QCOMPARE(platform->get()->texts(), (QStringList{kRefusal, kRefusal}));
        QVERIFY(!forms().loaded<SalesInquiry>());
        QVERIFY(!forms().loaded<CashWindow>());
        // The single load is the administrator's; the refused command of the clerk did not get as
        // far as loading the form.
        QCOMPARE(SalesInquiry::loads, 1);
    }

    // A log-off or the exit asks about each document with a change over its own form: that form comes
    // to the front and holds the focus at its question, one after the other, whichever window was in
    // front; a form with nothing unsaved is asked nothing.
    void eachQuestionStandsOverItsOwnForm_data() {
        QTest::addColumn<bool>("exit");
        QTest::newRow("log-off") << false;
        QTest::newRow("exit") << true;
    }
    // Three documents are open: a stored one with a change, a new one with text, and an empty one
    // in front. Leaving must ask about the first two only, each time with the form in question
    // holding the focus.
    void eachQuestionStandsOverItsOwnForm() {
        QFETCH(bool, exit);
        using Stored = DocumentDummy<1>;
        using Fresh = DocumentDummy<2>;
        using InFront = DocumentDummy<3>;
        registerFormOpener<Stored>(QStringLiteral("MainMenuFrm"));     // M12
        registerFormOpener<Fresh>(QStringLiteral("ViewCompinFrm"));    // MB2
        registerFormOpener<InFront>(QStringLiteral("QReSalesFrm"));    // M17
        LogFrm::showOverMain();
        logIn(QStringLiteral("admin"), QStringLiteral("secret"));
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        main->menuItem(QStringLiteral("M12"))->trigger();
        Stored& stored = *forms().loaded<Stored>();
        // Marks the document as stored before anything is typed, so that the typing counts as a
        // change to it. The second form skips this and stays a new document, which has a different
        // question.
        stored.edits->stored();
        QTest::keyClicks(stored.text, QStringLiteral("changed"));
        main->menuItem(QStringLiteral("MB2"))->trigger();
        QTest::keyClicks(forms().loaded<Fresh>()->text, QStringLiteral("a line"));
        main->menuItem(QStringLiteral("M17"))->trigger();
        InFront& front = *forms().loaded<InFront>();
        // The focus starts in the front form, so a question that finds Document1 or Document2
        // focused proves that the program moved it.
        front.other->setFocus();
        QCOMPARE(main->workArea()->activeSubWindow(), front.parentWidget());
        TestPlatform& p = *platform->get();
        // Drops what was recorded up to here, so that the lists read below start with the first
        // question of the leaving itself.
        p.clear();
        // No to each save question; the exit's own question comes first.
        p.answers = {MsgAnswer::No, MsgAnswer::No};
        // Answers are taken from the front: the exit uses Yes, No, No and the log-off just No, No.
        if (exit) p.answers.push_front(MsgAnswer::Yes);
        if (exit)
            main->close();
        else
            logOffByTheBar();
        // The exit branch has not sent the deferred deletions yet; logOffByTheBar has.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList asked = p.texts();
        // Runs parallel to the texts: entry i names the form that had the focus at message i. That
        // is why the exit question is taken off both lists.
        QStringList focused = p.focusedAtMessage;
        if (exit) {
            QCOMPARE(asked.takeFirst(), QStringLiteral("هل تريد الخروج من النظام ؟"));
            focused.takeFirst();
            // The platform records the exit code, 0, in place of ending the test process.
            QCOMPARE(p.exits, QList<int>{0});
        }
        QCOMPARE(asked.size(), 2);
        // The order of the two questions is left open; the text decides which form must have had
        // the focus.
        for (int i = 0; i < asked.size(); ++i) {
            const bool changes = asked[i] == kSaveChangesQuestion;
            QVERIFY2(changes || asked[i] == kSaveNewDocumentQuestion, qPrintable(asked[i]));
            QCOMPARE(focused[i], changes ? QStringLiteral("Document1") : QStringLiteral("Document2"));
        }
        // With two questions in the list, their being different means that each was asked once.
        QVERIFY(asked[0] != asked[1]);
        QCOMPARE(forms().openBusinessForms().size(), 0);
    }

    // A log-off hides the second button row but leaves the running timer and the hidden ticker
    // strip as they were.
    void logOffKeepsTimersAndTicker() {
        LogFrm::showOverMain();
        logIn(QStringLiteral("admin"), QStringLiteral("secret"));
        QVERIFY(main->Timer2.isActive());
        QVERIFY(!main->picAdvisory->isVisible());  // the login hid the strip
        main->Picture1->show();
        main->ownerButton8->click();  // shows the second row
        QVERIFY(main->Picture2->isVisible());

        logOffByTheBar();
        QVERIFY(!main->Picture2->isVisible());
        QVERIFY(main->Timer2.isActive());
        QVERIFY(!main->picAdvisory->isVisible());
        // The mark agrees with the hidden strip, so a single click shows the strip and does not
        // first have to switch it off.
        QVERIFY(!main->M29->isChecked());
        main->M29_Click();
        QVERIFY(main->picAdvisory->isVisible());

        // Twice in a row: still the one login window.
        main->ownerButton10_Click();
        // The login window is already up at this second log-off; sending the deletions makes sure
        // the window found next is one that stays.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(forms().loaded<LogFrm>());
        QVERIFY(forms().loaded<LogFrm>()->isVisible());
        QCOMPARE(forms().openForms().size(), 2);  // the main window and the login window
        QVERIFY(platform->get()->messages.isEmpty());
        logIn(QStringLiteral("admin"), QStringLiteral("secret"));
        QVERIFY(session().CurrentStaffId > 0);
    }

    // Checks both rows of the bar: sizes, names, captions, order and which buttons work, then how
    // the rows are shown and hidden.
    void buttonBar() {
        QVERIFY(!main->Picture1->isVisible());
        QVERIFY(!main->Picture2->isVisible());
        QCOMPARE(main->Picture1->height(), 48);
        QCOMPARE(main->Picture2->height(), 40);
        const QStringList row1 = {"ownerButton7", "ownerButton6", "ownerButton3", "ownerButton1",
                                  "ownerButton2", "ownerButton4", "ownerButton10", "ownerButton8"};
        const QStringList row2 = {"ownerButton5", "ownerButton12", "ownerButton13", "ownerButton11", "ownerButton16"};
        const QStringList captions1 = {"المبيعات", "استعلام عن المبيعات", "المشتريات", "المخــزون",
                                       "سند قبض",  "سند صرف",            "خروج مستخدم", "<<<"};
        const QStringList captions2 = {"قائمة بالمنتجات المباعة", "إحصائية شهرية للمبيعات", "المـوردين", "خدمات", ">>>"};
        // A failed QCOMPARE in here leaves only the lambda; the test is marked as failed but goes
        // on with the next row.
        auto check = [&](QWidget* row, const QStringList& names, const QStringList& captions) {
            // Comparing the count first means that a button missing from the lists fails too.
            QCOMPARE(row->findChildren<OwnerButton*>().size(), names.size());
            // Starts at the largest int so that the first button passes; each later one must lie
            // left of the one before.
            int lastX = INT_MAX;
            for (int i = 0; i < names.size(); ++i) {
                auto* b = row->findChild<OwnerButton*>(names[i]);
                QVERIFY2(b, qPrintable(names[i]));
                QCOMPARE(b->property("Caption").toString(), captions[i]);
                QVERIFY2(b->x() < lastX, qPrintable(names[i]));  // reading right to left
                lastX = b->x();
                QCOMPARE(b->height(), 33);
            }
        };
        check(main->Picture1, row1, captions1);
        check(main->Picture2, row2, captions2);
        // Opening buttons whose form is not part of the program yet are disabled.
        QVERIFY(!main->ownerButton7->isEnabled());
        // Logging off opens no business form, so this button works with no opener registered.
        QVERIFY(main->ownerButton10->isEnabled());

        main->Picture1->show();
        main->ownerButton8->click();
        QVERIFY(main->Picture1->isVisible());
        QVERIFY(main->Picture2->isVisible());
        QVERIFY(main->Picture2->y() > main->Picture1->y());
        // The button in the second row hides that row again and leaves the first.
        main->ownerButton16->click();
        QVERIFY(main->Picture1->isVisible());
        QVERIFY(!main->Picture2->isVisible());
    }

    // Ten buttons with two rows each make twenty rows: one where only the button's right is
    // granted, one where only that right is missing.
    void openingButton_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("granted");
        const struct {
            const char* button;
            const char* right;
            const char* form;
            const char* mode;
        } rows[] = {
            {"ownerButton7", "Check11", "SellComputerFrm", "child"},
            {"ownerButton6", "Check10", "MainMenuFrm", "child"},
            {"ownerButton3", "Check1", "CompinFrm", "child"},
            {"ownerButton1", "Check5", "ProductsFrm", "child"},
            {"ownerButton2", "Check7", "ReceFrm", "modal"},
            {"ownerButton4", "Check7", "PayFrm", "modal"},
            {"ownerButton5", "Check11", "SoldComponentsFrm", "child"},
            {"ownerButton12", "Check11", "MonthlyReview", "child"},
            {"ownerButton13", "Check9", "InsuranceFrm", "child"},
            {"ownerButton11", "Check8", "SetupFrm", "child"},
        };
        for (const auto& r : rows) {
            QTest::addRow("%s granted", r.button) << r.button << r.right << r.form << r.mode << true;
            QTest::addRow("%s refused", r.button) << r.button << r.right << r.form << r.mode << false;
        }
    }
    // Opens a listed and an unlisted form first, clicks the button, and checks that a refusal
    // touches nothing while a granted click closes the listed form and brings up the target.
    void openingButton() {
        QFETCH(QString, button);
        QFETCH(QString, right);
        QFETCH(QString, form);
        QFETCH(QString, mode);
        QFETCH(bool, granted);
        // For Check7 with granted true, the rule below gives Check7 the value 1 and the other
        // columns 0; with false it is the other way round. So the outcome depends on this one
        // column.
        session().CurrentStaffId = addStaff(QStringLiteral("user"));
        // Everything but the button's own right, or only that one.
        setRights(session().CurrentStaffId, [&](const QString& c) { return QVariant((c == right) == granted ? 1 : 0); });

        // The same name serves as objectName and as the key of the opener, so the target can be
        // found on the list of forms to close.
        Target::nextName = form;
        registerFormOpener<Target>(form);
        Listed::nextName = QStringLiteral("ViewCompinFrm");  // one of the forms the bar closes first
        Outside::nextName = QStringLiteral("QuFrm");         // one it leaves open
        forms().show<Listed>(ShowMode::Child);
        forms().show<Outside>(ShowMode::Child);
        const bool modal = mode == QLatin1String("modal");
        if (!modal) forms().show<Target>(ShowMode::Child);  // already open before the click
        // Set to -1 so that the 0 which ownerButton3 hands over can be seen, and so that a refusal
        // can be shown to leave it alone.
        session().DocEditMode = -1;

        bool wasModal = false;
        QTimer closer;
        closer.setSingleShot(true);
        connect(&closer, &QTimer::timeout, this, [&] {
            if (Target* t = forms().loaded<Target>()) {
                wasModal = t->isVisible() && t->windowModality() == Qt::ApplicationModal;
                forms().unload(t);
            }
        });
        // A modal form keeps click() from returning. The timer fires inside the form's own event
        // loop, notes the modality and unloads the form; without it the test would hang.
        if (modal && granted) closer.start(0);

        main->Picture1->show();
        main->Picture2->show();
        OwnerButton* b = main->barButton(button);
        QVERIFY(b);
        // The registered opener enables the button even for a user without the right; the right is
        // tested at the click.
        QVERIFY(b->isEnabled());
        b->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        const auto& messages = platform->get()->messages;
        if (!granted) {
            QCOMPARE(messages.size(), 1);
            QCOMPARE(messages.first().text, kRefusal);
            QCOMPARE(messages.first().title, QStringLiteral("Tirvana - Tirvex"));
            QVERIFY(forms().loaded<Listed>());
            QVERIFY(forms().loaded<Outside>());
            // The child target was loaded once before the click, the modal one not at all, and the
            // refusal adds nothing.
            QCOMPARE(Target::loads, modal ? 0 : 1);
            QCOMPARE(session().DocEditMode, -1);
            QVERIFY(main->statusBar()->isVisible());
            return;
        }
        QVERIFY(messages.isEmpty());
        QVERIFY(!forms().loaded<Listed>());
        QVERIFY(forms().loaded<Outside>());
        if (modal) {
            QVERIFY(wasModal);
            QCOMPARE(Target::loads, 1);
        } else {
            Target* t = forms().loaded<Target>();
            QVERIFY(t);
            QVERIFY(qobject_cast<QMdiSubWindow*>(t->parentWidget()));
            // A target on the list is closed with the others and opens afresh.
            const bool listed = barUnloadList().contains(form);
            // Two loads mean once before the click and once after the bar closed it; one load
            // means that the open form was used again.
            QCOMPARE(Target::loads, listed ? 2 : 1);
        }
        QCOMPARE(Target::docEditModeAtLoad, button == QLatin1String("ownerButton3") ? 0 : -1);
        // Of the ten buttons, ownerButton7 is the one whose form takes the status bar away.
        QCOMPARE(main->statusBar()->isVisible(), button != QLatin1String("ownerButton7"));
    }
};

// Supplies main with a QApplication; the .moc include after it is needed because a Q_OBJECT class
// is defined in this source file.
QTEST_MAIN(TestLogOff)
#include "test_logoff.moc"
