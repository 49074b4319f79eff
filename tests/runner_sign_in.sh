#!/usr/bin/env bash
# The runner's main job as scripts/run runs it: the loopback HTTP host and game server on free
# ports, the client through the patch and a guest sign-in to the lobby, in a fresh data folder.
# Prints the client's lines and its status for the test's patterns.
# Arguments: data folder, client, HTTP host, game server, the patch folder served, the sample.
set -uo pipefail
data=$1 client=$2 http_host=$3 game_server=$4 patch=$5 sample=$6
source "$(dirname "$0")/loopback_hosts.sh"
start_loopback_hosts "$http_host" "$patch" "$game_server"
rm -rf "$data"
"$client" --data "$data" --sample "$sample" --directory "$address" \
  --server "127.0.0.1:$port" --seconds 60 --until-scene LobbyScene --linger 2 \
  --tap Login/LoginCanvas/CommonPopup/Window/btn_1_ok --tap Login/LoginCanvas/TouchStart \
  --tap Login/LoginCanvas/SocialLogin/Guest --tap Login/LoginCanvas/GuestLoginNotice/Ok 2>&1
echo "exit status $?"
