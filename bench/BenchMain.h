#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

#include "core/Forms.h"
#include "core/Session.h"

namespace tirvex::bench {

// The main of a benchmark program: runs the benchmarks the command line names inside a QApplication
// on the offscreen platform (unless QT_QPA_PLATFORM names another), then unloads the forms and
// closes the connection they leave, while the application still stands.
inline int runBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    forms().unloadBusinessForms();
    session().DbConnection.reset();
    return 0;
}

}  // namespace tirvex::bench
