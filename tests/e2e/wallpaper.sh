#!/usr/bin/env bash
# F2 without a desktop: the picture on screen becomes the wallpaper file, the desktop settings
# name it, and the X root window keeps it as its background after the show has ended
# (_XROOTPMAP_ID names the pixmap the root shows). Then the desktops of XDG_CURRENT_DESKTOP: KDE
# with no Plasma shell falls back to the root window; KDE with a (fake) shell on the session bus,
# and GNOME with its settings in a keyfile, are told instead.
# e2e_spawn assigns the variable it is named; the checks are called through e2e_wait_until.
# shellcheck source=tests/e2e/lib.sh disable=SC2154,SC2317
source "$(dirname "$0")/lib.sh"
e2e_begin
# Red on the left, blue on the right: a picture turned or mirrored on the way shows.
convert -size 32x32 xc:#FF0000 -size 32x32 xc:#0000FF +append "BMP3:$E2E_WORK/halves.bmp"
e2e_pack "$E2E_WORK/show" --title "Wallpaper Show" --resize stretch --effects none --seconds 60 \
  "$E2E_WORK/halves.bmp"
e2e_start_x 640 480

[[ -z "$("$E2E_TOOLS/root_pixmap")" ]] || e2e_fail "the root window had a wallpaper before the test"

e2e_spawn saver saver "$E2E_WORK/show" /s
e2e_wait_until 10 "the picture never came" e2e_screen_is shown FF0000 100,240
xdotool keydown F2
wallpaper="$XDG_DATA_HOME/slidesaver/Screen Saver Wallpaper.bmp"
e2e_wait_until 2 "no wallpaper file after F2" test -s "$wallpaper"
e2e_alive "$saver" || e2e_fail "the show ended on the key-down of F2"
xdotool keyup F2
e2e_wait_exit "$saver" 2 "the release of F2 did not end the show"

cmp -s "$wallpaper" "$E2E_WORK/halves.bmp" || e2e_fail "the BMP picture was not copied unchanged"
hex() { printf '%s' "$1" | od -An -tx1 | tr -d ' \n'; }
"$E2E_TOOLS/registry_dump" 'Control Panel\Desktop' Wallpaper TileWallpaper WallpaperStyle \
  WallpaperOriginX WallpaperOriginY >"$E2E_WORK/values.txt"
diff -u - "$E2E_WORK/values.txt" <<VALUES || e2e_fail "the desktop settings are not as expected"
Wallpaper=string:$(hex "$wallpaper")
TileWallpaper=string:$(hex 0)
WallpaperStyle=string:$(hex 2)
WallpaperOriginX=string:$(hex 0)
WallpaperOriginY=string:$(hex 0)
VALUES

pixmap=$("$E2E_TOOLS/root_pixmap") || e2e_fail "_XROOTPMAP_ID names no pixmap after the show ended"
[[ "$(xprop -root ESETROOT_PMAP_ID | sed -n 's/.*# \(0x[0-9a-f]*\)$/\1/p')" == "$pixmap" ]] ||
  e2e_fail "ESETROOT_PMAP_ID does not name the same pixmap"
# The pixmap is the picture stretched over the screen: red on the left, blue on the right.
# (Stretching smooths the seam between the halves.)
pixels=$("$E2E_TOOLS/root_pixmap" "$pixmap" 0,0 300,479 340,0 639,479 | tr '\n' ' ')
[[ $pixels == "FF0000 FF0000 0000FF 0000FF " ]] || e2e_fail "the pixmap does not hold the picture: $pixels"
# The show has ended: the screen is the root window's background.
e2e_wait_until 2 "the root window does not show the picture" \
  e2e_screen_is root-left FF0000 5,5 100,240 300,470
e2e_screen_is root-right 0000FF 340,5 540,240 635,475 || e2e_fail "the right half is not blue"

# Runs the green show once and presses F2: f2_run LABEL [VARIABLE=VALUE...]
e2e_solid "$E2E_WORK/green.bmp" 64x32 00FF00
# Its grey background tells the show from a green wallpaper left on the root window.
e2e_pack "$E2E_WORK/show2" --title "Wallpaper Show" --resize none --effects none --seconds 60 \
  --colors 404040,404040 "$E2E_WORK/green.bmp"
f2_run() {
  local label=$1
  shift
  e2e_spawn saver "$label" env "$@" "$E2E_WORK/show2" /s
  e2e_wait_until 10 "the show never came ($label)" e2e_screen_is "$label" 404040 5,5 635,475
  e2e_screen_is "$label" 00FF00 320,240 || e2e_fail "the green picture is not on screen ($label)"
  xdotool key F2
  e2e_wait_exit "$saver" 2 "F2 did not end the show ($label)"
}

# A second run, on KDE without its shell: the root window again; the first pixmap is freed.
f2_run kde-without-shell XDG_CURRENT_DESKTOP=KDE
second=$("$E2E_TOOLS/root_pixmap") || e2e_fail "no pixmap after the second run"
[[ $second != "$pixmap" ]] || e2e_fail "the second run did not make a new pixmap"
! "$E2E_TOOLS/root_pixmap" "$pixmap" exists || e2e_fail "the first run's pixmap was not freed"
# "No resize": the picture centred at its own size on black.
pixels=$("$E2E_TOOLS/root_pixmap" "$second" 320,240 288,224 351,255 287,240 352,240 0,0 | tr '\n' ' ')
[[ $pixels == "00FF00 00FF00 00FF00 000000 000000 000000 " ]] ||
  e2e_fail "the second pixmap is not the picture centred: $pixels"
cmp -s "$wallpaper" "$E2E_WORK/green.bmp" || e2e_fail "the second run did not replace the wallpaper file"

# KDE with a Plasma shell on a private session bus: the shell is told, the root is left alone.
bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || e2e_fail "no session bus"
E2E_PIDS+=("$(sed -n 2p <<<"$bus")")
address=$(sed -n 1p <<<"$bus")
DBUS_SESSION_BUS_ADDRESS=$address e2e_spawn shell fake-shell "$E2E_BIN/fake_desktop_service" "$E2E_WORK/shell.log"
e2e_wait_until 5 "the fake desktop services did not start" grep -qx ready "$E2E_WORK/shell.log"
f2_run kde XDG_CURRENT_DESKTOP=KDE DBUS_SESSION_BUS_ADDRESS="$address"
grep -qF "d.writeConfig(\"Image\", \"file://$XDG_DATA_HOME/slidesaver/Screen%20Saver%20Wallpaper.bmp\")" \
  "$E2E_WORK/shell.log" || e2e_fail "the Plasma shell was not given the wallpaper: $(cat "$E2E_WORK/shell.log")"
grep -qF 'd.writeConfig("FillMode", 6)' "$E2E_WORK/shell.log" || e2e_fail "the Plasma shell was not told to centre it"
[[ "$("$E2E_TOOLS/root_pixmap")" == "$second" ]] || e2e_fail "the root window changed although Plasma took the wallpaper"

# GNOME: its settings (a keyfile here) hold the picture; read back with GNOME's own tool.
f2_run gnome XDG_CURRENT_DESKTOP=ubuntu:GNOME GSETTINGS_BACKEND=keyfile
uri=$(GSETTINGS_BACKEND=keyfile gsettings get org.gnome.desktop.background picture-uri)
[[ $uri == "'file://$XDG_DATA_HOME/slidesaver/Screen%20Saver%20Wallpaper.bmp'" ]] ||
  e2e_fail "GNOME's picture-uri is $uri"
[[ "$(GSETTINGS_BACKEND=keyfile gsettings get org.gnome.desktop.background picture-options)" == "'centered'" ]] ||
  e2e_fail "GNOME was not told to centre the picture"
e2e_pass
