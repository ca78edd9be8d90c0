# Sourced by the cost scripts: a private Xvfb of 1280x1024 (DISPLAY points
# at it; it and $scratch go at exit) and the share of a core a process uses.
# Needs $name_of_script set to the caller's name, for its messages.
for tool in Xvfb xdotool; do
  command -v $tool >/dev/null || { echo "$name_of_script: $tool is missing (sh scripts/deps.sh test)" >&2; exit 1; }
done

scratch=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT INT TERM

# The server writes the display number it took.
mkfifo "$scratch/displayfd"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$scratch/displayfd" >/dev/null 2>&1 &
xvfb_pid=$!
read -r number <"$scratch/displayfd"
export DISPLAY=":$number"
unset WAYLAND_DISPLAY

now() { date +%s.%N; }
# The CPU time of all the process's threads so far, in nanoseconds (the
# scheduler's count: finer than the clock ticks of /proc/PID/stat).
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ t += $1 } END { print t + 0 }'; }

# cpu_share PID SPAN: the share of a core (0..1) PID uses over the next
# SPAN seconds; empty when it ends first.
cpu_share() {
  t0=$(now) c0=$(cpu_ns "$1")
  sleep "$2"
  t1=$(now) c1=$(cpu_ns "$1")
  kill -0 "$1" 2>/dev/null || return 0
  awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" \
    'BEGIN { printf "%.5f\n", (c1 - c0) / 1e9 / (t1 - t0) }'
}
