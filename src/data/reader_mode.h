#pragma once
// The error mode that every reader of data texts shares: a development build starts lenient (a bad
// member is recorded and the read goes on), a release build strict (it fails the read).

namespace tavoril {

struct ReaderMode {
  static bool IsDevelopmentBuild();
  static void SetDevelopmentBuild(bool development);
};

}  // namespace tavoril
