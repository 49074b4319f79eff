#pragma once
// What a canvas draws: images and texts. Nothing is rendered; the state is what tests and the
// text dump read.
#include <cstdint>
#include <string>

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

class Canvas;

// Whether pointers stop at a graphic: reads as a bool; a change tells the hit test's caches.
class RaycastTargetFlag {
 public:
  operator bool() const { return on_; }
  RaycastTargetFlag& operator=(bool on) {
    if (on != on_) {
      on_ = on;
      RectTransform::NotePartsChanged();
    }
    return *this;
  }

 private:
  bool on_ = true;
};

class Graphic : public Component {
 public:
  Color color = Color::White();
  // Whether pointers stop at this graphic.
  RaycastTargetFlag raycastTarget;

  void SetAlpha(float a) { color.a = a; }
  // The nearest canvas above (or on) this object.
  Canvas* GetCanvas() const;
  RectTransform& Rect() const { return RectOf(GetObject()); }

  ~Graphic() override { RectTransform::NotePartsChanged(); }

 protected:
  Graphic() { RectTransform::NotePartsChanged(); }
  void Awake() override { RectOf(GetObject()); }
};

// Clips the hit areas of the node's descendants to its rectangle: a point outside it reaches
// none of them.
class Mask final : public Component {
 public:
  Mask() { RectTransform::NotePartsChanged(); }
  ~Mask() override { RectTransform::NotePartsChanged(); }

 protected:
  void Awake() override { RectOf(GetObject()); }
};

enum class ImageType { Simple, Sliced, Tiled, Filled };

class Image final : public Graphic {
 public:
  std::string sprite;  // the sprite's asset name; empty for none
  ImageType type = ImageType::Simple;
  bool preserveAspect = false;
  float FillAmount() const { return fillAmount_; }
  Image& SetFillAmount(float amount);
  Image& SetSprite(std::string name) {
    sprite = std::move(name);
    return *this;
  }

 private:
  float fillAmount_ = 1;
};

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

enum class HorizontalWrapMode { Wrap, Overflow };

// UTF-8 text; rich-text tags are kept as written.
class Text : public Graphic {
 public:
  LayoutSetting<int> fontSize{*this, 30, false};
  TextAnchor alignment = TextAnchor::MiddleCenter;
  LayoutSetting<bool> richText{*this, true, false};
  // Wrap breaks lines at the rectangle's width; Overflow only at "\n".
  LayoutSetting<HorizontalWrapMode> horizontalOverflow{*this, HorizontalWrapMode::Wrap, false};

  const std::string& GetText() const { return text_; }
  Text& SetText(std::string text) {
    if (text != text_) {
      ++version_;
      NoteLayoutChanged(GetObject(), false);
    }
    text_ = std::move(text);
    return *this;
  }
  // Changes with every new text, so layouts see one without keeping a copy.
  uint64_t TextVersion() const { return version_; }

 protected:
  // A text switched on or off changes what its node measures; a type that overrides these calls them.
  void OnEnable() override { NoteLayoutChanged(GetObject(), false); }
  void OnDisable() override { NoteLayoutChanged(GetObject(), false); }

 private:
  std::string text_;
  uint64_t version_ = 0;
};

}  // namespace engine::ui
