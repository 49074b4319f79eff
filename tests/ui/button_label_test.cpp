/*
 * Builds a popup with three buttons while the string table holds a single row, and reads the
 * labels once the build has ended: a row's text replaces the label, a missing row leaves it alone,
 * and an empty label stays empty. The table is static state, so it is cleared before and after.
 */
#include "ui/popup/button_label.h"

#include <gtest/gtest.h>

#include "data/tbl.h"
#include "engine/ui/builders.h"
#include "testing/test_world.h"
#include "ui/popup/ui_popup.h"

namespace tavoril {
namespace {

TEST(ButtonLabel, TakesTheStringTableTextElseKeepsItsOwn) {
  engine::TestWorld world;
  TBL::STRINGTABLEDATA_TABLE::Clear();
  TBL::STRINGTABLEDATA_TABLE::LoadFromJson(R"([{"ID": "Button_Close", "Description": "닫기"}])");
  auto& canvas = engine::ui::MakeCanvas(nullptr, "Canvas");
  world.BeginBuild();
  engine::Object* root = engine::ui::MakePanel(&canvas.GetObject(), "Popup");
  auto* popup = root->AddComponent<UIPopup>();
  auto& close = engine::ui::MakeButton(root, "Close", "X");
  auto& ok = engine::ui::MakeButton(root, "Ok", "확인");  // "Button_Ok" has no row
  auto& cancel = engine::ui::MakeButton(root, "Cancel");  // an empty label stays empty
  // Assigned before EndBuild, so the buttons are in place when the build completes and the labels
  // are read. The fourth handle stays empty.
  popup->CallbackButtons = UIPopupBase::UIPopupBase_Buttons{close.GetHandle<engine::ui::Button>(),
                                                            ok.GetHandle<engine::ui::Button>(),
                                                            cancel.GetHandle<engine::ui::Button>(),
                                                            {}};
  world.EndBuild();
  EXPECT_EQ(close.Label()->GetText(), "닫기");
  EXPECT_EQ(ok.Label()->GetText(), "확인");
  EXPECT_EQ(cancel.Label()->GetText(), "");
  EXPECT_EQ(popup->CallbackButtons->ParentPopup.get(), popup);
  EXPECT_EQ(ButtonLabel("Button_Back", "뒤로"), "뒤로");
  TBL::STRINGTABLEDATA_TABLE::Clear();
}

}  // namespace
}  // namespace tavoril
