#pragma once
// A material: how a renderer's surface looks. Renderers share materials by default (the
// scene's named materials); a renderer asked for its own material gets a private copy.
// A material lives as long as someone holds it: dropping the last holder destroys it.
#include <memory>
#include <string>

#include "platform/core/fields.h"

namespace engine {

class Material {
 public:
  Material() = default;
  explicit Material(Color color) : color_(color) {}

  // A new material with every property of `source`.
  static std::shared_ptr<Material> Copy(const Material& source);

  const std::string& name() const;
  void SetName(std::string name);

  // The main colour; its alpha shows only on transparent materials.
  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  // Moves the main colour toward `target` by the fraction t of the way (t clamped to [0, 1]).
  void LerpColorToward(Color target, float t);

  // Transparent materials are blended, drawn after the opaque ones, farthest first.
  bool transparent() const { return transparent_; }
  void SetTransparent(bool transparent) { transparent_ = transparent; }
  // Unlit materials show their colour as it is, without light or shadow.
  bool unlit() const { return unlit_; }
  void SetUnlit(bool unlit) { unlit_ = unlit; }
  // Strength of the sun's highlight, 0 (matte) to 1 (wet, glossy).
  float gloss() const { return gloss_; }
  void SetGloss(float gloss) { gloss_ = gloss; }

 private:
  // Copies share their source's name, so copying a material in play allocates nothing.
  std::shared_ptr<const std::string> name_;
  Color color_{1.0f, 1.0f, 1.0f, 1.0f};
  bool transparent_ = false;
  bool unlit_ = false;
  float gloss_ = 0.0f;
};

}  // namespace engine
