#pragma once
// A real HTTP host on 127.0.0.1 (a free port) serving the files of a folder by their path, for
// tests of the client's downloads: service directory, patch headers and packs. Faults are
// scripted per path and used up one request at a time, in order.
#include <chrono>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace loopback {

struct HttpFault {
  int status = 0;                      // answer this status with an empty body instead
  std::ptrdiff_t truncateTo = -1;      // serve only this many bytes, with an honest length
  std::ptrdiff_t cutAfter = -1;        // announce the whole length, close after this many bytes
  bool wrongBytes = false;             // flip the bits of the first byte
  std::chrono::milliseconds delay{0};  // before the answer; with cutAfter/stallAfter, in the middle
  std::ptrdiff_t stallAfter = -1;      // send this many bytes, wait `delay`, then the rest
};

class HttpHost {
 public:
  explicit HttpHost(std::filesystem::path root);
  ~HttpHost();
  HttpHost(const HttpHost&) = delete;
  HttpHost& operator=(const HttpHost&) = delete;

  // "http://127.0.0.1:<port>"
  std::string Address() const;
  const std::filesystem::path& Root() const { return root_; }

  // `path` as requested, decoded, with its leading "/".
  void AddFault(const std::string& path, HttpFault fault);
  int RequestCount(const std::string& path) const;
  std::vector<std::string> Requests() const;

 private:
  struct Impl;
  std::filesystem::path root_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace loopback
