#include "platform/tween/tween_runner.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/material.h"

namespace engine {
namespace {
using Channel = TweenRunner::Channel;

// Room for the tweens of a busy farm (spinning coins, lifted jars, fades), so that the
// lists reach their size at start-up rather than in play.
constexpr size_t kUsualTweens = 128;

// Frame times are floats: twelve frames of 1/60 s must finish a 0.2 s tween, not thirteen.
constexpr double kFinishTolerance = 1e-6;

// The end of a tween lands on its target exactly, not on from + (to - from).
template <class T>
T Blend(T from, T to, float e) {
  return e == 1.0f ? to : from + (to - from) * e;
}

void Apply(const TweenRunner::Motion& s, Transform& t, float e) {
  switch (s.channel) {
    case Channel::Position: t.SetPosition(Blend(s.from, s.to, e)); break;
    case Channel::PositionY: {
      glm::vec3 p = t.Position();
      p.y = Blend(s.from.x, s.to.x, e);
      t.SetPosition(p);
      break;
    }
    case Channel::LocalRotation: t.SetLocalRotation(glm::angleAxis(s.angle * e, s.axis) * s.fromRotation); break;
    case Channel::LocalScale: t.SetLocalScale(Blend(s.from, s.to, e)); break;
    case Channel::LocalScaleX: {
      glm::vec3 scale = t.LocalScale();
      scale.x = Blend(s.from.x, s.to.x, e);
      t.SetLocalScale(scale);
      break;
    }
    case Channel::Alpha: {
      Color color = s.material->color();
      color.w = Blend(s.from.x, s.to.x, e);
      s.material->SetColor(color);
      break;
    }
  }
}

// The owner's transform, or null once it is destroyed or about to be.
Transform* LiveTarget(Handle owner) {
  GameObject* object = Ref<GameObject>::FromHandle(owner).Get();
  return object && !object->IsBeingDestroyed() ? &object->transform() : nullptr;
}

void RunGuarded(TweenCallback& callback) {
  try {
    callback();
  } catch (const std::exception& e) {
    LogError(std::string("a tween's completion callback stopped: ") + e.what());
  }
}
}  // namespace

TweenRunner::TweenRunner(Scene& scene) : scene_(scene) {
  records_.reserve(kUsualTweens);
  free_.reserve(kUsualTweens);
  running_.reserve(kUsualTweens);
  joining_.reserve(kUsualTweens);
  scene_.SetService<TweenRunner>(this);
}

TweenRunner::~TweenRunner() {
  if (scene_.Service<TweenRunner>() == this) scene_.SetService<TweenRunner>(nullptr);
}

Tween TweenRunner::Start(const Motion& motion) {
  uint32_t index;
  if (free_.empty()) {
    index = static_cast<uint32_t>(records_.size());
    records_.emplace_back();
  } else {
    index = free_.back();
    free_.pop_back();
  }
  Record& r = records_[index];
  const uint32_t generation = r.generation;
  r = Record{};
  r.motion = motion;
  r.motion.duration = std::fmax(0.0f, motion.duration);
  r.generation = generation;
  r.live = true;
  joining_.push_back(index);
  return Tween(this, index, generation);
}

size_t TweenRunner::ActiveCount() const { return running_.size() + joining_.size(); }

TweenRunner::Record* TweenRunner::Find(const Tween& tween) {
  TweenRunner* runner = tween.runner_;
  if (!runner || tween.index_ >= runner->records_.size()) return nullptr;
  Record& r = runner->records_[tween.index_];
  return r.live && r.generation == tween.generation_ ? &r : nullptr;
}

void TweenRunner::RunStage() {
  running_.insert(running_.end(), joining_.begin(), joining_.end());
  joining_.clear();
  const float deltaTime = Time::deltaTime();
  // By index: callbacks may start tweens, which grows the pool and the joining list.
  for (size_t i = 0, n = running_.size(); i < n; ++i) {
    if (records_[running_[i]].live) Advance(running_[i], deltaTime);
  }
  Compact();
}

void TweenRunner::Advance(uint32_t index, float deltaTime) {
  Record& r = records_[index];
  Transform* target = LiveTarget(r.motion.owner);
  if (!target) {
    r.live = false;
    r.onComplete = nullptr;
    return;
  }
  r.elapsed += deltaTime;
  const double duration = r.motion.duration;
  if (r.elapsed + kFinishTolerance < duration) {
    Apply(r.motion, *target, EaseValue(r.ease, static_cast<float>(r.elapsed / duration), r.overshoot));
    return;
  }
  Apply(r.motion, *target, 1.0f);
  if (r.loopsLeft < 0 || --r.loopsLeft > 0) {
    // A frame longer than a whole loop still ends only this one.
    r.elapsed = duration > 0 ? std::fmod(std::fmax(0.0, r.elapsed - duration), duration) : 0.0;
    BeginNextLoop(r);
    return;
  }
  Finish(index);
}

void TweenRunner::BeginNextLoop(Record& r) {
  if (r.loopType != LoopType::Incremental) return;
  Motion& s = r.motion;
  if (s.channel == Channel::LocalRotation) {
    s.fromRotation = glm::angleAxis(s.angle, s.axis) * s.fromRotation;
    return;
  }
  const glm::vec3 change = s.to - s.from;
  s.from = s.to;
  s.to += change;
}

void TweenRunner::Finish(uint32_t index) {
  Record& r = records_[index];
  r.live = false;
  // Moved out first: the callback may start tweens, and the pool may move under `r`.
  TweenCallback callback = std::move(r.onComplete);
  r.onComplete = nullptr;
  if (callback) RunGuarded(callback);
}

void TweenRunner::Compact() {
  auto ended = [this](uint32_t index) { return !records_[index].live; };
  for (uint32_t index : running_) {
    if (!ended(index)) continue;
    ++records_[index].generation;
    free_.push_back(index);
  }
  running_.erase(std::remove_if(running_.begin(), running_.end(), ended), running_.end());
}

Tween& Tween::SetEase(Ease ease, float overshoot) {
  if (auto* r = TweenRunner::Find(*this)) {
    r->ease = ease;
    r->overshoot = overshoot;
  }
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  if (auto* r = TweenRunner::Find(*this)) {
    r->loopsLeft = count < 0 ? -1 : std::max(count, 1);
    r->loopType = type;
  }
  return *this;
}

Tween& Tween::OnComplete(TweenCallback callback) {
  if (auto* r = TweenRunner::Find(*this)) r->onComplete = std::move(callback);
  return *this;
}

}  // namespace engine
