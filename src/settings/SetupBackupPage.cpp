// The backup page of the settings window: the folder listing, the backup, the restore and the
// deletion of backups.
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QTableWidget>

#include "controls/OwnerButton.h"
#include "database/Database.h"
#include "core/Guarded.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "core/UserSettings.h"
#include "mainwindow/MainFrm.h"
#include "settings/BackupFiles.h"
#include "settings/PathFrm.h"
#include "settings/PeriodClose.h"
#include "settings/SetupFrm.h"

namespace tirvex {

namespace {

const QString kAppKey = QStringLiteral("ORVA");
const QString kSection = QStringLiteral("software");
const QString kPathKey = QStringLiteral("FilePath");

const QString kRestartText = QStringLiteral("Please re-execute this program - من فضلك أعد تشغيل البرنامج");
const QString kRestartTitle = QStringLiteral("Tirvana - Registered");
const QString kClosePeriodQuestion = QStringLiteral(
    "سيتم بدء مدة مالية جديدة: ترحيل أرصدة العملاء والموردين والبنوك والشركاء والخزينة أرصدة افتتاحية، "
    "وحذف فواتير المدة ومرتجعاتها ومشترياتها وسنداتها وكروت الصيانة المسلمة. تبقى الشيكات غير المستحقة بسنداتها "
    "وكروت الصيانة التي لم تسلم. لا يمكن التراجع عن ذلك. هل تريد ترحيل البيانات ؟");
const QString kNoFolderText = QStringLiteral("اختر مجلد النسخ الاحتياطية أولاً بالزر \"...\"");
const QString kFolderWarning = QStringLiteral(
    "من فضلك لديك مشكلة حرجة! للحفاظ على بياناتكم من التلف قم بإنشاء مجلد جديد للنسخ الإحتياطية. "
    "لمزيد من الإستفسار قم بالتواصل مع خدمة العملاء الخاصة بكم");

// Stops the alert poll and the reorder check while the file is worked on; they return to their
// state before, whatever the outcome.
class TimersPaused {
public:
    TimersPaused() {
        if ((main_ = forms().loaded<MainFrm>())) {
            poll_ = main_->Timer2.isActive();
            reorder_ = main_->Timer3.isActive();
            main_->Timer2.stop();
            main_->Timer3.stop();
        }
    }
    ~TimersPaused() {
        if (!main_) return;
        if (poll_) main_->Timer2.start();
        if (reorder_) main_->Timer3.start();
    }

private:
    MainFrm* main_ = nullptr;
    bool poll_ = false;
    bool reorder_ = false;
};

// The general date format: short date and long time of the user's locale.
QString generalDate(const QLocale& locale, const QString& dateFormat, const QString& timeFormat, const QDateTime& moment) {
    return locale.toString(moment.date(), dateFormat) + u' ' + locale.toString(moment.time(), timeFormat);
}

// The window takes no input while it copies or restores the file. Disabling it would hand the
// focus to the next child window (the launcher panel), which the work area then raises over it;
// the focus is set aside first, and the window is active and on top again with it afterwards.
class HeldWhileBusy {
public:
    explicit HeldWhileBusy(QWidget* form) : form_(form) {
        QWidget* focus = QApplication::focusWidget();
        if (focus && form->isAncestorOf(focus)) {
            focus_ = focus;
            focus->clearFocus();
        }
        form->setEnabled(false);
    }
    ~HeldWhileBusy() { release(); }
    HeldWhileBusy(const HeldWhileBusy&) = delete;
    HeldWhileBusy& operator=(const HeldWhileBusy&) = delete;

    void release() {
        if (!form_ || form_->isEnabled()) return;
        form_->setEnabled(true);
        if (auto* sub = qobject_cast<QMdiSubWindow*>(form_->parentWidget()); sub && sub->mdiArea()) {
            sub->mdiArea()->setActiveSubWindow(sub);
            sub->raise();
        }
        if (focus_) focus_->setFocus();
    }

private:
    QPointer<QWidget> form_;
    QPointer<QWidget> focus_;
};

}  // namespace

bool SetupFrm::fillBackupGrid(const QString& folder) {
    return fillBackupGrid(folder.isEmpty() ? QList<BackupFileEntry>() : listBackupFolder(folder));
}

bool SetupFrm::fillBackupGrid(const QList<BackupFileEntry>& backups) {
    // The database files restores kept stand beside the backups, so that their owner sees them
    // and may remove them.
    QList<BackupFileEntry> files = backups;
    files += listKeptCopies();
    if (files.isEmpty()) return false;
    if (files.size() > backups.size())
        std::stable_sort(files.begin(), files.end(), [](const BackupFileEntry& a, const BackupFileEntry& b) {
            return a.modified < b.modified;
        });
    const QLocale locale;
    const QString dateFormat = locale.dateFormat(QLocale::ShortFormat);
    // The long time without its zone ("UTC"): the file's time is the shop's own.
    const QString timeFormat =
        locale.timeFormat(QLocale::LongFormat).remove(QRegularExpression(QStringLiteral("\\s*t+"))).trimmed();
    FG->setUpdatesEnabled(false);
    FG->setRowCount(int(files.size()));
    for (int i = 0; i < files.size(); ++i) {
        const BackupFileEntry& f = files[i];
        const QString cells[] = {f.name, generalDate(locale, dateFormat, timeFormat, f.modified),
                                 QString::number(f.size) + QStringLiteral(" bytes")};
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
            if (c == 0) item->setData(Qt::UserRole, f.path);
            FG->setItem(i, c, item);
        }
    }
    FG->setUpdatesEnabled(true);
    FG->setCurrentCell(-1, -1);  // no file is chosen until the user clicks one
    FG->setEnabled(true);
    return !backups.isEmpty();
}

QString SetupFrm::chosenBackup() const {
    const int row = FG->currentRow();
    if (row < 0 || !FG->item(row, 0)) return {};
    return FG->item(row, 0)->data(Qt::UserRole).toString();
}

void SetupFrm::Pathtxt_Change() {
    const QString folder = Pathtxt->text();
    FGOrder();
    if (folder.isEmpty()) {
        fillBackupGrid(QList<BackupFileEntry>());
        return;
    }
    QList<BackupFileEntry> files;
    try {
        files = listBackupFolder(folder);
    } catch (const std::exception& e) {
        Platform::instance().message(QStringLiteral("Error: ") + failureDescription(e), kDefaultTitle, MsgIcon::None);
        Pathtxt->clear();
        return;
    }
    SaveSetting(kAppKey, kSection, kPathKey, folder);
    fillBackupGrid(files);
}

void SetupFrm::FG_Click() {
    ownerButton3->setEnabled(true);
    ownerButton4->setEnabled(true);
}

void SetupFrm::ownerButton5_Click() {
    forms().show<PathFrm>(ShowMode::Modal);
}

void SetupFrm::SaveBut_Click() { runBackup(); }

SetupFrm::BackupOutcome SetupFrm::runBackup() {
    Platform& p = Platform::instance();
    if (p.message(QStringLiteral("This operation will take a few minutes"), QStringLiteral("Alert message"), MsgIcon::Warning,
                  MsgButtons::YesNo) != MsgAnswer::Yes) {
        p.message(QStringLiteral("Backup data operation stoped"), QStringLiteral("Backup data stoped"), MsgIcon::Critical);
        return BackupOutcome::Declined;
    }
    const QString folder = withTrailingSlash(Pathtxt->text());
    // Without a folder the copy would land wherever the process happens to stand.
    if (folder.isEmpty()) {
        showError(kNoFolderText);
        return BackupOutcome::Failed;
    }
    {
        TimersPaused paused;
        BusyCursor busy;
        HeldWhileBusy held(this);
        try {
            writeBackup(folder + backupFileName(p.now()));
        } catch (const std::exception& e) {
            held.release();
            qCWarning(lcHandlers).noquote() << "backup failed:" << failureForLog(e);
            showError(failureDescription(e));
            return BackupOutcome::Failed;
        }
    }
    p.message(QStringLiteral("Backup data completed successfully"), QStringLiteral("Backup data"), MsgIcon::Information);
    FGOrder();
    bool listed = false;
    guarded([&] { listed = fillBackupGrid(folder); });
    if (listed && isDatabaseFolder(folder)) p.message(kFolderWarning, kDefaultTitle, MsgIcon::Critical);
    return BackupOutcome::Made;
}

void SetupFrm::ownerButton9_Click() {
    // The close cannot be undone: it has a question of its own before the backup's.
    if (!Platform::instance().ask(kClosePeriodQuestion, QStringLiteral("ترحيل البيانات"))) return;
    // A backup the user asked for and did not get would leave the closed period nowhere.
    if (runBackup() == BackupOutcome::Failed) return;
    bool closed = false;
    {
        TimersPaused paused;
        BusyCursor busy;
        guarded([&] {
            ClosePeriod(db());
            closed = true;
        });
    }
    if (!closed) return;
    Platform& p = Platform::instance();
    p.message(kRestartText, kRestartTitle, MsgIcon::Information);
    p.exitProgram(0);
}

void SetupFrm::ownerButton3_Click() {
    Platform& p = Platform::instance();
    const QString chosen = chosenBackup();
    if (chosen.isEmpty()) {
        p.message(QStringLiteral("Please select the backup file"), QStringLiteral("Operation stop"), MsgIcon::Critical);
        return;
    }
    const bool restored = RestoreChosenBackup(chosen, ReplacedFile::Healthy, [this](const std::function<void()>& swap) {
        TimersPaused paused;
        BusyCursor busy;
        HeldWhileBusy held(this);
        swap();
    });
    if (!restored) return;
    ownerButton3->setEnabled(false);
    ownerButton4->setEnabled(false);
    p.message(kRestartText, kRestartTitle, MsgIcon::Information);
    p.exitProgram(0);
}

void SetupFrm::ownerButton4_Click() {
    guarded([&] {
        Platform& p = Platform::instance();
        const QString chosen = chosenBackup();
        if (chosen.isEmpty()) {
            p.message(QStringLiteral("Please choose the backup file"), QStringLiteral("Operation stoped"), MsgIcon::Critical);
            return;
        }
        if (isProgramFile(chosen)) {
            showError(kNotABackupText);
            return;
        }
        for (const QString& question : {QStringLiteral("You want to delete the backup file"),
                                        QStringLiteral("Do you are sure that you want to delete the backup file ?")}) {
            if (p.message(question, QStringLiteral("Alert Message"), MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes) {
                p.message(QStringLiteral("The delete operation stoped"), QStringLiteral("Operation stoped"), MsgIcon::Critical);
                return;
            }
        }
        for (const QString& file : filesOfListedCopy(chosen))
            if (QFileInfo::exists(file) && !QFile::remove(file))
                throw std::runtime_error(QStringLiteral("تعذر حذف الملف، تأكد من صلاحية الكتابة في المجلد").toStdString());
        const bool enabled = FG->isEnabled();
        FGOrder();
        fillBackupGrid(Pathtxt->text());
        FG->setEnabled(enabled);
        ownerButton3->setEnabled(false);
        ownerButton4->setEnabled(false);
    });
}

}  // namespace tirvex
