/*
 * Lets the user pick or create a folder and puts it into the Pathtxt box of SetupFrm. Opening,
 * changing the drive and double-clicking a folder all go through setFolder, which sets folder_ and
 * has Dir1_Change refill both lists and Text1. Text1 stays editable, and Command1_Click takes the
 * path from it, not from folder_.
 */
#include "settings/PathFrm.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>

#include "controls/FormParts.h"
#include "database/FailureTexts.h"
#include "core/Platform.h"
#include "core/Twips.h"
#include "settings/BackupFiles.h"
#include "settings/SetupFrm.h"

namespace tirvex {

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4400;
const QString kParent = QStringLiteral("..");

void plainError(const QString& text) {
    Platform::instance().message(QStringLiteral("Error: ") + text, kDefaultTitle, MsgIcon::None);
}

// A folder without its trailing "/", except the root.
QString bare(QString path) {
    while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
    // Repeated slashes go too: "/srv/data//" becomes "/srv/data", while "/" stays because the loop
    // ends at one character.
    return path;
}

}  // namespace

PathFrm::PathFrm() {
    setObjectName(QStringLiteral("PathFrm"));
    setWindowTitle(QStringLiteral("Select Directory"));
    setModal(true);
    setFixedSize(twips(kWidth), twips(kHeight));

    auto label = [&](const char* name, const QString& text, int left, int top, int width) {
        auto* l = makeNamed<QLabel>(this, name);
        l->setText(text);
        l->setGeometry(twips(left), twips(top), twips(width), twips(255));
        return l;
    };
    Label1 = label("Label1", QStringLiteral("Directory &Name:"), 120, 120, 2600);
    Text1 = makeNamed<QLineEdit>(this, "Text1");
    Text1->setGeometry(twips(120), twips(390), twips(5760), twips(315));
    // The "&" letter of a label works as a shortcut only through a buddy, which receives the
    // focus.
    Label1->setBuddy(Text1);
    Label2 = label("Label2", QStringLiteral("&Directories:"), 120, 810, 2600);
    Dir1 = makeNamed<QListWidget>(this, "Dir1");
    Dir1->setGeometry(twips(120), twips(1080), twips(2760), twips(2100));
    Label2->setBuddy(Dir1);
    Label4 = label("Label4", QStringLiteral("&Files: (*.*)"), 3120, 810, 2600);
    File1 = makeNamed<QListWidget>(this, "File1");
    File1->setGeometry(twips(3120), twips(1080), twips(2760), twips(2100));
    File1->setToolTip(QStringLiteral("Click on file to commit to pattern"));
    Label4->setBuddy(File1);
    Label3 = label("Label3", QStringLiteral("D&rives:"), 120, 3300, 2600);
    Drive1 = makeNamed<QComboBox>(this, "Drive1");
    Drive1->setGeometry(twips(120), twips(3570), twips(2760), twips(315));
    Label3->setBuddy(Drive1);
    // Two mounts may share one root path; the lookup lists it once.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (Drive1->findText(volume.rootPath()) < 0) Drive1->addItem(volume.rootPath());
    // The combo therefore has at least one entry, which Form_Load and Drive1_Change count on when
    // they fall back to index 0.
    if (Drive1->findText(QDir::rootPath()) < 0) Drive1->insertItem(0, QDir::rootPath());
    Command1 = makeNamed<QPushButton>(this, "Command1");
    Command1->setText(QStringLiteral("Ok"));
    Command1->setDefault(true);
    Command1->setAutoDefault(true);
    Command1->setGeometry(twips(3120), twips(3480), twips(1300), twips(400));
    Command2 = makeNamed<QPushButton>(this, "Command2");
    Command2->setText(QStringLiteral("Cancel"));
    // Cancel does not take over the default role when it gets the focus, so Enter still means Ok.
    Command2->setAutoDefault(false);
    Command2->setGeometry(twips(4580), twips(3480), twips(1300), twips(400));

    // activated comes from the user's choice only, so the setCurrentIndex calls in Form_Load and
    // Drive1_Change do not start Drive1_Change.
    connect(Drive1, &QComboBox::activated, this, [this] { Drive1_Change(); });
    connect(Dir1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // The name is copied first: setFolder clears the list and with it deletes the item.
        const QString name = item->text();
        // Going up needs folder_ without a trailing slash: the dir() of "/srv/data" is "/srv", but
        // that of "/srv/data/" is "/srv/data" again.
        setFolder(name == kParent ? QFileInfo(folder_).dir().absolutePath() : QDir(folder_).filePath(name));
    });
    connect(Command1, &QPushButton::clicked, this, &PathFrm::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &PathFrm::Command2_Click);
}

void PathFrm::Form_Load() {
    const QString stored = forms().form<SetupFrm>().Pathtxt->text();
    const QString start = stored.isEmpty() ? QDir::homePath() : bare(stored);
    // The drive is the mounted volume that holds the folder.
    int best = 0;
    // Below any real length, so the first matching root is taken; after it only a longer one wins.
    // For "/mnt/usb/backup" the root "/" matches with length 1, then "/mnt/usb" with 8 replaces
    // it.
    qsizetype bestLength = -1;
    for (int i = 0; i < Drive1->count(); ++i) {
        const QString root = Drive1->itemText(i);
        // The slash on both sides makes whole folder names match: "/mnt/usb2/" does not start with
        // "/mnt/usb/", while a folder that is itself a root still matches.
        if ((start + u'/').startsWith(withTrailingSlash(root)) && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    Drive1->setCurrentIndex(best);
    if (!setFolder(start)) {
        plainError(QStringLiteral("المجلد غير موجود أو لا يمكن قراءته: %1").arg(isolated(stored)));
        // Falls back to the root of the drive chosen above, so that the lists have something to
        // show.
        setFolder(Drive1->currentText());
    }
}

bool PathFrm::setFolder(const QString& path) {
    const QDir dir(path);
    // Both tests come before folder_ is touched, so a refused path leaves the folder, the lists
    // and Text1 as they were.
    if (!dir.exists() || !QFileInfo(path).isReadable()) return false;
    folder_ = bare(dir.absolutePath());
    Dir1_Change();
    return true;
}

void PathFrm::Drive1_Change() {
    if (!setFolder(Drive1->currentText())) {
        Platform::instance().message(QStringLiteral("Drive Not Ready"), QStringLiteral(" "), MsgIcon::None);
        Drive1->setCurrentIndex(0);
        setFolder(Drive1->currentText());
    }
}

void PathFrm::Dir1_Change() {
    const QDir dir(folder_);
    Dir1->clear();
    // Added by hand to stand first; the listing below leaves out the system's own "." and "..",
    // and a root has no parent to offer.
    if (!dir.isRoot()) Dir1->addItem(kParent);
    Dir1->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    File1->clear();
    File1->addItems(dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
    Text1->setText(folder_);
}

void PathFrm::Command1_Click() {
    const QString path = Text1->text().trimmed();
    // Nothing to test or create: the picker waits for a folder.
    if (path.isEmpty()) {
        Text1->setFocus();
        return;
    }
    // True for a plain file of that name too; mkdir then fails and the error below is shown.
    if (!QFileInfo(path).isDir()) {
        if (Platform::instance().message(QStringLiteral("The specified directory does not exist. Create it?"), kDefaultTitle,
                                         MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
            return;
        // Without bare, "/srv/new/" would name "/srv/new" as its own parent, which does not exist
        // yet, and the creation would be refused.
        const QFileInfo wanted(bare(path));
        // Creates one level only: "/srv/a/b" is refused while "/srv/a" is missing.
        if (!wanted.dir().exists() || !QDir().mkdir(wanted.absoluteFilePath())) {
            plainError(QStringLiteral("تعذر إنشاء المجلد، تأكد من وجود المجلد الذي يحويه ومن صلاحية الكتابة: %1").arg(isolated(path)));
            return;
        }
    }
    forms().form<SetupFrm>().Pathtxt->setText(withTrailingSlash(path));
    forms().unload(this);
}

void PathFrm::Command2_Click() { forms().unload(this); }

}  // namespace tirvex
