// The desktop's own dialogs as the program shows them, in Qt's Arabic: a message box's title reads
// whole beside the frame's buttons, Cancel reads as a whole word, the file, folder, print and
// preview dialogs draw each caption as its whole joined word with its key kept, their path boxes
// read left to right, and a path in a message of ours breaks only after a "/".

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QTreeView>

#include "ShownText.h"
#include "WholeWords.h"
#include "database/FailureTexts.h"
#include "core/Platform.h"
#include "core/QtPlatform.h"
#include "core/QtTranslations.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// Runs `look` on the window `find` gives once it is up (from inside the loop that shows it).
template <class T>
void whenUp(QObject* owner, bool& seen, const std::function<T*()>& find, const std::function<void(T*)>& look) {
    auto* poll = new QTimer(owner);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, owner, [poll, &seen, find, look] {
        T* window = find();
        if (!window || !window->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        seen = true;
        look(window);
    });
    poll->start();
}

// Runs `look` on the first visible modal dialog of type T once it is up, then closes it.
template <class T>
void whenShown(QObject* owner, bool& seen, const std::function<void(T*)>& look) {
    whenUp<T>(
        owner, seen, [] { return qobject_cast<T*>(QApplication::activeModalWidget()); },
        [look](T* dialog) {
            look(dialog);
            dialog->reject();
        });
}

// A window frame's icon and its minimise, maximise and close buttons beside the title.
constexpr int kFrameButtons = 4 * 32;

// A desktop style that sets its standard icons beside dialog buttons' captions, as KDE's and
// GNOME's do.
class IconButtonsStyle : public QProxyStyle {
public:
    IconButtonsStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* answer) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
        return QProxyStyle::styleHint(hint, option, widget, answer);
    }
};

// What a person would see wrong in a window's captions: a mark that splits a word, an icon over a
// button's caption, a caption wider than the room its control gives it, a file list's column or its
// heading narrower than what it holds.
QStringList captionFaults(QWidget* window) {
    QStringList faults;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        QString text;
        int room = -1;
        if (auto* b = qobject_cast<QPushButton*>(w)) {
            text = b->text();
            if (!b->icon().isNull() && !text.isEmpty()) faults << QStringLiteral("an icon over \"%1\"").arg(text);
            QStyleOptionButton option;
            option.initFrom(b);
            room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b).width();
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            text = static_cast<QAbstractButton*>(w)->text();
            QStyleOptionButton option;
            option.initFrom(w);
            room = w->style()->subElementRect(qobject_cast<QCheckBox*>(w) ? QStyle::SE_CheckBoxContents
                                                                           : QStyle::SE_RadioButtonContents,
                                              &option, w).width();
        } else if (auto* l = qobject_cast<QLabel*>(w); l && !l->wordWrap() && l->textFormat() != Qt::RichText) {
            text = l->text();
            room = l->contentsRect().width() - 2 * l->margin();
        }
        if (text.isEmpty()) continue;
        if (markSplitsWord(text)) faults << QStringLiteral("a mark splits \"%1\"").arg(text);
        const int drawn = w->fontMetrics().horizontalAdvance(withoutMarks(text));
        if (room >= 0 && drawn > room) faults << QStringLiteral("\"%1\" cut: %2 > %3").arg(text).arg(drawn).arg(room);
    }
    for (QTreeView* view : window->findChildren<QTreeView*>()) {
        auto* files = qobject_cast<QFileSystemModel*>(view->model());
        if (!files || !view->isVisible()) continue;
        const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
        const int headerMargins = 2 * view->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, view->header());
        for (int column = 1; column < files->columnCount(); ++column) {
            if (view->isColumnHidden(column)) continue;
            const QString heading = files->headerData(column, Qt::Horizontal).toString();
            const int width = view->columnWidth(column);
            if (view->header()->fontMetrics().horizontalAdvance(heading) + headerMargins > width)
                faults << QStringLiteral("heading \"%1\" cut at %2").arg(heading).arg(width);
            for (int row = 0; row < files->rowCount(view->rootIndex()); ++row) {
                const QString cell = files->index(row, column, view->rootIndex()).data().toString();
                if (view->fontMetrics().horizontalAdvance(cell) + margins > width)
                    faults << QStringLiteral("\"%1\" cut at %2").arg(cell, QString::number(width));
            }
        }
    }
    return faults;
}

// The direction a file list's cell is drawn in, as its view's delegate hands it to the style.
class DrawnCells : public QProxyStyle {
public:
    DrawnCells() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_ItemViewItem) direction = option->direction;
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    mutable Qt::LayoutDirection direction = Qt::LayoutDirectionAuto;
};

// Whether a cell of Latin words and figures is laid out left to right ("931.64 KiB", not
// "KiB 931.64") in the right-to-left list.
bool cellReadsInOrder(QTreeView* view, const QModelIndex& cell) {
    DrawnCells style;
    QWidget drawnOn;
    drawnOn.setStyle(&style);
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.widget = &drawnOn;
    option.rect = view->visualRect(cell);
    QImage image(option.rect.size(), QImage::Format_ARGB32);
    QPainter painter(&image);
    view->itemDelegateForIndex(cell)->paint(&painter, option, cell);
    return view->layoutDirection() == Qt::RightToLeft && style.direction == Qt::LeftToRight;
}

// Whether a box shows its text's first character at its left: a path reads "/root/…", not "…/".
bool readsLeftToRight(QLineEdit* box) {
    const int keep = box->cursorPosition();
    box->setCursorPosition(0);
    const int first = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
    box->setCursorPosition(int(box->text().size()));
    const int last = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
    box->setCursorPosition(keep);
    return box->layoutDirection() == Qt::LeftToRight && first < last;
}

// An Arabic file name with blanks in it, as the shop's printouts are named.
const QString kDocumentName = QStringLiteral("فاتورة ضريبية مبسطة.pdf");


// Whether a kind of file reads in Arabic: an Arabic word and no Latin letter but in the file's own
// extension, set apart.
bool readsInArabic(const QString& kind, const QString& extension) {
    QString ours = kind;
    const QString apart = isolated(extension);
    if (!extension.isEmpty()) ours.remove(apart);
    if (ours.contains(QChar(0x2068))) return false;
    bool arabic = false;
    for (const QChar c : ours) {
        if (c.isLetter() && c.script() == QChar::Script_Latin) return false;
        arabic = arabic || isArabicLetter(c);
    }
    return arabic;
}

// A file dialog on `folder` as the program opens one, its list in detail.
std::unique_ptr<QFileDialog> fileDialogOn(const QString& folder) {
    auto dialog = std::make_unique<QFileDialog>(nullptr, QStringLiteral("استرجاع نسخة احتياطية"), folder);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setViewMode(QFileDialog::Detail);
    dialog->show();
    dialog->activateWindow();
    if (!QTest::qWaitForWindowActive(dialog.get())) return nullptr;
    return dialog;
}

QPushButton* buttonCaptioned(QWidget* window, const QString& caption) {
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->isVisible() && withoutMarks(b->text()) == caption) return b;
    return nullptr;
}

}  // namespace

class TestQtDialogs : public QObject {
    Q_OBJECT
    std::unique_ptr<Platform> previous_;
    QTemporaryDir files_;
    QPrinter printer_;

    // One of Qt's own dialogs as the program opens them, shown without waiting for it.
    std::unique_ptr<QDialog> openDialog(const QString& kind,
                                        const QString& filter = QStringLiteral("قاعدة بيانات (*.htm);;كل الملفات (*)")) {
        std::unique_ptr<QDialog> dialog;
        if (kind == QLatin1String("print")) {
            dialog = std::make_unique<QPrintDialog>(&printer_);
        } else if (kind == QLatin1String("print preview")) {
            auto preview = std::make_unique<QPrintPreviewDialog>(&printer_);
            connect(preview.get(), &QPrintPreviewDialog::paintRequested, this,
                    [](QPrinter* p) { QPainter(p).drawText(100, 100, QStringLiteral("فاتورة")); });
            dialog = std::move(preview);
        } else {
            auto files = std::make_unique<QFileDialog>(nullptr, QStringLiteral("استرجاع نسخة احتياطية"), files_.path(), filter);
            files->setOption(QFileDialog::DontUseNativeDialog);
            if (kind == QLatin1String("save file")) {
                files->setAcceptMode(QFileDialog::AcceptSave);
                files->selectFile(kDocumentName);
            } else if (kind == QLatin1String("folder")) {
                files->setFileMode(QFileDialog::Directory);
                files->setOption(QFileDialog::ShowDirsOnly);
            } else {
                files->setFileMode(QFileDialog::ExistingFile);
            }
            dialog = std::move(files);
        }
        dialog->show();
        dialog->activateWindow();
        if (!QTest::qWaitForWindowActive(dialog.get())) return nullptr;
        return dialog;
    }

private slots:
    void initTestCase() {
        QApplication::setLayoutDirection(Qt::RightToLeft);
        QApplication::setStyle(new IconButtonsStyle);
        QVERIFY(loadQtArabicTranslations());
        useWholeCaptionsInQtDialogs();
        previous_ = Platform::install(std::make_unique<QtPlatform>());
        // A backup of 932 KiB written on a December afternoon, beside a folder.
        QFile backup(files_.filePath(QStringLiteral("Backup251217155726.htm")));
        QVERIFY(backup.open(QIODevice::WriteOnly) && backup.resize(954'000));
        QVERIFY(backup.setFileTime(QDateTime(QDate(2025, 12, 17), QTime(15, 57, 26)), QFileDevice::FileModificationTime));
        backup.close();
        QVERIFY(QDir(files_.path()).mkdir(QStringLiteral("نسخ قديمة")));
        printer_.setOutputFormat(QPrinter::PdfFormat);
        printer_.setOutputFileName(files_.filePath(kDocumentName));
        printer_.setDocName(QStringLiteral("فاتورة ضريبية مبسطة"));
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

    // Qt's own dialogs as a shop's user meets them: every caption whole, none cut, no icon over a
    // button, the file list's columns as wide as their cells, the path boxes left to right.
    void qtDialogsDrawCaptionsWhole_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("pathBox");  // the box of a path or file name it shows, if any
        QTest::addColumn<QString>("folderBox");  // the box that shows the folder it is in, if any
        QTest::newRow("restore's open file") << "open file" << "fileNameEdit" << "lookInCombo";
        QTest::newRow("save file") << "save file" << "fileNameEdit" << "lookInCombo";
        QTest::newRow("folder") << "folder" << "fileNameEdit" << "lookInCombo";
        QTest::newRow("print") << "print" << "filename" << "";
        QTest::newRow("print preview") << "print preview" << "" << "";
    }
    void qtDialogsDrawCaptionsWhole() {
        QFETCH(QString, kind);
        QFETCH(QString, pathBox);
        QFETCH(QString, folderBox);
        const std::unique_ptr<QDialog> dialog = openDialog(kind);
        QVERIFY(dialog);
        QCOMPARE(dialog->layoutDirection(), Qt::RightToLeft);
        if (auto* files = qobject_cast<QFileDialog*>(dialog.get())) {
            auto* model = dialog->findChild<QFileSystemModel*>();
            QVERIFY(model);
            QTRY_COMPARE(model->rowCount(model->index(files_.path())), kind == QLatin1String("folder") ? 1 : 2);
            files->setViewMode(QFileDialog::Detail);
            auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            const QModelIndex backup = model->index(files_.filePath(QStringLiteral("Backup251217155726.htm")));
            if (kind != QLatin1String("folder")) {
                QVERIFY(cellReadsInOrder(list, backup.siblingAtColumn(1)));  // its size
                QVERIFY(cellReadsInOrder(list, backup.siblingAtColumn(3)));  // its date
            }
        }
        // The print dialog's options show too, with their own captions.
        if (QPushButton* options = buttonCaptioned(dialog.get(), QStringLiteral("خيارات >>"))) options->click();
        QTRY_VERIFY2(captionFaults(dialog.get()).isEmpty(), qPrintable(captionFaults(dialog.get()).join(u'\n')));
        if (!pathBox.isEmpty()) {
            auto* box = dialog->findChild<QLineEdit*>(pathBox);
            QVERIFY(box && box->isVisible());
            box->setText(files_.filePath(kDocumentName));
            QVERIFY2(readsLeftToRight(box), qPrintable(box->text()));
        }
        if (!folderBox.isEmpty()) {
            // The folder reads as spelled, its "/" first.
            auto* box = dialog->findChild<QComboBox*>(folderBox);
            QVERIFY(box && box->isVisible());
            // A long one is cut in its middle ("/work/…/qt_dialogs-Hy"): each end as spelled.
            const QString folder = shownLeftToRight(box), path = QDir::cleanPath(files_.path());
            const QString first = folder.section(QChar(0x2026), 0, 0), last = folder.section(QChar(0x2026), -1);
            QVERIFY2(folder.startsWith(u'/') && path.startsWith(first) && path.endsWith(last), qPrintable(folder));
            // The filter reads "(*.htm)" beside its Arabic name, not "(htm.*)".
            auto* filter = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            QVERIFY(filter);
            if (kind != QLatin1String("folder")) {
                const QString shown = shownLeftToRight(filter);
                QVERIFY2(shown.contains(QStringLiteral("(*.htm)")), qPrintable(shown));
            }
        }
        dialog->close();
    }

    // A filter given as its pattern alone (the restore's "*.htm") reads as spelled too.
    void aBarePatternFilterReadsAsSpelled_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("shown");
        QTest::newRow("the restore's") << "*.htm" << "*.htm";
        QTest::newRow("two patterns") << "*.htm *.bak" << "*.htm *.bak";
    }
    void aBarePatternFilterReadsAsSpelled() {
        QFETCH(QString, filter);
        QFETCH(QString, shown);
        const std::unique_ptr<QDialog> dialog = openDialog(QStringLiteral("open file"), filter);
        QVERIFY(dialog);
        auto* box = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        QVERIFY(box);
        QCOMPARE(shownLeftToRight(box), shown);
        dialog->close();
    }

    // The dialogs Qt opens itself from the preview, its print dialog and its page setup, are drawn
    // whole too.
    void theDialogsQtOpensReadWhole_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("pathBox");
        QTest::newRow("print") << "Print" << "filename";
        QTest::newRow("page setup") << "Page setup" << "";
    }
    void theDialogsQtOpensReadWhole() {
        QFETCH(QString, button);
        QFETCH(QString, pathBox);
        const std::unique_ptr<QDialog> preview = openDialog(QStringLiteral("print preview"));
        QVERIFY(preview);
        const QString caption = QCoreApplication::translate("QPrintPreviewDialog", button.toLatin1().constData());
        QAction* action = nullptr;
        for (QAction* a : preview->findChildren<QAction*>())
            if (a->text() == caption) action = a;
        QVERIFY2(action, qPrintable(caption));
        bool seen = false;
        whenShown<QDialog>(this, seen, [&](QDialog* dialog) {
            QVERIFY(dialog != preview.get());
            QCOMPARE(dialog->layoutDirection(), Qt::RightToLeft);
            QVERIFY2(captionFaults(dialog).isEmpty(), qPrintable(captionFaults(dialog).join(u'\n')));
            if (pathBox.isEmpty()) return;
            auto* output = dialog->findChild<QLineEdit*>(pathBox);
            QVERIFY2(output && readsLeftToRight(output), qPrintable(output ? output->text() : QString()));
        });
        action->trigger();
        QVERIFY(seen);
    }

    // The keys the captions' marks gave still work: Alt and the letter presses the one button or
    // focuses the one box it names, and moves between the captions that share it.
    void qtDialogsKeepTheirKeys() {
        {
            const std::unique_ptr<QDialog> dialog = openDialog(QStringLiteral("save file"));
            QVERIFY(dialog);
            dialog->findChild<QWidget*>(QStringLiteral("lookInCombo"))->setFocus();
            pressLetter(QApplication::focusWidget(), Qt::Key(u'س'));  // "اسم الملفّ:"
            QCOMPARE(QApplication::focusWidget(), dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")));
        }
        const std::unique_ptr<QDialog> dialog = openDialog(QStringLiteral("print"));
        QVERIFY(dialog);
        QPushButton* options = buttonCaptioned(dialog.get(), QStringLiteral("خيارات >>"));
        QPushButton* properties = buttonCaptioned(dialog.get(), QStringLiteral("خصائص"));
        QVERIFY(options && properties);
        // "خيارات" and "خصائص" share their letter: the key moves between them and presses neither.
        pressLetter(dialog.get(), Qt::Key(u'خ'));
        QWidget* first = QApplication::focusWidget();
        QVERIFY(first == options || first == properties);
        pressLetter(dialog.get(), Qt::Key(u'خ'));
        QCOMPARE(QApplication::focusWidget(), first == options ? properties : options);
        QCOMPARE(options->text(), QStringLiteral("خيارات >>"));
        QSignalSpy done(dialog.get(), &QDialog::finished);
        pressLetter(dialog.get(), Qt::Key(u'ط'));  // "اطبع"
        QTRY_COMPARE(done.count(), 1);
        QCOMPARE(done.first().first().toInt(), int(QDialog::Accepted));
    }

    // A long path in a message of ours wraps only after its folder separators, with the text around
    // it read right to left.
    void aPathInAMessageBreaksOnlyAtItsSeparators() {
        const QString path = QStringLiteral("/home/shop-one/نسخ احتياطية للمحل الرئيسي/السنة المالية 2025/"
                                            "Backup251217155726.htm");
        const QString text = QStringLiteral("تعذرت كتابة الملف %1، اختر مكاناً آخر أو اسماً آخر للملف ثم أعد المحاولة")
                                 .arg(isolated(path));
        bool seen = false;
        whenShown<QMessageBox>(this, seen, [&](QMessageBox* box) {
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            QVERIFY(label && label->wordWrap());
            const QString shown = label->text();
            QTextLayout layout(shown, label->font());
            QTextOption option(Qt::AlignRight);
            option.setWrapMode(QTextOption::WordWrap);
            option.setTextDirection(Qt::RightToLeft);
            layout.setTextOption(option);
            layout.beginLayout();
            int pathLines = 0;
            const qsizetype pathStart = shown.indexOf(QChar(0x2068)), pathEnd = shown.indexOf(QChar(0x2069));
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(label->contentsRect().width());
                const qsizetype start = line.textStart();
                if (start <= pathStart || start > pathEnd) continue;
                ++pathLines;
                QStringView before = QStringView(shown).mid(pathStart + 1, start - pathStart - 1);
                while (!before.isEmpty() && (before.back() == QChar(0x200B) || before.back() == QChar(0x2060))) before.chop(1);
                QVERIFY2(before.endsWith(u'/'), qPrintable(QStringLiteral("a line starts at \"%1\"").arg(shown.mid(start, 12))));
            }
            layout.endLayout();
            QVERIFY2(pathLines > 0, "the path fits one line: the box is wider than a shop's screen gives it");
            // What the person reads is the path as typed.
            QString read = shown;
            read.remove(QChar(0x200B)).remove(QChar(0x2060)).replace(QChar(QChar::Nbsp), u' ');
            QCOMPARE(read, text);
        });
        Platform::instance().message(text, kDefaultTitle, MsgIcon::Critical);
        QVERIFY(seen);
    }

    // The file list's kind column and its heading speak Arabic, for a folder and for the files a shop
    // keeps; a file's own extension may show, set apart.
    void fileListNamesKindsInArabic_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("kind");  // as shown, where the system's own names of kinds do not decide it
        QTest::newRow("folder") << QStringLiteral("نسخ قديمة") << true << QStringLiteral("مجلد");
        QTest::newRow("backup .htm") << QStringLiteral("Backup251217155726.htm") << false << QString();
        QTest::newRow("invoice .pdf") << kDocumentName << false << QString();
        QTest::newRow("stock list .xlsx") << QStringLiteral("جرد المخزن.xlsx") << false << QString();
        QTest::newRow("no extension") << QStringLiteral("Backup251217155726") << false << QStringLiteral("ملف");
    }
    void fileListNamesKindsInArabic() {
        QFETCH(QString, name);
        QFETCH(bool, folder);
        QFETCH(QString, kind);
        QTemporaryDir where;
        if (folder) QVERIFY(QDir(where.path()).mkdir(name));
        else QVERIFY(QFile(where.filePath(name)).open(QIODevice::WriteOnly));
        const std::unique_ptr<QFileDialog> dialog = fileDialogOn(where.path());
        QVERIFY(dialog);
        auto* model = dialog->findChild<QFileSystemModel*>();
        auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        QVERIFY(model && list);
        QTRY_COMPARE(model->rowCount(model->index(where.path())), 1);
        QVERIFY(!list->isColumnHidden(2));
        const QString heading = model->headerData(2, Qt::Horizontal).toString();
        QVERIFY2(readsInArabic(heading, QString()), qPrintable(heading));
        const QModelIndex cell = model->index(where.filePath(name)).siblingAtColumn(2);
        const QString extension = folder ? QString() : QFileInfo(name).suffix();
        QTRY_VERIFY2(readsInArabic(cell.data().toString(), extension), qPrintable(cell.data().toString()));
        if (!kind.isEmpty()) QCOMPARE(cell.data().toString(), kind);
        // The folder it was opened on, met from its parent: its entry was made before the dialog showed.
        dialog->setDirectory(QFileInfo(where.path()).path());
        const QModelIndex up = model->index(where.path()).siblingAtColumn(2);
        QTRY_VERIFY2(readsInArabic(up.data().toString(), QString()), qPrintable(up.data().toString()));
        QTRY_VERIFY2(captionFaults(dialog.get()).isEmpty(), qPrintable(captionFaults(dialog.get()).join(u'\n')));
    }

    // The file list's right-click menu draws its items whole, and the bare letter each item's mark
    // gave still runs it.
    void fileListMenuKeepsItsKeys_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("letter");
        QTest::newRow("new folder") << "qt_new_folder_action" << int(u'ج');  // "مجلّد &جديد"
        QTest::newRow("show hidden") << "qt_show_hidden_action" << int(u'خ');  // "أظهر الملفّات الم&خفيّة"
        QTest::newRow("rename") << "qt_rename_action" << int(u'ع');  // "أ&عد التّسمية"
    }
    void fileListMenuKeepsItsKeys() {
        QFETCH(QString, item);
        QFETCH(int, letter);
        QTemporaryDir where;
        QVERIFY(QFile(where.filePath(kDocumentName)).open(QIODevice::WriteOnly));
        const std::unique_ptr<QFileDialog> dialog = fileDialogOn(where.path());
        QVERIFY(dialog);
        auto* model = dialog->findChild<QFileSystemModel*>();
        auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        QTRY_COMPARE(model->rowCount(model->index(where.path())), 1);
        const QModelIndex file = model->index(where.filePath(kDocumentName));
        list->setCurrentIndex(file);
        QAction* action = dialog->findChild<QAction*>(item);
        QVERIFY(action);
        const bool checkedBefore = action->isChecked();
        QSignalSpy ran(action, &QAction::triggered);
        bool seen = false;
        QStringList shown;
        whenUp<QMenu>(
            this, seen, [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
            [&](QMenu* menu) {
                QTimer::singleShot(2000, menu, &QMenu::close);
                for (QAction* a : menu->actions())
                    if (!a->isSeparator()) shown << a->text();
                pressLetter(menu, Qt::Key(letter), Qt::NoModifier);
            });
        emit list->customContextMenuRequested(list->visualRect(file).center());
        QVERIFY(seen);
        for (const QString& caption : shown) QVERIFY2(!markSplitsWord(caption), qPrintable(shown.join(u'|')));
        QCOMPARE(ran.count(), 1);
        if (item == QLatin1String("qt_new_folder_action"))
            QTRY_COMPARE(QDir(where.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
        else if (item == QLatin1String("qt_show_hidden_action"))
            QCOMPARE(action->isChecked(), !checkedBefore);
    }

    // A text box's right-click menu, in the forms as in Qt's dialogs, draws its items whole, and the
    // bare letter each item's mark gave still runs it.
    void boxMenusKeepTheirKeys_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("letter");
        QTest::addColumn<QString>("typed");     // typed into the box first, all of it then selected
        QTest::addColumn<QString>("text");      // the box's text after the item ran
        QTest::addColumn<QString>("clipboard"); // the clipboard's text after it ran
        const int undo = u'ت', cut = u'ق', copy = u'ن', paste = u'ص';  // "&تراجع" "&قصّ" "ا&نسخ" "أل&صق"
        QTest::newRow("line edit, paste") << "line edit" << paste << "" << "7" << "7";
        QTest::newRow("line edit, undo") << "line edit" << undo << "5" << "" << "7";
        QTest::newRow("line edit, cut") << "line edit" << cut << "56" << "" << "56";
        QTest::newRow("line edit, copy") << "line edit" << copy << "56" << "56" << "56";
        QTest::newRow("several-line box, paste") << "text edit" << paste << "" << "7" << "7";
        QTest::newRow("several-line box, cut") << "text edit" << cut << "56" << "" << "56";
        QTest::newRow("plain several-line box, copy") << "plain text edit" << copy << "56" << "56" << "56";
        QTest::newRow("plain several-line box, undo") << "plain text edit" << undo << "5" << "" << "7";
        QTest::newRow("spin box, paste") << "spin box" << paste << "" << "7" << "7";
        QTest::newRow("spin box, cut") << "spin box" << cut << "56" << "" << "56";
        QTest::newRow("combo box, paste") << "combo box" << paste << "" << "7" << "7";
        QTest::newRow("combo box, copy") << "combo box" << copy << "56" << "56" << "56";
    }
    void boxMenusKeepTheirKeys() {
        QFETCH(QString, box);
        QFETCH(int, letter);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(QString, clipboard);
        QWidget form;
        form.setLayoutDirection(Qt::RightToLeft);
        QWidget* shown = nullptr;    // the box the user sees
        QWidget* clicked = nullptr;  // where its right click lands
        std::function<QString()> read;
        if (box == QLatin1String("text edit")) {
            auto* edit = new QTextEdit(&form);
            shown = edit;
            clicked = edit->viewport();
            read = [edit] { return edit->toPlainText(); };
        } else if (box == QLatin1String("plain text edit")) {
            auto* edit = new QPlainTextEdit(&form);
            shown = edit;
            clicked = edit->viewport();
            read = [edit] { return edit->toPlainText(); };
        } else if (box == QLatin1String("spin box")) {
            auto* spin = new QSpinBox(&form);
            spin->setRange(0, 999);
            shown = spin;
            clicked = spin;
            read = [spin] { return spin->cleanText(); };
        } else {
            QLineEdit* edit = nullptr;
            if (box == QLatin1String("combo box")) {
                auto* combo = new QComboBox(&form);
                combo->setEditable(true);
                shown = combo;
                edit = combo->lineEdit();
            } else {
                edit = new QLineEdit(&form);
                shown = edit;
            }
            clicked = edit;
            read = [edit] { return edit->text(); };
        }
        shown->setGeometry(10, 10, 200, 80);
        form.resize(220, 100);
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        shown->setFocus();
        QApplication::clipboard()->setText(QStringLiteral("7"));
        QWidget* keys = QApplication::focusWidget();
        QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);  // a spin box's "0" goes with what is typed
        QTest::keyClicks(keys, typed);
        if (letter != u'ت') QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
        bool seen = false;
        QStringList items;
        whenUp<QMenu>(
            this, seen, [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
            [&](QMenu* menu) {
                QTimer::singleShot(2000, menu, &QMenu::close);  // a key that ran nothing ends the row
                for (QAction* a : menu->actions())
                    if (!a->isSeparator()) items << a->text();
                pressLetter(menu, Qt::Key(letter), Qt::NoModifier);
            });
        const QPoint at = clicked->rect().center();
        QContextMenuEvent right(QContextMenuEvent::Mouse, at, clicked->mapToGlobal(at));
        QApplication::sendEvent(clicked, &right);  // a spin box's menu holds the call until it closes
        QTRY_VERIFY(seen);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        for (const QString& caption : items) QVERIFY2(!markSplitsWord(caption), qPrintable(items.join(u'|')));
        QVERIFY2(!items.filter(QStringLiteral("تراجع")).isEmpty(), qPrintable(items.join(u'|')));  // in Arabic
        QTRY_COMPARE(read(), text);
        QCOMPARE(QApplication::clipboard()->text(), clipboard);
    }

    // Cancel reads as its whole word and keeps Qt's letter for it in Qt's dialogs.
    void qtDialogsCancelKeepsItsKey() {
        const std::unique_ptr<QDialog> dialog = openDialog(QStringLiteral("open file"));
        QVERIFY(dialog);
        QPushButton* cancel = buttonCaptioned(dialog.get(), QStringLiteral("إلغاء"));
        QVERIFY(cancel);
        QSignalSpy done(dialog.get(), &QDialog::finished);
        pressLetter(dialog.get(), Qt::Key(u'غ'));
        QTRY_COMPARE(done.count(), 1);
        QCOMPARE(done.first().first().toInt(), int(QDialog::Rejected));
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
