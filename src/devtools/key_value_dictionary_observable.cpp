/*
 * Keeps one shared flag per key and ties it to a controller that is notified when the flag reports
 * a value. SetVal creates the entry and its subscription on first use and afterwards only updates
 * it, so a key has one subscription however often it is set.
 */
#include "devtools/key_value_dictionary_observable.h"

namespace tavoril {

std::shared_ptr<ObservableFlag> KeyValueDictionaryObservable::GetVal(const std::string& hash) const {
  const auto it = _kvd.find(hash);
  return it == _kvd.end() ? nullptr : it->second->Value;
}

void KeyValueDictionaryObservable::SetVal(const std::string& hash, bool value, IControllerObjectBase* controller) {
  if (const auto it = _kvd.find(hash); it != _kvd.end()) {
    // The value is set before the controller is replaced, so a change made here is reported to the
    // controller held until now. An equal value reports nothing, and a null controller leaves the
    // old one in place.
    it->second->Value->Value(value);
    if (controller && controller != it->second->Controller) it->second->Controller = controller;
    return;
  }
  auto entry = std::make_shared<KVD_Value>(KVD_Value{std::make_shared<ObservableFlag>(value), controller});
  // The entry's controller of the moment hears every value the flag reports.
  entry->Value->Subscribe([weak = std::weak_ptr<KVD_Value>(entry)](bool) {
    auto held = weak.lock();
    if (held && held->Controller && held->Controller->Notifier()) held->Controller->Notifier()();
  });
  _kvd.emplace(hash, std::move(entry));
}

}  // namespace tavoril
