#include "app/sound/sound_manager.h"

#include <gtest/gtest.h>

#include "app/sound/bgm_sound.h"
#include "app/sound/ui_button_sound.h"
#include "data/tbl.h"
#include "engine/ui/builders.h"
#include "engine/ui/event_system.h"
#include "testing/test_world.h"

namespace tavoril {
namespace {

using engine::anim::AudioSource;
using Kind = AudioSource::Record::Kind;

// SoundType picks the channel: 1 is the interface, 2 the music, 3 the effects. Row 5 exists in the
// table but its path makes the loader fail, which is a different case from an id with no row at
// all.
constexpr const char* kSounds = R"([
  {"SoundID": 1, "SoundType": 1, "Path": "Sound/UI/click", "Volume": 1, "Loop": true},
  {"SoundID": 2, "SoundType": 2, "Path": "Sound/BGM/lobby", "Volume": 1, "Loop": true},
  {"SoundID": 3, "SoundType": 2, "Path": "Sound/BGM/battle", "Volume": 1, "Loop": true},
  {"SoundID": 4, "SoundType": 3, "Path": "Sound/SFX/hit", "Volume": 1, "Loop": false},
  {"SoundID": 5, "SoundType": 3, "Path": "Sound/SFX/missing", "Volume": 1, "Loop": false}
])";

struct SoundFixture : ::testing::Test {
  engine::TestWorld world;
  // Borrowed from the singleton; fetched again in each SetUp because TearDown resets the manager.
  SoundManager* sm = nullptr;

  void SetUp() override {
    TBL::SOUNDDATA_TABLE::Clear();
    TBL::SOUNDDATA_TABLE::LoadFromJson(kSounds);
    sm = SoundManager::Instance();
    sm->InitSoundManager();
    sm->ClipLoader = [](const std::string& path) -> std::shared_ptr<engine::anim::AudioClip> {
      // A path containing "missing" yields no clip. Any other path becomes the clip's name, so
      // tests can tell which track is loaded without audio files.
      if (path.find("missing") != std::string::npos) return nullptr;
      return std::make_shared<engine::anim::AudioClip>(engine::anim::AudioClip{path, 0});
    };
  }
  void TearDown() override {
    SoundManager::Reset();
    TBL::SOUNDDATA_TABLE::Clear();
  }
  AudioSource& Bgm() { return *sm->BGMAudioSource; }
  AudioSource& Ui() { return *sm->UIAudioSource; }
  AudioSource& Fx() { return *sm->EffectAudioSource; }
};

TEST_F(SoundFixture, ChannelsStartAtTheirDefaultsAndAreMadeOnce) {
  EXPECT_FLOAT_EQ(Bgm().Volume(), 0.18f);
  EXPECT_TRUE(Bgm().Loop());
  EXPECT_FLOAT_EQ(Ui().Volume(), 1);
  EXPECT_FALSE(Ui().Loop());
  EXPECT_FLOAT_EQ(Fx().Volume(), 0.18f);
  auto* first = sm->BGMAudioSource.get();
  // A second initialisation must keep the existing sources; the count of three shows that no
  // further components were added.
  sm->InitSoundManager();
  EXPECT_EQ(sm->BGMAudioSource.get(), first);
  EXPECT_EQ(sm->GetObject().GetComponents<AudioSource>().size(), 3u);
}

TEST_F(SoundFixture, VolumesFollowTheOptionPercentages) {
  struct Case {
    int percent;
    float bgm, ui, fx;
  };
  // Music and effects scale from 0.18, so 50 percent gives 0.09 and 150 gives 0.27, while the
  // interface channel is capped at 1. The 0 case stands before 150 so that unmuting is checked
  // too.
  for (auto [percent, bgm, ui, fx] : std::initializer_list<Case>{
           {50, 0.09f, 0.5f, 0.09f}, {0, 0, 0, 0}, {150, 0.27f, 1, 0.27f}, {100, 0.18f, 1, 0.18f}}) {
    SCOPED_TRACE(percent);
    sm->SetBGMSoundVolume(percent);
    sm->SetEffectSoundVolume(percent);
    EXPECT_NEAR(Bgm().Volume(), bgm, 1e-6);
    EXPECT_NEAR(Ui().Volume(), ui, 1e-6);
    EXPECT_NEAR(Fx().Volume(), fx, 1e-6);
    EXPECT_NEAR(sm->OriginBGMSoundVolume, bgm, 1e-6);
    // Muted at 0, heard again once it rises.
    for (AudioSource* s : {&Bgm(), &Ui(), &Fx()}) EXPECT_EQ(s->Mute(), percent == 0);
  }
}

// The fade spends one second going out and one coming in, and the clip changes at the turn. Half a
// second in, the volume is half of 0.18 with no new clip yet; at 1.5 s it is half way up again
// with the lobby track playing.
TEST_F(SoundFixture, BackgroundTrackCrossFadesOverTwoSeconds) {
  sm->SetBGMSoundVolume(100);
  sm->PlaySound(2);
  world.Advance(0.5f);
  EXPECT_NEAR(Bgm().Volume(), 0.09f, 0.005f);
  EXPECT_EQ(Bgm().Clip(), nullptr);
  world.Advance(1.0f);
  ASSERT_NE(Bgm().Clip(), nullptr);
  EXPECT_EQ(Bgm().Clip()->name, "Sound/BGM/lobby");
  EXPECT_TRUE(Bgm().IsPlaying());
  EXPECT_NEAR(Bgm().Volume(), 0.09f, 0.005f);
  world.Advance(0.6f);
  EXPECT_FLOAT_EQ(Bgm().Volume(), 0.18f);
  EXPECT_FALSE(sm->IsFading());

  sm->PlaySound(2);  // the same track again: the whole fade once more
  world.Advance(1.5f);
  EXPECT_NEAR(Bgm().Volume(), 0.09f, 0.005f);
  world.Advance(0.6f);
  EXPECT_FLOAT_EQ(Bgm().Volume(), 0.18f);
  EXPECT_EQ(Bgm().HistoryOf(Kind::Play).size(), 2u);
}

TEST_F(SoundFixture, ASecondFadeReplacesTheFirstAndTheMusicKeepsItsVolume) {
  sm->SetBGMSoundVolume(100);
  sm->PlaySound(2);
  world.Advance(0.5f);
  sm->PlaySound(3);
  // Had the second fade begun at the 0.09 reached so far, the volume would now be near 0.045.
  world.Advance(0.5f);
  EXPECT_NEAR(Bgm().Volume(), 0.09f, 0.005f);  // the new fade started from the full volume
  world.Advance(1.6f);
  EXPECT_FLOAT_EQ(Bgm().Volume(), 0.18f);
  EXPECT_EQ(Bgm().Clip()->name, "Sound/BGM/battle");
  EXPECT_EQ(Bgm().HistoryOf(Kind::Clip).size(), 1u);  // the first track never came in
}

// The fade must read its goal as it goes, not keep the one from its start: the goal drops from
// 0.18 to 0.09 during the way out, so half way in the volume is 0.045.
TEST_F(SoundFixture, AVolumeChangedDuringAFadeIsTheVolumeTheFadeReturnsTo) {
  sm->SetBGMSoundVolume(100);
  sm->PlaySound(2);
  world.Advance(0.5f);
  sm->SetBGMSoundVolume(50);  // on the way out
  world.Advance(1.0f);
  EXPECT_NEAR(Bgm().Volume(), 0.045f, 0.005f);  // halfway in, towards the new volume
  world.Advance(0.6f);
  EXPECT_FALSE(sm->IsFading());
  EXPECT_FLOAT_EQ(Bgm().Volume(), 0.09f);

  sm->PlaySound(3);
  world.Advance(1.5f);
  sm->SetBGMSoundVolume(0);  // on the way in: silent and muted to the end
  world.Advance(0.6f);
  EXPECT_FLOAT_EQ(Bgm().Volume(), 0);
  EXPECT_TRUE(Bgm().Mute());
}

// The channel itself starts at 0.18, yet without a volume set the fade ends at 0, so the track
// runs unheard.
TEST_F(SoundFixture, MusicBeforeTheOptionsArriveStaysSilent) {
  sm->PlaySound(2);
  world.Advance(2.1f);
  EXPECT_TRUE(Bgm().IsPlaying());
  EXPECT_FLOAT_EQ(Bgm().Volume(), 0);
}

TEST_F(SoundFixture, InterfaceAndEffectSoundsPlayOnceAndAreCached) {
  sm->PlaySound(1);
  auto shots = Ui().HistoryOf(Kind::OneShot);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].clip, "Sound/UI/click");
  EXPECT_TRUE(Ui().Loop());  // the row's flag goes to the channel; the sound still played once
  sm->PlaySound(4);
  sm->PlaySound(4);
  EXPECT_EQ(Fx().HistoryOf(Kind::OneShot).size(), 2u);
  // Playing sound 4 twice lists its id once.
  EXPECT_EQ(sm->EffectSoundList, std::vector<int32_t>{4});
  EXPECT_EQ(sm->UISoundList, std::vector<int32_t>{1});

  sm->PlaySound(5);   // the clip does not load
  sm->PlaySound(99);  // not in the table
  EXPECT_EQ(Fx().HistoryOf(Kind::OneShot).size(), 2u);
  EXPECT_EQ(sm->dicSound.count(5), 0u);

  // Clear drops the effect clips from the cache but keeps the interface ones, and the list of
  // effect ids is left as it was.
  sm->Clear();
  EXPECT_EQ(sm->dicSound.count(4), 0u);
  EXPECT_EQ(sm->dicSound.count(1), 1u);
  EXPECT_EQ(sm->EffectSoundList, std::vector<int32_t>{4});

  sm->StopSound();
  EXPECT_EQ(Ui().HistoryOf(Kind::Stop).size(), 2u);  // once at creation, once now
  EXPECT_EQ(Bgm().HistoryOf(Kind::Stop).size(), 1u);
}

TEST_F(SoundFixture, ButtonsAndBattleMusicPlayTheirIds) {
  // The click path is the canvas name followed by the button name, so both must match the strings
  // used here.
  auto& canvas = engine::ui::MakeCanvas(nullptr, "Canvas");
  world.BeginBuild();
  auto& button = engine::ui::MakeButton(&canvas.GetObject(), "Ok", "ok");
  button.GetObject().AddComponent<UIButtonSound>()->SoundID = 1;
  world.EndBuild();
  EXPECT_TRUE(engine::ui::EventSystem::Click("Canvas/Ok"));
  EXPECT_EQ(Ui().HistoryOf(Kind::OneShot).size(), 1u);

  BGMSound music;
  music.PVP_BGM_SoundID = 2;
  music.COOP_BGM_SoundID = 3;
  EXPECT_EQ(music.SoundIdFor(NetworkTavoril::BattleZoneType_PVP_Matching), 2);
  EXPECT_EQ(music.SoundIdFor(NetworkTavoril::BattleZoneType_Coop_Friendly), 3);
  // Zones that use neither of the two ids give 0.
  EXPECT_EQ(music.SoundIdFor(NetworkTavoril::BattleZoneType_PVE), 0);
  EXPECT_EQ(music.SoundIdFor(NetworkTavoril::BattleZoneType_None), 0);
}

}  // namespace
}  // namespace tavoril
