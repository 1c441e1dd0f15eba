// The serial register's passes over all its units: the rewrite of its stored serials when an older
// shop is brought up to date, and the period close.
#include <QHash>
#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

#include "database/Database.h"
#include "database/SchemaUpgrade.h"
#include "documents/SerialMoveKinds.h"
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

// Visible ASCII alone: no blank, mark or control character for a trim to drop, no letter whose case
// folds beyond ASCII.
bool isPlain(QStringView serial) {
    return std::all_of(serial.begin(), serial.end(), [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7f; });
}

// A plain serial's bytes hashed as foldedHash hashes its text, without making the text.
quint64 plainFoldedHash(QByteArrayView bytes) {
    quint64 h = 14695981039346656037ull;
    for (const char c : bytes) h = (h ^ quint64(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c)) * 1099511628211ull;
    return h;
}

bool isPlain(QByteArrayView bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c > 0x20 && c < 0x7f; });
}

// How a step reads a stored serial: the text the unit keeps.
using ReadRule = QString (*)(const QString&);

// Which units a step reads. The first telling apart reads every serial and also parts the twins an
// older program left as they stood. A later step reads only the serials with something beyond visible
// ASCII, the only ones a trim or a mark can change; a plain serial is looked up by the index when one
// it changes may meet it.
enum class Reach { EverySerial, BeyondPlain };

class StoredSerialStep {
public:
    StoredSerialStep(Database& db, ReadRule read, Reach reach)
        : db_(db), read_(read), reach_(reach), storedOf_(db.query(QStringLiteral("SELECT serial FROM Serial_Table WHERE id = ?"))),
          plainHeld_(db.query(QStringLiteral("SELECT 1 FROM Serial_Table WHERE serial = ? LIMIT 1"))) {}

    void run() {
        // The units the step changes, in id order; each is weighed once the units it leaves as they
        // stand are all held, so a unit whose text stays keeps it beside a changed twin.
        std::vector<Change> changed;
        {
            // A leading byte order mark is dropped by the text's reading; the engine tells it.
            Query q = db_.query(reach_ == Reach::EverySerial
                                    ? QStringLiteral("SELECT id, serial, unicode(serial) = 65279 FROM Serial_Table "
                                                     "WHERE serial <> '' ORDER BY id")
                                    : QStringLiteral("SELECT id, serial, unicode(serial) = 65279 FROM Serial_Table "
                                                     "WHERE serial GLOB '*[^!-~]*' ORDER BY id"));
            while (q.next()) {
                const qint64 id = q.toInt(0);
                // Most serials are plain and the first of their kind: held by their bytes alone.
                if (const QByteArrayView bytes = q.textView(1); isPlain(bytes) && besideHashes_.isEmpty())
                    if (firstOf_.try_emplace(plainFoldedHash(bytes), id).second) continue;
                const QString stored = q.toInt(2) != 0 ? QChar(0xFEFF) + q.toText(1) : q.toText(1);
                QString kept = read_(stored);
                if (kept != stored)
                    changed.push_back({id, std::move(kept)});
                else if (reach_ == Reach::EverySerial && holds(kept))
                    twins_.push_back({id, std::move(kept)});
                else
                    hold(kept, id);
            }
        }
        for (Change& change : changed) {
            if (change.serial.isEmpty()) {
                changes_.push_back(std::move(change));
            } else if (holds(change.serial)) {
                twins_.push_back(std::move(change));
            } else {
                hold(change.serial, change.id);
                changes_.push_back(std::move(change));
            }
        }
        markTwins();
        Query update = db_.query(QStringLiteral("UPDATE Serial_Table SET serial = ? WHERE id = ?"));
        for (const Change& change : changes_) update.bindAll({change.serial, change.id}).exec();
    }

private:
    struct Change {
        qint64 id;
        QString serial;
    };

    // Whether a unit holds the serial as the step leaves it, letter case ignored.
    bool holds(const QString& kept) {
        const QString key = kept.toCaseFolded();
        if (besideHashes_.contains(key)) return true;
        if (const auto first = firstOf_.find(foldedHash(kept)); first != firstOf_.end()) {
            storedOf_.bindAll({first->second});
            if (storedOf_.next() && read_(storedOf_.toText(0)).toCaseFolded() == key) return true;
        }
        return plainHolds(key);
    }

    // A plain serial the step does not read, found by the index (its case folded as the engine folds it).
    bool plainHolds(const QString& folded) {
        if (reach_ == Reach::EverySerial || !isPlain(folded)) return false;
        plainHeld_.bindAll({folded});
        return plainHeld_.next();
    }

    // The first unit of each serial held, by the hash of its folded serial (a million units need no
    // copy of each); serials whose hashes meet by chance are kept whole beside.
    void hold(const QString& kept, qint64 id) {
        if (!firstOf_.try_emplace(foldedHash(kept), id).second) besideHashes_.insert(kept.toCaseFolded(), id);
    }

    // Each twin, oldest first, keeps its serial with the next mark no serial holds.
    void markTwins() {
        std::sort(twins_.begin(), twins_.end(), [](const Change& a, const Change& b) { return a.id < b.id; });
        QHash<QString, int> nextNumber;
        for (const Change& twin : twins_) {
            const QString key = twin.serial.toCaseFolded();
            for (int number = nextNumber.value(key, 2);; ++number) {
                const QString marked = MarkedSerial(twin.serial, number);
                // A hash met by chance only passes a number over.
                if (firstOf_.count(foldedHash(marked)) || besideHashes_.contains(marked.toCaseFolded()) ||
                    plainHolds(marked.toCaseFolded()))
                    continue;
                hold(marked, twin.id);
                nextNumber.insert(key, number + 1);
                changes_.push_back({twin.id, marked});
                break;
            }
        }
    }

    Database& db_;
    ReadRule read_;
    Reach reach_;
    Query storedOf_;
    Query plainHeld_;
    std::unordered_map<quint64, qint64> firstOf_;
    QHash<QString, qint64> besideHashes_;
    std::vector<Change> twins_;
    std::vector<Change> changes_;
};

// The serial a unit keeps: trimmed as every serial is read, its other characters kept, also where the
// register would refuse it typed anew (a line break inside, overlong), so the stores find it.
QString keptSerial(const QString& stored) { return TrimmedSerial(stored); }

}  // namespace

void SerialUnits::tellStoredSerialsApart(Database& db) { StoredSerialStep(db, &keptSerial, Reach::EverySerial).run(); }

void registerSerialUpgradeSteps() {
    registerStepCode(8, &SerialUnits::tellStoredSerialsApart);
    // Step 8 left serials with a Unicode blank or a mark at an edge untrimmed; the same trim again.
    registerStepCode(9, [](Database& db) { StoredSerialStep(db, &keptSerial, Reach::BeyondPlain).run(); });
    // The marks inside a stored serial go as they go from a typed one, so the unit answers to the text
    // the shop sees.
    registerStepCode(10, [](Database& db) { StoredSerialStep(db, &TypedSerialText, Reach::BeyondPlain).run(); });
}

void SerialUnits::closePeriod(Database& db) {
    // Units still in stock stay known, so that they can be sold next period; their links to the
    // emptied documents go (a transfer's link stays, transfers are kept), and so do those documents' moves.
    db.exec(QStringLiteral("DELETE FROM Serial_Moves WHERE DocKind <> ? OR unit_id IN (SELECT id FROM Serial_Table "
                           "WHERE COALESCE(PicStatus, 0) <> 0)"),
            {SerialMoveKinds::storedKind(SerialDocument::Transfer)});
    db.exec(QStringLiteral("DELETE FROM Serial_Table WHERE COALESCE(PicStatus, 0) <> 0"));
    db.exec(QStringLiteral("UPDATE Serial_Table SET Comp_in_id = NULL, cmp_index = NULL, Sell_id = NULL, "
                           "ReBuyid = NULL, ReSellid = NULL"));
}

}  // namespace tirvex
