/*
 * Runs the installer in temporary folders and inspects what it leaves there: the keyed database
 * and its side files, the settings file, their modes and the messages given on refusal.
 * databaseKey(), databasePath() and settingsPath() take no folder; they answer for the program
 * folder the process currently uses, which an install moves to its own. They therefore have to be
 * called after the install they concern and before the next one. The later tests work on the
 * settings file's text directly, including a rewrite on a full disk.
 */
#include <QCryptographicHash>
#include <QDirIterator>
#include <sys/stat.h>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <unistd.h>
#include <QTest>

#include "database/Database.h"
#include "core/Installer.h"
#include "core/Passwords.h"
#include "core/ProgramFolder.h"
#include "core/Rights.h"
#include "core/WebExchange.h"
#include "database/FailureTexts.h"
#include "FailingDisks.h"
#include "Tools.h"
#include "core/SettingsFile.h"
#include <QDir>

using namespace tirvex;
using tirvex::test::readFile;

// Each test works in its own QTemporaryDir, deleted when it goes out of scope. The current program
// folder outlives the test, though, so a test that reads settings must first install or set the
// folder itself.
class TestInstaller : public QObject {
    Q_OBJECT

    static QStringList schemaTables(const QString& sql) {
        // Collects the table names from the schema script, so the expected list follows the
        // script. The name must come straight after CREATE TABLE, quoted or not: with IF NOT
        // EXISTS in between, the captured name would be "IF".
        QStringList names;
        // The raw string needs its own delimiter "re", because the pattern contains a parenthesis
        // followed by a quote, which would end a plain raw string early.
        QRegularExpression re(R"re(CREATE\s+TABLE\s+"?(\w+)"?)re", QRegularExpression::CaseInsensitiveOption);
        for (auto it = re.globalMatch(sql); it.hasNext();) names << it.next().captured(1);
        return names;
    }

private slots:
    void installsEverything() {
        QTemporaryDir dir;
        const InstallResult r = installDatabase({dir.path(), "manager", "Pa55-word!"});
        QVERIFY2(r.ok, qPrintable(r.message));

        const QString key = databaseKey().value();
        // The key has the form x'...' around 64 lower-case hex digits, that is 32 bytes.
        QVERIFY2(QRegularExpression("^x'[0-9a-f]{64}'$").match(key).hasMatch(), qPrintable(key));
        auto db = Database::open(dir.filePath("help/ORVA.htm"), key);
        QCOMPARE(db->userVersion(), kSchemaVersion);

        const QStringList expected = schemaTables(installedSql("schema.sql"));
        // Guards the loop below: if the pattern matched nothing, the list would be empty and the
        // loop would pass without checking a table.
        QVERIFY(expected.size() > 60);
        for (const QString& table : expected)
            QVERIFY2(db->scalar("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?", {table}).toInt() == 1,
                     qPrintable(table));

        // Seed rows.
        QCOMPARE(db->scalar("SELECT count(*) FROM Setup WHERE id = 1").toInt(), 1);
        // The table name is spelled this way in the database, so the query has to match it.
        QCOMPARE(db->scalar("SELECT count(*) FROM Gurantee WHERE id = 1").toInt(), 1);
        QCOMPARE(db->scalar("SELECT count(*) FROM Branches WHERE Name = ?", {QStringLiteral("مخزن التوالف")}).toInt(), 1);
        QCOMPARE(db->scalar("SELECT count(*) FROM Products_Group WHERE Groupt = 'other'").toInt(), 1);

        // The administrator: Argon2id hash that verifies, every right granted.
        Query q = db->query("SELECT id, UserName, Pwd, Admin, Active FROM Staff");
        QVERIFY(q.next());
        QCOMPARE(q.toText(1), QStringLiteral("manager"));
        const QString hash = q.toText(2);
        QVERIFY(hash.startsWith("$argon2id$"));
        QVERIFY(verifyPassword(hash, "Pa55-word!"));
        QVERIFY(!verifyPassword(hash, "pa55-word!"));
        QCOMPARE(q.toInt(3), 1);
        // The id is read before the next call to next(), which moves off this row. That call must
        // then find nothing, which proves the install made exactly one staff row.
        const qint64 staffId = q.toInt(0);
        QVERIFY(!q.next());
        // A column name can't be bound as a parameter, so it is put into the SQL in double quotes
        // while the id is bound. If SQLite takes an unknown quoted name for a text, toInt() turns
        // that into 0 and the check still fails.
        for (std::string_view right : kRightColumns) {
            // A string_view need not end in a NUL, so the length is passed along with the pointer.
            const QString column = QString::fromLatin1(right.data(), qsizetype(right.size()));
            QCOMPARE(db->scalar(QString("SELECT \"%1\" FROM Staff_Permission WHERE Staff_id = ?").arg(column), {staffId})
                         .toInt(),
                     1);
        }

        // The side files: the transfer template with the key, the barcode file without one.
        auto data = Database::open(dir.filePath("help/DATA.htm"), key);
        QVERIFY(data->scalar("SELECT count(*) FROM sqlite_master WHERE name = 'Sell_Computer'").toInt() == 1);
        auto probar = Database::openPlain(dir.filePath("help/probar.mdb"));
        QVERIFY(probar->scalar("SELECT count(*) FROM sqlite_master WHERE name = 'Products'").toInt() == 1);

        // No clear password anywhere under the program folder.
        for (QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            // The databases opened above are still open at this point, so side files the engine
            // keeps beside them are searched too.
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY2(!f.readAll().contains("Pa55-word!"), qPrintable(f.fileName()));
        }
        // The working name must be gone once the install has succeeded.
        QVERIFY(!QFile::exists(dir.filePath("help/ORVA.htm.partial")));
    }

    void refusesToOverwrite() {
        QTemporaryDir dir;
        QVERIFY(installDatabase({dir.path(), "a", "b"}).ok);
        QFile db(dir.filePath("help/ORVA.htm"));
        const qint64 size = db.size();
        // A different name and password are used, so a second install that went through could not
        // pass for the first.
        const InstallResult again = installDatabase({dir.path(), "c", "d"});
        QVERIFY(!again.ok);
        QVERIFY(again.message.contains("already exists"));
        QCOMPARE(db.size(), size);
    }

    void refusesMissingAdministrator() {
        QTemporaryDir dir;
        // Each call leaves out one of the two values. Both can share the folder because neither
        // may create the database; if the first did, the second could be refused merely because a
        // database exists, and the last check would catch that.
        QVERIFY(!installDatabase({dir.path(), "", "x"}).ok);
        QVERIFY(!installDatabase({dir.path(), "x", ""}).ok);
        QVERIFY(!QFile::exists(dir.filePath("help/ORVA.htm")));
    }

    // Whoever calls it, the installer refuses a name or a password no one can type at the login,
    // in Arabic, and makes nothing.
    void refusesControlCharacters_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("said");
        // The NUL is joined on as a QChar so that it counts as a character of the string instead
        // of ending it.
        QTest::newRow("a NUL in the name") << QStringLiteral("a") + QChar(0) << QStringLiteral("pw") << kUserNameControlText;
        QTest::newRow("a line break in the name") << QStringLiteral("ow\nner") << QStringLiteral("pw") << kUserNameControlText;
        QTest::newRow("a NUL in the password") << QStringLiteral("owner") << QChar(0) + QStringLiteral("pw") << kPasswordControlText;
        QTest::newRow("a carriage return in the password") << QStringLiteral("owner") << QStringLiteral("pw\r") << kPasswordControlText;
    }
    void refusesControlCharacters() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, said);
        QTemporaryDir dir;
        const InstallResult r = installDatabase({dir.path(), user, password});
        QVERIFY(!r.ok);
        QCOMPARE(r.message, said);
        QVERIFY(!QFile::exists(dir.filePath("help/ORVA.htm")));
        // The settings file must be absent as well, so the two texts have to be checked before the
        // key is stored.
        QVERIFY(!QFile::exists(dir.filePath("help/tirvex.conf")));
    }

    void readOnlyHelpFolderGivesClearMessage() {
        // Permission bits don't stop root, so the install would succeed and the test would prove
        // nothing.
        if (getuid() == 0) QSKIP("root writes into read-only folders");
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath("help"));
        // The owner can still list and enter the folder, but can't create a file in it.
        QFile::setPermissions(dir.filePath("help"), QFile::ReadOwner | QFile::ExeOwner);
        const InstallResult r = installDatabase({dir.path(), "a", "b"});
        // Write permission comes back before the checks, because a failing check returns at once
        // and QTemporaryDir could then be unable to delete what is in the folder.
        QFile::setPermissions(dir.filePath("help"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!r.ok);
        QVERIFY(!r.message.isEmpty());
        QCOMPARE(QDir(dir.filePath("help")).entryList(QDir::Files).size(), 0);
    }

    // The settings file holds the database key: readable by its owner only from the moment it is
    // made, whatever the umask, and an existing one is tightened before the key goes in.
    void settingsFileIsPrivate_data() {
        QTest::addColumn<QByteArray>("existing");  // the file's text before the install; empty: no file
        QTest::newRow("new file, umask 0") << QByteArray();
        QTest::newRow("existing file 0644 with a key") << QByteArray("[Database]\nKey=x'aaaa'\n");
        QTest::newRow("existing file 0644 with a key and a secret")
            << QByteArray("[Database]\nKey=x'aaaa'\n[Exchange]\nKeySecret=0123abcd\n");
    }
    void settingsFileIsPrivate() {
        QFETCH(QByteArray, existing);
        QTemporaryDir dir;
        const QString conf = dir.filePath("help/tirvex.conf");
        if (!existing.isEmpty()) {
            QVERIFY(QDir().mkpath(dir.filePath("help")));
            QFile file(conf);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(existing);
            file.close();
            // The mode is set explicitly to 0644, since the mode the file was created with depends
            // on the umask of whoever runs the test.
            QVERIFY(QFile::setPermissions(conf, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                    QFile::ReadOther));
        }
        // With a umask of 0 the system removes no permission bits, so a mode of 0600 can come only
        // from the installer. The umask belongs to the whole process and is restored before the
        // first check that could return early.
        const mode_t savedMask = ::umask(0);
        const InstallResult r = installDatabase({dir.path(), "a", "b"});
        ::umask(savedMask);
        QVERIFY2(r.ok, qPrintable(r.message));
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(conf).constData(), &info), 0);
        // Masking with 07777 drops the file type bits that st_mode also carries and keeps the
        // permission, set-id and sticky bits.
        QCOMPARE(info.st_mode & 07777, mode_t(0600));
        // In the rows with an existing file, this also shows that the new database was made with
        // the key already stored there.
        QVERIFY(Database::open(dir.filePath("help/ORVA.htm"), databaseKey().value()));
        if (existing.isEmpty()) return;
        QCOMPARE(databaseKey().value(), QStringLiteral("x'aaaa'"));  // what was there is kept
        if (existing.contains("KeySecret")) QCOMPARE(installationSetting("Exchange/KeySecret"), QStringLiteral("0123abcd"));
    }

    // The help folder and every database file in it are their owner's alone, whatever the umask;
    // the journal files the engine makes beside the database take its mode.
    void installationIsPrivateWhateverTheUmask() {
        QTemporaryDir dir;
        const mode_t savedMask = ::umask(0);
        const InstallResult r = installDatabase({dir.path(), "a", "b"});
        // Declared outside the if so that the connection stays open while the modes are read:
        // SQLite normally deletes the -wal and -shm files when the last connection closes.
        std::unique_ptr<Database> db;
        // A plain if rather than QVERIFY, which would return on failure and leave the umask at 0
        // for the tests that follow.
        if (r.ok) {
            db = Database::open(dir.filePath("help/ORVA.htm"), databaseKey().value());
            // The write makes the engine create its journal files while the umask is still 0.
            db->exec("UPDATE Setup SET Company = ? WHERE id = 1", {QStringLiteral("متجر")});
        }
        ::umask(savedMask);
        QVERIFY2(r.ok, qPrintable(r.message));
        // Gives the mode as octal text, so 0600 becomes "600"; a file that isn't there gives
        // "missing" and fails the comparison with its name shown.
        const auto modeOf = [&](const QString& name) {
            struct stat info {};
            if (::stat(QFile::encodeName(dir.filePath(name)).constData(), &info) != 0) return QStringLiteral("missing");
            return QString::number(info.st_mode & 07777, 8);
        };
        QCOMPARE(modeOf("help"), QStringLiteral("700"));
        for (const QString name : {"help/ORVA.htm", "help/ORVA.htm-wal", "help/ORVA.htm-shm", "help/DATA.htm",
                                   "help/probar.mdb", "help/tirvex.conf"})
            QVERIFY2(modeOf(name) == "600", qPrintable(name + ": " + modeOf(name)));
    }

    // Shops of one company name meet on the exchange service: two new installs compute the same
    // key, the hash of the name under the empty secret, until their owners set a shared secret.
    void newInstallsOfOneCompanyShareTheExchangeKey() {
        QStringList keys;
        for (int i = 0; i < 2; ++i) {
            QTemporaryDir dir;
            QVERIFY(installDatabase({dir.path(), "a", "b"}).ok);
            QSettings settings(settingsPath(), QSettings::IniFormat);
            // The entry has to exist although it is empty. Comparing the value alone couldn't
            // tell, since QSettings gives an empty text for an absent key too.
            QVERIFY(settings.contains(QStringLiteral("Exchange/KeySecret")));
            QCOMPARE(settings.value(QStringLiteral("Exchange/KeySecret")).toString(), QString());
            // Computed inside the loop, while this install's folder still exists and is the
            // current one.
            keys << computeWebExchangeKey(QStringLiteral("متجر الحاسب"));
        }
        QCOMPARE(keys[0], keys[1]);
        // The key is the first 32 of the 64 hex digits of the SHA-256, taken over the secret
        // followed by the name; with an empty secret that is the name alone.
        QCOMPARE(keys[0], QString::fromLatin1(QCryptographicHash::hash(QStringLiteral("متجر الحاسب").toUtf8(),
                                                                       QCryptographicHash::Sha256).toHex().left(32)));
        // A secret the owners set, the same on each, gives both another key, still the same.
        QTemporaryDir dir;
        QVERIFY(installDatabase({dir.path(), "a", "b"}).ok);
        // The temporary QSettings is destroyed at the end of this statement, which writes the
        // file, so the key computed next already sees the new secret. It is joined in front of the
        // name with no separator.
        QSettings(settingsPath(), QSettings::IniFormat).setValue(QStringLiteral("Exchange/KeySecret"), QStringLiteral("shared"));
        QCOMPARE(computeWebExchangeKey(QStringLiteral("متجر الحاسب")),
                 QString::fromLatin1(QCryptographicHash::hash(QStringLiteral("sharedمتجر الحاسب").toUtf8(),
                                                              QCryptographicHash::Sha256).toHex().left(32)));
    }

    // The install records the salt at the start of the database file, which a later start needs
    // to tell a damaged start of the file from another key.
    void installRecordsTheDatabaseSalt() {
        QTemporaryDir dir;
        QVERIFY(installDatabase({dir.path(), "a", "b"}).ok);
        const QByteArray salt = readFile(databasePath()).left(16);
        // An unencrypted SQLite file begins with this text; here the first sixteen bytes are the
        // salt, recorded as 32 lower-case hex digits.
        QVERIFY(!salt.startsWith("SQLite format"));
        QCOMPARE(QSettings(settingsPath(), QSettings::IniFormat).value(QStringLiteral("Database/Salt")).toString(),
                 QString::fromLatin1(salt.toHex()));
    }

    // A value of ours goes into the settings file in its own line; every other byte stays as the
    // owner wrote it (comments, lines of no setting, order, line ends), and the file stays his alone.
    void settingRewritesItsLineAlone_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        // The blanks around the equals sign and the comment after the value survive; just the
        // value between them changes.
        QTest::newRow("the line rewritten, comments kept")
            << QByteArray("; mine\n[Database]\n# note\nSalt = 00 ; ours\nKey=x'ab'\nstray line\n")
            << "Database/Salt" << "ffee"
            << QByteArray("; mine\n[Database]\n# note\nSalt = ffee ; ours\nKey=x'ab'\nstray line\n");
        // The new line goes after the group's last setting and before the blank line that parts
        // the groups, and it ends in CR LF like its neighbours.
        QTest::newRow("added at the end of its group")
            << QByteArray("[Database]\r\nKey=x'ab'\r\n\r\n[Exchange]\r\nKeySecret=\r\n")
            << "Database/Salt" << "ffee"
            << QByteArray("[Database]\r\nKey=x'ab'\r\nSalt=ffee\r\n\r\n[Exchange]\r\nKeySecret=\r\n");
        // The last line has no line end, so it gets one first; without it the new text would run
        // on from the key. A blank line and the group's heading follow, and an empty value is
        // written as "KeySecret=".
        QTest::newRow("its group added at the end, the last line ended")
            << QByteArray("[Database]\nKey=x'ab'") << "Exchange/KeySecret" << ""
            << QByteArray("[Database]\nKey=x'ab'\n\n[Exchange]\nKeySecret=\n");
        // Outer blanks, a semicolon and a comma would not survive bare, so the value is written in
        // quotes with its inner quote escaped by a backslash.
        QTest::newRow("a text QSettings would quote")
            << QByteArray("[Exchange]\nKeySecret=old\n") << "Exchange/KeySecret" << " a;b,c\"d "
            << QByteArray("[Exchange]\nKeySecret=\" a;b,c\\\"d \"\n");
        // When a key appears twice the later line counts, so 22 becomes 33 and the earlier 11 is
        // left as it was.
        QTest::newRow("the last of two lines, as it is read")
            << QByteArray("[Database]\nSalt=11\n[Database]\nSalt=22\n") << "Database/Salt" << "33"
            << QByteArray("[Database]\nSalt=11\n[Database]\nSalt=33\n");
    }
    void settingRewritesItsLineAlone() {
        QFETCH(QByteArray, before);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString path = dir.filePath("tirvex.conf");
        {
            // The enclosing block closes the file, which flushes its bytes before the rewrite
            // reads them.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(before);
        }
        // The file starts out readable by others, so the private mode checked below must come from
        // the rewrite.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        QCOMPARE(writeSettingsFileValue(path, key, value), 0);
        QCOMPARE(readFile(path), after);
        QCOMPARE(settingsFileValue(path, key), std::optional<QString>(value));
        // QSettings reads the same value from it.
        QCOMPARE(QSettings(path, QSettings::IniFormat).value(key).toString(), value);
        // Qt reports the owner's rights a second time as those of the current user, who owns the
        // file here, so mode 0600 shows as four flags.
        QCOMPARE(QFile::permissions(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        // Hidden files are listed too, so a leftover working file fails the test whatever its
        // name.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"tirvex.conf"});
    }

    // A disk with no room left refuses the rewrite: the file keeps every byte, the key reads from it,
    // and no part of the new file stays beside it.
    void settingRewriteOnAFullDisk() {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath("disk")));
        test::SmallDisk disk(dir.filePath("disk"), 1 << 20);
        // Where such a disk can't be set up, the test is skipped with the reason given.
        if (!disk.ok()) QSKIP(qPrintable(disk.why()));
        const QString path = dir.filePath("disk/tirvex.conf");
        const QByteArray before("; mine\n[Database]\nKey=x'ab'\nSalt=00\n");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(before);
        }
        // The disk is filled after the settings file is written, since there would be no room for
        // the file otherwise.
        QVERIFY(disk.fill());
        // The function returns the system's error number itself, and 0 on success as in the test
        // above.
        QCOMPARE(writeSettingsFileValue(path, QStringLiteral("Database/Salt"), QString(32, u'f')), ENOSPC);
        QCOMPARE(readFile(path), before);
        QCOMPARE(settingsFileValue(path, QStringLiteral("Database/Key")), std::optional<QString>(QStringLiteral("x'ab'")));
        QVERIFY(!QFileInfo::exists(path + ".partial"));
    }

    void missingSettingsFileIsReported() {
        QTemporaryDir dir;
        // No install runs here, so the folder is set by hand; otherwise the path left by an
        // earlier test would be used.
        setProgramFolder(dir.path());
        QString error;
        // The key comes back empty and the reason goes into the text passed by pointer.
        QVERIFY(!databaseKey(&error));
        QCOMPARE(error, settingsMissingText(settingsPath()));
    }
};

// Starts a QCoreApplication without the GUI, so these tests need no display.
QTEST_GUILESS_MAIN(TestInstaller)
#include "test_installer.moc"
