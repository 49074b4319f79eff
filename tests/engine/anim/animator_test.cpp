#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "testing/test_world.h"

namespace engine::anim {
namespace {

using K = Animator::Record::Kind;
using P = AnimatorParameterType;

// A character-like model: an idle loop, two attack clips chosen by a bool, a skill clip whose
// speed follows a float, and a death clip that holds its last frame.
std::shared_ptr<const AnimatorController> CharacterController() {
  using S = AnimatorState;
  static const auto controller = std::make_shared<const AnimatorController>(AnimatorController{
      {{"ATTACK", P::Trigger}, {"SKILL", P::Trigger}, {"DIE", P::Trigger}, {"ATTACK_FIRST", P::Bool},
       {"AttackSpeed", P::Float, 1}},
      {S("IDLE", 1, {{0.5f, "Breathe"}}).Looping(),
       S("ATTACK_1", 0.8f, {{0.1f, "OnEffect", "Swing", 2}, {0.4f, "OnHit", "Hit_01", 1, 0.5f}})
           .Then("IDLE")
           .SpeedFrom("AttackSpeed"),
       S("ATTACK_2", 0.8f, {{0.4f, "OnHit", "Hit_02", 3}}).Then("IDLE"),
       S("SKILL", 1, {{0.9f, "SkillEnd"}}).Then("IDLE"),
       S("DIE", 1.5f, {{1, "OnDie"}, {1.2f, "AfterDie"}})},
      {{"", "ATTACK_1", {{"ATTACK"}, {"ATTACK_FIRST", ConditionMode::If}}},
       {"", "ATTACK_2", {{"ATTACK"}, {"ATTACK_FIRST", ConditionMode::IfNot}}},
       {"", "SKILL", {{"SKILL"}}},
       {"", "DIE", {{"DIE"}}}}});
  return controller;
}

// The receiver on the model, as an attack-event component would be.
class HitReceiver final : public Component, public AnimationEventReceiver {
 public:
  struct Call {
    std::string function, s;
    int i;
    float f;
    double at;
  };
  std::vector<Call> calls;
  bool hideOnDie = false;

 protected:
  void Awake() override {
    for (const char* name : {"OnEffect", "OnHit", "SkillEnd", "OnDie", "AfterDie"})
      BindAnimationEvent(name, [this, name](const AnimationEvent& e) {
        calls.push_back({name, e.stringParameter, e.intParameter, e.floatParameter, Time().time});
        if (hideOnDie && e.functionName == "OnDie") GetObject().SetActive(false);
      });
  }
};

struct Model {
  explicit Model(TestWorld& world) {
    object = world.CreateObject("Model");
    receiver = object->AddComponent<HitReceiver>();
    animator = object->AddComponent<Animator>();
    animator->SetController(CharacterController());
  }
  std::vector<std::string> Functions() const {
    std::vector<std::string> out;
    for (auto& c : receiver->calls) out.push_back(c.function);
    return out;
  }
  Object* object;
  HitReceiver* receiver;
  Animator* animator;
};

constexpr float kFrame = 0.02f;

TEST(Animator, TriggersEnterStatesByTheirBoolsAndClipsHandTheirEventsToTheModelsReceivers) {
  TestWorld world;
  Model m(world);
  EXPECT_EQ(m.animator->CurrentState(), "IDLE");

  m.animator->SetBool("ATTACK_FIRST", true);
  m.animator->SetTrigger("ATTACK");
  world.Step(kFrame);  // the animation phase of this very frame takes the trigger
  EXPECT_EQ(m.animator->CurrentState(), "ATTACK_1");
  EXPECT_FALSE(m.animator->IsTriggerSet("ATTACK"));  // used up by the transition
  world.Advance(0.45, kFrame);
  ASSERT_EQ(m.receiver->calls.size(), 2u);
  EXPECT_EQ(m.receiver->calls[1].function, "OnHit");
  EXPECT_EQ(m.receiver->calls[1].s, "Hit_01");
  EXPECT_EQ(m.receiver->calls[1].i, 1);
  EXPECT_FLOAT_EQ(m.receiver->calls[1].f, 0.5f);
  EXPECT_NEAR(m.receiver->calls[1].at, 0.4, 0.021);  // the clip began with the entering frame

  m.animator->SetBool("ATTACK_FIRST", false);
  m.animator->SetTrigger("ATTACK");  // a trigger restarts even from an attack
  world.Advance(1.0, kFrame);
  EXPECT_EQ(m.animator->StatesEntered(), (std::vector<std::string>{"IDLE", "ATTACK_1", "ATTACK_2", "IDLE"}));
  EXPECT_EQ(m.Functions(), (std::vector<std::string>{"OnEffect", "OnHit", "OnHit"}));
  EXPECT_EQ(m.receiver->calls[2].s, "Hit_02");
  world.Advance(0.5, kFrame);
  // Breathe has no receiver: it is recorded as not taken.
  auto events = m.animator->HistoryOf(K::Event);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().name, "Breathe");
  EXPECT_FALSE(events.back().flag);
}

TEST(Animator, PlayWithAnOffsetCatchesTheClipUpAndSkipsTheEventsBeforeIt) {
  struct Case {
    float offset;
    std::vector<std::string> fired;
  };
  for (auto& [offset, fired] : std::vector<Case>{{0, {"OnEffect", "OnHit"}},
                                                 {0.1f, {"OnEffect", "OnHit"}},  // at its time: still fires
                                                 {0.15f, {"OnHit"}},
                                                 {0.5f, {}}}) {
    SCOPED_TRACE(offset);
    TestWorld world;
    Model m(world);
    m.animator->SetTrigger("ATTACK");
    m.animator->Play("ATTACK_1", offset);
    m.animator->ResetTrigger("ATTACK");  // so the trigger does not start the clip again
    EXPECT_EQ(m.animator->CurrentState(), "ATTACK_1");
    EXPECT_FLOAT_EQ(m.animator->StateTime(), offset);
    world.Advance(0.8 - offset - 0.01, kFrame);
    EXPECT_EQ(m.animator->CurrentState(), "ATTACK_1");
    EXPECT_EQ(m.Functions(), fired);
    world.Advance(0.02, kFrame);
    EXPECT_EQ(m.animator->CurrentState(), "IDLE");  // a late start ends early
    auto plays = m.animator->HistoryOf(K::Play);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].name, "ATTACK_1");
    EXPECT_FLOAT_EQ(plays[0].value, offset);
  }
}

TEST(Animator, ASpeedParameterScalesTheClipAndABigStepRunsThroughClipsInOrder) {
  TestWorld world;
  Model m(world);
  m.animator->SetFloat("AttackSpeed", 2);
  m.animator->SetBool("ATTACK_FIRST", true);
  m.animator->SetTrigger("ATTACK");
  world.Step(kFrame);
  world.Advance(0.4, kFrame);  // 0.8 s of clip at twice the speed
  EXPECT_EQ(m.animator->CurrentState(), "IDLE");

  // One long advance: the skill clip's end event, then the idle loop's event on each pass.
  m.animator->SetTrigger("SKILL");
  m.animator->Advance(3.2f);
  EXPECT_EQ(m.animator->CurrentState(), "IDLE");
  EXPECT_NEAR(m.animator->StateTime(), 0.2f, 1e-5);
  std::vector<std::string> names;
  for (auto& r : m.animator->HistoryOf(K::Event)) names.push_back(r.name);
  EXPECT_EQ(names, (std::vector<std::string>{"OnEffect", "OnHit", "SkillEnd", "Breathe", "Breathe"}));
}

TEST(Animator, AHandlerThatHidesTheModelStopsTheClipAndAnInactiveModelDoesNotAdvance) {
  TestWorld world;
  Model m(world);
  m.receiver->hideOnDie = true;
  m.animator->SetTrigger("DIE");
  world.Advance(1.5, kFrame);
  EXPECT_EQ(m.Functions(), (std::vector<std::string>{"OnDie"}));  // AfterDie never comes
  float heldAt = m.animator->StateTime();
  world.Advance(1, kFrame);
  EXPECT_FLOAT_EQ(m.animator->StateTime(), heldAt);

  m.object->SetActive(true);
  world.Advance(0.3, kFrame);
  EXPECT_EQ(m.Functions(), (std::vector<std::string>{"OnDie", "AfterDie"}));
  world.Advance(1, kFrame);
  EXPECT_FLOAT_EQ(m.animator->NormalizedTime(), 1);  // a clip without a next state holds its end
}

TEST(Animator, ParametersAreCheckedByNameAndTypeAndEveryCallIsRecorded) {
  TestWorld world;
  Model m(world);
  EXPECT_TRUE(m.animator->HasParameter("ATTACK_FIRST"));
  EXPECT_TRUE(m.animator->HasParameter("ATTACK_FIRST", P::Bool));
  EXPECT_FALSE(m.animator->HasParameter("ATTACK_FIRST", P::Trigger));
  EXPECT_FALSE(m.animator->HasParameter("SPECIAL_ATTACK"));

  m.animator->SetTrigger("ATTACK_FIRST");  // a bool, not a trigger: nothing changes
  m.animator->SetBool("SPECIAL_ATTACK", true);
  m.animator->SetFloat("AttackSpeed", 1.5f);
  m.animator->Play("NO_SUCH_STATE");
  EXPECT_FALSE(m.animator->GetBool("ATTACK_FIRST"));
  EXPECT_FLOAT_EQ(m.animator->GetFloat("AttackSpeed"), 1.5f);
  EXPECT_EQ(m.animator->CurrentState(), "IDLE");
  std::vector<K> kinds;
  for (auto& r : m.animator->History()) kinds.push_back(r.kind);
  EXPECT_EQ(kinds, (std::vector<K>{K::Enter, K::SetTrigger, K::SetBool, K::SetFloat, K::Play}));
  world.Advance(0.1, kFrame);
  EXPECT_EQ(m.animator->CurrentState(), "IDLE");  // no transition took the wrong-type call

  // A new controller starts from its first state with its defaults.
  m.animator->SetController(CharacterController());
  EXPECT_FLOAT_EQ(m.animator->GetFloat("AttackSpeed"), 1);
  EXPECT_FLOAT_EQ(m.animator->StateTime(), 0);
}

}  // namespace
}  // namespace engine::anim
