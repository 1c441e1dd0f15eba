/*
 * Drives the ticker's page writes against a real file system and compares the bytes on disk, the
 * strip's parsed line and the messages shown to the user. Each test starts with a fresh temporary
 * folder named by XDG_RUNTIME_DIR, a test platform that records messages, and no source of key
 * figures; the tests then change environment variables, file modes or links before they call the
 * ticker functions. Those functions share process-wide state, the environment and the figures
 * source, so the set-up and clean-up around each test matter. The program also has a second mode:
 * started with --start-writes it does the page writes once and prints the outcome, which lets one
 * test run it as another user.
 */
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QScopeGuard>
#include <QTextStream>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

#include "FailingDisks.h"
#include "TestPlatform.h"
#include "TickerPageExpected.h"
#include "Tools.h"
#include "database/Database.h"
#include "database/FailureTexts.h"
#include "core/OwnFiles.h"
#include "mainwindow/TickerPage.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// The start's two page writes as a user of the PC makes them: the messages he is shown, one a line.
int writeAsAStartDoes() {
    // Runs in a child process, so the outcome travels by standard output: first the count of
    // messages, then their texts, then the page's path. The exit code is 0 even when a write
    // failed, so the parent has to read the count.
    ScopedTestPlatform platform;
    TickerStrip strip;
    TickerClearInfoMsg(&strip);
    TickerMainUpdateInfoMsg(&strip);
    QTextStream out(stdout);
    out << "messages " << platform->messages.size() << "\n";
    for (const ShownMessage& m : platform->messages) out << m.text << "\n";
    out << "page " << TickerPagePath() << "\n";
    return 0;
}

// Replaces what the file held. QVERIFY returns from this helper alone: a failed open marks the
// test as failed, but the calling test runs on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Uses lstat, so a link is reported as a link and not as what it points to. The result holds the
// file type as well as the permission bits, and 0 stands for a path that cannot be examined.
mode_t modeOf(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
}

}  // namespace

class TestTickerPage : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> tmp;
    // Both this and the platform are built after the folder and released before it, so the folder
    // outlives the variable's use of it.
    std::unique_ptr<ScopedEnv> runtimeVariable;
    std::unique_ptr<ScopedTestPlatform> platform;

    // Holds as long as XDG_RUNTIME_DIR names tmp, as init sets it. A test that points the variable
    // elsewhere has to build its own path.
    QString page() const { return tmp->filePath(QStringLiteral("tirvex/Advisory.htm")); }
    QString arrowFile() const { return tmp->filePath(QStringLiteral("tirvex/ar.bmp")); }
    QByteArray banner() const {
        TickerStrip strip;
        return TickerMainUpdateInfoMsg(&strip) ? readFile(page()) : QByteArray();
    }

private slots:
    // QtTest calls this before each test function and again before each data row, so no row sees
    // the files or messages of another.
    void init() {
        tmp = std::make_unique<QTemporaryDir>();
        runtimeVariable = std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", tmp->path().toLocal8Bit());
        platform = std::make_unique<ScopedTestPlatform>();
        // The source is global to the process; an empty one makes sure that a test which sets none
        // really runs without figures.
        SetKeyFiguresSource({});
    }
    // Undoes init in reverse order. The figures source goes first, so that a lambda set by a test
    // does not stay for the next one.
    void cleanup() {
        SetKeyFiguresSource({});
        platform.reset();
        runtimeVariable.reset();
        tmp.reset();
    }

    // The page and its picture go to a folder of the user alone in his runtime folder, whatever TMP
    // names; where the runtime folder is not his alone (others write it, it is a link, it is missing),
    // to the same folder in his cache folder.
    void folder_data() {
        // The runtime column is a keyword that the test turns into a folder, except for the empty
        // text, which is passed on as an empty variable.
        QTest::addColumn<QString>("runtime");
        QTest::addColumn<bool>("inRuntime");
        QTest::newRow("the user's runtime folder") << "own" << true;
        QTest::newRow("a runtime folder others write") << "shared" << false;
        QTest::newRow("a runtime folder that is a link") << "link" << false;
        QTest::newRow("no runtime folder") << "" << false;
    }
    void folder() {
        QFETCH(QString, runtime);
        QFETCH(bool, inRuntime);
        const QTemporaryDir cache;
        const ScopedEnv cacheVariable("XDG_CACHE_HOME", cache.path().toLocal8Bit());
        // TMP names a real folder here, so a page path that still followed it would differ from
        // the expected one.
        const ScopedEnv tmpVariable("TMP", "/tmp");
        QString runtimeFolder = tmp->path();
        if (runtime == "shared") {
            runtimeFolder = tmp->filePath(QStringLiteral("shared"));
            QVERIFY(QDir().mkdir(runtimeFolder));
            // 01777 is write access for everybody plus the sticky bit, the usual mode of a shared
            // temporary folder. It is set by chmod because the mode given at creation is cut by
            // the umask.
            QVERIFY(::chmod(QFile::encodeName(runtimeFolder).constData(), 01777) == 0);
        } else if (runtime == "link") {
            // The link leads to the user's own private folder, so the link itself is the sole
            // reason to turn it down.
            runtimeFolder = tmp->filePath(QStringLiteral("link"));
            QVERIFY(QFile::link(tmp->path(), runtimeFolder));
        }
        const ScopedEnv runtimeName("XDG_RUNTIME_DIR", runtime.isEmpty() ? QByteArray() : runtimeFolder.toLocal8Bit());
        // With the row "shared" the runtime folder is turned down and the result is the cache
        // folder plus /tirvex; with "own" it is tmp plus /tirvex.
        const QString expected = (inRuntime ? runtimeFolder : cache.path()) + QStringLiteral("/tirvex");
        QCOMPARE(TickerFolder(), expected);
        QCOMPARE(TickerPagePath(), expected + QStringLiteral("/Advisory.htm"));
        QCOMPARE(TickerArrowPath(), expected + QStringLiteral("/ar.bmp"));
        TickerStrip strip;
        QVERIFY(TickerClearInfoMsg(&strip));
        QVERIFY(platform->get()->messages.isEmpty());
        // The comparison takes in the file type, so the path must be a real directory with mode
        // 0700; a link or one extra permission bit fails it.
        QCOMPARE(modeOf(expected), mode_t(S_IFDIR | S_IRWXU));
        // The mask 07777 drops the file type and keeps the permission and special bits, which must
        // come to 0600.
        QCOMPARE(modeOf(TickerPagePath()) & 07777, mode_t(S_IRUSR | S_IWUSR));
        QVERIFY(!QFile::exists(runtimeFolder + QStringLiteral("/Advisory.htm")));
    }

    // Files of that name where the page went before (another user's page, a link another user made
    // to a file of ours) and in the new place: none is written through, none is refused, no message;
    // what stood in the old place stays as it was.
    void namesakeFilesAndLinks_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("what");
        QTest::newRow("another user's page in the old place") << "old" << "file";
        QTest::newRow("a link in the old place") << "old" << "link";
        QTest::newRow("a file not writable in the new place") << "new" << "file";
        QTest::newRow("a link in the new place") << "new" << "link";
    }
    // Each row crosses a place with a kind of obstacle, and both the page and the picture get the
    // obstacle, since both are written by each update.
    void namesakeFilesAndLinks() {
        QFETCH(QString, where);
        QFETCH(QString, what);
        const QTemporaryDir shared;
        QVERIFY(::chmod(QFile::encodeName(shared.path()).constData(), 01777) == 0);
        const ScopedEnv tmpVariable("TMP", shared.path().toLocal8Bit());
        // The old place is the folder TMP names. The new place is the page's own folder, which has
        // to be made by hand because nothing has been written yet.
        const QString folder = where == "old" ? shared.path() : tmp->filePath(QStringLiteral("tirvex"));
        if (where == "new") QVERIFY(QDir().mkdir(folder));
        // The file the links point to lies beside the tirvex folder, not in it, so it does not
        // turn up in the listing at the end.
        const QString victim = tmp->filePath(QStringLiteral("the owner's file"));
        writeFile(victim, "kept");
        const QByteArray foreign = "another user's page";
        for (const QString& name : {QStringLiteral("Advisory.htm"), QStringLiteral("ar.bmp")}) {
            const QString path = folder + u'/' + name;
            if (what == "link") {
                QVERIFY(QFile::link(victim, path));
            } else {
                writeFile(path, foreign);
                // Without write permission for its owner, the file would refuse an ordinary user
                // who opened it in place for writing.
                QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
            }
        }
        TickerStrip strip;
        // Two writes in a row: the first meets the planted files, the second meets the files the
        // first one left.
        QVERIFY(TickerClearInfoMsg(&strip));
        QVERIFY(TickerMainUpdateInfoMsg(&strip));
        QVERIFY2(platform->get()->messages.isEmpty(), qPrintable(platform->get()->texts().join(u'|')));
        // A write that followed one of the links would have changed these bytes.
        QCOMPARE(readFile(victim), QByteArray("kept"));
        QVERIFY(!QFileInfo(page()).isSymLink() && !QFileInfo(arrowFile()).isSymLink());
        // The first 50 characters reach just past bgcolor=Black, which marks the banner; the empty
        // page written before it has another colour there.
        QCOMPARE(readFile(page()).left(50), QByteArray("<html><body topmargin=9 leftmargin=0 bgcolor=Black"));
        QCOMPARE(readFile(arrowFile()).left(2), QByteArray("BM"));
        if (where == "old") {
            for (const QString& name : {QStringLiteral("Advisory.htm"), QStringLiteral("ar.bmp")}) {
                const QString path = folder + u'/' + name;
                if (what == "link") QCOMPARE(QFileInfo(path).symLinkTarget(), victim);
                else QCOMPARE(readFile(path), foreign);
            }
        }
        // Nothing of the writes is left beside the page.
        QCOMPARE(QDir(tmp->filePath(QStringLiteral("tirvex"))).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 (QStringList{QStringLiteral("Advisory.htm"), QStringLiteral("ar.bmp")}));
    }

    // The folder of the page must be the user's alone: a link in its place is not followed, and one
    // the user opened to others is closed again.
    void folderOfTheUserAlone() {
        // The test has two halves in the same place: first a link, which must make the write fail,
        // then a real folder with modes too wide, which must be put right without a message.
        const QTemporaryDir elsewhere;
        QVERIFY(QFile::link(elsewhere.path(), tmp->filePath(QStringLiteral("tirvex"))));
        TickerStrip strip;
        QVERIFY(!TickerClearInfoMsg(&strip));
        QCOMPARE(platform->get()->messages.size(), 1);
        QCOMPARE(platform->get()->last().text, ownFileFailureText(-1, tmp->filePath(QStringLiteral("tirvex"))));
        QVERIFY2(isOurWords(platform->get()->last().text, {tmp->filePath(QStringLiteral("tirvex"))}),
                 qPrintable(platform->get()->last().text));
        // The folder behind the link stays empty, so the refusal came before any file was made
        // there.
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

        // Removing a link takes away the link itself; its target stays.
        QVERIFY(QFile::remove(tmp->filePath(QStringLiteral("tirvex"))));
        QVERIFY(QDir().mkdir(tmp->filePath(QStringLiteral("tirvex"))));
        QVERIFY(::chmod(QFile::encodeName(tmp->filePath(QStringLiteral("tirvex"))).constData(), 0777) == 0);
        // Drops the message of the first half, so that the check below counts the second write
        // alone.
        platform->get()->clear();
        QVERIFY(TickerClearInfoMsg(&strip));
        QVERIFY(platform->get()->messages.isEmpty());
        QCOMPARE(modeOf(tmp->filePath(QStringLiteral("tirvex"))), mode_t(S_IFDIR | S_IRWXU));
    }

    // Two users of one PC, neither with a runtime folder, both with the same TMP where the other's
    // page and picture stand: each starts with no message, and the shared folder gets nothing.
    void twoUsersOfOnePc() {
        // Changing the owner of a folder and starting a process under another user id both need
        // root.
        if (::geteuid() != 0) QSKIP("a second user needs the tests run as root");
        const QTemporaryDir shared;
        QVERIFY(::chmod(QFile::encodeName(shared.path()).constData(), 01777) == 0);
        writeFile(shared.filePath(QStringLiteral("Advisory.htm")), "another user's page");
        writeFile(shared.filePath(QStringLiteral("ar.bmp")), "another user's picture");
        const QTemporaryDir homes;
        // QTemporaryDir makes its folder for the owner alone. The second user must be able to pass
        // through it to reach his home.
        QVERIFY(::chmod(QFile::encodeName(homes.path()).constData(), 0755) == 0);
        for (const QString& user : {QStringLiteral("root"), QStringLiteral("nobody")}) {
            const QString home = homes.filePath(user);
            QVERIFY(QDir().mkdir(home));
            // The home was made by root, so it is handed over; otherwise the child could not
            // create .cache in it.
            if (user == "nobody") QVERIFY(::chown(QFile::encodeName(home).constData(), 65534, 65534) == 0);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // With both variables gone, the path must come from HOME, and the expected page is
            // HOME/.cache/tirvex/Advisory.htm.
            env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
            env.remove(QStringLiteral("XDG_CACHE_HOME"));
            env.insert(QStringLiteral("HOME"), home);
            env.insert(QStringLiteral("TMP"), shared.path());
            env.insert(QStringLiteral("TMPDIR"), shared.path());
            QProcess child;
            child.setProcessEnvironment(env);
            // The child is this same test program; main sees the argument and does the page writes
            // instead of running the tests.
            const QString self = QCoreApplication::applicationFilePath();
            if (user == "nobody")
                child.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                                        QStringLiteral("--clear-groups"), self, QStringLiteral("--start-writes")});
            else
                child.start(self, {QStringLiteral("--start-writes")});
            // Waits up to 60 seconds. A child that could not be started fails here as well.
            QVERIFY(child.waitForFinished(60000));
            const QString out = QString::fromUtf8(child.readAllStandardOutput());
            // The line break is part of the text looked for, so the whole first line must match.
            // On a failure the child's own output is shown, with the messages its user got.
            QVERIFY2(child.exitCode() == 0 && out.startsWith(QStringLiteral("messages 0\n")),
                     qPrintable(out + QString::fromUtf8(child.readAllStandardError())));
            QVERIFY2(out.contains(QStringLiteral("page ") + home + QStringLiteral("/.cache/tirvex/Advisory.htm")), qPrintable(out));
            QCOMPARE(readFile(home + QStringLiteral("/.cache/tirvex/Advisory.htm")).left(6), QByteArray("<html>"));
        }
        // Checked after both children have run, so neither of them wrote over the files that stood
        // in the shared folder.
        QCOMPARE(readFile(shared.filePath(QStringLiteral("Advisory.htm"))), QByteArray("another user's page"));
        QCOMPARE(readFile(shared.filePath(QStringLiteral("ar.bmp"))), QByteArray("another user's picture"));
    }

    // Checks the cleared state twice, as bytes in the file and as the strip's line: no direction,
    // no pieces, and the grey #505050, which is 0x50 in each channel.
    void emptyPage() {
        TickerStrip strip;
        QVERIFY(TickerClearInfoMsg(&strip));
        QCOMPARE(readFile(page()), QByteArray("<html><body topmargin=9 leftmargin=0 bgcolor=#505050><b></b></body></html>\r\n"));
        QCOMPARE(strip.line().direction, TickerDirection::None);
        QVERIFY(strip.line().pieces.isEmpty());
        QCOMPARE(strip.line().background, QColor(0x50, 0x50, 0x50));
        // The arrow picture is written beside every page, even where the page does not show it.
        const QImage arrow(arrowFile());
        // BM is the signature at the start of a bitmap file. The size check below also shows that
        // QImage can decode the picture.
        QCOMPARE(readFile(arrowFile()).left(2), QByteArray("BM"));
        QCOMPARE(arrow.size(), QSize(10, 13));
        QVERIFY(platform->get()->messages.isEmpty());
    }

    // The same banner is checked as page text and as parsed pieces, so the two forms cannot drift
    // apart unnoticed.
    void bannerPage() {
        TickerStrip strip;
        QVERIFY(TickerMainUpdateInfoMsg(&strip));
        // Takes the colour first and the text second. Both are filled by one call of arg, so a
        // percent sign in the text would not be taken for a place marker.
        const QString piece = QStringLiteral("<font face='tahoma' size=2 color=#%1>%2") + kNbsp10 + QStringLiteral("</font>");
        const QString expected =
            QStringLiteral("<html><body topmargin=9 leftmargin=0 bgcolor=Black><b><marquee direction=Left scrolldelay=95>") +
            piece.arg(QStringLiteral("80BF1C"), QStringLiteral("Morvello +")) + piece.arg(QStringLiteral("FF931F"), QStringLiteral("PLKZ +")) + piece.arg(QStringLiteral("FF7E5E"), QStringLiteral("Version X24")) +
            piece.arg(QStringLiteral("FF931F"), QStringLiteral("Copyright (C) Morvello. All rights reserved.")) +
            piece.arg(QStringLiteral("EEEEEE"), QStringLiteral("www.morvello.example")) + QStringLiteral("</marquee></b></body></html>\r\n");
        QCOMPARE(readFile(page()), expected.toLatin1());
        QCOMPARE(strip.line().direction, TickerDirection::Left);
        QCOMPARE(strip.line().scrollDelayMs, 95);
        QCOMPARE(strip.line().pieces.size(), 5);
        // The second piece has the colour FF931F in the page, which is 255, 147, 31 in decimal.
        QCOMPARE(strip.line().pieces[1].colour, QColor(255, 147, 31));
        // The spacing belongs to the piece: its text ends in ten no-break spaces.
        QCOMPARE(strip.line().pieces[0].text, QStringLiteral("Morvello +") + QString(10, QChar::Nbsp));
        QCOMPARE(strip.line().background, QColor(Qt::black));
    }

    // Ten values stand for eleven figures, because the stock at selling and at buying prices share
    // the fourth text. Counts are not grouped while amounts are: 1234 customers stay "1234", and a
    // balance of -1234.5 becomes "-1,234.50".
    void keyFiguresPage_data() {
        QTest::addColumn<qint64>("customers");
        QTest::addColumn<double>("balance");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("nothing") << qint64(0) << 0.0
                                 << QStringList{"0", "0.00", "0", "0.00 / 0.00", "0.00", "0.00", "0", "0.00", "0", "0.00"};
        QTest::newRow("grouped and negative")
            << qint64(1234) << -1234.5
            << QStringList{"1234", "-1,234.50", "57", "1,000,000.25 / 0.10", "12.00", "-3.00", "2", "300.50", "1",
                           "1,234.50"};
    }
    void keyFiguresPage() {
        QFETCH(qint64, customers);
        QFETCH(double, balance);
        QFETCH(QStringList, values);
        KeyFigures f;
        f.customers = customers;
        f.customersBalance = Currency::fromDouble(balance);
        // The number of customers also tells the rows apart. With 0 the other figures keep their
        // defaults, which the first row expects to read as zeros; otherwise these fixed figures
        // match the texts of the second row.
        if (customers) {
            f.products = 57;
            f.stockAtSelling = Currency::fromDouble(1000000.25);
            f.stockAtBuying = Currency::fromDouble(0.1);
            f.monthSales = Currency::fromDouble(12);
            f.yearSales = Currency::fromDouble(-3);
            f.incomeCheques = 2;
            f.incomeChequesTotal = Currency::fromDouble(300.5);
            f.outcomeCheques = 1;
            f.outcomeChequesTotal = Currency::fromDouble(1234.5);
        }
        // The lambda holds its own copy of the figures, so the global source does not depend on
        // this local variable.
        SetKeyFiguresSource([f] { return f; });
        TickerStrip strip;
        QVERIFY(TickerClearInfoMsg(&strip));
        QVERIFY(TickerUpdateInfoMsg(&strip));
        // The expected page is built as text and then turned into Windows-1256, the Arabic code
        // page, because the comparison is made on bytes.
        const QByteArray expected = cp1256(expectedKeyFiguresPage(values));
        // An empty expected value would match a page that reads as empty and hide a failure.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(readFile(page()), expected);

        const TickerLine& line = strip.line();
        QCOMPARE(line.direction, TickerDirection::Right);
        QCOMPARE(line.pieces.size(), 10);
        // The first piece has three extra no-break spaces between label and value, while the
        // fourth has none; both end in ten.
        QCOMPARE(line.pieces[0].text, QStringLiteral("اجمالي عدد العملاء = ") + QString(3, QChar::Nbsp) + values[0] +
                                          QString(10, QChar::Nbsp));
        QCOMPARE(line.pieces[3].text, QStringLiteral("قيمة المخزون حاليا = ") + values[3] + QString(10, QChar::Nbsp));
        // Arrows stand on every second piece, starting with the second: balance, stock, year sales
        // and the two cheque totals.
        const QList<bool> arrows = {false, true, false, true, false, true, false, true, false, true};
        for (int i = 0; i < 10; ++i) QCOMPARE(line.pieces[i].arrow, arrows[i]);
        QCOMPARE(line.pieces[1].colour, QColor(255, 126, 94));
    }

    void failedFiguresKeepTheEmptyPage() {
        // The source throws when it is called. The update must turn the exception into a false
        // result and one message, not let it out.
        SetKeyFiguresSource([]() -> KeyFigures { throw DbError(QStringLiteral("no such table: Customers")); });
        TickerStrip strip;
        // The banner goes first, so the empty page found at the end shows that the clearing took
        // place and that the failed update wrote nothing over it.
        QVERIFY(TickerMainUpdateInfoMsg(&strip));
        // The click on the picture: the empty page, then the figures, which fail.
        QVERIFY(TickerClearInfoMsg(&strip));
        QVERIFY(!TickerUpdateInfoMsg(&strip));
        QCOMPARE(platform->get()->messages.size(), 1);
        // The engine's own words go to the log; the person reads ours.
        QCOMPARE(platform->get()->last().text, kUnexpectedFailureText);
        QCOMPARE(platform->get()->last().icon, MsgIcon::Critical);
        QCOMPARE(platform->get()->last().title, QStringLiteral("Tirvana - Tirvex"));
        QCOMPARE(readFile(page()), QByteArray("<html><body topmargin=9 leftmargin=0 bgcolor=#505050><b></b></body></html>\r\n"));
        QCOMPARE(strip.line().direction, TickerDirection::None);
    }

    // A write that fails is told by its real cause, the folder named, and the strip keeps what it
    // showed: a folder that cannot be made (it would lie under a plain file), one the user may not
    // write in, a full disk.
    void unwritableFolder_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("under a file") << "under a file";
        QTest::newRow("not writable") << "not writable";
        QTest::newRow("a full disk") << "full";
    }
    // The banner is written while the folder still works; then one obstacle is set up and the next
    // write must fail. Each branch sets the folder and the text that the message must have.
    void unwritableFolder() {
        QFETCH(QString, how);
        TickerStrip strip;
        QVERIFY(TickerMainUpdateInfoMsg(&strip));
        const QByteArray before = readFile(page());
        writeFile(tmp->filePath(QStringLiteral("plain.txt")), "");
        // Declared outside the branches because these conditions have to last until the failing
        // write has been made.
        std::unique_ptr<ScopedEnv> cacheVariable;
        std::unique_ptr<NoWriteOverride> asAUser;
        std::unique_ptr<SmallDisk> disk;
        QString folder = tmp->filePath(QStringLiteral("tirvex"));
        QString expected;
        if (how == "under a file") {
            qunsetenv("XDG_RUNTIME_DIR");
            // A folder cannot be made below a plain file, whoever tries, so this row needs no
            // special rights. The expected words say that the folder does not exist and ask the
            // user to create it and try again.
            cacheVariable = std::make_unique<ScopedEnv>("XDG_CACHE_HOME", tmp->filePath(QStringLiteral("plain.txt/inner")).toLocal8Bit());
            folder = tmp->filePath(QStringLiteral("plain.txt/inner/tirvex"));
            expected = QStringLiteral("المجلد %1 غير موجود، أنشئ هذا المجلد ثم أعد المحاولة").arg(isolated(folder));
        } else if (how == "not writable") {
            // Mode 0500 lets the user list and enter the folder but not add or replace entries.
            // The expected outcome is EACCES, so the write must not give itself the missing
            // permission.
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), S_IRUSR | S_IXUSR) == 0);
            // Root passes over the permission bits, so that privilege has to be put aside, or the
            // write would succeed and the row would prove nothing.
            asAUser = std::make_unique<NoWriteOverride>();
            if (!asAUser->ok()) QSKIP("root's override of the file modes cannot be put off here");
            expected = folderFailureText(EACCES, folder);
        } else {
            const QString mount = tmp->filePath(QStringLiteral("disk"));
            QVERIFY(QDir().mkdir(mount));
            disk = std::make_unique<SmallDisk>(mount, 1 << 20);
            if (!disk->ok()) QSKIP(qPrintable(disk->why()));
            qputenv("XDG_RUNTIME_DIR", mount.toLocal8Bit());
            folder = mount + QStringLiteral("/tirvex");
            // The page's folder is made on the small disk before it is filled. The next write then
            // fails for lack of space and not while making the folder.
            QVERIFY(TickerMainUpdateInfoMsg(&strip));
            QVERIFY(disk->fill());
            expected = folderFailureText(ENOSPC, folder);
        }
        QVERIFY(!TickerClearInfoMsg(&strip));
        // The override ends before the checks, so the rest of the test and the clean-up run with
        // the usual rights again.
        asAUser.reset();
        // Gives the folder its write permission back when the test ends, even if a check below
        // fails. Without it an ordinary user could not delete the files in it, and the temporary
        // folder would stay behind.
        const auto restore = qScopeGuard([&] { ::chmod(QFile::encodeName(tmp->filePath(QStringLiteral("tirvex"))).constData(), S_IRWXU); });
        QCOMPARE(platform->get()->messages.size(), 1);
        QCOMPARE(platform->get()->last().text, expected);
        QVERIFY2(isOurWords(expected, {folder}), qPrintable(expected));
        QCOMPARE(platform->get()->last().icon, MsgIcon::Critical);
        // Nothing is shown after a failure: the strip keeps the banner.
        QCOMPARE(strip.line().direction, TickerDirection::Left);
        // In this row the failed write was aimed at the page read before; in the other two the
        // folder had been moved elsewhere, so the comparison would say nothing about it.
        if (how == "not writable") QCOMPARE(readFile(page()), before);
    }

    // Without a source the update returns false before any file is made. The page is not cleared
    // first, so its absence shows that this call wrote nothing.
    void noFiguresSource() {
        TickerStrip strip;
        QVERIFY(!HasKeyFiguresSource());
        QVERIFY(!TickerUpdateInfoMsg(&strip));
        QVERIFY(!QFile::exists(page()));
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Has to come before qExec, which would take --start-writes for an unknown option of its own
    // and stop.
    if (argc > 1 && QByteArray(argv[1]) == "--start-writes") return writeAsAStartDoes();
    TestTickerPage test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_tickerpage.moc"
