#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"

namespace game {

// A box of the level's environment: a platform, a wall, a water surface or the kill zone.
struct LevelBox {
  engine::Vec3 position;
  engine::Vec3 size{1, 1, 1};
  engine::Vec3 rotation;  // Euler degrees
  engine::Color color = engine::Color::White();
};

// A prop of the level: an explosive barrel (normal or pro), a loose box, a weight hanging on a key, a
// rolling ball, a breakable pole, a spinning or a swaying prop or a sound zone.
struct LevelProp {
  enum class Kind { Barrel, ProBarrel, Box, Weight, Ball, Pole, Spinner, Swayer, SoundZone };
  Kind kind = Kind::Box;
  engine::Vec3 position;
  engine::Vec3 rotation;  // Euler degrees
  engine::Vec3 size{1, 1, 1};
  // Degrees per second: a spinner's turn (below 0 the other way round), a swayer's fastest turn.
  float speed = 30;
};

// An enemy of the level: its kind, where its feet stand, the route waypoint (floor) it is fought from and
// whether it holds weapons.
struct LevelEnemy {
  enum class Kind { Thug, Heavy, Skeleton, Shouter, Boss };
  Kind kind = Kind::Thug;
  engine::Vec3 position;
  int floor = 0;
  bool armed = true;
  float pursuitDelay = 0;  // seconds the player must have been within its pursuit range before it sets off
  float size = 1;          // relative to its kind's; mass grows with its cube

  // The kind's name in level files ("thug", "heavy", "skeleton", "shouter", "boss").
  static const char* KindName(Kind kind);
};

// Where the princess of a cutscene level stands, and the way the player looks to see her (degrees about
// Y, 0 along +Z): she faces back along it. The other cutscene figures and the camera shots are placed
// around her.
struct LevelCutscene {
  engine::Vec3 position;
  float heading = 0;
};

// What one level file holds.
struct LevelData {
  std::string file;  // the file name, for messages
  int level = 0;
  struct {
    engine::Vec3 position;
    engine::Vec3 rotation;
  } camera;
  std::vector<LevelBox> platforms;
  std::vector<LevelBox> walls;
  std::vector<LevelBox> water;
  std::optional<LevelBox> killZone;
  std::vector<engine::Vec3> route;
  std::vector<LevelProp> props;
  std::vector<LevelEnemy> enemies;  // in file order
  // Set only where the file places the cutscene itself; by default it stands past the route's end.
  std::optional<LevelCutscene> cutscene;
  std::optional<int> newGun;  // the gun offered after the win
};

// A level file that cannot be used; the message names the file, the field and the reason.
class LevelFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The level file format (JSON, versioned) and its loader. A file is checked whole before anything is
// made from it: a bad file is refused, never half-loaded.
//
//   { "format": 1, "level": 3,
//     "camera": { "position": [x, y, z], "rotation": [x, y, z] },
//     "environment": { "platforms": [box...], "walls": [box...], "water": [box...], "killZone": box },
//     "route": [[x, y, z], ...],
//     "props": [prop...],
//     "enemies": [enemy...],
//     "cutscene": { "position": [x, y, z], "heading": degrees },
//     "newGun": gun id }
//   box: { "position": [x, y, z], "size": [x, y, z], "rotation": [x, y, z], "color": "#rrggbb" }
//   prop: { "kind": "barrel" | "proBarrel" | "box" | "weight" | "ball" | "pole" | "spinner" | "swayer" |
//                   "soundZone",
//           "position": [x, y, z], "rotation": [x, y, z], "size": [x, y, z], "speed": degrees per second }
//   enemy: { "kind": "thug" | "heavy" | "skeleton" | "shouter" | "boss", "position": [x, y, z],
//            "floor": waypoint index, "armed": true | false, "pursuitDelay": seconds, "size": factor }
//
// "props" is optional, and so are a prop's "rotation", "size" and "speed" (spinners, −255 to 255, below 0
// turning the other way round, and swayers, 0 to 255, which swing to and fro about the vertical).
// "rotation" and "color" of a box are optional, as are "walls", "water" and "killZone"; a route has at
// least two waypoints. "enemies" is optional: an enemy's "position" is where its feet stand (it faces −Z,
// towards the player coming along +Z), its "floor" is the index of the route waypoint it is fought from
// and must be one of the route's, and "armed" (default true) puts a weapon in each hand, and "size"
// (default 1, from 0.8 to 1.5) makes it larger than its kind and heavier by the cube (a heavier boss is
// harder to push off). "pursuitDelay"
// (0 to 60 s, default 0) is how long the player must have been within the enemy's pursuit range before
// it sets off, for a level that gives a new player time to fire. Fields the format does not know are
// refused, so that a typo does not pass. "cutscene" is
// optional: on a level with a cutscene (numbers 4k + 1 and 4k) it moves the princess, whom the figures and
// camera shots surround, from her place a little past the route's end; "heading" is the way the player
// looks to see her (degrees about Y, −360 to 360, 0 along +Z). "newGun" (optional, a gun id 0 to 13, boss
// levels only) offers that gun after the win to a player who does not own it.
//
// Only a regular file of at most kMaxFileBytes is read; a level must also keep the bounds of LevelLimits.
class LevelFile {
 public:
  static constexpr int kFormatVersion = 1;
  // Far above any real level (a few tens of kilobytes).
  static constexpr size_t kMaxFileBytes = size_t{16} << 20;

  // Reads a level and checks it against LevelLimits.
  static LevelData Parse(std::string_view text, const std::string& fileName);
  static LevelData Load(const std::filesystem::path& path);
  // Reads the fields only, for the validator, which names every violation of the limits itself.
  static LevelData ParseFields(std::string_view text, const std::string& fileName);
  // The file's text; LevelFileError when it cannot be read or is not a regular file of at most
  // kMaxFileBytes.
  static std::string ReadText(const std::filesystem::path& path);
  // N of a name "level_NN.json"; nothing for any other name.
  static std::optional<int> NumberInFileName(const std::string& name);
  // Every "level_NN.json" of a directory, by number. The numbers must run 1, 2, ... N without a gap and
  // each file must state its own number. A missing directory holds no levels.
  static std::vector<LevelData> LoadDirectory(const std::filesystem::path& directory);
  // The paths of those files by number, unread; LevelFileError when two files have one number.
  static std::map<int, std::filesystem::path> LevelFiles(const std::filesystem::path& directory);
};

}  // namespace game
