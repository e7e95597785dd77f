/*
 * Exercises a key-value save store that keeps typed values in a JSON file: round trips, error
 * messages, interrupted writes and recovery from damage. SaveAny and LoadAs pick the store's
 * method from a value's type, so one loop can run over mixed values, and Show turns a value into
 * text that compares exactly. The base fixture gives a test its own temporary folder; one fixture
 * built on it breaks writes after a chosen number of bytes, another puts something unusable in the
 * file's place. Many checks open a second store on the same path, because that one can know only
 * what reached the disk.
 */
#include "engine/save/SaveStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <type_traits>
#include <utility>
#include <vector>

#include "tests/support/LogCapture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Picks the Save method by the exact type the variant holds, so a bool cannot slip into the
// integer call by conversion. Whatever is not int32_t, float or bool goes to the map call, so a
// type added to SaveValue needs a branch of its own.
void SaveAny(SaveStore& store, const std::string& key, const SaveValue& value) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, int32_t>) {
          store.SaveInt(key, v);
        } else if constexpr (std::is_same_v<T, float>) {
          store.SaveFloat(key, v);
        } else if constexpr (std::is_same_v<T, bool>) {
          store.SaveBool(key, v);
        } else {
          store.SaveIntBoolMap(key, v);
        }
      },
      value);
}

// Loads the key with the Load method of the type at typeIndex in SaveValue.
SaveValue LoadAs(const SaveStore& store, const std::string& key, size_t typeIndex) {
  switch (typeIndex) {
    case 0:
      return store.LoadInt(key);
    case 1:
      return store.LoadFloat(key);
    case 2:
      return store.LoadBool(key);
    // Index 3 is the map, but a higher index would end here too, so a new type in SaveValue needs
    // its own case above.
    default:
      return store.LoadIntBoolMap(key);
  }
}

// Floats by bit pattern, so that -0 differs from 0 and any rounding shows.
std::string Show(const SaveValue& value) {
  std::ostringstream out;
  out << SaveTypeName(value) << " ";
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, float>) {
          // 0.5f prints as "3f000000 (0.5)" and -0.0f as "80000000 (-0)". Comparing text also lets
          // a NaN match itself, which == on floats would not.
          out << std::hex << std::bit_cast<uint32_t>(v) << " (" << v << ")";
        } else if constexpr (std::is_same_v<T, IntBoolMap>) {
          for (const auto& [key, flag] : v) out << key << ":" << flag << " ";
        } else {
          out << v;
        }
      },
      value);
  return out.str();
}

// Values and keys chosen for their edges: both ends of int32_t, floats that JSON has no number for
// (infinities and NaN), an empty map, an empty key and a key outside ASCII. The list is built
// once, on first use.
const std::vector<std::pair<std::string, SaveValue>>& SampleEntries() {
  static const std::vector<std::pair<std::string, SaveValue>> entries = {
      {"Coins", int32_t{50}},
      {"IntMin", std::numeric_limits<int32_t>::min()},
      {"IntMax", std::numeric_limits<int32_t>::max()},
      {"Progress", 0.4000001f},
      {"Step", 0.39f},
      {"Tiny", 1e-30f},
      {"MinusZero", -0.0f},
      {"Denormal", std::numeric_limits<float>::denorm_min()},
      {"FloatMax", std::numeric_limits<float>::max()},
      {"Infinity", std::numeric_limits<float>::infinity()},
      {"MinusInfinity", -std::numeric_limits<float>::infinity()},
      {"NaN", std::numeric_limits<float>::quiet_NaN()},
      {"Sound", true},
      {"Vibration", false},
      {"OwnedGuns", IntBoolMap{{0, true}, {3, false}, {12, true}}},
      {"Extremes", IntBoolMap{{std::numeric_limits<int32_t>::min(), true},
                              {-1, false},
                              {std::numeric_limits<int32_t>::max(), true}}},
      {"NoGuns", IntBoolMap{}},
      {"", int32_t{7}},
      {"Schlüssel ✓", true},
  };
  return entries;
}

// One value of each type, in SaveValue's order.
const std::vector<SaveValue>& OneOfEachType() {
  static const std::vector<SaveValue> kinds = {int32_t{5}, 0.5f, true, IntBoolMap{{1, true}}};
  return kinds;
}

// Owns one temporary folder per test, so that tests cannot see each other's files even when they
// run at the same time.
class SaveStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X's in place, so it needs this writable string and leaves the
    // real name in it.
    std::string pattern = (fs::temp_directory_path() / "knotshot-save-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
    // Set only after mkdtemp has succeeded. If it fails, TearDown gets an empty path and removes
    // nothing.
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Nested, so that the first save has to create the folders.
  fs::path File() const { return folder_ / "profiles" / "player.json"; }
  fs::path Backup() const { return folder_ / "profiles" / "player.json.bak"; }

  // Finds what the store moved or copied aside, by the ".damaged-" in the name. Copies of the file
  // and of the backup both count, and their order is not fixed. The folder may not exist yet, and
  // iterating over a missing one would throw.
  std::vector<fs::path> DamagedCopies() const {
    std::vector<fs::path> found;
    if (!fs::exists(File().parent_path())) return found;
    for (const auto& entry : fs::directory_iterator(File().parent_path())) {
      if (entry.path().filename().string().find(".damaged-") != std::string::npos)
        found.push_back(entry.path());
    }
    return found;
  }

  fs::path folder_;
};

TEST_F(SaveStoreTest, TypedValuesRoundTripInMemoryAndThroughTheFile) {
  {
    // The block ends this store before the next is opened, so the second round of checks rests on
    // the file alone.
    SaveStore store(File());
    for (const auto& [key, value] : SampleEntries()) SaveAny(store, key, value);
    for (const auto& [key, value] : SampleEntries()) {
      EXPECT_EQ(Show(LoadAs(store, key, value.index())), Show(value)) << "key '" << key << "'";
    }
  }
  const SaveStore reopened(File());
  for (const auto& [key, value] : SampleEntries()) {
    EXPECT_TRUE(reopened.HasKey(key)) << "key '" << key << "'";
    EXPECT_EQ(Show(LoadAs(reopened, key, value.index())), Show(value)) << "key '" << key << "'";
  }
  EXPECT_FALSE(reopened.HasKey("Absent"));
}

TEST_F(SaveStoreTest, OverwritingAKeyMayChangeItsType) {
  SaveStore store(File());
  store.SaveInt("Gun", 3);
  store.SaveFloat("Gun", 2.5f);
  EXPECT_EQ(SaveStore(File()).LoadFloat("Gun"), 2.5f);
}

TEST(SaveStoreFloatTest, FloatsComeBackBitForBitAcrossTheirRange) {
  SaveValues values;
  // A stride through every exponent and many mantissas, both signs; NaN payloads are not kept.
  for (uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 0x00F00F01u) {
    // The counter is 64 bits wide because a 32-bit one would wrap and never pass 0xFFFFFFFF,
    // leaving the loop without an end. Narrowing it here loses nothing, as the loop stops at that
    // bound.
    const auto f = std::bit_cast<float>(static_cast<uint32_t>(bits));
    if (!std::isnan(f)) values.emplace(std::to_string(bits), f);
  }
  float progression = 0.0f;
  // Adding 0.1f again and again piles up rounding errors, which gives floats whose short decimal
  // form would not lead back to the same bits. The "step" prefix keeps these keys apart from the
  // purely numeric ones above.
  for (int i = 0; i < 100; ++i) values.emplace("step" + std::to_string(i), progression += 0.1f);

  const SaveValues decoded = DecodeSave(EncodeSave(values));
  ASSERT_EQ(decoded.size(), values.size());
  for (const auto& [key, value] : values) EXPECT_EQ(Show(decoded.at(key)), Show(value));
}

TEST_F(SaveStoreTest, WritesAVersionedJsonFile) {
  SaveStore store(File());
  store.SaveInt("Coins", 50);
  store.SaveIntBoolMap("Owned", {{2, true}});
  // Parsed with the JSON library and not with DecodeSave, so a mistake shared by the store's
  // encoder and decoder would still show.
  const auto root = nlohmann::json::parse(ReadFile(File()));
  EXPECT_EQ(root["format"], "knotshot-save");
  EXPECT_EQ(root["version"], 1);
  EXPECT_EQ(root["values"]["Coins"], (nlohmann::json{{"type", "int"}, {"value", 50}}));
  // JSON object keys are strings, so the integer key 2 is expected as "2".
  EXPECT_EQ(root["values"]["Owned"], (nlohmann::json{{"type", "int_bool_map"}, {"value", {{"2", true}}}}));
}

TEST_F(SaveStoreTest, LoadingAMissingKeyThrowsNamingKeyAndType) {
  SaveStore store(File());
  store.SaveInt("Deleted", 1);
  store.DeleteKey("Deleted");
  // A key that was deleted must fail in the same way as one that was never saved.
  for (const std::string key : {"Absent", "Deleted"}) {
    for (const SaveValue& sample : OneOfEachType()) {
      try {
        LoadAs(store, key, sample.index());
        // Reached only when the load returns. An exception of another type is not caught below and
        // fails the test as well.
        ADD_FAILURE() << "loading '" << key << "' as " << SaveTypeName(sample) << " did not throw";
      } catch (const SaveKeyMissing& error) {
        EXPECT_NE(std::string(error.what()).find("'" + key + "'"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find(SaveTypeName(sample)), std::string::npos) << error.what();
      }
    }
  }
}

TEST_F(SaveStoreTest, LoadingWithTheWrongTypeThrowsNamingBothTypes) {
  SaveStore store(File());
  for (const SaveValue& stored : OneOfEachType()) {
    // Saves over the same key in each round, so the four stored types are each tried against the
    // three others, twelve pairs in all.
    SaveAny(store, "Value", stored);
    for (const SaveValue& wanted : OneOfEachType()) {
      if (wanted.index() == stored.index()) continue;
      try {
        LoadAs(store, "Value", wanted.index());
        ADD_FAILURE() << SaveTypeName(stored) << " loaded as " << SaveTypeName(wanted) << " did not throw";
      } catch (const SaveTypeMismatch& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("'Value'"), std::string::npos) << message;
        EXPECT_NE(message.find(std::string("'") + SaveTypeName(stored) + "'"), std::string::npos) << message;
        EXPECT_NE(message.find(std::string("'") + SaveTypeName(wanted) + "'"), std::string::npos) << message;
      }
    }
    // The three refused loads must not have changed or converted the stored value.
    EXPECT_EQ(Show(LoadAs(store, "Value", stored.index())), Show(stored));
  }
  // The key now holds the map, the last type of the loop, so this is one more mismatch. It shows
  // that a caller can catch it as the general SaveError.
  EXPECT_THROW(store.LoadBool("Value"), SaveError);
}

TEST_F(SaveStoreTest, DeletesPersistAndKeepThePreviousStateAsLastGoodCopy) {
  {
    SaveStore store(File());
    store.SaveInt("Coins", 10);
    store.SaveInt("Level", 4);
    store.DeleteKey("Coins");
  }
  {
    SaveStore store(File());
    EXPECT_FALSE(store.HasKey("Coins"));
    EXPECT_EQ(store.LoadInt("Level"), 4);
    // The file held Level 4 and no Coins just before this call, and that is the state the backup
    // must hold afterwards.
    store.DeleteAll();
  }
  EXPECT_FALSE(SaveStore(File()).HasKey("Level"));
  // The backup has the same format as the file, so a store can be opened on it directly.
  const SaveStore previous(Backup());
  EXPECT_EQ(previous.LoadInt("Level"), 4);
  EXPECT_FALSE(previous.HasKey("Coins"));
}

TEST_F(SaveStoreTest, AKeyThatIsNotUtf8IsRejectedAndLosesNothing) {
  SaveStore store(File());
  store.SaveInt("Coins", 3);
  const std::string before = ReadFile(File());
  // The byte 0xff does not occur in UTF-8 text, so this key cannot be written as JSON.
  EXPECT_THROW(store.SaveBool("bad\xff", true), SaveError);
  EXPECT_FALSE(store.HasKey("bad\xff"));
  EXPECT_EQ(ReadFile(File()), before);
  // If the refused key had stayed in memory, this save would try to encode it again and fail too.
  store.SaveInt("Coins", 4);
  EXPECT_EQ(SaveStore(File()).LoadInt("Coins"), 4);
}

TEST_F(SaveStoreTest, AFolderThatCannotBeCreatedIsAWriteErrorAndKeepsTheValueInMemory) {
  // A regular file with the folder's name makes creating the folder fail whatever rights the user
  // has, which taking away permissions would not do for root.
  WriteFile(folder_ / "profiles", "a file where the folder should be");
  SaveStore store(File());
  try {
    store.SaveInt("Coins", 8);
    ADD_FAILURE() << "saving under a file did not throw";
  } catch (const SaveWriteError& error) {
    EXPECT_NE(std::string(error.what()).find(File().string()), std::string::npos) << error.what();
  }
  // The value stays in memory although the write failed, so the game can go on with it and a later
  // save can still store it.
  EXPECT_EQ(store.LoadInt("Coins"), 8);
  EXPECT_EQ(ReadFile(folder_ / "profiles"), "a file where the folder should be");
}

// A disk that takes `budget` more bytes, then fails (or, in a kill test, ends the process).
struct FaultyDisk {
  // While false, writes pass straight through and the budget is neither checked nor reduced.
  bool armed = true;
  // Shared by the writes to all files that go through this disk, so what the backup uses up is
  // gone for the file after it.
  size_t budget = 0;
  bool killOnFault = false;

  // The returned function holds a pointer to this object, so the disk must outlive the store that
  // uses it. For the same reason, changing armed or budget later affects a store that is already
  // open.
  AtomicFileWriter::WriteFunction Writer() {
    return [this](int fd, const void* data, size_t size) -> ssize_t {
      if (armed && budget == 0) {
        // _exit runs no destructors and no exit handlers, so nothing gets a chance to tidy up, as
        // when the process is killed.
        if (killOnFault) ::_exit(kKilled);
        errno = ENOSPC;
        return -1;
      }
      // A budget smaller than the request gives a short write: with 30 bytes left and 100 asked
      // for, 30 are written and returned, and the next call meets the fault. The code that writes
      // must therefore carry on after a partial result.
      const ssize_t written = ::write(fd, data, armed ? std::min(size, budget) : size);
      // A failed write returns -1, which as a size_t would wreck the budget, so only positive
      // counts are taken off.
      if (armed && written > 0) budget -= static_cast<size_t>(written);
      return written;
    };
  }

  static constexpr int kKilled = 42;
};

// Where the fault strikes, as a fraction of the bytes one save writes: the last good copy, then the file.
class SaveStoreFaultTest : public SaveStoreTest, public ::testing::WithParamInterface<double> {
 protected:
  void SetUp() override {
    SaveStoreTest::SetUp();
    SaveStore store(File());
    store.SaveInt("Coins", 10);
    store.SaveInt("Level", 2);
    oldBytes_ = ReadFile(File());
    // Coins 10 -> 99 keeps the length, so one save writes the old bytes to the backup and as many new ones.
    const size_t total = 2 * oldBytes_.size();
    // With 100 old bytes, total is 200. A parameter of 0.25 gives a budget of 50 and stops halfway
    // through the backup; 0.5 gives 100 and stops before the file's first byte. 1.0 would let the
    // whole save through, so it is capped at 199 and the last byte fails.
    disk_.budget = std::min(static_cast<size_t>(GetParam() * static_cast<double>(total)), total - 1);
  }

  // Shared by the failed and the killed write. The bytes must match exactly, and opening the file
  // again must not treat it as damaged and move it aside.
  void ExpectOldStateKept() {
    EXPECT_EQ(ReadFile(File()), oldBytes_);
    const SaveStore reopened(File());
    EXPECT_EQ(reopened.LoadInt("Coins"), 10);
    EXPECT_EQ(reopened.LoadInt("Level"), 2);
    EXPECT_TRUE(DamagedCopies().empty());
  }

  std::string oldBytes_;
  FaultyDisk disk_;
};

TEST_P(SaveStoreFaultTest, AFailedWriteKeepsTheOldFileAndTheNextSaveWritesEverything) {
  SaveStore store(File(), disk_.Writer());
  try {
    // Throws at each of the fault points. A backup that cannot be written does not stop a save by
    // itself, but the spent budget then makes the file's own write fail too.
    store.SaveInt("Coins", 99);
    ADD_FAILURE() << "the failing disk did not make the save throw";
  } catch (const SaveWriteError& error) {
    EXPECT_NE(std::string(error.what()).find("player.json"), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find(std::strerror(ENOSPC)), std::string::npos) << error.what();
  }
  // A failed write has to clear away its temporary files, for the backup as well as for the file.
  EXPECT_FALSE(fs::exists(File().string() + ".tmp"));
  EXPECT_FALSE(fs::exists(Backup().string() + ".tmp"));
  ExpectOldStateKept();

  EXPECT_EQ(store.LoadInt("Coins"), 99);
  // The open store sees this at once, because its writer reads the flag through the disk object.
  disk_.armed = false;
  // Saves another key on purpose: the write holds the whole state, so the 99 that failed earlier
  // must now arrive with it.
  store.SaveInt("Level", 3);
  const SaveStore reopened(File());
  EXPECT_EQ(reopened.LoadInt("Coins"), 99);
  EXPECT_EQ(reopened.LoadInt("Level"), 3);
}

TEST_P(SaveStoreFaultTest, AKillDuringTheWriteKeepsTheOldFile) {
  disk_.killOnFault = true;
  // The statement runs in a child process, and ending with kKilled proves that the fault was
  // really reached. The parent then looks at what is left.
  EXPECT_EXIT(
      {
        SaveStore store(File(), disk_.Writer());
        store.SaveInt("Coins", 99);
      },
      ::testing::ExitedWithCode(FaultyDisk::kKilled), "");
  // Temporary files are not checked here, since a killed process cannot remove its own.
  ExpectOldStateKept();

  // Uses the ordinary writer, to show that anything the killed save left behind does not get in
  // the way of the next one.
  SaveStore store(File());
  store.SaveInt("Coins", 11);
  EXPECT_EQ(SaveStore(File()).LoadInt("Coins"), 11);
}

INSTANTIATE_TEST_SUITE_P(FaultPoints, SaveStoreFaultTest, ::testing::Values(0.0, 0.25, 0.5, 0.75, 1.0));

struct DamageCase {
  const char* name;
  // Called for two paths in a test, and the file may or may not exist there already, so it has to
  // cope with both.
  std::function<void(const fs::path&)> damage;
  // A piece of text that the store's message must contain.
  const char* reason;
};

// GoogleTest finds this function by its name and argument type. Without it, a failing case would
// be printed as the raw bytes of the struct.
void PrintTo(const DamageCase& damage, std::ostream* out) {
  *out << damage.name;
}

std::function<void(const fs::path&)> Contents(std::string bytes) {
  return [bytes](const fs::path& path) { WriteFile(path, bytes); };
}

std::function<void(const fs::path&)> Fifo() {
  return [](const fs::path& path) {
    // mkfifo refuses a path that exists. Removing a missing file is no error, so this works for a
    // fresh path as well.
    fs::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << std::strerror(errno);
  };
}

// The target does not have to exist. A relative one is resolved from the folder that holds the
// link, not from the working directory.
std::function<void(const fs::path&)> SymlinkTo(fs::path target) {
  return [target](const fs::path& path) {
    fs::remove(path);
    fs::create_symlink(target, path);
  };
}

// A depth of 3 gives "[[[]]]", which is valid JSON however deep it goes.
std::string Nested(size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

// Builds a well-formed save with the single key Coins. The value goes in as raw JSON, so text must
// bring its own quotes: Entry("int", "5") ends in {"type":"int","value":5}}}.
std::string Entry(const std::string& type, const std::string& value) {
  return R"({"format":"knotshot-save","version":1,"values":{"Coins":{"type":")" + type + R"(","value":)" +
         value + "}}}";
}

class SaveStoreDamageTest : public SaveStoreTest, public ::testing::WithParamInterface<DamageCase> {
 protected:
  // Runs the store's loading with stderr captured.
  std::pair<std::unique_ptr<SaveStore>, std::string> OpenCapturingStderr() {
    ::testing::internal::CaptureStderr();
    // Loading happens in the constructor, so what it reports falls between the start and the end
    // of the capture.
    auto store = std::make_unique<SaveStore>(File());
    return {std::move(store), ::testing::internal::GetCapturedStderr()};
  }

  // Compares what was moved with damagedExample_, made by the same damage, so Damage must have run
  // first. It also expects exactly one copy, with its new path, the old path and the reason in the
  // message.
  void ExpectMovedAside(const std::string& message) {
    EXPECT_FALSE(fs::exists(File()));
    const std::vector<fs::path> damaged = DamagedCopies();
    ASSERT_EQ(damaged.size(), 1u);
    // The very thing that was in the way is moved, not what a symlink points to.
    const fs::file_type type = fs::symlink_status(damaged[0]).type();
    EXPECT_EQ(type, fs::symlink_status(damagedExample_).type());
    // Only regular files are read back. Opening a FIFO would wait for a writer, and reading
    // /dev/zero would never end.
    if (type == fs::file_type::regular) {
      EXPECT_EQ(ReadFile(damaged[0]), ReadFile(damagedExample_));
    }
    // However much the file holds, the message quotes little of it.
    EXPECT_LT(message.size(), 1000u) << message.substr(0, 2000);
    EXPECT_NE(message.find("'" + File().string() + "'"), std::string::npos) << message;
    EXPECT_NE(message.find(damaged[0].string()), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().reason), std::string::npos) << message;
  }

  void Damage() {
    fs::create_directories(File().parent_path());
    GetParam().damage(File());
    // The example lies outside the profiles folder, so the store does not touch it and
    // DamagedCopies does not count it.
    damagedExample_ = folder_ / "example";
    GetParam().damage(damagedExample_);
  }

  fs::path damagedExample_;
};

TEST_P(SaveStoreDamageTest, IsMovedAsideAndTheStoreStartsEmptyWithoutABackup) {
  Damage();
  auto [store, message] = OpenCapturingStderr();
  ExpectMovedAside(message);
  EXPECT_NE(message.find("empty"), std::string::npos) << message;
  EXPECT_FALSE(store->HasKey("Coins"));

  store->SaveInt("Coins", 5);
  EXPECT_EQ(SaveStore(File()).LoadInt("Coins"), 5);
  // Still one copy: the new file was accepted when it was opened again, not moved aside.
  EXPECT_EQ(DamagedCopies().size(), 1u);
}

TEST_P(SaveStoreDamageTest, IsMovedAsideAndTheStoreRecoversTheLastGoodCopy) {
  {
    SaveStore store(File());
    store.SaveInt("Coins", 1);
    // The second save turns the first state into the backup, which is why recovery below gives
    // Coins 1 and not 2.
    store.SaveInt("Coins", 2);
  }
  Damage();
  auto [store, message] = OpenCapturingStderr();
  ExpectMovedAside(message);
  EXPECT_NE(message.find("last good copy '" + Backup().string() + "'"), std::string::npos) << message;
  EXPECT_EQ(store->LoadInt("Coins"), 1);

  // Until the next save only the backup holds the state, and it still loads.
  EXPECT_EQ(SaveStore(File()).LoadInt("Coins"), 1);
  // The recovered Coins must be written along with Level, although only Level was saved.
  store->SaveInt("Level", 6);
  const SaveStore reopened(File());
  EXPECT_EQ(reopened.LoadInt("Coins"), 1);
  EXPECT_EQ(reopened.LoadInt("Level"), 6);
  EXPECT_EQ(DamagedCopies().size(), 1u);
}

// Byte positions count from 1: a save cut after 40 bytes fails at byte 41, the first one missing.
// The range cases lie just past their limits: 2147483648 is one more than the largest int32_t,
// 1e39 exceeds the largest float (about 3.4e38) and 1e400 the largest double (about 1.8e308). Case
// names become part of the test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Damages, SaveStoreDamageTest,
    ::testing::Values(
        DamageCase{"NotJson", Contents("coins=50\n"), "not valid JSON at byte 1"},
        DamageCase{"Empty", Contents(""), "not valid JSON at byte 1"},
        DamageCase{"Truncated", Contents(EncodeSave({{"Coins", int32_t{50}}}).substr(0, 40)),
                   "not valid JSON at byte 41"},
        DamageCase{"TopLevelArray", Contents("[]"), "top level"},
        DamageCase{"WrongFormatTag", Contents(R"({"format":"notes","version":1,"values":{}})"), "\"format\""},
        DamageCase{"NewerVersion", Contents(R"({"format":"knotshot-save","version":2,"values":{}})"),
                   "version 2"},
        DamageCase{"IntHoldsText", Contents(Entry("int", R"("fifty")")),
                   "value 'Coins' should be a 32-bit integer"},
        DamageCase{"IntOutOfRange", Contents(Entry("int", "2147483648")),
                   "value 'Coins' should be a 32-bit integer"},
        DamageCase{"FloatOutOfRange", Contents(Entry("float", "1e39")),
                   "value 'Coins' should be a 32-bit float"},
        DamageCase{"MapKeyNotAnInteger", Contents(Entry("int_bool_map", R"({"07":true})")), "key \"07\""},
        DamageCase{"MapValueNotABool", Contents(Entry("int_bool_map", R"({"7":1})")),
                   "should be true or false"},
        DamageCase{"UnknownType", Contents(Entry("string", R"("x")")), "unknown type \"string\""},
        DamageCase{"Unreadable",
                   [](const fs::path& path) {
                     // A directory cannot be created where the saved file still is.
                     fs::remove(path);
                     fs::create_directory(path);
                   },
                   "cannot be read: it is a directory"},
        DamageCase{"NumberTooLargeForADouble", Contents(Entry("int", "1e400")), "not valid JSON"},
        DamageCase{"NumberTooSmallForADouble", Contents(Entry("float", "-1e400")), "not valid JSON"},
        DamageCase{"FiveThousandDigits", Contents(Entry("int", std::string(5000, '7'))), "not valid JSON"},
        DamageCase{"DeeplyNestedFile", Contents(Nested(100000)), "the top level should be an object, found array"},
        DamageCase{"DeeplyNestedValue", Contents(Entry("int", Nested(10000))),
                   "value 'Coins' should be a 32-bit integer, found array of 1 entry"},
        DamageCase{"LongKeyAndText",
                   Contents(R"({"format":"knotshot-save","version":1,"values":{")" + std::string(100000, 'k') +
                            R"(":{"type":"int","value":")" + std::string(100000, 'v') + R"("}}})"),
                   "should be a 32-bit integer, found string \"vvv"},
        DamageCase{"Fifo", Fifo(), "cannot be read: it is a FIFO, not a regular file"},
        DamageCase{"SymlinkToAFifo",
                   [](const fs::path& path) {
                     fs::path fifo = path;
                     fifo += ".fifo";
                     Fifo()(fifo);
                     SymlinkTo(fifo)(path);
                   },
                   "it is a FIFO"},
        DamageCase{"SymlinkToDevZero", SymlinkTo("/dev/zero"), "it is a character device, not a regular file"},
        DamageCase{"DanglingSymlink", SymlinkTo("nowhere"), "cannot be read: no such file"},
        DamageCase{"FarTooLarge",
                   [](const fs::path& path) {
                     WriteFile(path, "{");
                     // Grows the file to one byte over the limit without having to build its
                     // content in memory; the added bytes read as zeros.
                     fs::resize_file(path, SaveStore::kMaxFileBytes + 1);
                   },
                   "holds more than"}),
    [](const ::testing::TestParamInfo<DamageCase>& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(SaveStoreTest, ADamagedBackupIsMovedAsideToo) {
  fs::create_directories(File().parent_path());
  WriteFile(File(), "{");
  WriteFile(Backup(), "}");
  ::testing::internal::CaptureStderr();
  const SaveStore store(File());
  const std::string message = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(store.HasKey("Coins"));
  // One copy for the file and one for the backup.
  EXPECT_EQ(DamagedCopies().size(), 2u);
  EXPECT_FALSE(fs::exists(File()));
  EXPECT_FALSE(fs::exists(Backup()));
  EXPECT_NE(message.find("'" + Backup().string() + "' is damaged"), std::string::npos) << message;
  EXPECT_NE(message.find("empty"), std::string::npos) << message;
}

TEST_F(SaveStoreTest, ALastGoodCopyThatCannotBeWrittenDoesNotStopTheSave) {
  SaveStore(File()).SaveInt("Coins", 1);
  // This needs the name to be free, so the single save above must not have made a backup yet.
  fs::create_directories(Backup());  // a directory in the backup's place
  SaveStore store(File());
  const testsupport::LogCapture log;
  store.SaveInt("Coins", 2);
  store.SaveInt("Coins", 3);
  EXPECT_EQ(SaveStore(File()).LoadInt("Coins"), 3);
  EXPECT_TRUE(fs::is_directory(Backup()));
  // Said once, not at every save.
  const std::vector<std::string> messages = log.Messages(LogLevel::Warning);
  ASSERT_EQ(messages.size(), 1u) << ::testing::PrintToString(log.Messages());
  // Searching backwards from position 0 can match only at the very start, so this tests for a
  // prefix.
  EXPECT_EQ(messages[0].rfind("cannot keep the last good copy (", 0), 0u) << messages[0];
  EXPECT_TRUE(messages[0].ends_with("); saving without it")) << messages[0];
}

TEST_F(SaveStoreTest, KeepingACopyAsideKeepsTheFileAsOnDiskOnceAndSaysWhy) {
  SaveStore store(File());
  store.SaveInt("Coins", 777);
  const std::string before = ReadFile(File());
  const testsupport::LogCapture log;
  store.KeepCopyAside("value 'Coins' is not usable");
  // Changes the file after the copy was made. The second KeepCopyAside must not replace that copy
  // with this newer state.
  store.SaveInt("Coins", 50);
  store.KeepCopyAside("value 'Level' is not usable");
  const std::vector<fs::path> copies = DamagedCopies();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(ReadFile(copies[0]), before);
  EXPECT_EQ(SaveStore(copies[0]).LoadInt("Coins"), 777);
  // Both reasons are told, and both name the one copy that was kept.
  const std::string kept = "; the file as it was is kept as '" + copies[0].string() + "'";
  // Comparing the whole list also fixes the order of the warnings and rules out further ones.
  EXPECT_EQ(log.Messages(LogLevel::Warning),
            (std::vector<std::string>{"'" + File().string() + "': value 'Coins' is not usable" + kept,
                                      "'" + File().string() + "': value 'Level' is not usable" + kept}));
  EXPECT_EQ(SaveStore(File()).LoadInt("Coins"), 50);
}

TEST_F(SaveStoreTest, ManyKeysRoundTrip) {
  SaveValues values;
  for (int32_t k = 0; k < 20000; ++k) values.emplace("key" + std::to_string(k), k);
  const SaveValues decoded = DecodeSave(EncodeSave(values));
  EXPECT_EQ(decoded, values);
}

}  // namespace
}  // namespace engine
