#pragma once
// One recorded round of a replayed player-against-player battle: the frames the server sends,
// each with the client frame whose drain must take it, and a harness that runs the client frame
// by frame, hands the frames in (through a feed the caller picks: the receive dispatch directly,
// or a loopback server), and takes a digest of the battle after every fixed step.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "protocol/message_builder.h"

namespace engine {
class TestWorld;
}

namespace tavoril {

class BattleCharacter;
class BattleManager;
class BattleUI;
class RecordingBattleUI;

namespace replay {

struct RecordedFrame {
  int32_t frame = 0;  // the client frame that must receive it
  OutgoingMessage message;
};

struct Recording {
  static constexpr float kStep = 0.125f;  // the recordings' own step
  float step = kStep;                     // the fixed step, and the length of every frame
  int32_t frames = 0;                     // frames the replay runs
  std::vector<RecordedFrame> received;
  // The tables the fight reads; when empty, the recorded fight's own.
  std::function<void()> tables;
  // The seed of the fight's own stream; without one the fight draws it from the process-wide source.
  std::optional<uint64_t> battleSeed;
  // The battle scene with the client's own screen in place of the recording one.
  bool realScreen = false;
  // The client's own battle and map scenes: the harness registers none of its own (see
  // OnClientContent).
  bool clientContent = false;
  float BattleSeconds() const { return static_cast<float>(frames) * step; }
};

// The same recording run at another step: each frame lands on the frame of the same time, the
// run lasts at least as long.
Recording AtStep(Recording recording, float step);

// The recording on the client's own scenes and content, with each side's deck in the zone's enter
// so that the battle's set-up pools the characters; the caller brings the tables and the packs.
Recording OnClientContent(Recording recording);

// Every character row of the loaded tables whose template is missing takes the replay's character
// model ("Test/Replay/Character").
void UseReplayCharacterModels();

// The fight's cast: the player's account and the opponent's, and the characters of each.
inline constexpr int32_t kMyUAID = 100, kEnemyUAID = 200;
inline constexpr int32_t kMine1 = 1, kMine2 = 2, kEnemy1 = 11, kEnemy2 = 12;
// Frames on which the recording's marks arrive.
inline constexpr int32_t kZoneEnterFrame = 18;  // after the enter request, even one sent 2 s late
inline constexpr int32_t kWaitFrame = 120;      // the battle scene has loaded and reported it
inline constexpr int32_t kEnterCharacterFrame = kWaitFrame + 48;  // the fight starts on the next step
// A hit on an absent character, a move behind it.
inline constexpr int32_t kLostDamageFrame = kEnterCharacterFrame + 16;
// A death of an absent character, a shield behind it.
inline constexpr int32_t kAbsentDeathFrame = kEnterCharacterFrame + 20;
// Clock 3.5: attacks played at 3.0 and 4.0.
inline constexpr int32_t kLateAttacksFrame = kEnterCharacterFrame + 28;
inline constexpr int32_t kBattleEndFrame = kEnterCharacterFrame + 52;
inline constexpr int32_t kRoundEndFrame = kEnterCharacterFrame + 60;

// The recorded round: zone created and entered (the battle scene loads), Wait, drawn cards, the
// draw confirmed, the characters entering, attacks, hits, moves, a heal, soul points, a shield and
// a death, the battle's end and RoundEnd.
Recording RecordedFight();
// The same frames without the timed battle commands: what the round costs with nothing to replay.
Recording WithoutCommands(const Recording& recording);

// One named value of the battle after a fixed step.
struct DigestField {
  std::string name;
  int64_t value = 0;
  bool operator==(const DigestField&) const = default;
};
using StepDigest = std::vector<DigestField>;
// The first step and field where two runs part, as "step 12: character 2 HP 80 against 70";
// none when they agree step for step.
std::optional<std::string> FirstDifference(const std::vector<StepDigest>& a,
                                           const std::vector<StepDigest>& b);

struct SentFrame {
  int32_t frame = 0;
  uint16_t id = 0;
  std::vector<uint8_t> payload;
  bool operator==(const SentFrame&) const = default;
};

class BattleReplay {
 public:
  // Hands in the frames recorded for the frame about to run.
  using Feed = std::function<void(const std::vector<const RecordedFrame*>& frames)>;
  static void HandToDispatch(const std::vector<const RecordedFrame*>& frames);

  // The client's network managers must be up on `world`; the battle's tables, the screens' managers
  // and the scenes the zone's enter loads are set up here and cleared when it goes. The battle's
  // manager and screen come with the battle scene.
  BattleReplay(engine::TestWorld& world, Recording recording, Feed feed = HandToDispatch);
  ~BattleReplay();
  BattleReplay(const BattleReplay&) = delete;
  BattleReplay& operator=(const BattleReplay&) = delete;

  // One frame: the frames recorded for it go in, then the world steps once.
  void Step();
  // Every remaining frame; with `digests`, the digest after each.
  void Run(std::vector<StepDigest>* digests = nullptr);
  bool Done() const { return frame_ >= recording_.frames; }
  int32_t Frame() const { return frame_; }

  StepDigest Digest() const;
  // What left for the server, with the frame it left on (needs a connected session).
  const std::vector<SentFrame>& Sent() const { return sent_; }
  std::vector<int32_t> FramesSent(uint16_t id) const;

  // Once the battle scene has loaded.
  BattleManager& Manager() const { return *manager_.get(); }
  RecordingBattleUI& UI() const { return *ui_.get(); }
  // The screen the battle drives, the recording one or the client's own.
  BattleUI& Screen() const;
  BattleCharacter* Character(int32_t id) const;

 private:
  engine::TestWorld& world_;
  Recording recording_;
  Feed feed_;
  size_t next_ = 0;
  int32_t frame_ = 0;
  engine::Handle<BattleManager> manager_;
  engine::Handle<RecordingBattleUI> ui_;
  std::vector<SentFrame> sent_;
};

}  // namespace replay
}  // namespace tavoril
