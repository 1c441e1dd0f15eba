/*
 * Brings a database from its stored schema version to that of the last step, one numbered step at
 * a time, each in its own transaction. The built-in steps are read once from the program's
 * resources, while code registered by version number is looked up when a step runs, so it must be
 * there before the upgrade reaches that step. A step goes through its SQL, its code, the foreign
 * key check, the new version number and the commit, in that order. A step's failure reaches the
 * caller as a SchemaUpgradeError with the staff's text, and its technical detail goes to the log.
 */
#include "database/SchemaUpgrade.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>


Q_LOGGING_CATEGORY(lcSchema, "tirvex.schema")

namespace tirvex {

namespace {

// The code a step needs beyond its SQL, from the module that owns the rows it rewrites.
std::map<int, std::function<void(Database&)>>& registeredCode() {
    // Built on the first call, so a module can register from a static initializer of its own,
    // whatever order the files are initialized in.
    static std::map<int, std::function<void(Database&)>> code;
    return code;
}

// The steps that cannot run on their SQL alone: the serial register tells its stored serials apart at 8,
// again by the trim that reads every serial at 9, and with the marks inside them dropped at 10.
constexpr int kStepsWithCode[] = {8, 9, 10};

std::vector<SchemaStep> readSteps() {
    static const QRegularExpression stepName(QStringLiteral("^([0-9]{4})\\.sql$"));
    const QDir folder(QStringLiteral(":/db/upgrades"));
    std::vector<SchemaStep> steps;
    // Zero-padded names make name order number order: 0009.sql comes before 0010.sql, which
    // becomes step 10. upgradeSchema depends on this order, as it takes the last entry for the
    // newest version.
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        const auto match = stepName.match(name);
        if (!match.hasMatch()) continue;
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) continue;
        SchemaStep step;
        step.version = match.captured(1).toInt();
        step.sql = QString::fromUtf8(file.readAll());
        steps.push_back(std::move(step));
    }
    return steps;
}

// The cause goes in last because each arg() also searches the values put in before it, so a "%1"
// within an earlier one would be replaced. For step 9 the text says from 8 to 9, and that the
// database stayed at 8.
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
            // An unclosed block comment runs to the end of the text, which leaves an empty word.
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
    db.execEach(script, [](const QByteArray& sql) {
        const QByteArray word = firstWord(sql.constData());
        if (forbidden.contains(word) || (word == "PRAGMA" && sql.toLower().contains("user_version")))
            throw DbError(QStringLiteral("خطوة التحديث تحمل أمرًا لا يُسمح به فيها"), QString::fromUtf8(sql).trimmed(), 0,
                          QStringLiteral("the step holds a statement the runner owns: %1").arg(QString::fromUtf8(sql).trimmed()));
    });
}

void runStep(Database& db, const SchemaStep& step) {
    // An exception before commit() takes back the SQL, the code's changes and the version
    // together.
    Transaction tx(db);
    runStatements(db, step.sql);
    std::function<void(Database&)> code = step.code;
    // Code carried by the step itself wins over code registered for its number.
    if (!code)
        if (const auto registered = registeredCode().find(step.version); registered != registeredCode().end())
            code = registered->second;
    if (!code && std::find(std::begin(kStepsWithCode), std::end(kStepsWithCode), step.version) != std::end(kStepsWithCode))
        throw DbError(kDatabaseFailedText, QString(), 0, QStringLiteral("step %1 has no code registered").arg(step.version));
    if (code) code(db);
    // Enforcement is off during the upgrade, so this check stands in for it. It comes after the
    // code, which may still change the linked rows.
    if (db.hasForeignKeyFaults())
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
    // Without steps the newest version is 1, so a database at 1 is up to date and any other is
    // refused.
    const int latest = steps.empty() ? 1 : steps.back().version;
    int version = db.userVersion();
    if (version < 1 || version > latest) throw SchemaUpgradeError(schemaRefusalText(version, latest), 0);
    if (version == latest) return 0;

    std::vector<const SchemaStep*> due;
    for (const SchemaStep& step : steps)
        if (step.version > version) due.push_back(&step);
    // Foreign keys are off while the steps rebuild tables (the engine cannot switch them inside a
    // transaction); each step checks them before it commits.
    const ForeignKeysOff foreignKeys(db);
    int done = 0;
    for (const SchemaStep* step : due) {
        // A gap stops the upgrade when it is reached: at version 5 with 7 as the next step, the
        // error names step 6, and the steps up to 5 stay committed.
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
        // Called outside the try block, so an exception from the callback is not reported as a
        // failed step; the step is committed by then.
        if (progress) progress(done, int(due.size()));
    }
    return done;
}

// A second registration for the same version replaces the first.
void registerStepCode(int version, std::function<void(Database&)> code) { registeredCode()[version] = std::move(code); }

}  // namespace tirvex
