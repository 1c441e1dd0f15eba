#pragma once

namespace tirvex {

// The program's start: the start-up steps, the main window, the login over it, the event loop.
int runProgram(int argc, char** argv);

}  // namespace tirvex
