#!/usr/bin/env bash
# Builds the client and the tests as a release (no development option) in its own folder, reused
# between runs; fails when a test program does not build or a test fails there, or when a
# developer tool or the development password's default is in the client.
set -euo pipefail
source_dir=$1
build_dir=$2
compiler=$3
jobs=${TAVORIL_JOBS:-$(nproc)}
cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVORIL_DEVELOPMENT=OFF \
  -DTAVORIL_SANITIZE=OFF -DTAVORIL_TESTS=ON -DCMAKE_CXX_COMPILER="$compiler" >/dev/null
# Only failures are shown: the build's last lines, the failing tests' output.
# Everything: the runner checks use the loopback hosts, the fuzz corpora their targets.
if ! cmake --build "$build_dir" -j "$jobs" >"$build_dir/build.log" 2>&1; then
  tail -n 40 "$build_dir/build.log"
  echo "the release configuration with tests does not build"
  exit 1
fi
# This check itself is left out.
if ! ctest --test-dir "$build_dir" -j "$jobs" -LE '^release$' --output-on-failure >"$build_dir/test.log" 2>&1; then
  grep -E -- '(Failed|Not Run|\*\*\*)' "$build_dir/test.log" | head -n 40
  echo "tests fail in the release configuration"
  exit 1
fi
client=$(find "$build_dir/apps" -type f -name tavoril_client -perm -u+x | head -n 1)
[[ -n $client ]] || { echo "no tavoril_client in $build_dir"; exit 1; }
status=0
for symbol in 'DevConsole' 'UITest::' 'SimulateManager' 'ReqSendCommand' 'ReqLogin_ToLoginServer' \
  'OnClickTestTutorial'; do
  if nm -C "$client" | grep -F -- "$symbol" | head -n 3 | grep .; then
    echo "developer symbol in the release client: $symbol"
    status=1
  fi
done
if strings "$client" | grep -qx -- '9862'; then
  echo "the development password's default is in the release client"
  status=1
fi
exit $status
