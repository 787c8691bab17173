#!/bin/bash
# Tapes under Xvfb: games recorded with --record as a player plays them, replayed headless
# and in the window; every level's winning run watched to its congratulation; H on
# level 2; and the tapes the game refuses before a window opens.
#
# usage: tapes.sh DELVARO DELVARO_SIM DELVARO_MAP SOURCE_DIR OUTPUT_DIR
# The screenshots are left in OUTPUT_DIR.
set -u

game=$1
sim=$2
map=$3
src=$4
out=$5
mkdir -p "$out"
out=$(cd "$out" && pwd)

. "$src/tests/e2e/common.sh"
start_xvfb 1024x768 "$out"
xvfb_pid=$started_pid

# Each part plays in a folder of its own: the tapes, the logs and the level files.
work="$out/work"
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1

key() { xdotool key "$@"; sleep 0.5; }

# Starts the game and waits for its window and its first frame (the HUD's white text).
start_game() {  # log [options of the game]
    "$game" "${@:2}" >"$1" 2>&1 &
    game_pid=$!
    if ! wait_window; then
        fail "$1: no window appeared; the game said: $(cat "$1")"
        return 1
    fi
    sleep 0.8
}

quit_game() {  # what
    key Escape
    key Return
    if wait_exit 5; then
        [ "$rc" -eq 0 ] || fail "$1: the game ended with status $rc"
    else
        fail "$1: the game did not end after Esc and Yes"
    fi
}

# Waits up to $2 seconds for the line that ends a replay in the log $1; prints it.
wait_tape_end() {
    for _ in $(seq $(($2 * 10))); do
        if grep -q 'played to its end' "$1"; then
            grep 'played to its end' "$1" | head -n 1
            return 0
        fi
        alive "$game_pid" || return 1
        sleep 0.1
    done
    return 1
}

# Pixels that differ between two screenshots.
differing() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }
# The same below the head-up display, where the play field is (a replay says in the
# display that it plays, and the counters are compared as text).
field_differing() {
    convert "$1" -crop 1024x727+0+41 +repage "$out/field-a.png"
    convert "$2" -crop 1024x727+0+41 +repage "$out/field-b.png"
    differing "$out/field-a.png" "$out/field-b.png"
}

# ---- tapes that cannot be played: refused before any window opens -----------------
mkdir -p refused
cd refused || exit 1
mkdir a-folder.sim
printf 'start 1\ntick 3\njump 4\n' >bad-line.sim
printf 'start 1\ntick 3\nkey Esc\n' >no-answer.sim
printf 'start 1 external\ntick 3\n' >external.sim
# name|exit status (2: refused before any window opens)|options|what stderr must hold
while IFS='|' read -r name want args expect; do
    before=$(xdotool search --name '^Delvaro$' 2>/dev/null | wc -l)
    # shellcheck disable=SC2086
    err=$(timeout 20 "$game" $args 2>&1 >/dev/null)
    status=$?
    lines=$(printf '%s\n' "$err" | grep -c .)
    after=$(xdotool search --name '^Delvaro$' 2>/dev/null | wc -l)
    if [ "$status" -eq "$want" ] && [ "$lines" -eq 1 ] && [[ $err == delvaro:* ]] &&
        [[ $err == *"$expect"* ]] && [ "$after" -eq "$before" ]; then
        pass "$name: status $want, \"$err\""
    else
        fail "$name: status $status, $lines line(s), windows $before -> $after: $err"
    fi
done <<'EOF'
a missing tape|2|--replay no-such.sim|no-such.sim: no such file
a folder for a tape|2|--replay a-folder.sim|a-folder.sim: not a regular file
a bad line|2|--replay bad-line.sim|bad-line.sim: line 3: unknown command "jump"
a question with no answer|2|--replay no-answer.sim|no-answer.sim: line 3: a question with no answer
an external level with no files|2|--replay external.sim|line 1: the tape plays the level file "level1.bmp"
a folder to record into|2|--record a-folder.sim|a-folder.sim: not a regular file
--record and --replay together|2|--record x.sim --replay bad-line.sim|cannot go together
EOF
cd "$work" || exit 1

# ---- games recorded as played, replayed headless and in the window ------------------
# Two levels of the player's own: won at the first step, and a stone that falls on the
# player's head at the start, which ends the game after three deaths.
"$map" bmp "$src/tests/e2e/tapes/won_at_first_step.txt" level1.bmp >/dev/null || fail "level1.bmp"
"$map" bmp "$src/tests/e2e/tapes/stone_on_the_head.txt" level2.bmp >/dev/null || fail "level2.bmp"
mkdir -p builtin
xmessage_focus() {  # another window takes the focus, then the game has it back
    xmessage -geometry 200x60+10+700 "another window" 2>/dev/null &
    other_pid=$!
    local other=""
    for _ in $(seq 50); do
        other=$(xdotool search --name '^xmessage$' 2>/dev/null | head -n 1)
        [ -n "$other" ] && break
        sleep 0.1
    done
    [ -n "$other" ] && xdotool windowfocus "$other"
    sleep 0.5
    kill "$other_pid" 2>/dev/null
    wait "$other_pid" 2>/dev/null
    other_pid=""
    xdotool windowfocus "$window"
    sleep 0.5
}

session_keys() {  # moves of every kind, a question answered No, a focus loss
    key Return
    key Return
    key Right
    key Right
    key Down
    key ctrl+Left
    # A chord whose Shift goes up before its arrow: one eat, never a walk after it.
    xdotool key --delay 200 shift+Right
    sleep 0.5
    key Escape
    key Escape # No: play goes on
    key Down
    xmessage_focus
    key p # the focus loss paused the game
    key Right # (away from the bomb, which a step under it would bring down)
    key Right
}
session_levels() {  # the player's levels: a level won, three deaths, a new game
    key Return
    key Return # a new game
    key Return # with the external levels
    key Right  # level 1 is won at the first step
    key Return # the congratulation
    sleep 0.5
    key Return # the stone: "Попробуйте еще раз"
    sleep 0.5
    key Return
    sleep 0.5
    key Return # "Вы проиграли"
    key Return
    key Return  # a new game
    key Escape  # with the built-in levels
    key Right
    key Right
}
session_builtin() {  # --level 4, F2 answered Yes and No
    key Return
    key Return
    key Up
    key F2
    key Return # a life for a restart
    key F2
    key Escape
    key Right
}

# The title screen, which Esc after a replay brings back.
cd "$work/builtin" || exit 1
if start_game "$out/title.log"; then
    snap "$out/title.png"
    quit_game "the title"
fi

# name|folder|options|the keys played
while IFS='|' read -r name dir options keys; do
    [ -n "$name" ] || continue
    cd "$work/$dir" || exit 1
    tape="$work/$name.sim"
    # shellcheck disable=SC2086
    start_game "$out/record-$name.log" --record "$tape" $options || continue
    "$keys"
    key p # paused, so that the picture stands still for the screenshot
    sleep 0.3
    snap "$out/record-$name.png"
    quit_game "recording $name"
    final=$(sed -n 's/^# final: //p' "$tape")
    if [ -z "$final" ]; then
        fail "$name: the tape has no final counters: $(tail -n 3 "$tape")"
        continue
    fi
    # Headless: the same counters, the confirmed quit at its end taken off so that the
    # state can be dumped.
    replayed=$( (sed '/^answer yes$/{N;/\nkey Esc$/d;}' "$tape"; echo dump) | "$sim" |
        sed -n 's/^\(level=[^ ]* lives=[^ ]* bombs=[^ ]* diamonds=[^ ]* yellow=[^ ]* olive=[^ ]* halted=[^ ]*\).*/\1/p' |
        tail -n 1)
    if [ "$replayed" = "$final" ]; then
        pass "$name: delvaro-sim replays the tape to its final counters: $final"
    else
        fail "$name: the tape ends at \"$final\", delvaro-sim at \"$replayed\""
    fi
    # In the window, at 8 times the pace: the same picture at the end.
    start_game "$out/replay-$name.log" --replay "$tape" || continue
    key plus plus plus
    snap "$out/replay-$name-8x.png"
    if end=$(wait_tape_end "$out/replay-$name.log" 120); then
        sleep 0.5
        snap "$out/replay-$name.png"
        d=$(field_differing "$out/record-$name.png" "$out/replay-$name.png")
        if [ "$d" = 0 ] && [[ $end == *"$final"* ]]; then
            pass "$name: delvaro --replay ends on the recorded picture and counters"
        else
            fail "$name: --replay ends with $d pixels unlike the recorded picture: $end"
        fi
        # Esc ends the replay and brings the title back.
        key Escape
        snap "$out/replay-$name-title.png"
        if [ "$(differing "$out/replay-$name-title.png" "$out/title.png")" = 0 ]; then
            pass "$name: Esc after the replay brings the title back"
        else
            fail "$name: after Esc the screen is not the title"
        fi
    else
        fail "$name: --replay did not reach the tape's end: $(cat "$out/replay-$name.log")"
    fi
    quit_game "replay of $name"
done <<'EOF'
keys|builtin||session_keys
levels|.||session_levels
builtin|builtin|--level 4|session_builtin
EOF
cd "$work" || exit 1

grep -q '^focus lost$' "$work/keys.sim" && grep -q '^answer no$' "$work/keys.sim" &&
    grep -q '^key Left ctrl$' "$work/keys.sim" && grep -q '^key Right shift$' "$work/keys.sim" &&
    pass "the keys' tape holds the focus loss, the No and the modifiers" ||
    fail "the keys' tape lacks a focus loss, a No or a modifier: $(cat "$work/keys.sim")"
# The line after the eat, ticks aside, is not the same arrow without its Shift.
after_eat=$(grep -v '^tick' "$work/keys.sim" | grep -A1 '^key Right shift$' | sed -n 2p)
[ -n "$after_eat" ] && [ "$after_eat" != "key Right" ] &&
    pass "a held arrow whose Shift was let go does not repeat as a walk" ||
    fail "after the eat came '$after_eat': $(cat "$work/keys.sim")"
grep -q '^start 1 external$' "$work/levels.sim" && grep -q '^start 1$' "$work/levels.sim" &&
    pass "the levels' tape starts the player's levels, then the built-in ones" ||
    fail "the levels' tape: $(grep start "$work/levels.sim")"

# ---- H on level 2: the winning run shown, then the player's game as it was -----------
cd "$work/builtin" || exit 1
if start_game "$out/show-me.log" --level 2 --record "$work/show-me.sim"; then
    key Return
    key Return
    key Right
    key Down
    key p
    snap "$out/show-me-before.png"
    key h
    snap "$out/show-me-question.png"
    key Return # Да
    sleep 2
    snap "$out/show-me-run.png"
    key Escape # mid-run
    snap "$out/show-me-after.png"
    d=$(differing "$out/show-me-before.png" "$out/show-me-after.png")
    r=$(differing "$out/show-me-before.png" "$out/show-me-run.png")
    if [ "$d" = 0 ] && [ "$r" != 0 ]; then
        pass "H on level 2: the run is shown ($r pixels differ), Esc brings the game back unchanged"
    else
        fail "H on level 2: $r pixels differ during the run, $d after Esc"
    fi
    key p
    key Right
    key p
    quit_game "H"
    # The tape: the game was paused when H was pressed, so nothing of the run is in it.
    if ! grep -q 'winning run' "$work/show-me.sim" && [ "$(grep -c '^key Pause$' "$work/show-me.sim")" -eq 3 ]; then
        pass "H leaves nothing of the shown run in the tape"
    else
        fail "H and the tape: $(cat "$work/show-me.sim")"
    fi
fi

# ---- a tape that cannot be written to the end: said at once, and the exit status ----
cd "$work/builtin" || exit 1
# At most 1 KB may be written, and going past it is an error rather than the end.
(
    ulimit -f 1
    trap '' XFSZ
    exec "$game" --level 2 --record "$work/full.sim"
) >"$out/full.log" 2>&1 &
game_pid=$!
window=""
for _ in $(seq 100); do
    window=$(xdotool search --name '^Delvaro$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
done
sleep 0.8
key Return
key Return
# Some 1.5 KB of keys, then a restart of the level, where the tape is flushed.
# shellcheck disable=SC2046
xdotool key --delay 40 $(for _ in $(seq 75); do printf 'Right Left '; done)
sleep 0.5
key F2
key Return
sleep 0.5
said=$(grep -c 'the tape .*full.sim: File too large; the game goes on unrecorded' "$out/full.log")
key Escape
key Return
if wait_exit 5 && [ "$rc" -eq 1 ] && [ "$said" -eq 1 ] && [ "$(stat -c %s "$work/full.sim")" -le 1024 ]; then
    pass "a tape that fills its room: said while playing, the game goes on, exit status 1"
else
    fail "a tape that fills its room: said $said times, status $rc: $(cat "$out/full.log")"
fi

# ---- every level's winning run, watched in the window at 8 times the pace ------------
for run in "$src"/assets/levels/runs/level*.sim; do
    n=$(basename "$run" .sim)
    n=${n#level}
    start_game "$out/run-$n.log" --replay "$run" || continue
    key plus plus plus
    if end=$(wait_tape_end "$out/run-$n.log" 60); then
        if [ "$n" -eq 15 ]; then want="level=16 .* halted=1"; else want="level=$((n + 1)) .* halted=0"; fi
        if [[ $end =~ $want ]]; then
            pass "level $n's winning run is played in the window past the congratulation: $end"
        else
            fail "level $n's winning run ends at $end"
        fi
        [ "$n" -eq 2 ] && snap "$out/run-2-end.png"
    else
        fail "level $n's winning run did not end in 60 s: $(cat "$out/run-$n.log")"
    fi
    key Escape
    quit_game "run $n"
done

if [ "$failures" -eq 0 ]; then
    echo "all tape checks passed"
    exit 0
fi
echo "$failures tape check(s) failed"
exit 1
