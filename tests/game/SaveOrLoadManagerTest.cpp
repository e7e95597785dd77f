/*
 * Checks how the profile is stored and read back: missing values read as sentinels, good ones
 * survive a relaunch, and unusable ones are reported and replaced by the default, with a copy of
 * the profile kept aside. The fixture puts one SaveOrLoadManager into a scene, and its getters and
 * setters work on the default save store, so tests can write bad values straight to that store and
 * read them through the manager. Reopen on the temporary directory plays the part of the next
 * launch. One scenario runs over a table of bad values; the tests after it cover partly bad maps
 * and values that must be accepted.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include "engine/save/DefaultSaveStore.h"

#include "game/flow/SaveOrLoadManager.h"
#include "game/progression/PlayerManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDataDir.h"

using namespace engine;
using game::SaveOrLoadManager;
using testsupport::TempDataDir;

namespace {
class Profile : public testsupport::EngineFixture {
 protected:
  testsupport::TempDataDir data;
  // Belongs to the loaded scene, so it must not be used once a test has loaded another one.
  SaveOrLoadManager* profile = nullptr;
  void SetUp() override {
    LoadScene([this](Scene&) { profile = GameObject::Create("Save")->AddComponent<SaveOrLoadManager>(); });
  }
};
}  // namespace

// Numbers fall back to -1 and maps to an empty optional. The two switches read false, so through
// these getters a switch that was never stored looks the same as one stored as off.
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
  // Lies only a few float steps from 0.4, so a store that wrote about six digits would read back a
  // different number and fail the exact comparison below.
  profile->SetPlayerGunFireDelay(0.4000001f);
  profile->SetPlayerGuns({{0, true}, {3, false}});
  profile->SetSoundEnable(true);
  data.Reopen();
  // The key is spelled out instead of being built with Key, so a change in how keys are made fails
  // here rather than losing the values of profiles already on disk.
  EXPECT_TRUE(DefaultSaveStore().HasKey("profile.kx?tag=kxZantrowCoins"));
  EXPECT_EQ(profile->Coins(), 0);  // a stored 0 is not a missing value
  EXPECT_EQ(profile->PlayerGunFireDelay(), 0.4000001f);
  auto guns = profile->PlayerGuns();
  ASSERT_TRUE(guns.has_value());
  EXPECT_TRUE(guns->at(0));
  EXPECT_FALSE(guns->at(3));  // present but false: not owned
  EXPECT_TRUE(profile->SoundEnable());
}

// The tagged setters let a value of the wrong type in. Nothing is converted on reading: an int 4
// under the sound tag does not count as true, and a bool under the coins tag does not become 1.
TEST_F(Profile, ValueOfAnotherTypeReadsAsTheSentinel) {
  profile->setBool(true, SaveOrLoadManager::CoinsTag);
  profile->setInt(4, SaveOrLoadManager::SoundTag);
  EXPECT_EQ(profile->Coins(), -1);
  EXPECT_FALSE(profile->SoundEnable());
  EXPECT_FALSE(profile->getDicIntBool(SaveOrLoadManager::LevelTag).has_value());
}

// A slot that kept its pointer would lead callers to a manager destroyed along with its scene.
TEST_F(Profile, InstanceSlotClearsWhenTheSceneUnloads) {
  LoadScene([](Scene&) {}, "Other");
  EXPECT_EQ(SaveOrLoadManager::instance, nullptr);
}

TEST_F(Profile, FullDiskWarnsAndKeepsPlaying) {
  profile->SetCoins(120);
  // The new store uses the same profile file, but its write function fails on each call the way a
  // full disk does, with -1 and errno set to ENOSPC. The 120 went in through the working store
  // before, so there is a good state to keep.
  SetDefaultSaveStore(
      std::make_unique<SaveStore>(data.ProfilePath(), [](int, const void*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
      }));
  testing::internal::CaptureStderr();
  profile->SetCoins(300);  // must not throw out of the game
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("the profile could not be saved"), std::string::npos) << err;
  // Goes back to what is on disk. Reading 120 and not 300 shows that the failed save neither
  // changed nor truncated the file.
  data.Reopen();
  EXPECT_EQ(profile->Coins(), 120);  // the file kept its last good state
}

namespace {

using IntBoolMap = SaveOrLoadManager::IntBoolMap;

// A value stored under a property's tag that the game cannot use.
struct Unusable {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters and digits.
  const char* name;
  const char* tag;
  SaveValue stored;
  std::string said;  // part of the message
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Unusable. Failures then show the row's name instead of a dump of its bytes.
void PrintTo(const Unusable& c, std::ostream* out) {
  *out << c.name;
}

class ProfileUnusableValue : public Profile, public ::testing::WithParamInterface<Unusable> {
 protected:
  void SetUp() override {
    Profile::SetUp();
    // Three levels in the build, so that a stored level has a bound.
    engine.SetBuildList(
        {SceneDefinition{"LEVEL 1", {}}, SceneDefinition{"LEVEL 2", {}}, SceneDefinition{"LEVEL 3", {}}});
  }

  // A result of 0 from find means the name starts with the prefix, so the live profile.json is not
  // counted; whatever follows the prefix may vary.
  std::vector<std::filesystem::path> KeptCopies() const {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(data.Path()))
      if (entry.path().filename().string().find("profile.json.damaged-") == 0) found.push_back(entry.path());
    return found;
  }

  // Each property's getter, by tag, as a text to compare with its sentinel's.
  std::string Read(const std::string& tag) const {
    using S = SaveOrLoadManager;
    // Turning every value into text lets one function serve getters that return ints, floats,
    // bools and optional maps.
    auto show = [](const auto& v) { return ::testing::PrintToString(v); };
    if (tag == S::CoinsTag) return show(profile->Coins());
    if (tag == S::LevelTag) return show(profile->Level());
    if (tag == S::PowerLeftTag) return show(profile->PowerLeft());
    if (tag == S::PlayerIDTag) return show(profile->PlayerID());
    if (tag == S::PlayerGunLevelTag) return show(profile->PlayerGunLevel());
    if (tag == S::PlayerProjectileIDTag) return show(profile->PlayerProjectileID());
    if (tag == S::PlayerGunFireDelayTag) return show(profile->PlayerGunFireDelay());
    if (tag == S::PlayerGunPowerTag) return show(profile->PlayerGunPower());
    if (tag == S::PlayerGunsTag) return show(profile->PlayerGuns());
    if (tag == S::PlayerProjectileTag) return show(profile->PlayerProjectile());
    if (tag == S::SoundTag) return show(profile->SoundEnable());
    if (tag == S::VibrateTag) return show(profile->VibrateEnable());
    // Reached when a row uses a tag without a branch above. The test fails here, because two empty
    // texts would otherwise compare as equal further on.
    ADD_FAILURE() << "no property has the tag " << tag;
    return "";
  }
};

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST_P(ProfileUnusableValue, ReadsAsNeverStoredWithAMessageAndTheProfileKeptAside) {
  const Unusable& c = GetParam();
  // Written first, so that a row aimed at PowerLeft itself simply overwrites the 7; those rows
  // skip the neighbour check below.
  DefaultSaveStore().SaveInt(SaveOrLoadManager::Key(SaveOrLoadManager::PowerLeftTag), 7);  // a good neighbour
  DefaultSaveStore().Save(SaveOrLoadManager::Key(c.tag), c.stored);
  data.Reopen();
  // While fresh exists, the default store works on its empty directory, so this read gives what a
  // value that was never stored looks like. The Reopen after the lambda returns to this test's own
  // data.
  const std::string sentinel = [&] {
    TempDataDir fresh;
    return Read(c.tag);
  }();
  data.Reopen();

  testing::internal::CaptureStderr();
  // The getter itself reports the bad value, not the opening of the store, so the capture only
  // needs to surround this read.
  const std::string read = Read(c.tag);
  const std::string message = testing::internal::GetCapturedStderr();
  // The std::string makes this a comparison of characters; two const char pointers would be
  // compared by address.
  if (c.tag != std::string(SaveOrLoadManager::PowerLeftTag)) {
    EXPECT_EQ(profile->PowerLeft(), 7);
  }
  EXPECT_EQ(read, sentinel) << "the default applies";
  EXPECT_NE(message.find(c.said), std::string::npos) << message;
  const std::vector<std::filesystem::path> kept = KeptCopies();
  ASSERT_EQ(kept.size(), 1u) << message;
  EXPECT_NE(message.find(kept[0].string()), std::string::npos) << message;
  // The kept copy is opened as a store in its own right, which also shows that it is still a
  // readable profile. The values are compared as text because a stored NaN is not equal to itself.
  const SaveStore copy(kept[0]);
  EXPECT_EQ(::testing::PrintToString(copy.Find(SaveOrLoadManager::Key(c.tag))),
            ::testing::PrintToString(std::optional(c.stored)))
      << "the copy holds what was stored";

  // Said once: the next start reads the default without a word.
  data.Reopen();
  // The first read must have removed the bad value from the profile. Had it stayed, this start
  // would report it again and set a second copy aside.
  testing::internal::CaptureStderr();
  EXPECT_EQ(Read(c.tag), sentinel);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(KeptCopies().size(), 1u);
}

using S = SaveOrLoadManager;
// The C++ type of each value decides the type it is stored as, which is why the ints are written
// as int32_t and 777.0f stands for coins saved as a float. Many rows sit just outside a range: 21
// for a meter that ends at 20, 8 for rope ids up to 7, 0 for gun levels from 1. The odd digits in
// the message for 1e30f come from the nearest float to that number.
INSTANTIATE_TEST_SUITE_P(
    EveryProperty, ProfileUnusableValue,
    ::testing::Values(
        Unusable{"NegativeCoins", S::CoinsTag, int32_t{-3},
                 "Coins is -3, not a coin balance from 0 to 1000000000"},
        Unusable{"CoinsTaggedFloat", S::CoinsTag, 777.0f, "Coins is stored as float, not as int"},
        Unusable{"CoinsNearTheLimit", S::CoinsTag, std::numeric_limits<int32_t>::max(),
                 "Coins is 2147483647"},
        Unusable{"LevelZero", S::LevelTag, int32_t{0}, "Level is 0, not a level of this build from 1 to 3"},
        Unusable{"LevelPastTheBuild", S::LevelTag, int32_t{20}, "Level is 20"},
        Unusable{"PowerLeftNegative", S::PowerLeftTag, int32_t{-5}, "PowerLeft is -5"},
        Unusable{"PowerLeftOverFull", S::PowerLeftTag, int32_t{21},
                 "PowerLeft is 21, not a power meter filling from 0 to 20"},
        Unusable{"PlayerIDTwenty", S::PlayerIDTag, int32_t{20}, "PlayerID is 20, not a gun id from 0 to 13"},
        Unusable{"PlayerIDMinusThree", S::PlayerIDTag, int32_t{-3}, "PlayerID is -3"},
        Unusable{"PlayerIDTaggedBool", S::PlayerIDTag, true, "PlayerID is stored as bool"},
        Unusable{"GunLevelZero", S::PlayerGunLevelTag, int32_t{0},
                 "PlayerGunLevel is 0, not a gun level from 1 to 32"},
        Unusable{"GunLevelHuge", S::PlayerGunLevelTag, int32_t{1000000}, "PlayerGunLevel is 1000000"},
        Unusable{"RopeIdEight", S::PlayerProjectileIDTag, int32_t{8},
                 "PlayerProjectileID is 8, not a rope id from 0 to 7"},
        Unusable{"FireDelayNan", S::PlayerGunFireDelayTag, kNan, "PlayerGunFireDelay is nan"},
        Unusable{"FireDelayInfinite", S::PlayerGunFireDelayTag, kInf, "PlayerGunFireDelay is inf"},
        Unusable{"FireDelayZero", S::PlayerGunFireDelayTag, 0.0f,
                 "PlayerGunFireDelay is 0, not a fire delay"},
        Unusable{"FireDelayAbsurd", S::PlayerGunFireDelayTag, 1e30f, "PlayerGunFireDelay is 1.00000002e+30"},
        Unusable{"GunPowerNan", S::PlayerGunPowerTag, kNan, "PlayerGunPower is nan"},
        Unusable{"GunPowerMinusInfinite", S::PlayerGunPowerTag, -kInf, "PlayerGunPower is -inf"},
        Unusable{"GunPowerAbsurd", S::PlayerGunPowerTag, 1e9f,
                 "PlayerGunPower is 1000000000, not a gun power the upgrades reach from 30 to 92"},
        Unusable{"GunsTaggedInt", S::PlayerGunsTag, int32_t{3},
                 "PlayerGuns is stored as int, not as int_bool_map"},
        Unusable{"RopesTaggedFloat", S::PlayerProjectileTag, 1.0f, "PlayerProjectile is stored as float"},
        Unusable{"SoundTaggedInt", S::SoundTag, int32_t{1}, "SoundEnable is stored as int, not as bool"},
        Unusable{"VibrateTaggedMap", S::VibrateTag, IntBoolMap{{1, true}},
                 "VibrateEnable is stored as int_bool_map"}),
    [](const ::testing::TestParamInfo<Unusable>& paramInfo) { return std::string(paramInfo.param.name); });

// The setters take the maps as they are and the getters do the filtering. A bad id goes whatever
// its value, so 99 is dropped although it is stored as false, while 0 and 5 stay.
TEST_F(Profile, ADictionaryKeepsItsGoodEntriesAndLosesOnlyTheBadOnes) {
  profile->SetPlayerGuns({{-1, true}, {0, true}, {5, true}, {14, true}, {99, false}});
  profile->SetPlayerProjectile({{0, true}, {8, true}});
  testing::internal::CaptureStderr();
  EXPECT_EQ(profile->PlayerGuns(), (IntBoolMap{{0, true}, {5, true}}));
  EXPECT_EQ(profile->PlayerProjectile(), (IntBoolMap{{0, true}}));
  const std::string message = testing::internal::GetCapturedStderr();
  EXPECT_NE(message.find("PlayerGuns has entries for -1, 14, 99, not gun ids from 0 to 13"),
            std::string::npos)
      << message;
  EXPECT_NE(message.find("PlayerProjectile has entries for 8"), std::string::npos) << message;
  data.Reopen();
  EXPECT_EQ(profile->PlayerGuns(), (IntBoolMap{{0, true}, {5, true}})) << "stored without the bad entries";
}

TEST_F(Profile, EveryValueTheGameItselfStoresIsUsable) {
  using P = game::PlayerManager;
  // The capture spans the whole test, so a single complaint about any accepted value fails the
  // final check even if the value itself reads back correctly.
  testing::internal::CaptureStderr();
  for (int32_t coins : {0, 50, 1000000000}) {
    profile->SetCoins(coins);
    EXPECT_EQ(profile->Coins(), coins);
  }
  for (int32_t power : {0, 20}) {
    profile->SetPowerLeft(power);
    EXPECT_EQ(profile->PowerLeft(), power);
  }
  for (int32_t id : {0, 13}) {
    profile->SetPlayerID(id);
    EXPECT_EQ(profile->PlayerID(), id);
  }
  profile->SetLevel(12345);  // no build list here: any level from 1
  EXPECT_EQ(profile->Level(), 12345);
  // The gun as every upgrade leaves it.
  float delay = P::kDefaultFireDelay, gunPower = P::kDefaultGunPower;
  // Each level is stored before the next upgrade is applied, so the defaults are checked first and
  // the last pass is at kMaxGunLevel.
  for (int32_t level = P::kDefaultGunLevel; level <= P::kMaxGunLevel; ++level) {
    profile->SetPlayerGunLevel(level);
    profile->SetPlayerGunFireDelay(delay);
    profile->SetPlayerGunPower(gunPower);
    EXPECT_EQ(profile->PlayerGunLevel(), level);
    EXPECT_EQ(profile->PlayerGunFireDelay(), delay);
    EXPECT_EQ(profile->PlayerGunPower(), gunPower);
    // The limit is tested before the step is added, so power and delay can each end up to one step
    // beyond it, and the getters must accept that overshoot. Adding step by step also gathers the
    // same float rounding as repeated upgrades do.
    if (gunPower <= P::kPowerCap) gunPower += P::kPowerStep;
    if (delay >= P::kFireDelayFloor) delay += P::kFireDelayStep;
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
