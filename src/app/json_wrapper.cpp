/*
 * Backs the templated readers with the error policy, the value descriptions and the text parsing.
 * A failure inside a reader becomes a JsonError, and ErrorHandler decides whether it stops the
 * read or lands in the one shared log text.
 */
#include "app/json_wrapper.h"

#include <fmt/format.h>

#include "data/reader_mode.h"

namespace tavoril {

bool JsonWrapper::IsDevelopmentBuild() { return ReaderMode::IsDevelopmentBuild(); }
void JsonWrapper::SetDevelopmentBuild(bool development) { ReaderMode::SetDevelopmentBuild(development); }

void JsonWrapper::ErrorHandler(std::string_view originalObject, std::string_view member, std::string_view message) {
  if (!ReaderMode::IsDevelopmentBuild()) throw JsonError(fmt::format("{}.{}: {}", originalObject, member, message));
  mLog.clear();
  mLog += "Json.ErrorHandler\n";
  mLog += fmt::format("OriginalObject:{0}, Member:{1}, ErrorMeasage:{2}", originalObject, member, message);
}

namespace json_detail {

void Fail(const std::string& message) { throw JsonError(message); }

std::string Describe(const nlohmann::json& value) {
  std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // 37 bytes plus three dots keep the value part at 40.
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return std::string(value.type_name()) + " " + text;
}

nlohmann::json Parse(std::string_view text) {
  try {
    // Parsing runs outside the member handling, so broken syntax throws in a development build
    // too.
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    throw JsonError(std::string("not valid JSON: ") + e.what());
  }
}

}  // namespace json_detail
}  // namespace tavoril
