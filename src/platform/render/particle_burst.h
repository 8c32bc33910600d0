#pragma once
// A burst of small particles thrown out from the object's position: Play() starts a new
// burst, the particles fly, fall, shrink and fade over their lifetime. They are simulated
// every frame (headless runs too; it is cheap) and drawn in window mode, each particle an
// instance of `mesh` (a small cube when none is named) with the look of `material`.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component_type.h"
#include "platform/render/shown_slot.h"

namespace engine {

class Material;
class Mesh;
class Scene;

class ParticleBurst : public Component {
 public:
  int32_t count = 12;
  float lifetime = 0.8f;  // seconds
  float speed = 3.0f;     // world units per second, along `direction`
  glm::vec3 direction{0.0f, 1.0f, 0.0f};
  float spread = 0.6f;   // random sideways part of the start velocity, as a share of `speed`
  float gravity = 9.0f;  // world units per second squared, downwards
  float startSize = 0.15f;
  float endSize = 0.0f;
  Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
  const Mesh* mesh = nullptr;
  std::shared_ptr<Material> material;
  bool playOnAwake = false;

  struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec3 spinAxis{0.0f, 1.0f, 0.0f};
    float age = 0.0f;
  };

  void Play();
  bool IsPlaying() const { return !particles_.empty(); }
  const std::vector<Particle>& Particles() const { return particles_; }
  float SizeAt(const Particle& p) const;
  Color ColorAt(const Particle& p) const;
  glm::quat RotationAt(const Particle& p) const;  // particles tumble as they fly

  void Awake() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

  static void ShownIn(const Scene& scene, std::vector<ParticleBurst*>& out);

  static void Reflect(Fields<ParticleBurst>& f) {
    f.Field("count", &ParticleBurst::count)
        .Field("lifetime", &ParticleBurst::lifetime)
        .Field("speed", &ParticleBurst::speed)
        .Field("direction", &ParticleBurst::direction)
        .Field("spread", &ParticleBurst::spread)
        .Field("gravity", &ParticleBurst::gravity)
        .Field("startSize", &ParticleBurst::startSize)
        .Field("endSize", &ParticleBurst::endSize)
        .Field("startColor", &ParticleBurst::startColor)
        .Field("endColor", &ParticleBurst::endColor)
        .Field("mesh", &ParticleBurst::mesh)
        .Field("material", &ParticleBurst::material)
        .Field("playOnAwake", &ParticleBurst::playOnAwake);
  }

  ShownSlot shownSlot;  // kept by the list of shown ones

 private:
  float Share(const Particle& p) const;
  uint64_t NextDraw();

  std::vector<Particle> particles_;
  uint64_t random_ = 0x9e3779b97f4a7c15ULL;  // its own sequence: bursts never shift the game's random numbers
};

}  // namespace engine
