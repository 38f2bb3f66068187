#!/usr/bin/env bash
# Checks of the installed program. Usage: install_check.sh CHECK PREFIX [ARGUMENT]
#   install BUILD_DIR    lays the tree out afresh into PREFIX
#   layout SOURCE_DIR    the files in their places, the whole data folder included
#   desktop              desktop-file-validate on the desktop entry, which names the icon and types
#   appstream            appstreamcli on the metadata and on the tree (offline)
#   mime                 the shared MIME database with the shipped package knows .fbz
#   start                the installed program starts on the offscreen platform and keeps running
#   package BUILD_DIR    cpack -G DEB: the package's dependencies and files
set -euo pipefail

check=$1
prefix=$2
argument=${3:-}
app_id=org.pellimore.Pellimore
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
need() { command -v "$1" >/dev/null || fail "$1 is missing (scripts/install-deps.sh installs it)"; }
must_hold() { grep -q -- "$2" "$1" || fail "$1 lacks \"$2\""; }

case $check in
  install)
    rm -rf "$prefix"
    cmake --install "$argument" --prefix "$prefix" >/dev/null
    ;;

  layout)
    [ -x "$prefix/bin/pellimore" ] || fail "bin/pellimore is missing or not executable"
    for file in share/applications/$app_id.desktop share/icons/hicolor/scalable/apps/$app_id.svg \
      share/metainfo/$app_id.metainfo.xml share/mime/packages/$app_id.xml; do
      [ -f "$prefix/$file" ] || fail "$file is missing"
    done
    [ "$(file -b --mime-type "$prefix/share/icons/hicolor/scalable/apps/$app_id.svg")" = image/svg+xml ] ||
      fail "the icon is no SVG"
    [ -d "$prefix/share/pellimore" ] || fail "share/pellimore is missing"
    # The data folder and the compiled translation.
    { (cd "$argument/data" && find . -type f ! -name CMakeLists.txt ! -path './desktop/*'); echo ./pellimore_ru.qm; } |
      sort >"$scratch/shipped"
    (cd "$prefix/share/pellimore" && find . -type f | sort) >"$scratch/installed"
    diff -u "$scratch/shipped" "$scratch/installed" || fail "share/pellimore differs from the data folder"
    ;;

  desktop)
    need desktop-file-validate
    entry=$prefix/share/applications/$app_id.desktop
    desktop-file-validate "$entry"
    must_hold "$entry" "^Exec=pellimore %f$"
    must_hold "$entry" "^Icon=$app_id$"
    for type in application/x-fictionbook+xml application/x-zip-compressed-fb2; do
      must_hold "$entry" "^MimeType=.*$type;"
    done
    ;;

  appstream)
    need appstreamcli
    appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml"
    appstreamcli validate-tree --no-net "$prefix"
    ;;

  mime)
    need update-mime-database
    mkdir -p "$scratch/mime/packages"
    cp /usr/share/mime/packages/freedesktop.org.xml "$prefix/share/mime/packages/$app_id.xml" "$scratch/mime/packages/"
    update-mime-database "$scratch/mime"
    must_hold "$scratch/mime/globs2" ":application/x-zip-compressed-fb2:\*\.fbz$"
    must_hold "$scratch/mime/globs2" ":application/x-zip-compressed-fb2:\*\.fb2\.zip$"
    must_hold "$scratch/mime/globs2" ":application/x-fictionbook+xml:\*\.fb2$"
    ;;

  start)
    # A home, configuration and runtime folder of its own; a book to open.
    export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config XDG_RUNTIME_DIR=$scratch/runtime
    export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    printf '<?xml version="1.0" encoding="utf-8"?>\r\n<FictionBook><description><title-info><book-title>T</book-title></title-info></description><body/></FictionBook>\r\n' >"$scratch/book.fb2"
    # The version needs no display.
    version=$(env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/pellimore" --version)
    [[ $version == "Pellimore "* ]] || fail "--version printed \"$version\""
    status=0
    timeout 3 "$prefix/bin/pellimore" "$scratch/book.fb2" 2>"$scratch/stderr" || status=$?
    cat "$scratch/stderr" >&2
    [ "$status" -eq 124 ] || fail "the program ended with status $status before it was stopped"
    # Font and runtime-folder notes of a fresh machine are not the program's.
    if grep -v -e '^Fontconfig' -e '^QStandardPaths' "$scratch/stderr" | grep -q .; then
      fail "the program wrote to the error output"
    fi
    ;;

  package)
    need cpack
    need dpkg-deb
    cpack --config "$argument/CPackConfig.cmake" -G DEB -B "$scratch/package" >/dev/null
    deb=$(find "$scratch/package" -maxdepth 1 -name 'pellimore_*.deb' | head -n 1)
    [ -n "$deb" ] || fail "cpack made no package"
    dpkg-deb -f "$deb" Depends >"$scratch/depends"
    cat "$scratch/depends"
    for package in libqt6widgets6 libqt6svg6 libzip4 libstdc++6; do
      must_hold "$scratch/depends" "$package"
    done
    dpkg-deb -c "$deb" >"$scratch/contents"
    for file in ./usr/bin/pellimore ./usr/share/applications/$app_id.desktop \
      ./usr/share/icons/hicolor/scalable/apps/$app_id.svg ./usr/share/metainfo/$app_id.metainfo.xml \
      ./usr/share/mime/packages/$app_id.xml ./usr/share/pellimore/; do
      must_hold "$scratch/contents" " $file$"
    done
    ;;

  *)
    fail "unknown check $check"
    ;;
esac
