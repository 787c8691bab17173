#!/bin/bash
# End-to-end run of what the player sees around the rules, under Xvfb: the view held at
# the map's edges and the V key, "Пауза", the loss box clear of the player, the title
# screen after game over and after a level that fails to load, --scale kept within the
# screen and a quiet --mute.
#
# usage: view.sh DELVARO DELVARO_SIM DELVARO_MAP ATLAS_BMP OUTPUT_DIR
# The screenshots are left in OUTPUT_DIR (view-*.png).
set -u

game=$(readlink -f "$1")
sim=$(readlink -f "$2")
map=$(readlink -f "$3")
atlas=$(readlink -f "$4")
out=$5
mkdir -p "$out"
out=$(cd "$out" && pwd)

. "$(dirname "$0")/common.sh"

shot="$out/view-current.png"
# True when the w x h rectangle at (x, y) of $shot is the atlas tile at ($1, $2)
# repeated: a row or a column of walls.
tiled_at() {
    convert "$atlas" -crop "30x30+$1+$2" +repage -write mpr:tile +delete \
        -size "$3x$4" tile:mpr:tile "$out/strip-want.png"
    convert "$shot" -crop "$3x$4+$5+$6" +repage "$out/strip-seen.png"
    [ "$(compare -metric AE "$out/strip-want.png" "$out/strip-seen.png" null: 2>&1)" = "0" ]
}

# Starts the game in the working directory $2 and waits for its first frame.
start_game() { open_game "$1" "$out/view-$1.log" "$2" "${@:3}"; }

stop_game() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
    game_pid=""
}

# Waits up to 3 s for a box: at least $1 pixels of its face colour on the screen.
wait_box() {
    for _ in $(seq 30); do
        snap "$shot"
        [ "$(count '#D4D0C8' 0 0 "$screen_w" "$screen_h")" -ge "$1" ] && return 0
        sleep 0.1
    done
    return 1
}
# Waits up to 3 s for no box on the screen.
wait_no_box() {
    for _ in $(seq 30); do
        snap "$shot"
        [ "$(count '#D4D0C8' 0 0 "$screen_w" "$screen_h")" -eq 0 ] && return 0
        sleep 0.1
    done
    return 1
}

# Enter and Yes to the new-game question; a second Yes when $1 is "external".
new_game() {
    xdotool key Return
    wait_box 3000 || { fail "Enter showed no question box"; return 1; }
    xdotool key Return
    if [ "${1:-}" = external ]; then
        wait_no_box
        wait_box 3000 || { fail "no question about the external levels"; return 1; }
        xdotool key Return
    fi
}

# The fields of delvaro-sim's first dump line for the script on standard input, run in
# directory $1: "PX PY VIEWX VIEWY".
sim_state() {
    (cd "$1" && "$sim") | head -n 1 |
        sed -nE 's/.* player=([0-9]+),([0-9]+) view=(-?[0-9]+),(-?[0-9]+) .*/\1 \2 \3 \4/p'
}

# The title screen as at the start: the picture between the panels, black around it, the
# help panel and the prompt in the middle of the top edge. $1 names the moment.
expect_title_screen() {
    local w=$screen_w h=$screen_h
    local tx=$(((w - 400) / 2)) ty=$(((h - 41 - 120 - 300) / 2))
    local lit outside box
    lit=$(nonblack "$tx" "$ty" 400 300)
    outside=$(convert "$shot" -fill black -draw "rectangle $tx,$ty $((tx + 399)),$((ty + 299))" \
        -crop "${w}x$((h - 41 - 120))+0+41" +repage -fill white +opaque black -colorspace gray \
        -format '%[fx:int(mean*w*h+0.5)]' info:)
    box=$(bbox white 100 3 $((w - 200)) 15)
    local centred=no
    if [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]]; then
        local c2=$((2 * (100 + BASH_REMATCH[3]) + BASH_REMATCH[1]))
        [ "${BASH_REMATCH[1]}" -ge 150 ] && [ "$c2" -ge $((w - 6)) ] && [ "$c2" -le $((w + 6)) ] &&
            centred=yes
    fi
    local help
    help=$(count white 0 $((h - 120)) "$w" 120)
    if [ "$lit" -ge 2000 ] && [ "$outside" -eq 0 ] && [ "$help" -ge 1000 ] && [ "$centred" = yes ]; then
        pass "$1: the title screen is back (picture, help, prompt; black elsewhere)"
    else
        fail "$1: title picture $lit lit, $outside lit around it, help $help, prompt centred: $centred ($box)"
    fi
}

# ---- 1. 1920x1080: --scale beyond the screen, a quiet --mute --------------------------
start_xvfb 1920x1080 "$out"
xvfb_pid=$started_pid
screen_w=1920
screen_h=1080

for s in 2 4 8; do
    err=$("$game" --scale "$s" 2>&1 >/dev/null)
    rc=$?
    if [ "$rc" -eq 2 ] && [ "$(printf '%s\n' "$err" | grep -c .)" -eq 1 ] &&
        [[ $err == delvaro:*"--scale $s"*"largest that fits is 1" ]]; then
        pass "--scale $s on 1920x1080 is refused: \"$err\""
    else
        fail "--scale $s on 1920x1080: status $rc, said: $err"
    fi
done

# Without a device the game says so, unless it was started muted: then it says so once
# M switches the sound on.
export SDL_AUDIODRIVER=no-such-driver
start_game mute "$out" --mute
sleep 0.5
if [ -s "$out/view-mute.log" ]; then
    fail "--mute without a device: standard error says: $(cat "$out/view-mute.log")"
else
    pass "--mute without a device: nothing on standard error"
fi
xdotool key m
sleep 0.3
xdotool key Escape
wait_box 3000 && xdotool key Return
for _ in $(seq 50); do alive "$game_pid" || break; sleep 0.1; done
stop_game
unset SDL_AUDIODRIVER
if [ "$(grep -c . "$out/view-mute.log")" -eq 1 ] && grep -q '^delvaro: no sound: ' "$out/view-mute.log"; then
    pass "M after --mute without a device: one line, \"$(cat "$out/view-mute.log")\""
else
    fail "M after --mute without a device: standard error says: $(cat "$out/view-mute.log")"
fi

# ---- 2. the edge-held view on level 1 -------------------------------------------------
read -r px py cx cy <<<"$(printf 'screen 1920 1080\nstart 1\ndump\n' | sim_state "$out")"
start_game edges "$out" --view edges
new_game
sleep 1
snap "$shot"
cp "$shot" "$out/view-edges.png"
# The field fits across: whole, at (60, 41), its top row right under the head-up display.
if tiled_at 0 90 1800 30 60 41 && tiled_at 0 90 30 1020 60 41 && tiled_at 0 90 30 1020 1830 41; then
    pass "edges: the top wall and both side walls stand at (60, 41), (60, 41) and (1830, 41)"
else
    fail "edges: the field's walls are not at the edges of the view (see view-edges.png)"
fi
beside=$(($(nonblack 0 41 60 1039) + $(nonblack 1860 41 60 1039)))
[ "$beside" -eq 0 ] && pass "edges: black only beside the whole width of the field" ||
    fail "edges: $beside lit pixels beside the field"
# No black anywhere on the field's part of the screen but its own tunnels: the bottom
# row of the screen is the map, not the window.
tile_at 0 60 $((60 + px)) $((41 + py)) && pass "edges: the player at ($((60 + px)), $((41 + py)))" ||
    fail "edges: no player at ($((60 + px)), $((41 + py)))"

# V: the designed view, where delvaro-sim puts the field, and back.
xdotool key v
sleep 0.4
snap "$shot"
cp "$shot" "$out/view-centred.png"
if tile_at 0 60 $((cx + px)) $((cy + py)) && [ "$(nonblack 0 41 $((cx > 0 ? cx : 1)) 1039)" -eq 0 ]; then
    pass "V: the centred view, the player at ($((cx + px)), $((cy + py))) with black beyond the field"
else
    fail "V: the centred view does not show the player at ($((cx + px)), $((cy + py)))"
fi
xdotool key v
sleep 0.4
snap "$shot"
if tiled_at 0 90 1800 30 60 41 && tile_at 0 60 $((60 + px)) $((41 + py)); then
    pass "V again: the edge-held view is back"
else
    fail "V again: the edge-held view did not come back"
fi

# ---- 3. "Пауза" -----------------------------------------------------------------------
xdotool key p
sleep 0.4
snap "$shot"
cp "$shot" "$out/view-paused.png"
blue=$(count blue 0 41 1920 1039)
box=$(bbox blue 0 41 1920 1039)
white=0
if [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]]; then
    white=$(count white "${BASH_REMATCH[3]}" $((41 + BASH_REMATCH[4])) "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}")
fi
snap "$out/view-paused-later.png"
sleep 0.6
snap "$shot"
still=$(compare -metric AE "$out/view-paused-later.png" "$shot" null: 2>&1)
if [ "$blue" -ge 500 ] && [ "$white" -ge 80 ] && [ "$still" = 0 ]; then
    pass "P: \"Пауза\" white on blue ($blue blue, $white white at $box), nothing moves"
else
    fail "P: $blue blue and $white white pixels for the notice ($box); $still pixels changed while paused"
fi
xdotool key p
sleep 0.4
snap "$shot"
blue=$(count blue 0 41 1920 1039)
[ "$blue" -eq 0 ] && pass "P again: the notice is gone" || fail "P again: $blue blue pixels remain"

# A lost focus pauses the game, and says so.
if command -v xmessage >/dev/null; then
    xmessage -geometry 200x60+10+1000 "another window" 2>/dev/null &
    other_pid=$!
    other=""
    for _ in $(seq 50); do
        other=$(xdotool search --name '^xmessage$' 2>/dev/null | head -n 1)
        [ -n "$other" ] && break
        sleep 0.1
    done
    if [ -n "$other" ]; then
        xdotool windowfocus "$other"
        sleep 0.5
        snap "$shot"
        cp "$shot" "$out/view-focus-lost.png"
        blue=$(count blue 0 41 1920 900)
        xdotool windowfocus "$window"
        sleep 0.3
        xdotool key p
        sleep 0.4
        snap "$shot"
        after=$(count blue 0 41 1920 900)
        if [ "$blue" -ge 500 ] && [ "$after" -eq 0 ]; then
            pass "a lost focus shows \"Пауза\" ($blue blue pixels); P takes it away"
        else
            fail "a lost focus: $blue blue pixels, $after after P"
        fi
    fi
    kill "$other_pid" 2>/dev/null
    wait "$other_pid" 2>/dev/null
    xdotool windowfocus "$window" 2>/dev/null
fi
stop_game

# ---- 4. 1024x768: the loss box beside the player, then the title again ----------------
start_xvfb 1024x768 "$out"
xvfb_small_pid=$started_pid
screen_w=1024
screen_h=768

# A stone two cells above the player falls on them two ticks after every start.
levels="$out/view-levels"
rm -rf "$levels"
mkdir -p "$levels"
{
    printf '%s\n' "$(printf '#%.0s' $(seq 60))"
    for y in $(seq 1 38); do
        case $y in
            3) row="::::o" ;;
            4) row="::::." ;;
            5) row="::::P" ;;
            *) row="" ;;
        esac
        line="#$row$(printf ':%.0s' $(seq $((58 - ${#row}))))#"
        printf '%s\n' "$line"
    done
    printf '%s\n' "$(printf '#%.0s' $(seq 60))"
} >"$levels/drop.txt"
"$map" bmp "$levels/drop.txt" "$levels/level1.bmp" >/dev/null ||
    fail "delvaro-map could not write the level"
read -r px py cx cy <<<"$(printf 'start 1 external\ndump\n' | sim_state "$levels")"
sx=$((cx + px))
sy=$((cy + py))

start_game loss "$levels"
new_game external
for life in 1 2 3; do
    if ! wait_box 3000; then
        fail "life $life: no box when the stone fell"
        break
    fi
    sleep 0.2
    snap "$shot"
    cp "$shot" "$out/view-loss-$life.png"
    box=$(bbox '#D4D0C8' 0 0 1024 768)
    if [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]]; then
        bw=${BASH_REMATCH[1]} bh=${BASH_REMATCH[2]} bx=${BASH_REMATCH[3]} by=${BASH_REMATCH[4]}
        clear=no
        { [ $((by + bh)) -le "$sy" ] || [ "$by" -ge $((sy + 30)) ] ||
            [ $((bx + bw)) -le "$sx" ] || [ "$bx" -ge $((sx + 30)) ]; } && clear=yes
        # The player under the stone that struck them, both as drawn.
        if [ "$clear" = yes ] && tile_at 0 60 "$sx" "$sy" && tile_at 30 90 "$sx" $((sy - 30)); then
            pass "life $life: the box ($box) leaves the player at ($sx, $sy) and the stone above in sight"
        else
            fail "life $life: the box at $box; the player's cell at ($sx, $sy) shows: $(convert "$shot" -crop "30x30+$sx+$sy" -format '%c' histogram:info: | sort -rn | head -n 2 | tr '\n' ' ')"
        fi
    else
        fail "life $life: no box found ($box)"
    fi
    xdotool key Return
    sleep 0.1
done
wait_no_box
sleep 0.3
snap "$shot"
cp "$shot" "$out/view-game-over.png"
expect_title_screen "after the last life"
at_least_lives=$(count lime 64 5 33 13)
[ "$at_least_lives" -ge 4 ] || fail "the lives counter is gone after game over"

# A level file that fails to load: its message, then the title screen again.
printf 'not a bitmap\n' >"$levels/level1.bmp"
new_game external
if wait_box 2000; then
    cp "$shot" "$out/view-bad-level.png"
    xdotool key Return
    wait_no_box
    sleep 0.3
    snap "$shot"
    cp "$shot" "$out/view-after-bad-level.png"
    expect_title_screen "after a level that failed to load"
else
    fail "no message for the level that fails to load"
fi
stop_game

echo "screenshots: $out/view-edges.png $out/view-centred.png $out/view-paused.png"
echo "             $out/view-loss-1.png $out/view-game-over.png $out/view-after-bad-level.png"
if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all checks passed"
