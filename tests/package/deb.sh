#!/usr/bin/env bash
# The Debian package, as CI runs it (as root): build it, install it with apt-get, run the
# installed programs, remove it, and check that nothing of it remains. A slidesaver package
# installed before is left alone: the test refuses to run over it.
set -euo pipefail
cd "$(dirname "$0")/../.."
[[ $(id -u) -eq 0 ]] || { echo "package: apt-get needs root" >&2; exit 1; }
if dpkg-query -W -f='${Status}' slidesaver 2>/dev/null | grep -q installed; then
  echo "package: a slidesaver package is installed already; not touching it" >&2
  exit 1
fi
passed=0
check() {  # check WHAT COMMAND...: one line per check, the run stops at the first failure
  local what=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
    echo "package: ok: $what"
  else
    echo "package: FAIL: $what"
    echo "package: $passed passed, 1 failed"
    exit 1
  fi
}
apt=(apt-get -y -q -o DPkg::Lock::Timeout=300)
installed=0
cleanup() { [[ $installed -eq 0 ]] || "${apt[@]}" purge slidesaver >/dev/null 2>&1 || true; }
trap cleanup EXIT

deb=$(bash scripts/package | tail -n 1)
check "the package was built" test -f "$deb"
mapfile -t files < <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }')
check "the package holds the saver" \
  grep -qx -e /usr/bin/slidesaver <(printf '%s\n' "${files[@]}")
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libjpeg62-turbo libgif7 libsodium23 gstreamer1.0-plugins-good \
  gstreamer1.0-plugins-bad qt6-image-formats-plugins soundfont; do
  check "it depends on $needed" grep -q "$needed" <<<"$depends"
done

installed=1
"${apt[@]}" install --no-install-recommends "$deb" >/dev/null
check "apt-get installed it" dpkg-query -W slidesaver >/dev/null
version() { [[ $(slidesaver-pack --version) == "slidesaver-pack "* && $(slidesaver --version) == "slidesaver "* ]]; }
check "the installed programs run" version
check "the manual page is there" test -f /usr/share/man/man1/slidesaver-pack.1

"${apt[@]}" purge slidesaver >/dev/null
installed=0
gone() { ! dpkg-query -W -f='${Status}' slidesaver 2>/dev/null | grep -q installed; }
check "apt-get removed it" gone
left=()
for f in "${files[@]}"; do [[ ! -e $f && ! -L $f ]] || left+=("$f"); done
check "nothing of it remains (${left[*]:-})" test ${#left[@]} -eq 0
check "no folder of its own remains" test ! -e /usr/share/slidesaver -a ! -e /usr/share/doc/slidesaver -a ! -e /usr/lib/slidesaver
echo "package: $passed passed, 0 failed"
