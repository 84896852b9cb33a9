#!/usr/bin/env bash
# The real password modules: "/a 0" with typed input sets a password; the full-screen show then
# asks for it on a key, keeps running and covered after a wrong one (and after Cancel), and ends
# and opens its exit address after the right one.
# e2e_spawn assigns the variable it is named; the checks are called through e2e_wait_until.
# shellcheck source=tests/e2e/lib.sh disable=SC2154,SC2317
source "$(dirname "$0")/lib.sh"
e2e_begin
: "${E2E_REAL_MODULES:?the folder of the password modules}"
# A show file copied anywhere finds the modules where they are installed; here, in the build.
export SLIDESAVER_MODULE_DIR="$E2E_REAL_MODULES"
e2e_pack_colour_show "$E2E_WORK/show"
e2e_start_x 640 480

window_named() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
no_window_named() { ! window_named "$1"; }

# The change: no password yet, so the new one twice.
e2e_spawn change change "$E2E_WORK/show" /a 0
e2e_wait_until 10 "the change dialog did not appear" window_named "Change Password"
xdotool type --delay 30 'open sesame'
xdotool key Tab
xdotool type --delay 30 'open sesame'
xdotool key Return
e2e_wait_exit "$change" 5 "the password change did not end the program"
password_file="$XDG_CONFIG_HOME/slidesaver/password"
[[ -f "$password_file" ]] || e2e_fail "no password was stored"
[[ "$(stat -c %a "$password_file")" == 600 ]] || e2e_fail "the password file is not private"
grep -q '^\$argon2id\$' "$password_file" || e2e_fail "the password file holds no Argon2id hash"
! grep -q sesame "$password_file" || e2e_fail "the password itself was stored"
[[ "$("$E2E_TOOLS/registry_dump" 'Control Panel\Desktop' ScreenSaveUsePassword)" == \
  "ScreenSaveUsePassword=integer:1" ]] || e2e_fail "ScreenSaveUsePassword was not set to 1"

# Over a host's window: the dialog is its transient; cancelling changes nothing.
cp "$password_file" "$E2E_WORK/password.before"
coproc HOST { exec "$E2E_TOOLS/host_window" 2>"$E2E_WORK/host.log"; }
E2E_PIDS+=("$HOST_PID")
read -r -t 10 -u "${HOST[0]}" host || e2e_fail "the host window did not appear: $(cat "$E2E_WORK/host.log")"
e2e_spawn change change-over-host "$E2E_WORK/show" /a "$host"
e2e_wait_until 10 "the change dialog did not appear over the host" window_named "Change Password"
dialog=$(xdotool search --onlyvisible --name '^Change Password$' | head -n 1)
transient=$(xprop -id "$dialog" WM_TRANSIENT_FOR | sed -n 's/.*# \(0x[0-9a-f]*\)$/\1/p')
((transient == host)) || e2e_fail "the dialog is not transient for the host window $host (it names '$transient')"
xdotool key Escape
e2e_wait_exit "$change" 5 "cancelling the change did not end the program"
cmp -s "$password_file" "$E2E_WORK/password.before" || e2e_fail "a cancelled change changed the password"

# The check.
centre_is_show() {
  local now
  e2e_shot "$E2E_WORK/corner.png" || return 1
  now=$(e2e_pixels "$E2E_WORK/corner.png" 5,5) || return 1
  [[ $now =~ ^(FF0000|00FF00|0000FF)$ ]]
}
e2e_spawn saver saver "$E2E_WORK/show" /s
e2e_wait_until 10 "the first picture (red) never came" e2e_screen_is first FF0000 320,240
start=$(e2e_now_us)
xdotool key a
e2e_wait_until 2 "no password dialog after a key" window_named "Screen Saver"
e2e_log "the password dialog appeared $((($(e2e_now_us) - start) / 1000)) ms after the key (polled every 100 ms)"
xdotool type --delay 30 'open says me'
xdotool key Return
sleep 0.5
e2e_alive "$saver" || e2e_fail "the show ended on a wrong password"
window_named "Screen Saver" || e2e_fail "the dialog went away after a wrong password"
centre_is_show || e2e_fail "the show no longer covers the screen behind the dialog"
xdotool key Escape
e2e_wait_until 2 "Cancel did not close the dialog" no_window_named "Screen Saver"
sleep 0.5
e2e_alive "$saver" || e2e_fail "the show ended on Cancel"
centre_is_show || e2e_fail "the show no longer covers the screen after Cancel"
[[ ! -s "$E2E_OPENED" ]] || e2e_fail "the exit address was opened although the show goes on"

# The wrong try makes the next one wait a second.
sleep 1
xdotool key a
e2e_wait_until 2 "no password dialog after the second key" window_named "Screen Saver"
xdotool type --delay 30 'open sesame'
xdotool key Return
e2e_wait_exit "$saver" 5 "the show did not end after the right password"
e2e_wait_until 2 "the exit address did not reach the desktop's handler" \
  grep -qxF https://example.org/bye "$E2E_OPENED"
e2e_pass
