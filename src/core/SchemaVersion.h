#pragma once

namespace tirvex {

// The schema version this program reads and the installer writes: the highest step of
// db/upgrades, counted by the build.
extern const int kSchemaVersion;

}  // namespace tirvex
