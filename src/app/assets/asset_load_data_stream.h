#pragma once
// The database file's binary object stream ([MS-NRBF]), read under restriction: only the record
// kinds such a file uses, only the three shapes it holds (the root `AssetLoadData`, the generic
// list of `AssetPathData` and the entries), every length and count checked against the bytes
// left. Class names are matched against those shapes; nothing is ever created from a name.
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/assets/asset_path_data.h"

namespace tavoril {

class AssetStreamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Raises AssetStreamError, naming the offset and the fault, when the stream does not read or
// its root is not an `AssetLoadData`.
AssetLoadData ReadAssetLoadData(std::string_view bytes);

// A stream of `data` as the asset build tool writes it: repeated texts shared by reference,
// later entries reusing the first one's class description, the list's array longer than the
// list. `rootClassName` other than "AssetLoadData" makes streams that must be refused.
std::string WriteAssetLoadData(const AssetLoadData& data, std::string_view rootClassName = "AssetLoadData");

}  // namespace tavoril
