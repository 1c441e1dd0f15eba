#pragma once

#include <QString>
#include <vector>

#include "repairs/RepairStore.h"

namespace tirvex {

class Database;

enum class MasterDelete { Deleted, UsedByCards };

// The device types and their models; every write in one transaction. A type or model that a card
// names stays, so that the card still prints its device.
class DeviceStore {
public:
    explicit DeviceStore(Database& db) : db_(db) {}

    // In order of creation.
    std::vector<NamedRow> types();
    std::vector<NamedRow> models(qint64 deviceType);

    void addType(const QString& name);
    void renameType(qint64 id, const QString& name);
    MasterDelete removeType(qint64 id);

    void addModel(const QString& name, qint64 deviceType);
    void updateModel(qint64 id, const QString& name, qint64 deviceType);
    MasterDelete removeModel(qint64 id);

private:
    Database& db_;
};

}  // namespace tirvex
