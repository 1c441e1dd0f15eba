#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "core/Forms.h"
#include "core/Startup.h"
#include "core/Session.h"
#include "documents/SerialUnits.h"

namespace tirvex::bench {

// The console's report, remembering whether any run ended in an error.
class WatchingReporter : public benchmark::ConsoleReporter {
public:
    bool failed = false;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.error_occurred) failed = true;
        ConsoleReporter::ReportRuns(runs);
    }
};

// Sets the library's flags as a command line would (it keeps the program's name as given).
inline void setBenchmarkFlags(char* program, std::initializer_list<std::string> flags) {
    std::vector<std::string> words(flags);
    std::vector<char*> argv{program};
    for (std::string& w : words) argv.push_back(w.data());
    int argc = int(argv.size());
    benchmark::Initialize(&argc, argv.data());
}

// Of each family the filter names, the benchmarks at its first size (the families list their smallest
// size first, with its variants beside it), as one filter that names those alone.
inline std::string smallestOfEachFamily(char* program, const std::string& filter) {
    std::ostringstream names;
    benchmark::ConsoleReporter lister;
    lister.SetOutputStream(&names);
    lister.SetErrorStream(&names);
    setBenchmarkFlags(program, {"--benchmark_list_tests=true"});
    benchmark::RunSpecifiedBenchmarks(&lister, filter);
    setBenchmarkFlags(program, {"--benchmark_list_tests=false"});
    QStringList firstSizes, chosen;
    for (const QString& name : QString::fromStdString(names.str()).split(u'\n', Qt::SkipEmptyParts)) {
        const QString family = name.section(u'/', 0, 0), size = name.section(u'/', 0, 1);
        const auto first = std::find_if(firstSizes.cbegin(), firstSizes.cend(),
                                        [&](const QString& s) { return s.section(u'/', 0, 0) == family; });
        if (first == firstSizes.cend()) firstSizes << size;
        else if (*first != size) continue;
        QString escaped;
        for (QChar c : name) {
            if (QStringLiteral(".^$|()[]{}*+?\\").contains(c)) escaped += u'\\';
            escaped += c;
        }
        chosen << escaped;
    }
    return chosen.isEmpty() ? std::string() : "^(" + chosen.join(u'|').toStdString() + ")$";
}

// The main of a benchmark program: runs the benchmarks the command line names inside a QApplication
// on the offscreen platform (unless QT_QPA_PLATFORM names another), then unloads the forms and
// closes the connection they leave, while the application still stands. With TIRVEX_BENCH_ONCE set,
// as the test run sets it, each benchmark runs once at its smallest size, so a benchmark that no
// longer works fails there. Exits with 1 when a run reported an error.
inline int runBenchmarks(int argc, char** argv) {
    // The allocator as the program sets it.
    keepFreedMemory();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // As the program wires them: an upgrade a benchmark runs brings its code steps.
    registerSerialUpgradeSteps();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    WatchingReporter reporter;
    size_t ran = 0;
    if (qEnvironmentVariableIsSet("TIRVEX_BENCH_ONCE")) {
        const std::string once = smallestOfEachFamily(argv[0], benchmark::GetBenchmarkFilter());
        setBenchmarkFlags(argv[0], {"--benchmark_min_time=0"});
        if (!once.empty()) ran = benchmark::RunSpecifiedBenchmarks(&reporter, once);
    } else {
        ran = benchmark::RunSpecifiedBenchmarks(&reporter);
    }
    benchmark::Shutdown();
    forms().unloadBusinessForms();
    session().DbConnection.reset();
    return reporter.failed || ran == 0 ? 1 : 0;
}

}  // namespace tirvex::bench
