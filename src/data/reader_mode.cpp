/*
 * Keeps the development flag in one file-local variable, set at compile time and replaceable while
 * running.
 */
#include "data/reader_mode.h"

namespace tavoril {

namespace {
#ifdef TAVORIL_DEVELOPMENT
bool gDevelopment = true;
#else
bool gDevelopment = false;
#endif
}  // namespace

bool ReaderMode::IsDevelopmentBuild() { return gDevelopment; }
void ReaderMode::SetDevelopmentBuild(bool development) { gDevelopment = development; }

}  // namespace tavoril
