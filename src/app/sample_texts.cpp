/*
 * Builds the folder in layers, each copy overwriting files of the same name from the one before.
 * The filesystem calls throw on failure, so builtinFolder changes only once everything is in
 * place.
 */
#include "app/sample_texts.h"

#include "app/address_config.h"

namespace tavoril::SampleTexts {

void UseAsBuiltin(const std::filesystem::path& sample, const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  // Makes folder itself too, which the copies below need.
  fs::create_directories(folder / "ServiceConfig");
  // The second directory wins where both hold a name.
  for (const fs::path& texts : {sample / "tables", sample / "content" / "Table"})
    for (const auto& entry : fs::directory_iterator(texts))
      fs::copy_file(entry.path(), folder / entry.path().filename(), fs::copy_options::overwrite_existing);
  fs::copy(sample / "ServiceConfig", folder / "ServiceConfig",
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  // The template and scene files, under the paths the tables name them by.
  fs::copy(sample / "content" / "Bundles", folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  AddressConfig::builtinFolder = folder;
}

}  // namespace tavoril::SampleTexts
