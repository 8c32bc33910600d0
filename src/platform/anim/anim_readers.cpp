// Readers of the scene file's "clips" and "controllers" sections:
//
//   "clips": { "bee_wings": { "length": 0.2, "loop": true, "curves": [
//       { "path": "Wing_L", "property": "rotation", "keys": [[0, [0, 0, -30]], [0.1, [0, 0, 30]], [0.2, [0, 0, -30]]]
//       }, { "path": "Honey", "property": "active", "keys": [[0, true]] }, { "path": "Cell", "property": "blendShape",
//       "index": 0, "keys": [[0, 0], [1, 100]], "step": false } ] } }
//   properties: position, rotation (Euler degrees), scale, active (stepped), blendShape (with "index");
//   "length" defaults to the last key's time, "loop" to false.
//
//   "controllers": { "bee": {
//       "bools": { "is_collecting": false }, "triggers": ["buy_trigger"],
//       "states": [ { "name": "Fly", "clip": "bee_fly" },
//                   { "name": "Collect", "clip": "bee_collect", "speed": 1.5, "loop": true } ],
//       "default": "Fly",
//       "transitions": [ { "from": "Fly", "to": "Collect", "when": { "is_collecting": true } },
//                        { "from": "any", "to": "Fly", "trigger": "buy_trigger" },
//                        { "from": "Collect", "to": "Fly", "exitTime": 1 } ] } }
//   "default" defaults to the first state; a state without "clip" animates nothing.
//
// Clips are read before controllers (registered in that order here), so a controller can
// name the clips of its own file and of the files included before it.
#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/anim/animation_clip.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/asset_store.h"
#include "platform/math/math.h"
#include "platform/sceneio/asset_sections.h"
#include "platform/sceneio/json_values.h"
#include "platform/sceneio/load_error.h"

namespace engine {
namespace {
using json = nlohmann::json;
using namespace json_values;

// `what` opens the message, so "a clip" reads "a clip must be a JSON object"; `pointer` tells
// where in the file the value stands.
void RequireObject(const json& value, const std::string& pointer, const char* what) {
  if (!value.is_object()) throw LoadError{pointer, std::string(what) + " must be a JSON object"};
}

void RequireArray(const json& value, const std::string& pointer, const char* what) {
  if (!value.is_array()) throw LoadError{pointer, std::string(what) + " must be an array"};
}

// A misspelt key such as "lop" for "loop" stops the load here instead of quietly leaving the
// default in force. The error points at the key itself, not at the object around it.
void RejectUnknownKeys(const json& object, std::initializer_list<const char*> known, const std::string& pointer) {
  for (const auto& item : object.items()) {
    const std::string& key = item.key();  // the web compiler cannot capture structured bindings
    bool listed = std::any_of(known.begin(), known.end(), [&key](const char* k) { return key == k; });
    if (!listed) throw LoadError{Child(pointer, key), "unknown key '" + key + "'"};
  }
}

// Zero passes, so a key at time 0, a clip of length 0 and a state with speed 0 are all accepted.
float ReadNonNegative(const json& value, const std::string& pointer) {
  float f = ReadFloat(value, pointer);
  if (f < 0.0f) throw LoadError{pointer, "must not be negative"};
  return f;
}

// ---- clips ----------------------------------------------------------------------------

ClipProperty ReadProperty(const json& value, const std::string& pointer) {
  std::string name = ReadString(value, pointer);
  if (name == "position") return ClipProperty::Position;
  if (name == "rotation") return ClipProperty::Rotation;
  if (name == "scale") return ClipProperty::Scale;
  if (name == "active") return ClipProperty::Active;
  if (name == "blendShape") return ClipProperty::BlendShape;
  throw LoadError{pointer, "unknown property '" + name + "' (position, rotation, scale, active or blendShape)"};
}

// Packs every kind of value into one vec4, so that all curves share a key type. Euler degrees
// become a quaternion here, once per key, and sampling then blends rotations, not angles. A bool
// or a weight fills all four components: true gives (1, 1, 1, 1).
glm::vec4 ReadKeyValue(ClipProperty property, const json& value, const std::string& pointer) {
  switch (property) {
    case ClipProperty::Position:
    case ClipProperty::Scale: return glm::vec4(ReadVec3(value, pointer), 0.0f);
    case ClipProperty::Rotation: return PackRotation(math::Euler(ReadVec3(value, pointer)));
    case ClipProperty::Active: return glm::vec4(ReadBool(value, pointer) ? 1.0f : 0.0f);
    case ClipProperty::BlendShape: return glm::vec4(ReadFloat(value, pointer));
  }
  // Each of the five properties returns inside the switch; this only gives the function a value on
  // the path after it.
  return glm::vec4(0.0f);
}

// For a rotation, [0.1, [0, 0, 30]] gives time 0.1 and the packed quaternion of 30 degrees about
// z. Errors point at element 0 or 1 of the pair.
ClipKey ReadKey(ClipProperty property, const json& value, const std::string& pointer) {
  if (!value.is_array() || value.size() != 2) throw LoadError{pointer, "a key must read [time, value]"};
  return {ReadNonNegative(value[0], Child(pointer, "0")), ReadKeyValue(property, value[1], Child(pointer, "1"))};
}

// The property is read before the index and the keys because it decides whether an index is
// required or refused, and how each key's value is parsed. Without "path" the curve's path stays
// empty and means the animated object itself.
ClipCurve ReadCurve(const json& value, const std::string& pointer) {
  RequireObject(value, pointer, "a curve");
  RejectUnknownKeys(value, {"path", "property", "index", "step", "keys"}, pointer);
  ClipCurve curve;
  if (value.contains("path")) curve.path = ReadString(value["path"], Child(pointer, "path"));
  if (!value.contains("property")) throw LoadError{pointer, "missing 'property'"};
  curve.property = ReadProperty(value["property"], Child(pointer, "property"));
  if (curve.property == ClipProperty::BlendShape) {
    if (!value.contains("index")) throw LoadError{pointer, "a blendShape curve needs the shape's 'index'"};
    curve.blendShape = ReadInt(value["index"], Child(pointer, "index"));
    if (curve.blendShape < 0) throw LoadError{Child(pointer, "index"), "must not be negative"};
  } else if (value.contains("index")) {
    throw LoadError{Child(pointer, "index"), "only blendShape curves take an 'index'"};
  }
  if (value.contains("step")) curve.step = ReadBool(value["step"], Child(pointer, "step"));
  const std::string keysAt = Child(pointer, "keys");
  if (!value.contains("keys")) throw LoadError{pointer, "missing 'keys'"};
  RequireArray(value["keys"], keysAt, "'keys'");
  // ReadClip and AnimationClip::Sample take the first or last key without checking, so a curve
  // without keys must not get past this point.
  if (value["keys"].empty()) throw LoadError{keysAt, "a curve needs at least one key"};
  for (size_t i = 0; i < value["keys"].size(); ++i) {
    std::string at = Child(keysAt, std::to_string(i));
    ClipKey key = ReadKey(curve.property, value["keys"][i], at);
    // Times must strictly increase: 0, 0.1, 0.1 fails at the third key. Sample searches the keys
    // by time and divides by the gap between two neighbours, which equal times would make zero.
    if (!curve.keys.empty() && key.time <= curve.keys.back().time) {
      throw LoadError{at, "key times must increase"};
    }
    curve.keys.push_back(key);
  }
  return curve;
}

// The clip reaches the store only as the last step, so a LoadError on the way leaves no half-read
// clip under this name.
void ReadClip(const std::string& name, const json& value, const std::string& pointer, AssetStore& store) {
  RequireObject(value, pointer, "a clip");
  RejectUnknownKeys(value, {"length", "loop", "curves"}, pointer);
  auto clip = std::make_shared<AnimationClip>();
  if (value.contains("loop")) clip->loop = ReadBool(value["loop"], Child(pointer, "loop"));
  if (value.contains("curves")) {
    const std::string at = Child(pointer, "curves");
    RequireArray(value["curves"], at, "'curves'");
    for (size_t i = 0; i < value["curves"].size(); ++i) {
      clip->curves.push_back(ReadCurve(value["curves"][i], Child(at, std::to_string(i))));
    }
  }
  float lastKey = 0.0f;
  // The latest key of all curves sets the length. Curves ending at 0.2 and 1 give 1; an explicit
  // length of 1.5 then holds the last pose for another 0.5, while 0.8 is refused because it would
  // cut off a key. Without curves the length is 0 unless the file gives one.
  for (const ClipCurve& c : clip->curves) lastKey = std::max(lastKey, c.keys.back().time);
  clip->length = lastKey;
  if (value.contains("length")) {
    clip->length = ReadNonNegative(value["length"], Child(pointer, "length"));
    if (lastKey > clip->length) throw LoadError{Child(pointer, "length"), "a key lies after the clip's end"};
  }
  store.Add<AnimationClip>(name, std::move(clip));
}

// ---- controllers ----------------------------------------------------------------------

void ReadParameters(const json& value, const std::string& pointer, AnimatorController& c) {
  // Bools go first so that the check on each trigger covers both lists; a trigger sharing a bool's
  // name is refused like a repeated trigger. nlohmann::json keeps object keys sorted, so bools are
  // declared in key order, not in the order of the file.
  if (value.contains("bools")) {
    const std::string at = Child(pointer, "bools");
    RequireObject(value["bools"], at, "'bools'");
    for (const auto& [name, initial] : value["bools"].items())
      c.bools.emplace_back(name, ReadBool(initial, Child(at, name)));
  }
  if (value.contains("triggers")) {
    const std::string at = Child(pointer, "triggers");
    RequireArray(value["triggers"], at, "'triggers'");
    for (size_t i = 0; i < value["triggers"].size(); ++i) {
      std::string name = ReadString(value["triggers"][i], Child(at, std::to_string(i)));
      if (c.DeclaresBool(name) || c.DeclaresTrigger(name)) {
        throw LoadError{Child(at, std::to_string(i)), "parameter '" + name + "' is declared twice"};
      }
      c.triggers.push_back(name);
    }
  }
}

AnimatorState ReadState(const json& value, const std::string& pointer, const AssetStore& store) {
  RequireObject(value, pointer, "a state");
  RejectUnknownKeys(value, {"name", "clip", "speed", "loop"}, pointer);
  AnimatorState state;
  state.name = RequireString(value, "name", pointer);
  // An explicit null counts as no clip, the same as leaving the key out.
  if (value.contains("clip") && !value["clip"].is_null()) {
    std::string clipName = ReadString(value["clip"], Child(pointer, "clip"));
    state.clip = store.Find<AnimationClip>(clipName);
    if (!state.clip)
      throw LoadError{Child(pointer, "clip"), "no clips entry named '" + clipName + "' (clips must come first)"};
    // The clip's flag is only a starting value. It must be copied before the state's own "loop" is
    // read below, so that a state with "loop": false can play a looping clip once.
    state.loop = state.clip->loop;
  }
  if (value.contains("speed")) state.speed = ReadNonNegative(value["speed"], Child(pointer, "speed"));
  if (value.contains("loop")) state.loop = ReadBool(value["loop"], Child(pointer, "loop"));
  return state;
}

// Turns a state name into its index in the controller's list. "any" is special only where
// `anyAllowed` is true, which is a transition's "from"; in "to" and "default" it is looked up like
// any other name. A "from" of "any" therefore cannot single out a state that bears that name.
int ReadStateName(const json& value, const std::string& pointer, const AnimatorController& c, bool anyAllowed) {
  std::string name = ReadString(value, pointer);
  if (anyAllowed && name == "any") return AnimatorTransition::kAnyState;
  int index = c.FindState(name);
  if (index < 0) throw LoadError{pointer, "no state named '" + name + "'"};
  return index;
}

// Checks every name against the controller read so far, so its states and parameters must already
// be in place. A misspelt parameter fails at load instead of giving a condition that names nothing
// declared.
AnimatorTransition ReadTransition(const json& value, const std::string& pointer, const AnimatorController& c) {
  RequireObject(value, pointer, "a transition");
  RejectUnknownKeys(value, {"from", "to", "when", "trigger", "exitTime"}, pointer);
  AnimatorTransition t;
  if (!value.contains("from") || !value.contains("to")) throw LoadError{pointer, "a transition needs 'from' and 'to'"};
  t.from = ReadStateName(value["from"], Child(pointer, "from"), c, true);
  t.to = ReadStateName(value["to"], Child(pointer, "to"), c, false);
  if (value.contains("when")) {
    const std::string at = Child(pointer, "when");
    RequireObject(value["when"], at, "'when'");
    for (const auto& [name, wanted] : value["when"].items()) {
      if (!c.DeclaresBool(name)) throw LoadError{Child(at, name), "no bool parameter named '" + name + "'"};
      t.bools.push_back({name, ReadBool(wanted, Child(at, name))});
    }
  }
  if (value.contains("trigger")) {
    t.trigger = ReadString(value["trigger"], Child(pointer, "trigger"));
    if (!c.DeclaresTrigger(t.trigger))
      throw LoadError{Child(pointer, "trigger"), "no trigger named '" + t.trigger + "'"};
  }
  if (value.contains("exitTime")) t.exitTime = ReadNonNegative(value["exitTime"], Child(pointer, "exitTime"));
  // exitTime starts at -1 and a value from the file is never negative, so a negative one here
  // means the key was absent. "exitTime": 0 is enough on its own, but an empty "when" adds no
  // condition and does not count.
  if (t.bools.empty() && t.trigger.empty() && t.exitTime < 0) {
    throw LoadError{pointer, "a transition needs a condition ('when', 'trigger') or an 'exitTime'"};
  }
  return t;
}

// Fills the controller in the order its parts depend on each other: parameters, then states, then
// the default and the transitions, which look up names in what was filled before. A transition may
// name any state, wherever it stands in the list, because all of them are read first.
void ReadController(const std::string& name, const json& value, const std::string& pointer, AssetStore& store) {
  RequireObject(value, pointer, "a controller");
  RejectUnknownKeys(value, {"bools", "triggers", "states", "default", "transitions"}, pointer);
  auto c = std::make_shared<AnimatorController>();
  ReadParameters(value, pointer, *c);
  if (value.contains("states")) {
    const std::string at = Child(pointer, "states");
    RequireArray(value["states"], at, "'states'");
    for (size_t i = 0; i < value["states"].size(); ++i) {
      std::string stateAt = Child(at, std::to_string(i));
      AnimatorState state = ReadState(value["states"][i], stateAt, store);
      // Transitions find states by name, so a second state with the same name could never be
      // reached through one.
      if (c->FindState(state.name) >= 0) throw LoadError{stateAt, "a second state named '" + state.name + "'"};
      // Lays the curves of all states end to end in one table. States with 3 curves, no clip and 2
      // curves start at 0, 3 and 3, and bindingCount ends at 5. The start must be taken before the
      // count grows, and Animator::Bind relies on this layout.
      state.firstBinding = c->bindingCount;
      if (state.clip) c->bindingCount += state.clip->curves.size();
      c->states.push_back(std::move(state));
    }
  }
  // When the key is absent, defaultState keeps its initial 0, the first state. The name can be
  // resolved only after the states are read.
  if (value.contains("default"))
    c->defaultState = ReadStateName(value["default"], Child(pointer, "default"), *c, false);
  if (value.contains("transitions")) {
    const std::string at = Child(pointer, "transitions");
    RequireArray(value["transitions"], at, "'transitions'");
    for (size_t i = 0; i < value["transitions"].size(); ++i) {
      c->transitions.push_back(ReadTransition(value["transitions"][i], Child(at, std::to_string(i)), *c));
    }
  }
  store.Add<AnimatorController>(name, std::move(c));
}

// Initializing this constant is what registers both readers, and nothing needs to read it
// afterwards. && evaluates left to right, which fixes clips before controllers; it also skips the
// second call if the first returns false.
[[maybe_unused]] const bool registered =
    RegisterAssetSection("clips", ReadClip) && RegisterAssetSection("controllers", ReadController);

}  // namespace
}  // namespace engine
