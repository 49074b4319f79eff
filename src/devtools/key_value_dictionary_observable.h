#pragma once
// An observable store of flags by key, each flag telling its controller when it reports a value.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "devtools/controller_object.h"

namespace tavoril {

// An observable boolean: a subscriber hears the current value at once, then every change.
class ObservableFlag {
 public:
  explicit ObservableFlag(bool value) : value_(value) {}
  bool Value() const { return value_; }
  void Value(bool value) {
    if (value == value_) return;
    value_ = value;
    for (auto& listener : listeners_) listener(value_);
  }
  void Subscribe(std::function<void(bool)> listener) {
    listener(value_);
    listeners_.push_back(std::move(listener));
  }

 private:
  bool value_;
  std::vector<std::function<void(bool)>> listeners_;
};

struct KVD_Value {
  std::shared_ptr<ObservableFlag> Value;
  IControllerObjectBase* Controller = nullptr;
};

class KeyValueDictionaryObservable {
 public:
  // None for a missing key.
  std::shared_ptr<ObservableFlag> GetVal(const std::string& hash) const;
  void SetVal(const std::string& hash, bool value, IControllerObjectBase* controller);
  void Remove(const std::string& hash) { _kvd.erase(hash); }
  void Clear() { _kvd.clear(); }

 private:
  std::map<std::string, std::shared_ptr<KVD_Value>> _kvd;
};

}  // namespace tavoril
