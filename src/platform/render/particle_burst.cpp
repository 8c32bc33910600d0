/*
 * Simulates a burst on the CPU: Play fills particles_ with start velocities, and Update moves and
 * ages them and drops the expired ones. Size, colour and rotation are worked out from a particle's
 * age when asked for, so only motion and age change per frame. While enabled, the component sits
 * in a shared list that ShownIn filters by scene.
 */
#include "platform/render/particle_burst.h"

#include <algorithm>

#include "platform/core/time.h"
#include "platform/math/math.h"
#include "platform/math/random_bits.h"
#include "platform/render/shown_list.h"

namespace engine {

BEEYARD_COMPONENT(ParticleBurst);

void ParticleBurst::Awake() {
  // A negative count is raised to 0 first, since casting it to size_t would ask for a huge
  // reservation.
  particles_.reserve(static_cast<size_t>(std::max(count, 0)));
  if (playOnAwake) Play();
}

uint64_t ParticleBurst::NextDraw() {
  // splitmix64
  uint64_t z = (random_ += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

void ParticleBurst::Play() {
  particles_.clear();
  glm::vec3 origin = transform().Position();
  // A zero direction has no length to divide by, so it falls back to straight up.
  glm::vec3 along = glm::length(direction) > 0.0f ? glm::normalize(direction) : glm::vec3(0.0f, 1.0f, 0.0f);
  for (int32_t i = 0; i < count; ++i) {
    glm::vec3 side(Random::bits::UnitSigned(NextDraw()), Random::bits::UnitSigned(NextDraw()),
                   Random::bits::UnitSigned(NextDraw()));
    glm::vec3 axis = glm::length(side) > 1e-3f ? glm::normalize(side) : glm::vec3(0.0f, 1.0f, 0.0f);
    particles_.push_back({origin, (along + side * spread) * speed, axis, 0.0f});
  }
}

void ParticleBurst::Update() {
  if (particles_.empty()) return;
  float dt = Time::deltaTime();
  for (Particle& p : particles_) {
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
    p.age += dt;
  }
  particles_.erase(
      std::remove_if(particles_.begin(), particles_.end(), [this](const Particle& p) { return p.age >= lifetime; }),
      particles_.end());
}

// With the default values, age 0.2 of 0.8 gives 0.25 and so a size of 0.1125. A lifetime of 0
// counts as finished instead of dividing by zero.
float ParticleBurst::Share(const Particle& p) const { return lifetime > 0.0f ? math::Clamp01(p.age / lifetime) : 1.0f; }

float ParticleBurst::SizeAt(const Particle& p) const { return math::Lerp(startSize, endSize, Share(p)); }

Color ParticleBurst::ColorAt(const Particle& p) const { return math::Lerp(startColor, endColor, Share(p)); }

glm::quat ParticleBurst::RotationAt(const Particle& p) const {
  constexpr float kTurnsPerSecond = 1.5f;
  return glm::angleAxis(p.age * kTurnsPerSecond * 6.2831853f, p.spinAxis);
}

void ParticleBurst::OnEnable() { ShownOf<ParticleBurst>().Add(this); }

void ParticleBurst::OnDisable() { ShownOf<ParticleBurst>().Remove(this); }

void ParticleBurst::ShownIn(const Scene& scene, std::vector<ParticleBurst*>& out) {
  ShownOf<ParticleBurst>().In(scene, out);
}

}  // namespace engine
