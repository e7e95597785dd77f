/*
 * Checks that the config object starts analytics and a single dependency check, and that a failed
 * check is logged without holding analytics up. The check runs on its own thread, so tests step
 * frames with short sleeps until its result is there. Events sent through the facade are then
 * looked for in the log file.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/services/AnalyticsSink.h"
#include "engine/services/AppServices.h"
#include "game/services/KX_AnalyticsEvents.h"
#include "game/services/KX_AppConfigInit.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDataDir.h"

using namespace engine;
using game::KX_AnalyticsEvents;

namespace {
class Services : public testsupport::EngineFixture {
 protected:
  testsupport::TempDataDir data;

  void StartConfig() {
    LoadScene([this](Scene&) {
      GameObject::Create("Config")->AddComponent<game::KX_AppConfigInit>()->dataDirectory = data.Path();
    });
  }
  std::string Log() {
    // Events may still be buffered, so they are flushed before the file is read. The sink is
    // dereferenced unchecked, so StartConfig must have run first.
    engine.GetModule<AnalyticsSink>()->Flush();
    std::ifstream in(AnalyticsSink::FileIn(data.Path()));
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};
}  // namespace

TEST_F(Services, AFailedDependencyCheckLogsOneLineAndAnalyticsStillStarts) {
  // Added before the config object exists, so that its check finds these dependencies; the font
  // path that leads nowhere makes it fail.
  auto& services = engine.AddModule<AppServices>(
      Dependencies{data.Path(), data.Path() / "missing.ttf", [] { return true; }});
  const testsupport::LogCapture log;
  StartConfig();
  // Gives the thread up to 1000 rounds of at least a millisecond, and stops early once a result
  // arrives.
  for (int i = 0; i < 1000 && !services.Result(); ++i) {
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(services.Result());
  // Written by the check's own thread, as an error of the config object's.
  const std::vector<engine::LogRecord> records = log.Records();
  ASSERT_EQ(records.size(), 1u) << ::testing::PrintToString(log.Messages());
  EXPECT_EQ(records[0].level, engine::LogLevel::Error);
  EXPECT_EQ(records[0].source, "KX_AppConfigInit");
  // rfind from position 0 returns 0 only when the message starts with this text, leaving the rest
  // free to vary.
  EXPECT_EQ(
      records[0].message.rfind("could not resolve all app-services dependencies: UnavailableMissing (", 0),
      0u)
      << records[0].message;
  ASSERT_NE(engine.GetModule<AnalyticsSink>(), nullptr);
  KX_AnalyticsEvents::StartLevelProgress("level003");
  EXPECT_NE(Log().find("\"progression\":\"level003\""), std::string::npos);
}

// Every level scene carries a copy of the config object; the copies go at once and check nothing.
TEST_F(Services, ALaterScenesCopyStartsNoSecondDependencyCheck) {
  auto& services = engine.AddModule<AppServices>(
      Dependencies{data.Path(), data.Path() / "missing.ttf", [] { return true; }});
  const testsupport::LogCapture log;
  StartConfig();
  // A result alone is not enough here: after the second start the old one is still there, and only
  // Checking would reveal a new check.
  auto settle = [&] {
    for (int i = 0; i < 1000 && (!services.Result() || services.Checking()); ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  };
  settle();
  StartConfig();
  EXPECT_FALSE(services.Checking());
  Frames(2);
  settle();
  EXPECT_EQ(log.Records().size(), 1u) << ::testing::PrintToString(log.Messages());
  EXPECT_NE(game::KX_AppConfigInit::instance, nullptr);
}

TEST_F(Services, TheFacadeForwardsProgressAndVideoClicks) {
  StartConfig();
  Frames(1);
  KX_AnalyticsEvents::StartLevelProgress("level007");
  KX_AnalyticsEvents::CompleteLevelProgress("level007");
  KX_AnalyticsEvents::FailLevelProgress("level042");
  KX_AnalyticsEvents::ClickOnVideo();
  std::string log = Log();
  for (const char* expected : {"\"status\":\"start\"", "\"status\":\"complete\"",
                               "\"progression\":\"level042\"", "\"event\":\"AdsData:ClickOnVideo\""})
    EXPECT_NE(log.find(expected), std::string::npos) << expected << "\n" << log;
}
