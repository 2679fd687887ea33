#include "platform/core/interruption.hpp"

#include <csignal>

namespace rb {

namespace {

volatile std::sig_atomic_t caught = 0;

void NoteSignal(int signal) { caught = signal; }

}  // namespace

void Interruption::Install() {
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    // Calls under way go on: a write is finished, not failed.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int Interruption::Signal() { return caught; }

int Interruption::ExitStatus() { return 128 + caught; }

}  // namespace rb
