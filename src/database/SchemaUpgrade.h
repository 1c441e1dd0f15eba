#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "database/Database.h"
#include "database/SchemaVersion.h"

namespace tirvex {

// One numbered step: takes a database from version `version - 1` to `version`. Its SQL comes from
// db/upgrades/NNNN.sql; `code` (rarely set) runs after the SQL, in the same transaction.
struct SchemaStep {
    int version = 0;
    QString sql;
    std::function<void(Database&)> code;
};

// The steps built into the program, from version 2 up to kSchemaVersion.
const std::vector<SchemaStep>& schemaSteps();

// A database this program cannot bring up to date: a newer or an unknown version, or a step that
// failed (`step` is its number; 0 when no step ran). The text is for the shop's staff.
class SchemaUpgradeError : public DbError {
public:
    SchemaUpgradeError(const QString& message, int step);
    int step() const { return step_; }

private:
    int step_;
};

// Arabic refusal of a database of `version`, which this program (reading `known`) cannot upgrade.
QString schemaRefusalText(int version, int known = kSchemaVersion);

// Called after each step that committed, with the steps done and the steps to do in all.
using SchemaProgress = std::function<void(int done, int total)>;

// The code a step needs beyond its SQL, given by the module that owns the rows it rewrites (the serial
// register's serials at step 8), before any upgrade runs; an upgrade reaching a step whose code was not
// given stops there, changing nothing of that step.
void registerStepCode(int version, std::function<void(Database&)> code);

// Brings `db` from its `user_version` up to the last of `steps`, each step in one transaction that
// also sets `user_version`; a failed step rolls back and leaves the database at the version before
// it, with the steps before it kept. Throws SchemaUpgradeError. Returns the number of steps run.
int upgradeSchema(Database& db, const std::vector<SchemaStep>& steps = schemaSteps(),
                  const SchemaProgress& progress = {});

}  // namespace tirvex
