/*
 * Picks the Arabic sentence a person reads when a write, a folder or the database engine fails.
 * Where the caller holds a system error or an engine result code, the sentence follows from that
 * number; where it has only a path, folderWriteError makes a trial write in the folder to find the
 * cause. Paths enter these sentences between two invisible isolate marks, and
 * pathsWrappedAtSeparators later finds them by those marks to control where a window may break the
 * line. No state is kept between calls.
 */
#include "database/FailureTexts.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTextBoundaryFinder>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sqlcipher/sqlite3.h>


Q_LOGGING_CATEGORY(lcFailureTexts, "tirvex.failures")

namespace tirvex {

namespace {

// A spent quota and a file over the size limit count as a full disk too.
bool isNoSpace(int systemError) { return systemError == ENOSPC || systemError == EDQUOT || systemError == EFBIG; }
bool isNoWrite(int systemError) { return systemError == EACCES || systemError == EPERM || systemError == EROFS; }

// A write in `folder` that failed, by its cause: a full disk and a folder without write access in
// the folders' words, a folder that is not there (or is a file) as `missing`, anything else `other`.
QString writeFailureText(const QString& folder, const QString& missing, const QString& other) {
    // The failed write left no system error here, so the folder is tried now. A trial that
    // succeeds gives 0, which matches no cause below and ends in `other`: the folder is sound, the
    // trouble lies elsewhere.
    const int cause = QFileInfo(folder).isDir() ? folderWriteError(folder) : ENOENT;
    if (isNoSpace(cause) || isNoWrite(cause)) return folderFailureText(cause, folder);
    return cause == ENOENT || cause == ENOTDIR ? missing : other;
}

// isolated() writes this pair and pathsWrappedAtSeparators searches for it, so both must go on
// using the same two marks.
constexpr char16_t kFirstStrongIsolate = 0x2068;
constexpr char16_t kPopIsolate = 0x2069;

// A break may fall after each "/" (a zero-width space) and nowhere else: a blank shows as a blank
// that holds its neighbours together, a word joiner stands at any other break (after a hyphen).
QString breakableAtSeparators(QStringView path) {
    QString out;
    // Each character gives at most two: itself and one invisible mark.
    out.reserve(path.size() * 2);
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, path.data(), path.size());
    for (qsizetype i = 0; i < path.size(); ++i) {
        out += path[i] == u' ' ? QChar(QChar::Nbsp) : path[i];
        if (i + 1 == path.size()) break;
        if (path[i] == u'/') {
            out += QChar(0x200B);
            continue;
        }
        // Position i + 1 is the gap after character i, judged on the untouched path, not on `out`.
        // In "a-b/c" the gap after "-" is a line boundary and gets a joiner, while the one after
        // "/" was given its zero-width space above.
        breaks.setPosition(i + 1);
        // A blank needs no joiner, as the no-break space put in its place already holds.
        if (breaks.isAtBoundary() && path[i] != u' ') out += QChar(0x2060);
    }
    return out;
}

}  // namespace

QString isolated(const QString& text) { return QChar(kFirstStrongIsolate) + text + QChar(kPopIsolate); }

QString pathsWrappedAtSeparators(const QString& text) {
    QString out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = text.indexOf(QChar(kFirstStrongIsolate), from);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QChar(kPopIsolate), open);
        // No further pair, or an opening mark never closed: the rest goes out unchanged.
        if (close < 0) return out.append(QStringView(text).mid(from));
        out += QStringView(text).mid(from, open + 1 - from);
        const QStringView inside = QStringView(text).mid(open + 1, close - open - 1);
        // A serial or a bare file name has no "/" to break after and keeps its characters as they
        // are.
        if (inside.contains(u'/')) out += breakableAtSeparators(inside);
        else out += inside;
        // Starts at the closing mark, not behind it, so that the next round copies the mark with
        // the text that follows.
        from = close;
    }
}

bool hasArabicLetter(const QString& text) {
    // Arabic digits or punctuation alone do not count: the character must be a letter as well.
    for (const QChar c : text)
        if (c.script() == QChar::Script_Arabic && c.isLetter()) return true;
    return false;
}

QString shownFailureText(const QString& text) {
    if (hasArabicLetter(text)) return text;
    qCWarning(lcFailureTexts).noquote() << "a failure without our words, shown as an unexpected one:" << text;
    return kUnexpectedFailureText;
}

QString fileWriteFailureText(const QString& path) {
    // Only the folder is tried, never the file: a read-only file in a writable folder gets the
    // advice to choose another place or name.
    const QString folder = QFileInfo(path).absolutePath();
    return writeFailureText(folder, QStringLiteral("المجلد %1 غير موجود، اختر مجلداً آخر ثم أعد المحاولة").arg(isolated(folder)),
                            QStringLiteral("تعذرت كتابة الملف %1، اختر مكاناً آخر أو اسماً آخر للملف ثم أعد المحاولة").arg(isolated(path)));
}

QString temporaryFileFailureText(const QString& folder) {
    return writeFailureText(
        folder, QStringLiteral("المجلد المؤقت %1 غير موجود، أنشئ هذا المجلد ثم أعد المحاولة").arg(isolated(folder)),
        QStringLiteral("تعذرت الكتابة في المجلد المؤقت %1، تأكد من سلامة القرص ثم أعد المحاولة").arg(isolated(folder)));
}

QString engineFailureText(int resultCode, int systemError) {
    // An extended code carries its primary code in the low byte: SQLITE_IOERR_WRITE is 778, and
    // 778 & 0xff is 10, SQLITE_IOERR.
    switch (resultCode & 0xff) {
    case SQLITE_FULL:
        return kDiskFullText;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        // The engine names only the step that failed; the system error says why.
        if (isNoSpace(systemError)) return kDiskFullText;
        if (isNoWrite(systemError)) return kNoWriteAccessText;
        return (resultCode & 0xff) == SQLITE_IOERR
                   ? kDiskIoText
                   : QStringLiteral("تعذر فتح ملف قاعدة البيانات، تأكد من وجوده في مجلد help ومن صلاحية الكتابة في المجلد");
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return kNoWriteAccessText;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
        return kDatabaseDamagedText;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_PROTOCOL:
        return kDatabaseBusyText;
    case SQLITE_NOMEM:
        return kNoMemoryText;
    case SQLITE_CONSTRAINT:
        return kDatabaseRefusedText;
    case SQLITE_TOOBIG:
        return QStringLiteral("البيانات أكبر من أن تُحفظ، اختصرها ثم أعد المحاولة");
    // Reached too when a progress handler stops the statement, as exportCopy's `keepGoing` does by
    // returning false.
    case SQLITE_INTERRUPT:
        return QStringLiteral("توقفت العملية قبل أن تتم، أعد المحاولة");
    default:
        return kDatabaseFailedText;
    }
}

QString folderFailureText(int systemError, const QString& folder) {
    if (isNoSpace(systemError))
        return QStringLiteral("القرص الذي عليه المجلد %1 ممتلئ، أفرغ مساحة على القرص ثم أعد المحاولة").arg(isolated(folder));
    if (isNoWrite(systemError))
        return QStringLiteral("لا يملك البرنامج صلاحية الكتابة في المجلد %1، امنح المجلد صلاحية الكتابة ثم أعد المحاولة")
            .arg(isolated(folder));
    // writeFailureText never comes here with a missing folder, having its own text for it; a
    // direct caller gets the advice to reinstall.
    if (systemError == ENOENT || systemError == ENOTDIR)
        return QStringLiteral("المجلد %1 غير موجود، أعد تثبيت البرنامج").arg(isolated(folder));
    return QStringLiteral("تعذرت الكتابة في المجلد %1، تأكد من سلامة القرص ثم أعد المحاولة").arg(isolated(folder));
}

QString databaseFileAccessText(int systemError, const QString& path) {
    // Must stand before isNoWrite, which also accepts EROFS and would advise changing permissions
    // on a disk that takes no writes.
    if (systemError == EROFS)
        return QStringLiteral("ملف قاعدة البيانات %1 على قرص لا يُكتب عليه، انقل مجلد البرنامج إلى قرص قابل للكتابة ثم أعد المحاولة")
            .arg(isolated(path));
    if (isNoWrite(systemError))
        return QStringLiteral("لا يملك البرنامج صلاحية القراءة والكتابة في ملف قاعدة البيانات %1، امنح الملف صلاحية القراءة "
                              "والكتابة لمستخدم البرنامج ثم أعد المحاولة")
            .arg(isolated(path));
    return QStringLiteral("تعذر فتح ملف قاعدة البيانات %1، تأكد من سلامة القرص ثم أعد المحاولة").arg(isolated(path));
}

// Path and ending go into one arg() call: chained calls would let a "%2" inside the path be taken
// for the ending's place.
QString databaseSideFileAccessText(int systemError, const QString& path) {
    // The log may hold the last sales: a file named in a message must not be taken for rubbish.
    const QString keep = path.endsWith(QLatin1String("-shm")) ? QString() : QStringLiteral("، ولا تحذفه ففيه آخر ما حُفظ");
    if (systemError == EROFS)
        return QStringLiteral("الملف %1 الذي يحفظه محرك قاعدة البيانات بجانب ملفها على قرص لا يُكتب عليه، انقل مجلد البرنامج إلى قرص "
                              "قابل للكتابة ثم أعد المحاولة%2")
            .arg(isolated(path), keep);
    if (isNoWrite(systemError))
        return QStringLiteral("لا يملك البرنامج صلاحية القراءة والكتابة في الملف %1 الذي يحفظه محرك قاعدة البيانات بجانب ملفها، امنح "
                              "الملف صلاحية القراءة والكتابة لمستخدم البرنامج ثم أعد المحاولة%2")
            .arg(isolated(path), keep);
    return QStringLiteral("تعذر فتح الملف %1 الذي يحفظه محرك قاعدة البيانات بجانب ملفها، تأكد من سلامة القرص ثم أعد المحاولة%2")
        .arg(isolated(path), keep);
}

int folderWriteError(const QString& folder) {
    const QByteArray name = QFile::encodeName(folder);
    // A file without a name leaves nothing behind, whatever happens next.
    int fd = ::open(name.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR);
    QByteArray named;
    // These errors mean that the kernel or the file system does not offer nameless files, so a
    // named one is tried; any other error is already the answer. The process id keeps two running
    // programs from using the same name.
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        named = name + "/.tirvex-write-check-" + QByteArray::number(qint64(::getpid()));
        fd = ::open(named.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    }
    if (fd < 0) return errno;
    // A whole block: a disk with no block left refuses it, even where a few bytes would still fit.
    static const char block[4096] = {};
    int error = 0;
    errno = 0;
    // A short write sets no errno: 1000 of 4096 bytes written is reported as ENOSPC. The sync
    // counts as well, since a file system may put off finding room until the data goes to disk.
    const ssize_t written = ::write(fd, block, sizeof block);
    if (written < 0) error = errno;
    else if (written < ssize_t(sizeof block)) error = ENOSPC;
    else if (::fsync(fd) != 0) error = errno;
    ::close(fd);
    // `named` is filled only on the fallback path; the nameless file vanished with its descriptor.
    if (!named.isEmpty()) ::unlink(named.constData());
    return error;
}

}  // namespace tirvex
