// The register's own rewrite of its stored serials when an older shop is brought up to date.
#include <QHash>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/Database.h"
#include "core/SchemaUpgrade.h"
#include "documents/SerialUnits.h"
#include "documents/TypedSerial.h"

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

// The serial a unit keeps: trimmed as every serial is read, its other characters kept, also where the
// register would refuse it typed anew (a line break inside, overlong), so the stores find it.
QString keptSerial(const QString& stored) { return TrimmedSerial(stored); }

}  // namespace

void SerialUnits::tellStoredSerialsApart(Database& db) {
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
        // A leading byte order mark is dropped by the text's reading; the engine tells it.
        Query q = db.query(QStringLiteral("SELECT id, serial, unicode(serial) = 65279 FROM Serial_Table WHERE serial <> '' "
                                          "ORDER BY id"));
        while (q.next()) {
            const qint64 id = q.toInt(0);
            const QString stored = q.toInt(2) != 0 ? QChar(0xFEFF) + q.toText(1) : q.toText(1);
            const QString kept = keptSerial(stored);
            if (kept.isEmpty()) {
                changes.push_back({id, kept});
                continue;
            }
            if (holder(kept)) {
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
            const QString marked = MarkedSerial(twin.serial, number);
            // A hash met by chance only passes a number over.
            if (firstOf.count(foldedHash(marked)) || besideHashes.contains(marked.toCaseFolded())) continue;
            hold(marked, twin.id);
            nextNumber.insert(key, number + 1);
            changes.push_back({twin.id, marked});
            break;
        }
    }
    Query update = db.query(QStringLiteral("UPDATE Serial_Table SET serial = ? WHERE id = ?"));
    for (const Change& change : changes) update.bindAll({change.serial, change.id}).exec();
}

void registerSerialUpgradeSteps() {
    registerStepCode(8, &SerialUnits::tellStoredSerialsApart);
    // Step 8 left serials with a Unicode blank or a mark at an edge untrimmed; the same rewrite again.
    registerStepCode(9, &SerialUnits::tellStoredSerialsApart);
}

}  // namespace tirvex
