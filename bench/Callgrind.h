#pragma once

// The timed part of a case, told to callgrind: under `valgrind --tool=callgrind --collect-atstart=no`
// only what a Measured stands over is counted, so ours and the bare engine's instructions compare
// without the set-up; outside valgrind it costs a few instructions.

#include <valgrind/callgrind.h>

namespace tirvex::bench {

struct Measured {
    Measured() { CALLGRIND_TOGGLE_COLLECT; }
    ~Measured() { CALLGRIND_TOGGLE_COLLECT; }
    Measured(const Measured&) = delete;
    Measured& operator=(const Measured&) = delete;
};

}  // namespace tirvex::bench
