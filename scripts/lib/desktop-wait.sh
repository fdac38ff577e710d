# Waiting in a real X session, for the scripts that drive Kelvo with xdotool (sourced).

# Polls `command...` until it succeeds, for up to SECONDS.
wait_for() {
  local limit=$1
  shift
  local end=$((SECONDS + limit))
  until "$@"; do
    ((SECONDS < end)) || return 1
    sleep 0.05
  done
}

# The first window whose name matches a pattern, once it is mapped.
window_of() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
has_window() { [[ -n "$(window_of "$1")" ]]; }
