#!/usr/bin/env bash
# The full-screen show: three solid pictures, one second each, stretched over the whole screen
# in their order; a key, or moving the mouse more than 5 pixels, ends the program and its exit
# address goes to the desktop's handler.
# e2e_spawn assigns the variable it is named; the checks are called through e2e_wait_until.
# shellcheck source=tests/e2e/lib.sh disable=SC2154,SC2317
source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_pack_colour_show "$E2E_WORK/show"
e2e_start_x 640 480
e2e_spawn saver saver "$E2E_WORK/show" /s

screen=("320,240" "0,0" "639,0" "0,479" "639,479")
e2e_wait_until 10 "the first picture (red) never filled the screen" \
  e2e_screen_is first FF0000 "${screen[@]}"
e2e_wait_until 2.5 "the second picture (green) did not follow about a second after the first" \
  e2e_screen_is second 00FF00 "${screen[@]}"
e2e_wait_until 2.5 "the third picture (blue) did not follow about a second after the second" \
  e2e_screen_is third 0000FF "${screen[@]}"

e2e_alive "$saver" || e2e_fail "the show ended by itself"
xdotool key a
e2e_wait_exit "$saver" 1 "the show did not end within a second of a key press"
e2e_wait_until 2 "the exit address did not reach the desktop's handler" \
  grep -qxF https://example.org/bye "$E2E_OPENED"
[[ $(wc -l <"$E2E_OPENED") -eq 1 ]] || e2e_fail "the handler was called more than once: $(cat "$E2E_OPENED")"

# The mouse: up to 5 pixels away from where the pointer was when the show appeared is allowed,
# in small steps too; the sixth pixel on one axis ends the show.
e2e_spawn saver saver-mouse "$E2E_WORK/show" /s
e2e_wait_until 10 "the first picture (red) never came in the second run" \
  e2e_screen_is first-again FF0000 320,240
xdotool mousemove_relative -- 3 -2
xdotool mousemove_relative -- 2 -3
e2e_stays_alive "$saver" 500 "moving the mouse 5 pixels on each axis ended the show"
xdotool mousemove_relative -- 1 0
e2e_wait_exit "$saver" 1 "the show did not end within a second of the mouse moving 6 pixels"
opened_twice() { (($(wc -l <"$E2E_OPENED") == 2)); }
e2e_wait_until 2 "the exit address did not reach the desktop's handler after the mouse ended the show" \
  opened_twice
e2e_pass
