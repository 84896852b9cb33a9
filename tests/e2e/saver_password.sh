#!/usr/bin/env bash
# The full-screen show with a password required: a refused password keeps the show running (the
# pictures go on changing and nothing is opened); an accepted one ends it.
# e2e_spawn assigns the variable it is named; the checks are called through e2e_wait_until.
# shellcheck source=tests/e2e/lib.sh disable=SC2154,SC2317
source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_pack_colour_show "$E2E_WORK/show"
mkdir -p "$XDG_CONFIG_HOME/slidesaver"
cat >"$XDG_CONFIG_HOME/slidesaver/registry.json" <<'JSON'
{
  "version": 1,
  "keys": {
    "Control Panel\\Desktop": { "ScreenSaveUsePassword": { "type": "integer", "value": 1 } }
  }
}
JSON
export SLIDESAVER_MODULE_DIR="$E2E_MODULES" SLIDESAVER_TEST_MODULE_LOG="$E2E_WORK/module.log"
e2e_start_x 640 480

# The colour at the centre of the screen, RRGGBB.
centre() {
  e2e_shot "$E2E_WORK/centre.png" && e2e_pixels "$E2E_WORK/centre.png" 320,240
}
# True when the centre shows one of the show's pictures other than COLOUR.
changed_from() {
  local now
  now=$(centre) || return 1
  [[ $now != "$1" && $now =~ ^(FF0000|00FF00|0000FF)$ ]]
}
# How often the module was asked to check the password so far.
verify_calls() {
  if [[ -f $SLIDESAVER_TEST_MODULE_LOG ]]; then grep -c '^verify' "$SLIDESAVER_TEST_MODULE_LOG" || true; else echo 0; fi
}

# Refused.
SLIDESAVER_TEST_PASSWORD=0 e2e_spawn saver refused "$E2E_WORK/show" /s
e2e_wait_until 10 "the first picture (red) never came" e2e_screen_is first FF0000 320,240
xdotool key a
asked() { (($(verify_calls) > 0)); }
e2e_wait_until 2 "no password check after a key press" asked
e2e_alive "$saver" || e2e_fail "the show ended although the password was refused"
# The slide timer runs again: two more pictures come.
seen=$(centre)
e2e_wait_until 2.5 "the pictures stopped changing after the refused password" changed_from "$seen"
seen=$(centre)
e2e_wait_until 2.5 "the pictures stopped changing after the refused password" changed_from "$seen"
e2e_alive "$saver" || e2e_fail "the show ended although the password was refused"
[[ ! -s "$E2E_OPENED" ]] || e2e_fail "the exit address was opened although the show goes on"
e2e_stop "$saver"
# The stand-in module answers from its environment, which a running process keeps: the accepted
# password is checked in a second run.
calls=$(verify_calls)

# Accepted.
SLIDESAVER_TEST_PASSWORD=1 e2e_spawn saver accepted "$E2E_WORK/show" /s
e2e_wait_until 10 "the first picture (red) never came in the second run" \
  e2e_screen_is first-again FF0000 320,240
# Only the press: the show must end on it, with one password check.
xdotool keydown a
e2e_wait_exit "$saver" 1 "the show did not end within a second of a key press and an accepted password"
xdotool keyup a
e2e_wait_until 2 "the exit address did not reach the desktop's handler" \
  grep -qxF https://example.org/bye "$E2E_OPENED"
asked=$(($(verify_calls) - calls))
((asked > 0)) || e2e_fail "the show ended without asking the password"
((asked == 1)) || e2e_fail "the password was asked $asked times for one key press (the user would type it again)"
e2e_pass
