#pragma once
// Files: whole-file reads, atomic writes, and a path join that never leaves its base.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::io {

// `base` joined with the relative path `name` ("/" separated), or none when the result would
// leave `base`: absolute names, "..", empty segments that hide a root, backslashes, NUL.
std::optional<std::filesystem::path> SafeJoin(const std::filesystem::path& base, std::string_view name);

std::optional<std::string> ReadFile(const std::filesystem::path& path);

// Writes to a temporary file beside `path`, flushes it to disk and renames it over `path`, so a
// crash leaves either the old or the new content. `mode` applies to the new file.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view content, unsigned mode = 0644);

}  // namespace engine::io
