/*
 * Fetches the new patch header and its manifest pack, compares that header with the record of
 * installed packs, and downloads what differs. The packs of a run are fetched one after another in
 * a routine on the host component: a pack goes to a side file, is checked, moved into place,
 * recorded and, if asked, queued for the dispatcher, which registers one pack a frame. Results
 * leave through packRegistry, whose hooks ConnectAssetBundles must fill beforehand, as an empty
 * hook is passed over without an error. isDownloading admits one run at a time, and downloadRun_
 * tells a stopped run from a later one.
 */
#include "app/patch/patch_manager.h"

#include <unordered_map>
#include <vector>

#include "app/assets/asset_bundle_manager.h"
#include "app/system_def.h"
#include "app/tavoril_app.h"
#include "engine/assets/pack.h"
#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/io/http.h"

namespace tavoril {

namespace {

std::string PlatformFolder() { return TavorilApp::GetRuntimePlatformName_ToLower().value_or(""); }

// A downloaded file is sound when it has the listed size (when one is listed) and reads as a pack
// carrying the listed CRC. The pack read here is the one handed on, so the file is read only once.
CheckedPack ReadChecked(const std::filesystem::path& file, std::optional<int64_t> size, uint32_t crc) {
  auto bytes = engine::io::ReadFile(file);
  if (!bytes) return {nullptr, "it cannot be read"};
  if (size && static_cast<int64_t>(bytes->size()) != *size)
    return {nullptr, fmt::format("{} bytes, listed {}", bytes->size(), *size)};
  try {
    return {engine::assets::Pack::Parse(*bytes, crc), {}};
  } catch (const engine::assets::PackError& e) {
    return {nullptr, e.what()};
  }
}

// A download goes to a file beside the installed one, which it replaces only once it is sound, so
// a failed update leaves the installed pack in place.
std::filesystem::path IncomingPath(const std::filesystem::path& file) {
  // += extends the file name itself, "a.pack" to "a.pack.new", so both files share a folder and a
  // plain rename can swap them.
  std::filesystem::path incoming = file;
  incoming += ".new";
  return incoming;
}

// Checks the downloaded `incoming` file and moves it over `file`; without a pack, the reason it was
// not sound (it is then removed, and `file` is left as it was).
CheckedPack InstallChecked(const std::filesystem::path& incoming, const std::filesystem::path& file,
                           std::optional<int64_t> size, uint32_t crc) {
  auto checked = ReadChecked(incoming, size, crc);
  std::error_code ec;
  if (checked.pack) {
    std::filesystem::rename(incoming, file, ec);
    if (!ec) return checked;
    // Dropping the pack makes a failed move count like a failed check: callers look at `pack`
    // alone, and the side file is removed below.
    checked = {nullptr, "it cannot be moved into place: " + ec.message()};
  }
  std::filesystem::remove(incoming, ec);
  return checked;
}

}  // namespace

void PatchManager::ConnectAssetBundles() {
  using AssetBundles::AssetBundleManager;
  packRegistry.unload = [](const std::string& name) { AssetBundleManager::Instance().Core().Unload(name); };
  packRegistry.registerPack = [](const std::string& name, std::shared_ptr<engine::assets::Pack> pack) {
    AssetBundleManager::Instance().Core().AddToLoadedAssetBundle(name, std::move(pack));
    return true;
  };
  packRegistry.loadManifest = [](engine::assets::Pack& pack) {
    auto manifest = pack.LoadManifest();
    pack.Unload(false);
    if (!manifest) {
      engine::log::Error("manifest pack holds no {}", engine::assets::PackManifest::kAssetName);
      return false;
    }
    AssetBundleManager::Instance().Core().BundleManifest = std::move(*manifest);
    return true;
  };
  // The manager is looked up at each call, so the hook stays usable while none exists; it then
  // gives no CRC, as it does for a name the new header lacks.
  AssetBundleManager::Instance().Core().FindPatchCrc = [](const std::string& name) -> std::optional<uint32_t> {
    auto* manager = TavorilApp::PatchManager();
    const Patch* patch = manager ? manager->FindPatch_InNewPatchHeader(name) : nullptr;
    return patch ? std::optional<uint32_t>(patch->GetCrc()) : std::nullopt;
  };
}

// ---- success dispatcher

void Download_Success_Patch_Dispatcher::Run(engine::Component* host) {
  HasError = false;
  SuccessPatchQueue.clear();
  Dispatcher.Stop();
  MonoTarget = engine::HandleOf(host);
  if (host) Dispatcher = host->StartRoutine(Dispatch());
}

void Download_Success_Patch_Dispatcher::Stop() {
  Dispatcher.Stop();
  Dispatcher = {};
  MonoTarget = {};
}

engine::Routine Download_Success_Patch_Dispatcher::Dispatch() {
  HasError = false;
  while (true) {
    while (SuccessPatchQueue.empty()) co_await engine::NextFrame();
    Finished head = SuccessPatchQueue.front();
    if (auto& add = PatchManager::packRegistry.registerPack;
        add && !add(head.patch.GetBundleName(), head.pack)) {
      engine::log::Error("downloaded pack {} is not taken", head.patch.GetBundleName());
      SetError();
      co_return;
    }
    // The entry stays queued while its pack is registered, so the queue does not look empty before
    // that work is done. The test covers a hook that emptied the queue meanwhile.
    if (!SuccessPatchQueue.empty()) SuccessPatchQueue.pop_front();
    co_await engine::NextFrame();
  }
}

// ---- header processor

void Download_NewPatchHeader_Processor::Start(eStep step) {
  switch (step) {
    case eStep::_01_PatchVersionCheck:
      return;
    case eStep::_02_PatchHeader: {
      const std::string url =
          JoinAddress(JoinAddress(patch_server_uri, PlatformFolder()), "patch_header.json");
      // The reply holds the processor weakly. When a newer request has replaced it in the manager,
      // lock() gives null and the late reply is dropped; weak_from_this needs the processor to be
      // owned by a shared_ptr.
      WebRequestManager::SendGet(
          url, [weak = weak_from_this()](const WEB_REQUEST_ERROR& error, const std::string& text) {
            auto self = weak.lock();
            if (!self) return;
            if (!error.success) return self->End(false, error);
            try {
              self->Result_NewPatchHeader = PatchHeader::Parse(text);
            } catch (const JsonError& e) {
              engine::log::Error("patch header does not read: {}", e.what());
              return self->End(false, error);
            }
            self->Start(eStep::_03_PlatformManifest);
          });
      return;
    }
    case eStep::_03_PlatformManifest:
      return PlatformManifest();
  }
  End(false, WEB_REQUEST_ERROR(0, "NotImplementedException"));
}

void Download_NewPatchHeader_Processor::PlatformManifest() {
  if (!Result_NewPatchHeader.patch_manifest) return End(false, WEB_REQUEST_ERROR(0, ""));
  const PatchManifest manifest = *Result_NewPatchHeader.patch_manifest;
  auto file = manifest.GetBundleWriteFilePath();
  if (!file) {
    engine::log::Error("manifest pack name \"{}\" is not a relative name", manifest.bundle_name);
    return End(false, WEB_REQUEST_ERROR(0, "invalid pack name"));
  }
  const std::string url = manifest.GetDownloadUrl_ServiceSystem(patch_server_uri, PlatformFolder());
  WebRequestManager::Download_AssetBundle(
      url, manifest.GetCrc(), IncomingPath(*file), nullptr,
      [weak = weak_from_this(), manifest, path = *file](const WEB_REQUEST_ERROR& e) {
        auto self = weak.lock();
        if (!self) return;
        if (!e.success) return self->End(false, e);
        // A manifest entry lists no size, so the CRC and the pack format are what is checked.
        auto checked = InstallChecked(IncomingPath(path), path, std::nullopt, manifest.GetCrc());
        if (!checked.pack) {
          engine::log::Error("manifest pack {} fails its check: {}", manifest.GetBundleName(), checked.fault);
          WEB_REQUEST_ERROR mismatch = e;
          mismatch.message = "CRC mismatch";
          return self->End(false, mismatch);
        }
        // Without a hook a sound manifest pack is enough for success; with one, its result
        // decides.
        auto& load = PatchManager::packRegistry.loadManifest;
        self->End(!load || load(*checked.pack), e);
      });
}

void Download_NewPatchHeader_Processor::End(bool success, const WEB_REQUEST_ERROR& error) {
  // Called through a copy because the manager's callback clears OnResult while it runs, which
  // would destroy the function being executed.
  if (auto callback = OnResult) callback(*this, success, error);
}

// ---- manager

PatchManager::PatchManager(engine::Component* monoTarget)
    : MonoTarget(engine::HandleOf(monoTarget)),
      OldPatchHeader(PatchHeader::Load()),
      mDownload_NewPatchHeader_Processor(std::make_shared<Download_NewPatchHeader_Processor>()) {}

// Both routines work on members of this object, so they must end before those go.
PatchManager::~PatchManager() {
  mDownload_AssetBundle_Routine.Stop();
  mDownload_Success_Patch_Dispatcher.Stop();
}

void PatchManager::Prepare_Patch() {
  OldPatchHeader = PatchHeader::Load();
  NewPatchHeader.reset();
}

void PatchManager::ClearForRestart() {
  // A download cut off by the reboot ends here with its transfer, and the next start may download.
  mDownload_AssetBundle_Routine.Stop();
  mDownload_Success_Patch_Dispatcher.Stop();
  if (transfer_) transfer_->Cancel();
  transfer_.reset();
  isDownloading = false;
  // The new number makes the stopped run stale, so its late cleanup cannot free a download started
  // after this.
  ++downloadRun_;
  OldPatchHeader.reset();
  NewPatchHeader.reset();
  if (mDownload_NewPatchHeader_Processor) mDownload_NewPatchHeader_Processor->OnResult = nullptr;
}

void PatchManager::Donwload_NewPatchHeader_Async(std::string patch_url, std::string tavoril_service_name,
                                                 OnHeader onResult) {
  auto processor = std::make_shared<Download_NewPatchHeader_Processor>();
  processor->patch_server_uri = std::move(patch_url);
  processor->tavoril_service_name = std::move(tavoril_service_name);
  processor->OnResult = [this, onResult = std::move(onResult)](Download_NewPatchHeader_Processor& p,
                                                               bool success, const WEB_REQUEST_ERROR& error) {
    // Stored before onResult runs, so that callback can already ask what needs downloading. After
    // a failure the previous header stays.
    if (success) NewPatchHeader = p.Result_NewPatchHeader;
    p.OnResult = nullptr;  // `onResult` lives on in this frame's copy
    if (onResult) onResult(success, error);
  };
  mDownload_NewPatchHeader_Processor = processor;
  processor->Start(Download_NewPatchHeader_Processor::eStep::_02_PatchHeader);
}

// An empty result can also mean that no new header is there yet, not just that the packs are
// current.
Need_DownloadPatch_Result PatchManager::GetNeedDownloadInfo_All() const {
  if (!NewPatchHeader) return Need_DownloadPatch_Result::CreateEmpty();
  return GetNeedDownloadInfo_Impl(NewPatchHeader->patch_list);
}

Need_DownloadPatch_Result PatchManager::GetNeedDownloadInfo_ByPatchGroupName(std::string_view name) const {
  if (!NewPatchHeader) return Need_DownloadPatch_Result::CreateEmpty();
  return GetNeedDownloadInfo_Impl(NewPatchHeader->FindPatchList_ByGroupName(name));
}

// A pack is current when its record and the new entry have equal hashes and CRCs and its file
// exists. With entries of 10, 20 and 30 bytes where just the second is current, the result is two
// packs and 40 bytes.
Need_DownloadPatch_Result PatchManager::GetNeedDownloadInfo_Impl(const std::vector<Patch>& newEntries) const {
  if (!OldPatchHeader || !NewPatchHeader) return Need_DownloadPatch_Result::CreateEmpty();
  // Pointers into OldPatchHeader, valid while its list is unchanged; of two records with one name
  // the later wins.
  std::unordered_map<std::string, const Patch*> installed;
  for (auto& p : OldPatchHeader->patch_list)
    if (p.IsValid()) installed[p.GetBundleName()] = &p;
  std::vector<Patch> list;
  int64_t bytes = 0;
  for (auto& entry : newEntries) {
    auto it = installed.find(entry.GetBundleName());
    bool upToDate = false;
    if (it != installed.end()) {
      auto file = entry.GetBundleWriteFilePath();
      std::error_code ec;
      auto oldHash = it->second->ParsedHash();
      auto newHash = entry.ParsedHash();
      // A hash that does not parse on either side means a download, so two unreadable hashes never
      // pass as equal. With `ec`, a file system error reads as a missing file instead of throwing.
      upToDate = file && std::filesystem::is_regular_file(*file, ec) && oldHash && newHash &&
                 *oldHash == *newHash && it->second->GetCrc() == entry.GetCrc();
    }
    if (!upToDate) {
      list.push_back(entry);
      bytes += entry.file_size;
    }
  }
  return Need_DownloadPatch_Result::Create(list, bytes);
}

const Patch* PatchManager::FindPatch_InNewPatchHeader(std::string_view bundleName) const {
  if (!OldPatchHeader || !NewPatchHeader) return nullptr;
  return NewPatchHeader->FindPatch(bundleName);
}

void PatchManager::Download_AssetBundle_Async(const Need_DownloadPatch_Result& needDownloadPatchList,
                                              bool loadAssetBundle_WhenDownloadSuccess,
                                              std::function<void(bool)> onResult) {
  auto refuse = [&](std::string_view why) {
    engine::log::Error("pack download refused: {}", why);
    if (onResult) onResult(false);
  };
  // Refusals come before any state changes, and onResult(false) then runs inside this call.
  if (isDownloading) return refuse("a download is already running");
  if (!IsValid_PatchHeader()) return refuse("the patch headers are not both present");
  // DownloadPacks dereferences this path without a test, so one bad name refuses the whole list.
  for (auto& p : needDownloadPatchList.GetPatchList())
    if (!p.GetBundleWriteFilePath())
      return refuse("pack name \"" + p.bundle_name + "\" is not a relative name");
  auto* host = MonoTarget.get();
  if (!host || !host->GetObject().ActiveInHierarchy()) return refuse("no active host");

  isDownloading = true;
  mDownload_Success_Patch_Dispatcher.Run(host);
  mDownload_AssetBundle_Routine = host->StartRoutine(DownloadPacks(
      needDownloadPatchList.GetPatchList(), loadAssetBundle_WhenDownloadSuccess, std::move(onResult), ++downloadRun_));
}

// List and callback are taken by value because the routine goes on after the caller's arguments
// are gone.
engine::Routine PatchManager::DownloadPacks(std::vector<Patch> list, bool load, std::function<void(bool)> onResult,
                                            int run) {
  int64_t total = 0;
  // Old versions are unloaded before the first transfer, also those whose download then fails.
  for (auto& p : list) {
    total += p.file_size;
    if (packRegistry.unload) packRegistry.unload(p.GetBundleName());
  }
  std::deque<Patch> queue(list.begin(), list.end());
  int retry = 0;
  int64_t finishedBytes = 0;
  progressInfo = PatchProgressInfo();
  progressInfo.totalByte = total;
  progressInfo.totalFileCount = static_cast<int32_t>(list.size());
  bool failed = false;
  const std::string base = TavorilApp::Instance().Patch_server_uri();
  // Stopped before its end (a reboot stops the host's routines), the routine cancels the transfer
  // it has out and frees the manager, unless a later download has taken it since.
  struct Abandoned {
    // Weak, as the routine's frame can be destroyed after the manager.
    std::weak_ptr<PatchManager*> manager;
    int run;
    std::shared_ptr<engine::io::HttpOperation> op;
    ~Abandoned() {
      if (op && !op->isDone) op->Cancel();
      auto self = manager.lock();
      // A different run number means a newer download owns these members, or ClearForRestart has
      // already reset them.
      if (!self || (*self)->downloadRun_ != run) return;
      (*self)->isDownloading = false;
      (*self)->transfer_.reset();
    }
  } abandoned{self_, run, nullptr};

  while (!queue.empty()) {
    // A copy, since the entry is popped below before it is recorded.
    const Patch head = queue.front();
    const std::string url = head.GetDownloadUrl_ServiceSystem(base, PlatformFolder());
    const std::filesystem::path file = *head.GetBundleWriteFilePath();
    progressInfo.currentFileDisplayText = head.GetDisplayText_ForPatchDownload();
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    engine::io::HttpOptions options;
    options.stallSeconds = stallSeconds;
    auto op = engine::io::HttpDownload(engine::World::Current(), url, IncomingPath(file), options);
    abandoned.op = op;
    transfer_ = op;
    const int64_t currentSize = head.file_size;
    progressInfo.currentFileSize = currentSize;
    while (!op->isDone) {
      progressInfo.progress = op->CurrentProgress();
      // With 100 bytes finished and a 200-byte pack half done this is 200; of 400 in total the
      // progress is 0.5.
      progressInfo.downloadedByte =
          finishedBytes + static_cast<int64_t>(progressInfo.progress * static_cast<float>(currentSize));
      progressInfo.totalProgress = PatchProgressInfo::Fraction(progressInfo.downloadedByte, total, false);
      co_await engine::NextFrame();
    }

    bool ok = op->Ok();
    CheckedPack checked;
    if (ok) {
      // A complete transfer with bad content becomes a failure here and takes the same retry path.
      checked = InstallChecked(IncomingPath(file), file, head.file_size, head.GetCrc());
      ok = checked.pack != nullptr;
      if (!ok) engine::log::Error("pack {} fails its check: {}", head.GetBundleName(), checked.fault);
    } else {
      engine::log::Warn("pack {} download failed: status {}{}{}", head.GetBundleName(), op->responseCode,
                        op->error.empty() ? "" : ", ", op->error);
    }

    if (ok) {
      if (load) mDownload_Success_Patch_Dispatcher.Enqueue(head, std::move(checked.pack));
      retry = 0;
      queue.pop_front();
      // Recorded after the file is in place and saved pack by pack, so an interrupted run does not
      // fetch its finished packs again.
      if (OldPatchHeader) OldPatchHeader->UpdateAndSave_SuccessPatch(head);
      finishedBytes += head.file_size;
      progressInfo.downloadedByte = finishedBytes;
    } else {
      ++retry;
      // Missing or forbidden does not heal by asking again.
      const bool final = op->responseCode == 403 || op->responseCode == 404;
      if (final || retry >= kMaxAttemptsPerPack) {
        engine::log::Error("pack {} given up after {} attempts", head.GetBundleName(), retry);
        failed = true;
        // The packs still queued are left out; those finished stay installed and recorded.
        break;
      }
      // The pack stays at the head of the queue. The wait is 0.1 seconds after the first and
      // second failure and 1 second after later ones.
      co_await engine::Seconds(retry <= 2 ? 0.1 : 1.0);
    }
    progressInfo.downloadedFileCount = progressInfo.totalFileCount - static_cast<int32_t>(queue.size());
  }

  // Registration can lag behind the downloads, so the result waits for it, and HasError is read
  // before the dispatcher stops.
  if (!mDownload_Success_Patch_Dispatcher.IsComplete())
    co_await engine::Until([this] { return mDownload_Success_Patch_Dispatcher.IsComplete(); });
  const bool success = !failed && !mDownload_Success_Patch_Dispatcher.HasError;
  mDownload_Success_Patch_Dispatcher.Stop();
  progressInfo.totalProgress = PatchProgressInfo::Fraction(progressInfo.downloadedByte, total, true);
  abandoned.op.reset();
  transfer_.reset();
  isDownloading = false;
  // Last, with the manager already free, so the callback may start another download; that raises
  // downloadRun_, and the guard of this run then leaves it alone.
  if (onResult) onResult(success);
}

}  // namespace tavoril
