// The program as a shop's PC gets it: installed into a root of its own by `cmake --install`, its desktop
// entry checked by the desktop's own validator, and the installed program started on a fresh folder.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

#include "core/Passwords.h"

namespace {

struct Run {
    int code = -1;
    QByteArray out;
};

Run run(const QString& program, const QStringList& arguments, const QProcessEnvironment& env, int ms = 120'000) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    Run r;
    if (!p.waitForStarted(10'000) || !p.waitForFinished(ms)) {
        p.kill();
        p.waitForFinished();
        r.out = p.readAll() + "\n(did not finish)";
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAll();
    return r;
}

}  // namespace

class TestInstall : public QObject {
    Q_OBJECT
    QTemporaryDir root;  // what the package would unpack under /
    QTemporaryDir user;  // the shop owner's home

    QString installed(const QString& relative) const { return QDir(root.path()).filePath(QStringLiteral("usr/") + relative); }
    QString program() const { return installed(QStringLiteral("bin/tirvex")); }
    QString dataHome() const { return QDir(user.path()).filePath(QStringLiteral("data")); }
    QProcessEnvironment ownerEnvironment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* gone : {"TIRVEX_HOME", "TIRVEX_DB_KEY", "TIRVEX_ADMIN_USER", "TIRVEX_ADMIN_PASSWORD"})
            env.remove(QLatin1String(gone));
        env.insert(QStringLiteral("HOME"), user.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(user.path()).filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }
    Run installShop(QProcessEnvironment env) const {
        env.insert(QStringLiteral("TIRVEX_ADMIN_USER"), QStringLiteral("owner"));
        env.insert(QStringLiteral("TIRVEX_ADMIN_PASSWORD"), QStringLiteral("p4ss"));
        return run(program(), {QStringLiteral("--install")}, env);
    }

private slots:
    void initTestCase() {
        QVERIFY(root.isValid() && user.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DESTDIR"), root.path());
        const Run r = run(QStringLiteral(TIRVEX_CMAKE_COMMAND),
                          {QStringLiteral("--install"), QStringLiteral(TIRVEX_BUILD_DIR), QStringLiteral("--prefix"), QStringLiteral("/usr")},
                          env);
        QVERIFY2(r.code == 0, r.out.constData());
    }

    // The program, its desktop entry, its icon and the mark of an installed program, nothing else.
    void theFilesStandInPlace() {
        QStringList files;
        for (QDirIterator it(root.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            files << QDir(root.path()).relativeFilePath(it.next());
        files.sort();
        QCOMPARE(files, (QStringList{"usr/bin/tirvex", "usr/share/applications/tirvex.desktop",
                                     "usr/share/icons/hicolor/scalable/apps/tirvex.svg", "usr/share/tirvex/installed"}));
        QVERIFY(QFileInfo(program()).isExecutable());
        const Run svg = run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), installed(QStringLiteral("share/icons/hicolor/scalable/apps/tirvex.svg"))},
                            QProcessEnvironment::systemEnvironment());
        QVERIFY2(svg.code == 0, svg.out.constData());
    }

    // The desktop's validator finds no fault; the menu shows the Arabic name and comment and the icon.
    void theDesktopEntryIsValid() {
        const QString entry = installed(QStringLiteral("share/applications/tirvex.desktop"));
        const Run r = run(QStringLiteral("desktop-file-validate"), {entry}, QProcessEnvironment::systemEnvironment());
        QVERIFY2(r.code == 0 && r.out.trimmed().isEmpty(), r.out.constData());
        QSettings desktop(entry, QSettings::IniFormat);
        desktop.beginGroup(QStringLiteral("Desktop Entry"));
        QCOMPARE(desktop.value(QStringLiteral("Name[ar]")).toString(), QStringLiteral("تيرفكس"));
        QVERIFY(!desktop.value(QStringLiteral("Comment[ar]")).toString().isEmpty());
        QCOMPARE(desktop.value(QStringLiteral("Exec")).toString(), QStringLiteral("tirvex"));
        QCOMPARE(desktop.value(QStringLiteral("Icon")).toString(), QStringLiteral("tirvex"));
        QCOMPARE(desktop.value(QStringLiteral("Terminal")).toString(), QStringLiteral("false"));
        QVERIFY(desktop.value(QStringLiteral("Categories")).toString().contains(QStringLiteral("Office")));
    }

    // The installed program keeps the shop in the owner's data folder, never among its own files;
    // TIRVEX_HOME still names another. What the install says reaches the terminal and the new shop's log.
    void theShopLivesOutsideTheInstalledFiles() {
        const Run r = installShop(ownerEnvironment());
        QVERIFY2(r.code == 0, r.out.constData());
        const QString database = QDir(dataHome()).filePath(QStringLiteral("tirvex/help/ORVA.htm"));
        QVERIFY(QFileInfo(database).isFile());
        const QString said = QStringLiteral("The database was made at ") + database;
        QVERIFY2(r.out.contains(said.toUtf8()), r.out.constData());
        QFile log(QDir(dataHome()).filePath(QStringLiteral("tirvex/help/tirvex.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray logged = log.readAll();
        QVERIFY2(logged.contains(" info tirvex.startup: " + said.toUtf8() + '\n'), logged.constData());
        QVERIFY(QFileInfo(QDir(dataHome()).filePath(QStringLiteral("tirvex/help/tirvex.conf"))).isFile());
        QVERIFY(!QFileInfo::exists(installed(QStringLiteral("bin/help"))));

        QProcessEnvironment env = ownerEnvironment();
        const QString other = QDir(user.path()).filePath(QStringLiteral("other shop"));
        env.insert(QStringLiteral("TIRVEX_HOME"), other);
        const Run elsewhere = installShop(env);
        QVERIFY2(elsewhere.code == 0, elsewhere.out.constData());
        QVERIFY(QFileInfo(QDir(other).filePath(QStringLiteral("help/ORVA.htm"))).isFile());
    }

    // The install in the terminal refuses a user name or a password no one can type at the login,
    // from the environment or typed at its questions, in Arabic, and makes nothing.
    void theTerminalRefusesControlCharacters_data() {
        QTest::addColumn<QString>("user");      // in the environment; empty: asked
        QTest::addColumn<QString>("password");  // in the environment; empty: asked
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<QString>("said");
        QTest::newRow("a tab in the name given") << QStringLiteral("ow\tner") << QStringLiteral("p4ss") << QByteArray() << tirvex::kUserNameControlText;
        QTest::newRow("an escape in the password given") << QStringLiteral("owner") << QStringLiteral("p4\x1bss") << QByteArray() << tirvex::kPasswordControlText;
        QTest::newRow("an arrow key typed in the name") << QString() << QString() << QByteArray("own\x1b[Aer\np4ss\np4ss\n") << tirvex::kUserNameControlText;
        QTest::newRow("a control key typed in the password") << QString() << QString() << QByteArray("owner\np4\x01ss\np4\x01ss\n") << tirvex::kPasswordControlText;
    }
    void theTerminalRefusesControlCharacters() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QByteArray, typed);
        QFETCH(QString, said);
        QProcessEnvironment env = ownerEnvironment();
        const QString fresh = QDir(this->user.path()).filePath(QStringLiteral("refused"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), fresh);
        if (!user.isEmpty()) env.insert(QStringLiteral("TIRVEX_ADMIN_USER"), user);
        if (!password.isEmpty()) env.insert(QStringLiteral("TIRVEX_ADMIN_PASSWORD"), password);
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program(), {QStringLiteral("--install")});
        QVERIFY(p.waitForStarted(10'000));
        p.write(typed);
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(60'000));
        const QString out = QString::fromUtf8(p.readAll());
        QCOMPARE(p.exitCode(), 1);
        QVERIFY2(out.contains(said), qPrintable(out));
        QVERIFY(!QFileInfo::exists(QDir(fresh).filePath(QStringLiteral("tirvex/help/ORVA.htm"))));
        QVERIFY(!QFileInfo::exists(QDir(fresh).filePath(QStringLiteral("tirvex/help/tirvex.conf"))));
    }

    // Started offscreen on that shop, the installed program runs: it holds the shop's lock and writes
    // its start-up copy, and stays up until it is ended.
    void theInstalledProgramStarts() {
        const QString help = QDir(dataHome()).filePath(QStringLiteral("tirvex/help"));
        QVERIFY(QFileInfo(help).isDir());
        QProcess p;
        p.setProcessEnvironment(ownerEnvironment());
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program(), {});
        QVERIFY(p.waitForStarted(10'000));
        const auto copies = [&] { return QDir(help).entryList({QStringLiteral("Backup*.htm")}, QDir::Files); };
        QTRY_VERIFY_WITH_TIMEOUT(!copies().isEmpty() || p.state() == QProcess::NotRunning, 60'000);
        QVERIFY2(p.state() == QProcess::Running, p.readAll().constData());
        QVERIFY(QFileInfo::exists(QDir(help).filePath(QStringLiteral("tirvex.lock"))));
        p.kill();
        p.waitForFinished();
    }

    // On a folder that holds no shop the installed program asks for the first administrator in a
    // window, where a terminal has no one to answer: it waits there, having made nothing yet.
    void aFreshFolderAsksInAWindow() {
        QProcessEnvironment env = ownerEnvironment();
        const QString fresh = QDir(user.path()).filePath(QStringLiteral("fresh"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), fresh);
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(program(), {});
        QVERIFY(p.waitForStarted(10'000));
        QVERIFY2(!p.waitForFinished(3'000), p.readAll().constData());
        QVERIFY(!QFileInfo::exists(QDir(fresh).filePath(QStringLiteral("tirvex/help/ORVA.htm"))));
        p.kill();
        p.waitForFinished();
    }
};

QTEST_GUILESS_MAIN(TestInstall)
#include "test_install.moc"
