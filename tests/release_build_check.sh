#!/usr/bin/env bash
# Builds the client as a release (no development option) in its own folder, reused between runs,
# and fails when a developer tool or the development password's default is in the binary.
set -euo pipefail
source_dir=$1
build_dir=$2
compiler=$3
jobs=${TAVORIL_JOBS:-$(nproc)}
cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVORIL_DEVELOPMENT=OFF \
  -DTAVORIL_SANITIZE=OFF -DTAVORIL_TESTS=OFF -DCMAKE_CXX_COMPILER="$compiler" >/dev/null
cmake --build "$build_dir" -j "$jobs" --target tavoril_client >/dev/null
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
