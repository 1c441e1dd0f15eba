#include "core/QtPlatform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QKeySequence>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpacerItem>

namespace tirvex {

namespace {

QWidget* dialogParent() { return QApplication::activeWindow(); }

// Qt's Arabic for Cancel is the bare imperative "ألغِ", which reads as a cut word on a button.
const QString kCancelText = QStringLiteral("إلغاء");

void nameCancelButtons(QWidget* dialog) {
    for (QDialogButtonBox* buttons : dialog->findChildren<QDialogButtonBox*>())
        if (QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel)) cancel->setText(kCancelText);
}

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

// Qt's Arabic captions carry their shortcut mark inside the word ("&نعم"): the letters before and
// after the mark are shaped apart, so the word falls into loose letters. The caption is drawn whole
// and the key stays, set on the button without a mark; a style's icon would stand over the caption.
void joinButtonCaptions(QMessageBox& box) {
    for (QAbstractButton* button : box.buttons()) {
        const QString marked = button->text();
        const QKeySequence key = QKeySequence::mnemonic(marked);
        button->setText(captionWithoutMark(marked));
        button->setShortcut(key);
        button->setIcon(QIcon());
    }
}

QString startPath(const FileDialogRequest& r) {
    if (r.proposedName.isEmpty()) return r.folder;
    return r.folder.isEmpty() ? r.proposedName : QDir(r.folder).filePath(r.proposedName);
}

}  // namespace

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
    box.setText(text);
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
    if (QAbstractButton* cancel = box.button(QMessageBox::Cancel)) cancel->setText(kCancelText);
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
    dialog.setLayoutDirection(Qt::RightToLeft);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&paint](QPrinter* p) { paint(p); });
    dialog.setWindowState(Qt::WindowMaximized);
    dialog.exec();
}

bool QtPlatform::choosePrinter(QPrinter& printer) {
    QPrintDialog dialog(&printer, dialogParent());
    dialog.setLayoutDirection(Qt::RightToLeft);
    nameCancelButtons(&dialog);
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
