#pragma once
// Characters whose model the loaded content lacks (the sample data carry no models) get a plain
// stand-in: a character with a shadow and a model animator that takes every trigger and flag a
// character sets and plays no clip of length.

#include <memory>

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/scene/templates.h"

namespace tavoril::StandInModel {

// The stand-in's animator, to be shared or extended: the triggers and flags and an idling state.
engine::anim::AnimatorController MakeController();
// A character with its shadow and a model animator running `controller`.
engine::Object* Build(engine::Object* parent, std::shared_ptr<const engine::anim::AnimatorController> controller);

// Registers the stand-in under every character table row's model path that has no template.
void RegisterForMissingModels();
// The same with another builder in the stand-in's place.
void RegisterForMissingModels(const engine::TemplateBuilder& build);

}  // namespace tavoril::StandInModel
