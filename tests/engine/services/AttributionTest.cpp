/*
 * Exercises the Attribution component, which records an install in install.json the first time its
 * object becomes active. The directory has to be set before activation, so objects are made
 * inactive, configured and then switched on. A later component on the same directory reads the
 * stored id and launch time instead of making new ones. Damaged records are moved aside and
 * replaced, and an unusable directory ends in an error text.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/services/Attribution.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class AttributionTest : public testsupport::EngineFixture {
 protected:
  fs::path dir = fs::temp_directory_path() / ("knotshot_install_" + std::to_string(::getpid()));
  void SetUp() override {
    // The folder is removed but not created, so the first test also shows that recording makes the
    // directory itself.
    fs::remove_all(dir);
    LoadScene([](Scene&) {});
  }
  void TearDown() override { fs::remove_all(dir); }

  // An inactive object with the component, as the scene sets it up; activation starts it.
  Attribution* MakeInactive(const fs::path& dataDir) {
    GameObject* go = GameObject::Create("Attribution");
    // Deactivated before the component is added; otherwise it could start before SetDataDirectory
    // has told it where to write.
    go->SetActive(false);
    auto* a = go->AddComponent<Attribution>();
    a->SetDataDirectory(dataDir);
    return a;
  }
};

}  // namespace

TEST_F(AttributionTest, RecordsTheInstallOnceWhenItsObjectBecomesActive) {
  Attribution* first = MakeInactive(dir);
  EXPECT_FALSE(fs::exists(dir / "install.json"));
  first->GetGameObject().SetActive(true);
  ASSERT_TRUE(first->Recorded()) << first->Error();
  EXPECT_TRUE(first->NewInstall());
  auto json = nlohmann::json::parse(std::ifstream(dir / "install.json"));
  EXPECT_EQ(json["installId"], first->InstallId());
  EXPECT_EQ(json["firstLaunch"], first->FirstLaunch());
  EXPECT_EQ(first->InstallId().size(), 36u);

  // A second component on the same folder plays the part of a later launch: it has only the file
  // to learn the id from.
  Attribution* later = MakeInactive(dir);
  later->GetGameObject().SetActive(true);
  EXPECT_FALSE(later->NewInstall());
  EXPECT_EQ(later->InstallId(), first->InstallId());
  EXPECT_EQ(later->FirstLaunch(), first->FirstLaunch());
}

TEST_F(AttributionTest, ADamagedRecordIsKeptAsideAndReplaced) {
  // In order: text cut off in the middle, members of the wrong type, a number too large for a
  // double, a FIFO and an endless device. Reading either of the last two as a plain file would
  // block or go on without end, so the kind of file has to be settled before its contents.
  const std::function<void(const fs::path&)> damages[] = {
      [](const fs::path& f) { std::ofstream(f) << "{\"installId\": "; },
      [](const fs::path& f) { std::ofstream(f) << R"({"installId": 5, "firstLaunch": ["x"]})"; },
      [](const fs::path& f) { std::ofstream(f) << R"({"installId": "a", "firstLaunch": 1e400})"; },
      [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); },
      [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
  };
  for (const auto& damage : damages) {
    // Starting from an empty folder keeps the install.json.bad of the previous round from
    // satisfying this round's check.
    fs::remove_all(dir);
    fs::create_directories(dir);
    damage(dir / "install.json");
    Attribution* a = MakeInactive(dir);
    testing::internal::CaptureStderr();
    a->GetGameObject().SetActive(true);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("is damaged"), std::string::npos);
    EXPECT_TRUE(a->Recorded());
    EXPECT_TRUE(a->NewInstall());
    // symlink_status looks at the entry itself, so the moved link counts as present without being
    // followed to its device.
    EXPECT_TRUE(fs::exists(fs::symlink_status(dir / "install.json.bad")));
    EXPECT_EQ(nlohmann::json::parse(std::ifstream(dir / "install.json"))["installId"], a->InstallId());
  }
}

TEST_F(AttributionTest, AnUnusableDataDirectoryIsReportedNotFatal) {
  fs::create_directories(dir);
  std::ofstream(dir / "file") << "x";
  // The given directory is a regular file, so install.json cannot be created beneath it.
  Attribution* blocked = MakeInactive(dir / "file");
  blocked->GetGameObject().SetActive(true);
  EXPECT_FALSE(blocked->Recorded());
  EXPECT_NE(blocked->Error().find("not recorded"), std::string::npos) << blocked->Error();

  Attribution* unset = MakeInactive({});
  unset->GetGameObject().SetActive(true);
  EXPECT_FALSE(unset->Recorded());
  EXPECT_NE(unset->Error().find("no data directory"), std::string::npos);
}
