/*
 * Builds a plain character object and registers its builder under the model paths that have no
 * template. The overload without arguments passes BuildStandIn to the other one, which walks the
 * character table. Templates are looked up at the moment of that call, so one registered earlier
 * keeps its path.
 */
#include "battle/field/stand_in_model.h"

#include <memory>
#include <string>

#include "battle/field/battle_character.h"
#include "data/tbl.h"
#include "engine/scene/templates.h"

namespace tavoril::StandInModel {

engine::anim::AnimatorController MakeController() {
  using engine::anim::AnimatorParameterType;
  engine::anim::AnimatorController c;
  for (const char* trigger : {"IDLE", "FOLLOW", "ATTACK", "SPECIAL_ATTACK", "SKILL", "JUMP", "DIE", "WIN", "COMA"})
    c.parameters.emplace_back(trigger, AnimatorParameterType::Trigger);
  for (const char* flag : {"OnSkill", "ATTACK_FIRST"}) c.parameters.emplace_back(flag, AnimatorParameterType::Bool);
  c.parameters.emplace_back("AttackSpeed", AnimatorParameterType::Float, 1.0f);
  // The only state, and no transition is added to it, so a trigger set on this controller leaves
  // the model idling.
  c.states.push_back(engine::anim::AnimatorState("IDLE", 1).Looping());
  return c;
}

engine::Object* Build(engine::Object* parent, std::shared_ptr<const engine::anim::AnimatorController> controller) {
  auto* root = engine::Object::Create("Character", parent);
  root->AddComponent<BattleCharacter>()->Type = OBJ_TYPE::CHARACTER;
  engine::Object::Create("Shadow", root);
  engine::Object::Create("Model", root)->AddComponent<engine::anim::Animator>()->SetController(std::move(controller));
  return root;
}

namespace {

engine::Object* BuildStandIn(engine::Object* parent) {
  static const auto controller = std::make_shared<const engine::anim::AnimatorController>(MakeController());
  return Build(parent, controller);
}

}  // namespace

void RegisterForMissingModels() { RegisterForMissingModels(BuildStandIn); }

void RegisterForMissingModels(const engine::TemplateBuilder& build) {
  for (const auto& row : TBL::CHARACTERCOMMONDATA_TABLE::RowsRef()) {
    const std::string path(row->PrefabPath);
    // Rows without a path are skipped, and a path that already has a template keeps it.
    if (!path.empty() && !engine::Templates::Has(path)) engine::Templates::Register(path, build);
  }
}

}  // namespace tavoril::StandInModel
