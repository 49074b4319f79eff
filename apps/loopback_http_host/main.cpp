// The loopback HTTP host as a process of its own: serves a folder on a free port of 127.0.0.1,
// prints "address http://127.0.0.1:PORT" and serves until it is ended by a signal.
#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "testing/loopback_http_host.h"

int main(int argc, char** argv) {
  if (argc != 2 || !std::filesystem::is_directory(argv[1])) {
    std::fprintf(stderr, "usage: tavoril_loopback_http_host FOLDER\n");
    return 2;
  }
  loopback::HttpHost host(argv[1]);
  std::printf("address %s\n", host.Address().c_str());
  std::fflush(stdout);
  for (;;) pause();
}
