#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/save/SaveStore.h"
#include "game/flow/SaveOrLoadManager.h"
#include "tests/support/TempDataDir.h"

namespace {

using namespace std::chrono_literals;

// The game, headless for a minute, in its own data directory; its output goes to /dev/null.
pid_t StartGame(const std::filesystem::path& dataDir) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::execl(KNOTSHOT_BINARY, KNOTSHOT_BINARY, "--headless", "--seconds", "60", "--mute", "--data-dir",
            dataDir.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

// Whether the process has a handler for the signal yet (the "SigCgt" mask of /proc/PID/status).
bool Catches(pid_t pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
  return false;
}

void WaitUntil(const std::function<bool()>& ready) {
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (!ready() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
  ASSERT_TRUE(ready()) << "gave up waiting";
}

// How the process ended: its exit code, or -signal when a signal killed it.
int End(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

}  // namespace

TEST(StopSignal, FromTheFirstInstantOfMainEveryStopEndsTheGameCleanly) {
  // From the moment the handlers are in place (first thing in main, some 40 ms after the start in the
  // sanitized build), then at fixed times of the start-up, while the levels load (they once came only
  // after the levels, some 1.2 s in, and a signal before them killed the game).
  struct When {
    bool fromTheHandlers;  // else from the start of the process
    std::chrono::milliseconds after;
  } whens[] = {{true, 0ms}, {true, 20ms}, {false, 300ms}, {false, 700ms}};
  for (int signal : {SIGTERM, SIGINT}) {
    for (const When& when : whens) {
      SCOPED_TRACE(std::to_string(signal) +
                   (when.fromTheHandlers ? " after the handlers" : " after the start") + " + " +
                   std::to_string(when.after.count()) + " ms");
      testsupport::TempDataDir data;
      const pid_t game = StartGame(data.Path());
      if (when.fromTheHandlers) WaitUntil([&] { return Catches(game, signal); });
      std::this_thread::sleep_for(when.after);
      ::kill(game, signal);
      EXPECT_EQ(End(game), 0);
      // Whatever was stored is a whole, readable profile.
      testing::internal::CaptureStderr();
      engine::SaveStore profile(data.ProfilePath());
      EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
  }
}

TEST(StopSignal, AStopDuringPlayRunsTheQuitStep) {
  testsupport::TempDataDir data;
  const std::string levelKey = game::SaveOrLoadManager::Key(game::SaveOrLoadManager::LevelTag);
  const pid_t game = StartGame(data.Path());
  // The level's start stores the first coins: the level is running.
  WaitUntil([&] { return std::filesystem::exists(data.ProfilePath()); });
  EXPECT_FALSE(engine::SaveStore(data.ProfilePath()).HasKey(levelKey));
  ::kill(game, SIGTERM);
  EXPECT_EQ(End(game), 0);
  EXPECT_EQ(engine::SaveStore(data.ProfilePath()).LoadInt(levelKey), 1) << "the quit step stored the level";
}
