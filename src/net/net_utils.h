#pragma once
// Shortcuts for the connection code: its log and the wire-vector conversions.
#include <cstdint>
#include <string_view>

#include "engine/core/math.h"

namespace tavoril {

class NetworkManager;
class SessionManager;
class Session;
class LoginSession;
class OutGameSession;
class InGameSession;
class NetworkValidator;

class NetUtils {
 public:
  // Short paths to the network objects; main thread only.
  static NetworkManager* Manager();
  static SessionManager* Sessions();
  static LoginSession* Login();
  static OutGameSession* Lobby();
  static InGameSession* Battle();
  static Session* Connected();
  static NetworkValidator* Validate();

  // Routes the connection code's logger ("NetworkLogger") into the developer log; once.
  static void NetUtilsInitialize();
  static void Log(std::string_view message);

  // A wire position as a vector; the zero vector when absent.
  template <typename WireVec3>
  static engine::Vec3 ToVector3(const WireVec3* pos) {
    return pos ? engine::Vec3{pos->X(), pos->Y(), pos->Z()} : engine::Vec3::Zero();
  }
  // The rotation that looks along a wire direction; none when absent.
  template <typename WireVec3>
  static engine::Quat ToQuaternion(const WireVec3* rot) {
    return rot ? engine::Quat::LookRotation(ToVector3(rot)) : engine::Quat::Identity();
  }
};

// One registered packet id of the receive dispatch.
struct PacketInfo {
  int16_t m_shortID;
  uint8_t m_byteMainCMD;
  uint8_t m_byteSubCMD;
  PacketInfo(int16_t id, uint8_t main, uint8_t sub) : m_shortID(id), m_byteMainCMD(main), m_byteSubCMD(sub) {}
};

// Prefixes of log and error texts.
struct LogHeader {
  static constexpr std::string_view Path = "";
  static constexpr std::string_view Function = "";
};

class ClipboardExtension {
 public:
  static void CopyToClipboard(std::string_view str);
};

}  // namespace tavoril
