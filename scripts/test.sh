#!/usr/bin/env bash
# Every test: installs what is missing, builds and runs the native unit tests, builds the Windows
# programs and runs the Wine tests on parallel rigs (scripts/wine-rigs.sh). Exits non-zero when
# anything fails.
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
jobs=$(nproc 2>/dev/null || echo 2)
began=$(date +%s)
log=$(mktemp -d "${TMPDIR:-/tmp}/quorlin-test.XXXXXX")
failed=0

problems=()
step() { echo; echo "== $*"; }
fail() { echo "test.sh: $*" >&2; problems+=("$*"); failed=1; }

step "installing what is missing"
bash scripts/install-deps.sh || { echo "test.sh: installing failed" >&2; exit 1; }

# Checks of the code and the release beside the tests: layout, the second compiler, static
# analysis, reproducibility. Each fails the command when it fails.
took() { echo "($(($(date +%s) - $1)) s)"; }
check_format() {
  step "layout as .clang-format describes it"
  local t0=$(date +%s)
  bash scripts/check-format.sh || fail "clang-format: sources differ from .clang-format's layout"
  took "$t0"
}
build_windows_clang() {
  step "Windows build with clang and lld"
  local t0=$(date +%s)
  # Configured with the native build before the static analysis started.
  if cmake --build --preset windows-clang -j "$jobs"; then
    tests/e2e/check-pe.sh i686-w64-mingw32-objdump build/windows-clang/bin/Quorlin.exe \
      build/windows-clang/bin/standin-terminal.exe || fail "clang's Windows programs import more"
  else
    fail "Windows build with clang failed"
  fi
  took "$t0"
}
# clang-tidy spends most of its time on one large file, on one core: it runs beside every other
# step, on the native and clang builds' compile_commands.json, configured here first; the builds
# after it only build.
start_static_analysis() {
  tidy_began=$(date +%s)
  if cmake --preset native >"$log/tidy-configure.txt" 2>&1 &&
    cmake --preset windows-clang >>"$log/tidy-configure.txt" 2>&1; then
    QUORLIN_TIDY_CONFIGURED=1 bash scripts/clang-tidy.sh >"$log/tidy.txt" 2>&1 &
    tidy_pid=$!
  else
    cat "$log/tidy-configure.txt" >"$log/tidy.txt"
    tidy_pid=""
  fi
}
finish_static_analysis() {
  step "static analysis (clang-tidy), run beside the steps before"
  local rc=1
  if [ -n "$tidy_pid" ]; then
    wait "$tidy_pid"
    rc=$?
  fi
  cat "$log/tidy.txt"
  [ "$rc" -eq 0 ] || fail "clang-tidy found problems"
  took "$tidy_began"
}
check_reproducible() {
  step "the release built twice apart gives the same bytes"
  local t0=$(date +%s)
  bash scripts/check-reproducible.sh || fail "two builds of the release differ"
  took "$t0"
}

check_format
start_static_analysis

step "native build and unit tests"
# Configured before the static analysis started.
if cmake --build --preset native -j "$jobs"; then
  if [ -f tests/unit/CMakeLists.txt ]; then
    ctest --preset native --no-tests=error -j "$jobs" 2>&1 | tee "$log/native.txt"
    [ "${PIPESTATUS[0]}" -eq 0 ] || fail "native tests failed"
  fi
else
  fail "native build failed"
fi

build_windows_clang

step "native unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
if cmake --preset native-sanitize >/dev/null && cmake --build --preset native-sanitize -j "$jobs"; then
  ctest --preset native-sanitize --no-tests=error -j "$jobs" 2>&1 | tee "$log/sanitize.txt"
  [ "${PIPESTATUS[0]}" -eq 0 ] || fail "native tests under the sanitizers failed"
else
  fail "native build under the sanitizers failed"
fi

check_reproducible

step "Windows build"
if cmake --preset windows && cmake --build --preset windows -j "$jobs"; then
  # One rig for every two cores, at most eight: each test has a desktop of its own.
  rigs=$((jobs / 2))
  [ "$rigs" -ge 1 ] || rigs=1
  [ "$rigs" -le 8 ] || rigs=8
  step "Wine tests on $rigs rigs"
  if spec=$(scripts/wine-rigs.sh start "$rigs"); then
    trap 'scripts/wine-rigs.sh stop >/dev/null 2>&1' EXIT
    # Rig 0's environment for ctest itself (the tests' discovery); each test then runs on the rig
    # it is given. The shell itself keeps its own locale.
    (
      eval "$(scripts/wine-rig.sh env)"
      ctest --preset windows --no-tests=error -j "$rigs" --resource-spec-file "$spec" 2>&1 |
        tee "$log/windows.txt"
      exit "${PIPESTATUS[0]}"
    ) || fail "Wine tests failed"
    # The same suite against the Quorlin.exe that clang and lld built.
    clang_exe=$root/build/windows-clang/bin/Quorlin.exe
    if [ -f "$clang_exe" ]; then
      step "Wine tests of clang's Quorlin.exe on $rigs rigs"
      (
        eval "$(scripts/wine-rig.sh env)"
        export QUORLIN_E2E_EXE="Z:${clang_exe//\//\\}"
        ctest --preset windows --no-tests=error -j "$rigs" --resource-spec-file "$spec" -L e2e 2>&1 |
          tee "$log/windows-clang.txt"
        exit "${PIPESTATUS[0]}"
      ) || fail "Wine tests of clang's Quorlin.exe failed"
    fi
    scripts/wine-rigs.sh stop >/dev/null 2>&1
  else
    fail "the Wine rigs did not start"
  fi
else
  fail "Windows build failed"
fi

finish_static_analysis

# ctest's summaries, and one line for both.
echo
passed=0
failures=0
for part in native sanitize windows windows-clang; do
  [ -f "$log/$part.txt" ] || continue
  summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log/$part.txt" | tail -1)
  echo "$part: ${summary:-no summary}"
  if [[ $summary =~ ([0-9]+)\ tests?\ failed\ out\ of\ ([0-9]+) ]]; then
    failures=$((failures + BASH_REMATCH[1]))
    passed=$((passed + BASH_REMATCH[2] - BASH_REMATCH[1]))
  fi
done
rm -rf "$log"
for p in "${problems[@]}"; do echo "failed: $p"; done
echo "test.sh took $(($(date +%s) - began)) s"
echo "$passed passed, $failures failed"
exit $failed
