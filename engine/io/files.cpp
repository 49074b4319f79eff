/*
 * Works on whole files through POSIX descriptors and reports failure by return value: an empty
 * optional from reading and joining, false from writing. Reads and writes interrupted by a signal
 * are retried, and a read error is told apart from the end of the file. New content appears under
 * the target name only through the final rename.
 */
#include "engine/io/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "engine/core/log.h"

namespace engine::io {

std::optional<std::filesystem::path> SafeJoin(const std::filesystem::path& base, std::string_view name) {
  if (name.empty() || name.front() == '/') return std::nullopt;
  if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) return std::nullopt;
  if (name.size() >= 2 && name[1] == ':') return std::nullopt;  // a drive letter
  std::filesystem::path out = base;
  // Walks the "/"-separated segments. Empty ones and "." are dropped, so "a//./b" gives base/a/b;
  // "x..y" passes, because only a whole segment of ".." is refused.
  size_t start = 0;
  while (start <= name.size()) {
    size_t slash = name.find('/', start);
    std::string_view seg = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (seg == "..") return std::nullopt;
    if (!seg.empty() && seg != ".") out /= std::string(seg);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  // A name such as "." adds nothing and would otherwise hand back the base folder itself.
  if (out == base) return std::nullopt;
  return out;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // Read into a buffer of the file's size: a growing buffer copies a large pack over and over.
  std::string out;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) out.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  bool ok = true;
  for (;;) {
    if (got == out.size()) {
      // Filled: one small read tells the end from a file that grew (or has no size, as a pipe).
      char probe[4096];
      ssize_t n = ::read(fd, probe, sizeof probe);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ok = n == 0;
        break;
      }
      out.append(probe, static_cast<size_t>(n));
      got = out.size();
      // Doubling makes room for the larger read below: 100 bytes from a pipe give a 200-byte
      // buffer, and the final resize cuts off the part that was not filled.
      out.resize(got * 2);
      continue;
    }
    ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  if (!ok) return std::nullopt;
  out.resize(got);
  return out;
}

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view content, unsigned mode) {
  static std::atomic<unsigned> counter{0};
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  auto tmp = path;
  // Process id and counter keep concurrent writers, in this process or another, off each other's
  // temporary file.
  tmp += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) {
    log::Error("cannot write {}: {}", path.string(), std::strerror(errno));
    return false;
  }
  ::fchmod(fd, mode);  // the umask must not widen or narrow what was asked
  const char* data = content.data();
  size_t left = content.size();
  bool ok = true;
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  // The data must reach the disk before the rename, or a crash could leave the target name on
  // incomplete content. The close below is evaluated before `ok`, so the descriptor is released
  // after a failure too.
  ok = ok && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) {
    log::Error("cannot write {}: {}", path.string(), std::strerror(errno));
    ::unlink(tmp.c_str());
  }
  return ok;
}

}  // namespace engine::io
