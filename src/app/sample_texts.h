#pragma once
// The sample data as the client's built-in resources, for runs without a patch: its table texts
// (the tables and the template name table) and its address configuration copied side by side
// into one folder, which becomes AddressConfig::builtinFolder, so the normal table load reads
// them there.
#include <filesystem>

namespace tavoril::SampleTexts {

void UseAsBuiltin(const std::filesystem::path& sample, const std::filesystem::path& folder);

}  // namespace tavoril::SampleTexts
