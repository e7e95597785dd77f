#include <gtest/gtest.h>

#include "engine/save/DefaultSaveStore.h"
#include "game/flow/SaveOrLoadManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDataDir.h"

using namespace engine;
using game::SaveOrLoadManager;

namespace {
class Profile : public testsupport::EngineFixture {
 protected:
  testsupport::TempDataDir data;
  SaveOrLoadManager* profile = nullptr;
  void SetUp() override {
    LoadScene([this](Scene&) { profile = GameObject::Create("Save")->AddComponent<SaveOrLoadManager>(); });
  }
};
}  // namespace

TEST_F(Profile, FreshInstallReadsSentinels) {
  EXPECT_EQ(SaveOrLoadManager::instance, profile);
  EXPECT_EQ(profile->Coins(), -1);
  EXPECT_EQ(profile->Level(), -1);
  EXPECT_EQ(profile->PowerLeft(), -1);
  EXPECT_EQ(profile->PlayerID(), -1);
  EXPECT_EQ(profile->PlayerGunFireDelay(), -1.0f);
  EXPECT_EQ(profile->PlayerGunPower(), -1.0f);
  EXPECT_FALSE(profile->PlayerGuns().has_value());
  EXPECT_FALSE(profile->SoundEnable());
  EXPECT_FALSE(profile->VibrateEnable());
}

TEST_F(Profile, ValuesPersistUnderTheirExactKeysAcrossLaunches) {
  profile->SetCoins(0);
  profile->SetPlayerGunFireDelay(0.4000001f);
  profile->SetPlayerGuns({{0, true}, {3, false}});
  profile->SetSoundEnable(true);
  data.Reopen();
  EXPECT_TRUE(DefaultSaveStore().HasKey("profile.kx?tag=kxZantrowCoins"));
  EXPECT_EQ(profile->Coins(), 0);  // a stored 0 is not a missing value
  EXPECT_EQ(profile->PlayerGunFireDelay(), 0.4000001f);
  auto guns = profile->PlayerGuns();
  ASSERT_TRUE(guns.has_value());
  EXPECT_TRUE(guns->at(0));
  EXPECT_FALSE(guns->at(3));  // present but false: not owned
  EXPECT_TRUE(profile->SoundEnable());
}

TEST_F(Profile, ValueOfAnotherTypeReadsAsTheSentinel) {
  profile->setBool(true, SaveOrLoadManager::CoinsTag);
  profile->setInt(4, SaveOrLoadManager::SoundTag);
  EXPECT_EQ(profile->Coins(), -1);
  EXPECT_FALSE(profile->SoundEnable());
  EXPECT_FALSE(profile->getDicIntBool(SaveOrLoadManager::LevelTag).has_value());
}

TEST_F(Profile, InstanceSlotClearsWhenTheSceneUnloads) {
  LoadScene([](Scene&) {}, "Other");
  EXPECT_EQ(SaveOrLoadManager::instance, nullptr);
}

TEST_F(Profile, FullDiskWarnsAndKeepsPlaying) {
  profile->SetCoins(120);
  SetDefaultSaveStore(std::make_unique<SaveStore>(data.ProfilePath(), [](int, const void*, size_t) -> ssize_t {
    errno = ENOSPC;
    return -1;
  }));
  testing::internal::CaptureStderr();
  profile->SetCoins(300);  // must not throw out of the game
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("the profile could not be saved"), std::string::npos) << err;
  data.Reopen();
  EXPECT_EQ(profile->Coins(), 120);  // the file kept its last good state
}
