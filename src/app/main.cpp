#include <QApplication>
#include <QTextStream>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

#include "core/Installer.h"
#include "core/ProgramFolder.h"
#include "core/RunLog.h"
#include "core/Startup.h"
#include "mainwindow/Program.h"
#include "app/Wiring.h"

namespace {

QString prompt(const QString& question, bool hidden) {
    QTextStream out(stdout);
    out << question << Qt::flush;
    termios saved{};
    const bool tty = isatty(STDIN_FILENO);
    if (hidden && tty) {
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    // One reader for all the questions: its buffer may hold the lines of the next ones.
    static QTextStream in(stdin);
    const QString answer = in.readLine();
    if (hidden && tty) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        out << "\n" << Qt::flush;
    }
    return answer;
}

// tirvex --install: the first administrator comes from the environment or the terminal.
int install() {
    tirvex::InstallRequest request;
    request.programFolder = tirvex::programFolder();
    request.adminUser = qEnvironmentVariable("TIRVEX_ADMIN_USER");
    request.adminPassword = qEnvironmentVariable("TIRVEX_ADMIN_PASSWORD");
    if (request.adminUser.isEmpty()) request.adminUser = prompt(QStringLiteral("Administrator user name: "), false);
    if (request.adminPassword.isEmpty()) {
        request.adminPassword = prompt(QStringLiteral("Administrator password: "), true);
        if (prompt(QStringLiteral("Password again: "), true) != request.adminPassword) {
            QTextStream(stderr) << "The two passwords differ; nothing was made.\n";
            return 1;
        }
    }
    const tirvex::InstallResult result = tirvex::installDatabase(request);
    // The install made the help folder: its line goes into the log there, and to the terminal.
    tirvex::openProgramLogOnceFolderStands();
    if (result.ok) qCInfo(tirvex::lcStartup).noquote() << result.message;
    else qCWarning(tirvex::lcStartup).noquote() << result.message;
    return result.ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // From the first line on: what is said before the log opens is written there when it does.
    tirvex::keepMessagesForTheLog();
    // Before any key is read: the installer holds it too.
    tirvex::disableCoreDumps();
    tirvex::keepFreedMemory();
    const QStringList args = [&] {
        QStringList list;
        for (int i = 1; i < argc; ++i) list << QString::fromLocal8Bit(argv[i]);
        return list;
    }();
    if (args.contains(QStringLiteral("--install"))) {
        QCoreApplication app(argc, argv);
        return install();
    }
    tirvex::wireModules();
    return tirvex::runProgram(argc, argv);
}
