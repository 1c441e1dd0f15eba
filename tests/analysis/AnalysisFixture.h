#pragma once

// What every analysis test stands on: a fresh shop folder, the scripted platform on a set day, and
// previews written to a PDF of its own.

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "TestFolder.h"
#include "TestForms.h"
#include "TestPlatform.h"

namespace tirvex::test {

struct AnalysisShop {
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    TestPlatform* tp = nullptr;
    QTemporaryDir out;

    void openShop(const QDate& today) {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        tp->clock = QDateTime(today, QTime(10, 0));
        tp->previewPdf = out.filePath(QStringLiteral("report.pdf"));
        QFile::remove(tp->previewPdf);
    }
    void closeShop() {
        unloadAllForms();
        platform.reset();
        folder.reset();
    }
};

}  // namespace tirvex::test
