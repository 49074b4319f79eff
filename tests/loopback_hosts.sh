# Sourced by the runner checks: starts the loopback HTTP host serving $1 and the game server with
# the further arguments, each on a free port, and waits for the first line of each. Leaves the
# service directory's address in $address, the game server's port in $port, the game server's
# other output in $tmp/game_log, and kills both when the shell exits.
start_loopback_hosts() {
  local http_host=$1 patch=$2 game_server=$3
  shift 3
  tmp=$(mktemp -d)
  "$http_host" "$patch" >"$tmp/http" &
  http_pid=$!
  "$game_server" "$@" >"$tmp/game" 2>"$tmp/game_log" &
  game_pid=$!
  trap 'kill $http_pid $game_pid 2>/dev/null; rm -rf "$tmp"' EXIT
  for _ in $(seq 100); do
    [[ -s "$tmp/http" && -s "$tmp/game" ]] && break
    sleep 0.1
  done
  address=$(head -n 1 "$tmp/http" | cut -d' ' -f2)/tavoril/service_directory.json
  port=$(head -n 1 "$tmp/game" | cut -d' ' -f2)
}
