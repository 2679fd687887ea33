#pragma once

namespace rb {

// SIGINT and SIGTERM as a request to stop, for a run without a window: once installed, either
// signal only notes itself, and the run ends between two frames, so no file is cut off in the
// middle of a write. The window's event loop has its own handling of both.
class Interruption {
public:
    // Takes over SIGINT and SIGTERM for the rest of the process.
    static void Install();
    // The signal that asked the run to stop, or 0.
    static int Signal();
    // The status a shell expects of a program that a signal stopped: 128 + the signal (130 for
    // SIGINT, 143 for SIGTERM).
    static int ExitStatus();
};

}  // namespace rb
