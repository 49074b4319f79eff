/*
 * Fills a collection card from the data tables and works out its level-up progress. SetCardData
 * does not touch the progress, so CardDataRefresh has to follow it before CanLevelUp is asked. The
 * path and colour getters look up their result from the stored rating or class on each call.
 */
#include "user/card_data_info.h"

#include "app/tavoril_app.h"
#include "engine/core/log.h"

namespace tavoril {

namespace {
// Rounds to the nearest step and expects 0 to 1: 0.45 gives 114.75, stored as 115.
constexpr uint8_t Channel(float f) { return static_cast<uint8_t>(f * 255 + 0.5f); }
constexpr Color32 Rgb(float r, float g, float b) { return {Channel(r), Channel(g), Channel(b), 255}; }
}  // namespace

void CardDataInfo::SetCardData(int32_t id, int32_t count, int32_t level) {
  CardID = id;
  CardCount = count;
  Level = level;
  auto row = TBL::CARDDATA_TABLE::FindById(id);
  if (!row) {
    engine::log::Warn("collection card {} has no CARDDATA row", id);
    // Leaves before the start-level check, so the level stays as passed in.
    return;
  }
  CardType = row->CardType;
  StartLevel = row->StartCardLv;
  CardRating = row->CardRating;
  CardName = row->CardName;
  CardClassType = row->CardClassType;
  if (Level < StartLevel) Level = StartLevel;
}

void CardDataInfo::CardDataRefresh() {
  // Both start at -1, so each early return below reads as no next level.
  NowCardCount = -1;
  NextCardLevelCount = -1;
  if (Level >= TavorilApp::Instance().GetGameConstantDataIntValue("MaxLevel")) return;
  // Upgrade counts are totals from the start level.
  auto step = TBL::CARDUPGRADEDATA_TABLE::FindById(CardRating * 100 + Level);
  if (!step) return;
  // The start level has no earlier total to subtract, so the whole count is progress.
  if (Level == StartLevel) {
    NowCardCount = CardCount;
    NextCardLevelCount = step->UpgradeCount;
    return;
  }
  // Rows are keyed by rating times 100 plus level: rating 3 at level 5 reads 305 and, here, 304.
  auto previous = TBL::CARDUPGRADEDATA_TABLE::FindById(CardRating * 100 + Level - 1);
  if (!previous) {
    engine::log::Warn("card {} level {}: no CARDUPGRADEDATA row {}", CardID, Level,
                      CardRating * 100 + Level - 1);
    return;
  }
  // With 12 cards, a previous total of 4 and a step total of 10, this is 8 gathered of 6 needed.
  NowCardCount = CardCount - previous->UpgradeCount;
  NextCardLevelCount = step->UpgradeCount - previous->UpgradeCount;
}

bool CardDataInfo::CanLevelUp() const {
  return CardCount > 0 && NowCardCount != -1 && NextCardLevelCount != -1 &&
         NowCardCount >= NextCardLevelCount;
}

std::string CardDataInfo::CardClassIcon_Path() const {
  auto row = TBL::CARDCLASSDATA_TABLE::FindById(CardClassType);
  // An unknown class gives an empty path; the rating getters do the same.
  return row ? row->ImagePath : std::string();
}

std::string CardDataInfo::RatingBG_Path() const {
  auto row = TBL::CARDRATINGFRAMEDATA_TABLE::FindById(CardRating);
  return row ? row->CardRatingBG : std::string();
}

std::string CardDataInfo::RatingInfoBG_Path() const {
  auto row = TBL::CARDRATINGFRAMEDATA_TABLE::FindById(CardRating);
  return row ? row->nfo_Ratingicon : std::string();
}

std::string CardDataInfo::RatingIcon_Path() const {
  auto row = TBL::CARDRATINGFRAMEDATA_TABLE::FindById(CardRating);
  return row ? row->Ratingicon : std::string();
}

Color32 CardDataInfo::RatingColor() const {
  switch (CardRating) {
    case 1:
      return Rgb(0.8f, 1, 0.5f);
    case 2:
      return Rgb(0.45f, 0.88f, 1);
    case 3:
      return Rgb(0.9f, 0.6f, 1);
    case 4:
      return Rgb(0.9f, 1, 0.7f);
    default:
      // Any other rating gives opaque white, the defaults of Color32.
      return {};
  }
}

}  // namespace tavoril
