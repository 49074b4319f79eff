#pragma once
// Device preferences: integer, real and string values under string keys, kept in one JSON file.
// Writes are held in memory until Save (or Flush when something changed), which replaces the
// file atomically. A member that does not read is left out and the others kept; a file that is
// not a JSON object at all is set aside under another name and the store starts empty, so a bad
// file costs its values but never the start-up. Non-finite reals are refused: JSON cannot hold them.
#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine::io {

class Preferences {
 public:
  explicit Preferences(std::filesystem::path file);
  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  std::vector<std::string> Keys() const;

  bool Save();
  bool Flush() { return dirty_ ? Save() : true; }
  const std::filesystem::path& File() const { return file_; }

  // Reads a preferences text; throws std::runtime_error when it is not a JSON object. Members
  // that do not read (wrong kind, out of range) are left out and named in `unreadable`.
  using Value = std::variant<int, float, std::string>;
  static std::map<std::string, Value> Parse(const std::string& text, std::vector<std::string>* unreadable = nullptr);
  static std::string Serialize(const std::map<std::string, Value>& values);

 private:
  void Load();

  std::filesystem::path file_;
  std::map<std::string, Value> values_;
  bool dirty_ = false;
};

}  // namespace engine::io
