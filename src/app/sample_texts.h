#pragma once
// The sample data as the client's built-in resources, for runs without a patch: its table texts
// (the tables and the template name table), its address configuration and its template and
// scene files copied into one folder, which becomes AddressConfig::builtinFolder, so the normal
// table load and the battle's pools read them there.
#include <filesystem>

namespace tavoril::SampleTexts {

void UseAsBuiltin(const std::filesystem::path& sample, const std::filesystem::path& folder);

}  // namespace tavoril::SampleTexts
