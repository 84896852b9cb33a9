#!/usr/bin/env bash
# The installed programs: `cmake --install` into a private root, then the installed
# slidesaver-pack makes a show from the installed (stripped) saver, the show's configuration
# opens and saves its settings, the installed saver finds its password modules in its own
# prefix, and a saver without a show says so on standard error as well as in its box.
# e2e_spawn assigns the variable it is named; the checks are called through e2e_wait_until.
# shellcheck source=tests/e2e/lib.sh disable=SC2154,SC2317
source "$(dirname "$0")/lib.sh"
: "${E2E_BUILD:?the build folder to install from}" "${E2E_CMAKE:?the cmake program}"
e2e_begin
root="$E2E_WORK/root"
DESTDIR="$root" "$E2E_CMAKE" --install "$E2E_BUILD" --prefix /usr >"$E2E_WORK/install.log" 2>&1 ||
  e2e_fail "cmake --install failed: $(tail -5 "$E2E_WORK/install.log")"
bin="$root/usr/bin"
for f in bin/slidesaver bin/slidesaver-pack share/man/man1/slidesaver.1 share/man/man1/slidesaver-pack.1 \
  share/applications/slidesaver.desktop share/slidesaver/slidesaver-show.xml \
  share/doc/slidesaver/LICENSE share/doc/slidesaver/README.md; do
  [[ -f "$root/usr/$f" ]] || e2e_fail "not installed: /usr/$f"
done
# Whatever password modules the build made are installed beside bin/.
for module in "$E2E_BUILD"/lib/slidesaver/*; do
  [[ -e $module ]] || continue
  [[ -f "$root/usr/lib/slidesaver/$(basename "$module")" ]] || e2e_fail "module not installed: $(basename "$module")"
done

# Both answer --version without a display.
[[ $("$bin/slidesaver-pack" --version) == "slidesaver-pack "* ]] || e2e_fail "slidesaver-pack --version"
[[ $("$bin/slidesaver" --version) == "slidesaver "* ]] || e2e_fail "slidesaver --version"

# A show made by the installed command carries the installed, stripped saver.
e2e_solid "$E2E_WORK/picture.bmp" 64x48 FF0000
"$bin/slidesaver-pack" -o "$E2E_WORK/show" --title "E2E Installed" --seconds 9 \
  "$E2E_WORK/picture.bmp" >"$E2E_WORK/pack.log" 2>&1 || e2e_fail "packing failed: $(cat "$E2E_WORK/pack.log")"
cmp -s -n "$(stat -c %s "$bin/slidesaver")" "$bin/slidesaver" "$E2E_WORK/show" ||
  e2e_fail "the show does not begin with the installed saver"
file "$bin/slidesaver" | grep -q ', stripped' || e2e_fail "the installed saver is not stripped"
size=$(stat -c %s "$E2E_WORK/show")
((size < 2000000)) || e2e_fail "the show is $size bytes: the saver in it is not stripped"

e2e_start_x 1024 768
# The configuration opens and saves the settings on Escape.
e2e_spawn saver saver "$E2E_WORK/show" /c
find_window() { window=$(xdotool search --onlyvisible --name '^E2E Installed$' 2>/dev/null | head -n 1) && [[ -n $window ]]; }
e2e_wait_until 10 "the installed show's configuration did not open" find_window
xdotool windowfocus --sync "$window"
xdotool key Escape
e2e_wait_exit "$saver" 3 "Escape did not close the configuration window"
stored=$("$E2E_TOOLS/registry_dump" 'Software\Lumivale\E2E Installed' Seconds) ||
  e2e_fail "the settings were not saved: $stored"
[[ $stored == "Seconds=integer:9" ]] || e2e_fail "saved: $stored"

# The installed saver takes its password modules from its own prefix's lib/slidesaver
# (stand-ins that write down their calls here), not from where the build put them nor from the
# folder compiled in.
mkdir -p "$root/usr/lib/slidesaver"
cp "$E2E_MODULES/MPR.DLL" "$E2E_MODULES/PASSWORD.CPL" "$root/usr/lib/slidesaver/"
export SLIDESAVER_TEST_MODULE_LOG="$E2E_WORK/module.log"
e2e_spawn changer change "$bin/slidesaver" /a 1234
e2e_wait_exit "$changer" 10 "the password change did not end"
[[ $(cat "$SLIDESAVER_TEST_MODULE_LOG" 2>/dev/null) == "change SCRSAVE 1234" ]] ||
  e2e_fail "the installed modules were not called: $(cat "$SLIDESAVER_TEST_MODULE_LOG" 2>/dev/null)"

# The saver itself carries no show: it says so on standard error, and in its box (left open).
e2e_spawn bare bare "$bin/slidesaver" /s
said() { grep -q "can not run because of one of the following reasons" "$E2E_WORK/bare.log"; }
e2e_wait_until 10 "no message on standard error from a saver without a show" said
e2e_stays_alive "$bare" 300 "the saver without a show ended before its message box was closed"
e2e_stop "$bare"
e2e_pass
