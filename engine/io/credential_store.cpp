/*
 * Holds a string-to-string map in memory that mirrors one JSON object on disk. The constructor
 * fills the map, lookups read only the map, and a change to it rewrites the whole file through
 * WriteFileAtomic.
 */
#include "engine/io/credential_store.h"

#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "engine/core/log.h"
#include "engine/io/files.h"

namespace engine::io {

CredentialStore::CredentialStore(std::filesystem::path file) : file_(std::move(file)) {
  auto text = ReadFile(file_);
  if (!text) return;
  try {
    auto doc = nlohmann::json::parse(*text);
    for (auto& [k, v] : doc.items())
      if (v.is_string()) values_[k] = v.get<std::string>();
  } catch (const std::exception&) {
    log::Warn("credential file {} could not be read; it starts empty", file_.filename().string());
    values_.clear();
  }
  // Tighten a file that another tool widened.
  ::chmod(file_.c_str(), 0600);
}

std::optional<std::string> CredentialStore::Get(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

bool CredentialStore::Set(const std::string& key, const std::string& value) {
  values_[key] = value;
  return Write();
}

bool CredentialStore::Delete(const std::string& key) {
  // An absent key already meets the request, so nothing is written and the result is true.
  if (values_.erase(key) == 0) return true;
  return Write();
}

bool CredentialStore::Write() {
  nlohmann::json doc = nlohmann::json::object();
  for (auto& [k, v] : values_) doc[k] = v;
  // The replace handler turns invalid UTF-8 into U+FFFD; the default strict handler would throw
  // out of dump.
  return WriteFileAtomic(file_, doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), 0600);
}

}  // namespace engine::io
