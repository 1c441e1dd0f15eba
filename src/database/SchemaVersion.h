#pragma once

namespace tirvex {

// The schema version this program reads and the installer writes. A change of db/schema.sql raises
// it and adds db/upgrades/NNNN.sql for the new number; the build refuses a version that is not the
// highest step there.
inline constexpr int kSchemaVersion = 13;

}  // namespace tirvex
