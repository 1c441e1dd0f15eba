#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "TestForms.h"
#include "core/Forms.h"

using namespace tirvex;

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
