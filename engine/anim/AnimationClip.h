#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// What a track moves on its part, relative to the part's rest pose (its pose when the animator bound
// it): Position adds an offset in the parent's space, Rotation turns by Euler degrees after the rest
// rotation, Scale multiplies the rest scale.
enum class AnimProperty { Position, Rotation, Scale };

struct Keyframe {
  float time;
  Vec3 value;
};

// A procedural animation: tracks that give a named child (a "a/b" path under the animated object, "" for
// the object itself, which takes rotation and scale: its position belongs to root motion) a value at each
// moment, and an optional root motion, the displacement of the whole
// character in its own facing since the clip began, and events: calls made on the animated object when
// the clip's play passes a moment of it (a footstep, a shout), once per pass of a looping clip.
class AnimationClip {
 public:
  struct Track {
    std::string path;
    AnimProperty property;
    std::function<Vec3(float time)> curve;
  };
  struct Event {
    float time;
    std::function<void(GameObject& animated)> call;
  };

  // Throws std::invalid_argument for a length that is not above 0.
  AnimationClip(std::string name, float length, bool loop);

  AnimationClip& Animate(std::string path, AnimProperty property, std::function<Vec3(float time)> curve);
  // A smooth (Catmull-Rom) curve through keys sorted by time; held flat before the first and after the last.
  AnimationClip& Keys(std::string path, AnimProperty property, std::vector<Keyframe> keys);
  // offset + amplitude · sin(2π (cycles · t / length + phase)): a swing that loops cleanly with the clip.
  AnimationClip& Swing(std::string path, AnimProperty property, Vec3 amplitude, float cycles = 1,
                       float phase = 0, Vec3 offset = Vec3::Zero());
  // Root motion over one pass of the clip; a looping clip adds up its passes.
  AnimationClip& RootMotion(std::function<Vec3(float time)> displacement);
  // Root motion at a steady velocity (units per second in the character's facing).
  AnimationClip& RootVelocity(Vec3 velocity);
  // An event at `time` seconds into the clip (0 to its length).
  AnimationClip& AddEvent(float time, std::function<void(GameObject& animated)> call);

  const std::string& Name() const { return name_; }
  float Length() const { return length_; }
  bool Loop() const { return loop_; }
  const std::vector<Track>& Tracks() const { return tracks_; }
  bool HasRootMotion() const { return static_cast<bool>(rootMotion_); }
  const std::vector<Event>& Events() const { return events_; }

  // The clip's own time at `playTime` seconds of play: wrapped when looping, held at the end otherwise.
  float LocalTime(double playTime) const;
  // The root displacement after `playTime` seconds of play, passes of a looping clip included.
  Vec3 RootDisplacement(double playTime) const;
  // Calls, in time order, the events that play from `fromPlayTime` (included) to `toPlayTime` (not
  // included) passes over; a clip that does not loop plays its events once.
  void FireEvents(double fromPlayTime, double toPlayTime, GameObject& animated) const;

 private:
  std::string name_;
  float length_;
  bool loop_;
  std::vector<Track> tracks_;
  std::function<Vec3(float)> rootMotion_;
  std::vector<Event> events_;  // by time
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace engine
