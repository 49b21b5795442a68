# Sourced by the figure scripts (kept out of bench/figures/*.sh, so bench/run
# does not run it): where the build is, a scratch tree, timing helpers.

# The build to measure: $RUKAN_BUILD, else build/ beside bench/.
build="${RUKAN_BUILD:-$(cd "$(dirname "$0")/../.." && pwd)/build}"

# make_work NAME: $work, a fresh directory in $base (/dev/shm when it can be
# written, else /tmp), removed when the script ends, holding $work/home, the
# RUKAN_HOME of the programs run.
make_work() {
    base=/dev/shm
    [ -d "$base" ] && [ -w "$base" ] || base=/tmp
    work=$(mktemp -d "$base/rukan-bench-$1.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$work/home"
    export RUKAN_HOME="$work/home"
}

# map_drive LETTER FOLDER: drive LETTER: of $work/home is FOLDER.
map_drive() {
    mkdir -p "$work/home/dosdevices"
    ln -s "$2" "$work/home/dosdevices/$1:"
}

now() { echo "${EPOCHREALTIME/./}"; }  # microseconds
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# run PROGRAM ARGS...: a bench program of the build; Qt's notes on stderr are
# kept for a failure.
run() { "$build/bench/$1" "${@:2}" 2>"$work/stderr" || { cat "$work/stderr" >&2; return 1; }; }
