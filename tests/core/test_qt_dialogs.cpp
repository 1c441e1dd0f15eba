// The desktop's own dialogs as the program shows them, in Qt's Arabic: a message box's title reads
// whole beside the frame's buttons, and Cancel reads as a whole word.

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/Platform.h"
#include "core/QtPlatform.h"
#include "core/QtTranslations.h"

using namespace tirvex;

namespace {

// Runs `look` on the first visible modal dialog of type T once it is up, then closes it.
template <class T>
void whenShown(QObject* owner, bool& seen, const std::function<void(T*)>& look) {
    auto* poll = new QTimer(owner);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, owner, [poll, &seen, look] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        seen = true;
        look(dialog);
        dialog->reject();
    });
    poll->start();
}

// A window frame's icon and its minimise, maximise and close buttons beside the title.
constexpr int kFrameButtons = 4 * 32;

}  // namespace

class TestQtDialogs : public QObject {
    Q_OBJECT
    std::unique_ptr<Platform> previous_;

private slots:
    void initTestCase() {
        QVERIFY(loadQtArabicTranslations());
        previous_ = Platform::install(std::make_unique<QtPlatform>());
    }
    void cleanupTestCase() { Platform::install(std::move(previous_)); }

    void messageBoxShowsItsTitleAndCancelWhole_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("buttons");
        QTest::newRow("default title, a short word") << kDefaultTitle << int(MsgButtons::Ok);
        QTest::newRow("long English title") << QStringLiteral("CompactDatabase Error") << int(MsgButtons::OkCancel);
        QTest::newRow("question with cancel") << QStringLiteral("Alert Message") << int(MsgButtons::YesNoCancel);
    }
    void messageBoxShowsItsTitleAndCancelWhole() {
        QFETCH(QString, title);
        QFETCH(int, buttons);
        bool seen = false;
        whenShown<QMessageBox>(this, seen, [&](QMessageBox* box) {
            QFont font = QApplication::font("QMdiSubWindowTitleBar");
            font.setBold(true);
            const int needed = QFontMetrics(font).horizontalAdvance(title) + kFrameButtons;
            QVERIFY2(box->width() >= needed, qPrintable(QStringLiteral("%1 < %2").arg(box->width()).arg(needed)));
            if (QAbstractButton* cancel = box->button(QMessageBox::Cancel)) {
                QCOMPARE(cancel->text(), QStringLiteral("إلغاء"));
                QVERIFY(cancel->width() >= cancel->sizeHint().width());
            }
        });
        Platform::instance().message(QStringLiteral("تم"), title, MsgIcon::Information, MsgButtons(buttons));
        QVERIFY(seen);
    }

    // Every button's caption is its whole word, with no shortcut mark splitting its letters and no
    // icon over it, and fits its button; the key the mark gave still presses the button.
    void messageBoxButtonsReadWhole_data() {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<int>("pressed");  // the button pressed: by its key, or clicked where it has none
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<int>("answer");
        const QString yes = QStringLiteral("نعم"), no = QStringLiteral("لا"), ok = QStringLiteral("حسنًا");
        QTest::newRow("yes no, Yes by its key") << int(MsgButtons::YesNo) << QStringList{yes, no}
                                                << int(QMessageBox::Yes) << true << int(MsgAnswer::Yes);
        QTest::newRow("yes no, No by its key") << int(MsgButtons::YesNo) << QStringList{yes, no}
                                               << int(QMessageBox::No) << true << int(MsgAnswer::No);
        QTest::newRow("yes no cancel") << int(MsgButtons::YesNoCancel)
                                       << QStringList{yes, no, QStringLiteral("إلغاء")} << int(QMessageBox::No)
                                       << true << int(MsgAnswer::No);
        QTest::newRow("ok cancel") << int(MsgButtons::OkCancel) << QStringList{ok, QStringLiteral("إلغاء")}
                                   << int(QMessageBox::Ok) << false << int(MsgAnswer::Ok);
    }
    void messageBoxButtonsReadWhole() {
        QFETCH(int, buttons);
        QFETCH(QStringList, captions);
        QFETCH(int, pressed);
        QFETCH(bool, byKey);
        QFETCH(int, answer);
        bool seen = false;
        QKeySequence key;
        auto* poll = new QTimer(this);
        poll->setInterval(10);
        connect(poll, &QTimer::timeout, this, [&, poll] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            // A key reaches the buttons of the active window only.
            if (QApplication::activeWindow() != box) {
                box->activateWindow();
                return;
            }
            poll->stop();
            poll->deleteLater();
            seen = true;
            // A check that fails, or a key that pressed nothing, ends the row instead of leaving the box up.
            QTimer::singleShot(2000, box, [box] { box->done(-1); });
            QCOMPARE(box->layoutDirection(), Qt::RightToLeft);
            QStringList shown;
            for (QAbstractButton* button : box->buttons()) {
                const QString text = button->text();
                shown << text;
                QVERIFY2(!text.contains(u'&'), qPrintable(text));
                QVERIFY2(button->icon().isNull(), qPrintable(text));
                const int drawn = button->fontMetrics().horizontalAdvance(text);
                QVERIFY2(button->contentsRect().width() >= drawn,
                         qPrintable(QStringLiteral("%1: %2 < %3").arg(text).arg(button->contentsRect().width()).arg(drawn)));
            }
            shown.sort();
            QStringList expected = captions;
            expected.sort();
            QCOMPARE(shown, expected);
            QAbstractButton* target = box->button(QMessageBox::StandardButton(pressed));
            QVERIFY(target);
            key = target->shortcut();
            if (key.isEmpty()) {
                target->click();
                return;
            }
            // Qt's key helpers take only Latin letters: the Arabic letter's key is sent as a keyboard would.
            const Qt::Key letter = key[0].key();
            const QString typed(QChar(char16_t(letter)).toLower());
            QTest::sendKeyEvent(QTest::Press, box, letter, typed, key[0].keyboardModifiers());
            QTest::sendKeyEvent(QTest::Release, box, letter, typed, key[0].keyboardModifiers());

        });
        poll->start();
        const MsgAnswer got =
            Platform::instance().message(QStringLiteral("هل تريد الحفظ ؟"), kDefaultTitle, MsgIcon::Question, MsgButtons(buttons));
        QVERIFY(seen);
        // The Arabic words' keys are their first letters, as Qt's own captions marked them.
        QCOMPARE(!key.isEmpty(), byKey);
        QCOMPARE(int(got), answer);
    }

    void printDialogCancelReadsWhole() {
        QPrinter printer;
        bool seen = false;
        whenShown<QPrintDialog>(this, seen, [&](QPrintDialog* dialog) {
            QPushButton* cancel = nullptr;
            for (QDialogButtonBox* box : dialog->findChildren<QDialogButtonBox*>())
                if (!cancel) cancel = box->button(QDialogButtonBox::Cancel);
            QVERIFY(cancel);
            QCOMPARE(cancel->text(), QStringLiteral("إلغاء"));
            QVERIFY(cancel->width() >= cancel->sizeHint().width());
            QCOMPARE(dialog->layoutDirection(), Qt::RightToLeft);
        });
        QVERIFY(!Platform::instance().choosePrinter(printer));
        QVERIFY(seen);
    }
};

QTEST_MAIN(TestQtDialogs)
#include "test_qt_dialogs.moc"
