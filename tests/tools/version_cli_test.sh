#!/usr/bin/env bash
# Every program answers -h, --help and --version with exit code 0, and all name one version.
# Arguments: the expected version, then the programs.
version=$1
shift
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
for program in "$@"; do
  name=$(basename "$program")
  for option in -h --help; do
    output=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" "$option" 2>&1) || fail "$name $option: exit code $?"
    [[ $output == *usage* || $output == *Usage* ]] || fail "$name $option printed no usage"
  done
  output=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --version 2>&1) || fail "$name --version: exit code $?"
  [[ $output == *" $version" ]] || fail "$name --version printed \"$output\", not $version"
done
exit $((failures > 0))
