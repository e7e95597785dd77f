#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/services/AnalyticsSink.h"
#include "engine/services/AppServices.h"
#include "game/services/KX_AnalyticsEvents.h"
#include "game/services/KX_AppConfigInit.h"
#include "tests/support/EngineFixture.h"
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
    engine.GetModule<AnalyticsSink>()->Flush();
    std::ifstream in(AnalyticsSink::FileIn(data.Path()));
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};
}  // namespace

TEST_F(Services, AFailedDependencyCheckLogsOneLineAndAnalyticsStillStarts) {
  auto& services = engine.AddModule<AppServices>(
      Dependencies{data.Path(), data.Path() / "missing.ttf", [] { return true; }});
  testing::internal::CaptureStderr();
  StartConfig();
  for (int i = 0; i < 1000 && !services.Result(); ++i) {
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::string err = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(services.Result());
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("could not resolve all app-services dependencies: UnavailableMissing"),
            std::string::npos)
      << err;
  ASSERT_NE(engine.GetModule<AnalyticsSink>(), nullptr);
  KX_AnalyticsEvents::StartLevelProgress("level003");
  EXPECT_NE(Log().find("\"progression\":\"level003\""), std::string::npos);
}

// Every level scene carries a copy of the config object; the copies go at once and check nothing.
TEST_F(Services, ALaterScenesCopyStartsNoSecondDependencyCheck) {
  auto& services = engine.AddModule<AppServices>(
      Dependencies{data.Path(), data.Path() / "missing.ttf", [] { return true; }});
  testing::internal::CaptureStderr();
  StartConfig();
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
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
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
