#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/render/DrawList.h"

namespace engine {

// A value drawn uniformly from [min, max] for each new particle.
struct FloatRange {
  float min = 0, max = 0;
  FloatRange() = default;
  FloatRange(float v) : min(v), max(v) {}
  FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

struct ParticleSettings {
  enum class Shape { Sphere, Hemisphere, Cone };
  struct Burst {
    float time;  // seconds after Play
    int count;
  };

  float duration = 1;  // seconds of emission per cycle
  bool looping = false;
  bool playOnEnable = true;
  FloatRange lifetime{0.6f, 1.0f};
  FloatRange speed{2, 4};
  FloatRange size{0.2f, 0.35f};
  Color startColor = Color::White();
  // Multiplies the start colour and size at the end of a particle's life (fading out by default).
  Color endColor = Color(1, 1, 1, 0);
  float endSize = 0.5f;
  float gravity = 0;  // multiples of the world's gravity, 9.81 down
  float drag = 0;     // fraction of speed lost per second
  float rate = 0;     // particles per second while emitting
  std::vector<Burst> bursts;
  // Directions in the object's frame: any (sphere), the upper half (+Y) or a cone around +Z.
  Shape shape = Shape::Sphere;
  float shapeRadius = 0;   // particles start this far out from the centre at most
  float coneAngle = 25;    // degrees from the axis
  bool worldSpace = true;  // particles stay behind when the object moves
  int maxParticles = 256;
  bool additive = false;
};

// Billboard particles simulated every frame (headless too, so effects finish the same way in tests);
// the renderer draws them as soft round sprites facing the camera.
class ParticleSystem : public Component {
 public:
  ParticleSystem();
  ~ParticleSystem() override;

  ParticleSettings& Settings() { return settings_; }
  const ParticleSettings& Settings() const { return settings_; }
  // The start colour of particles emitted from now on (the rope recolours its trails per shot).
  void SetStartColor(Color c) { settings_.startColor = c; }
  Color StartColor() const { return settings_.startColor; }

  // Starts a new emission cycle (the particles already flying stay).
  void Play();
  // Makes room for the most particles the settings allow, which Play does too: a builder calls it for an
  // effect that starts hidden, so that showing it in play takes no heap memory.
  void ReserveParticles();
  // Ends emission; with `clear` the particles vanish too, otherwise they live out their lives.
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  void Emit(int count);
  bool IsPlaying() const { return playing_; }
  // Emitting, or particles still alive.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }

  void CollectDraws(DrawList& list) const;
  // Systems enabled on active objects.
  static const std::vector<ParticleSystem*>& Active();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Particle {
    Vec3 position;  // world, or local to the object when not in world space
    Vec3 velocity;
    float age, lifetime, size;
    Color color;
  };

  void Advance(float dt);
  void Spawn();

  ParticleSettings settings_;
  std::vector<Particle> particles_;
  Random random_{NextSeed()};
  bool playing_ = false;
  float time_ = 0;       // seconds into the current cycle
  float emitCarry_ = 0;  // fraction of a particle owed by the rate
  size_t nextBurst_ = 0;

  static uint64_t NextSeed();
};

}  // namespace engine
