/*
 * Simulates particles on the CPU and turns them into draw batches. OnEnable puts the system in a
 * shared active list and may start it with Play, which resets the emission cycle; OnDisable takes
 * it out again. Update hands the frame time to Advance, which first ages and moves the living
 * particles and then emits the bursts and rate that fell due, through Emit and Spawn. CollectDraws
 * reads the result without changing it.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Raw pointers: OnDisable has to run before a system dies, as the destructor just lowers the
// count.
std::vector<ParticleSystem*> g_active;
size_t g_systems = 0;
constexpr float kGravity = 9.81f;
}  // namespace

ParticleSystem::ParticleSystem() {
  // Room in the active list for every system there is, so that a pooled effect played grows nothing.
  if (g_active.capacity() < ++g_systems) g_active.reserve(2 * g_systems);
}

ParticleSystem::~ParticleSystem() {
  --g_systems;
}

uint64_t ParticleSystem::NextSeed() {
  // Each system has its own generator, so effects never shift the game's random sequence.
  static uint64_t counter = 0;
  return 0x9e3779b97f4a7c15ull * ++counter;
}

const std::vector<ParticleSystem*>& ParticleSystem::Active() {
  return g_active;
}

void ParticleSystem::OnEnable() {
  g_active.push_back(this);
  if (settings_.playOnEnable) {
    particles_.clear();
    Play();
  }
}

void ParticleSystem::OnDisable() {
  std::erase(g_active, this);
  playing_ = false;
  particles_.clear();
}

void ParticleSystem::ReserveParticles() {
  particles_.reserve(static_cast<size_t>(std::max(settings_.maxParticles, 0)));
}

void ParticleSystem::Play() {
  // Room for the most particles at once, so that a pooled effect's later plays allocate nothing.
  ReserveParticles();
  playing_ = true;
  time_ = 0;
  emitCarry_ = 0;
  nextBurst_ = 0;
  // Advance walks the bursts with one index, so they must be in time order.
  std::sort(settings_.bursts.begin(), settings_.bursts.end(),
            [](const auto& a, const auto& b) { return a.time < b.time; });
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Spawn() {
  if (static_cast<int>(particles_.size()) >= settings_.maxParticles) return;
  auto pick = [&](FloatRange r) { return random_.Range(r.min, r.max); };
  Vec3 dir;
  // Points outside the unit sphere are drawn again, which leaves directions uniform; those near
  // the centre are dropped as too short to normalise well.
  do dir = {random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f)};
  while (dir.SqrMagnitude() > 1 || dir.SqrMagnitude() < 1e-4f);
  dir = dir.Normalized();
  // The cube root spreads starts evenly through the volume: a random 0.125 lands at half the
  // radius.
  Vec3 start = dir * (settings_.shapeRadius * std::cbrt(random_.Value()));
  switch (settings_.shape) {
    case ParticleSettings::Shape::Sphere:
      break;
    case ParticleSettings::Shape::Hemisphere:
      dir.y = std::abs(dir.y);
      start.y = std::abs(start.y);
      break;
    case ParticleSettings::Shape::Cone: {
      // Uniform over the cap of the cone's solid angle around +Z.
      float cosMax = std::cos(settings_.coneAngle * kDeg2Rad);
      float z = random_.Range(cosMax, 1.0f);
      float phi = random_.Range(0.0f, 2 * kPi);
      float r = std::sqrt(std::max(0.0f, 1 - z * z));
      dir = {r * std::cos(phi), r * std::sin(phi), z};
      float disc = settings_.shapeRadius * std::sqrt(random_.Value());
      start = {disc * std::cos(phi), disc * std::sin(phi), 0};
      break;
    }
  }
  Particle p;
  p.velocity = dir * pick(settings_.speed);
  p.position = start;
  if (settings_.worldSpace) {
    const Transform& t = GetTransform();
    p.position = t.TransformPoint(start);
    // Rotated but not scaled, so the object's scale leaves the speed alone.
    p.velocity = t.Rotation() * p.velocity;
  }
  p.age = 0;
  p.lifetime = std::max(1e-3f, pick(settings_.lifetime));
  p.size = pick(settings_.size);
  p.color = settings_.startColor;
  particles_.push_back(p);
}

void ParticleSystem::Update() {
  Advance(Time::DeltaTime());
}

void ParticleSystem::Advance(float dt) {
  if (dt <= 0) return;
  // Gravity pulls down in the world; for particles that move with the object it is turned into its frame.
  Vec3 gravity = Vec3::Down() * (kGravity * settings_.gravity);
  if (!settings_.worldSpace) gravity = GetTransform().InverseTransformDirection(gravity);
  // Clamped so that strong drag stops a particle instead of reversing it: drag 20 at dt 0.1 gives
  // 0, not -1.
  float keep = std::max(0.0f, 1 - settings_.drag * dt);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
  }
  // Removing the dead first frees room under maxParticles for this step's new ones.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (!playing_) return;
  float cycle = std::max(1e-3f, settings_.duration);
  float end = time_ + dt;
  while (nextBurst_ < settings_.bursts.size() && settings_.bursts[nextBurst_].time <= std::min(end, cycle)) {
    Emit(settings_.bursts[nextBurst_].count);
    ++nextBurst_;
  }
  // Fractions carry over: rate 30 at 60 frames a second owes 0.5 a frame, so one particle appears
  // every second frame.
  emitCarry_ += settings_.rate * (std::min(end, cycle) - time_);
  int due = static_cast<int>(emitCarry_);
  emitCarry_ -= static_cast<float>(due);
  Emit(due);
  time_ = end;
  if (time_ >= cycle) {
    if (settings_.looping) {
      // Keeps the overshoot, so 1.02 in a cycle of 1 continues at 0.02.
      time_ = std::fmod(time_, cycle);
      nextBurst_ = 0;
    } else {
      playing_ = false;
    }
  }
}

void ParticleSystem::CollectDraws(DrawList& list) const {
  if (particles_.empty()) return;
  DrawList::ParticleBatch batch{GetGameObject().Layer(), settings_.additive, {}};
  batch.particles.reserve(particles_.size());
  Mat4 toWorld = settings_.worldSpace ? Mat4::Identity() : GetTransform().LocalToWorld();
  for (const Particle& p : particles_) {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    Color tint = Color::Lerp(Color::White(), settings_.endColor, t);
    // With endSize 0.5, a particle halfway through its life has 0.75 of its size.
    float size = p.size * (1 + (settings_.endSize - 1) * t);
    batch.particles.push_back({toWorld.MultiplyPoint3x4(p.position), size, p.color * tint});
  }
  list.particles.push_back(std::move(batch));
}

}  // namespace engine
