#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>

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
