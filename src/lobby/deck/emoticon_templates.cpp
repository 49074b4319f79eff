// "UI/LobbyEmoticon", the emoticon cell, and the deck page's emoticon tab. The child names are the ones
// the page binds; the layout is this client's own.
#include <string>

#include "engine/scene/templates.h"
#include "engine/ui/builders.h"
#include "lobby/deck/deck_page_build.h"
#include "lobby/deck/lobby_deck_info.h"
#include "lobby/deck/lobby_emoticon.h"
#include "ui/widget/template_parts.h"

namespace tavoril {

namespace {

namespace ui = engine::ui;
using namespace template_parts;

constexpr engine::Vec2 kCellSize{150, 150};
constexpr int kUsedSlots = 6;

// Builds the cell and binds its parts to LobbyEmoticon. AniPos is an empty panel, a place for the
// emoticon's picture to be put under.
engine::Object* BuildLobbyEmoticon(engine::Object* parent) {
  engine::Object* root = Place(ui::MakePanel(parent, "LobbyEmoticon"), {0, 0}, kCellSize);
  auto* cell = root->AddComponent<LobbyEmoticon>();
  auto& body = ui::MakeButton(root, "EmoticonBtn");
  ui::RectOf(body.GetObject()).Stretch();
  cell->button = H(body);
  if (auto* image = body.GetObject().GetComponent<ui::Image>()) cell->BG = H(*image);
  cell->AniPos = Place(ui::MakePanel(root, "AniPos"), {0, 0}, {130, 130})->GetHandle();
  engine::Object* check = &Shape(root, "UseCheckObj", {50, 50}, {40, 40}).GetObject();
  // Hidden from the start, so a new cell does not look in use before its record is drawn.
  check->SetActive(false);
  cell->UseCheckObj = check->GetHandle();
  cell->SelectObjPos = ui::MakePanel(root, "SelectObjPos")->GetHandle();
  return root;
}
REGISTER_TEMPLATE("UI/LobbyEmoticon", BuildLobbyEmoticon);

}  // namespace

void BuildEmoticonPage(engine::Object* tab, LobbyDeckInfo& page) {
  engine::Object* used = ui::MakePanel(tab, "UsedEmoticons");
  for (int i = 0; i < kUsedSlots; ++i) {
    // Six slots at steps of 165 run from -412.5 to 412.5, centred, with 15 between cells of 150.
    // Another slot count needs a new starting x.
    const engine::Vec2 at{-412.5f + 165.0f * static_cast<float>(i), 450};
    // Pushed from left to right, so the index in EmoticonTransforms is the place in the row.
    page.EmoticonTransforms.push_back(Place(ui::MakePanel(used, "Slot" + std::to_string(i)), at, kCellSize)->GetHandle());
  }
  page.HaveEmoticonCount = H(Label(tab, "HaveEmoticonCount", {0, 250}, {300, 60}));
  engine::Object* collection = Place(ui::MakePanel(tab, "Collection"), {0, -200}, {1000, 800});
  page.HaveEmoticonList = CellGrid(collection, "HaveEmoticonList", kCellSize, 0, 975, 2);
  // Two rows of 162 make 324, so starting at -340 leaves 16 between the grids. The second ends at
  // -664, inside the collection's height of 800.
  page.NoneEmoticonList = CellGrid(collection, "NoneEmoticonList", kCellSize, -340, 975, 2);
  // The dim over the collection lets taps and drops through to the cells under it.
  engine::Object* swap = &Shape(tab, "SwapEmoticonArea", {0, -200}, {1000, 800}).GetObject();
  // Starts hidden, so the collection is not dimmed until the page shows this area.
  swap->SetActive(false);
  page.SwapEmoticonArea = swap->GetHandle();
  page.SwapEmoticonPos = Place(ui::MakePanel(tab, "SwapEmoticonPos"), {0, 250}, kCellSize)->GetHandle();
}

}  // namespace tavoril
