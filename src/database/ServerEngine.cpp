// The server engine: a PostgreSQL database reached through libpq, by a service of libpq's own service
// file (its password in libpq's password file, never in ours).

#include "database/ServerEngine.h"

#include <QFile>
#include <QLocale>
#include <QLoggingCategory>
#include <QStringList>

#include <libpq-fe.h>

#include "database/Database.h"
#include "database/BoundValue.h"
#include "database/FailureTexts.h"

Q_LOGGING_CATEGORY(lcServer, "tirvex.database.server")

namespace tirvex::server {

namespace {

// The type numbers of the server's catalogue for the columns read as numbers and bytes.
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kFloat4 = 700, kFloat8 = 701, kNumeric = 1700;

// An option that is absent and one without a value both give an empty string. The list ends at the
// entry whose keyword is null, and a null list is taken as an empty one.
QString optionOf(PQconninfoOption* options, const char* name) {
    for (PQconninfoOption* o = options; o && o->keyword; ++o)
        if (qstrcmp(o->keyword, name) == 0) return o->val ? QString::fromUtf8(o->val) : QString();
    return QString();
}

// Where a service leads, as a person reads it: its hosts (a socket's folder) and port.
QString placeOf(PGconn* conn) {
    if (!conn) return QString();
    const QString host = QString::fromUtf8(PQhost(conn));
    const QString port = QString::fromUtf8(PQport(conn));
    return port.isEmpty() ? host : host + u':' + port;
}

QString notReachedText(const QString& service, const QString& place) {
    return QStringLiteral("تعذر الاتصال بخادم قاعدة البيانات %1 على %2، تأكد من تشغيل الخادم ومن الشبكة ثم أعد المحاولة")
        .arg(isolated(service), isolated(place));
}

const QString kServerLostText =
    QStringLiteral("انقطع الاتصال بخادم قاعدة البيانات فلم تتم العملية ولم يُحفظ منها شيء، أعد المحاولة حين يعود الخادم");

}  // namespace

// Classes are matched by their first two characters and single conditions by the whole code:
// 23505, a duplicate key, falls under "23", while 53100 and 53200 get texts of their own. An empty
// state, as when fail() has no result to read, is told as a lost connection. Codes not listed get
// the general text.
QString failureTextOf(const QByteArray& state) {
    if (state.startsWith("23")) return kDatabaseRefusedText;
    if (state == "53100") return kDiskFullText;
    if (state == "53200") return kNoMemoryText;
    if (state == "40001" || state == "40P01" || state == "55P03") return kDatabaseBusyText;
    if (state.startsWith("08") || state.isEmpty()) return kServerLostText;
    if (state == "XX001" || state == "XX002") return kDatabaseDamagedText;
    return kDatabaseFailedText;
}

QString refusalOfService(const QString& service) {
    const QByteArray info = "service=" + service.toUtf8();
    // Starting a connection expands the service without sending anything to the server yet.
    PGconn* conn = PQconnectStart(info.constData());
    if (!conn) return QStringLiteral("no memory for the connection");
    // A connection that failed already (no server on the socket) still tells where it went; the
    // connection proper then says that the server was not reached.
    QString refusal;
    PQconninfoOption* options = PQconninfo(conn);
    const QString hosts = optionOf(options, "host");
    const QString address = optionOf(options, "hostaddr");
    const QString sslmode = optionOf(options, "sslmode");
    PQconninfoFree(options);
    // An address given as hostaddr counts as network, whatever the host says. Otherwise each host
    // in the comma-separated list must be empty, a socket folder starting with "/" or an abstract
    // socket starting with "@". One network name is enough to require verify-full: "/run/pg,db1"
    // is not local because of db1. No host at all splits into one empty entry and stays local.
    bool local = address.isEmpty();
    for (const QString& host : hosts.split(u',', Qt::KeepEmptyParts))
        if (!host.isEmpty() && !host.startsWith(u'/') && !host.startsWith(u'@')) local = false;
    if (!local && sslmode != QLatin1String("verify-full"))
        refusal = QStringLiteral("service %1 reaches %2 over the network without sslmode=verify-full")
                      .arg(service, address.isEmpty() ? hosts : address);
    // The connection object must be released even when the attempt has failed already; the strings
    // read from its options are copies and outlive it.
    PQfinish(conn);
    return refusal;
}

// ---------------------------------------------------------------- Rows

Rows::Rows(PGresult* result) : result_(result) {}
// Rows owns the result it was given, so the views returned by text() are valid only as long as the
// Rows object lives.
Rows::~Rows() { PQclear(result_); }
int Rows::count() const { return PQntuples(result_); }
int Rows::columns() const { return PQnfields(result_); }
QString Rows::columnName(int column) const { return QString::fromUtf8(PQfname(result_, column)); }
bool Rows::isNull(int row, int column) const { return PQgetisnull(result_, row, column) == 1; }
QByteArrayView Rows::text(int row, int column) const {
    return QByteArrayView(PQgetvalue(result_, row, column), PQgetlength(result_, row, column));
}
QByteArray Rows::bytes(int row, int column) const {
    size_t length = 0;
    // The value arrives in the server's text form of BYTEA, because run() asks for text results.
    // libpq decodes it into a buffer of its own, which is copied here and must be freed with
    // PQfreemem.
    unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(result_, row, column)), &length);
    QByteArray out(reinterpret_cast<const char*>(raw), qsizetype(length));
    PQfreemem(raw);
    return out;
}
// Decided by the column's type alone, so it holds for a column of nulls and for a result without
// rows. A type not listed, such as a date, is read as text.
Rows::Kind Rows::kind(int column) const {
    switch (PQftype(result_, column)) {
    case kBool:
    case kInt2:
    case kInt4:
    case kInt8:
        return Kind::Integer;
    case kFloat4:
    case kFloat8:
    case kNumeric:
        return Kind::Real;
    case kBytea:
        return Kind::Blob;
    default:
        return Kind::Text;
    }
}
// libpq gives the count as text, "3" for three rows, and an empty string for a command that has no
// count, which reads as 0.
qint64 Rows::changed() const { return QByteArray(PQcmdTuples(result_)).toLongLong(); }

// ---------------------------------------------------------------- Link

Link::Link(const QString& service) : conn_(nullptr), service_(service) {
    // Checked before the real connection, so a service that fails the rule never gets as far as a
    // login.
    if (const QString refusal = refusalOfService(service); !refusal.isEmpty()) {
        qCWarning(lcServer) << "the service is refused:" << refusal;
        throw DbError(QStringLiteral("خدمة قاعدة البيانات %1 لا تتصل بمقبس محلي ولا تطلب اتصالًا مشفرًا يتحقق من الخادم "
                                     "(%2)، فلا يتصل بها البرنامج؛ صحّح تعريفها في ملف خدمات الخادم")
                          .arg(isolated(service), isolated(QStringLiteral("sslmode=verify-full"))),
                      QString(), 0, refusal);
    }
    const QByteArray info = "service=" + service.toUtf8() + " application_name=tirvex";
    conn_ = PQconnectdb(info.constData());
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
        const QString detail = conn_ ? QString::fromUtf8(PQerrorMessage(conn_)).trimmed() : QStringLiteral("no memory");
        // The place is read from the connection, so this must come before PQfinish. The destructor
        // does not run when a constructor throws, which is why the connection is released here.
        const QString place = placeOf(conn_);
        if (conn_) PQfinish(conn_);
        conn_ = nullptr;
        qCWarning(lcServer) << "cannot connect:" << detail;
        throw DbError(notReachedText(service, place), QString(), kServerNotReached, detail);
    }
    // Our own words for everything; the server's notices only in the log.
    PQsetNoticeProcessor(conn_, [](void*, const char* message) { qCInfo(lcServer) << message; }, nullptr);
    // Text crosses in both directions as UTF-8, whatever the server's default, and the float
    // setting makes the server write doubles with enough digits to read back as the same value.
    runScript(QStringLiteral("SET client_encoding = 'UTF8'; SET extra_float_digits = 3"));
}

Link::~Link() {
    if (conn_) PQfinish(conn_);
}

// Any state but idle counts, so a transaction that has failed and still awaits its rollback is
// also reported as open.
bool Link::inTransaction() const { return PQtransactionStatus(conn_) != PQTRANS_IDLE; }

// Takes over the result and clears it, so callers must not touch it afterwards. State and detail
// are copied out first because they point into it. A broken connection decides the text before the
// SQLSTATE does, and without a result the detail comes from the connection.
void Link::fail(PGresult* result, const QString& sql) {
    const QByteArray state = result ? QByteArray(PQresultErrorField(result, PG_DIAG_SQLSTATE)) : QByteArray();
    const QString detail = QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(conn_)).trimmed();
    if (result) PQclear(result);
    const bool lost = PQstatus(conn_) == CONNECTION_BAD;
    qCWarning(lcServer) << "statement failed:" << state << detail << sql;
    throw DbError(lost ? kServerLostText : failureTextOf(state), sql, 0, detail.isEmpty() ? QString::fromLatin1(state) : detail);
}

void Link::runScript(const QString& serverScript) {
    const QByteArray text = serverScript.toUtf8();
    // PQexec takes several statements in one call, which a prepared statement cannot. Outside an
    // explicit transaction the server runs them as one, so a failure undoes the earlier ones too.
    PGresult* result = PQexec(conn_, text.constData());
    // A script's last result tells of the first failure, which ends the script there.
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail(result, serverScript);
    PQclear(result);
}

namespace {

// The type a value is bound as: a number as the file's engine keeps it (64-bit integer, double), bytes
// as bytes, a text or a null left for the server to read from where it stands.
Oid typeOf(const QVariant& v) {
    switch (boundKindOf(v)) {
    case BoundKind::Integer: return kInt8;
    case BoundKind::Real: return kFloat8;
    case BoundKind::Bytes: return kBytea;
    case BoundKind::Null:
    case BoundKind::Text: return 0;
    }
    return 0;
}

}  // namespace

std::shared_ptr<Rows> Link::run(const QString& sql, const std::vector<QVariant>& values, qint64* newId) {
    // Kept by the text and the types its values are bound as.
    std::vector<Oid> types(values.size());
    // The types are part of the key because the server fixes them when it prepares: the same text
    // with 5 and with "5" gives two statements, one ending in type 20 and one in type 0. A null
    // and a text share type 0, and so share one statement.
    QString key = sql;
    key += QChar(0);
    for (size_t i = 0; i < values.size(); ++i) {
        types[i] = typeOf(values[i]);
        key += QChar(char16_t(types[i]));
    }
    auto found = prepared_.find(key);
    if (found == prepared_.end()) {
        Prepared p;
        // Entries are not removed, so the size plus one is a new name each time. A failed prepare
        // throws before the entry is stored, and the next statement takes that name.
        p.name = "t" + QByteArray::number(qulonglong(prepared_.size() + 1));
        // The translation is kept along with the statement, so the schema facts must be in place
        // before a statement that depends on them runs for the first time.
        p.serverSql = serverStatementOf(sql, facts_, &p.returnsId);
        const QByteArray text = p.serverSql.toUtf8();
        PGresult* result = PQprepare(conn_, p.name.constData(), text.constData(), int(types.size()), types.data());
        if (!result || PQresultStatus(result) != PGRES_COMMAND_OK) fail(result, p.serverSql);
        PQclear(result);
        found = prepared_.emplace(key, std::move(p)).first;
    }
    const Prepared& p = found->second;
    // These arrays hold the bytes that the pointers below refer to. They are sized once and must
    // live until PQexecPrepared returns.
    std::vector<QByteArray> texts(values.size());
    std::vector<const char*> pointers(values.size(), nullptr);
    std::vector<int> lengths(values.size(), 0);
    std::vector<int> formats(values.size(), 0);
    for (size_t i = 0; i < values.size(); ++i) {
        const QVariant& v = values[i];
        switch (boundKindOf(v)) {
        case BoundKind::Null:
            // The pointer stays null, which libpq sends as SQL NULL. An empty text gets a pointer
            // to an empty string instead, so the two remain distinct.
            continue;
        case BoundKind::Integer:
            texts[i] = QByteArray::number(v.toLongLong());
            break;
        case BoundKind::Real:
            // The shortest text that reads back as the same double.
            texts[i] = QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
            break;
        case BoundKind::Bytes:
            texts[i] = v.toByteArray();
            // Format 1 sends the bytes raw with their length, so zero bytes pass through without
            // escaping; the other kinds go as text.
            formats[i] = 1;
            break;
        case BoundKind::Text:
            texts[i] = v.toString().toUtf8();
            break;
        }
        pointers[i] = texts[i].constData();
        lengths[i] = int(texts[i].size());
    }
    PGresult* result = PQexecPrepared(conn_, p.name.constData(), int(values.size()), pointers.data(), lengths.data(),
                                      formats.data(), 0);
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail(result, p.serverSql);
    // From here the Rows object clears the result; on the failure path above, fail() has done so.
    auto rows = std::make_shared<Rows>(result);
    // The new id is the first column of the returned row. An INSERT that skipped a conflicting row
    // returns none, and then newId keeps the value the caller gave it.
    if (p.returnsId && newId && rows->count() > 0) *newId = QByteArray(rows->text(0, 0).toByteArray()).toLongLong();
    return rows;
}

}  // namespace tirvex::server

namespace tirvex {

namespace {

// What the stores' statements need of the schema, from the program's own schema script.
void learnSchema(server::Link& link) {
    QFile schema(QStringLiteral(":/db/schema.sql"));
    // Only the facts are wanted here; the translated script is dropped and nothing is sent to the
    // server.
    if (schema.open(QIODevice::ReadOnly)) serverSchemaOf(QString::fromUtf8(schema.readAll()), &link.facts());
}

}  // namespace

std::unique_ptr<Database> Database::openServer(const QString& service) {
    auto link = std::make_unique<server::Link>(service);
    // Done before the Database exists, so its first statement is already translated with the
    // facts.
    learnSchema(*link);
    return std::unique_ptr<Database>(new Database(std::move(link)));
}

std::unique_ptr<Database> Database::createOnServer(const QString& service, const QString& schemaScript, int version) {
    auto link = std::make_unique<server::Link>(service);
    std::unique_ptr<Database> db(new Database(std::move(link)));
    // Counts the tables of the schema in which unqualified names would be created; tables in other
    // schemas do not stand in the way.
    const qint64 tables = db->scalar(QStringLiteral("SELECT count(*) FROM pg_tables WHERE schemaname = current_schema()")).toLongLong();
    if (tables > 0) {
        const QString name = db->scalar(QStringLiteral("SELECT current_database()")).toString();
        throw DbError(QStringLiteral("قاعدة البيانات %1 على الخادم تحمل جداول من قبل، ولا يُنشأ فيها متجر؛ "
                                     "اختر قاعدة بيانات فارغة")
                          .arg(isolated(name)),
                      QString(), 0, QStringLiteral("the database holds %1 tables").arg(tables));
    }
    // PostgreSQL creates tables within transactions, so a failure before the commit leaves the
    // database empty and the creation can be tried again.
    Transaction tx(*db);
    // Translating the schema fills the facts on the way, so learnSchema is not needed here. The
    // link now belongs to the Database and is reached through it.
    db->server_->runScript(serverSchemaOf(schemaScript, &db->server_->facts()));
    // The server has no counterpart to the file's user_version, so the version is kept as a row of
    // this table.
    db->server_->runScript(QStringLiteral("CREATE TABLE tirvex_schema_version (version BIGINT NOT NULL)"));
    db->exec(QStringLiteral("INSERT INTO tirvex_schema_version (version) VALUES (?)"), {version});
    tx.commit();
    return db;
}

}  // namespace tirvex
