#!/bin/bash
# pellimore-inspect scan: paths that JSON must escape, and one not in UTF-8.
# usage: inspect_scan_test.sh PATH-TO-pellimore-inspect
inspect=$1
source "$(dirname "$0")/cli_support.sh"

mkdir "$work/sub"
: >"$work/sub/q\"b\\s.fb2"
: >"$work/sub/$(printf 'line\nc\001t\t.fb2')"
: >"$work/sub/$(printf '\317.fb2')"  # "П" in windows-1251
out=$("$inspect" --codepage 1251 scan "$work")
check "exit code" test $? -eq 0
check "quote and backslash" grep -qF "    \"$work/sub/q\\\"b\\\\s.fb2\"" <<<"$out"
check "control characters" grep -qF "    \"$work/sub/line\\nc\\u0001t\\t.fb2\"" <<<"$out"
check "working code page" grep -qF "    \"$work/sub/П.fb2\"" <<<"$out"
check "folders" grep -qxF "    \"$work/sub\"" <<<"$out"
check "layout" grep -qxF "  \"includeZip\": false," <<<"$out"
check "root" grep -qxF "  \"root\": \"$work/\"" <<<"$out"
"$inspect" scan "$work" >/dev/full 2>/dev/null
check "output that cannot be written fails the run" test $? -eq 1

exit $((failures != 0))
