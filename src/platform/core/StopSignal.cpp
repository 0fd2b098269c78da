/*
 * Turns stop signals into one process-wide flag for polling.
 */
#include "platform/core/StopSignal.h"

#include <csignal>

namespace platform {

namespace {

volatile std::sig_atomic_t g_requested = 0;

extern "C" void OnStopSignal(int signal) {
    g_requested = 1;
    std::signal(signal, SIG_DFL);
}

}  // namespace

void StopSignal::Install() {
    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGINT, OnStopSignal);
}

bool StopSignal::Requested() { return g_requested != 0; }

void StopSignal::Request() { g_requested = 1; }

// Leaves signal handling as it is: after a caught signal, Install must run again to catch that
// kind.
void StopSignal::Clear() { g_requested = 0; }

}  // namespace platform
