#!/usr/bin/env bash
# The preview: the show's preview bitmap in a 152 x 112 child at the top left of the window the
# host lends, and the end of the program when the host destroys that window.
# e2e_spawn assigns the variable it is named; the checks are called through e2e_wait_until.
# shellcheck source=tests/e2e/lib.sh disable=SC2154,SC2317
source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_solid "$E2E_WORK/picture.bmp" 64x48 FF0000
e2e_solid "$E2E_WORK/preview.bmp" 152x112 00C0FF
e2e_pack "$E2E_WORK/show" --title "E2E Preview" --preview "$E2E_WORK/preview.bmp" "$E2E_WORK/picture.bmp"
e2e_start_x 640 480

# The host window; it lives as long as its standard input stays open.
coproc HOST { exec "$E2E_TOOLS/host_window" 2>"$E2E_WORK/host.log"; }
E2E_PIDS+=("$HOST_PID")
host_pid=$HOST_PID
read -r -t 10 -u "${HOST[0]}" host || e2e_fail "the host window did not appear: $(cat "$E2E_WORK/host.log")"
[[ $host =~ ^[0-9]+$ ]] || e2e_fail "the host window's id is not a number: $host"
geometry=$(xwininfo -id "$host")
left=$(awk '/Absolute upper-left X/ { print $NF }' <<<"$geometry")
top=$(awk '/Absolute upper-left Y/ { print $NF }' <<<"$geometry")

e2e_spawn saver saver "$E2E_WORK/show" /p "$host"

children() { xwininfo -tree -id "$host" | grep -E '^ +[0-9]+ child(ren)?:' -A 20; }
one_child() { [[ $(children | head -n 1) =~ ^\ +1\ child: ]]; }
e2e_wait_until 10 "the preview never became a child of the host window" one_child
tree=$(children)
grep -q ' 152x112+0+0 ' <<<"$tree" || e2e_fail "the preview is not 152x112 at 0,0 of the host: $tree"

# Inside the child (its corners and centre) the preview bitmap; beside it the host's own grey.
inside=("$((left + 0)),$((top + 0))" "$((left + 151)),$((top + 111))" "$((left + 76)),$((top + 56))")
beside=("$((left + 152)),$((top + 56))" "$((left + 76)),$((top + 112))" "$((left + 300)),$((top + 200))")
e2e_wait_until 10 "the preview bitmap is not shown in the child" e2e_screen_is preview 00C0FF "${inside[@]}"
e2e_screen_is host 808080 "${beside[@]}" || e2e_fail "the preview covers more than its 152 x 112 pixels"

# The host takes its window away.
host_input=${HOST[1]}
exec {host_input}>&-
host_gone() { ! xwininfo -id "$host" >/dev/null 2>&1; }
e2e_wait_until 2 "the host window did not go" host_gone
e2e_wait_exit "$saver" 2 "the preview did not end within 2 s of its host window's end"
wait "$host_pid" || e2e_fail "the host window helper failed: $(cat "$E2E_WORK/host.log")"
e2e_forget "$host_pid"
e2e_pass
