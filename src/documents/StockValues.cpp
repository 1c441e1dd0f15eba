#include "documents/StockValues.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>
#include <sys/stat.h>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "database/ConnectionsBeside.h"
#include "database/Database.h"
#include "core/Guarded.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"

Q_LOGGING_CATEGORY(lcStockValues, "tirvex.documents.stockvalues")

namespace tirvex {

StockWorth SumStockWorth(Query& q) {
    StockWorth worth;
    while (q.next()) {
        // A NULL column reads as 0.
        const double available = q.toDouble(0), buying = q.toDouble(1), selling = q.toDouble(2),
                     discount = q.toDouble(3);
        worth.buying += Currency::fromDouble(available * buying);
        worth.selling += Currency::fromDouble(available * (selling - discount));
    }
    return worth;
}

StockWorth ReadHallStockValues(Database& db) {
    Query q = db.query(QStringLiteral(
        "SELECT Available, Buying_Value, Selling_Value, ReAmount FROM Products WHERE schk = 0"));
    return SumStockWorth(q);
}

namespace {

using Show = std::function<void(const StockWorth&)>;

struct Request {
    QString path, key;
    QPointer<QObject> receiver;
    Show show;
};

// Hands the values over on the interface's thread; without them, reads them there.
void deliver(Request request, std::optional<StockWorth> values) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [request = std::move(request), values] {
            if (!request.receiver) return;
            // Read here only on the file the request was for.
            if (!values && (!session().DbConnection || session().DbConnection->path() != request.path)) return;
            guarded([&] { request.show(values ? *values : ReadHallStockValues(db())); });
        },
        Qt::QueuedConnection);
}

// One worker thread of its own, reading once for every request waiting on the same file. Its
// connection is opened on the worker and kept for the next rounds, so a read costs neither the key's
// derivation nor a cold page cache; it closes before any other connection to its file closes, and is
// opened afresh when the file under the path was replaced.
// The thread is joined when the application object goes, before the process's exit handlers run: a
// pooled thread is never joined, and one still ending while the exit handlers free the cipher
// library's per-thread state freed it twice.
class BesideReader {
public:
    static BesideReader& instance() {
        static BesideReader reader;
        return reader;
    }

    void request(Request r) {
        const std::lock_guard lock(mutex_);
        waiting_.push_back(std::move(r));
        if (!worker_.joinable()) {
            stopping_ = false;
            worker_ = std::thread([this] { run(); });
        }
        wake_.notify_one();
    }

    // Ends the worker and waits until its thread is gone, with whatever it left on the thread, then
    // closes the kept connection; the requests still waiting are dropped. The next request starts a
    // worker again.
    void stop() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
            waiting_.clear();
        }
        wake_.notify_one();
        if (worker_.joinable()) worker_.join();
        const std::lock_guard lock(connectionMutex_);
        own_.reset();
    }

private:
    BesideReader() {
        setCloseBeside([this](const QString& path) { close(path); });
        qAddPostRoutine([] { BesideReader::instance().stop(); });
    }
    ~BesideReader() {
        stop();
        setCloseBeside({});
    }

    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
            if (stopping_) return;
            std::vector<Request> round;
            round.swap(waiting_);
            lock.unlock();
            while (!round.empty()) {
                const QString path = round.front().path, key = round.front().key;
                const std::optional<StockWorth> values = read(path, key);
                std::vector<Request> later;
                for (Request& r : round) {
                    if (r.path == path && r.key == key) deliver(std::move(r), values);
                    else later.push_back(std::move(r));
                }
                round.swap(later);
            }
            lock.lock();
        }
    }

    // The file's identity on the disk: a restore puts another file under the same path.
    static std::optional<std::pair<dev_t, ino_t>> fileOf(const QString& path) {
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) != 0) return std::nullopt;
        return std::make_pair(info.st_dev, info.st_ino);
    }

    std::optional<StockWorth> read(const QString& path, const QString& key) {
        const std::lock_guard lock(connectionMutex_);
        try {
            const auto file = fileOf(path);
            if (own_ && (ownPath_ != path || ownKey_ != key || !file || ownFile_ != *file)) own_.reset();
            if (!own_) {
                own_ = Database::open(path, key);
                ownPath_ = path;
                ownKey_ = key;
                ownFile_ = file.value_or(std::pair<dev_t, ino_t>{});
            }
            return ReadHallStockValues(*own_);
        } catch (const DbError& e) {
            qCWarning(lcStockValues) << "reading the stock values beside failed:" << e.message();
            own_.reset();
            return std::nullopt;
        }
    }

    // Waits for a read running on that file to end. The kept connection's own closing, or a failed
    // opening, finds `own_` already empty.
    void close(const QString& path) {
        const std::lock_guard lock(connectionMutex_);
        if (own_ && ownPath_ == path) own_.reset();
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Request> waiting_;
    bool stopping_ = false;
    std::thread worker_;

    // Recursive: a connection that fails while it opens closes on the worker, inside the read.
    std::recursive_mutex connectionMutex_;
    std::unique_ptr<Database> own_;
    QString ownPath_, ownKey_;
    std::pair<dev_t, ino_t> ownFile_{};
};

}  // namespace

void ReadHallStockValuesBeside(QObject* receiver, std::function<void(const StockWorth&)> show) {
    Request r{db().path(), databaseKey().value_or(QString()), receiver, std::move(show)};
    if (r.path.isEmpty() || r.key.isEmpty()) {
        // No file of its own to open (a plain or unnamed database): read here, after the events waiting.
        QTimer::singleShot(0, receiver, [r = std::move(r)] { guarded([&] { r.show(ReadHallStockValues(db())); }); });
        return;
    }
    BesideReader::instance().request(std::move(r));
}

}  // namespace tirvex
