# Shared by the whole-program scenarios: a private X server, private folders, the processes a
# scenario starts (each ended by its id when the scenario ends), screenshots and pixel reads.
#
# A scenario sources this file, calls e2e_begin, and ends with e2e_pass; any failed check calls
# e2e_fail, which prints the FAIL line and leaves a non-zero exit status. The scenario's folder
# (logs, screenshots) is removed after a pass (unless E2E_KEEP is set) and kept after a failure.
#
# Inputs (from the test runner): E2E_BIN (the folder holding slidesaver and slidesaver-pack),
# E2E_MODULES (the stand-in password modules), E2E_TOOLS (host_window, registry_dump) and
# E2E_WORK_ROOT (where scenario folders go).

set -euo pipefail

E2E_NAME=$(basename "$0" .sh)
E2E_SCRIPTS=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../scripts" && pwd)
E2E_PIDS=()
E2E_PASSED=0
E2E_REPORTED=0

e2e_log() { printf '%s: %s\n' "$E2E_NAME" "$*" >&2; }

e2e_fail() {
  E2E_REPORTED=1
  printf 'FAIL: %s: %s\n' "$E2E_NAME" "$*"
  exit 1
}

e2e_pass() {
  E2E_PASSED=1
  printf 'PASS: %s\n' "$E2E_NAME"
  exit 0
}

# True while the process runs (a child that has ended but was not reaped yet counts as ended).
e2e_alive() {
  local state
  state=$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null) || return 1
  [[ -n "$state" && "$state" != Z && "$state" != X ]]
}

# Ends one process that this scenario started: politely first, then for good.
e2e_end_process() {
  local pid=$1 i
  e2e_alive "$pid" || return 0
  kill -TERM "$pid" 2>/dev/null || return 0
  for ((i = 0; i < 30; i++)); do
    e2e_alive "$pid" || return 0
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
}

# Drops a reaped process from the list that the end of the scenario stops: its id may be reused.
e2e_forget() {
  local i
  for i in "${!E2E_PIDS[@]}"; do [[ ${E2E_PIDS[i]} != "$1" ]] || unset 'E2E_PIDS[i]'; done
  E2E_PIDS=("${E2E_PIDS[@]}")
}

# Ends a process that this scenario started, reaps it and forgets it.
e2e_stop() {
  e2e_end_process "$1"
  wait "$1" 2>/dev/null || true
  e2e_forget "$1"
}

e2e_cleanup() {
  local status=$? i
  trap - EXIT INT TERM
  # Newest first: the programs before the X server they draw on.
  for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do e2e_end_process "${E2E_PIDS[i]}"; done
  for i in "${E2E_PIDS[@]}"; do wait "$i" 2>/dev/null || true; done
  [[ -n "${E2E_WORK:-}" ]] || exit "$status"
  if [[ $E2E_PASSED -eq 1 && $status -eq 0 ]]; then
    if [[ -n "${E2E_KEEP:-}" ]]; then e2e_log "kept: $E2E_WORK"; else rm -rf "$E2E_WORK"; fi
    exit 0
  fi
  [[ $E2E_REPORTED -eq 1 ]] || printf 'FAIL: %s: stopped by an unexpected error (status %s)\n' "$E2E_NAME" "$status"
  e2e_log "logs and screenshots kept in $E2E_WORK"
  [[ $status -ne 0 ]] || status=1
  exit "$status"
}

# Private folders and environment; the scenario's folder is $E2E_WORK.
e2e_begin() {
  : "${E2E_BIN:?the folder of slidesaver and slidesaver-pack}" "${E2E_TOOLS:?the folder of the test helpers}"
  local root=${E2E_WORK_ROOT:-${TMPDIR:-/tmp}}
  mkdir -p "$root"
  E2E_WORK=$(mktemp -d "$root/$E2E_NAME.XXXXXX")
  trap e2e_cleanup EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  mkdir -m 0700 "$E2E_WORK/runtime" "$E2E_WORK/tmp" "$E2E_WORK/home"
  mkdir -p "$E2E_WORK/config" "$E2E_WORK/data" "$E2E_WORK/cache" "$E2E_WORK/path"
  export XDG_RUNTIME_DIR="$E2E_WORK/runtime" TMPDIR="$E2E_WORK/tmp" HOME="$E2E_WORK/home"
  export XDG_CONFIG_HOME="$E2E_WORK/config" XDG_DATA_HOME="$E2E_WORK/data" XDG_CACHE_HOME="$E2E_WORK/cache"
  export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
  # Under the sanitizers the toolkit's own allocations kept until exit would read as leaks and
  # turn every exit status into a failure.
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
  # Nothing of the user's session: no desktop to ask, no session bus, no other display.
  unset DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP \
    DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID WAYLAND_DISPLAY BROWSER \
    DEFAULT_BROWSER DISPLAY XAUTHORITY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS \
    SLIDESAVER_MODULE_DIR SLIDESAVER_TEST_PASSWORD SLIDESAVER_TEST_MODULE_LOG
  # The desktop's handler for web addresses is a script that writes down what it was given.
  E2E_OPENED="$E2E_WORK/opened.log"
  cat >"$E2E_WORK/path/xdg-open" <<OPEN
#!/bin/sh
printf '%s\n' "\$*" >>'$E2E_OPENED'
OPEN
  chmod +x "$E2E_WORK/path/xdg-open"
  export PATH="$E2E_WORK/path:$PATH"
}

# Starts a command in the background, its output in $E2E_WORK/LOGNAME.log, and puts its
# process id into the variable named VAR.
#   e2e_spawn VAR LOGNAME COMMAND...
e2e_spawn() {
  local var=$1 log=$2
  shift 2
  "$@" >"$E2E_WORK/$log.log" 2>&1 </dev/null &
  E2E_PIDS+=("$!")
  printf -v "$var" '%s' "$!"
}

# Microseconds since the epoch, plus an optional number of seconds (fractions allowed).
e2e_now_us() { awk -v now="$EPOCHREALTIME" -v add="${1:-0}" 'BEGIN { printf "%.0f\n", (now + add) * 1e6 }'; }

# Polls COMMAND every 0.1 s until it succeeds; fails the scenario with WHAT after SECONDS.
#   e2e_wait_until SECONDS WHAT COMMAND...
e2e_wait_until() {
  local seconds=$1 what=$2
  shift 2
  local deadline
  deadline=$(e2e_now_us "$seconds")
  while ! "$@"; do
    (($(e2e_now_us) < deadline)) || e2e_fail "$what (waited $seconds s)"
    sleep 0.1
  done
}

# Checks for MS milliseconds that process PID keeps running; fails the scenario with WHAT as soon
# as it has ended.
#   e2e_stays_alive PID MS WHAT
e2e_stays_alive() {
  local pid=$1 what=$3 deadline
  deadline=$(($(e2e_now_us) + $2 * 1000))
  while (($(e2e_now_us) < deadline)); do
    e2e_alive "$pid" || e2e_fail "$what"
    sleep 0.05
  done
  e2e_alive "$pid" || e2e_fail "$what"
}

# A private X server of WIDTHxHEIGHT (24-bit) on a free display, with a cookie of its own; the
# cookie, the display number and the server's log (xvfb.log) are in the scenario's folder.
#   e2e_start_x WIDTH HEIGHT
e2e_start_x() {
  local display
  bash "$E2E_SCRIPTS/xvfb-session" start "$E2E_WORK" "$1x$2" &
  E2E_PIDS+=("$!")
  display=$(bash "$E2E_SCRIPTS/xvfb-session" display "$E2E_WORK" "$!" 2>&1) ||
    e2e_fail "$display (see xvfb.log)"
  export DISPLAY=$display XAUTHORITY="$E2E_WORK/xauthority"
  xdpyinfo >/dev/null 2>&1 || e2e_fail "cannot reach the X server at $DISPLAY"
}

# Saves the whole screen as a PNG.
e2e_shot() { import -window root "$1" 2>>"$E2E_WORK/import.log"; }

# Prints the colours of the given pixels of a picture, as RRGGBB, one per line.
#   e2e_pixels FILE X,Y...
e2e_pixels() {
  local file=$1 format=
  shift
  for p in "$@"; do format+="%[hex:p{$p}]\n"; done
  convert "$file" -format "$format" info:
}

# Screenshot of the whole screen; true when every listed pixel has COLOUR (RRGGBB). The shot is
# kept as $E2E_WORK/LABEL.png.
#   e2e_screen_is LABEL COLOUR X,Y...
e2e_screen_is() {
  local label=$1 colour=$2
  shift 2
  e2e_shot "$E2E_WORK/$label.png" || return 1
  local got
  got=$(e2e_pixels "$E2E_WORK/$label.png" "$@") || return 1
  ! grep -q -v -x -i "$colour" <<<"$got"
}

# Makes a solid picture: e2e_solid FILE WIDTHxHEIGHT RRGGBB (BMP with 24-bit pixels).
e2e_solid() { convert -size "$2" "xc:#$3" "BMP3:$1"; }

# Packs a show: e2e_pack OUT slidesaver-pack-arguments...
e2e_pack() {
  local out=$1
  shift
  "$E2E_BIN/slidesaver-pack" -o "$out" "$@" >"$E2E_WORK/pack.log" 2>&1 ||
    e2e_fail "slidesaver-pack failed: $(cat "$E2E_WORK/pack.log")"
}

# The three-picture show of the full-screen scenarios: red, green and blue, one second each, in
# that order, stretched. The pictures are 2:1 on a 4:3 screen: only stretching fills the corners
# (fitting would leave bands of the background above and below).
e2e_pack_colour_show() {
  local out=$1 colour
  shift
  for colour in FF0000 00FF00 0000FF; do e2e_solid "$E2E_WORK/$colour.bmp" 64x32 "$colour"; done
  e2e_pack "$out" --title "E2E Show" --resize stretch --effects none --seconds 1 \
    --order sequential --exit-link https://example.org/bye "$@" \
    "$E2E_WORK/FF0000.bmp" "$E2E_WORK/00FF00.bmp" "$E2E_WORK/0000FF.bmp"
}

# Waits until process PID has ended (within SECONDS), reaps it and checks its exit status is 0.
#   e2e_wait_exit PID SECONDS WHAT
e2e_wait_exit() {
  local pid=$1 status=0
  e2e_wait_until "$2" "$3" e2e_ended "$pid"
  wait "$pid" || status=$?
  e2e_forget "$pid"
  [[ $status -eq 0 ]] || e2e_fail "the program ended with status $status"
}

e2e_ended() { ! e2e_alive "$1"; }
