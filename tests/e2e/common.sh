#!/bin/bash
# Sourced by the tests that play the game under Xvfb, once their arguments are read: the
# tally of failures, the processes ended when the test ends, the X server's start
# (start_xvfb), the screenshot and the pixel counts read from it ($shot), and waiting for
# the game's window and for its end.

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

# Whatever of these holds a process id when the test ends is stopped: the game first.
game_pid=""
other_pid=""
xvfb_pid=""
xvfb_small_pid=""
xvfb_big_pid=""
cleanup() {
    local pid
    for pid in "$game_pid" "$other_pid" "$xvfb_pid" "$xvfb_small_pid" "$xvfb_big_pid"; do
        [ -n "$pid" ] && kill "$pid" 2>/dev/null
    done
    wait 2>/dev/null
}
trap cleanup EXIT

. "$(dirname "${BASH_SOURCE[0]}")/../xvfb.sh"

snap() { import -window root "$1" 2>/dev/null; }
# Pixels of exactly colour $1 in the rectangle w x h at (x, y) of $shot.
count() {
    convert "$shot" -crop "$4x$5+$2+$3" +repage -fill black +opaque "$1" \
        -fill white -opaque "$1" -colorspace gray -format '%[fx:int(mean*w*h+0.5)]' info: |
        awk '{printf "%d\n", $1}'
}
# Pixels that are not black in the rectangle w x h at (x, y).
nonblack() {
    convert "$shot" -crop "$3x$4+$1+$2" +repage -fill white +opaque black \
        -colorspace gray -format '%[fx:int(mean*w*h+0.5)]' info: | awk '{printf "%d\n", $1}'
}
# Bounding box "WxH+X+Y" of the pixels of colour $1 inside the rectangle.
bbox() {
    convert "$shot" -crop "$4x$5+$2+$3" +repage -fill black +opaque "$1" -format '%@' info:
}
# True when the tile at ($1, $2) of the atlas picture $atlas shows at ($3, $4) of $shot,
# pixel for pixel (the pictures compared are left in $out).
tile_at() {
    convert "$atlas" -crop "30x30+$1+$2" +repage "$out/tile-want.png"
    convert "$shot" -crop "30x30+$3+$4" +repage "$out/tile-seen.png"
    [ "$(compare -metric AE "$out/tile-want.png" "$out/tile-seen.png" null: 2>&1)" = "0" ]
}

alive() {
    local s
    s=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
    [[ $s != Z* ]]
}

# Waits up to 10 s for the game's window, its id then in $window; false when the game
# ended first or no window came.
wait_window() {
    window=""
    for _ in $(seq 100); do
        window=$(xdotool search --name '^Delvaro$' 2>/dev/null | head -n 1)
        [ -n "$window" ] && return 0
        alive "$game_pid" || return 1
        sleep 0.1
    done
    return 1
}

# Waits up to 5 s for the game's first frame: the head-up display's white text, at any scale.
wait_first_frame() {
    for _ in $(seq 50); do
        snap "$shot"
        [ "$(count white 8 5 180 39)" -gt 0 ] && return 0
        sleep 0.1
    done
    return 1
}

# Starts the game in the folder $3 with the options after, what it says in the log $2,
# and waits for its window and its first frame; without a window the test ends there.
open_game() {  # name log folder [options of the game]
    (cd "$3" && exec "$game" "${@:4}") >"$2" 2>&1 &
    game_pid=$!
    if ! wait_window; then
        fail "$1: no window appeared; the game said:"
        cat "$2"
        exit 1
    fi
    wait_first_frame || fail "$1: the head-up display never appeared"
}

# Waits up to $1 seconds for the game to end, its exit status then in $rc; a game still
# running after them is stopped, and the answer is false.
wait_exit() {
    rc="still running"
    for _ in $(seq $(($1 * 10))); do
        if ! alive "$game_pid"; then
            wait "$game_pid"
            rc=$?
            game_pid=""
            return 0
        fi
        sleep 0.1
    done
    kill "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
    game_pid=""
    return 1
}
