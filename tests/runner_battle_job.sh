#!/usr/bin/env bash
# A battle job of the runner as scripts/run runs it: the loopback HTTP host and the game server
# (playing the job's script) on free ports, the client signing in and playing the job on the
# virtual clock. Prints the client's lines and status, then the game server's lines and status,
# with the hosts' free ports written as PORT.
# Arguments: client, HTTP host, game server, the patch folder served, the sample, the job, the
# seed, any further client options (a shorter --seconds), then "--data DIR" (the data folder,
# emptied first).
set -uo pipefail
client=$1 http_host=$2 game_server=$3 patch=$4 sample=$5 job=$6 seed=$7
shift 7
extra=()
while [[ $# -gt 0 && "$1" != --data ]]; do
  extra+=("$1")
  shift
done
data=$2
source "$(dirname "$0")/loopback_hosts.sh"
start_loopback_hosts "$http_host" "$patch" "$game_server" --job "$job"
rm -rf "$data"
"$client" --data "$data" --sample "$sample" --directory "$address" \
  --server "127.0.0.1:$port" --seconds 900 --job "$job" --seed "$seed" \
  --tap Login/LoginCanvas/CommonPopup/Window/btn_1_ok --tap Login/LoginCanvas/TouchStart \
  --tap Login/LoginCanvas/SocialLogin/Guest --tap Login/LoginCanvas/GuestLoginNotice/Ok "${extra[@]}" \
  >"$tmp/client" 2>&1
status=$?
sed -E 's/127\.0\.0\.1:[0-9]+/127.0.0.1:PORT/g' "$tmp/client"
echo "exit status $status"
wait "$game_pid"
game_status=$?
cat "$tmp/game_log"
echo "game server exit status $game_status"
