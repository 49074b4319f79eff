#pragma once
// The sample data set as tests use it: its folders in the source tree, its static tables loaded
// straight from their texts, and its packs installed the way the patch flow leaves them.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace sample {

// The source tree (TAVORIL_SOURCE_DIR, else the working folder).
std::filesystem::path SourceDir();
// sample/tables: one JSON text per table the client loads.
std::filesystem::path TablesFolder();
// Tests run in the tests folder of the build tree, beside the sample's patch folder.
std::filesystem::path PatchFolder();

// The sample text of a table; std::runtime_error when it is missing.
std::string TableText(std::string_view table);
void ClearAllTables();
// Clears every table, then loads each one the client loads from its sample text.
void LoadCatalogue();

// Copies the sample packs into the world's "assetbundle" folder, opens them with the CRCs of
// their patch header and reads the asset path database: the resource manager then serves the
// tables, the template names and the templates from them. False when the packs are not built.
bool InstallPacks(engine::World& world);
// The same for packs already in the current world's "assetbundle" folder, listed by the patch
// header file.
bool OpenInstalledPacks(const std::filesystem::path& patchHeader);
// Forgets the packs, the path database and the resource cache.
void UninstallPacks();

}  // namespace sample
