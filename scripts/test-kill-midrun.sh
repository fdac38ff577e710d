#!/usr/bin/env bash
# Kelvo killed (SIGKILL, its whole process group) while zip adds to or deletes from an archive,
# in a real X session on a virtual screen, driven with xdotool as a user drives it:
#   scripts/test-kill-midrun.sh [BUILD_DIR]
# zip must live on (it runs in a session of its own) and finish: the archive is then exactly as
# before or exactly as after (`unzip -Z1`, `unzip -tq`), and no temporary file of zip's (zi*) is
# left beside it. KELVO_KILL_FAILSHOT=FILE.png photographs the screen when a step fails. Exits 77
# (skipped) when the X tools are missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build}")

if [[ -z "${KELVO_KILL_INNER:-}" ]]; then
  for tool in xvfb-run xauth xdotool zip unzip python3 setsid; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is not installed (scripts/setup.sh installs it)"
      exit 77
    fi
  done
  [[ -x "$build/kelvo" ]] || { echo "not built: $build/kelvo" >&2; exit 1; }
  export KELVO_KILL_INNER=1
  exec xvfb-run -a -s "-screen 0 1024x640x24" "$0" "$build"
fi

# ---- inside the X session ------------------------------------------------------------------------
kelvo="$build/kelvo"
work=$(mktemp -d)
kelvo_pid=
cleanup() {
  [[ -n "$kelvo_pid" ]] && kill -KILL "$kelvo_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export QT_QPA_PLATFORM=xcb LC_ALL=en_US.UTF-8

fail() {
  echo "FAIL: $*" >&2
  [[ -s "$work/kelvo.log" ]] && { echo "--- kelvo.log" >&2; tail -n 20 "$work/kelvo.log" >&2; }
  if [[ -n "${KELVO_KILL_FAILSHOT:-}" ]] && command -v import >/dev/null; then
    import -window root "$KELVO_KILL_FAILSHOT" || true
  fi
  exit 1
}

# shellcheck source=lib/desktop-wait.sh
source "$root/scripts/lib/desktop-wait.sh"
# The first child of Kelvo running PROGRAM, or nothing.
child_of_kelvo() { pgrep -P "$kelvo_pid" -x "$1" 2>/dev/null | head -n 1; }
has_child() { [[ -n "$(child_of_kelvo "$1")" ]]; }
no_child() { [[ -z "$(child_of_kelvo "$1")" ]]; }
# A process has ended: gone, or a zombie no one reaps.
ended() { [[ ! -e "/proc/$1" ]] || [[ "$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" == Z ]]; }
# Field N (1-based) of /proc/PID/stat, after the command's name.
stat_field() { sed 's/.*) //' "/proc/$1/stat" | awk -v n=$(($2 - 2)) '{print $n}'; }
# Kelvo has used no processor time since the last look (it has shown what it read).
last_cpu=
idle() {
  local cpu
  cpu=$(($(stat_field "$kelvo_pid" 14) + $(stat_field "$kelvo_pid" 15)))
  [[ "$cpu" == "$last_cpu" ]] && return 0
  last_cpu=$cpu
  sleep 0.5
  return 1
}
keys() { xdotool key --clearmodifiers --delay 100 "$@"; }

# A large archive: 30,000 small members, every other one named with "-del". zip takes seconds to
# match 15,000 names against them, and as long to compress the file added.
python3 - "$work/large.zip" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_STORED) as z:
    for i in range(30000):
        tag = '-del' if i % 2 == 1 else ''
        z.writestr('d%03d/member%06d%s.txt' % (i % 100, i, tag), 'x' * 20)
PY
head -c 60000000 /dev/urandom >"$work/big input.bin"
mkdir -p "$work/settings"

# Opens a fresh copy of the archive in Kelvo, in a process group of its own, and waits until
# the listing has ended. Sets $case_dir, $archive, $kelvo_window.
start_case() {
  case_dir="$work/$1"
  mkdir -p "$case_dir"
  archive="$case_dir/large.zip"
  cp "$work/large.zip" "$archive"
  unzip -Z1 "$archive" | sort >"$case_dir/before.txt"
  setsid "$kelvo" -i "$work/settings" "$archive" >"$work/kelvo.log" 2>&1 &
  kelvo_pid=$!
  wait_for 60 has_window '^Kelvo.*large.zip' || fail "Kelvo did not open the archive"
  # unzip ends once its output is in the pipe; Kelvo then still fills the list.
  wait_for 60 no_child unzip || fail "the listing did not end"
  last_cpu=
  wait_for 60 idle || fail "Kelvo did not settle after the listing"
  kelvo_window=$(window_of '^Kelvo')
  xdotool windowactivate --sync "$kelvo_window" 2>/dev/null || xdotool windowfocus --sync "$kelvo_window"
}

# Waits for zip under Kelvo, kills Kelvo's whole process group with SIGKILL, waits for zip to
# end and checks the archive against before.txt and after.txt (as the run would leave it).
kill_midrun_and_check() {
  local what=$1
  wait_for 60 has_child zip || fail "$what: zip did not start"
  local zip_pid
  zip_pid=$(child_of_kelvo zip)
  local kelvo_group zip_group zip_session
  kelvo_group=$(stat_field "$kelvo_pid" 5)
  zip_group=$(stat_field "$zip_pid" 5)
  zip_session=$(stat_field "$zip_pid" 6)
  [[ "$kelvo_group" == "$kelvo_pid" ]] || fail "$what: Kelvo is not in a group of its own"
  [[ "$zip_group" != "$kelvo_group" && "$zip_session" == "$zip_pid" ]] ||
    fail "$what: zip (group $zip_group, session $zip_session) is in Kelvo's group $kelvo_group"
  local list_file
  list_file=$(readlink "/proc/$zip_pid/fd/0" || true)
  ! ended "$zip_pid" || fail "$what: zip ended before Kelvo was killed: nothing was tried"
  kill -KILL -- "-$kelvo_group"
  wait "$kelvo_pid" 2>/dev/null || true
  kelvo_pid=
  wait_for 240 ended "$zip_pid" || fail "$what: zip did not end"
  echo "$what: zip (process group $zip_group, Kelvo's $kelvo_group) ran on after Kelvo was killed"
  # Kelvo removes its list file when the run ends; killed, it cannot.
  if [[ "$list_file" == /* && -f "$list_file" ]]; then
    echo "$what: Kelvo's list file is left: $list_file ($(stat -c %a "$list_file"))"
    rm -f "$list_file"
  fi

  unzip -tq "$archive" >"$case_dir/test.txt" 2>&1 || fail "$what: the archive is damaged: $(head -n 5 "$case_dir/test.txt")"
  unzip -Z1 "$archive" | sort >"$case_dir/now.txt"
  local left
  left=$(cd "$case_dir" && find . -maxdepth 1 -name 'zi*' -printf '%f ')
  [[ -z "$left" ]] || fail "$what: zip's temporary files are left beside the archive: $left"
  if cmp -s "$case_dir/now.txt" "$case_dir/before.txt"; then
    echo "$what: the archive is as before"
  elif cmp -s "$case_dir/now.txt" "$case_dir/after.txt"; then
    echo "$what: the archive is as after"
  else
    fail "$what: the archive is neither as before nor as after: $(diff "$case_dir/before.txt" "$case_dir/now.txt" | head -n 5)"
  fi
}

# ---- delete: Mark choice "-del", F7, Yes ---------------------------------------------------------
start_case delete
keys alt+o m c
wait_for 20 has_window '^Mark choice' || fail "no Mark choice dialog"
xdotool type --delay 50 -- '-del'
keys Return
keys F7
wait_for 20 has_window '^Attention' || fail "no question before deleting"
keys Return
wait_for 60 has_child zip || fail "delete: zip did not start"
# After: the members zip was asked to delete are gone.
cat "/proc/$(child_of_kelvo zip)/fd/0" | sort >"$case_dir/asked.txt" || true
[[ -s "$case_dir/asked.txt" ]] || fail "delete: zip reads no list of names"
comm -23 "$case_dir/before.txt" "$case_dir/asked.txt" >"$case_dir/after.txt"
echo "delete: zip deletes $(wc -l <"$case_dir/asked.txt") members"
kill_midrun_and_check delete
echo "PASS: Kelvo killed while zip deletes"

# ---- add: F5, a typed name, Add --------------------------------------------------------------------
start_case add
keys F5
wait_for 20 has_window '^Add files$' || fail "no Add dialog"
xdotool windowfocus --sync "$(window_of '^Add files$')" 2>/dev/null || true
xdotool type --delay 20 -- "\"$work/big input.bin\""
keys Return
wait_for 60 has_child zip || fail "add: zip did not start"
# After: the one file added, under the name zip stores for it.
stored="${work#/}/big input.bin"
{ cat "$case_dir/before.txt"; echo "$stored"; } | sort >"$case_dir/after.txt"
kill_midrun_and_check add
if grep -qxF "$stored" "$case_dir/now.txt"; then
  unzip -p "$archive" "$stored" | cmp -s - "$work/big input.bin" || fail "add: the member added is not the file"
fi
echo "PASS: Kelvo killed while zip adds"
