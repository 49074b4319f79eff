/*
 * Checks curves and easings as plain functions of time, and audio sources by the records they
 * leave rather than by sound. The audio tests put a source on a spawned object, advance a
 * TestWorld so that clips can run out, and then read the history by kind. Order matters there,
 * since the front and back of the history are compared with the first and last calls made.
 */
#include <gtest/gtest.h>

#include "engine/anim/animation_curve.h"
#include "engine/anim/audio_source.h"
#include "engine/anim/ease.h"
#include "testing/test_world.h"

namespace engine::anim {
namespace {

TEST(AnimationCurve, HermiteBetweenKeysHeldOutside) {
  AnimationCurve flat = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_FLOAT_EQ(flat.Evaluate(-1), 0);
  EXPECT_FLOAT_EQ(flat.Evaluate(0.5f), 0.5f);
  // With flat tangents the curve is 3t² - 2t³, so t = 0.25 gives 0.1875 - 0.03125 = 0.15625, where
  // a straight line would give 0.25.
  EXPECT_NEAR(flat.Evaluate(0.25f), 0.15625f, 1e-5);  // smooth step
  EXPECT_FLOAT_EQ(flat.Evaluate(2), 1);
  AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
  EXPECT_NEAR(line.Evaluate(0.5f), 1, 1e-5);
  // The key at time 1 is listed before the key at time 0, yet its value 5 must still be found at
  // time 1. A curve with no keys evaluates to 0.
  AnimationCurve threeKeys({{1, 5, 0, 0}, {0, 0, 0, 0}, {2, 0, 0, 0}});  // unsorted input
  EXPECT_FLOAT_EQ(threeKeys.Evaluate(1), 5);
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0);
}

TEST(Ease, EndsAreFixed) {
  for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutCubic, Ease::OutBack, Ease::OutBounce,
                 Ease::InOutSine}) {
    EXPECT_NEAR(Evaluate(e, 0), 0, 1e-5);
    EXPECT_NEAR(Evaluate(e, 1), 1, 1e-5);
  }
  EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1);  // overshoots
}

TEST(AudioSource, RecordsPlaysStopsVolumesAndClips) {
  TestWorld world;
  auto host = world.Spawn("speaker");
  auto* source = host->GetObject().AddComponent<AudioSource>();
  auto clip = std::make_shared<AudioClip>(AudioClip{"bgm_lobby", 2});
  auto click = std::make_shared<AudioClip>(AudioClip{"click", 0.1f});
  source->SetClip(clip);
  source->SetVolume(0.5f);
  source->SetVolume(0.5f);  // unchanged: not recorded again
  source->Play();
  source->PlayOneShot(click, 0.5f);
  EXPECT_TRUE(source->IsPlaying());
  // 2.5 seconds is past the 2-second clip; the looping run below goes on for 5 seconds and must
  // still be playing.
  world.Advance(2.5f);
  EXPECT_FALSE(source->IsPlaying());  // a clip that does not loop ends
  source->SetLoop(true);
  source->Play();
  world.Advance(5);
  EXPECT_TRUE(source->IsPlaying());
  source->Stop();
  using K = AudioSource::Record::Kind;
  ASSERT_EQ(source->HistoryOf(K::Volume).size(), 1u);
  auto shots = source->HistoryOf(K::OneShot);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].clip, "click");
  // A one-shot is recorded with its own scale times the source's volume: 0.5 * 0.5 = 0.25. It has
  // its own kind, so the Play count below stays at two.
  EXPECT_FLOAT_EQ(shots[0].volume, 0.25f);
  EXPECT_EQ(source->HistoryOf(K::Play).size(), 2u);
  EXPECT_EQ(source->HistoryOf(K::Stop).size(), 1u);
  EXPECT_EQ(source->History().front().kind, K::Clip);
  // Volumes above 1 are clamped to 1.
  source->SetVolume(3);
  EXPECT_FLOAT_EQ(source->Volume(), 1);
}

TEST(AudioSource, KeepsTheLatestRecordsAndCountsThemAll) {
  TestWorld world;
  auto* source = world.Spawn("speaker")->GetObject().AddComponent<AudioSource>();
  auto click = std::make_shared<AudioClip>(AudioClip{"click", 0.1f});
  auto last = std::make_shared<AudioClip>(AudioClip{"last", 0.1f});
  source->SetHistoryLimit(3);
  // Ten clicks and the final "last" make 11 records in total, of which the limit of 3 keeps two
  // clicks and "last".
  for (int i = 0; i < 10; ++i) source->PlayOneShot(click);
  source->PlayOneShot(last);
  EXPECT_EQ(source->History().size(), 3u);
  EXPECT_EQ(source->History().back().clip, "last");
  EXPECT_EQ(source->TotalRecords(), 11u);
  source->SetHistoryLimit(1);  // a smaller limit drops the oldest at once
  ASSERT_EQ(source->History().size(), 1u);
  EXPECT_EQ(source->History().front().clip, "last");
}

}  // namespace
}  // namespace engine::anim
