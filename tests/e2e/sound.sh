#!/bin/bash
# The game with sound under Xvfb: a level played on SDL's dummy audio driver without a
# word on standard error; one line at most without a device; what the disk driver
# records (sound with it on, silence with --mute, after M and while paused); and the
# CPU the game uses while playing with the sound on and off, side by side.
#
# usage: sound.sh DELVARO OUTPUT_DIR
set -u

game=$1
out=$2
mkdir -p "$out"

. "$(dirname "$0")/common.sh"
start_xvfb 1024x768 "$out"
xvfb_pid=$started_pid

# start NAME DRIVER [GAME OPTIONS...]: the game on the given audio driver, its window up.
start() {
    local name=$1 driver=$2
    shift 2
    SDL_AUDIODRIVER=$driver SDL_DISKAUDIOFILE="$out/$name.raw" "$game" "$@" \
        >"$out/$name.out" 2>"$out/$name.err" &
    game_pid=$!
    for _ in $(seq 100); do
        xdotool search --name '^Delvaro$' >/dev/null 2>&1 && break
        alive "$game_pid" || break
        sleep 0.1
    done
    sleep 0.5
}

# A new game on level 1, answered Yes.
new_game() {
    xdotool key Return
    sleep 0.5
    xdotool key Return
    sleep 0.8
}

# One key every 0.25 s: each acts on its own tick.
keys() {
    for k in "$@"; do
        xdotool key "$k"
        sleep 0.25
    done
}

# From the start of level 1: dig down, back up beside the shaft, and drop a bomb down it.
dig_and_blast() {
    keys Down Down Down Right Up Up Up Up ctrl+Left
    sleep 1.5
}

# Esc and Yes: the game must end with status 0.
quit() {
    xdotool key Escape
    sleep 0.5
    xdotool key Return
    for _ in $(seq 50); do
        alive "$game_pid" || break
        sleep 0.1
    done
    if alive "$game_pid"; then
        fail "$1: the game did not end after Esc and Yes"
        kill "$game_pid"
        wait "$game_pid" 2>/dev/null
    else
        wait "$game_pid"
        local rc=$?
        [ "$rc" -eq 0 ] || fail "$1: the game ended with status $rc"
    fi
    game_pid=""
}

bytes() { stat -c %s "$1" 2>/dev/null || echo 0; }

# The loudest sample of the raw 16-bit recording $1 from byte $2 to byte $3.
loudest() {
    local from=$(($2 / 2 * 2)) to=$3
    [ "$to" -gt "$from" ] || { echo 0; return; }
    od -An -v -td2 -w2 -j "$from" -N $((to - from)) "$1" |
        awk 'BEGIN { m = 0 } { v = $1 < 0 ? -$1 : $1; if (v > m) m = v } END { print m }'
}

# ---- 1. a level on the dummy driver: played, no word on standard error --------------
start dummy dummy
new_game
dig_and_blast
keys m Down m Left
alive "$game_pid" && pass "dummy driver: the level plays, M pressed twice" ||
    fail "dummy driver: the game ended while playing"
quit "dummy driver"
if [ -s "$out/dummy.err" ]; then
    fail "dummy driver: standard error says: $(cat "$out/dummy.err")"
else
    pass "dummy driver: nothing on standard error"
fi

# ---- 2. no such device: silence and one line ------------------------------------------
start nodevice no-such-driver
new_game
keys Down Down Right
alive "$game_pid" && pass "without a device the level plays" ||
    fail "without a device the game ended while playing"
quit "without a device"
lines=$(grep -c . "$out/nodevice.err")
if [ "$lines" -eq 1 ] && grep -q '^delvaro: no sound: ' "$out/nodevice.err"; then
    pass "without a device: one line, \"$(cat "$out/nodevice.err")\""
else
    fail "without a device: $lines line(s) on standard error: $(cat "$out/nodevice.err")"
fi

# ---- 3. what is heard: the disk driver's recording --------------------------------------
start heard disk
new_game
dig_and_blast
peak=$(loudest "$out/heard.raw" 0 "$(bytes "$out/heard.raw")")
[ "$peak" -ge 8000 ] && pass "sound on: digging and the blast are heard (peak $peak)" ||
    fail "sound on: the recording's peak is only $peak"

# M: silence from the next buffer on, until M again.
xdotool key m
sleep 0.15
from=$(($(bytes "$out/heard.raw") + 4096))
keys Right Down
sleep 0.3
to=$(bytes "$out/heard.raw")
peak=$(loudest "$out/heard.raw" "$from" "$to")
[ "$peak" -eq 0 ] && pass "after M: silence" || fail "after M: peak $peak in the recording"
xdotool key m
sleep 0.15
from=$(bytes "$out/heard.raw")
keys Right Down
sleep 0.3
to=$(bytes "$out/heard.raw")
peak=$(loudest "$out/heard.raw" "$from" "$to")
[ "$peak" -gt 0 ] && pass "after M again: digging heard (peak $peak)" ||
    fail "after M again: silence"

# Pause in the middle of a blast: the blast is cut off. The bomb falls down a shaft of
# three cells and goes off some 0.6 s after it is thrown; its sound lasts 0.6 s.
keys Down Down Right Up Up Up
from=$(bytes "$out/heard.raw")
xdotool key ctrl+Left
sleep 0.9
xdotool key Pause
sleep 0.1
to=$(bytes "$out/heard.raw")
if [ "$(loudest "$out/heard.raw" "$from" "$to")" -gt 0 ]; then
    from=$((to + 4096))
    sleep 0.8
    to=$(bytes "$out/heard.raw")
    peak=$(loudest "$out/heard.raw" "$from" "$to")
    [ "$peak" -eq 0 ] && pass "Pause cuts the blast off" || fail "paused: peak $peak in the recording"
else
    echo "skipped: the blast was not heard before Pause"
fi
xdotool key Pause
quit "the disk driver"

start muted disk --mute
new_game
dig_and_blast
peak=$(loudest "$out/muted.raw" 0 "$(bytes "$out/muted.raw")")
[ "$peak" -eq 0 ] && pass "--mute: silence" || fail "--mute: peak $peak in the recording"
quit "--mute"

# ---- 4. CPU while playing, sound on and off -----------------------------------------------
# Nanoseconds the game's threads have run, all of them together.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { print s + 0 }'; }
measure() {
    local name=$1
    shift
    start "$name" dummy "$@"
    new_game
    local before
    before=$(cpu_ns "$game_pid")
    local t0
    t0=$(date +%s%N)
    for _ in 1 2; do
        keys Down Down Left Left Up Up Right Right
    done
    local used=$(($(cpu_ns "$game_pid") - before)) wall=$(($(date +%s%N) - t0))
    quit "$name"
    result="$((used / 1000000)) ms of CPU in $((wall / 1000000)) ms"
    result+=" ($(awk -v u="$used" -v w="$wall" 'BEGIN { printf "%.2f", 100 * u / w }') %)"
}
measure cpu-on
on=$result
measure cpu-off --mute
off=$result
echo "CPU while playing, sound on:  $on"
echo "CPU while playing, sound off: $off"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all checks passed"
