#include "mainwindow/Program.h"

#include <QApplication>
#include <QLockFile>

#include "core/Pictures.h"
#include "core/QtPlatform.h"
#include "core/QtTranslations.h"
#include "core/ProgramFolder.h"
#include "core/RunLog.h"
#include "core/Startup.h"
#include "mainwindow/FirstAdminFrm.h"
#include "mainwindow/LogFrm.h"
#include "mainwindow/MainFrm.h"

namespace tirvex {

int runProgram(int argc, char** argv) {
    // Windows are placed at screen corners and kept on top: run on X11 unless the user chose.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    ProgramApplication app(argc, argv);
    // Before the start, so that whatever ends it leaves its cause; a folder not installed has none
    // yet, and what is said until the install makes it waits for the log there.
    keepMessagesForTheLog();
    openProgramLogOnceFolderStands();
    QApplication::setApplicationName(QStringLiteral("Tirvex"));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    loadQtArabicTranslations();
    useWholeCaptionsInQtDialogs();
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    QApplication::setFont(font);
    UseProgramPictures();

    // A folder that never held a shop (a first start from the desktop's menu) is installed first.
    if (!FirstAdminFrm::installWhereNoShop()) return 1;

    std::unique_ptr<QLockFile> instanceLock;
    if (!startUp(instanceLock)) return 1;
    beginRun();

    MainFrm& main = forms().form<MainFrm>();
    main.showMaximized();
    LogFrm::showOverMain();
    const int code = app.exec();
    // The copy's worker must not outlive the objects it reports to.
    cancelStartupCopy();
    endRunCleanly();
    return code;
}

}  // namespace tirvex
