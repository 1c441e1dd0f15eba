// Opens every window the main window can open, on a 1366 x 768 screen as a small shop's desk has,
// and checks what the user meets: the window opens at its design size (or maximised), lies on the
// screen with a title bar, and shows each of its controls whole and uncovered.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QWindow>

#include "FreshShop.h"
#include "ShownText.h"
#include "TestForms.h"
#include "app/Wiring.h"
#include "controls/LongestText.h"
#include "controls/OwnerButton.h"
#include "controls/PlainDialog.h"
#include "core/Session.h"
#include "lists/SalesSearchFrm.h"
#include "lists/TransferLists.h"
#include "mainwindow/Commands.h"
#include "mainwindow/LogFrm.h"
#include "mainwindow/MainFrm.h"
#include "mainwindow/MenuEntries.h"
#include "mainwindow/PermissionFrm.h"
#include "mainwindow/ShortcutsFrm.h"
#include "money/VoucherFrm.h"
#include "money/VoucherPrefill.h"
#include "parties/AccountsFrm.h"
#include "parties/SupplierPicker.h"
#include "quotations/QQuSearchFrm.h"
#include "repairs/MaintPrntFrm.h"
#include "sales/SellComputerFrm.h"
#include "sales/PrintSetupFrm.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// The widgets a window is made of, as a person sees them: visible, and not the inner parts of a
// compound control (a box's arrows, a list's scroll bars, a tab page's stack).
// Only the parents within the form count: a child window stands in the work area, itself a
// scroll area.
bool isInnerPart(const QWidget* w, const QWidget* form) {
    for (const QWidget* p = w->parentWidget(); p && p != form; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(p) || qobject_cast<const QComboBox*>(p) ||
            qobject_cast<const QAbstractSpinBox*>(p) || p->inherits("tirvex::AnimatedChart"))
            return true;  // a chart's legend slides out of it by design
        if (p->isWindow()) break;
    }
    return false;
}

QList<QWidget*> shownControls(QWidget* form) {
    QList<QWidget*> out;
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (w->isWindow() || !w->isVisibleTo(form) || isInnerPart(w, form)) continue;
        if (w->width() <= 0 || w->height() <= 0) continue;
        out << w;
    }
    return out;
}

QString nameOf(const QWidget* w) {
    const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (auto* l = qobject_cast<const QLabel*>(w); l && !l->text().isEmpty()) return name + " \"" + l->text() + '"';
    return name;
}

// A control reaches beyond its parent, so part of it is cut away.
QStringList clipped(QWidget* form) {
    QStringList faults;
    for (QWidget* w : shownControls(form)) {
        QWidget* parent = w->parentWidget();
        if (!parent || qobject_cast<QTabWidget*>(parent)) continue;
        if (!parent->rect().contains(w->geometry()))
            faults << QStringLiteral("%1 at (%2,%3 %4x%5) outside %6 (%7x%8)")
                          .arg(nameOf(w))
                          .arg(w->x())
                          .arg(w->y())
                          .arg(w->width())
                          .arg(w->height())
                          .arg(nameOf(parent))
                          .arg(parent->width())
                          .arg(parent->height());
    }
    return faults;
}

// The width a caption's, an option's or a button's text takes, with a tick box's box beside it;
// 0 for a control whose text may wrap or that shows no plain text.
int textWidth(QWidget* w) {
    QString text;
    int beside = 0;
    if (auto* l = qobject_cast<QLabel*>(w); l && !l->wordWrap() && l->pixmap().isNull() && l->textFormat() != Qt::RichText) {
        text = l->text();
        beside = l->contentsMargins().left() + l->contentsMargins().right() + 2 * l->margin();
    } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        text = static_cast<QAbstractButton*>(w)->text();
        beside = w->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
                 w->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
    } else if (auto* b = qobject_cast<QPushButton*>(w)) {
        text = b->text();
    }
    text.remove(u'&');
    if (text.trimmed().isEmpty()) return 0;
    return w->fontMetrics().size(0, text).width() + beside;  // of a caption on two lines, the longer
}

// A caption, an option or a button narrower than its text reads cut.
QStringList cutTexts(QWidget* form) {
    QStringList faults;
    for (QWidget* w : shownControls(form)) {
        const int needed = textWidth(w);
        if (w->width() >= needed) continue;
        faults << QStringLiteral("%1 is %2 wide for its text of %3").arg(nameOf(w)).arg(w->width()).arg(needed);
    }
    return faults;
}

// `back` is a frame or a picture that holds nothing where `front` lies over it.
bool drawnBehind(QWidget* back, QWidget* front) {
    const bool plain = back->inherits("QFrame") || back->inherits("QGroupBox") ||
                       (back->inherits("tirvex::OwnerButton") && back->property("Caption").toString().isEmpty());
    if (!plain) return false;
    const QRect over = back->geometry().intersected(front->geometry()).translated(-back->pos());
    for (QWidget* inner : back->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (inner->isVisible() && inner->geometry().intersects(over)) return false;
    return true;
}

// Two controls of one parent lie over each other. A frame that holds nothing of its own and a
// caption over a picture both cover what lies under them: both count.
QStringList covered(QWidget* form) {
    QStringList faults;
    const QList<QWidget*> controls = shownControls(form);
    for (int i = 0; i < controls.size(); ++i) {
        for (int j = i + 1; j < controls.size(); ++j) {
            QWidget* a = controls[i];
            QWidget* b = controls[j];
            if (a->parentWidget() != b->parentWidget()) continue;
            const QRect both = a->geometry().intersected(b->geometry());
            // A shared pixel row or column where two boxes meet is no cover.
            if (both.width() <= 2 || both.height() <= 2) continue;
            // A frame, a box or a bare picture drawn round or under a control is its border; it covers
            // only when it lies over something the other holds, or holds something that lies under it.
            if (drawnBehind(a, b) || drawnBehind(b, a)) continue;
            faults << QStringLiteral("%1 and %2 overlap by %3x%4").arg(nameOf(a), nameOf(b)).arg(both.width()).arg(both.height());
        }
    }
    return faults;
}

// Every label whose text the program sets while it runs shows its longest text, as the window
// declared it, so a cut caption is seen before the first count, total or failure ever fills it.
void fillLongestTexts(QWidget* form) {
    for (QLabel* l : form->findChildren<QLabel*>()) {
        const QString longest = declaredLongestText(l);
        if (!longest.isEmpty()) l->setText(longest);
    }
}

bool hasTitleBar(const QWidget* window) {
    const Qt::WindowFlags flags = window->windowFlags();
    if (flags.testFlag(Qt::FramelessWindowHint)) return false;
    if (flags.testFlag(Qt::CustomizeWindowHint) && !flags.testFlag(Qt::WindowTitleHint)) return false;
    return true;
}

struct Opened {
    QString entry;
    QString form;
    ShowMode mode;
};

}  // namespace

class TestEveryWindow : public QObject {
    Q_OBJECT
    FreshShop shop;

    // What the check of one window found, filled while it is up (a modal one waits for its close).
    QStringList faults_;
    bool seen_ = false;

    QMdiArea* area() { return forms().mdiArea(); }

    void inspect(QWidget* form, ShowMode mode) {
        seen_ = true;
        QWidget* window = form->window();
        auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        if (sub) {
            window = sub;
            const QRect workArea = area()->viewport()->rect();
            if (!workArea.contains(sub->geometry()))
                faults_ << QStringLiteral("its window (%1,%2 %3x%4) does not lie within the work area (%5x%6)")
                               .arg(sub->x())
                               .arg(sub->y())
                               .arg(sub->width())
                               .arg(sub->height())
                               .arg(workArea.width())
                               .arg(workArea.height());
            const QSize designed = form->property("tirvexDesignClientSize").toSize();
            if (!sub->isMaximized() && designed.isValid()) {
                // As much of the design as the area had when it opened: a window that hides the status
                // bar (the sales form) was sized before the area grew.
                QSize area = workArea.size() - (sub->size() - form->size());
                if (QStatusBar* bar = forms().loaded<MainFrm>()->statusBar(); bar && !bar->isVisible())
                    area.rheight() -= bar->sizeHint().height();
                const QSize wanted = designed.boundedTo(area);
                if (form->width() < wanted.width() || form->height() < wanted.height())
                    faults_ << QStringLiteral("opens at %1x%2, under its design size %3x%4")
                                   .arg(form->width())
                                   .arg(form->height())
                                   .arg(designed.width())
                                   .arg(designed.height());
            }
        } else {
            if (!screen.contains(window->frameGeometry()))
                faults_ << QStringLiteral("its window (%1,%2 %3x%4) is not on the screen")
                               .arg(window->x())
                               .arg(window->y())
                               .arg(window->width())
                               .arg(window->height());
        }
        Q_UNUSED(mode);
        if (window->width() < 200 || window->height() < 100)
            faults_ << QStringLiteral("opens as a bare title bar (%1x%2)").arg(window->width()).arg(window->height());
        if (!hasTitleBar(window)) faults_ << QStringLiteral("has no title bar");
        if (form->layout() && (form->width() < form->minimumSizeHint().width() || form->height() < form->minimumSizeHint().height()))
            faults_ << QStringLiteral("is squeezed under its layout's least size");
        fillLongestTexts(form);
        faults_ << clipped(form);
        faults_ << covered(form);
        faults_ << cutTexts(form);
        if (const QByteArray shots = qgetenv("TIRVEX_WINDOW_SHOTS"); !shots.isEmpty())
            forms().loaded<MainFrm>()->grab().save(QDir(QString::fromLocal8Bit(shots)).filePath(form->objectName() + ".png"));
    }

    QWidget* openedForm(const QString& name) {
        for (QWidget* w : forms().openForms())
            if (w->objectName() == name && w->isVisible()) return w;
        return nullptr;
    }

private slots:
    void initTestCase() {
        QApplication::setLayoutDirection(Qt::RightToLeft);
        QFont font(QStringLiteral("Tahoma"));
        font.setPointSizeF(8.25);
        QApplication::setFont(font);
        wireModules();
    }

    void init() {
        shop.openShop();
        shop.signInWithEveryRight(QStringLiteral("owner"));
        MainFrm& main = forms().form<MainFrm>();
        main.showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        faults_.clear();
        seen_ = false;
    }

    void cleanup() {
        unloadAllForms();
        shop.platform.reset();
        shop.folder.reset();
    }

    void opensWhole_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("mode");
        QSet<QString> done;
        for (const MenuEntry& e : menuEntries()) {
            if (e.form.isEmpty() || !e.opener || done.contains(e.form)) continue;
            done.insert(e.form);
            QTest::newRow(qPrintable(e.form)) << e.name << e.form << int(e.mode);
        }
        for (const ShortcutCommand& c : shortcutCommands()) {
            if (c.form.isEmpty() || !c.opener || done.contains(c.form)) continue;
            done.insert(c.form);
            QTest::newRow(qPrintable(c.form)) << QStringLiteral("shortcut:") + c.key << c.form << int(c.mode);
        }
    }

    void opensWhole() {
        QFETCH(QString, entry);
        QFETCH(QString, form);
        QFETCH(int, mode);
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(1366, 768));
        // A modal window holds the opening call: it is read, then closed, from the event loop.
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            QWidget* w = openedForm(form);
            if (!w || seen_) return;
            poll.stop();
            inspect(w, ShowMode(mode));
            if (ShowMode(mode) == ShowMode::Modal) {
                if (auto* d = qobject_cast<QDialog*>(w)) QTimer::singleShot(0, d, &QDialog::reject);
                else QTimer::singleShot(0, w, [w] { forms().unload(w); });
            }
        });
        poll.start();
        MainFrm& main = *forms().loaded<MainFrm>();
        if (entry.startsWith(QLatin1String("shortcut:")))
            OpenShortcut(entry.mid(9));
        else
            main.runEntry(entry);
        QTRY_VERIFY2_WITH_TIMEOUT(seen_, qPrintable(form + " did not open"), 5000);
        QVERIFY2(faults_.isEmpty(), qPrintable(form + ":\n  " + faults_.join(QStringLiteral("\n  "))));
    }

    // A window of its own opens centred over the window it was opened from, below the main window's
    // menu bar and on the screen, and closes by Esc, by its close box and by its exit button.
    void ownWindowsOpenOverTheirOpener_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("exit");  // its exit button, where its design gives one
        QTest::addColumn<bool>("closeBox");  // false where its design takes the close box away
        QTest::newRow("3-year chart") << "M110" << "Last3Yearsfrm" << "" << true;
        QTest::newRow("item cycle") << "MS21" << "ProMoveFrm" << "ownerButton2" << true;
        QTest::newRow("opening balance") << "MA22" << "BoxRasidFrm" << "DeleteBut" << true;
        QTest::newRow("profit and loss") << "MA14" << "BudgetFrm" << "ownerButton4" << true;
        QTest::newRow("capital") << "MA23" << "CapitalFrm" << "ownerButton3" << true;
        QTest::newRow("VAT return") << "MA25" << "Taxfrm" << "ownerButton2" << true;
        QTest::newRow("return on investment") << "MA30" << "ReOnInvFrm" << "ownerButton10" << true;
        QTest::newRow("future profits") << "MA31" << "FVfrm" << "ownerButton10" << true;
        QTest::newRow("groups") << "M22" << "GroupFrm" << "ownerButton1" << true;
        QTest::newRow("alert message settings") << "M210" << "SettingMsgFrm" << "ownerButton2" << true;
        QTest::newRow("order limit") << "MS15" << "OrderLimitFrm" << "ownerButton2" << false;
    }
    void ownWindowsOpenOverTheirOpener() {
        QFETCH(QString, entry);
        QFETCH(QString, form);
        QFETCH(QString, exit);
        QFETCH(bool, closeBox);
        MainFrm& main = *forms().loaded<MainFrm>();
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        const QRect opener = main.frameGeometry();
        const int menuBottom = main.menuBar()->mapToGlobal(QPoint(0, main.menuBar()->height())).y();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        for (const QString& way : {QStringLiteral("Esc"), QStringLiteral("close box"), QStringLiteral("exit")}) {
            if (way == QLatin1String("exit") && exit.isEmpty()) continue;
            if (way == QLatin1String("close box") && !closeBox) continue;
            bool closed = false;
            QStringList faults;
            QTimer poll;
            poll.setInterval(10);
            connect(&poll, &QTimer::timeout, this, [&] {
                QWidget* w = openedForm(form);
                if (!w) return;
                poll.stop();
                const QRect at = w->frameGeometry();
                if (at.top() < menuBottom) faults << QStringLiteral("its top %1 lies over the menu bar (to %2)").arg(at.top()).arg(menuBottom);
                if (!screen.contains(at)) faults << QStringLiteral("it is not on the screen");
                if (std::abs(at.center().x() - opener.center().x()) > 1)
                    faults << QStringLiteral("its centre %1 is not over the opener's %2").arg(at.center().x()).arg(opener.center().x());
                // Centred in the room under the menu bar, where the screen leaves it that room.
                const int room = (menuBottom + opener.bottom()) / 2;
                if (at.height() <= opener.bottom() - menuBottom && std::abs(at.center().y() - room) > 1)
                    faults << QStringLiteral("its middle %1 is not the opener's %2 under the menu bar").arg(at.center().y()).arg(room);
                if (way == QLatin1String("Esc")) {
                    QWidget* focus = QApplication::focusWidget();
                    QTest::keyClick(focus && focus->window() == w ? focus : w, Qt::Key_Escape);
                } else if (way == QLatin1String("close box")) {
                    QCloseEvent box;  // what the window manager sends for the frame's close box
                    QCoreApplication::sendEvent(w->windowHandle(), &box);
                } else {
                    w->findChild<OwnerButton*>(exit)->click();
                }
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                closed = !openedForm(form);
                if (!closed) forms().unload(w);
            });
            poll.start();
            main.runEntry(entry);
            QTRY_VERIFY2(!poll.isActive(), qPrintable(form + " did not open"));
            QVERIFY2(faults.isEmpty(), qPrintable(form + ": " + faults.join(QStringLiteral("; "))));
            QTRY_VERIFY2(closed || !openedForm(form), qPrintable(form + " stays open after " + way));
            QVERIFY2(closed, qPrintable(form + " stays open after " + way));
        }
    }

    // The alert settings' date and time read as the shop writes them, left to right in the
    // right-to-left window.
    void alertSettingsShowDateAndTimeAsWritten() {
        shop.tp->clock = QDateTime(QDate(2026, 12, 17), QTime(11, 1, 17));
        forms().loaded<MainFrm>()->runEntry(QStringLiteral("M210"));
        QWidget* w = nullptr;
        QTRY_VERIFY((w = openedForm(QStringLiteral("SettingMsgFrm"))));
        QCOMPARE(w->layoutDirection(), Qt::RightToLeft);
        auto* time = w->findChild<QTimeEdit*>(QStringLiteral("DTTime"));
        auto* date = w->findChild<QDateEdit*>(QStringLiteral("DTDate"));
        QVERIFY(time && date);
        QCOMPARE(shownLeftToRight(time->findChild<QLineEdit*>()), QStringLiteral("11:01:17"));
        QCOMPARE(shownLeftToRight(date->findChild<QLineEdit*>()), QStringLiteral("2026/12/17"));
    }

    // A child window's close box closes it, as its exit button does; one whose Close is taken
    // away draws no close box at all, and neither its window menu nor Ctrl+F4 closes it.
    void closeBoxCloses_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("form");
        QSet<QString> done;
        for (const MenuEntry& e : menuEntries()) {
            if (e.form.isEmpty() || !e.opener || e.mode != ShowMode::Child || done.contains(e.form)) continue;
            done.insert(e.form);
            QTest::newRow(qPrintable(e.form)) << e.name << e.form;
        }
    }
    void closeBoxCloses() {
        QFETCH(QString, entry);
        QFETCH(QString, form);
        forms().loaded<MainFrm>()->runEntry(entry);
        QWidget* w = nullptr;
        QTRY_VERIFY((w = openedForm(form)));
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        QVERIFY(sub);
        QApplication::processEvents();
        // A maximised child has no title bar: the main window's menu bar shows its buttons, the
        // close box for the same hint, and that box closes the child as a close from code does.
        const bool maximised = sub->isMaximized();
        const bool hasCloseBox = maximised ? sub->windowFlags().testFlag(Qt::WindowSystemMenuHint) : closeBoxOf(sub).isValid();
        if (hasCloseBox) {
            if (maximised) sub->close();
            else clickCloseBox(sub);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QTRY_VERIFY2(!openedForm(form), qPrintable(form + " stays open after its close box"));
        } else {
            for (QAction* a : sub->systemMenu()->actions())
                QVERIFY2(a->shortcut() != QKeySequence(Qt::CTRL | Qt::Key_F4), qPrintable(a->text()));
            QVERIFY(!sub->close());
            QVERIFY(openedForm(form));
        }
    }

    // What shows only for some choices takes room kept for it: nothing else moves or shrinks.
    void appearingControlsMoveNothing_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("change");   // what the user does
        QTest::addColumn<QStringList>("kept");  // controls that must not move or shrink
        QTest::newRow("sale on credit") << "M11" << "SellComputerFrm" << "Paymenttxt=1"
                                        << QStringList{"CustNametxt", "Label17", "DTPurchase", "Paymenttxt"};
        QTest::newRow("purchase on credit") << "MB11" << "CompinFrm" << "Paymenttxt=1"
                                            << QStringList{"Companytxt", "DTPurchase", "Paymenttxt", "Label7"};
        QTest::newRow("purchase return saved") << "MB4" << "RePurchaseFrm" << "show PrintBut DeleteBut"
                                               << QStringList{"ownerButton5", "ownerButton3", "NewBut", "SaveBut"};
        QTest::newRow("purchase saved") << "MB11" << "CompinFrm" << "show PrintBut UpdatePriceBut"
                                        << QStringList{"ownerButton5", "ownerButton3"};
        QTest::newRow("repair card print choice") << "MT11" << "MaintFrm" << "show ExportFrm"
                                                  << QStringList{"ownerButton10", "ownerButton4", "ownerButton8"};
    }
    void appearingControlsMoveNothing() {
        QFETCH(QString, entry);
        QFETCH(QString, form);
        QFETCH(QString, change);
        QFETCH(QStringList, kept);
        forms().loaded<MainFrm>()->runEntry(entry);
        QWidget* w = nullptr;
        QTRY_VERIFY((w = openedForm(form)));
        QApplication::processEvents();
        auto placeOf = [&](const QString& name) {
            auto* c = w->findChild<QWidget*>(name);
            return c ? QRect(c->mapTo(w, QPoint(0, 0)), c->size()) : QRect();
        };
        QHash<QString, QRect> before;
        for (const QString& name : kept) {
            before.insert(name, placeOf(name));
            QVERIFY2(before[name].isValid(), qPrintable(name));
        }
        if (change.startsWith(QLatin1String("Paymenttxt="))) {
            w->findChild<QComboBox*>(QStringLiteral("Paymenttxt"))->setCurrentIndex(change.mid(11).toInt());
            QVERIFY(w->findChild<QWidget*>(QStringLiteral("PPtxt"))->isVisible());
        } else {
            for (const QString& name : change.mid(5).split(u' ')) w->findChild<QWidget*>(name)->show();
        }
        QApplication::processEvents();
        for (const QString& name : kept) QCOMPARE(placeOf(name), before[name]);
        // The date reads whole: the picker is never narrower than its text needs.
        if (auto* date = w->findChild<QWidget*>(QStringLiteral("DTPurchase")))
            QVERIFY(date->width() >= date->sizeHint().width());
        // The repair card's print buttons stand at their full size in their frame.
        if (form == QLatin1String("MaintFrm"))
            for (const char* b : {"PrintBut", "ownerButton1"}) {
                auto* button = w->findChild<QWidget*>(QLatin1String(b));
                QVERIFY(button->height() >= button->minimumHeight() && button->width() >= button->minimumWidth());
                QVERIFY(button->parentWidget()->rect().contains(button->geometry()));
            }
    }

    // In the return forms the date box stands under its caption "التاريخ": it starts where the
    // caption starts, right to left, and reaches under the whole caption.
    void returnDateBoxStandsUnderItsCaption_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("form");
        QTest::newRow("sales return") << "M16" << "ReSalesFrm";
        QTest::newRow("purchase return") << "MB4" << "RePurchaseFrm";
    }
    void returnDateBoxStandsUnderItsCaption() {
        QFETCH(QString, entry);
        QFETCH(QString, form);
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(1366, 768));
        forms().loaded<MainFrm>()->runEntry(entry);
        QWidget* w = nullptr;
        QTRY_VERIFY((w = openedForm(form)));
        QApplication::processEvents();
        auto* caption = w->findChild<QLabel*>(QStringLiteral("Label13"));
        auto* box = w->findChild<QWidget*>(QStringLiteral("DTPurchase"));
        QVERIFY(caption && box);
        QCOMPARE(caption->text(), QStringLiteral("التاريخ"));
        const QRect c(caption->mapTo(w, QPoint(0, 0)), caption->size());
        const QRect b(box->mapTo(w, QPoint(0, 0)), box->size());
        const QString where = QStringLiteral("box %1..%2, caption %3..%4").arg(b.left()).arg(b.right()).arg(c.left()).arg(c.right());
        QVERIFY2(b.top() >= c.bottom(), qPrintable(where));
        QVERIFY2(b.right() == c.right(), qPrintable(where));
        QVERIFY2(b.left() <= c.left(), qPrintable(where));
        QVERIFY(b.width() >= box->sizeHint().width());
    }

    // The totals a form sets while it runs read whole at the largest total, which two lines at the
    // largest price pass, with every other label at its longest, also in the form at its least size.
    void totalsReadWhole_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("label");
        QTest::newRow("sale's gross") << "M11" << "SellComputerFrm" << "Totallbl";
        QTest::newRow("sale's net") << "M11" << "SellComputerFrm" << "TotalPricelbl";
        QTest::newRow("sale's large figure") << "M11" << "SellComputerFrm" << "Digitlbl";
        QTest::newRow("purchase total") << "MB11" << "CompinFrm" << "Totallbl";
        QTest::newRow("hall stock at buying prices") << "MB11" << "CompinFrm" << "SBlbl";
        QTest::newRow("hall stock at selling prices") << "MB11" << "CompinFrm" << "SSlbl";
    }
    void totalsReadWhole() {
        QFETCH(QString, entry);
        QFETCH(QString, form);
        QFETCH(QString, label);
        forms().loaded<MainFrm>()->runEntry(entry);
        QWidget* w = nullptr;
        QTRY_VERIFY((w = openedForm(form)));
        auto* total = w->findChild<QLabel*>(label);
        QVERIFY(total && total->isVisible());
        // The hall's stock values are read beside the form: they land first.
        if (label.startsWith(u'S')) QTRY_COMPARE(total->text(), QStringLiteral("0.00"));
        // The sweep shows each label at the longest text it declares: a total declares the largest.
        const QString largest = QStringLiteral("99,999,999.99");
        QVERIFY2(total->fontMetrics().horizontalAdvance(declaredLongestText(total)) >= total->fontMetrics().horizontalAdvance(largest),
                 qPrintable(declaredLongestText(total)));
        fillLongestTexts(w);
        total->setText(largest);
        for (const bool least : {false, true}) {
            QWidget* window = w->window() == w ? w : w->parentWidget();
            if (least) window->resize(window->minimumSizeHint());
            QApplication::processEvents();
            const int needed = textWidth(total);
            QVERIFY2(total->width() >= needed, qPrintable(QStringLiteral("%1 wide for %2%3").arg(total->width()).arg(needed).arg(least ? " at the least size" : "")));
        }
    }

    // Every window built on the plain dialog, and every other modal finder, leaves by Esc as by its exit
    // button, however it was opened: from the menu, the toolbar, a shortcut, a document's button,
    // another window's search.
    void plainDialogsLeaveByEsc_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("form");
        QTest::newRow("expenses from the settings menu") << "M214" << "MasFrm";
        QTest::newRow("receipt from the menu") << "MA15" << "ReceFrm";
        QTest::newRow("receipt from the toolbar") << "ownerButton2" << "ReceFrm";
        QTest::newRow("payment from the menu") << "MA16" << "PayFrm";
        QTest::newRow("payment from the toolbar") << "ownerButton4" << "PayFrm";
        QTest::newRow("receipt after a document's save") << "voucher:receipt" << "ReceFrm";
        QTest::newRow("payment after a document's save") << "voucher:payment" << "PayFrm";
        QTest::newRow("receipts' list") << "finder:receipt" << "ReceSFrm";
        QTest::newRow("payments' list") << "finder:payment" << "PaysFrm";
        QTest::newRow("sale's print settings") << "print:sale" << "PrintSetupFrm";
        QTest::newRow("repair card's print settings") << "print:repair" << "MaintPrntFrm";
        QTest::newRow("banks") << "M2141" << "BanksFrm";
        QTest::newRow("customers") << "shortcut:CustomersFrm" << "CustomersFrm";
        QTest::newRow("order limit, no close box") << "MS15" << "OrderLimitFrm";
        QTest::newRow("quotations' search, no close box") << "quotations" << "QQuSearchFrm";
        QTest::newRow("sales' search, no close box") << "sales search" << "SalesSearchFrm";
        QTest::newRow("transfers' search, no close box") << "transfers search" << "OutStoreSearchFrm";
        QTest::newRow("sales returns' search, no close box") << "command:ReSalesSearchFrm" << "ReSalesSearchFrm";
        QTest::newRow("suppliers' picker") << "suppliers" << "MWFrm";
        QTest::newRow("partners' accounts") << "accounts" << "AccountsFrm";
        QTest::newRow("messages") << "whatsapp" << "whatsappFrm";
        QTest::newRow("staff rights, no close box") << "rights" << "PermissionFrm";
    }
    void plainDialogsLeaveByEsc() {
        QFETCH(QString, how);
        QFETCH(QString, form);
        MainFrm& main = *forms().loaded<MainFrm>();
        bool pressed = false;
        bool closed = false;
        QString fault;
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            QWidget* w = openedForm(form);
            if (!w) return;
            poll.stop();
            pressed = true;
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus && focus->window() == w ? focus : w, Qt::Key_Escape);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            closed = !openedForm(form);
            if (!closed) forms().unload(w);
        });
        poll.start();
        if (how.startsWith(QLatin1String("shortcut:"))) {
            OpenShortcut(how.mid(9));
        } else if (how.startsWith(QLatin1String("command:"))) {
            runNamedCommand(how.mid(8), {});
        } else if (how.startsWith(QLatin1String("voucher:"))) {
            VoucherPrefill prefill;
            prefill.book = how.endsWith(QLatin1String("receipt")) ? VoucherBook::Receipt : VoucherBook::Payment;
            prefill.amount = QStringLiteral("10");
            OpenPrefilledVoucher(prefill);
        } else if (how.startsWith(QLatin1String("finder:"))) {
            VoucherFrm::finder(how.endsWith(QLatin1String("receipt")) ? VoucherBook::Receipt : VoucherBook::Payment)();
        } else if (how == QLatin1String("print:sale")) {
            ShowPrintSetup(0, SalePrintOptions{});
        } else if (how == QLatin1String("print:repair")) {
            forms().show<MaintPrntFrm>(ShowMode::Modal);
        } else if (how == QLatin1String("quotations")) {
            forms().show<QQuSearchFrm>(ShowMode::Modal);
        } else if (how == QLatin1String("sales search")) {
            forms().show<SalesSearchFrm>(ShowMode::Modal);
        } else if (how == QLatin1String("transfers search")) {
            forms().show<OutStoreSearchFrm>(ShowMode::Modal);
        } else if (how == QLatin1String("suppliers")) {
            OpenSupplierPicker(QStringLiteral("InsuranceFrm"));
        } else if (how == QLatin1String("accounts")) {
            forms().show<AccountsFrm>(ShowMode::Modal);
        } else if (how == QLatin1String("whatsapp")) {
            MainFrm::whatsappOpener()();
        } else if (how == QLatin1String("rights")) {
            session().PermissionStaffId = 1;
            forms().show<PermissionFrm>(ShowMode::Modal);
        } else {
            main.runEntry(how);
        }
        QTRY_VERIFY2(pressed, qPrintable(form + " did not open"));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QVERIFY2(closed, qPrintable(form + " stays open after Esc"));
        QVERIFY2(shop.tp->messages.isEmpty(), qPrintable(shop.tp->texts().join(u'\n')));
    }

    // With other document forms open, each window still opens whole inside the work area, its
    // bottom above the status bar, whatever order they come in.
    void documentFormsOpenWholeTogether_data() {
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("sale, purchase, sales return, quotation") << QStringList{"M11", "MB11", "M16", "M18"};
        QTest::newRow("quotation, sales return, purchase, sale") << QStringList{"M18", "M16", "MB11", "M11"};
        QTest::newRow("purchase, sale, quotation, sales return, repair card")
            << QStringList{"MB11", "M11", "M18", "M16", "MT11"};
    }
    void documentFormsOpenWholeTogether() {
        QFETCH(QStringList, entries);
        MainFrm& main = *forms().loaded<MainFrm>();
        // The shortcut panel a login opens stands in the work area first.
        forms().show<ShortcutsFrm>(ShowMode::Child);
        // The sales form closed last: its status bar comes back under the others.
        entries << QStringLiteral("close the sale");
        for (const QString& entry : entries) {
            if (entry == u"close the sale") {
                QVERIFY(!main.statusBar()->isVisible());
                forms().unload<SellComputerFrm>();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                QVERIFY(main.statusBar()->isVisible());
            } else {
                main.runEntry(entry);
                QVERIFY2(area()->activeSubWindow(), qPrintable(entry));
            }
            QApplication::processEvents();
            for (QMdiSubWindow* sub : area()->subWindowList()) {
                if (!sub->isVisible()) continue;
                const QRect at = sub->geometry();
                const QRect room = area()->viewport()->rect();
                QVERIFY2(room.contains(at), qPrintable(QStringLiteral("after %1: %2 at (%3,%4 %5x%6) outside the work area %7x%8")
                                                           .arg(entry, sub->widget()->objectName())
                                                           .arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height())
                                                           .arg(room.width()).arg(room.height())));
                if (QStatusBar* bar = main.statusBar(); bar->isVisible()) {
                    const int bottom = sub->mapToGlobal(QPoint(0, sub->height())).y();
                    QVERIFY2(bottom <= bar->mapToGlobal(QPoint(0, 0)).y(), qPrintable(sub->widget()->objectName() + " reaches under the status bar"));
                }
            }
        }
    }

    // A document form that closes gives the work area back to the window it was opened from, not to
    // the first window opened (the shortcut panel).
    void closingADocumentFormBringsBackItsOpener_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("fromForm");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("documentForm");
        QTest::newRow("a sale from the sales inquiry") << "M12" << "MainMenuFrm" << "M11" << "SellComputerFrm";
        QTest::newRow("a purchase from the purchases inquiry") << "MB2" << "ViewCompinFrm" << "MB11" << "CompinFrm";
        QTest::newRow("a quotation from the sales inquiry") << "M12" << "MainMenuFrm" << "M18" << "QuFrm";
    }
    void closingADocumentFormBringsBackItsOpener() {
        QFETCH(QString, from);
        QFETCH(QString, fromForm);
        QFETCH(QString, document);
        QFETCH(QString, documentForm);
        MainFrm& main = *forms().loaded<MainFrm>();
        forms().show<ShortcutsFrm>(ShowMode::Child);
        main.runEntry(QStringLiteral("MA20"));  // another window opened before
        main.runEntry(from);
        QWidget* opener = openedForm(fromForm);
        QVERIFY(opener);
        QCOMPARE(area()->activeSubWindow(), opener->parentWidget());
        main.runEntry(document);
        QWidget* doc = openedForm(documentForm);
        QVERIFY(doc);
        QCOMPARE(area()->activeSubWindow(), doc->parentWidget());
        QVERIFY(forms().close(doc));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!openedForm(documentForm));
        QTRY_COMPARE(area()->activeSubWindow(), opener->parentWidget());
        QCOMPARE(area()->subWindowList(QMdiArea::StackingOrder).last(), opener->parentWidget());
    }

    // The login window after a failed login: its error line reads whole, as every other control.
    void loginWindowWhole() {
        LogFrm::showOverMain();
        LogFrm* login = forms().loaded<LogFrm>();
        QVERIFY(login && QTest::qWaitForWindowExposed(login));
        QTest::keyClicks(login->findChild<QWidget*>(QStringLiteral("UserNametxt")), QStringLiteral("nobody"));
        login->findChild<OwnerButton*>(QStringLiteral("SaveBut"))->click();
        auto* error = login->findChild<QLabel*>(QStringLiteral("Errorlbl"));
        QVERIFY(error->isVisible());
        QStringList faults = clipped(login) + covered(login) + cutTexts(login);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n  "))));
        QCOMPARE(declaredLongestText(error), error->text());
    }

    // The quotation's product list is wide enough to read a name.
    void quotationProductListIsReadable() {
        forms().loaded<MainFrm>()->runEntry(QStringLiteral("M18"));
        QWidget* w = nullptr;
        QTRY_VERIFY((w = openedForm(QStringLiteral("QuFrm"))));
        QVERIFY(w->findChild<QWidget*>(QStringLiteral("Producttxt"))->width() >= 200);
    }
};

int main(int argc, char** argv) {
    // The offscreen screen of a 1366 x 768 desk.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) return 1;
    file.write(R"({"screens":[{"name":"desk","x":0,"y":0,"width":1366,"height":768,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.toLocal8Bit());
    QApplication app(argc, argv);
    TestEveryWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_every_window.moc"
