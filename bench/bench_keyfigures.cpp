// The main window's ticker and reminders on a large shop: the ten key figures (computed afresh
// at every click), the page write, the one-second alert poll and the 65-second reorder check.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchMain.h"
#include "ShopGenerator.h"
#include "database/Database.h"
#include "core/Platform.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "mainwindow/AlertSchedule.h"
#include "mainwindow/TickerPage.h"
#include "parties/KeyFigures.h"

using namespace tirvex;

namespace {

struct Shop {
    QTemporaryDir dir;
    QTemporaryDir tmp;
    Shop() {
        bench::makeShopFolder(dir.path(), bench::ShopSize{});
        session().DbConnection = Database::open(databasePath(), databaseKey().value());
        Database& d = db();
        Transaction t(d);
        // Branch stock for every other product in two stores, one of them the damaged goods.
        d.exec(QStringLiteral("INSERT INTO Branches (Name) VALUES ('فرع')"));
        const qint64 branch = d.lastInsertId();
        const qint64 damaged = d.scalar(QStringLiteral("SELECT id FROM Branches WHERE Name = ?"),
                                        {kDamagedGoodsStore}).toLongLong();
        d.exec(QStringLiteral("INSERT INTO SProducts (Product, BranchID, Available) "
                              "SELECT id, ?, 3 FROM Products WHERE id % 2 = 0"), {branch});
        d.exec(QStringLiteral("INSERT INTO SProducts (Product, BranchID, Available) "
                              "SELECT id, ?, 1 FROM Products WHERE id % 2 = 0"), {damaged});
        Query cheque = d.query(QStringLiteral("INSERT INTO IncomeCheck (CheckNo, Amount, Cleared) VALUES (?, ?, ?)"));
        for (int i = 0; i < 3000; ++i) cheque.bindAll({QString::number(i), 100 + i, i % 3 == 0 ? 1 : 0}).exec();
        d.exec(QStringLiteral("INSERT INTO AlertMSG (id, Alert_MSG, Alert_Show, Alert_Date, Alert_Time) "
                              "VALUES (1, 'x', 1, '2020-01-01', '08:00:00')"));
        t.commit();
        qputenv("TMP", tmp.path().toLocal8Bit());
        SetKeyFiguresSource(&ReadKeyFiguresNow);
    }
};

Shop& shop() {
    static Shop s;
    return s;
}

void BM_ReadKeyFigures(benchmark::State& state) {
    shop();
    for (auto _ : state) benchmark::DoNotOptimize(ReadKeyFiguresNow());
}
BENCHMARK(BM_ReadKeyFigures)->Unit(benchmark::kMillisecond);

// The click on the picture: the empty page, then the figures written and shown.
void BM_KeyFiguresPage(benchmark::State& state) {
    shop();
    TickerStrip strip;
    for (auto _ : state) {
        TickerClearInfoMsg(&strip);
        TickerUpdateInfoMsg(&strip);
    }
}
BENCHMARK(BM_KeyFiguresPage)->Unit(benchmark::kMillisecond);

void BM_AlertPoll(benchmark::State& state) {
    shop();
    for (auto _ : state) benchmark::DoNotOptimize(AlertSchedule::PollDecision(QDateTime::currentDateTime()));
}
BENCHMARK(BM_AlertPoll)->Unit(benchmark::kMicrosecond);

void BM_ReorderCheck(benchmark::State& state) {
    shop();
    db().exec(QStringLiteral("UPDATE Products SET OrderLimit = NULL"));  // nothing due: the whole table is read
    for (auto _ : state) benchmark::DoNotOptimize(AlertSchedule::ReorderDue());
}
BENCHMARK(BM_ReorderCheck)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    Platform::install(std::make_unique<bench::QuietPlatform>());
    return bench::runBenchmarks(argc, argv);
}
