#include <QApplication>
#include <QDateTimeEdit>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "ShownText.h"
#include "TestForms.h"
#include "core/Forms.h"
#include "core/WindowRoutines.h"

using namespace tirvex;
using tirvex::test::shownLeftToRight;

static int gLoads = 0;
static int gUnloads = 0;

class ChildForm : public QWidget, public FormBase {
public:
    void Form_Load() override { ++gLoads; }
    void Form_Unload() override { ++gUnloads; }
};

class ModalForm : public QDialog, public FormBase {
public:
    void Form_Load() override { ++gLoads; }
};

class FrameForm : public QWidget, public FormBase {
public:
    bool isBusinessForm() const override { return false; }
};

// Forms drawn by hand, sized the three ways a form's load sizes itself.
enum class Sizing { OwnSize, OuterSize, ControlsOnly, FixedSize, Layout };
static Sizing gSizing = Sizing::OwnSize;
static bool gShrinks = false;  // the form says how far it may shrink

class DrawnForm : public QWidget, public FormBase {
public:
    DrawnForm() {
        // The far corner of the controls: 480 x 330.
        auto* far = new QWidget(this);
        far->setGeometry(400, 300, 80, 30);
        if (gSizing == Sizing::FixedSize) setFixedSize(500, 350);
        if (gShrinks) setMinimumSize(200, 150);
        if (gSizing == Sizing::Layout) {
            auto* box = new QWidget(this);
            box->setMinimumSize(300, 200);
            auto* layout = new QVBoxLayout(this);
            layout->addWidget(box);
            far->hide();
        }
    }
    void Form_Load() override {
        // Runs before the registry puts the form into its sub-window.
        if (gSizing == Sizing::OwnSize) resize(600, 400);
        if (gSizing == Sizing::OuterSize) SetChildWindowSize(this, QSize(640, 460));
    }
};

// A window of its own with one date, time or date-and-time box, right to left as the program's are.
static QString gDateKind;
static QString gOwnFormat;  // the format the form gives its box, if any
class DateForm : public QWidget, public FormBase {
public:
    DateForm() {
        setLayoutDirection(Qt::RightToLeft);
        resize(300, 80);
        const QDateTime at(QDate(2026, 12, 17), QTime(11, 1, 17));
        if (gDateKind == QLatin1String("date")) box = new QDateEdit(at.date(), this);
        else if (gDateKind == QLatin1String("time")) box = new QTimeEdit(at.time(), this);
        else box = new QDateTimeEdit(at, this);
        if (!gOwnFormat.isEmpty()) box->setDisplayFormat(gOwnFormat);
        box->setGeometry(20, 20, 200, 26);
    }
    QDateTimeEdit* box;
};

// Windows of their own and Esc: a plain one, one that gives Esc a meaning, one without a close.
static QString gEscKind;
class EscForm : public QWidget, public FormBase {
public:
    EscForm() {
        resize(300, 200);
        if (gEscKind == QLatin1String("no close")) RemoveCloseMenu(this);
    }
    int ownEsc = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (gEscKind == QLatin1String("own Esc") && event->key() == Qt::Key_Escape) {
            ++ownEsc;
            return;
        }
        QWidget::keyPressEvent(event);
    }
};

class TestForms : public QObject {
    Q_OBJECT
    QMdiArea* area = nullptr;

private slots:
    void init() {
        gLoads = gUnloads = 0;
        area = new QMdiArea;
        area->resize(800, 600);
        area->show();
        forms().setMdiArea(area);
    }
    void cleanup() {
        test::unloadAllForms();
        delete area;
    }

    // A child window opens at the size the form's design gives it, never as a bare title bar.
    void childOpensAtItsDesignSize_data() {
        QTest::addColumn<int>("sizing");
        QTest::addColumn<QSize>("least");  // the least client size
        QTest::addColumn<QSize>("outer");  // the sub-window's own size; empty: not looked at
        QTest::newRow("resized in its load") << int(Sizing::OwnSize) << QSize(600, 400) << QSize();
        QTest::newRow("outer size given in its load") << int(Sizing::OuterSize) << QSize() << QSize(640, 460);
        QTest::newRow("only its controls placed") << int(Sizing::ControlsOnly) << QSize(480, 330) << QSize();
        QTest::newRow("fixed size") << int(Sizing::FixedSize) << QSize(500, 350) << QSize();
        QTest::newRow("laid out") << int(Sizing::Layout) << QSize(300, 200) << QSize();
    }
    void childOpensAtItsDesignSize() {
        QFETCH(int, sizing);
        QFETCH(QSize, least);
        QFETCH(QSize, outer);
        gSizing = Sizing(sizing);
        forms().show<DrawnForm>(ShowMode::Child);
        DrawnForm* form = forms().loaded<DrawnForm>();
        QVERIFY(form);
        auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
        QVERIFY(sub);
        QTRY_VERIFY(sub->isVisible());
        if (outer.isValid()) QCOMPARE(sub->size(), outer);
        if (least.isValid()) {
            QVERIFY2(form->width() >= least.width() && form->height() >= least.height(),
                     qPrintable(QStringLiteral("%1x%2").arg(form->width()).arg(form->height())));
        }
        // The frame and title bar round the form, no more than a frame's worth.
        QVERIFY(sub->width() - form->width() < 40);
        QVERIFY(sub->height() - form->height() < 60);
        QVERIFY(sub->height() > 100);
    }

    // A design taller than the work area opens within the area when the form may shrink; drawn at
    // one size only, it keeps that size.
    void aDesignTallerThanTheArea_data() {
        QTest::addColumn<bool>("shrinks");
        QTest::newRow("has a least size") << true;
        QTest::newRow("drawn at one size") << false;
    }
    void aDesignTallerThanTheArea() {
        QFETCH(bool, shrinks);
        gSizing = Sizing::OuterSize;
        gShrinks = shrinks;
        area->resize(800, 300);
        forms().show<DrawnForm>(ShowMode::Child);
        gShrinks = false;
        auto* sub = qobject_cast<QMdiSubWindow*>(forms().loaded<DrawnForm>()->parentWidget());
        QVERIFY(sub);
        if (shrinks)
            QVERIFY(sub->height() <= area->viewport()->height());
        else
            QCOMPARE(sub->height(), 460);
        QCOMPARE(sub->width(), 640);
    }

    void oneInstanceLoadedOnce() {
        ChildForm& a = forms().form<ChildForm>();
        ChildForm& b = forms().form<ChildForm>();
        QCOMPARE(&a, &b);
        QCOMPARE(gLoads, 1);
        QVERIFY(forms().loaded<ModalForm>() == nullptr);
    }

    void childShowRaisesWithoutReload() {
        forms().show<ChildForm>(ShowMode::Child);
        ChildForm* form = forms().loaded<ChildForm>();
        QVERIFY(form);
        auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
        QVERIFY(sub);
        QCOMPARE(area->subWindowList().size(), 1);
        forms().show<ChildForm>(ShowMode::Child);
        QCOMPARE(area->subWindowList().size(), 1);
        QCOMPARE(gLoads, 1);
        QCOMPARE(area->activeSubWindow(), sub);
    }

    void unloadThenTouchLoadsAgain() {
        forms().show<ChildForm>(ShowMode::Child);
        forms().unload<ChildForm>();
        QCOMPARE(gUnloads, 1);
        QVERIFY(!forms().loaded<ChildForm>());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(area->subWindowList().size(), 0);
        forms().form<ChildForm>();
        QCOMPARE(gLoads, 2);
    }

    void userCloseUnloads() {
        forms().show<ChildForm>(ShowMode::Child);
        area->subWindowList().first()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY(!forms().loaded<ChildForm>());
    }

    void windowMode() {
        forms().show<ChildForm>(ShowMode::Window);
        QVERIFY(forms().loaded<ChildForm>()->isWindow());
        QVERIFY(forms().loaded<ChildForm>()->isVisible());
    }

    void modalReturnsWhenClosed() {
        bool wasModal = false;
        QTimer::singleShot(0, [&] {
            auto* f = forms().loaded<ModalForm>();
            wasModal = f && f->isModal() && f->isVisible();
            forms().unload<ModalForm>();
        });
        forms().show<ModalForm>(ShowMode::Modal);  // returns once unloaded
        QVERIFY(wasModal);
        QVERIFY(!forms().loaded<ModalForm>());
    }

    // A date or time box reads as the shop writes it, left to right in the right-to-left window,
    // whatever format its form gave it.
    void dateBoxesReadAsTheShopWrites_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("shown");
        QTest::newRow("date") << "date" << "" << "2026/12/17";
        QTest::newRow("date in the desktop's short format") << "date" << "d MMM yyyy" << "2026/12/17";
        QTest::newRow("time") << "time" << "" << "11:01:17";
        QTest::newRow("time of hours and minutes") << "time" << "HH:mm" << "11:01:17";
        QTest::newRow("date and time") << "date and time" << "" << "2026/12/17 11:01:17";
    }
    void dateBoxesReadAsTheShopWrites() {
        QFETCH(QString, kind);
        QFETCH(QString, format);
        QFETCH(QString, shown);
        gDateKind = kind;
        gOwnFormat = format;
        forms().show<DateForm>(ShowMode::Window);
        DateForm* form = forms().loaded<DateForm>();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QCOMPARE(shownLeftToRight(form->box->findChild<QLineEdit*>()), shown);
    }

    // Esc closes a window of its own unless the window gives Esc a meaning or has no close.
    void escClosesAWindowOfItsOwn_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("closes");
        QTest::newRow("window") << "plain" << int(ShowMode::Window) << true;
        QTest::newRow("modal window") << "plain" << int(ShowMode::Modal) << true;
        QTest::newRow("Esc of its own") << "own Esc" << int(ShowMode::Modal) << false;
        QTest::newRow("without a close") << "no close" << int(ShowMode::Window) << false;
    }
    void escClosesAWindowOfItsOwn() {
        QFETCH(QString, kind);
        QFETCH(int, mode);
        QFETCH(bool, closes);
        gEscKind = kind;
        bool gone = false;
        int ownEsc = -1;
        QTimer::singleShot(0, [&] {
            auto* f = forms().loaded<EscForm>();
            QVERIFY(f && f->isVisible());
            QTest::keyClick(f, Qt::Key_Escape);
            gone = !f->isVisible();
            ownEsc = f->ownEsc;
            if (!gone) forms().unload(f);
        });
        forms().show<EscForm>(ShowMode(mode));
        QTRY_VERIFY(ownEsc >= 0);
        QCOMPARE(gone, closes);
        QCOMPARE(ownEsc, kind == QLatin1String("own Esc") ? 1 : 0);
    }

    void logOffClosesBusinessFormsOnly() {
        forms().show<ChildForm>(ShowMode::Child);
        forms().form<FrameForm>();
        QCOMPARE(forms().openForms().size(), 2);
        QCOMPARE(forms().openBusinessForms().size(), 1);
        forms().unloadBusinessForms();
        QVERIFY(!forms().loaded<ChildForm>());
        QVERIFY(forms().loaded<FrameForm>());
    }
};

QTEST_MAIN(TestForms)
#include "test_forms.moc"
