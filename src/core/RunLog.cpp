#include "core/RunLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QWidget>
#include <QWindow>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <mutex>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "database/DurableFiles.h"
#include "database/FailureTexts.h"
#include "core/Platform.h"
#include "core/ProgramFolder.h"

Q_LOGGING_CATEGORY(lcRunLog, "tirvex.run")

namespace tirvex {

namespace {

constexpr qint64 kLogMoveSize = 4 << 20;

// What a signal handler reads: set up before any signal can come, written without allocating.
std::atomic<int> logFd{-1};
std::atomic<long> utcOffset{0};  // seconds east of UTC, as of the latest message
constexpr int kTitleCapacity = 1024;
char titleBytes[kTitleCapacity];
std::atomic<int> titleLength{0};
alignas(16) char signalStack[64 * 1024];
QtMessageHandler previousHandler = nullptr;

constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

const char* signalName(int signal) {
    switch (signal) {
    case SIGSEGV: return "SIGSEGV (invalid memory access)";
    case SIGABRT: return "SIGABRT (aborted)";
    case SIGBUS: return "SIGBUS (bus error)";
    case SIGFPE: return "SIGFPE (arithmetic fault)";
    case SIGILL: return "SIGILL (illegal instruction)";
    default: return "a fatal signal";
    }
}

// Plain writes of the handler's own: no allocation, no lock.
void writeBoth(const char* text, size_t size) {
    const int fd = logFd.load();
    if (fd >= 0 && ::write(fd, text, size) < 0) {
        // Nothing more can be done from here.
    }
    if (::write(STDERR_FILENO, text, size) < 0) {
    }
}
void writeText(const char* text) { writeBoth(text, std::strlen(text)); }

// Digits of `value`, `width` wide with leading zeros, into `out`.
char* putNumber(char* out, long value, int width) {
    char digits[24];
    int n = 0;
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0 && n < 20);
    while (n < width) digits[n++] = '0';
    while (n > 0) *out++ = digits[--n];
    return out;
}

// The local moment as "yyyy-MM-dd HH:mm:ss", from the clock alone (civil date from days since
// 1970, the proleptic Gregorian calendar).
void writeMoment() {
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    const long seconds = long(now.tv_sec) + utcOffset.load();
    long days = seconds / 86400;
    long rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    days += 719468;
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const long dayOfEra = days - era * 146097;
    const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long mp = (5 * dayOfYear + 2) / 153;
    const long day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const long month = mp < 10 ? mp + 3 : mp - 9;
    const long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    char text[32];
    char* p = putNumber(text, year, 4);
    *p++ = '-';
    p = putNumber(p, month, 2);
    *p++ = '-';
    p = putNumber(p, day, 2);
    *p++ = ' ';
    p = putNumber(p, rest / 3600, 2);
    *p++ = ':';
    p = putNumber(p, rest / 60 % 60, 2);
    *p++ = ':';
    p = putNumber(p, rest % 60, 2);
    writeBoth(text, size_t(p - text));
}

void writeWindow() {
    const int length = titleLength.load(std::memory_order_acquire);
    writeText(" in the window \"");
    writeBoth(titleBytes, size_t(length));
    writeText("\"");
}

void onFatalSignal(int signal) {
    const int saved = errno;
    writeText("\n");
    writeMoment();
    writeText(" the program ended on signal ");
    writeText(signalName(signal));
    writeWindow();
    writeText("\nstack:\n");
    void* frames[64];
    const int depth = backtrace(frames, 64);
    if (const int fd = logFd.load(); fd >= 0) {
        backtrace_symbols_fd(frames, depth, fd);
        ::fsync(fd);
    }
    backtrace_symbols_fd(frames, depth, STDERR_FILENO);
    errno = saved;
    // The handler was reset to the system's: the signal, raised again, ends the program as it would
    // have (a fault met again on return, an abort's own second raise).
    ::raise(signal);
}

QByteArray windowTitleNow() { return QByteArray(titleBytes, titleLength.load(std::memory_order_acquire)); }

QByteArray momentNow() {
    const QDateTime now = QDateTime::currentDateTime();
    utcOffset = now.offsetFromUtc();
    return now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8();
}

// What was said before the log opened, written there when it opens.
constexpr qsizetype kKeptLimit = 1 << 20;
std::mutex keptMutex;
QByteArray keptLines;
bool keepingLines = false;

void writeLogLine(const QByteArray& line) {
    if (const int fd = logFd.load(); fd >= 0) {
        writeAll(fd, line);
        return;
    }
    const std::lock_guard guard(keptMutex);
    // The log may have opened meanwhile: it is set under the same lock, after what was kept.
    if (const int fd = logFd.load(); fd >= 0) writeAll(fd, line);
    else if (keepingLines && keptLines.size() + line.size() <= kKeptLimit) keptLines += line;
}

const char* typeName(QtMsgType type) {
    switch (type) {
    case QtDebugMsg: return "debug";
    case QtInfoMsg: return "info";
    case QtWarningMsg: return "warning";
    case QtCriticalMsg: return "critical";
    case QtFatalMsg: return "fatal";
    }
    return "message";
}

void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    QByteArray line = momentNow() + ' ' + typeName(type);
    if (context.category && std::strcmp(context.category, "default") != 0) line += QByteArray(" ") + context.category;
    if (type == QtCriticalMsg || type == QtFatalMsg) line += " in the window \"" + windowTitleNow() + '"';
    line += ": " + text.toUtf8() + '\n';
    writeLogLine(line);
    if (type == QtFatalMsg) {
        if (const int fd = logFd.load(); fd >= 0) ::fsync(fd);
    }
    if (previousHandler) previousHandler(type, context, text);
}

// The end of a run by an exception: written as a fatal message is, the abort then adds the stack.
[[noreturn]] void endByException(const QByteArray& where) {
    QByteArray what = "an exception of no known kind";
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
    }
    writeLogLine(momentNow() + " the program ended on an exception" + where + " in the window \"" + windowTitleNow() +
                 "\": " + what + '\n');
    std::abort();
}

}  // namespace

QString programLogPath() { return QDir(helpFolder()).filePath(QStringLiteral("tirvex.log")); }

namespace {

// Once a run: the message handler (a second one would hand every message to itself), the end by an
// exception and the fatal signals.
void takeTheMessages() {
    static std::once_flag taken;
    std::call_once(taken, [] {
        momentNow();
        // The first stack trace loads its library: done now, not in a handler.
        void* frames[4];
        backtrace(frames, 4);
        previousHandler = qInstallMessageHandler(&onMessage);
        std::set_terminate([] { endByException(QByteArray()); });
        stack_t stack{};
        stack.ss_sp = signalStack;
        stack.ss_size = sizeof signalStack;
        sigaltstack(&stack, nullptr);
        struct sigaction action {};
        action.sa_handler = &onFatalSignal;
        action.sa_flags = SA_ONSTACK | SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        for (const int signal : kFatalSignals) sigaction(signal, &action, nullptr);
    });
}

}  // namespace

void keepMessagesForTheLog() {
    {
        const std::lock_guard guard(keptMutex);
        if (logFd.load() < 0) keepingLines = true;
    }
    takeTheMessages();
}

void openProgramLog(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (QFileInfo(path).size() > kLogMoveSize) ::rename(name.constData(), QFile::encodeName(path + QStringLiteral(".old")).constData());
    // A new log is its owner's to read and write whatever the umask; one that stands keeps its mode.
    int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd >= 0) ::fchmod(fd, S_IRUSR | S_IWUSR);
    else if (errno == EEXIST) fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    const int openError = errno;
    takeTheMessages();
    {
        const std::lock_guard guard(keptMutex);
        if (fd >= 0 && !keptLines.isEmpty()) writeAll(fd, keptLines);
        keptLines.clear();
        keepingLines = false;
        if (fd >= 0)
            if (const int before = logFd.exchange(fd); before >= 0) ::close(before);
    }
    if (fd < 0) qCWarning(lcRunLog) << "the program's log" << path << "cannot be opened:" << strerror(openError);
}

bool openProgramLogOnceFolderStands() {
    if (logFd.load() >= 0) return true;
    if (!QFileInfo(helpFolder()).isDir()) return false;
    openProgramLog(programLogPath());
    return logFd.load() >= 0;
}

namespace {

// The window a person works in, as an unexpected end names it (kept by ProgramApplication).
void noteOpenWindow(const QString& title) {
    QByteArray bytes = title.toUtf8();
    qsizetype size = std::min<qsizetype>(bytes.size(), kTitleCapacity);
    // Never half a character.
    while (size > 0 && size < bytes.size() && (quint8(bytes[size]) & 0xc0) == 0x80) --size;
    titleLength.store(0, std::memory_order_release);
    std::memcpy(titleBytes, bytes.constData(), size_t(size));
    titleLength.store(int(size), std::memory_order_release);
}

QString runMarkPath() { return QDir(helpFolder()).filePath(QStringLiteral("tirvex.running")); }

}  // namespace

QString unexpectedEndText() {
    return QStringLiteral("انتهى تشغيل البرنامج السابق على غير المتوقع، وما عُرف من سببه مكتوب في سجل البرنامج %1")
        .arg(isolated(programLogPath()));
}

void beginRun() {
    const QString mark = runMarkPath();
    if (QFileInfo::exists(mark)) {
        qCWarning(lcRunLog) << "the last run ended unexpectedly";
        Platform::instance().message(unexpectedEndText(), kDefaultTitle, MsgIcon::Warning);
    }
    const QByteArray text = QByteArray::number(qint64(::getpid())) + ' ' + momentNow() + '\n';
    if (const int error = writeWhole(mark, [&](int fd) { return writeAll(fd, text); }))
        qCWarning(lcRunLog) << "the run's mark" << mark << "cannot be written:" << strerror(error);
}

void endRunCleanly() {
    if (!QFile::remove(runMarkPath()) && QFileInfo::exists(runMarkPath()))
        qCWarning(lcRunLog) << "the run's mark" << runMarkPath() << "cannot be removed";
}

ProgramApplication::ProgramApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The active window's title, kept where a signal handler reads it.
    connect(this, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
        static QMetaObject::Connection titleChanges;
        disconnect(titleChanges);
        if (!window) return;
        noteOpenWindow(window->title());
        titleChanges = connect(window, &QWindow::windowTitleChanged, this, &noteOpenWindow);
    });
}

bool ProgramApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        QByteArray where = " that escaped the event " + QByteArray::number(int(event->type())) + " of ";
        where += receiver ? QByteArray(receiver->metaObject()->className()) + " \"" + receiver->objectName().toUtf8() + '"'
                          : QByteArray("nothing");
        endByException(where);
    }
}

}  // namespace tirvex
