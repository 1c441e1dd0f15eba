#pragma once

// The shop a benchmark runs on: one per set of sizes, made on first use, and made the program's own
// only when another was in use, so a benchmark's set-up costs nothing after its first size.

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>

#include "ShopGenerator.h"
#include "database/Database.h"
#include "core/Forms.h"
#include "core/Platform.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"

namespace tirvex::bench {

// Closes every business window and lets the events their closing posted run, as the event loop
// would between two openings, so they do not pile up over a benchmark's iterations.
inline void closeBusinessForms() {
    forms().unloadBusinessForms();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Takes away the copies the start makes of the shop's file: they are as large as the shop, so one
// at a time stands on the disk.
inline void removeStartupCopies() {
    QDir help(helpFolder());
    for (const QString& name : help.entryList({QStringLiteral("Backup*.htm")}, QDir::Files)) help.remove(name);
}

// The window of that type shown once, and kept open over the rounds that use it.
template <class Form>
Form& shownForm() {
    Form& f = forms().form<Form>();
    if (!f.isVisible()) {
        forms().show<Form>(ShowMode::Window);
        QCoreApplication::processEvents();
    }
    return f;
}

// Closes the last shop's windows and opens this one's file as the program's connection, signed in
// as the administrator, with the quiet platform answering.
inline void openShop(const QString& path, const QString& key) {
    forms().unloadBusinessForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    session().DbConnection = Database::open(path, key);
    session().CurrentStaffId = 1;
    Platform::install(std::make_unique<QuietPlatform>());
}

// Shop is made from the sizes and has the file's path and key.
template <class Shop, class... Sizes>
Shop& useShopOf(Sizes... sizes) {
    using Key = std::tuple<Sizes...>;
    static std::map<Key, std::unique_ptr<Shop>> shops;
    static std::optional<Key> current;
    const Key wanted{sizes...};
    auto& shop = shops[wanted];
    if (!shop) shop = std::make_unique<Shop>(sizes...);
    if (current != wanted) {
        openShop(shop->path, shop->key);
        current = wanted;
    }
    return *shop;
}

// For shops that keep their own connection while another is in use: parks the last shop's
// connection (none the first time) and takes up this one's, with its program folder, signed in as
// the administrator.
template <class Shop>
void takeUpShop(Shop* last, Shop& next) {
    forms().unloadBusinessForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (last) last->idle = std::move(session().DbConnection);
    setProgramFolder(next.dir.path());
    session().DbConnection = std::move(next.idle);
    session().CurrentStaffId = 1;
}

// A shop's folder with its file of these sizes, and the file's path and key.
struct ShopFile {
    QTemporaryDir dir;
    QString path, key;
    explicit ShopFile(const ShopSize& size) : path(makeShopFolder(dir.path(), size)), key(databaseKey().value()) {}
};

// The sizes of a shop of parties and products only, without documents or vouchers: for the
// benchmarks that write their own books.
inline ShopSize booksOnly(int customers, int products) {
    ShopSize size;
    size.products = products;
    size.customers = customers;
    size.salesInvoices = 0;
    size.purchases = 0;
    size.receipts = 0;
    return size;
}

// A shop that keeps its own connection while another shop is the session's.
struct KeptShop {
    QTemporaryDir dir;
    QString path, key;
    std::unique_ptr<Database> idle;
    // Makes the shop's file of these sizes and opens it.
    Database& make(const ShopSize& size) {
        path = makeShopFolder(dir.path(), size);
        key = databaseKey().value();
        idle = Database::open(path, key);
        return *idle;
    }
};

// The kept shop of that key: filled by `make` on first use, and taken up when another was in use,
// after `beforeTakeUp`.
template <class Shop, class Key>
Shop& keptShopOf(const Key& key, const std::function<void(Shop&)>& make,
                 const std::function<void()>& beforeTakeUp = {}) {
    static std::map<Key, std::unique_ptr<Shop>> shops;
    static std::optional<Key> current;
    auto& slot = shops[key];
    if (!slot) {
        slot = std::make_unique<Shop>();
        make(*slot);
    }
    if (current != key) {
        if (beforeTakeUp) beforeTakeUp();
        takeUpShop(current ? shops[*current].get() : nullptr, *slot);
        current = key;
    }
    return *slot;
}

}  // namespace tirvex::bench
