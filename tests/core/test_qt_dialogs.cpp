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
