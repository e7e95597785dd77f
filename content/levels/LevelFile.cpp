/*
 * Turns level JSON into LevelData, or throws LevelFileError naming file, field and reason. Load
 * chains ReadText and Parse; Parse runs ParseFields and then LevelLimits::Enforce, so limits are
 * judged on a fully filled level. ParseFields walks the document with Readers, small cursors that
 * pair a JSON value with its path and check type and range before converting. Some fields depend
 * on earlier ones: enemies need the route's length and newGun needs the level number.
 * LoadDirectory takes the number-sorted paths from LevelFiles and loads them in that order.
 */
#include "content/levels/LevelFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "content/levels/LevelLimits.h"
#include "engine/core/Abbreviate.h"
#include "engine/core/RegularFile.h"

namespace game {

using nlohmann::json;

namespace {

// Upper bound for Int; it fits an int, so the final narrowing there loses nothing.
constexpr long long kMaxWholeNumber = 100000;
constexpr float kMaxPursuitDelay = 60;
constexpr size_t kMaxQuote = 40;
// Gun ids run from 0 to 13, the range Sprites::Gun accepts. Sprites::kGunCount is a separate
// constant, so a change to one needs the same change in the other.
constexpr int kGunCount = 14;
// An enemy's size against its kind's: within these a figure still stands, walks and fits a platform.
constexpr float kMinEnemySize = 0.8f;
constexpr float kMaxEnemySize = 1.5f;

// Ties a kind to its spelling in level files. Enemy searches the table by name and KindName by
// kind, so a new kind needs a row here and a mention in Enemy's error text.
struct EnemyKindName {
  const char* name;
  LevelEnemy::Kind kind;
};
constexpr EnemyKindName kEnemyKinds[] = {{"thug", LevelEnemy::Kind::Thug},
                                         {"heavy", LevelEnemy::Kind::Heavy},
                                         {"skeleton", LevelEnemy::Kind::Skeleton},
                                         {"shouter", LevelEnemy::Kind::Shouter},
                                         {"boss", LevelEnemy::Kind::Boss}};

// Reads one JSON value, knowing the path of fields that led to it.
class Reader {
 public:
  // The file name and the JSON value are held by reference, so both must outlive the Reader and
  // every Reader derived from it.
  Reader(const std::string& file, const json& value, std::string path)
      : file_(file), value_(value), path_(std::move(path)) {}

  // The path makes the message point at one value, as in "level_03.json: enemies[2].floor: ...".
  // It is empty only for the document's root.
  [[noreturn]] void Fail(const std::string& reason) const {
    throw LevelFileError(file_ + ": " + (path_.empty() ? "(top level)" : path_) + ": " + reason);
  }

  // For a required field. When it is absent, a temporary Reader is built over the parent value
  // merely to put the absent field's path in the message; Fail never returns, so at() runs only on
  // a name that exists.
  Reader Field(const std::string& name) const {
    if (!value_.contains(name)) Reader(file_, value_, Join(name)).Fail("missing");
    return {file_, value_.at(name), Join(name)};
  }
  // Tests presence, not content: an explicit null counts as present and is then refused by the
  // typed read, unlike a field left out, which keeps its default.
  bool Has(const std::string& name) const { return value_.contains(name); }

  // Called before the fields are read, so a value of the wrong type is reported as such rather
  // than as a missing field. It looks at this object's own keys only; nested objects make their
  // own call.
  void ObjectWith(std::initializer_list<const char*> known) const {
    if (!value_.is_object()) Fail("expected an object");
    for (auto it = value_.begin(); it != value_.end(); ++it)
      if (std::none_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; }))
        Reader(file_, it.value(), Join(engine::Abbreviate(it.key(), kMaxQuote))).Fail("unknown field");
  }

  // The offer panel is wired on boss levels only, so only they may carry an offer.
  int NewGun(int levelNumber) const {
    // Int already refuses negative ids, which leaves just the upper end to test.
    const int gun = Int(0);
    if (gun >= kGunCount)
      Fail("must be a gun id, 0 to " + std::to_string(kGunCount - 1) + ", got " + std::to_string(gun));
    // Level 8 passes, since 8 % 4 is 0; level 6 leaves 2 and is refused.
    if (levelNumber % 4 != 0)
      Fail("only a boss level (a multiple of 4) offers a new gun, not level " + std::to_string(levelNumber));
    return gun;
  }

  // Accepts min to kMaxWholeNumber, both included. A number written with a fraction, even 3.0, is
  // not an integer to the JSON library and is refused.
  int Int(int min) const {
    if (!value_.is_number_integer()) Fail("expected a whole number");
    // Numbers from 0 up come as unsigned; one past the signed range would wrap if read as signed.
    const auto wide = [&] { return value_.get<long long>(); };
    // The unsigned upper bound is tested first. 18446744073709551615 would read as -1 when signed,
    // so wide() may be called only once the value is known to be small.
    const bool inRange =
        value_.is_number_unsigned()
            ? value_.get<unsigned long long>() <= static_cast<unsigned long long>(kMaxWholeNumber) &&
                  wide() >= min
            : wide() >= min && wide() <= kMaxWholeNumber;
    if (!inRange)
      Fail("must be from " + std::to_string(min) + " to " + std::to_string(kMaxWholeNumber) + ", got " +
           value_.dump());
    return static_cast<int>(wide());
  }

  // Elements are read under the array's own path, so an error names the vector, not the component.
  // Float expects a number, hence the type test before it.
  engine::Vec3 Vec3(bool positive = false) const {
    if (!value_.is_array() || value_.size() != 3) Fail("expected 3 numbers [x, y, z]");
    float c[3];
    for (size_t i = 0; i < 3; ++i) {
      if (!value_[i].is_number()) Fail("expected 3 numbers [x, y, z]");
      c[i] = Reader(file_, value_[i], path_).Float();
      // Tests the converted float, so a tiny size such as 1e-60, which becomes 0 as a float, is
      // refused too.
      if (positive && !(c[i] > 0)) Fail("every size must be above 0");
    }
    return {c[0], c[1], c[2]};
  }

  // Requires exactly '#' and six hex digits. "#ff8000" gives 0xff8000.
  engine::Color Color() const {
    auto isHex = [](unsigned char ch) { return std::isxdigit(ch) != 0; };
    const std::string text = value_.is_string() ? value_.get<std::string>() : "";
    if (text.size() != 7 || text[0] != '#' || !std::all_of(text.begin() + 1, text.end(), isHex))
      Fail("expected a colour \"#rrggbb\"");
    // stoul alone would also take a sign, leading spaces or a "0x" prefix; the digit test above
    // rules these out, and six digits cannot overflow.
    return engine::Color::FromHex(
        static_cast<uint32_t>(std::stoul(value_.get<std::string>().substr(1), nullptr, 16)));
  }

  // Position and size are required; rotation and color keep LevelBox's defaults when absent.
  LevelBox Box() const {
    ObjectWith({"position", "size", "rotation", "color"});
    LevelBox box;
    box.position = Field("position").Vec3();
    box.size = Field("size").Vec3(true);
    if (Has("rotation")) box.rotation = Field("rotation").Vec3();
    if (Has("color")) box.color = Field("color").Color();
    return box;
  }

  // Gives each element a Reader whose path carries its index, such as "route[2]". With a minimum
  // of 0 an empty list is valid.
  std::vector<Reader> Items(size_t minimum) const {
    if (!value_.is_array()) Fail("expected a list");
    if (value_.size() < minimum) Fail("needs at least " + std::to_string(minimum) + " entries");
    std::vector<Reader> items;
    for (size_t i = 0; i < value_.size(); ++i)
      items.emplace_back(file_, value_[i], path_ + "[" + std::to_string(i) + "]");
    return items;
  }

  // A number as a float; one beyond the float's range (1e300) is refused rather than converted.
  float Float() const {
    // Needs a value already known to be a number; get would throw the library's own exception for
    // another type.
    const double v = value_.get<double>();
    if (!(std::abs(v) <= static_cast<double>(std::numeric_limits<float>::max())))
      Fail("a number too large for the game, got " + engine::Abbreviate(value_.dump(), kMaxQuote));
    return static_cast<float>(v);
  }

  // Both bounds are included and compared as floats. This matters at the edge: 0.8 as a double
  // lies just below 0.8f, yet once converted it equals kMinEnemySize and is accepted.
  float Number(float min, float max) const {
    if (!value_.is_number()) Fail("expected a number");
    const float v = Float();
    if (!(v >= min && v <= max)) Fail("must be from " + std::to_string(min) + " to " + std::to_string(max));
    return v;
  }

  LevelProp Prop() const {
    using Kind = LevelProp::Kind;
    // Built once, on first use. The error text below lists the same names and must follow any
    // change here.
    static const std::map<std::string, Kind> kinds = {
        {"barrel", Kind::Barrel},   {"proBarrel", Kind::ProBarrel}, {"box", Kind::Box},
        {"weight", Kind::Weight},   {"ball", Kind::Ball},           {"pole", Kind::Pole},
        {"spinner", Kind::Spinner}, {"swayer", Kind::Swayer},       {"soundZone", Kind::SoundZone}};
    ObjectWith({"kind", "position", "rotation", "size", "speed"});
    const Reader kind = Field("kind");
    const auto found = kind.value_.is_string() ? kinds.find(kind.value_.get<std::string>()) : kinds.end();
    if (found == kinds.end())
      kind.Fail("expected one of barrel, proBarrel, box, weight, ball, pole, spinner, swayer, soundZone");
    LevelProp prop;
    prop.kind = found->second;
    prop.position = Field("position").Vec3();
    if (Has("rotation")) prop.rotation = Field("rotation").Vec3();
    if (Has("size")) prop.size = Field("size").Vec3(true);
    // Depends on prop.kind being set above, since the kind decides the range: -90 suits a spinner
    // but is refused for a swayer, and any speed on a barrel is an error.
    if (Has("speed")) {
      if (prop.kind == Kind::Spinner)
        prop.speed = Field("speed").Number(-255, 255);
      else if (prop.kind == Kind::Swayer)
        prop.speed = Field("speed").Number(0, 255);
      else
        Field("speed").Fail("only a spinner or a swayer has a speed");
    }
    return prop;
  }

  // No conversion takes place: 0, 1 and "true" are all refused.
  bool Bool() const {
    if (!value_.is_boolean()) Fail("expected true or false");
    return value_.get<bool>();
  }

  // An enemy of a level whose route has `waypoints` waypoints.
  LevelEnemy Enemy(size_t waypoints) const {
    ObjectWith({"kind", "position", "floor", "armed", "pursuitDelay", "size"});
    const Reader kind = Field("kind");
    const std::string name = kind.value_.is_string() ? kind.value_.get<std::string>() : "";
    const auto found = std::find_if(std::begin(kEnemyKinds), std::end(kEnemyKinds),
                                    [&](const EnemyKindName& k) { return name == k.name; });
    if (found == std::end(kEnemyKinds)) kind.Fail("expected one of thug, heavy, skeleton, shouter, boss");
    LevelEnemy enemy;
    enemy.kind = found->kind;
    enemy.position = Field("position").Vec3();
    const Reader floor = Field("floor");
    enemy.floor = floor.Int(0);
    // Int(0) has ruled out negatives, so the cast keeps the value. With a route of 3 waypoints,
    // floors 0 to 2 pass and 3 is refused.
    if (static_cast<size_t>(enemy.floor) >= waypoints)
      floor.Fail("must be a waypoint of the route, 0 to " + std::to_string(waypoints - 1) + ", got " +
                 std::to_string(enemy.floor));
    if (Has("armed")) enemy.armed = Field("armed").Bool();
    if (Has("pursuitDelay")) enemy.pursuitDelay = Field("pursuitDelay").Number(0, kMaxPursuitDelay);
    if (Has("size")) enemy.size = Field("size").Number(kMinEnemySize, kMaxEnemySize);
    return enemy;
  }

  std::vector<LevelBox> Boxes() const {
    std::vector<LevelBox> boxes;
    for (const Reader& item : Items(0)) boxes.push_back(item.Box());
    return boxes;
  }

 private:
  // Builds "camera.position" from "camera" and "position"; at the root the name stands alone,
  // without a leading dot.
  std::string Join(const std::string& name) const { return path_.empty() ? name : path_ + "." + name; }

  const std::string& file_;
  const json& value_;
  std::string path_;
};

}  // namespace

const char* LevelEnemy::KindName(Kind kind) {
  for (const EnemyKindName& k : kEnemyKinds)
    if (k.kind == kind) return k.name;
  // Reached only for a value that has no row in the table.
  return "?";
}

std::optional<int> LevelFile::NumberInFileName(const std::string& name) {
  const std::string prefix = "level_", suffix = ".json";
  // The length test demands at least one character between prefix and suffix, and keeps the
  // subtraction below from wrapping.
  if (name.size() <= prefix.size() + suffix.size() || name.rfind(prefix, 0) != 0 || !name.ends_with(suffix))
    return std::nullopt;
  const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  auto isDigit = [](unsigned char ch) { return std::isdigit(ch) != 0; };
  // Six digits at most, so stoi stays within int. It reads base 10, so leading zeros do not
  // matter: "level_010.json" gives 10.
  if (digits.size() > 6 || !std::all_of(digits.begin(), digits.end(), isDigit)) return std::nullopt;
  return std::stoi(digits);
}

LevelData LevelFile::Parse(std::string_view text, const std::string& fileName) {
  LevelData level = ParseFields(text, fileName);
  LevelLimits::Enforce(level);
  return level;
}

LevelData LevelFile::ParseFields(std::string_view text, const std::string& fileName) {
  constexpr size_t kMaxLibraryMessage = 160;
  json document;
  try {
    document = json::parse(text);
  } catch (const json::exception& e) {
    // The library's whole family: a number too large for a double is an out_of_range error.
    throw LevelFileError(fileName +
                         ": (file): not valid JSON: " + engine::Abbreviate(e.what(), kMaxLibraryMessage));
  }
  Reader top(fileName, document, "");
  top.ObjectWith(
      {"format", "level", "camera", "environment", "route", "props", "enemies", "cutscene", "newGun"});
  // Checked before the other fields are read, so a file of another format is refused for its
  // version rather than for some field's content.
  const int format = top.Field("format").Int(1);
  if (format != kFormatVersion)
    top.Field("format").Fail("this game reads format " + std::to_string(kFormatVersion) + ", the file has " +
                             std::to_string(format));

  LevelData level;
  level.file = fileName;
  level.level = top.Field("level").Int(1);

  Reader camera = top.Field("camera");
  camera.ObjectWith({"position", "rotation"});
  level.camera.position = camera.Field("position").Vec3();
  level.camera.rotation = camera.Field("rotation").Vec3();

  Reader environment = top.Field("environment");
  environment.ObjectWith({"platforms", "walls", "water", "killZone"});
  level.platforms = environment.Field("platforms").Boxes();
  if (environment.Has("walls")) level.walls = environment.Field("walls").Boxes();
  if (environment.Has("water")) level.water = environment.Field("water").Boxes();
  if (environment.Has("killZone")) level.killZone = environment.Field("killZone").Box();

  // Must come before the enemies, whose floors are checked against the route's size. The Readers
  // refer to document and fileName, not to the temporary that Field returns, so they stay valid
  // through the loop.
  for (const Reader& point : top.Field("route").Items(2)) level.route.push_back(point.Vec3());
  if (top.Has("props"))
    for (const Reader& prop : top.Field("props").Items(0)) level.props.push_back(prop.Prop());
  if (top.Has("enemies"))
    for (const Reader& enemy : top.Field("enemies").Items(0))
      level.enemies.push_back(enemy.Enemy(level.route.size()));
  if (top.Has("cutscene")) {
    Reader cutscene = top.Field("cutscene");
    cutscene.ObjectWith({"position", "heading"});
    level.cutscene =
        LevelCutscene{cutscene.Field("position").Vec3(), cutscene.Field("heading").Number(-360, 360)};
  }
  // Uses level.level, read above, for the boss level rule.
  if (top.Has("newGun")) level.newGun = top.Field("newGun").NewGun(level.level);
  return level;
}

std::string LevelFile::ReadText(const std::filesystem::path& path) {
  try {
    return engine::ReadRegularFile(path, kMaxFileBytes);
  } catch (const engine::FileReadError& e) {
    // Rethrown as LevelFileError, so callers handle one type for unreadable and malformed files.
    // The full path is included because the bare name does not tell the directory.
    throw LevelFileError(path.filename().string() + ": (file): cannot be read (" + path.string() +
                         "): " + e.what());
  }
}

LevelData LevelFile::Load(const std::filesystem::path& path) {
  return Parse(ReadText(path), path.filename().string());
}

std::map<int, std::filesystem::path> LevelFile::LevelFiles(const std::filesystem::path& directory) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The error_code form makes a missing path, or one that is not a directory, give an empty map
  // instead of an exception.
  if (!fs::is_directory(directory, ec)) return {};
  std::map<int, fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    const std::optional<int> found = NumberInFileName(name);
    if (!found) continue;
    const int number = *found;
    // emplace leaves the existing entry in place, so files[number] still names the file found
    // first. "level_3.json" and "level_03.json" collide here.
    if (!files.emplace(number, entry.path()).second)
      throw LevelFileError(name + ": (file): level " + std::to_string(number) + " has two files (" +
                           files[number].filename().string() + " too)");
  }
  return files;
}

std::vector<LevelData> LevelFile::LoadDirectory(const std::filesystem::path& directory) {
  std::vector<LevelData> levels;
  for (const auto& [number, path] : LevelFiles(directory)) {
    const std::string name = path.filename().string();
    // The map iterates in ascending order, so the next number must be one more than the count
    // loaded. With files 1, 2 and 4, the third step expects 3, finds 4 and throws; the levels
    // already loaded are discarded. A file numbered 0 fails at the first step.
    if (number != static_cast<int>(levels.size()) + 1)
      throw LevelFileError(name + ": (file): levels must be numbered 1, 2, ... without a gap; level " +
                           std::to_string(levels.size() + 1) + " is missing");
    levels.push_back(Load(path));
  }
  return levels;
}

}  // namespace game
