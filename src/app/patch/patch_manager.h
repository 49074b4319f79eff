#pragma once
// Patching: the downloaded patch header is compared with the local one, and the packs that are
// missing or changed are downloaded into "assetbundle" under the persistent data folder, each
// checked for size and CRC before the local header records it. Finished packs, as their check
// read them, are handed to the asset-pack registry while the next one downloads. Main thread
// only; the work runs as routines on the host object.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/patch/patch_header.h"
#include "app/patch/web_request_manager.h"
#include "engine/assets/pack.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace tavoril {

// What patching asks of the asset-pack registry, which installs these. Left empty, packs are
// only downloaded and checked.
struct PatchPackRegistry {
  // Unloads the loaded pack of this lower-cased name, if there is one.
  std::function<void(const std::string& name)> unload;
  // Registers a downloaded pack, already read and checked, under the lower-cased name; false
  // when it is refused.
  std::function<bool(const std::string& name, std::shared_ptr<engine::assets::Pack> pack)> registerPack;
  // Keeps the downloaded manifest pack's "AssetBundleManifest" and closes the pack; false when it
  // holds none.
  std::function<bool(engine::assets::Pack& pack)> loadManifest;
};

// A downloaded pack as its check read it, or the reason it was not sound.
struct CheckedPack {
  std::shared_ptr<engine::assets::Pack> pack;
  std::string fault;
};

// Registers finished packs one at a time, in the order their downloads finished.
class Download_Success_Patch_Dispatcher {
 public:
  struct Finished {
    Patch patch;
    std::shared_ptr<engine::assets::Pack> pack;
  };
  void Run(engine::Component* host);
  void Enqueue(const Patch& patch, std::shared_ptr<engine::assets::Pack> pack) {
    SuccessPatchQueue.push_back({patch, std::move(pack)});
  }
  bool IsComplete() const { return HasError || SuccessPatchQueue.empty(); }
  void Stop();
  void SetError() {
    HasError = true;
    SuccessPatchQueue.clear();
  }

  bool HasError = false;
  std::deque<Finished> SuccessPatchQueue;
  engine::Handle<engine::Component> MonoTarget;
  engine::RoutineHandle Dispatcher;

 private:
  engine::Routine Dispatch();
};

// One header download: the header text, then the platform manifest pack.
class Download_NewPatchHeader_Processor
    : public std::enable_shared_from_this<Download_NewPatchHeader_Processor> {
 public:
  enum class eStep { _01_PatchVersionCheck = 0, _02_PatchHeader = 1, _03_PlatformManifest = 2 };
  using Callback = std::function<void(Download_NewPatchHeader_Processor&, bool, const WEB_REQUEST_ERROR&)>;

  std::string patch_server_uri;
  std::string tavoril_service_name;
  Callback OnResult;
  PatchHeader Result_NewPatchHeader;

  void Start(eStep step);

 private:
  void End(bool success, const WEB_REQUEST_ERROR& error);
  void PlatformManifest();
};

class PatchManager {
 public:
  // Failed attempts in a row after which a pack download gives up.
  static constexpr int kMaxAttemptsPerPack = 8;
  // A pack transfer that receives nothing for this long is abandoned (and counts as failed).
  static inline double stallSeconds = 30;
  static inline PatchPackRegistry packRegistry;
  // Hands finished packs and the manifest to the asset-pack registry, and lets it find a pack's
  // CRC in the root's patch manager's headers.
  static void ConnectAssetBundles();

  explicit PatchManager(engine::Component* monoTarget = nullptr);
  PatchManager(const PatchManager&) = delete;
  PatchManager& operator=(const PatchManager&) = delete;
  static std::unique_ptr<PatchManager> Create(engine::Component* monoTarget) {
    return std::make_unique<PatchManager>(monoTarget);
  }
  void Init_PatchManager(engine::Component* monoTarget) { MonoTarget = engine::HandleOf(monoTarget); }

  void Prepare_Patch();
  void ClearForRestart();

  using OnHeader = std::function<void(bool, const WEB_REQUEST_ERROR&)>;
  void Donwload_NewPatchHeader_Async(std::string patch_url, std::string tavoril_service_name,
                                     OnHeader onResult);

  ~PatchManager();

  bool IsValid_PatchHeader() const { return OldPatchHeader.has_value() && NewPatchHeader.has_value(); }
  const PatchHeader* PatchHader() const { return NewPatchHeader ? &*NewPatchHeader : nullptr; }
  const PatchProgressInfo& ProgressInfo() const { return progressInfo; }
  bool IsDownloading() const { return isDownloading; }

  Need_DownloadPatch_Result GetNeedDownloadInfo_All() const;
  Need_DownloadPatch_Result GetNeedDownloadInfo_ByPatchGroupName(std::string_view name) const;
  bool IsDownloadCompleted_ByPatchGroupName(std::string_view name) const {
    return !GetNeedDownloadInfo_ByPatchGroupName(name).NeedDownload();
  }

  // onResult(true) only when every listed pack was downloaded, verified and loaded. Refused
  // (false) without both headers, while another download runs, or when a name is not a plain
  // relative name.
  void Download_AssetBundle_Async(const Need_DownloadPatch_Result& needDownloadPatchList,
                                  bool loadAssetBundle_WhenDownloadSuccess,
                                  std::function<void(bool)> onResult);

  const Patch* FindPatch_InNewPatchHeader(std::string_view bundleName) const;

  engine::Handle<engine::Component> MonoTarget;
  std::optional<PatchHeader> OldPatchHeader;
  std::optional<PatchHeader> NewPatchHeader;
  engine::RoutineHandle mDownload_AssetBundle_Routine;
  PatchProgressInfo progressInfo;
  Download_Success_Patch_Dispatcher mDownload_Success_Patch_Dispatcher;
  std::shared_ptr<Download_NewPatchHeader_Processor> mDownload_NewPatchHeader_Processor;

 private:
  Need_DownloadPatch_Result GetNeedDownloadInfo_Impl(const std::vector<Patch>& newEntries) const;
  engine::Routine DownloadPacks(std::vector<Patch> list, bool load, std::function<void(bool)> onResult, int run);

  bool isDownloading = false;
  // Which start of Download_AssetBundle_Async the flag belongs to, and that download's transfer
  // while one is out: a restart cancels it at once, the stopped routine only later.
  int downloadRun_ = 0;
  std::shared_ptr<engine::io::HttpOperation> transfer_;
  // A stopped routine's frame goes at a later frame, possibly after this manager.
  std::shared_ptr<PatchManager*> self_ = std::make_shared<PatchManager*>(this);
};

}  // namespace tavoril
