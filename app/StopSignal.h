#pragma once

namespace app {

// SIGINT and SIGTERM ask the game to stop: the frame loop ends at the next frame and the quit step runs,
// as for any normal end. Installed first thing in main, so that a signal during start-up is never lost
// (before any scene exists the run just ends, with nothing to store). A second signal ends the process at
// once, for a quit step that does not finish.
void InstallStopSignals();
bool StopRequested();

}  // namespace app
