/*
 * Turns stop signals into a count that the handler raises and normal code polls through
 * StopRequested().
 */
#include "app/StopSignal.h"

#include <atomic>
#include <csignal>

namespace app {

namespace {

std::atomic<int> g_stopSignals{0};
static_assert(std::atomic<int>::is_always_lock_free, "touched from a signal handler");

void OnStopSignal(int signal) {
  // fetch_add gives the count before this signal: 0 for the first, which is only recorded, 1 for
  // the second, which goes on.
  if (g_stopSignals.fetch_add(1) == 0) return;
  // Both are async-signal-safe.
  std::signal(signal, SIG_DFL);
  // The signal stays blocked while its handler runs, so the default action takes effect on return.
  std::raise(signal);
}

}  // namespace

void InstallStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool StopRequested() {
  return g_stopSignals.load() > 0;
}

}  // namespace app
