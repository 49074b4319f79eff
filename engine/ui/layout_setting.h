#pragma once
// What the layout pass is told about: a setting of a node's layout that reads as its value and,
// written with a new one, marks the node's layout as due, so that a frame in which nothing
// changed does no layout work.
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine::ui {

enum class Axis { Horizontal = 0, Vertical = 1 };

struct LayoutSizes {
  float min = 0, preferred = 0, flexible = 0;
  bool operator==(const LayoutSizes&) const = default;
};

// Something `node` is measured or placed from changed. `asChild`: also what its parent's layout
// group reads of it (its presence, its rectangle), so that group places its children again.
void NoteLayoutChanged(Object& node, bool asChild);

namespace detail {
template <typename T>
struct SettingValue {
  explicit SettingValue(T v) : value_(v) {}

 protected:
  T value_;
};
// Vec2 settings offer their coordinates to read, as a Vec2 does.
template <>
struct SettingValue<Vec2> {
  explicit SettingValue(Vec2 v) : value_(v) {}

 protected:
  Vec2 value_;

 public:
  const float& x = value_.x;
  const float& y = value_.y;
};
}  // namespace detail

template <typename T>
class LayoutSetting : public detail::SettingValue<T> {
 public:
  // `asChild`: the parent's layout reads it too (what a child's sizes come from).
  LayoutSetting(Component& owner, T value, bool asChild)
      : detail::SettingValue<T>(value), owner_(&owner), asChild_(asChild) {}
  LayoutSetting(const LayoutSetting&) = delete;
  LayoutSetting& operator=(const LayoutSetting& other) { return *this = other.Value(); }
  LayoutSetting& operator=(const T& value) {
    if (value == this->value_) return *this;
    this->value_ = value;
    NoteLayoutChanged(owner_->GetObject(), asChild_);
    return *this;
  }
  operator const T&() const { return this->value_; }
  const T& Value() const { return this->value_; }

 private:
  Component* owner_;
  bool asChild_;
};

template <typename T>
bool operator==(const LayoutSetting<T>& a, const T& b) {
  return a.Value() == b;
}

}  // namespace engine::ui
