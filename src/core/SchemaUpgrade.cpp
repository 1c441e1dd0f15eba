#include "core/SchemaUpgrade.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <sqlcipher/sqlite3.h>

#include "core/SerialText.h"

Q_LOGGING_CATEGORY(lcSchema, "tirvex.schema")

namespace tirvex {

namespace {

// A serial with its letter case folded, as the register compares serials in code, hashed in place.
quint64 foldedHash(QStringView serial) {
    quint64 h = 14695981039346656037ull;
    for (qsizetype i = 0; i < serial.size(); ++i) {
        char32_t c = serial[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < serial.size() && serial[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), serial[++i].unicode());
        h = (h ^ QChar::toCaseFolded(c)) * 1099511628211ull;
    }
    return h;
}

// The serial a unit keeps: trimmed as the stores trim typed ones, unless the register would refuse
// it typed anew (a control character inside, overlong): such a serial stays as stored.
QString keptSerial(const QString& stored) {
    const QString trimmed = trimmedSerialText(stored);
    return isTypableSerial(trimmed) ? trimmed : stored;
}

// Every stored serial trimmed as the stores trim typed ones, and no serial left standing for two units
// as the register compares serials (trimmed, letter case ignored), whatever their products. The rule:
// the oldest unit (lowest id) keeps the trimmed serial; each later twin keeps it with a visible mark
// after it, " (2)", " (3)", ..., the next number no serial holds, the serial cut so the whole fits
// kMaxSerialLength. A serial the register would refuse when typed anew stays as stored. Only the rows
// whose serial changes are written.
void tellSerialsApart(Database& db) {
    struct Change {
        qint64 id;
        QString serial;
    };
    std::vector<Change> changes, twins;
    // The first unit of each serial held, by the hash of its folded serial (a million units need no
    // copy of each); a hash met again is compared in full, and serials whose hashes meet by chance
    // are kept whole beside.
    std::unordered_map<quint64, qint64> firstOf;
    QHash<QString, qint64> besideHashes;
    Query heldBy = db.query(QStringLiteral("SELECT serial FROM Serial_Table WHERE id = ?"));
    const auto holder = [&](const QString& kept) -> std::optional<qint64> {
        const QString key = kept.toCaseFolded();
        if (const auto beside = besideHashes.constFind(key); beside != besideHashes.cend()) return *beside;
        const auto first = firstOf.find(foldedHash(kept));
        if (first == firstOf.end()) return std::nullopt;
        heldBy.bindAll({first->second});
        if (heldBy.next() && keptSerial(heldBy.toText(0)).toCaseFolded() == key) return first->second;
        return std::nullopt;
    };
    const auto hold = [&](const QString& kept, qint64 id) {
        if (!firstOf.try_emplace(foldedHash(kept), id).second) besideHashes.insert(kept.toCaseFolded(), id);
    };
    {
        Query q = db.query(QStringLiteral("SELECT id, serial FROM Serial_Table WHERE serial <> '' ORDER BY id"));
        while (q.next()) {
            const qint64 id = q.toInt(0);
            const QString stored = q.toText(1);
            const QString kept = keptSerial(stored);
            if (kept.isEmpty()) {
                changes.push_back({id, kept});
                continue;
            }
            if (firstOf.count(foldedHash(kept)) && holder(kept)) {
                twins.push_back({id, kept});
                continue;
            }
            hold(kept, id);
            if (kept != stored) changes.push_back({id, kept});
        }
    }
    // The number each serial's next twin tries first.
    QHash<QString, int> nextNumber;
    for (const Change& twin : twins) {
        const QString key = twin.serial.toCaseFolded();
        for (int number = nextNumber.value(key, 2);; ++number) {
            const QString mark = QStringLiteral(" (%1)").arg(number);
            QString marked = twin.serial.left(kMaxSerialLength - int(mark.size()));
            if (marked.size() < twin.serial.size() && marked.back().isHighSurrogate()) marked.chop(1);
            marked += mark;
            // A hash met by chance only passes a number over.
            if (firstOf.count(foldedHash(marked)) || besideHashes.contains(marked.toCaseFolded())) continue;
            hold(marked, twin.id);
            nextNumber.insert(key, number + 1);
            changes.push_back({twin.id, marked});
            break;
        }
    }
    Query update = db.query(QStringLiteral("UPDATE Serial_Table SET serial = ? WHERE id = ?"));
    for (const Change& change : changes) {
        update.bindAll({change.serial, change.id});
        update.exec();
    }
}

// Steps that need more than SQL, by version: run after the step's file, in its transaction.
const std::map<int, std::function<void(Database&)>>& stepCode() {
    static const std::map<int, std::function<void(Database&)>> code{{8, tellSerialsApart}};
    return code;
}

std::vector<SchemaStep> readSteps() {
    static const QRegularExpression stepName(QStringLiteral("^([0-9]{4})\\.sql$"));
    const QDir folder(QStringLiteral(":/db/upgrades"));
    std::vector<SchemaStep> steps;
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        const auto match = stepName.match(name);
        if (!match.hasMatch()) continue;
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) continue;
        SchemaStep step;
        step.version = match.captured(1).toInt();
        step.sql = QString::fromUtf8(file.readAll());
        if (auto code = stepCode().find(step.version); code != stepCode().end()) step.code = code->second;
        steps.push_back(std::move(step));
    }
    return steps;
}

QString stepFailureText(int step, const QString& cause) {
    return QStringLiteral("تعذر تحديث قاعدة البيانات في خطوة التحديث %1 (من الإصدار %2 إلى الإصدار %1): %3\n"
                          "بقيت قاعدة البيانات على الإصدار %2 كما كانت، أبلغ الدعم الفني بهذه الرسالة")
        .arg(step)
        .arg(step - 1)
        .arg(cause);
}

// The statement's first word, past spaces and comments.
QByteArray firstWord(const char* sql) {
    const char* p = sql;
    for (;;) {
        while (*p && isspace(static_cast<unsigned char>(*p))) ++p;
        if (p[0] == '-' && p[1] == '-') {
            while (*p && *p != '\n') ++p;
        } else if (p[0] == '/' && p[1] == '*') {
            const char* end = strstr(p + 2, "*/");
            p = end ? end + 2 : p + strlen(p);
        } else {
            break;
        }
    }
    const char* end = p;
    while (*end && (isalnum(static_cast<unsigned char>(*end)) || *end == '_')) ++end;
    return QByteArray(p, end - p).toUpper();
}

// Runs the step's statements one by one inside the runner's transaction. Statements that would end
// or nest that transaction, or set the version, are refused before they run: the runner owns them.
void runStatements(Database& db, const QString& script) {
    static const QList<QByteArray> forbidden{"BEGIN", "COMMIT", "END", "ROLLBACK", "SAVEPOINT", "RELEASE",
                                             "VACUUM", "ATTACH", "DETACH"};
    const QByteArray text = script.toUtf8();
    const char* next = text.constData();
    while (*next) {
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v2(db.handle(), next, -1, &stmt, &tail);
        if (rc != SQLITE_OK) throw DbError::fromEngine(db.handle(), rc, QString::fromUtf8(next), "upgrade statement failed:");
        next = tail;
        if (!stmt) continue;  // only spaces or comments
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(stmt, sqlite3_finalize);
        const char* sql = sqlite3_sql(stmt);
        const QByteArray word = firstWord(sql);
        if (forbidden.contains(word) ||
            (word == "PRAGMA" && QByteArray(sql).toLower().contains("user_version")))
            throw DbError(QStringLiteral("خطوة التحديث تحمل أمرًا لا يُسمح به فيها"), QString::fromUtf8(sql).trimmed(), 0,
                          QStringLiteral("the step holds a statement the runner owns: %1").arg(QString::fromUtf8(sql).trimmed()));
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) throw DbError::fromEngine(db.handle(), rc, QString::fromUtf8(sql), "upgrade statement failed:");
    }
}

void runStep(Database& db, const SchemaStep& step) {
    Transaction tx(db);
    runStatements(db, step.sql);
    if (step.code) step.code(db);
    if (db.query(QStringLiteral("PRAGMA foreign_key_check")).next())
        throw DbError(QStringLiteral("خطوة التحديث تترك صفوفًا بلا الصف المرتبط بها"), QString(), 0,
                      QStringLiteral("the step leaves rows whose linked row is missing"));
    db.setUserVersion(step.version);
    tx.commit();
}

}  // namespace

SchemaUpgradeError::SchemaUpgradeError(const QString& message, int step) : DbError(message), step_(step) {}

const std::vector<SchemaStep>& schemaSteps() {
    static const std::vector<SchemaStep> steps = readSteps();
    return steps;
}

QString schemaRefusalText(int version, int known) {
    if (version > known)
        return QStringLiteral("قاعدة البيانات من الإصدار %1 وهذا البرنامج يعرف حتى الإصدار %2، "
                              "ثبّت الإصدار الأحدث من البرنامج لفتحها")
            .arg(version)
            .arg(known);
    return QStringLiteral("قاعدة البيانات من الإصدار %1 ولا يعرفه هذا البرنامج (الإصدار %2)، "
                          "استرجع نسخة احتياطية سليمة")
        .arg(version)
        .arg(known);
}

int upgradeSchema(Database& db, const std::vector<SchemaStep>& steps, const SchemaProgress& progress) {
    const int latest = steps.empty() ? 1 : steps.back().version;
    int version = db.userVersion();
    if (version < 1 || version > latest) throw SchemaUpgradeError(schemaRefusalText(version, latest), 0);
    if (version == latest) return 0;

    std::vector<const SchemaStep*> due;
    for (const SchemaStep& step : steps)
        if (step.version > version) due.push_back(&step);
    // Foreign keys are off while the steps rebuild tables (the engine cannot switch them inside a
    // transaction); each step checks them before it commits.
    const bool foreignKeysOn = db.scalar(QStringLiteral("PRAGMA foreign_keys")).toInt() == 1;
    const ScopedPragma foreignKeys(db, foreignKeysOn, QStringLiteral("PRAGMA foreign_keys = OFF"),
                                   QStringLiteral("PRAGMA foreign_keys = ON"));
    int done = 0;
    for (const SchemaStep* step : due) {
        if (step->version != version + 1)
            throw SchemaUpgradeError(stepFailureText(version + 1, QStringLiteral("خطوة التحديث غير موجودة في البرنامج")),
                                     version + 1);
        try {
            runStep(db, *step);
        } catch (const DbError& e) {
            qCWarning(lcSchema) << "upgrade step" << step->version << "failed:" << e.detail() << e.sql();
            throw SchemaUpgradeError(stepFailureText(step->version, e.message()), step->version);
        } catch (const std::exception& e) {
            qCWarning(lcSchema) << "upgrade step" << step->version << "failed:" << e.what();
            throw SchemaUpgradeError(stepFailureText(step->version, QString::fromUtf8(e.what())), step->version);
        }
        version = step->version;
        qCInfo(lcSchema) << "the database is at schema version" << version;
        ++done;
        if (progress) progress(done, int(due.size()));
    }
    return done;
}

}  // namespace tirvex
