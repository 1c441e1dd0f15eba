#include "database/Database.h"
#include "database/BoundValue.h"

#include "database/ConnectionsBeside.h"
#include "database/DatabaseDamage.h"
#include "database/DurableFiles.h"
#include "database/ReadScope.h"
#include "database/SchemaUpgrade.h"
#include "database/SchemaVersion.h"
#include "database/ServerEngine.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QUrl>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

#include <sqlcipher/sqlite3.h>

Q_LOGGING_CATEGORY(lcDatabase, "tirvex.database")

namespace tirvex {

namespace {

constexpr int kBusyTimeoutMs = 5000;

QString engineMessage(sqlite3* db) {
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

// An error raised inside an SQL function (the copy's export) comes back as a plain SQLITE_ERROR
// that carries the engine's text of the real cause; that text gives the cause back.
int causeOf(int rc, const QString& engineText) {
    if ((rc & 0xff) != SQLITE_ERROR) return rc;
    for (const int cause : {SQLITE_FULL, SQLITE_IOERR, SQLITE_READONLY, SQLITE_CANTOPEN, SQLITE_CORRUPT, SQLITE_NOTADB,
                            SQLITE_NOMEM, SQLITE_BUSY, SQLITE_LOCKED})
        if (engineText == QLatin1String(sqlite3_errstr(cause))) return cause;
    return rc;
}

std::mutex damageWatchMutex;
std::function<void(const QString&)>& damageWatch() {
    static std::function<void(const QString&)> watch;
    return watch;
}

// The connections on a file found damaged, which write no more.
std::mutex refusedMutex;
std::set<sqlite3*>& refusedConnections() {
    static std::set<sqlite3*> refused;
    return refused;
}

bool writesRefused(sqlite3* db) {
    const std::lock_guard lock(refusedMutex);
    return refusedConnections().count(db) > 0;
}

// Damage is met by whatever statement reads the damaged page: the file's watch hears of each.
void reportDamage(sqlite3* db) {
    const char* file = db ? sqlite3_db_filename(db, "main") : nullptr;
    if (!file || !*file) return;
    std::function<void(const QString&)> watch;
    {
        const std::lock_guard lock(damageWatchMutex);
        watch = damageWatch();
    }
    if (watch) watch(QFile::decodeName(file));
}

// The person is told in our words; the log keeps the engine's own text and the system error.
// A write refused on a damaged file is told as the damage, not as a file without write access.
DbError engineFailure(sqlite3* db, int rc, const QString& sql, const char* what, const QString& engineText) {
    const int systemError = db ? sqlite3_system_errno(db) : 0;
    const int cause = causeOf(rc, engineText);
    qCWarning(lcDatabase) << what << engineText << "(result" << rc << "system error" << systemError << ")"
                          << "in" << sql;
    if ((cause & 0xff) == SQLITE_CORRUPT || (cause & 0xff) == SQLITE_NOTADB) reportDamage(db);
    const QString told = writesRefused(db) ? kDatabaseDamagedText : engineFailureText(cause, systemError);
    return DbError(told, sql, rc, engineText);
}

// A new file readable and writable by its owner alone, whatever the umask; else the system error
// (EEXIST if it exists).
int makePrivateFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) return errno;
    const int chmodError = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 ? 0 : errno;
    if (::close(fd) != 0) return errno;
    return chmodError;
}

QString folderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

}  // namespace

DbError::DbError(const QString& message, const QString& sql, int code, const QString& detail)
    : std::runtime_error(message.toStdString()), message_(message), sql_(sql), code_(code), detail_(detail) {}

DbError DbError::fromEngine(sqlite3* handle, int code, const QString& sql, const char* what) {
    return engineFailure(handle, code, sql, what, engineMessage(handle));
}

// ---------------------------------------------------------------- Query

Query::Query(Database* db, sqlite3_stmt* stmt, const QString& sql, bool cached)
    : db_(db), stmt_(stmt), sql_(sql), cached_(cached) {}

Query::Query(Database* db, const QString& sql) : db_(db), stmt_(nullptr), sql_(sql), cached_(false), server_(true) {}

Query::Query(Query&& other) noexcept
    : db_(other.db_), stmt_(other.stmt_), sql_(std::move(other.sql_)), cached_(other.cached_),
      stepped_(other.stepped_), server_(other.server_), values_(std::move(other.values_)),
      rows_(std::move(other.rows_)), row_(other.row_) {
    other.stmt_ = nullptr;
}

Query::~Query() {
    if (!stmt_) return;
    if (cached_) {
        db_->releaseCached(stmt_, sql_);
    } else {
        sqlite3_finalize(stmt_);
    }
}

void Query::check(int rc) const {
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return;
    throw DbError::fromEngine(db_->handle(), rc, sql_, "statement failed:");
}

Query& Query::bind(int index, const QVariant& value) {
    if (server_) {
        if (stepped_) {
            rows_.reset();
            row_ = -1;
            stepped_ = false;
        }
        if (index < 1) throw DbError(kDatabaseFailedText, sql_, 0, QStringLiteral("bind index %1 out of range").arg(index));
        if (values_.size() < size_t(index)) values_.resize(size_t(index));
        values_[size_t(index - 1)] = value;
        return *this;
    }
    if (stepped_) {
        sqlite3_reset(stmt_);
        stepped_ = false;
    }
    int rc = SQLITE_OK;
    switch (boundKindOf(value)) {
    case BoundKind::Null:
        rc = sqlite3_bind_null(stmt_, index);
        break;
    case BoundKind::Integer:
        rc = sqlite3_bind_int64(stmt_, index, value.toLongLong());
        break;
    case BoundKind::Real:
        rc = sqlite3_bind_double(stmt_, index, value.toDouble());
        break;
    case BoundKind::Bytes: {
        const QByteArray bytes = value.toByteArray();
        rc = sqlite3_bind_blob(stmt_, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    case BoundKind::Text: {
        const QByteArray text = value.toString().toUtf8();
        rc = sqlite3_bind_text(stmt_, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        break;
    }
    }
    check(rc);
    return *this;
}

Query& Query::bindAll(std::initializer_list<QVariant> values) {
    int i = 1;
    for (const QVariant& v : values) bind(i++, v);
    return *this;
}

Query& Query::bindAll(const std::vector<QVariant>& values) {
    int i = 1;
    for (const QVariant& v : values) bind(i++, v);
    return *this;
}

bool Query::next() {
    if (server_) {
        // A step after the last row runs the statement again, as the file's engine does.
        if (!stepped_ || row_ >= rows_->count()) {
            stepped_ = true;
            rows_ = db_->server_->run(sql_, values_, &db_->serverLastId_);
            db_->serverChanges_ = int(rows_->changed());
            row_ = -1;
        }
        return ++row_ < rows_->count();
    }
    stepped_ = true;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    check(rc);
    return false;
}

void Query::exec() {
    while (next()) {
    }
}

int Query::columnCount() const {
    if (server_) return rows_ ? rows_->columns() : 0;
    return sqlite3_column_count(stmt_);
}

QString Query::columnName(int column) const {
    if (server_) return rows_ ? rows_->columnName(column) : QString();
    return QString::fromUtf8(sqlite3_column_name(stmt_, column));
}

bool Query::isNull(int column) const {
    if (server_) return cell(column).isNull();
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

QVariant Query::value(int column) const {
    if (server_) {
        const Cell c = cell(column);
        switch (c.kind()) {
        case Cell::Kind::Integer: return QVariant(c.toInt());
        case Cell::Kind::Real: return QVariant(c.toDouble());
        case Cell::Kind::Text: return QVariant(toText(column));
        case Cell::Kind::Blob: return QVariant(toBlob(column));
        default: return QVariant();
        }
    }
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(stmt_, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt_, column));
    case SQLITE_TEXT:
        return QVariant(toText(column));
    case SQLITE_BLOB:
        return QVariant(toBlob(column));
    default:
        return QVariant();
    }
}

qint64 Query::toInt(int column) const {
    if (server_) return cell(column).toInt();
    return sqlite3_column_int64(stmt_, column);
}

double Query::toDouble(int column) const {
    if (server_) return cell(column).toDouble();
    return sqlite3_column_double(stmt_, column);
}

QString Query::toText(int column) const {
    if (server_) {
        const Cell c = cell(column);
        if (c.isNull()) return QString();
        const QByteArrayView text = c.textView();
        return QString::fromUtf8(text.data(), text.size());
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    if (!text) return QString();
    return QString::fromUtf8(text, sqlite3_column_bytes(stmt_, column));
}

QByteArrayView Query::textView(int column) const { return cell(column).textView(); }

// The value is the engine's own: read on the thread that steps the statement, as every Query is.
Query::Cell Query::cell(int column) const {
    if (server_) return Cell(rows_.get(), row_, column);
    return Cell(sqlite3_column_value(stmt_, column));
}

// A cell of the server is read as the file's engine reads one: a number from text takes its leading
// digits, a text of no number reads 0.
bool Query::Cell::isNull() const {
    if (rows_) return rows_->isNull(row_, column_);
    return sqlite3_value_type(value_) == SQLITE_NULL;
}

qint64 Query::Cell::toInt() const {
    if (rows_) {
        if (isNull()) return 0;
        const QByteArray text = rows_->text(row_, column_).toByteArray();
        bool ok = false;
        const qint64 whole = text.toLongLong(&ok);
        return ok ? whole : qint64(text.toDouble());
    }
    return sqlite3_value_int64(value_);
}

double Query::Cell::toDouble() const {
    if (rows_) return isNull() ? 0.0 : rows_->text(row_, column_).toByteArray().toDouble();
    return sqlite3_value_double(value_);
}

Query::Cell::Kind Query::Cell::kind() const {
    if (rows_) {
        if (isNull()) return Kind::Null;
        switch (rows_->kind(column_)) {
        case server::Rows::Kind::Integer: return Kind::Integer;
        case server::Rows::Kind::Real: return Kind::Real;
        case server::Rows::Kind::Blob: return Kind::Blob;
        default: return Kind::Text;
        }
    }
    switch (sqlite3_value_type(value_)) {
    case SQLITE_INTEGER: return Kind::Integer;
    case SQLITE_FLOAT: return Kind::Real;
    case SQLITE_TEXT: return Kind::Text;
    case SQLITE_BLOB: return Kind::Blob;
    default: return Kind::Null;
    }
}

QByteArrayView Query::Cell::blobView() const {
    // The server's bytes are read whole by toBlob(); a view of them is their escaped text.
    if (rows_) return isNull() ? QByteArrayView() : rows_->text(row_, column_);
    const auto* data = static_cast<const char*>(sqlite3_value_blob(value_));
    return data ? QByteArrayView(data, sqlite3_value_bytes(value_)) : QByteArrayView();
}

QByteArrayView Query::Cell::textView() const {
    if (rows_) return isNull() ? QByteArrayView() : rows_->text(row_, column_);
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value_));
    return text ? QByteArrayView(text, sqlite3_value_bytes(value_)) : QByteArrayView();
}

// The server's connection has no lock of its own to hold: the rows are read whole already.
ConnectionLock::ConnectionLock(Database& db) : mutex_(db.onServer() ? nullptr : sqlite3_db_mutex(db.handle())) {
    if (mutex_) sqlite3_mutex_enter(mutex_);
}

ConnectionLock::~ConnectionLock() {
    if (mutex_) sqlite3_mutex_leave(mutex_);
}

QByteArray Query::toBlob(int column) const {
    if (server_) return cell(column).isNull() ? QByteArray() : rows_->bytes(row_, column);
    const void* data = sqlite3_column_blob(stmt_, column);
    return QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(stmt_, column));
}

// ---------------------------------------------------------------- Database

Database::Database(sqlite3* db, const QString& path) : db_(db), path_(path) {}

Database::Database(std::unique_ptr<server::Link> link) : db_(nullptr), server_(std::move(link)) {}

namespace {

std::mutex closeBesideMutex;
std::function<void(const QString&)>& closeBesideHook() {
    static std::function<void(const QString&)> hook;
    return hook;
}

}  // namespace

void setDamageWatch(std::function<void(const QString& path)> watch) {
    const std::lock_guard lock(damageWatchMutex);
    damageWatch() = std::move(watch);
}

void setCloseBeside(std::function<void(const QString& path)> closeBeside) {
    const std::lock_guard lock(closeBesideMutex);
    closeBesideHook() = std::move(closeBeside);
}

Database::~Database() {
    if (server_) return;  // the link closes its connection
    if (!path_.isEmpty()) {
        std::function<void(const QString&)> hook;
        {
            const std::lock_guard lock(closeBesideMutex);
            hook = closeBesideHook();
        }
        if (hook) hook(path_);
    }
    for (auto& [sql, stmt] : idle_) sqlite3_finalize(stmt);
    idle_.clear();
    {
        const std::lock_guard lock(refusedMutex);
        refusedConnections().erase(db_);
    }
    sqlite3_close_v2(db_);
}

std::unique_ptr<Database> Database::openWith(const QString& path, const QString& key, int flags) {
    // The engine's count of its memory takes one process-wide lock at every allocation: the start-up
    // copy beside the windows would make each of their reads wait for it. Set before the engine starts.
    static std::once_flag engineConfigured;
    std::call_once(engineConfigured, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, flags, nullptr);
    std::unique_ptr<Database> db(new Database(raw, path));
    if (rc != SQLITE_OK) throw DbError::fromEngine(raw, rc, path, "open failed:");
    // A second writer (another window's save, the start-up copy) waits a while before "database is locked".
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);

    if (!key.isEmpty()) {
        // 4 KiB encrypted pages (the engine's default is 1 KiB): a quarter of the per-page work.
        // A process-wide default, so attached copies use it too.
        const QByteArray pageSize = "PRAGMA cipher_default_page_size = " + QByteArray::number(kCipherPageSize);
        sqlite3_exec(raw, pageSize.constData(), nullptr, nullptr, nullptr);
        const QByteArray keyBytes = key.toUtf8();
        if (const int keyed = sqlite3_key(raw, keyBytes.constData(), int(keyBytes.size())); keyed != SQLITE_OK)
            throw DbError::fromEngine(raw, keyed, path, "key refused:");
    }

    // The cipher must really be there: a plain SQLite library would ignore the key.
    if (db->scalar(QStringLiteral("PRAGMA cipher_version")).toString().isEmpty())
        throw DbError(QStringLiteral("مكتبة قاعدة البيانات المثبتة بلا تشفير، أعد تثبيت البرنامج"), QString(), 0,
                      QStringLiteral("the database library has no encryption"));

    // A wrong key or a foreign file shows here, at the first read; a busy, full or unreadable disk
    // keeps its own words.
    try {
        db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (const DbError& e) {
        const int primary = e.code() & 0xff;
        if (primary != SQLITE_ERROR && primary != SQLITE_CORRUPT && primary != SQLITE_NOTADB && primary != SQLITE_FORMAT)
            throw;
        throw DbError(kDatabaseDamagedText, QString(), e.code(), e.detail());
    }
    if (flags & SQLITE_OPEN_READONLY) return db;
    // A newer program's file is left byte for byte as it came, its owner may go back to that
    // program: the version is read before the journal switch, the first write.
    if (db->userVersion() <= kSchemaVersion) db->exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    // Every commit waits for the disk: a save reported done outlives a power cut, and the next
    // invoice never takes a number already printed.
    db->exec(QStringLiteral("PRAGMA synchronous=FULL"));
    db->exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    return db;
}

namespace {

// The engine takes an empty file for a new database and would write one into it.
void requireExistingFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        throw DbError(QStringLiteral("ملف قاعدة البيانات %1 غير موجود، أعد تثبيت البرنامج أو استرجع نسخة احتياطية").arg(isolated(path)),
                      QString(), 0, QStringLiteral("no database file at %1").arg(path));
    if (info.size() == 0)
        throw DbError(QStringLiteral("ملف قاعدة البيانات %1 فارغ، استرجع نسخة احتياطية سليمة").arg(isolated(path)), QString(), 0,
                      QStringLiteral("the database file %1 is empty").arg(path));
}

// Whether this process may read and write the file as its effective user, as the kernel judges an
// open (root's override counted, a read-only disk, an immutable file): 0, or the system error.
int readWriteError(const QByteArray& name) {
    return ::faccessat(AT_FDCWD, name.constData(), R_OK | W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

// Gives a file of the user's own its owner's read and write back, on the very file looked at: a name
// swapped meanwhile for a link or for another user's file is left alone. The handle is a path handle
// only (no read, no write), whose close drops no lock the engine holds. 0, or the system error.
int giveOwnerReadWrite(const QByteArray& name) {
    const int fd = ::open(name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat info {};
    int error = 0;
    if (::fstat(fd, &info) != 0) error = errno;
    else if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) error = EPERM;
    else if (::chmod(("/proc/self/fd/" + QByteArray::number(fd)).constData(), (info.st_mode & 07777) | S_IRUSR | S_IWUSR) != 0)
        error = errno;
    ::close(fd);
    return error;
}

// Before the engine opens a file to read and write it. A file the user may not read and write is
// refused, named: the engine would open it read-only, fail each save as a folder without write
// access, and make its -wal and -shm with the file's own narrow mode, which no later open with write
// access could open. Beside it, a -wal, -shm or -journal of the user's own that such an open left
// (by an earlier release, another program) gets its owner's read and write back, its bytes as they
// are; one that still cannot be read and written is refused, named, with its cause.
void requireReadWriteAccess(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (const int error = readWriteError(name)) {
        qCWarning(lcDatabase) << "the database file" << path << "cannot be opened to read and write:" << strerror(error);
        throw DbError(databaseFileAccessText(error, path), QString(), 0,
                      QStringLiteral("no read and write access to %1: %2").arg(path, QString::fromLocal8Bit(strerror(error))));
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const QByteArray side = name + suffix;
        struct stat info {};
        if (::lstat(side.constData(), &info) != 0 && errno == ENOENT) continue;  // the engine makes it
        int error = readWriteError(side);
        if (!error) continue;
        if (S_ISREG(info.st_mode) && info.st_uid == ::geteuid()) {
            if (const int widening = giveOwnerReadWrite(side))
                qCWarning(lcDatabase) << "the file" << QFile::decodeName(side) << "of mode" << Qt::oct << (info.st_mode & 07777)
                                      << "cannot be given its owner's read and write:" << strerror(widening);
            else
                qCInfo(lcDatabase) << "the file" << QFile::decodeName(side) << "of mode" << Qt::oct << (info.st_mode & 07777)
                                   << "was given its owner's read and write";
            error = readWriteError(side);
        }
        if (!error) continue;
        const QString sidePath = QFile::decodeName(side);
        qCWarning(lcDatabase) << "the file" << sidePath << "beside the database cannot be opened to read and write:" << strerror(error);
        throw DbError(databaseSideFileAccessText(error, sidePath), QString(), 0,
                      QStringLiteral("no read and write access to %1: %2").arg(sidePath, QString::fromLocal8Bit(strerror(error))));
    }
}

}  // namespace

std::unique_ptr<Database> Database::openKeepingLog(const QString& path, const QString& key) {
    requireExistingFile(path);
    // Before anything reads the file or its log, and before anything is made beside it.
    requireReadWriteAccess(path);
    // First as a file on read-only media: the engine then takes no lock, makes no -shm and reads
    // no -wal, so a key that does not open the file, or a version the file alone refuses, leaves
    // all three as they stand.
    const QString immutable = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
                              QStringLiteral("?immutable=1");
    int version = openWith(immutable, key, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX)->userVersion();
    // A log beside the file may hold the last sales, and the version with them. A read-only
    // connection reads it without folding it into the file or dropping it as it closes; it reads
    // the file under a second name in a folder of its own, beside a copy of the log, so that the
    // index the engine builds of the log is not written into the -shm that stands beside the file.
    if (QFileInfo(path + QStringLiteral("-wal")).size() > 0) {
        const QFileInfo file(path);
        QTemporaryDir look(file.absolutePath() + QStringLiteral("/.look-XXXXXX"));
        const QString second = look.filePath(file.fileName());
        const bool apart = look.isValid() &&
                           ::link(QFile::encodeName(path).constData(), QFile::encodeName(second).constData()) == 0 &&
                           QFile::copy(path + QStringLiteral("-wal"), second + QStringLiteral("-wal"));
        version = openWith(apart ? second : path, key, SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX)->userVersion();
    }
    if (version < 1 || version > kSchemaVersion) throw DbError(schemaRefusalText(version));
    return open(path, key);
}

std::unique_ptr<Database> Database::open(const QString& path, const QString& key) {
    requireExistingFile(path);
    requireReadWriteAccess(path);
    auto db = openWith(path, key, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX);
    // A 64 MiB page cache (a maximum; pages are taken as used): a catalogue of 200,000 products
    // keeps its barcode and list indexes decrypted in about 32 MiB, so a look-up no longer reads
    // and decrypts pages at every scan, and a long report leaves the shop PC no more than this.
    db->exec(QStringLiteral("PRAGMA cache_size = -65536"));
    return db;
}

namespace {

// The engine gives the journal files beside a database the database file's own mode.
std::unique_ptr<Database> createPrivate(const QString& path, const std::function<std::unique_ptr<Database>()>& open) {
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("الملف %1 موجود من قبل، ولا يُكتب فوقه").arg(isolated(path)), QString(), 0,
                      QStringLiteral("the database file %1 already exists").arg(path));
    if (const int error = makePrivateFile(path))
        throw DbError(folderFailureText(error, folderOf(path)), QString(), 0,
                      QStringLiteral("the database file %1 cannot be made: %2").arg(path, QString::fromLocal8Bit(strerror(error))));
    try {
        return open();
    } catch (...) {
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) QFile::remove(path + suffix);
        throw;
    }
}

}  // namespace

std::unique_ptr<Database> Database::create(const QString& path, const QString& key) {
    if (key.isEmpty())
        throw DbError(kDatabaseFailedText, QString(), 0, QStringLiteral("a new database needs a key"));
    return createPrivate(path, [&] {
        return openWith(path, key, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX);
    });
}

std::unique_ptr<Database> Database::openPlain(const QString& path) {
    requireExistingFile(path);
    requireReadWriteAccess(path);
    return openWith(path, QString(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX);
}

std::unique_ptr<Database> Database::createPlain(const QString& path) {
    return createPrivate(path, [&] {
        return openWith(path, QString(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX);
    });
}

Query Database::query(const QString& sql) {
    if (server_) return Query(this, sql);
    auto it = idle_.find(sql);
    if (it != idle_.end()) {
        sqlite3_stmt* stmt = it->second;
        idle_.erase(it);
        return Query(this, stmt, sql, true);
    }
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) throw DbError::fromEngine(db_, rc, sql, "prepare failed:");
    if (!stmt) throw DbError(kDatabaseFailedText, sql, 0, QStringLiteral("empty statement"));
    return Query(this, stmt, sql, true);
}

void Database::releaseCached(sqlite3_stmt* stmt, const QString& sql) {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    // One look-up of the text: kept unless the cache is full or holds one already.
    if (idle_.size() > 256 || !idle_.try_emplace(sql, stmt).second) sqlite3_finalize(stmt);
}

void Database::exec(const QString& sql, std::initializer_list<QVariant> values) {
    Query q = query(sql);
    q.bindAll(values);
    q.exec();
}

void Database::execScript(const QString& script) {
    if (server_) {
        QStringList statements;
        for (const QString& statement : statementsOf(script)) statements << serverStatementOf(statement, server_->facts());
        server_->runScript(statements.join(QStringLiteral(";\n")));
        return;
    }
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, script.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString message = error ? QString::fromUtf8(error) : engineMessage(db_);
        sqlite3_free(error);
        throw engineFailure(db_, rc, QStringLiteral("(script)"), "script failed:", message);
    }
}

QVariant Database::scalar(const QString& sql, std::initializer_list<QVariant> values) {
    Query q = query(sql);
    q.bindAll(values);
    return q.next() ? q.value(0) : QVariant();
}

qint64 Database::lastInsertId() const { return server_ ? serverLastId_ : sqlite3_last_insert_rowid(db_); }

int Database::changes() const { return server_ ? serverChanges_ : sqlite3_changes(db_); }

// The server keeps the version where the file's header does, in a row of the engine's own.
int Database::userVersion() {
    if (server_) return int(scalar(QStringLiteral("SELECT version FROM tirvex_schema_version")).toLongLong());
    return int(scalar(QStringLiteral("PRAGMA user_version")).toLongLong());
}

void Database::setUserVersion(int version) {
    if (server_) {
        exec(QStringLiteral("UPDATE tirvex_schema_version SET version = ?"), {version});
        return;
    }
    // PRAGMA takes no bound values; the version is a number of ours, never outside input.
    execScript(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

namespace {

int progressCallback(void* context) {
    const auto& keepGoing = *static_cast<const std::function<bool()>*>(context);
    return keepGoing() ? 0 : 1;  // non-zero interrupts the running statement
}

// While it stands, the connection's statements ask `keepGoing` now and then; false interrupts them.
class ProgressWatch {
public:
    ProgressWatch(sqlite3* db, const std::function<bool()>& keepGoing) : db_(db) {
        if (keepGoing) sqlite3_progress_handler(db_, 1000, &progressCallback, const_cast<std::function<bool()>*>(&keepGoing));
    }
    ~ProgressWatch() { sqlite3_progress_handler(db_, 0, nullptr, nullptr); }
    ProgressWatch(const ProgressWatch&) = delete;
    ProgressWatch& operator=(const ProgressWatch&) = delete;

private:
    sqlite3* db_;
};

// The copy cannot be written or put in place: told by the real cause, logged with it.
DbError copyFailure(int systemError, const QString& targetPath, const char* step) {
    qCWarning(lcDatabase) << "copy" << targetPath << step << strerror(systemError);
    return DbError(folderFailureText(systemError, folderOf(targetPath)), QString(), 0,
                   QStringLiteral("%1 %2: %3").arg(QLatin1String(step), targetPath, QString::fromLocal8Bit(strerror(systemError))));
}

}  // namespace

void Database::exportCopy(const QString& targetPath, const QString& targetKey, const std::function<bool()>& keepGoing) {
    if (server_) throw DbError(kDatabaseFailedText, QString(), 0, QStringLiteral("a server's shop is copied by its dump"));
    const QFileInfo target(targetPath);
    if (target.exists() && !target.isFile())
        throw DbError(QStringLiteral("تعذر وضع النسخة مكان الملف %1، تأكد من صلاحية الكتابة في المجلد").arg(isolated(targetPath)));
    // The copy is written beside its final name and renamed only when whole, so a copy cut short
    // (killed, disk full, cancelled) never stands under that name.
    const QString partial = targetPath + QStringLiteral(".partial");
    QFile::remove(partial);
    // The connection never creates files; an empty file is a new database to the engine. A copy
    // holds every row of the shop: its owner alone reads it.
    if (const int error = makePrivateFile(partial)) throw copyFailure(error, targetPath, "cannot be made");
    exec(QStringLiteral("ATTACH DATABASE ? AS backup_copy KEY ?"), {partial, targetKey});
    try {
        {
            // Asked while the copy is written, never during the detach or the rollback, which must run whole.
            const ProgressWatch watch(db_, keepGoing);
            // The partial file is deleted on failure, so it needs no journal; it is synced once below.
            execScript(QStringLiteral("PRAGMA backup_copy.journal_mode = OFF; PRAGMA backup_copy.synchronous = OFF"));
            // One read transaction: every table and the schema version come from the same moment,
            // while other connections go on writing. Deferred, so the source is never write-locked.
            exec(QStringLiteral("BEGIN"));
            scalar(QStringLiteral("SELECT sqlcipher_export('backup_copy')"));
            const int version = userVersion();
            execScript(QStringLiteral("PRAGMA backup_copy.user_version = %1").arg(version));
            exec(QStringLiteral("COMMIT"));
        }
        exec(QStringLiteral("DETACH DATABASE backup_copy"));
    } catch (...) {
        if (inTransaction()) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_exec(db_, "DETACH DATABASE backup_copy", nullptr, nullptr, nullptr);
        QFile::remove(partial);
        throw;
    }
    const QString folder = target.absolutePath();
    if (const int error = syncPath(partial, O_RDONLY)) {
        QFile::remove(partial);
        throw copyFailure(error, targetPath, "cannot be synced");
    }
    // rename() replaces an older copy of the same name in one step.
    if (::rename(QFile::encodeName(partial).constData(), QFile::encodeName(targetPath).constData()) != 0) {
        const int error = errno;
        QFile::remove(partial);
        throw copyFailure(error, targetPath, "cannot be put in place");
    }
    syncPath(folder, O_RDONLY | O_DIRECTORY);
}

QString pageProblems(Database& db, const std::function<bool()>& keepGoing) {
    const ProgressWatch watch(db.handle(), keepGoing);
    // The quick check walks every b-tree page by page; the whole check would also compare each index
    // with its table, which takes a sort of every index and finds no page the quick one misses.
    Query check = db.query(QStringLiteral("PRAGMA quick_check"));
    QStringList problems;
    while (check.next())
        if (const QString row = check.toText(0); row != QLatin1String("ok")) problems << row;
    return problems.join(u'\n');
}

void refuseWrites(Database& db) {
    {
        const std::lock_guard lock(refusedMutex);
        // Refused once: the damage's offer may wait, asking again, under a modal loop.
        if (!refusedConnections().insert(db.handle()).second) return;
    }
    db.execScript(QStringLiteral("PRAGMA query_only = 1"));
}

void Database::begin() { exec(QStringLiteral("BEGIN IMMEDIATE")); }
void Database::commit() { exec(QStringLiteral("COMMIT")); }
void Database::rollback() { exec(QStringLiteral("ROLLBACK")); }
bool Database::inTransaction() const { return server_ ? server_->inTransaction() : sqlite3_get_autocommit(db_) == 0; }

// ---------------------------------------------------------------- the engine's own switches

namespace {

void restore(Database& db, const QString& sql) {
    try {
        db.exec(sql);
    } catch (const DbError& e) {
        qCWarning(lcDatabase) << "pragma not restored:" << sql << e.detail();
    }
}

}  // namespace

// The server's commits wait for its own disk, as its owner set it: none of these switches is ours there.
CrashSafeWrites::CrashSafeWrites(Database& db) : db_(db), active_(!db.onServer() && !db.inTransaction()) {
    if (active_) db_.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
}

CrashSafeWrites::~CrashSafeWrites() {
    if (active_) restore(db_, QStringLiteral("PRAGMA synchronous=FULL"));
}

ForeignKeysOff::ForeignKeysOff(Database& db)
    : db_(db), active_(!db.onServer() && db.scalar(QStringLiteral("PRAGMA foreign_keys")).toInt() == 1) {
    if (active_) db_.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
}

ForeignKeysOff::~ForeignKeysOff() {
    if (active_) restore(db_, QStringLiteral("PRAGMA foreign_keys = ON"));
}

void Database::execEach(const QString& script, const std::function<void(const QByteArray& statement)>& check) {
    if (server_) {
        for (const QString& statement : statementsOf(script)) {
            if (check) check(statement.toUtf8());
            exec(statement);
        }
        return;
    }
    const QByteArray text = script.toUtf8();
    const char* next = text.constData();
    while (*next) {
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v2(db_, next, -1, &stmt, &tail);
        if (rc != SQLITE_OK) throw DbError::fromEngine(db_, rc, QString::fromUtf8(next), "script statement failed:");
        next = tail;
        if (!stmt) continue;  // only spaces or comments
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(stmt, sqlite3_finalize);
        const char* sql = sqlite3_sql(stmt);
        if (check) check(QByteArray(sql));
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) throw DbError::fromEngine(db_, rc, QString::fromUtf8(sql), "script statement failed:");
    }
}

bool Database::hasForeignKeyFaults() {
    if (server_) return false;  // the server checks each row as it is written
    return query(QStringLiteral("PRAGMA foreign_key_check")).next(); }

bool Database::passesIntegrityCheck() {
    if (server_) return true;  // the server's pages are its own to check
    return scalar(QStringLiteral("PRAGMA integrity_check")).toString() == QLatin1String("ok");
}

QStringList Database::tableNames() {
    QStringList names;
    Query q = query(server_ ? QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = current_schema() "
                                             "AND tablename <> 'tirvex_schema_version' ORDER BY tablename")
                            : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                             "AND name NOT LIKE 'sqlite!_%' ESCAPE '!' ORDER BY name"));
    while (q.next()) names << q.toText(0);
    return names;
}

void Database::resumeIds() {
    if (!server_) return;  // the file counts on from its largest id by itself
    for (const QString& table : server_->facts().tablesWithIds)
        scalar(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, 'id'), COALESCE((SELECT max(id) FROM %1), 0) + 1, false)")
                   .arg(table),
               {table});
    for (const QString& table : server_->facts().tablesWithRowOrder)
        scalar(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, 'rowid'), COALESCE((SELECT max(rowid) FROM %1), 0) + 1, false)")
                   .arg(table),
               {table});
}

bool Database::hasTable(const QString& name) {
    if (server_)
        return scalar(QStringLiteral("SELECT 1 FROM pg_tables WHERE schemaname = current_schema() AND tablename = lower(?)"),
                      {name}).isValid();
    return scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = ?"), {name}).isValid();
}

void Database::restartIds(const QStringList& tables) {
    // The engine makes its table of counters with the first table that counts its ids.
    if (server_) {
        for (const QString& table : tables)
            if (server_->facts().tablesWithIds.contains(table.toLower()))
                execScript(QStringLiteral("ALTER TABLE %1 ALTER COLUMN id RESTART").arg(table));
        return;
    }
    if (scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'sqlite_sequence'")).isNull()) return;
    for (const QString& table : tables) exec(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ?"), {table});
}

void Database::compact() {
    if (server_) return;  // the server's own vacuum keeps its tables
    exec(QStringLiteral("VACUUM")); }

void Database::foldLog() {
    if (server_) return;
    scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")); }

void Database::keepInOneFile() {
    if (server_) return;
    execScript(QStringLiteral("PRAGMA journal_mode=DELETE")); }

void Database::limitCache(int kibibytes) {
    if (server_) return;
    execScript(QStringLiteral("PRAGMA cache_size = -%1").arg(kibibytes)); }

// A read-only connection holds the file while the other closes, so that one folds nothing into the
// file and drops no log (it is not the last), and the read-only one can do neither.
void Database::closeLeavingFiles(std::unique_ptr<Database> connection, const QString& key) {
    if (!connection || connection->onServer()) return;
    sqlite3* holder = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(connection->path()).constData(), &holder, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        const QByteArray keyBytes = key.toUtf8();
        sqlite3_key(holder, keyBytes.constData(), int(keyBytes.size()));
        if (sqlite3_exec(holder, "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)
            qCWarning(lcDatabase) << "the database file cannot be held while its connection closes:" << sqlite3_errmsg(holder);
    }
    connection.reset();
    sqlite3_close_v2(holder);
}

// ---------------------------------------------------------------- ReadScope

ReadScope::ReadScope(Database& db) : db_(db), owned_(!db.inTransaction()) {
    if (owned_) db_.exec(QStringLiteral("BEGIN DEFERRED"));
}

ReadScope::~ReadScope() {
    if (!owned_ || !db_.inTransaction()) return;
    try {
        db_.commit();
    } catch (const DbError& e) {
        qCWarning(lcDatabase) << "read scope not closed:" << e.detail();
        if (db_.onServer()) {
            try {
                db_.rollback();
            } catch (const DbError&) {
            }
        } else {
            sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
}

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Database& db) : db_(db) { db_.begin(); }

Transaction::~Transaction() {
    if (done_) return;
    try {
        if (db_.inTransaction()) db_.rollback();
    } catch (const DbError& e) {
        qCWarning(lcDatabase) << "rollback failed:" << e.detail();
    }
}

void Transaction::commit() {
    db_.commit();
    done_ = true;
}

}  // namespace tirvex
