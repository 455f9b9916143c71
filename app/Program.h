#pragma once

namespace Quorvel::BrightmereApp {

// The window process's entry: one window per session, started or handed the
// activation of the command line.
class Program {
public:
    // Exit status: 0 also when the activation went to the running window.
    static int Main(int argc, char** argv);
};

} // namespace Quorvel::BrightmereApp
