#!/usr/bin/env bash
# Videos and melodies in the full-screen show. A show [red, video, blue]: the video's test
# pattern appears inside the rectangle it is fitted to, the blue picture follows its end, and
# ending the show during the video leaves no temporary file. A show of three melodies (three
# tones) recorded through a raw file sink: the tones come in the packed order, once each.
# e2e_spawn assigns the variable it is named; the checks are called through e2e_wait_until.
# shellcheck source=tests/e2e/lib.sh disable=SC2154,SC2317
source "$(dirname "$0")/lib.sh"
e2e_begin
for tool in sox gst-launch-1.0; do
  command -v "$tool" >/dev/null || e2e_fail "$tool is missing (scripts/install-deps installs it)"
done

# --- A video between two pictures -------------------------------------------------------------
# 320x120 on a 640x480 screen, fitted: the full width, 240 rows high, from row 120.
gst-launch-1.0 -q videotestsrc num-buffers=50 ! video/x-raw,width=320,height=120,framerate=25/1 ! \
  jpegenc ! avimux ! filesink location="$E2E_WORK/bars.avi" || e2e_fail "gst-launch-1.0 could not make the video"
e2e_solid "$E2E_WORK/red.bmp" 64x48 FF0000
e2e_solid "$E2E_WORK/blue.bmp" 64x48 0000FF
e2e_pack "$E2E_WORK/video-show" --title "E2E Video" --resize fit --effects none --seconds 1 \
  --order sequential --colors 000000,000000 --no-loop \
  "$E2E_WORK/red.bmp" "$E2E_WORK/bars.avi" "$E2E_WORK/blue.bmp"
e2e_start_x 640 480

# True when the pixel's colour is within 48 of RRGGBB on every channel.
near() {
  local got=$1 want=$2 i
  for i in 0 2 4; do
    local a=$((16#${got:i:2})) b=$((16#${want:i:2}))
    (((a - b) * (a - b) <= 48 * 48)) || return 1
  done
}

# The bars of the test pattern (light grey, yellow, cyan, green, magenta, red, blue), each a
# seventh of the width, in the upper two thirds of the picture; black above and below it.
video_on_screen() {
  e2e_shot "$E2E_WORK/video.png" || return 1
  local px
  mapfile -t px < <(e2e_pixels "$E2E_WORK/video.png" 45,200 136,200 228,200 320,200 411,200 502,200 594,200 320,60 320,420)
  near "${px[0]}" BFBFBF && near "${px[1]}" BFBF00 && near "${px[2]}" 00BFBF && near "${px[3]}" 00BF00 &&
    near "${px[4]}" BF00BF && near "${px[5]}" BF0000 && near "${px[6]}" 0000BF &&
    near "${px[7]}" 000000 && near "${px[8]}" 000000
}

e2e_spawn saver saver-video "$E2E_WORK/video-show" /s
e2e_wait_until 10 "the first picture (red) never came" e2e_screen_is red FF0000 320,240
e2e_wait_until 4 "the video's test pattern never filled its fitted rectangle (see video.png)" video_on_screen
e2e_wait_until 5 "the blue picture did not follow the end of the video" e2e_screen_is blue 0000FF 320,240 0,0 639,479
e2e_alive "$saver" || e2e_fail "the show ended by itself"
xdotool key a
e2e_wait_exit "$saver" 2 "the show did not end within 2 s of a key press"

# Ending the show while the video plays leaves nothing behind.
e2e_spawn saver saver-video-end "$E2E_WORK/video-show" /s
e2e_wait_until 10 "the video never came in the second run" video_on_screen
xdotool key a
e2e_wait_exit "$saver" 2 "the show did not end within 2 s of a key press during the video"
left=$(find "$XDG_RUNTIME_DIR" "$TMPDIR" -type f 2>/dev/null)
[[ -z "$left" ]] || e2e_fail "temporary files were left: $left"

# --- Three melodies in order ------------------------------------------------------------------
rate=8000
for f in 300 600 1200; do
  sox -n -r 44100 -c 2 -b 16 "$E2E_WORK/tone-$f.wav" synth 0.4 sine "$f" || e2e_fail "sox could not make a tone"
done
e2e_pack "$E2E_WORK/melody-show" --title "E2E Melodies" --resize fit --effects none --seconds 1 \
  --no-loop --melody "$E2E_WORK/tone-300.wav" --melody "$E2E_WORK/tone-1200.wav" \
  --melody "$E2E_WORK/tone-600.wav" "$E2E_WORK/red.bmp"
record="$E2E_WORK/melodies.raw"
export SLIDESAVER_AUDIO_SINK="audioconvert ! audioresample ! audio/x-raw,format=S16LE,channels=1,rate=$rate ! filesink location=$record append=true"
e2e_spawn saver saver-melodies "$E2E_WORK/melody-show" /s
unset SLIDESAVER_AUDIO_SINK
tone_bytes=$((rate * 2 * 4 / 10))
recorded() { [[ -f "$record" ]] && (($(stat -c %s "$record") >= 3 * tone_bytes)); }
e2e_wait_until 10 "the three melodies were not recorded" recorded
sleep 0.5
size=$(stat -c %s "$record")
(( size < 3 * tone_bytes + tone_bytes / 4 )) || e2e_fail "more than three melodies were recorded ($size bytes)"
# The rough frequency of each tone's middle part, in the recorded order.
heard=()
for i in 0 1 2; do
  freq=$(sox -t raw -r "$rate" -e signed -b 16 -c 1 "$record" -n trim "$(awk -v i="$i" 'BEGIN { print i * 0.4 + 0.1 }')" 0.2 stat 2>&1 |
    awk '/Rough +frequency/ { print $3 }')
  heard+=("$freq")
done
e2e_log "heard ${heard[*]} Hz"
expect=(300 1200 600)
for i in 0 1 2; do
  awk -v got="${heard[i]}" -v want="${expect[i]}" 'BEGIN { exit !(got > want * 0.9 && got < want * 1.1) }' ||
    e2e_fail "melody $((i + 1)) sounded at ${heard[i]} Hz, not ${expect[i]} Hz (heard: ${heard[*]})"
done
xdotool key a
e2e_wait_exit "$saver" 2 "the melody show did not end within 2 s of a key press"
left=$(find "$XDG_RUNTIME_DIR" "$TMPDIR" -type f 2>/dev/null)
[[ -z "$left" ]] || e2e_fail "temporary files were left: $left"
e2e_pass
