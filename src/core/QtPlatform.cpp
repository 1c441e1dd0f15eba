#include "core/QtPlatform.h"

#include "database/FailureTexts.h"
#include "core/WholeCaptions.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QMutex>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProxyStyle>
#include <QPushButton>
#include <QSpacerItem>
#include <QStandardPaths>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QXmlStreamReader>

namespace tirvex {

namespace {

QWidget* dialogParent() { return QApplication::activeWindow(); }

// Qt leaves a message box only 50 pixels beside its title's text, less than a desktop's frame takes
// for its icon and buttons: a short message would cut the title to "Tir…vex".
void keepTitleWhole(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const int width = QFontMetrics(font).horizontalAdvance(box.windowTitle()) + kTitleFrameRoom;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

// A shortcut mark inside an Arabic caption ("&نعم") shapes the letters beside it apart, so the word
// falls into loose letters. The caption is drawn without a mark and the key stays on the button (the
// one its mark gave, or the one Qt's Arabic carried before the translator took it out); a style's
// icon would stand over the caption.
void joinButtonCaptions(QMessageBox& box) {
    for (QAbstractButton* button : box.buttons()) {
        const QString marked = button->text();
        const QKeySequence key = captionKey(marked);
        button->setText(captionWithoutMark(marked));
        button->setShortcut(key);
        button->setIcon(QIcon());
    }
}

bool isPathBox(QWidget* w);
constexpr const char* kPreparedDialog = "tirvexQtDialogPrepared";

// The file dialog's folder box and its filter box, whose texts are a path and a name pattern.
enum class SpelledBox { None, Path, Filter };
SpelledBox spelledBoxOf(const QWidget* widget) {
    auto* combo = qobject_cast<const QComboBox*>(widget);
    if (!combo || !combo->window()->property(kPreparedDialog).toBool()) return SpelledBox::None;
    if (combo->objectName() == QLatin1String("fileTypeCombo")) return SpelledBox::Filter;
    return isPathBox(const_cast<QComboBox*>(combo)) ? SpelledBox::Path : SpelledBox::None;
}

// A path, or a filter's patterns, set apart left to right, so the right-to-left dialog draws them
// as spelled: "/root/backups" keeps its "/" first and "قاعدة بيانات (*.htm)" its "*.htm".
QString asSpelled(const QString& text, SpelledBox kind) {
    const QChar leftToRight(0x2066), pop(0x2069);
    if (kind == SpelledBox::Path) return leftToRight + text + pop;
    QString out;
    qsizetype from = 0;
    for (qsizetype open = text.indexOf(u'('); open >= 0; open = text.indexOf(u'(', from)) {
        const qsizetype close = text.indexOf(u')', open);
        if (close < 0) break;
        const QString patterns = text.mid(open, close - open + 1);
        out += QStringView(text).mid(from, open - from);
        out += hasArabicLetter(patterns) ? patterns : leftToRight + patterns + pop;
        from = close + 1;
    }
    // Patterns given alone, without a name ("*.htm"), are set apart as well.
    const QString rest = text.mid(from);
    out += from == 0 && !rest.trimmed().isEmpty() && !hasArabicLetter(rest) ? leftToRight + rest + pop : rest;
    return out;
}

// No standard icon beside a dialog button's caption: a desktop style's icons stand over Arabic words.
// The file dialog's folder and filter boxes, and their lists, draw their texts as spelled.
class CaptionsWithoutIcons : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* answer) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 0;
        return QProxyStyle::styleHint(hint, option, widget, answer);
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const SpelledBox kind = spelledBoxOf(widget);
        if (kind != SpelledBox::None) {
            // A combo box's list draws each entry as a menu item for the box.
            if (auto* box = qstyleoption_cast<const QStyleOptionComboBox*>(option); box && element == CE_ComboBoxLabel) {
                QStyleOptionComboBox spelled(*box);
                spelled.currentText = asSpelled(box->currentText, kind);
                QProxyStyle::drawControl(element, &spelled, painter, widget);
                return;
            }
            if (auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option); item && element == CE_MenuItem) {
                QStyleOptionMenuItem spelled(*item);
                spelled.text = asSpelled(item->text, kind);
                QProxyStyle::drawControl(element, &spelled, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// A cell in its own text's direction: a size or date in Latin words and figures reads "931.64 KiB"
// and "17 Dec 2025 15:57:26" in order, not "KiB 931.64"; it keeps its place in the column.
class CellsInTheirDirection : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->text.isRightToLeft() || option->direction == Qt::LeftToRight) return;
        option->displayAlignment = QStyle::visualAlignment(option->direction, option->displayAlignment);
        option->direction = Qt::LeftToRight;
    }
};

bool showsFiles(const QAbstractItemModel* model) { return qobject_cast<const QFileSystemModel*>(model); }

// A box that takes or shows a path reads left to right, so "/root/a.pdf" keeps its "/" first.
bool isPathBox(QWidget* w) {
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->completer() && showsFiles(edit->completer()->model());
    // The file dialog's folder box lists the folders it went through, not the files.
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return showsFiles(combo->model()) || combo->objectName() == QLatin1String("lookInCombo");
    return false;
}

bool hasLatinLetter(const QString& text) {
    for (const QChar c : text)
        if (c.isLetter() && c.script() == QChar::Script_Latin) return true;
    return false;
}

// The Arabic comment the desktop's mime database holds for a kind of file, read from the kind's own
// entry: Qt gives the comment in the default locale's language only, English on most shops' systems.
QString arabicMimeComment(const QMimeType& mime) {
    if (!mime.isValid() || mime.isDefault()) return {};
    QFile entry(QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                       QStringLiteral("mime/%1.xml").arg(mime.name())));
    if (!entry.open(QIODevice::ReadOnly)) return {};
    QXmlStreamReader xml(&entry);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("comment") ||
            xml.attributes().value(QLatin1String("xml:lang")) != QLatin1String("ar"))
            continue;
        const QString comment = xml.readElementText().trimmed();
        // "مستند PDF" would put English before the user.
        return hasArabicLetter(comment) && !hasLatinLetter(comment) ? comment : QString();
    }
    return {};
}

// The file list's kind column in Arabic: Qt's icon provider names a folder "Folder" and a file by
// its kind's English comment. Asked from the file list's own thread as well.
class ArabicFileKinds : public QObject, public QFileIconProvider {
public:
    using QObject::QObject;

    QString type(const QFileInfo& info) const override {
        if (info.isDir()) return QStringLiteral("مجلد");
        // By its name alone, as a list of many files must cost no read of each.
        const QMimeType mime = QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
        QString comment;
        {
            const QMutexLocker hold(&lock_);
            auto known = comments_.constFind(mime.name());
            if (known == comments_.cend()) known = comments_.insert(mime.name(), arabicMimeComment(mime));
            comment = *known;
        }
        if (!comment.isEmpty()) return comment;
        const QString file = QStringLiteral("ملف");
        return info.suffix().isEmpty() ? file : file + u' ' + isolated(info.suffix());
    }

private:
    mutable QMutex lock_;
    mutable QHash<QString, QString> comments_;
};

// Set as the dialog first shows, before its list asks for the folder's entries.
void nameFileKindsInArabic(QFileDialog* dialog) {
    static ArabicFileKinds* const kinds = new ArabicFileKinds(QCoreApplication::instance());
    dialog->setIconProvider(kinds);
}

// Prepares every dialog of Qt's own as it first shows, whoever opens it (the print dialog the
// preview opens, the page setup the print dialog opens).
class QtDialogWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            auto* dialog = qobject_cast<QDialog*>(watched);
            if (dialog && dialog->isWindow() && !dialog->property(kPrepared).toBool() &&
                QByteArray(dialog->metaObject()->className()).startsWith('Q'))
                prepareQtDialog(dialog);
            // A menu shown on its own (a box's right-click menu, the file list's) keeps the keys its
            // items' captions lost; a menu bar's menus are kept by the bar.
            auto* menu = qobject_cast<QMenu*>(watched);
            if (menu && standsAlone(menu)) keepMenuKeys(menu);
        }
        return QObject::eventFilter(watched, event);
    }

public:
    static constexpr const char* kPrepared = kPreparedDialog;

private:
    static bool standsAlone(const QMenu* menu) {
        const QWidget* parent = menu->parentWidget();
        return parent && !qobject_cast<const QMenu*>(parent) && !qobject_cast<const QMenuBar*>(parent);
    }
};

QString startPath(const FileDialogRequest& r) {
    if (r.proposedName.isEmpty()) return r.folder;
    return r.folder.isEmpty() ? r.proposedName : QDir(r.folder).filePath(r.proposedName);
}

}  // namespace

void useWholeCaptionsInQtDialogs() {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    static const QString kWatchName = QStringLiteral("tirvexQtDialogWatch");
    if (!app || app->findChild<QObject*>(kWatchName, Qt::FindDirectChildrenOnly)) return;
    // The proxy takes the style in use as its base (and owns it from then on).
    QApplication::setStyle(new CaptionsWithoutIcons(QApplication::style()));
    auto* watch = new QtDialogWatch(app);
    watch->setObjectName(kWatchName);
    app->installEventFilter(watch);
}

void prepareQtDialog(QWidget* dialog) {
    dialog->setProperty(QtDialogWatch::kPrepared, true);
    dialog->setLayoutDirection(Qt::RightToLeft);
    for (QDialogButtonBox* buttons : dialog->findChildren<QDialogButtonBox*>()) {
        if (QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel)) cancel->setText(kCancelCaption);
        for (QAbstractButton* button : buttons->buttons()) button->setIcon(QIcon());
    }
    for (QWidget* w : dialog->findChildren<QWidget*>())
        if (isPathBox(w)) w->setLayoutDirection(Qt::LeftToRight);
    // Qt sizes the size, kind and date columns for short English texts: they follow what they hold,
    // each cell laid out in its own direction.
    for (QTreeView* files : dialog->findChildren<QTreeView*>()) {
        if (!showsFiles(files->model())) continue;
        QHeaderView* header = files->header();
        for (int column = 1; column < header->count(); ++column) {
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
            files->setItemDelegateForColumn(column, new CellsInTheirDirection(files));
        }
    }
    if (auto* files = qobject_cast<QFileDialog*>(dialog)) nameFileKindsInArabic(files);
    keepCaptionKeys(dialog);
}

QString captionWithoutMark(const QString& caption) {
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) != u'&') {
            out += caption.at(i);
        } else if (i + 1 < caption.size() && caption.at(i + 1) == u'&') {
            out += u'&';
            ++i;
        }
    }
    return out;
}

MsgAnswer QtPlatform::message(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons) {
    QMessageBox box(dialogParent());
    box.setLayoutDirection(Qt::RightToLeft);
    box.setWindowTitle(title);
    box.setText(pathsWrappedAtSeparators(text));
    switch (icon) {
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::None: break;
    }
    switch (buttons) {
    case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    if (QAbstractButton* cancel = box.button(QMessageBox::Cancel)) cancel->setText(kCancelCaption);
    joinButtonCaptions(box);
    keepTitleWhole(box);
    switch (box.exec()) {
    case QMessageBox::Ok: return MsgAnswer::Ok;
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    case QMessageBox::Cancel: return MsgAnswer::Cancel;
    default: return buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
    }
}

QString QtPlatform::saveFileName(const FileDialogRequest& r) {
    return QFileDialog::getSaveFileName(dialogParent(), r.title, startPath(r), r.filter);
}

QString QtPlatform::openFileName(const FileDialogRequest& r) {
    return QFileDialog::getOpenFileName(dialogParent(), r.title, startPath(r), r.filter);
}

QString QtPlatform::folderName(const FileDialogRequest& r) {
    return QFileDialog::getExistingDirectory(dialogParent(), r.title, r.folder);
}

bool QtPlatform::openUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

void QtPlatform::printPreview(QPrinter& printer, const std::function<void(QPrinter*)>& paint) {
    QPrintPreviewDialog dialog(&printer, dialogParent());
    prepareQtDialog(&dialog);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&paint](QPrinter* p) { paint(p); });
    dialog.setWindowState(Qt::WindowMaximized);
    dialog.exec();
}

bool QtPlatform::choosePrinter(QPrinter& printer) {
    QPrintDialog dialog(&printer, dialogParent());
    prepareQtDialog(&dialog);
    return dialog.exec() == QDialog::Accepted;
}

void QtPlatform::exitProgram(int code) {
    // Every caller has asked or told the person already: no window's closing code runs, so no
    // further question (the main window's exit question) can stand where its No would do nothing.
    QCoreApplication::exit(code);
}

QDateTime QtPlatform::now() { return QDateTime::currentDateTime(); }

void QtPlatform::beep() { QApplication::beep(); }

void QtPlatform::setBusy(bool busy) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    if (busy) {
        if (busyDepth_++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (busyDepth_ > 0 && --busyDepth_ == 0) {
        QApplication::restoreOverrideCursor();
    }
}

}  // namespace tirvex
