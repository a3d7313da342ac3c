#!/usr/bin/env bash
# The Debian package end to end: builds it (scripts/package.sh), checks it
# with lintian, installs it, runs the installed programs as a new user with
# the default XDG folders, checks that the user's files went to the user's
# home and nothing under /usr changed, and removes package and user again.
# Installing takes root; anyone else gets a skip.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

if [ "$(id -u)" -ne 0 ]; then
  echo "package_test: SKIPPED: installing the package and adding a user need root"
  exit 0
fi
if dpkg-query -W -f='${Status}' tarquill 2>/dev/null | grep -q "install ok installed"; then
  echo "package_test: tarquill is installed on this machine already; remove it first (the test installs and removes its own)"
  exit 1
fi

work="$(mktemp -d)"
chmod 755 "$work" # apt reads the package as its own user
user="tqpkg$$"
home="/home/$user"
installed=0
cleanup() {
  if [ "$installed" = 1 ]; then
    apt-get remove -y -qq tarquill >/dev/null 2>&1 || echo "package_test: could not remove the package"
  fi
  if id "$user" >/dev/null 2>&1; then
    userdel -r "$user" 2>/dev/null || echo "package_test: could not remove user $user"
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "package_test: FAILED: $*"; exit 1; }

# As the user, in a clean environment: no XDG variables, so the defaults apply.
as_user() {
  runuser -u "$user" -- env -i -C "$home" HOME="$home" USER="$user" LOGNAME="$user" \
    PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 ODBCINI="$home/.odbc.ini" QT_QPA_PLATFORM=offscreen "$@"
}

deb="$("$root/scripts/package.sh" "$work" | tail -n 1)"
[ -f "$deb" ] || fail "scripts/package.sh printed no package path ('$deb')"
echo "package_test: built $deb"

echo "package_test: lintian:"
lintian --fail-on error "$deb" || fail "lintian reports errors"

apt-get install -y -qq "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get install"; }
installed=1

for f in /usr/bin/tarquill /usr/bin/tarquill-query /usr/bin/tarquill-publish /usr/share/tarquill/data.mdb \
         /usr/share/tarquill/HELP.HLP /usr/share/applications/tarquill.desktop /usr/share/doc/tarquill/copyright \
         /usr/share/icons/hicolor/scalable/apps/tarquill.svg /usr/share/icons/hicolor/48x48/apps/tarquill.png \
         /usr/share/man/man1/tarquill-query.1.gz /usr/share/man/man1/tarquill-publish.1.gz; do
  [ -f "$f" ] || fail "$f is not installed"
done
ls /usr/share/tarquill/img/*.bmp >/dev/null 2>&1 || fail "no pictures in /usr/share/tarquill/img"
cmp -s "$root/build-package/data.mdb" /usr/share/tarquill/data.mdb || fail "the installed data.mdb is not the sealed build"
desktop-file-validate /usr/share/applications/tarquill.desktop || fail "desktop-file-validate"
appstreamcli validate --no-net /usr/share/metainfo/*.metainfo.xml >"$work/as.log" 2>&1 || { cat "$work/as.log"; fail "appstreamcli validate"; }

sums() { find /usr/share/tarquill -type f -print0 | sort -z | xargs -0 sha256sum; }
before="$(sums)"

useradd -m -s /bin/bash "$user" || fail "useradd"

# The query tool from the PATH, on the shipped file (no working copy yet).
query=(--process 车 --item 车外圆 --in1 50 --in3 120 --material 碳钢)
want="$("$root/build-package/tarquill-query" --db "$root/build-package/data.mdb" "${query[@]}")"
got="$(as_user tarquill-query "${query[@]}")" || fail "tarquill-query as $user"
[[ "$want" =~ ^[0-9]+\.[0-9]+$ ]] || fail "the build tree's tool answered '$want'"
[ "$got" = "$want" ] || fail "the installed tool answered '$got', the build tree '$want'"
echo "package_test: tarquill-query as $user: $got"

# The program runs until stopped: still running after a few seconds is a
# start. The first start waits in the first-run wizard; the second makes
# the working copy and registers the data source.
start() {
  as_user timeout 8 tarquill >"$work/run.log" 2>&1
  local rc=$?
  [ $rc -eq 124 ] || { cat "$work/run.log"; fail "tarquill ended by itself with status $rc ($1)"; }
}
start "first start"
[ -f "$home/.config/tarquill/registry.ini" ] || fail "the first start left no registry.ini in $home/.config/tarquill"
start "second start"
copy="$home/.local/share/tarquill/data.mdb"
[ -f "$copy" ] || fail "no working copy $copy"
[ -f "$home/.config/tarquill/config.ini" ] || fail "no config.ini in $home/.config/tarquill"
[ "$(stat -c %U "$copy")" = "$user" ] || fail "the working copy does not belong to $user"
grep -q "^Database=$copy\$" "$home/.odbc.ini" 2>/dev/null || fail "$home/.odbc.ini does not point Vemora at $copy"

# With a working copy the tool reads it, and answers the same.
got="$(as_user tarquill-query "${query[@]}")" || fail "tarquill-query on the working copy"
[ "$got" = "$want" ] || fail "on the working copy the tool answered '$got', the build tree '$want'"

[ "$(sums)" = "$before" ] || fail "files under /usr/share/tarquill changed"
changed="$(dpkg -V tarquill)"
[ -z "$changed" ] || fail "installed files changed: $changed"

apt-get remove -y -qq tarquill >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get remove"; }
installed=0
[ ! -e /usr/bin/tarquill ] && [ ! -e /usr/share/tarquill ] || fail "files left behind by the removal"
[ -f "$copy" ] && [ -f "$home/.config/tarquill/config.ini" ] || fail "the removal took the user's files"
echo "package_test: OK"
