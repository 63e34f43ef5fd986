#!/usr/bin/env bash
# check_install.sh CMAKE BUILD_DIR: installs BUILD_DIR into a temporary
# prefix, then checks the installed files and that every installed program
# answers --help with its usage and exit status 0.
set -uo pipefail
cmake="$1"
build="$2"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

if ! log="$("$cmake" --install "$build" --prefix "$prefix" 2>&1)"; then
  echo "$log"
  echo "FAIL: cmake --install"
  exit 1
fi

# Installed files other than the programs.
for f in \
  share/zel/zelsim/ftp/zel_ftp_server.py \
  share/zel/zelsim/ftp/tree/hxt/Config/config_options.txt \
  share/applications/VY_ZELView.desktop \
  share/applications/ZelConfig.desktop \
  share/applications/loader.desktop \
  share/icons/hicolor/scalable/apps/zel-suite.svg \
  share/doc/ZelSuite/README.md; do
  [ -f "$prefix/$f" ] || fail "$f not installed"
done
[ -x "$prefix/share/zel/zelsim/ftp/zel_ftp_server.py" ] || fail "the FTP script is not executable"
# Each desktop entry starts a program that is installed.
for entry in "$prefix"/share/applications/*.desktop; do
  exe="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")"
  [ -x "$prefix/bin/$exe" ] || fail "$(basename "$entry") starts $exe, which is not installed"
done

# program | a text its usage must hold
while IFS='|' read -r program expected; do
  exe="$prefix/bin/$program"
  if [ ! -x "$exe" ]; then
    fail "$program not installed"
    continue
  fi
  output="$("$exe" --help 2>&1)"
  status=$?
  [ $status -eq 0 ] || fail "$program --help exited with $status: $output"
  grep -qF -- "$expected" <<<"$output" || fail "$program --help lacks \"$expected\": $output"
done <<'TABLE'
VY_ZELView|--list-windows
ZelConfig|Usage: ZelConfig
loader|Usage: loader
zelsim|--display-groups
zeldump|Usage: zeldump
TABLE

[ $failed -eq 0 ] && echo "installed programs answer --help"
exit $failed
