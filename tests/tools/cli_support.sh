# What the command-line tests share: a scratch folder removed at exit, and check, which counts a
# failed command under its description. Sourced; the test ends with `exit $((failures != 0))`.
set -u
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
failures=0
check() {  # check DESCRIPTION COMMAND...
  if ! "${@:2}"; then
    echo "FAILED: $1" >&2
    failures=$((failures + 1))
  fi
}
