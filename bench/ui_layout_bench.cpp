// The layout pass over a scroll list of mail rows: a frame where nothing changed against one where
// one row's text did.
#include <benchmark/benchmark.h>

#include "engine/ui/builders.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "testing/test_world.h"

namespace {

using namespace engine::ui;

// Rows of an icon and a wrapping text in a fitted column; returns the texts.
std::vector<Text*> MailList(int rows) {
  auto& canvas = MakeCanvas(nullptr, "Canvas");
  ScrollRect& view = MakeScrollView(&canvas.GetObject(), "Mails");
  RectOf(view.GetObject()).SetSize({600, 1200});
  engine::Object* content = &view.content->GetObject();
  view.content->SetSize({600, 0});
  auto* column = content->AddComponent<VerticalLayoutGroup>();
  column->spacing = 8;
  column->childControlWidth = column->childControlHeight = column->childForceExpandWidth = true;
  content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  std::vector<Text*> texts;
  for (int i = 0; i < rows; ++i) {
    engine::Object* row = MakePanel(content, "Row" + std::to_string(i));
    auto* layout = row->AddComponent<HorizontalLayoutGroup>();
    layout->childControlWidth = layout->childControlHeight = true;
    auto* icon = MakeImage(row, "Icon").GetObject().AddComponent<LayoutElement>();
    icon->preferredWidth = icon->preferredHeight = 80;
    Text& text =
        MakeText(row, "Text", "보상이 도착했습니다 <color=#ffcc00>골드 x" + std::to_string(i) + "</color>");
    text.GetObject().AddComponent<LayoutElement>()->flexibleWidth = 1;
    texts.push_back(&text);
  }
  LayoutRebuilder::RebuildDirtyLayouts();
  return texts;
}

void BM_LayoutPassNothingChanged(benchmark::State& state) {
  engine::TestWorld world;
  MailList(static_cast<int>(state.range(0)));
  for (auto _ : state) LayoutRebuilder::RebuildDirtyLayouts();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LayoutPassNothingChanged)->Arg(100)->Arg(1000);

void BM_LayoutPassOneTextChanged(benchmark::State& state) {
  engine::TestWorld world;
  auto texts = MailList(static_cast<int>(state.range(0)));
  int n = 0;
  for (auto _ : state) {
    texts[static_cast<size_t>(n) % texts.size()]->SetText(n % 2 ? "읽음" : "새 우편이 도착했습니다");
    ++n;
    LayoutRebuilder::RebuildDirtyLayouts();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LayoutPassOneTextChanged)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
