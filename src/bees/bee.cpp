#include "bees/bee.h"
#include "common/farm.h"

#include "bees/bee_hive.h"
#include "bees/honey_comb.h"
#include "common/names.h"
#include "garden/flower.h"
#include "platform/anim/animation_clip.h"
#include "platform/anim/animator.h"

namespace game {

BEEYARD_COMPONENT(Bee);

namespace {
// The fixed points of a bee's day, offsets from the hive or the flower.
const glm::vec3 kIdleAreaAboveHive{0.0f, 8.0f, 0.0f};
constexpr float kIdleAreaRadius = 5.0f;
const glm::vec3 kEntranceAboveHive{0.0f, 2.0f, 0.0f};
const glm::vec3 kApproachAboveFlower{0.0f, 3.0f, 0.0f};
// A flight ends once the bee is this close to its target.
constexpr float kBeeArrivalDistance = 0.1f;
constexpr float kTurnRate = 8.0f;
constexpr float kMinIdleTime = 1.0f;
constexpr float kMaxIdleTime = 4.0f;
// A bee joins the outside list only while it holds at most this many entries, so the list
// never grows past four; a bee that finds it longer parks where it is.
constexpr size_t kMaxOutsideBeforeJoining = 3;
}  // namespace

struct Bee::FlightPlan {
  const char* label;    // the state shown during the flight
  const char* logLine;  // written every step of the flight, or null
  void (Bee::*arrive)(glm::vec3 target);
};

const Bee::FlightPlan Bee::kToFlower{"move to flower", "Moving towards flower", &Bee::ArriveAtFlower};
const Bee::FlightPlan Bee::kToHoneyComb{"movetoHoneycomb", "Moving towards flower", &Bee::ArriveAtHoneyComb};
const Bee::FlightPlan Bee::kToHive{"collecting", nullptr, &Bee::ArriveAtHive};

void Bee::Reflect(Fields<Bee>& f) {
  f.Field("MoveSpeed", &Bee::MoveSpeed).Field("collecting_anim", &Bee::collecting_anim);
}

void Bee::Start() {
  animator = gameObject().GetComponent<Animator>();
  isIdle = true;
  idleTime = Random::Range(kMinIdleTime, kMaxIdleTime);
  WorkingTime = currentWorkTime = collecting_anim->length;
  hive = FarmOf(*this).hive;
  StartIdle();
  const Ref<GameObject> combObject = gameObject().scene().FindWithTag(tags::HoneyComb);
  HoneyComb_T = combObject->transform();
  honeyComb = HoneyComb_T->gameObject().GetComponent<HoneyComb>();
  LookForTarget();
}

// Callers set isIdle; this only joins the outside list and starts hovering, unless the
// list is already long, in which case the bee stays where it is.
void Bee::StartIdle() {
  if (hive->Bees_outside.size() > kMaxOutsideBeforeJoining) return;
  hive->Bees_outside.push_back(this);
  StartRoutine(IdleMovement());
}

// Both look-ups find the same flower; the second is the one that decides.
void Bee::LookForTarget() {
  Flower* flower = hive->GetCollectableFlower();
  if (hive->GetCollectableFlower() && !honeyComb->isFull) {
    MoveToFlower(flower);
    return;
  }
  StartRoutine(MoveToHive(HivePosition() + kEntranceAboveHive));
}

// The comb cell is reserved before the flight, so no more bees set out than there were
// free cells.
void Bee::MoveToFlower(Flower* targetFlower) {
  if (honeyComb->isFull) return;
  // Checked before a cell is taken: a cell lent for a trip that never starts would be lost.
  if (!targetFlower) return;
  CombCellPos = honeyComb->GetFreeSpace();
  if (math::SamePosition(CombCellPos, glm::vec3(0.0f))) {
    isIdle = true;
    StartIdle();
    return;
  }
  hive->Remove_from_outsideBees(*this);
  isIdle = false;
  targetFlower->isCollectable = false;
  TargetFlower = targetFlower->transform();
  ++tripsStarted_;
  StartRoutine(MoveToFlower(TargetFlower->Position() + kApproachAboveFlower));
}

void Bee::InsertHoney(glm::vec3 combPos) {
  honeyComb->InsertHoney(combPos, *HoneyObj);
  carrying_ = false;
  transform().Child(0)->gameObject().SetActive(false);
  LookForTarget();
}

Routine Bee::IdleMovement() {
  if (!isIdle) co_return;
  glm::vec3 target = ChooseIdleTarget();
  while (isIdle) {
    state = "Idle";
    if (idleTime > 0.0f) {
      idleTime -= Time::deltaTime();
    } else {
      idleTime = Random::Range(kMinIdleTime, kMaxIdleTime);
      target = ChooseIdleTarget();
    }
    const glm::vec3 position = transform().Position();
    transform().SetPosition(position + (target - position) * math::Clamp(MoveSpeed * Time::deltaTime(), 0.0f, 1.0f));
    RotateTowards(target);
    co_await WaitFrame{};
  }
}

glm::vec3 Bee::ChooseIdleTarget() const {
  return HivePosition() + kIdleAreaAboveHive + kIdleAreaRadius * Random::InsideUnitSphere();
}

glm::vec3 Bee::HivePosition() const { return hive->transform().Position(); }

Routine Bee::MoveToFlower(glm::vec3 targetPosition) { return Flight(targetPosition, &kToFlower); }
Routine Bee::MoveToHoneyComb(glm::vec3 targetPosition) { return Flight(targetPosition, &kToHoneyComb); }
Routine Bee::MoveToHive(glm::vec3 targetPosition) { return Flight(targetPosition, &kToHive); }

// A flight is planned to last distance / MoveSpeed, but each step covers a growing
// fraction of what is left, so the bee speeds up and usually arrives early.
// An idle bee may be sent to a flower while it is still flying home; that flight home
// then ends without arriving, or its arrival would mark the busy bee idle and let the
// hive send it on a second trip that takes over the first one's flower and cell.
Routine Bee::Flight(glm::vec3 target, const FlightPlan* plan) {
  const uint32_t trip = tripsStarted_;
  const float time = glm::distance(transform().Position(), target) / MoveSpeed;
  float timer = 0.0f;
  while (timer < time) {
    if (tripsStarted_ != trip) co_return;
    state = plan->label;
    if (glm::distance(transform().Position(), target) < kBeeArrivalDistance) break;
    RotateTowards(target);
    if (plan->logLine) Log(plan->logLine);
    const float fraction = timer / time;
    timer += Time::deltaTime();
    transform().SetPosition(math::Slerp(transform().Position(), target, fraction));
    co_await WaitFrame{};
  }
  if (tripsStarted_ != trip) co_return;
  transform().SetPosition(target);
  (this->*plan->arrive)(target);
}

void Bee::ArriveAtFlower(glm::vec3) { StartRoutine(Collecting()); }

void Bee::ArriveAtHoneyComb(glm::vec3 target) {
  animator->SetBool(anim::is_collecting, false);
  InsertHoney(target);
}

void Bee::ArriveAtHive(glm::vec3) {
  isIdle = true;
  StartIdle();
}

// "is_collecting" stays on through the flight to the comb and drops on arrival there.
Routine Bee::Collecting() {
  animator->SetBool(anim::is_collecting, true);
  while (currentWorkTime > 0.0f) {
    state = "collecting";
    currentWorkTime -= Time::deltaTime();
    Log("Working");
    co_await WaitFrame{};
  }
  Flower* flower = TargetFlower->gameObject().GetComponent<Flower>();
  HoneyObj = flower->GetHoney();
  carrying_ = true;
  flower->RemoveFlower();
  StartRoutine(MoveToHoneyComb(CombCellPos));
  currentWorkTime = WorkingTime;
}

// Turns about the vertical only: the bee never pitches toward its target.
void Bee::RotateTowards(glm::vec3 target) {
  const glm::vec3 position = transform().Position();
  const glm::vec3 horizontal{target.x - position.x, 0.0f, target.z - position.z};
  const glm::quat goal = math::LookRotation(horizontal, {0.0f, 1.0f, 0.0f});
  transform().SetRotation(
      math::Slerp(transform().Rotation(), goal, math::Clamp(kTurnRate * Time::deltaTime(), 0.0f, 1.0f)));
}

std::string Bee::Validate() const {
  if (!collecting_anim) return "collecting_anim must be set";
  if (!(MoveSpeed > 0.0f)) return "MoveSpeed must be above 0";
  if (!gameObject().GetComponent<Animator>()) return "a bee needs an Animator on its object";
  if (transform().ChildCount() == 0) return "a bee needs the honey it carries as first child";
  return {};
}

}  // namespace game
