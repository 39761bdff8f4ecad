#!/usr/bin/env bash
# Sets up the machine, builds the Linux and Windows targets and runs every test:
# unit tests (with sanitizers), the Windows build under Wine, end-to-end tests, fuzzers, and the
# release packages.
set -uo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh || exit 1

presets=(linux-debug windows-release linux-fuzz)
for preset in "${presets[@]}"; do
  echo "== build $preset"
  cmake --preset "$preset" >/dev/null || exit 1
  cmake --build --preset "$preset" -j "$(nproc)" || exit 1
done
# The release packages, which the package test installs.
echo "== packages"
scripts/package.sh || exit 1

# ctest's exit status decides; its summary lines only feed the closing count.
status=0
passed=0
failed=0
for preset in "${presets[@]}"; do
  echo "== test $preset"
  log=$(mktemp)
  ctest --preset "$preset" --timeout 600 --no-tests=error 2>&1 | tee "$log"
  [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
  summary=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  if [ -n "$summary" ]; then
    total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$summary")
    bad=$(sed -E 's/.* ([0-9]+) tests? failed.*/\1/' <<<"$summary")
    passed=$((passed + total - bad))
    failed=$((failed + bad))
  fi
  rm -f "$log"
done

echo
echo "all: $passed passed, $failed failed"
exit "$status"
