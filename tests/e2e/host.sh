#!/usr/bin/env bash
# The show run by a screen-saver daemon: "-window-id" of a window the daemon lends (800 x 600
# here, on a larger screen) gets the first picture fitted to that window's size; input to it
# does not end the show; SIGTERM ends it at once with its temporary files gone; so does the
# lent window's destruction. A lent or preview window that does not exist ends the program at
# once with a message; a signalled preview leaves no bitmap behind.
# e2e_spawn assigns the variable it is named; the checks are called through e2e_wait_until.
# shellcheck source=tests/e2e/lib.sh disable=SC2154,SC2317
source "$(dirname "$0")/lib.sh"
e2e_begin
command -v sox >/dev/null || e2e_fail "sox is missing (scripts/install-deps installs it)"
# 4:1 on a 4:3 window: fitted to the window it is 800 x 200 at 0,200; fitted to the 1024 x 768
# screen it would be 1024 x 256 and reach below row 400 of the window.
e2e_solid "$E2E_WORK/picture.bmp" 400x100 FF0000
sox -n -r 44100 -c 2 -b 16 "$E2E_WORK/tone.wav" synth 5 sine 440 || e2e_fail "sox could not make a tone"
e2e_pack "$E2E_WORK/show" --title "E2E Host" --resize fit --effects none --colors 0000FF,0000FF \
  --melody "$E2E_WORK/tone.wav" "$E2E_WORK/picture.bmp"
e2e_start_x 1024 768

# A lent window of 800 x 600 at 20,30; it lives as long as its standard input stays open.
start_host() {
  coproc HOST { exec "$E2E_TOOLS/host_window" 800x600 2>"$E2E_WORK/host.log"; }
  E2E_PIDS+=("$HOST_PID")
  host_pid=$HOST_PID
  read -r -t 10 -u "${HOST[0]}" host || e2e_fail "the host window did not appear: $(cat "$E2E_WORK/host.log")"
  [[ $host =~ ^[0-9]+$ ]] || e2e_fail "the host window's id is not a number: $host"
}
at() { printf '%s,%s\n' "$((20 + $1))" "$((30 + $2))"; }
picture=("$(at 400 300)" "$(at 0 200)" "$(at 799 399)" "$(at 400 200)")
band=("$(at 400 199)" "$(at 0 0)" "$(at 799 400)" "$(at 400 599)")
temp_files() { find "$XDG_RUNTIME_DIR" "$TMPDIR" -type f 2>/dev/null; }
some_temp_file() { [[ -n $(temp_files) ]]; }

start_host
hex_host=$(printf '0x%x' "$host")
started=$(e2e_now_us)
e2e_spawn saver saver "$E2E_WORK/show" -window-id "$hex_host"
e2e_wait_until 10 "the first picture never filled the lent window fitted to its size" \
  e2e_screen_is first FF0000 "${picture[@]}"
e2e_log "first picture seen $((($(e2e_now_us) - started) / 1000)) ms after the start"
e2e_screen_is background 0000FF "${band[@]}" || e2e_fail "the bands beside the fitted picture are not the background"
e2e_screen_is outside 000000 1000,700 10,10 || e2e_fail "the show reaches beyond the lent window"

# The daemon owns input: keys, clicks and moves over the window leave the show running.
xdotool mousemove "$((20 + 400))" "$((30 + 300))"
xdotool key a key Escape click 1
xdotool mousemove "$((20 + 600))" "$((30 + 500))"
e2e_stays_alive "$saver" 700 "input to the lent window ended the show"

e2e_wait_until 5 "the melody was never copied out of the show" some_temp_file
stop_started=$(e2e_now_us)
kill -TERM "$saver"
while e2e_alive "$saver" && (($(e2e_now_us) - stop_started < 2000000)); do sleep 0.01; done
stop_ms=$((($(e2e_now_us) - stop_started) / 1000))
e2e_log "SIGTERM ended the show in $stop_ms ms"
e2e_wait_exit "$saver" 1 "SIGTERM did not end the show"
((stop_ms <= 200)) || e2e_fail "SIGTERM took $stop_ms ms to end the show"
[[ -z $(temp_files) ]] || e2e_fail "temporary files were left after SIGTERM: $(temp_files)"

# The daemon takes its window away: the show ends, its files with it.
e2e_spawn saver saver-destroyed "$E2E_WORK/show" -window-id "$host"
e2e_wait_until 10 "the first picture never came in the second run" e2e_screen_is second FF0000 "${picture[0]}"
host_input=${HOST[1]}
exec {host_input}>&-
e2e_wait_exit "$saver" 2 "the show did not end within 2 s of its lent window's end"
wait "$host_pid" || e2e_fail "the host window helper failed: $(cat "$E2E_WORK/host.log")"
e2e_forget "$host_pid"
[[ -z $(temp_files) ]] || e2e_fail "temporary files were left after the lent window went: $(temp_files)"

# Windows that do not exist: the program ends at once and says why.
for args in "-window-id $host" "/p $host"; do
  # shellcheck disable=SC2086
  if timeout 5 "$E2E_BIN/slidesaver" $args 2>"$E2E_WORK/missing.log"; then
    e2e_fail "\"$args\" for a window that is gone succeeded"
  fi
  grep -q "no window" "$E2E_WORK/missing.log" || e2e_fail "\"$args\" said nothing: $(cat "$E2E_WORK/missing.log")"
done

# The daemon's usual command line: "-root" with the window lent in the environment; SIGINT.
start_host
hex_host=$(printf '0x%x' "$host")
XSCREENSAVER_WINDOW=$hex_host e2e_spawn saver lent "$E2E_WORK/show" -root
e2e_wait_until 10 "-root did not show in the window lent by XSCREENSAVER_WINDOW" \
  e2e_screen_is lent FF0000 "${picture[@]}"
kill -INT "$saver"
e2e_wait_exit "$saver" 1 "SIGINT did not end the show"
[[ -z $(temp_files) ]] || e2e_fail "temporary files were left after SIGINT: $(temp_files)"

# The daemon's test mode: a window of its own, which input does not end either; SIGHUP.
e2e_spawn saver own "$E2E_WORK/show" -window
own_window() { xdotool search --name "E2E Host" >/dev/null; }
e2e_wait_until 10 "-window opened no window of its own" own_window
e2e_wait_until 10 "-window showed no picture" e2e_screen_is own FF0000 512,384
xdotool key a
e2e_stays_alive "$saver" 500 "a key ended the show in its own window"
kill -HUP "$saver"
e2e_wait_exit "$saver" 1 "SIGHUP did not end the show"

e2e_spawn saver preview "$E2E_WORK/show" /p "$host"
e2e_wait_until 10 "the preview never copied out its bitmap" some_temp_file
e2e_wait_until 10 "the preview never showed" e2e_screen_is preview FF0000 "$(at 76 56)"
kill -TERM "$saver"
e2e_wait_exit "$saver" 1 "SIGTERM did not end the preview"
[[ -z $(temp_files) ]] || e2e_fail "the preview left its files after SIGTERM: $(temp_files)"
e2e_pass
