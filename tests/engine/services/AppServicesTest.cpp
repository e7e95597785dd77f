/*
 * Checks how AppServices verifies what the program depends on: a data directory, a font file and a
 * clip bank. The asynchronous check does its work on another thread and hands over its answer
 * while frames run, so the tests pump frames until it arrives. The static CheckAndFix gives the
 * same kind of result directly and is used to go through the failures one by one. The default
 * instance exists only after a check that found everything available.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/services/AppServices.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class AppServicesTest : public testsupport::EngineFixture {
 protected:
  fs::path dir = fs::temp_directory_path() / ("knotshot_services_" + std::to_string(::getpid()));
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
    LoadScene([](Scene&) {});
  }
  void TearDown() override { fs::remove_all(dir); }

  // The data directory is named but not created, so a passing check also has to make it. Tests
  // start from this set and spoil one member.
  Dependencies Good() const {
    return {dir / "data", Dependencies::kDefaultFont, [] { return true; }};
  }

  // Runs frames (and gives the worker thread time) until the check's answer has arrived.
  void FramesUntil(const std::function<bool()>& arrived) {
    // The deadline keeps a lost answer from hanging the run. Callers must still assert that the
    // answer came, because the loop gives up silently.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!arrived() && std::chrono::steady_clock::now() < deadline) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
};

}  // namespace

TEST_F(AppServicesTest, TheCheckCompletesOnAWorkerAndAnswersOnTheMainThread) {
  auto& services = engine.AddModule<AppServices>(Good());
  std::optional<DependencyResult> answer;
  std::thread::id answeredOn;
  // The callback writes to locals of this test, so it must have run before the test returns;
  // FramesUntil below waits for that.
  ASSERT_TRUE(services.CheckAndFixDependenciesAsync([&](const DependencyResult& r) {
    answer = r;
    answeredOn = std::this_thread::get_id();
  }));
  EXPECT_FALSE(services.CheckAndFixDependenciesAsync(nullptr));  // one check at a time
  // No frame has run since the request, so the answer cannot have been delivered yet and there is
  // no instance to hand out.
  EXPECT_EQ(services.DefaultInstance(), nullptr);
  FramesUntil([&] { return answer.has_value(); });

  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, DependencyStatus::Available) << answer->detail;
  // Frames run on the test's own thread, so equal ids show that the callback came from a frame and
  // not from the worker.
  EXPECT_EQ(answeredOn, std::this_thread::get_id());
  EXPECT_TRUE(fs::is_directory(dir / "data"));  // the missing data directory was made
  ASSERT_NE(services.DefaultInstance(), nullptr);
  EXPECT_EQ(services.DefaultInstance()->name, "[DEFAULT]");
}

TEST_F(AppServicesTest, EachMissingDependencyHasItsFailureStatus) {
  // A regular file where a parent folder is needed makes directory creation fail whatever the
  // user's rights, so the permission case also works for root.
  std::ofstream(dir / "file") << "x";
  std::ofstream(dir / "notes.ttf") << "just some words";
  struct Case {
    std::function<void(Dependencies&)> breakIt;
    DependencyStatus status;
    std::string mentions;
  } cases[] = {
      {[&](Dependencies& d) { d.dataDirectory = dir / "file" / "data"; },
       DependencyStatus::UnavailablePermission, "cannot be created"},
      {[&](Dependencies& d) { d.fontFile = dir / "missing.ttf"; }, DependencyStatus::UnavailableMissing,
       "missing.ttf' is missing"},
      {[&](Dependencies& d) { d.fontFile = dir / "notes.ttf"; }, DependencyStatus::UnavailableInvalid,
       "not a TrueType font"},
      {[](Dependencies& d) { d.clipBankPresent = [] { return false; }; },
       DependencyStatus::UnavailableMissing, "clip bank"},
      {[](Dependencies& d) { d.clipBankPresent = nullptr; }, DependencyStatus::UnavailableMissing,
       "clip bank"},
  };
  for (const Case& c : cases) {
    // A fresh good set per case leaves exactly one fault, so the status can be put down to it.
    Dependencies deps = Good();
    c.breakIt(deps);
    DependencyResult r = AppServices::CheckAndFix(deps);
    EXPECT_EQ(r.status, c.status) << r.detail;
    EXPECT_NE(r.detail.find(c.mentions), std::string::npos) << r.detail;
  }
}

TEST_F(AppServicesTest, AFailedCheckLeavesNoDefaultInstance) {
  Dependencies deps = Good();
  deps.fontFile = dir / "missing.ttf";
  auto& services = engine.AddModule<AppServices>(deps);
  // A null callback is accepted; the outcome is then read from Result, which stays empty until the
  // check has finished.
  services.CheckAndFixDependenciesAsync(nullptr);
  FramesUntil([&] { return services.Result().has_value(); });
  ASSERT_TRUE(services.Result());
  EXPECT_EQ(services.Result()->status, DependencyStatus::UnavailableMissing);
  EXPECT_STREQ(ToString(services.Result()->status), "UnavailableMissing");
  EXPECT_EQ(services.DefaultInstance(), nullptr);
}
