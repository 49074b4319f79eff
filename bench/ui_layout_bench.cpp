// The layout pass over a scroll list of mail rows: frames where nothing changed, with the list laid
// out against the same nodes with no layout at all, and a pass after one row's text changed in a
// long list against the same in a short one.
#include <benchmark/benchmark.h>

#include "bench/bench_goals.h"
#include "engine/ui/builders.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "testing/test_world.h"

namespace {

using namespace engine::ui;

// Rows of an icon and a wrapping text in a column; with `laidOut`, the column and each row are
// layout groups and the column's content is fitted to it, else the same nodes stand unplaced.
// Returns the texts.
std::vector<Text*> MailList(int rows, bool laidOut = true) {
  auto& canvas = MakeCanvas(nullptr, "Canvas");
  ScrollRect& view = MakeScrollView(&canvas.GetObject(), "Mails");
  RectOf(view.GetObject()).SetSize({600, 1200});
  engine::Object* content = &view.content->GetObject();
  view.content->SetSize({600, 0});
  if (laidOut) {
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    column->spacing = 8;
    column->childControlWidth = column->childControlHeight = column->childForceExpandWidth = true;
    content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  }
  std::vector<Text*> texts;
  for (int i = 0; i < rows; ++i) {
    engine::Object* row = MakePanel(content, "Row" + std::to_string(i));
    if (laidOut) {
      auto* layout = row->AddComponent<HorizontalLayoutGroup>();
      layout->childControlWidth = layout->childControlHeight = true;
    }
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
BENCHMARK(BM_LayoutPassNothingChanged)->Arg(100)->Arg(1000)->Arg(5000);

// A whole frame of the world in which nothing changes, over the list laid out or not.
void IdleFrame(benchmark::State& state, bool laidOut) {
  engine::TestWorld world;
  MailList(static_cast<int>(state.range(0)), laidOut);
  world.Step();
  world.Step();
  for (auto _ : state) world.Step();
}
void BM_IdleFrameLaidOut(benchmark::State& state) { IdleFrame(state, true); }
void BM_IdleFrameWithoutLayout(benchmark::State& state) { IdleFrame(state, false); }
BENCHMARK(BM_IdleFrameLaidOut)->Arg(100)->Arg(5000);
BENCHMARK(BM_IdleFrameWithoutLayout)->Arg(100)->Arg(5000);

// Each pass one row's text changes, the rows in turn; a row's text differs from what it held on its
// previous turn, whatever the count of rows.
void BM_LayoutPassOneTextChanged(benchmark::State& state) {
  engine::TestWorld world;
  auto texts = MailList(static_cast<int>(state.range(0)));
  size_t n = 0;
  for (auto _ : state) {
    size_t row = n % texts.size();
    texts[row]->SetText((n / texts.size()) % 2 ? "읽음" : "새 우편이 도착했습니다");
    ++n;
    LayoutRebuilder::RebuildDirtyLayouts();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_LayoutPassOneTextChanged)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace

int main(int argc, char** argv) {
  return tavoril::bench::RunWithGoals(argc, argv, [](tavoril::bench::Goals& goals) {
    goals.AtMost("idle frame, 5000 rows laid out / without layout",
                 goals.Ratio("BM_IdleFrameLaidOut/5000", "BM_IdleFrameWithoutLayout/5000"), 1.5);
    goals.AtMost("one text changed, 1000 rows / 10 rows",
                 goals.Ratio("BM_LayoutPassOneTextChanged/1000", "BM_LayoutPassOneTextChanged/10"), 2);
  });
}
