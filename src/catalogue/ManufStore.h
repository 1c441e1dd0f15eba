#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "catalogue/ProductStore.h"

namespace tirvex {

class Database;

// The manufacturers: list, add (a name is refused when it exists in any letter case), change
// and delete. Products that point to a row are never looked at.
class ManufStore {
public:
    explicit ManufStore(Database& db) : db_(db) {}

    std::vector<ListEntry> listed();
    std::optional<QString> name(qint64 id);
    bool exists(const QString& name);
    qint64 add(const QString& name);
    void rename(qint64 id, const QString& name);
    void remove(qint64 id);

private:
    Database& db_;
};

}  // namespace tirvex
