#!/bin/bash
# pellimore-batch on a small tree: the saved files, the summary, the dry run and the exit codes.
# usage: batch_cli_test.sh PATH-TO-pellimore-batch
batch=$1
source "$(dirname "$0")/cli_support.sh"
book() {  # book PATH LAST TITLE
  mkdir -p "$(dirname "$1")"
  printf '<?xml version="1.0" encoding="windows-1251"?>\r\n<FictionBook><description><title-info><author><first-name>John</first-name><last-name>%s</last-name></author><book-title>%s</book-title></title-info><document-info><id>x</id></document-info></description>\r\n<body><p>Text of %s</p></body></FictionBook>\r\n' "$2" "$3" "$3" >"$1"
}

book "$work/src/a/1.fb2" Adams One
book "$work/src/2.fb2" Brown Two
book "$work/src/twin.fb2" Adams One
printf '%s\r\n%s\r\n%s\r\n%s\r\n' "$work/src/a/1.fb2" "$work/src/missing.fb2" "$work/src/2.fb2" "$work/src/twin.fb2" >"$work/list.txt"
mkdir "$work/lib"
# An empty settings file, so the machine's own never counts.
: >"$work/empty.ini"
batch() { "$batch" --settings "$work/empty.ini" "$@"; }

# The dry run writes nothing and names the targets and the problems.
out=$(batch --codepage 1251 --save-dir "$work/lib" --flat --template translit --dry-run "$work/list.txt" 2>/dev/null)
check "dry run exit code" test $? -eq 0
check "dry run target" grep -q "1.fb2	-> $work/lib/Adams_J._One.fb2" <<<"$out"
check "dry run missing" grep -q "missing.fb2	(missing)" <<<"$out"
check "dry run collision" grep -q "twin.fb2	(collision)" <<<"$out"
check "dry run wrote nothing" test -z "$(ls -A "$work/lib")"
batch --codepage 1251 --save-dir "$work/lib" --flat --template translit --dry-run "$work/list.txt" >/dev/full 2>/dev/null
check "summary that cannot be written fails the run" test $? -eq 1

for jobs in 1 2; do
  rm -rf "$work/lib" && mkdir "$work/lib"
  out=$(batch --codepage 1251 --save-dir "$work/lib" --flat --template translit --jobs $jobs "$work/list.txt" 2>"$work/err")
  check "run exit code (jobs $jobs)" test $? -eq 0
  check "summary counts (jobs $jobs)" grep -q "^Books: 4, saved: 2, skipped: 2$" <<<"$out"
  check "collision listed (jobs $jobs)" grep -q "skipped (collision): $work/src/twin.fb2" <<<"$out"
  check "progress on stderr (jobs $jobs)" grep -q "/4\] $work/src/2.fb2" "$work/err"
  check "first book saved (jobs $jobs)" grep -q "Text of One" "$work/lib/Adams_J._One.fb2"
  check "second book saved (jobs $jobs)" test -f "$work/lib/Brown_J._Two.fb2"
done

# Targets that other files hold (the run just before wrote them): marked, replaced and listed,
# or skipped when told to.
out=$(batch --codepage 1251 --save-dir "$work/lib" --flat --template translit --dry-run "$work/list.txt" 2>/dev/null)
check "dry run marks an existing target" grep -q "Brown_J._Two.fb2	(replaces an existing file)" <<<"$out"
out=$(batch --codepage 1251 --save-dir "$work/lib" --flat --template translit --existing skip "$work/list.txt" 2>/dev/null)
check "skip existing: exit code" test $? -eq 0
check "skip existing: listed" grep -q "skipped (target exists): $work/src/2.fb2 -> $work/lib/Brown_J._Two.fb2" <<<"$out"
out=$(batch --codepage 1251 --save-dir "$work/lib" --flat --template translit "$work/list.txt" 2>/dev/null)
check "replace existing: listed" grep -q "^replaced: $work/lib/Brown_J._Two.fb2$" <<<"$out"
batch --existing sometimes "$work/list.txt" >/dev/null 2>&1
check "bad --existing: exit code" test $? -eq 2

# A target that cannot be written: the run stops there and the exit code says so.
rm -rf "$work/lib" && mkdir -p "$work/lib/Adams_J._One.fb2"
out=$(batch --codepage 1251 --save-dir "$work/lib" --flat --template translit "$work/list.txt" 2>/dev/null)
check "failure exit code" test $? -eq 1
check "failure named" grep -q "^Stopped by a failure at $work/src/a/1.fb2" <<<"$out"
check "nothing after the failure" test ! -e "$work/lib/Brown_J._Two.fb2"

# A save folder that is a file: nothing is tried.
: >"$work/plainfile"
batch --save-dir "$work/plainfile" "$work/list.txt" >/dev/null 2>"$work/err"
check "save folder that is a file: exit code" test $? -eq 1
check "save folder that is a file: named" grep -q "plainfile/\" is not a folder" "$work/err"

# The save choices of a settings file, and an option standing over one of them.
rm -rf "$work/lib" && mkdir "$work/lib"
printf '[main]\r\nfileAct=0\r\nSavePath=%s/lib/\r\nfileName=1\r\nDoSubfolders=0\r\nCodePage=1251\r\n[docAuth]\r\nnick=Keeper\r\n' "$work" >"$work/choices.ini"
printf '%s\n' "$work/src/2.fb2" >"$work/one.txt"
"$batch" --settings "$work/choices.ini" --doc-author replace "$work/one.txt" >/dev/null 2>"$work/err"
check "settings file run exit code" test $? -eq 0
check "settings file named" grep -q "save choices from $work/choices.ini" "$work/err"
check "settings file target and new author" grep -q "<nickname>Keeper</nickname>" "$work/lib/Brown_J._Two.fb2"
"$batch" --settings "$work/choices.ini" --template none --zip "$work/one.txt" >/dev/null 2>&1
check "options stand over the settings file" test -f "$work/lib/2.fb2.zip"

# Series for every book, on one thread and on two; and none at all.
for jobs in 1 2; do
  rm -rf "$work/lib" && mkdir "$work/lib"
  batch --save-dir "$work/lib" --flat --template none --jobs $jobs --series "Saga: Part One:2.5" --series Extra \
    "$work/one.txt" >/dev/null 2>&1
  check "series run exit code (jobs $jobs)" test $? -eq 0
  check "series with number (jobs $jobs)" grep -q '<sequence name="Saga: Part One" number="2.5"/>' "$work/lib/2.fb2"
  check "second series (jobs $jobs)" grep -q '<sequence name="Extra"/>' "$work/lib/2.fb2"
done
cp "$work/lib/2.fb2" "$work/src/with_series.fb2"
printf '%s\n' "$work/src/with_series.fb2" >"$work/series.txt"
rm -rf "$work/lib" && mkdir "$work/lib"
batch --save-dir "$work/lib" --flat --template none --no-series "$work/series.txt" >/dev/null 2>&1
check "--no-series removes them" test "$(grep -c '<sequence' "$work/lib/with_series.fb2")" -eq 0
batch --save-dir "$work/lib" --series "" "$work/one.txt" >/dev/null 2>&1
check "--series without a name is a usage error" test $? -eq 2

# Library folders by a template: folders made, the preview names them first, collisions skipped.
rm -rf "$work/lib" && mkdir "$work/lib"
out=$(batch --save-dir "$work/lib" --flat --template-text "{author}/{series}/{title}" --dry-run "$work/list.txt" 2>/dev/null)
check "template dry run target" grep -q "1.fb2	-> $work/lib/Adams J./One.fb2" <<<"$out"
check "template dry run collision" grep -q "twin.fb2	(collision)" <<<"$out"
out=$(batch --save-dir "$work/lib" --flat --template-text "{author}/{series}/{title}" --template-latin "$work/list.txt" 2>/dev/null)
check "template run exit code" test $? -eq 0
check "template folders made" test -f "$work/lib/Adams J./One.fb2" -a -f "$work/lib/Brown J./Two.fb2"
batch --save-dir "$work/lib" --template-text "{author}/{publisher}" "$work/list.txt" >/dev/null 2>"$work/err"
check "unknown template field is a usage error" test $? -eq 2
check "unknown template field named" grep -q "unknown field {publisher}" "$work/err"

# The schema check of every book written: the test books lack a genre, a language and more.
rm -rf "$work/lib" && mkdir "$work/lib"
out=$(batch --save-dir "$work/lib" --flat --template none --validate "$work/one.txt" 2>/dev/null)
check "validate exit code" test $? -eq 0
check "validate line" grep -q "^  [0-9]* schema problems: $work/lib/2.fb2$" <<<"$out"
check "validate count" grep -q "^Valid: 0 of 1$" <<<"$out"

# On a UTF-8 locale the default is the Unicode mode: a windows-1251 book gets its Cyrillic name,
# and its ANSI save keeps the page it declares, body bytes and all.
printf '<?xml version="1.0" encoding="windows-1251"?>\r\n<FictionBook><description><title-info><author><first-name>\xc4\xec\xe8\xf2\xf0\xe8\xe9</first-name><last-name>\xc3\xf0\xe8\xe1\xee\xe2</last-name></author><book-title>\xd1\xea\xe0\xe7\xea\xe0</book-title></title-info><document-info><id>x</id></document-info></description>\r\n<body><p>\xd2\xe5\xea\xf1\xf2</p></body></FictionBook>\r\n' >"$work/src/ru.fb2"
printf '%s\r\n' "$work/src/ru.fb2" >"$work/ru.txt"
for locale in C.UTF-8 en_US.UTF-8; do
  rm -rf "$work/lib" && mkdir "$work/lib"
  LC_ALL=$locale batch --save-dir "$work/lib" --flat --template cyrillic "$work/ru.txt" >/dev/null 2>&1
  check "Cyrillic name under $locale" test -f "$work/lib/Грибов Д. Сказка.fb2"
  check "its own page under $locale" grep -qa 'encoding="windows-1251"' "$work/lib/Грибов Д. Сказка.fb2"
  check "its body bytes under $locale" grep -qa $'<p>\xd2\xe5\xea\xf1\xf2</p>' "$work/lib/Грибов Д. Сказка.fb2"
done
batch --ansi-page 932 --replace-source "$work/ru.txt" >/dev/null 2>&1
check "--ansi-page of a multi-byte page is a usage error" test $? -eq 2

# Bad command lines and a list that cannot be read.
"$batch" --settings "$work/none.ini" --replace-source "$work/list.txt" >/dev/null 2>"$work/err"
check "a missing settings file is a usage error" test $? -eq 2
check "missing settings file named" grep -q "none.ini\" was not found" "$work/err"
batch --save-dir "$work/lib" --replace-source "$work/list.txt" >/dev/null 2>&1
check "two target choices are a usage error" test $? -eq 2
batch "$work/list.txt" >/dev/null 2>&1
check "no save choice anywhere is a usage error" test $? -eq 2
batch --jobs 0 --replace-source "$work/list.txt" >/dev/null 2>&1
check "--jobs 0 is a usage error" test $? -eq 2
batch --replace-source "$work/none.txt" >/dev/null 2>"$work/err"
check "unreadable list exit code" test $? -eq 1
check "unreadable list named" grep -q "none.txt" "$work/err"

exit $((failures > 0))
