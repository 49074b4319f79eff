#pragma once
// Characters whose model the loaded content lacks (the sample data carry no models) get a plain
// stand-in: a character with a shadow and a model animator that takes every trigger and flag a
// character sets and plays no clip of length.

namespace tavoril::StandInModel {

// Registers the stand-in under every character table row's model path that has no template.
void RegisterForMissingModels();

}  // namespace tavoril::StandInModel
