#!/usr/bin/env bash
# The configuration window: it opens with the stored settings over the show's defaults, and on
# closing (Escape) writes all nine settings under the show's key.
# e2e_spawn assigns the variable it is named; the checks are called through e2e_wait_until.
# shellcheck source=tests/e2e/lib.sh disable=SC2154,SC2317
source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_solid "$E2E_WORK/picture.bmp" 64x48 FF0000
e2e_pack "$E2E_WORK/show" --title "E2E Config" --seconds 4 --order random --resize none \
  --speed 3 --effects 1-3,70 --no-loop --shuffle --desktop-start "$E2E_WORK/picture.bmp"
key='Software\Lumivale\E2E Config'
mkdir -p "$XDG_CONFIG_HOME/slidesaver"
cat >"$XDG_CONFIG_HOME/slidesaver/registry.json" <<'JSON'
{
  "version": 1,
  "keys": {
    "Software\\Lumivale\\E2E Config": {
      "Seconds": { "type": "integer", "value": 7 },
      "Mute": { "type": "integer", "value": 1 }
    }
  }
}
JSON
e2e_start_x 1024 768
e2e_spawn saver saver "$E2E_WORK/show" /c

# The window carries the show's title.
find_window() { window=$(xdotool search --onlyvisible --name '^E2E Config$' 2>/dev/null | head -n 1) && [[ -n $window ]]; }
e2e_wait_until 10 "no window titled with the show's title" find_window
geometry=$(xwininfo -id "$window")
left=$(awk '/Absolute upper-left X/ { print $NF }' <<<"$geometry")
top=$(awk '/Absolute upper-left Y/ { print $NF }' <<<"$geometry")
width=$(awk '/Width:/ { print $NF }' <<<"$geometry")
height=$(awk '/Height:/ { print $NF }' <<<"$geometry")
# Placed at the centre of the screen (within a pixel of rounding).
((left * 2 + width - 1024 <= 1 && 1024 - left * 2 - width <= 1)) ||
  e2e_fail "the window is not centred across the screen: $width x $height at $left,$top"
((top * 2 + height - 768 <= 1 && 768 - top * 2 - height <= 1)) ||
  e2e_fail "the window is not centred down the screen: $width x $height at $left,$top"
# The panel's face (the strip between its pages and its buttons), in the style's face colour:
# the panel is drawn, not a black saver window.
face=("$((left + width - 30)),$((top + height / 2))" "$((left + 3)),$((top + 3))")
e2e_wait_until 5 "the panel is not drawn" e2e_screen_is panel EFEFEF "${face[@]}"

# A window manager gives a new dialog the keyboard; there is none here.
xdotool windowfocus --sync "$window"
xdotool key Escape
e2e_wait_exit "$saver" 2 "Escape did not close the configuration window"

names=(Seconds Stretch DisplayOrder DesktopStart Loop Mute ShuffleMelody Effect EffectSpeed)
stored=$("$E2E_TOOLS/registry_dump" "$key" "${names[@]}") ||
  e2e_fail "the settings were not saved: $stored"
# The stored values where there were some, the show's defaults for the rest; the effects are
# one byte per effect number.
expected="Seconds=integer:7
Stretch=integer:0
DisplayOrder=integer:1
DesktopStart=integer:1
Loop=integer:0
Mute=integer:1
ShuffleMelody=integer:1
Effect=string:01020346
EffectSpeed=integer:3"
[[ $stored == "$expected" ]] ||
  e2e_fail "the saved settings differ from what the window showed:$(diff <(echo "$expected") <(echo "$stored") | sed 's/^/ /')"
e2e_pass
