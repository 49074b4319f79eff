#pragma once
// The battle's stand-in content: character models, the map scenes with their soul stones and
// platform characters, and the effects the battle pools. The sample's packs name these templates
// and scenes (a ".prefab" holds a template name, a ".scene" a scene name); nothing is drawn, but
// the components, clip timings and events are the ones the battle relies on.
#include <array>
#include <string_view>

namespace tavoril::BattleContent {

// A fighter or monster: the character, its anchors, and the model with its animator and both
// clip receivers; its death clip shows the death effect and leaves the field at its end.
inline constexpr std::string_view kCharacter = "StandIn/Character";
// A fighter that shoots: its attack clip fires its gun burst, and its records name the bullet that
// its shots take from the pool and the muzzle the bullet leaves from.
inline constexpr std::string_view kRangedCharacter = "StandIn/RangedCharacter";
// Effects: a timed burst, a soul flight (particles pulled to a stone), an endless buff effect.
inline constexpr std::string_view kBurstEffect = "StandIn/Effect/Burst";
inline constexpr std::string_view kFlightEffect = "StandIn/Effect/Flight";
inline constexpr std::string_view kBuffEffect = "StandIn/Effect/Buff";
// A bullet that flies at its target and shows the hit effect where it touches the target.
inline constexpr std::string_view kBulletEffect = "StandIn/Effect/Bullet";
// Skill effects that end with their character: a laser beam that lasts its particles' duration,
// and a tornado whose own clip checks on its character and ends it.
inline constexpr std::string_view kLaserEffect = "StandIn/Effect/Laser";
inline constexpr std::string_view kTornadoEffect = "StandIn/Effect/Tornado";
// An effect its user flies along a jump or a curve to a point.
inline constexpr std::string_view kMoveEffect = "StandIn/Effect/Move";
// A trap's visual: an endless effect for each of its states.
inline constexpr std::string_view kTrap = "StandIn/Trap";
// The platform on a soul stone and the character standing on it.
inline constexpr std::string_view kPlatform = "StandIn/Platform";
inline constexpr std::string_view kPlatformCharacter = "StandIn/PlatformCharacter";

// The map scenes the battle map rows name; each holds the two soul stones and the board's line
// glow.
inline constexpr std::array<std::string_view, 3> kMapScenes = {"PVPMap_01", "MazeMap_01", "CoopMap_01"};

// Timings of the character's clips, in seconds.
inline constexpr float kAttackClip = 1.2f, kAttackHit = 0.5f;
inline constexpr float kSkillClip = 1.5f, kSkillHit = 0.8f;
inline constexpr float kDeathClip = 1.2f, kDeathEvent = 1.0f;
// The hit effect a normal attack or skill places on its target.
inline constexpr std::string_view kHitEffectName = "FX_Hit_01";
// The ranged fighter's bullet, and the speed a bullet keeps when its shot names none.
inline constexpr std::string_view kBulletEffectName = "FX_Bullet_01";
inline constexpr float kBulletSpeed = 12;
// How long a laser shows, and the tornado's clip: it checks on its character at each check and
// goes back to its pool at the clip's end.
inline constexpr float kLaserDuration = 1.5f;
inline constexpr float kTornadoClip = 2, kTornadoCheck = 0.5f;
// The pooled effect the trap shows in each state, in the order Wait, Enable, Active, Expired.
inline constexpr std::array<std::string_view, 4> kTrapStateEffectNames = {"FX_Trap_Wait_01", "FX_Trap_Enable_01",
                                                                         "FX_Trap_Active_01", "FX_Trap_Expired_01"};

}  // namespace tavoril::BattleContent
