#!/bin/bash
# End-to-end run of the level editor under Xvfb, with xdotool's mouse and keys: a small
# level painted and saved, played with F5 and won by keys, asked about with F9 and its
# win watched with F6 and saved as a run that delvaro-sim replays, then the question on
# leaving.
#
# usage: editor.sh DELVARO DELVARO_SIM DELVARO_MAP OUTPUT_DIR
# The screenshots are left in OUTPUT_DIR (editor-*.png).
set -u

game=$1
sim=$2
map=$3
out=$4
mkdir -p "$out"
work="$out/work"
rm -rf "$work"
mkdir -p "$work"

. "$(dirname "$0")/common.sh"

# ---- a file that is no map: one line and status 2, before any window opens ---------
mkdir -p "$work/folder.bmp"
printf 'not a map\n' >"$work/bad.txt"
for bad in folder.bmp bad.txt; do
    err=$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY "$game" --edit "$bad" 2>&1 >/dev/null)
    rc=$?
    if [ "$rc" -eq 2 ] && [ "$(printf '%s\n' "$err" | grep -c .)" -eq 1 ] &&
        [[ $err == "delvaro: $bad: "* ]]; then
        pass "--edit $bad is refused: $err"
    else
        fail "--edit $bad: status $rc, $err"
    fi
done

# Big enough for the whole map beside the panel at scale 1.
start_xvfb 2400x1400 "$out"
xvfb_pid=$started_pid

shot="$out/editor-current.png"
# Waits until at least $2 pixels of colour $1 are in the rectangle $3..$6 (up to 5 s).
wait_for() {
    for _ in $(seq 50); do
        snap "$shot"
        [ "$(count "$1" "$3" "$4" "$5" "$6")" -ge "$2" ] && return 0
        sleep 0.1
    done
    return 1
}

# The panel's background and the box's face.
panel='#1C1C24'
face='#D4D0C8'  # anywhere: the game puts its boxes clear of the player
# The centre of cell (x, y): the map stands centred in the 2040 pixels left of the panel.
cell() { echo $((120 + 30 * $1 + 15)) $((100 + 30 * $2 + 15)); }

start_editor() {  # name file
    (cd "$work" && exec "$game" --edit "$2" --mute --scale 1) >"$out/editor-$1.log" 2>&1 &
    game_pid=$!
    if ! wait_for "$panel" 100000 2040 0 360 1400; then
        fail "$1: the editor's panel never appeared:"
        cat "$out/editor-$1.log"
        exit 1
    fi
    window=$(xdotool search --name '^Delvaro$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && xdotool windowfocus --sync "$window" 2>/dev/null
    pass "$1: the editor opened"
}

# ---- paint a small level with the mouse and the legend keys, then save it ---------
start_editor paint mine.bmp
snap "$out/editor-new.png"
cp "$out/editor-new.png" "$shot"
# The new map: the ring's brick and the earth fill the map's place, nothing is black.
filled=$(nonblack 120 100 1800 1200)
if [ "$filled" -ge 2100000 ]; then pass "a new map fills its place ($filled pixels)"; else fail "the new map has black holes: $filled pixels"; fi
xdotool type '*'
xdotool mousemove $(cell 4 1) click 1
xdotool type 'o'
xdotool mousemove $(cell 20 20) keydown shift mousedown 1 mousemove $(cell 22 21) \
    mousemove $(cell 24 22) mouseup 1 keyup shift
xdotool type '.'
xdotool mousemove $(cell 10 10) mousedown 1 mousemove $(cell 12 10) mousemove $(cell 15 10) mouseup 1
# A stone painted by the keyboard cursor (left where the drag ended), undone and redone.
xdotool key Down Down Down
xdotool type 'o'
xdotool key space ctrl+z ctrl+y
# The right button paints earth back over one cell of the tunnel.
xdotool mousemove $(cell 15 10) click 3
sleep 0.3
snap "$out/editor-painted.png"
xdotool key ctrl+s
sleep 0.5
if [ -f "$work/mine.bmp" ] && [ "$(stat -c %s "$work/mine.bmp")" -eq 1398 ]; then
    pass "Ctrl+S wrote the 1,398-byte bitmap"
else
    fail "Ctrl+S did not write mine.bmp"
fi
text=$("$map" text "$work/mine.bmp" 2>&1)
row() { printf '%s\n' "$text" | sed -n "$(($1 + 1))p"; }
stones=$(printf '%s' "$text" | tr -cd 'o' | wc -c)
empties=$(printf '%s' "$text" | tr -cd '.' | wc -c)
r=$(row 1)
[ "${r:0:6}" = "#P::*:" ] && pass "the click put a diamond at (4,1)" || fail "row 1 is $r"
[ "$stones" -eq 16 ] && pass "Shift+drag filled 15 stones and Space painted one" ||
    fail "$stones stones, expected 16"
[ "$empties" -eq 5 ] && pass "the drag dug a line of 6 and the right button filled one back" ||
    fail "$empties empty cells, expected 5"
r=$(row 13)
[ "${r:15:1}" = "o" ] && pass "the cursor's stone is at (15,13)" || fail "row 13 is $r"

# ---- F5: play it and win it by keys, Esc back to the editor ------------------------
xdotool key F5
# The head-up display's white caption, top left.
if wait_for white 20 8 5 60 30; then pass "F5 started the game"; else fail "F5 showed no game"; fi
snap "$out/editor-play.png"
# Three steps right take the diamond; a step the once-a-tick rule dropped on a busy
# machine is made again.
won=""
for _ in $(seq 8); do
    xdotool key Right
    sleep 0.35
    snap "$shot"
    if [ "$(count "$face" 0 0 2400 1400)" -ge 5000 ]; then
        won=yes
        break
    fi
done
if [ -n "$won" ]; then
    pass "steps right won the level: the congratulation is shown"
else
    fail "no box after the diamond was taken"
fi
snap "$out/editor-won.png"
xdotool key Return
sleep 0.3
xdotool key Escape
if wait_for "$panel" 100000 2040 0 360 1400; then pass "Esc came back to the editor"; else fail "Esc did not come back"; fi
snap "$out/editor-back.png"

# ---- F9: the solver wins it, Ctrl+R saves the run ----------------------------------
xdotool key F9
won=""
for _ in $(seq 100); do
    sleep 0.1
    xdotool key ctrl+r
    [ -s "$work/mine.sim" ] && won=yes && break
done
snap "$out/editor-solved.png"
if [ -n "$won" ]; then pass "F9 reported a win and Ctrl+R saved mine.sim"; else fail "no win was reported"; fi
if [ -n "$won" ]; then
    cp "$work/mine.bmp" "$work/level1.bmp"
    msg=$(cd "$work" && "$sim" mine.sim | grep message:)
    [[ $msg == *"Поздравляю"* ]] && pass "the saved run wins the level in delvaro-sim" ||
        fail "the saved run does not win: $msg"
fi

# F6 plays the solver's run in the game, a key a tick, up to the congratulation.
xdotool key F6
if wait_for "$face" 5000 0 0 2400 1400; then
    pass "F6 played the winning run to the congratulation"
else
    fail "F6 showed no win"
fi
snap "$out/editor-watched.png"
xdotool key Return
sleep 0.3
xdotool key Escape
if wait_for "$panel" 100000 2040 0 360 1400; then pass "Esc came back from the run"; else fail "Esc did not come back from the run"; fi

# Nothing changed since the save: Esc leaves at once, with status 0.
xdotool key Escape
if wait_exit 5 && [ "$rc" -eq 0 ]; then pass "Esc left the saved map with status 0"; else fail "Esc: $rc"; fi

# ---- a change not saved: the question, Отмена stays, Нет leaves without saving -----
before=$(md5sum <"$work/mine.bmp")
start_editor ask mine.bmp
xdotool type 'b'
xdotool mousemove $(cell 30 30) click 1
sleep 0.2
xdotool key Escape
if wait_for "$face" 5000 0 0 2400 1400; then pass "Esc with a change asks"; else fail "Esc with a change asked nothing"; fi
snap "$out/editor-question.png"
xdotool key Escape
sleep 0.5
alive "$game_pid" && pass "Отмена (Esc) stays in the editor" || fail "the editor ended on Отмена"
xdotool key Escape
wait_for "$face" 5000 0 0 2400 1400
xdotool key n
if wait_exit 5 && [ "$rc" -eq 0 ]; then pass "Нет left with status 0"; else fail "Нет: $rc"; fi
[ "$(md5sum <"$work/mine.bmp")" = "$before" ] && pass "Нет left the file as it was" ||
    fail "Нет changed the file"

echo "$failures failure(s); screenshots in $out"
[ "$failures" -eq 0 ]
