#!/bin/bash
# pellimore-inspect save and read: a question and a log line that name a Cyrillic folder show the
# path as the file system has it, whatever the working code page.
# usage: inspect_messages_test.sh PATH-TO-pellimore-inspect
inspect=$1
source "$(dirname "$0")/cli_support.sh"

mkdir "$work/src" "$work/книги"
book='<?xml version="1.0" encoding="utf-8"?>
<FictionBook><description><title-info><book-title>T</book-title></title-info></description>
<body><p>x</p></body></FictionBook>'
printf '%s\n' "$book" >"$work/src/a.fb2"
printf 'an older book\n' >"$work/книги/a.fb2"
cat >"$work/state.json" <<JSON
{"RadioButton4": true, "E_Dir_To_Save": "$work/книги/", "ChBSubfolders": false, "RadioButton7": true,
 "answers": {"yesNo": false}}
JSON
for page in 1251 65001; do
  out=$("$inspect" --codepage $page save "$work/src/a.fb2" "$work/state.json")
  check "question under $page" grep -qF "\"question\": \"\\\"$work/книги/a.fb2\\\" already exists. Replace it?\"" <<<"$out"
  check "kept under $page" grep -qx "an older book" "$work/книги/a.fb2"
done

# A header left open is logged with the book's path.
printf '%s\n' '<FictionBook><description><title-info><book-title a="x>T</book-title>' >"$work/книги/open.fb2"
for page in 1251 65001; do
  out=$("$inspect" --codepage $page read "$work/книги/open.fb2")
  check "log line under $page" grep -qF "\"GetDescription : The header of \\\"$work/книги/open.fb2\\\" could not" <<<"$out"
done

exit $((failures != 0))
