#!/usr/bin/env bash
# The rotation's memory on a bare X server, read from the root window: the shuffle (WNoRepeat)
# shows each of five pictures exactly twice in ten runs; --previous after three runs shows the
# second picture again; --hide keeps a picture out of twenty random runs; --help and --version
# print to standard output; and a refusal is a failure with exit code 1.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)

app=$tmp/app
install_program "$app"
pictures=$tmp/pictures
names=(a.bmp b.bmp c.bmp d.bmp e.bmp)
colours=(red lime blue yellow magenta)
shown_colours=("srgb(255,0,0)" "srgb(0,255,0)" "srgb(0,0,255)" "srgb(255,255,0)" "srgb(255,0,255)")
for i in "${!names[@]}"; do make_bitmap "$pictures/${names[$i]}" "${colours[$i]}"; done

# shown: the name of the picture the root window shows, "?" for none of them.
shown() {
  local pixel i
  pixel=$(root_pixel 512 384)
  for i in "${!names[@]}"; do
    if [ "$pixel" == "${shown_colours[$i]}" ]; then echo "${names[$i]}"; return; fi
  done
  echo "? ($pixel)"
}
# settings WCHM [EXTRA]: a fresh settings file for the pictures, and no state of earlier runs.
settings() {
  printf '[General]\r\nWDir=%s/\r\nWCur=\r\nWChM=%s\r\n%s' "$pictures" "$1" "${2:-}" \
    >"$app/dorvane.ini"
  rm -f "$app/dorvane.rotation"
}

# Shuffle: ten runs, each picture twice, never one twice in a row.
settings 1 $'WNoRepeat=1\r\n'
declare -A count=()
order=()
for run in $(seq 1 10); do
  expect_eq "shuffle run $run: exit code" 0 "$(run_program "$app" AUTO)"
  name=$(shown)
  order+=("$name")
  count[$name]=$((${count[$name]:-0} + 1))
  expect_eq "shuffle run $run: recorded" "$pictures/$name" "$(ini_value "$app/dorvane.ini" WCur)"
done
for name in "${names[@]}"; do
  expect_eq "shuffle: $name shown twice (order: ${order[*]})" 2 "${count[$name]:-0}"
done
for run in $(seq 1 9); do
  if [ "${order[$run]}" == "${order[$((run - 1))]}" ]; then
    fail "shuffle: ${order[$run]} twice in a row (order: ${order[*]})"
  fi
done
expect_eq "shuffle: the round is kept beside the settings" "Dorvane rotation state 1" \
  "$(head -n 1 "$app/dorvane.rotation")"

# Back: three runs (a, b, c), then --previous shows b again and records it.
settings 0
for run in 1 2 3; do expect_eq "serial run $run" 0 "$(run_program "$app" --next)"; done
expect_eq "three runs end at c" c.bmp "$(shown)"
expect_eq "--previous: exit code" 0 "$(run_program "$app" --previous)"
expect_eq "--previous: the second picture" b.bmp "$(shown)"
expect_eq "--previous: recorded" "$pictures/b.bmp" "$(ini_value "$app/dorvane.ini" WCur)"
expect_eq "--previous again: exit code" 0 "$(run_program "$app" --previous)"
expect_eq "--previous again: the first picture" a.bmp "$(shown)"
expect_eq "--previous with no earlier one: exit code" 1 \
  "$(DORVANE_UNATTENDED=1 run_program "$app" --previous)"
expect_match "--previous with no earlier one: said" "$(program_stderr)" \
  "There is no earlier wallpaper to go back to"

# Hide: c is hidden, the next one set, and twenty random runs never show c; the file stays.
settings 1
printf '[General]\r\nWDir=%s/\r\nWCur=%s\r\nWChM=1\r\n' "$pictures" "$pictures/c.bmp" \
  >"$app/dorvane.ini"
expect_eq "--hide: exit code" 0 "$(run_program "$app" --hide)"
after_hide=$(shown)
if [ "$after_hide" != c.bmp ] && [ "${after_hide:0:1}" != "?" ]; then
  pass "--hide: another picture is set ($after_hide)"
else
  fail "--hide: shows $after_hide"
fi
expect_eq "--hide: the file stays" yes "$([ -f "$pictures/c.bmp" ] && echo yes)"
hidden_shown=0
for run in $(seq 1 20); do
  expect_eq "hidden run $run: exit code" 0 "$(run_program "$app" AUTO)"
  [ "$(shown)" != c.bmp ] || hidden_shown=$((hidden_shown + 1))
done
expect_eq "--hide: c never shown in twenty runs" 0 "$hidden_shown"

# --help and --version on standard output, nothing else touched; a word that is no action
# stays a picture's path.
out=$("$app/dorvane" --help 2>"$tmp/help.err")
expect_match "--help: the usage line" "$out" "Usage: dorvane .*--previous.*"
expect_match "--help: --hide explained" "$out" " *--hide .*"
expect_eq "--help: quiet" "" "$(cat "$tmp/help.err")"
expect_match "--version" "$("$app/dorvane" --version)" "Dorvane [0-9]+\.[0-9]+\.[0-9]+"
expect_eq "--Next is a path: exit code" 1 "$(DORVANE_UNATTENDED=1 run_program "$app" --Next)"
expect_match "--Next is a path: report" "$(program_stderr)" "Can't find : --Next"

# Without a desktop to show it (no display, no session), a picture is refused: exit code 1 and
# the refusal's text on standard error, for AUTO and a picture alike, and WCur as it was.
before=$(cat "$app/dorvane.ini")
for argument in AUTO "$pictures/a.bmp"; do
  PROGRAM_RUNNER=(env -u DISPLAY)
  expect_eq "no desktop, $argument: exit code" 1 "$(run_program "$app" "$argument")"
  PROGRAM_RUNNER=()
  expect_match "no desktop, $argument: report" "$(program_stderr)" \
    "Unable to set the wallpaper $pictures/.\.bmp: no desktop was found to show it.*"
  expect_eq "no desktop, $argument: settings untouched" "$before" "$(cat "$app/dorvane.ini")"
done

e2e_finish
