#!/usr/bin/env bash
# Every test: installs what is missing, builds and runs the native unit tests, builds the Windows
# programs and runs the Wine tests on parallel rigs (scripts/wine-rigs.sh), with the checks of the
# code and the release beside them. Exits non-zero when anything fails.
#
#   scripts/test.sh          every check on a machine with 8 processors or more; on a smaller one
#                            the set that fits it (see below), naming what it leaves out
#   scripts/test.sh --all    every check, whatever the machine (.ci/run)
#   scripts/test.sh --small  the smaller machine's set, whatever the machine
#
# The smaller set runs the unit tests (plain, not also under the sanitizers), the Windows build of
# Quorlin.exe and its Wine tests, the layout check and the reproducibility check; it leaves out the
# unit tests under the sanitizers, the clang build with the Wine tests of its Quorlin.exe, the
# benchmarks' build, and the static analysis, each of which runs alone as the README says.
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
jobs=$(nproc 2>/dev/null || echo 2)
set_=auto
for arg in "$@"; do
  case "$arg" in
    --all) set_=all ;;
    --small) set_=small ;;
    *) echo "usage: $0 [--all|--small]" >&2; exit 2 ;;
  esac
done
if [ "$set_" = auto ]; then
  if [ "$jobs" -ge 8 ]; then set_=all; else set_=small; fi
fi
began=$(date +%s)
log=$(mktemp -d "${TMPDIR:-/tmp}/quorlin-test.XXXXXX")
failed=0

problems=()
times=()
step() { echo; echo "== $*"; }
fail() { echo "test.sh: $*" >&2; problems+=("$*"); failed=1; }
# Records how long a step took, from $2 (its start) until now, under the name $1.
took() {
  local s=$(($(date +%s) - $2))
  echo "($s s)"
  times+=("$(printf '%5d s  %s' "$s" "$1")")
}

step "installing what is missing"
bash scripts/install-deps.sh || { echo "test.sh: installing failed" >&2; exit 1; }

check_format() {
  step "layout as .clang-format describes it"
  local t0=$(date +%s)
  bash scripts/check-format.sh || fail "clang-format: sources differ from .clang-format's layout"
  bash scripts/check-layers.sh || fail "src/: an include reaches above its own layer"
  took "layout" "$t0"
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
  took "Windows build with clang" "$t0"
}
# clang-tidy runs beside every other step, on the native and clang builds' compile_commands.json,
# configured here first; the builds after it only build. Units unchanged since they were found
# clean are not analysed again (scripts/clang-tidy.sh).
tidy_pid=""
tidy_configured=""
start_static_analysis() {
  tidy_began=$(date +%s)
  if cmake --preset native >"$log/tidy-configure.txt" 2>&1 &&
    cmake --preset windows-clang >>"$log/tidy-configure.txt" 2>&1; then
    QUORLIN_TIDY_CONFIGURED=1 bash scripts/clang-tidy.sh >"$log/tidy.txt" 2>&1 &
    tidy_pid=$!
    tidy_configured=" native "
  else
    cat "$log/tidy-configure.txt" >"$log/tidy.txt"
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
  took "static analysis, beside the rest" "$tidy_began"
}
# $1: the preset, $2: what its tests are called.
unit_tests() {
  step "native $2"
  local t0=$(date +%s)
  # A build that the static analysis reads is not configured again while it runs.
  if { [[ $tidy_configured == *" $1 "* ]] || cmake --preset "$1" >/dev/null; } &&
    cmake --build --preset "$1" -j "$jobs"; then
    if [ -f tests/unit/CMakeLists.txt ]; then
      ctest --preset "$1" --no-tests=error -j "$jobs" 2>&1 | tee "$log/$1.txt"
      [ "${PIPESTATUS[0]}" -eq 0 ] || fail "native $2 failed"
    fi
  else
    fail "native build ($1) failed"
  fi
  took "native build and $2" "$t0"
}
check_reproducible() {
  step "the release built twice apart gives the same bytes"
  local t0=$(date +%s)
  bash scripts/check-reproducible.sh || fail "two builds of the release differ"
  took "reproducibility" "$t0"
}
# $1: the log's name, $2: what is tested, then ctest's extra arguments.
wine_suite() {
  local name=$1 what=$2 t0=$(date +%s)
  shift 2
  step "Wine tests of $what on $rigs rigs"
  (
    # Rig 0's environment for ctest itself (the tests' discovery); each test then runs on the
    # rig it is given. The shell itself keeps its own locale.
    eval "$(scripts/wine-rig.sh env)"
    ctest --preset windows --no-tests=error -j "$rigs" --resource-spec-file "$spec" "$@" 2>&1 |
      tee "$log/$name.txt"
    exit "${PIPESTATUS[0]}"
  ) || fail "Wine tests of $what failed"
  took "Wine tests of $what" "$t0"
}
# One rig more than the processors, at most eight: each test has a desktop of its own, and spends
# most of its time waiting for the programs it drives, so that a rig beyond the processors still
# shortens the suite (on two processors three rigs take about a third of one rig's time). They
# start, and a fresh checkout makes its Wine prefix, beside the builds.
rigs=$((jobs + 1))
[ "$rigs" -le 8 ] || rigs=8
start_rigs() {
  rigs_began=$(date +%s)
  (
    scripts/wine-rigs.sh start "$rigs"
    rc=$?
    date +%s >"$log/rigs-ready"
    exit "$rc"
  ) >"$log/rigs.txt" 2>&1 &
  rigs_pid=$!
  trap 'wait "$rigs_pid" 2>/dev/null; scripts/wine-rigs.sh stop >/dev/null 2>&1' EXIT
}
windows_tests() {
  step "Windows build"
  local t0=$(date +%s) targets=()
  # The smaller set builds what the Wine tests run; the benchmarks are built by the whole set.
  [ "$set_" = all ] || targets=(--target quorlin-e2e)
  if ! { cmake --preset windows && cmake --build --preset windows -j "$jobs" "${targets[@]}"; }; then
    fail "Windows build failed"
    return
  fi
  took "Windows build" "$t0"
  step "Wine rigs"
  local rc=0
  wait "$rigs_pid" || rc=$?
  cat "$log/rigs.txt"
  if [ "$rc" -ne 0 ]; then
    fail "the Wine rigs did not start"
    return
  fi
  spec=$(tail -n 1 "$log/rigs.txt")
  local ready=$(($(cat "$log/rigs-ready") - rigs_began))
  echo "(ready after $ready s, beside the builds)"
  times+=("$(printf '%5d s  %s' "$ready" "Wine rigs ready, made beside the builds")")
  wine_suite windows "gcc's Quorlin.exe"
  # The same suite against the Quorlin.exe that clang and lld built.
  clang_exe=$root/build/windows-clang/bin/Quorlin.exe
  if [ "$set_" = all ] && [ -f "$clang_exe" ]; then
    QUORLIN_E2E_EXE="Z:${clang_exe//\//\\}" wine_suite windows-clang "clang's Quorlin.exe" -L e2e
  fi
  scripts/wine-rigs.sh stop >/dev/null 2>&1
}

check_format
start_rigs
[ "$set_" = all ] && start_static_analysis
unit_tests native "unit tests"
if [ "$set_" = all ]; then
  build_windows_clang
  unit_tests native-sanitize "unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
fi
check_reproducible
windows_tests
if [ "$set_" = all ]; then finish_static_analysis; fi

# ctest's summaries, and one line for both.
echo
passed=0
failures=0
for part in native native-sanitize windows windows-clang; do
  [ -f "$log/$part.txt" ] || continue
  summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log/$part.txt" | tail -1)
  echo "$part: ${summary:-no summary}"
  if [[ $summary =~ ([0-9]+)\ tests?\ failed\ out\ of\ ([0-9]+) ]]; then
    failures=$((failures + BASH_REMATCH[1]))
    passed=$((passed + BASH_REMATCH[2] - BASH_REMATCH[1]))
  fi
done
rm -rf "$log"
echo
printf '%s\n' "${times[@]}"
if [ "$set_" = small ]; then
  echo
  echo "Left out on $jobs processors (scripts/test.sh --all runs them, as .ci/run does):"
  echo "  the unit tests under the sanitizers: cmake --preset native-sanitize &&"
  echo "                                      cmake --build --preset native-sanitize && ctest --preset native-sanitize"
  echo "  the clang build and its Wine tests:  README.md, \"Building by hand\""
  echo "  the static analysis:                 bash scripts/clang-tidy.sh"
fi
for p in "${problems[@]}"; do echo "failed: $p"; done
echo "test.sh ($set_) took $(($(date +%s) - began)) s"
echo "$passed passed, $failures failed"
exit $failed
