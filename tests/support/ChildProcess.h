#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <map>
#include <optional>
#include <set>

namespace tirvex::test {

// A crash test starts its own program again as the child that does the work, with a switch and
// two values: the program folder and a seed or a mode.
struct ChildCall {
    QString folder;
    QString value;
};
// The call when this program was started as the child of `role`, else none.
std::optional<ChildCall> childCall(int argc, char** argv, const char* role = "--burst");

// In the child: the shop of `folder` opened as the program opens it.
void openChildShop(const QString& folder);

// One run of the child: this test program started with `arguments`; once its output first holds
// `armWord` it is killed (SIGKILL) after a random wait below `killWindowMs`.
struct ChildRun {
    QStringList arguments;
    int killWindowMs = 60;
    QByteArray armWord = "saved";
    std::optional<QProcessEnvironment> environment;
};

// Runs the child until it is killed; `out` gets all it printed. Fails the running test when the
// child does not start, does not end within a minute, or ends by itself (its error output shown).
void runChildUntilKilled(const ChildRun& run, QRandomGenerator& random, QByteArray& out);

// A power cut during a run of the child on the shop of the program folder: the child runs with the
// preloaded library `shim`, which keeps each database file as of its last sync, from the files as
// they stand now; after the kill `comeBack` puts on the disk only what was synced, as the next start
// finds it. Fails the running test where a file cannot be kept or put back.
class PowerCut {
public:
    PowerCut(ChildRun& run, const QString& shim);
    void comeBack();

private:
    QTemporaryDir kept_;
    QString help_;
};

// runChildUntilKilled, where `powerCutShim` (the library's path) names one, with the power cut at the
// kill: the next start finds only what the child synced.
void runChildThroughCut(ChildRun run, QRandomGenerator& random, QByteArray& out, const std::optional<QString>& powerCutShim);

// The saves a burst printed, a line "saved <id> <lines>" or "edited <id> <lines>" each: a document's
// lines as of its last report go into `reported`. The burst's newest document goes into `unsure`:
// the kill may have come after an edit of it was stored but before it was reported.
void noteReportedSaves(const QByteArray& out, std::map<qint64, qint64>& reported, std::set<qint64>& unsure);

// After the next start: every save reported done is among `found`, with the lines of its last
// report (counted by `countLines`, its id bound) unless it is unsure. Fails the running test else.
void checkReportedSaves(const std::map<qint64, qint64>& reported, const std::set<qint64>& unsure,
                        const std::set<qint64>& found, const QString& countLines);

}  // namespace tirvex::test
