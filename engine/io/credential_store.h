#pragma once
// Secrets (tokens) kept apart from the preferences, in a file only this user can read (mode 0600).
// Every change is written at once and atomically. Values are never logged.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace engine::io {

class CredentialStore {
 public:
  explicit CredentialStore(std::filesystem::path file);

  std::optional<std::string> Get(const std::string& key) const;
  bool Has(const std::string& key) const { return values_.count(key) > 0; }
  bool Set(const std::string& key, const std::string& value);
  bool Delete(const std::string& key);
  const std::filesystem::path& File() const { return file_; }

 private:
  bool Write();

  std::filesystem::path file_;
  std::map<std::string, std::string> values_;
};

}  // namespace engine::io
