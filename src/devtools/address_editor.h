#pragma once
// Addresses of editor builds. The bundle host of the local network is a development setting.
#include <string>

namespace tavoril {

struct Address_Editor {
  static inline std::string DevelopmentBundleHost = "127.0.0.1";

  static std::string Help_url() { return ""; }
  static std::string TavorilServiceName() { return "dev"; }
  static std::string ConfigURL() { return "http://" + DevelopmentBundleHost + ":8000/list/HDD1/Bundle/"; }
};

}  // namespace tavoril
