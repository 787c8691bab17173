#!/bin/bash
# End-to-end run of the real game under Xvfb at 1024x768, looked at and closed.
#
# Checks the title screen's pixels, the window's place and size, idle CPU, the quit
# question, closing the window, and a few steps of a real game against delvaro-sim.
#
# usage: smoke.sh DELVARO CLOSE_WINDOW TITLE_JPG OUTPUT_DIR [DELVARO_SIM ATLAS_BMP]
# The screenshots are left in OUTPUT_DIR (e2e-title.png, e2e-question.png, e2e-play.png).
set -u

game=$1
closer=$2
title_jpg=$3
out=$4
sim=${5:-}
atlas=${6:-}
mkdir -p "$out"

. "$(dirname "$0")/common.sh"

# ---- without a display: one clear line and a non-zero status --------------------
err=$(env -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 DISPLAY=:no-such-display "$game" 2>&1 >/dev/null)
rc=$?
lines=$(printf '%s\n' "$err" | grep -c .)
if [ "$rc" -ne 0 ] && [ "$lines" -eq 1 ] && [[ $err == delvaro:* ]]; then
    pass "without a display: status $rc, \"$err\""
else
    fail "without a display: status $rc, $lines line(s) on stderr: $err"
fi

# ---- a private X server ------------------------------------------------------------
start_xvfb 1024x768 "$out"
xvfb_pid=$started_pid

shot="$out/e2e-current.png"
at_least() {  # description count minimum
    if [ "$2" -ge "$3" ]; then pass "$1 ($2 pixels)"; else fail "$1: $2 pixels, expected at least $3"; fi
}

# Starts the game and waits for its window and its first frame.
start_game() { open_game "$1" "$out/game-$1.log" . "${@:2}"; }

# Esc, then Yes (the default button) to the quit question: the game must end with 0.
# With a fourth argument, Esc is tried that many times, the game's window given the focus
# before each: with no window manager, a window that has just gone can leave the keyboard
# with nobody for a moment.
quit_with_esc_and_yes() {  # name [corner of the screen's centre as in wait_centre] [tries]
    local try shown=""
    for try in $(seq "${4:-1}"); do
        [ "$try" -gt 1 ] && xdotool windowfocus --sync "$window" && sleep 0.5
        xdotool key Escape
        if wait_centre '#D4D0C8' 3000 "${2:-362}" "${3:-300}"; then
            shown=yes
            break
        fi
    done
    if [ -z "$shown" ]; then
        fail "$1: Esc showed no question box"
        return
    fi
    xdotool key Return
    if wait_exit 5; then
        if [ "$rc" -eq 0 ]; then pass "$1 ends the game with status 0"; else fail "$1: status $rc"; fi
    else
        fail "$1: the game did not end within 5 s"
    fi
}

# Enter, and Yes (the default button) to the new-game question; false, with the failure
# told, when no question came.
new_game() {
    xdotool key Return
    if ! wait_centre '#D4D0C8' 3000; then
        fail "Enter showed no question box"
        return 1
    fi
    xdotool key Return
}

# Ends the game if it still runs.
stop_game() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
    game_pid=""
}

# Waits for colour $1 to cover at least $2 pixels of the centre of the screen: the
# rectangle 300 by 168 at ($3, $4), at (362, 300) unless given.
wait_centre() {
    for _ in $(seq 30); do
        snap "$shot"
        [ "$(count "$1" "${3:-362}" "${4:-300}" 300 168)" -ge "$2" ] && return 0
        sleep 0.1
    done
    return 1
}

# ---- 1. the title screen ----------------------------------------------------------
start_game title
sleep 0.3
snap "$shot"
cp "$shot" "$out/e2e-title.png"

geometry=$(xdotool getwindowgeometry "$window")
if grep -q "Position: 0,0" <<<"$geometry" && grep -q "Geometry: 1024x768" <<<"$geometry"; then
    pass "the window covers the screen from (0,0) at 1024x768"
else
    fail "window geometry: $geometry"
fi

# The desktop entry finds the window by its class (StartupWMClass=Delvaro).
if xdotool search --classname '^Delvaro$' 2>/dev/null | grep -qx "$window" &&
    xdotool search --class '^Delvaro$' 2>/dev/null | grep -qx "$window"; then
    pass "the window's class is Delvaro"
else
    fail "no window of class Delvaro"
fi
if command -v xprop >/dev/null 2>&1; then
    if xprop -id "$window" _NET_WM_ICON | grep -q "Icon (60 x 60)"; then
        pass "the window carries the 60x60 icon"
    else
        fail "the window has no 60x60 icon: $(xprop -id "$window" _NET_WM_ICON | head -n 1)"
    fi
fi

at_least "\"Жизни:\" in white" "$(count white 8 5 60 13)" 20
at_least "\"Бомбы:\" in white" "$(count white 8 21 60 13)" 20
at_least "lives \"3\" in lime" "$(count lime 64 5 33 13)" 4
at_least "bombs \"5\" in lime" "$(count lime 64 21 33 13)" 4
at_least "\"Осталось\" in white" "$(count white 918 5 97 13)" 20
at_least "diamonds left \"0\" in aqua" "$(count aqua 921 20 33 13)" 4
at_least "yellow enemies left \"0\" in yellow" "$(count yellow 953 20 33 13)" 4
at_least "olive enemies left \"0\" in olive" "$(count '#808000' 985 20 33 13)" 4

# The start prompt stands in the middle of the top edge.
box=$(bbox white 112 3 800 15)
if [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]]; then
    w=${BASH_REMATCH[1]}
    x=$((112 + BASH_REMATCH[3]))
    centre2=$((2 * x + w))  # twice the centre
    if [ "$w" -ge 150 ] && [ "$centre2" -ge 1018 ] && [ "$centre2" -le 1030 ]; then
        pass "the start prompt is centred: $w wide from x $x"
    else
        fail "the start prompt: $w wide from x $x, not centred on 512"
    fi
else
    fail "no start prompt in the top band ($box)"
fi

at_least "the help panel's white text" "$(count white 0 648 1024 120)" 1000
box=$(bbox white 0 652 1024 14)
if [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]]; then
    centre2=$((2 * BASH_REMATCH[3] + BASH_REMATCH[1]))
    if [ "$centre2" -ge 1018 ] && [ "$centre2" -le 1030 ]; then
        pass "\"Управление\" is centred"
    else
        fail "\"Управление\" at $box, not centred on 512"
    fi
else
    fail "no \"Управление\" at the help panel's top ($box)"
fi

# Between the head-up display and the help panel only the title picture may show.
outside=$(convert "$shot" -fill black -draw "rectangle 312,153 711,452" \
    -crop 1024x607+0+41 +repage -fill white +opaque black -colorspace gray \
    -format '%[fx:int(mean*w*h+0.5)]' info:)
if [ "$outside" -eq 0 ]; then
    pass "black between the panels outside the title picture"
else
    fail "$outside non-black pixels between the panels outside (312,153)-(712,453)"
fi

if [ -s "$title_jpg" ]; then
    at_least "the title picture at (312,153)-(712,453)" "$(nonblack 312 153 400 300)" 2000
else
    echo "skipped: the title picture check ($title_jpg is still an empty placeholder)"
fi

# Idle on the title screen the game sleeps in its event wait.
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks "$game_pid")
sleep 3
after=$(ticks "$game_pid")
used=$((after - before))
if [ $((used * 100)) -le $((hz * 3 * 2)) ]; then
    pass "idle CPU: $used ticks of $((hz * 3)) in 3 s"
else
    fail "idle CPU: $used ticks of $((hz * 3)) in 3 s (more than 2 %)"
fi

"$closer" "$window"
if wait_exit 5; then
    if [ "$rc" -eq 0 ]; then pass "closing the window ends the game with status 0"; else fail "closing the window: status $rc"; fi
else
    fail "the game did not end within 5 s of closing its window"
    kill "$game_pid"
fi

# ---- 2. the quit question, answered No and then Yes --------------------------------
start_game question
sleep 0.3
snap "$out/e2e-before.png"
xdotool key Escape
if wait_centre '#D4D0C8' 3000; then
    cp "$shot" "$out/e2e-question.png"
    pass "Esc shows the question box in the middle of the window"
    at_least "the head-up display stays under the box" "$(count white 8 5 60 13)" 20
    xdotool key Right
    sleep 0.3
    xdotool key Return
    sleep 0.5
    snap "$shot"
    diff=$(compare -metric AE "$out/e2e-before.png" "$shot" null: 2>&1)
    if [ "$diff" = "0" ]; then
        pass "No closes the box and the game's picture comes back exactly"
    else
        fail "after No, $diff pixels differ from the picture before the box"
    fi
    alive "$game_pid" || fail "the game ended after No"
    quit_with_esc_and_yes "Yes to the quit question"
else
    fail "Esc showed no question box"
fi
stop_game

# ---- 3. closing the window while the box is open ----------------------------------
start_game close-in-box
xdotool key Escape
if wait_centre '#D4D0C8' 3000; then
    "$closer" "$window"
    if wait_exit 5; then
        if [ "$rc" -eq 0 ]; then pass "closing the window while a box is open ends the game with status 0"; else fail "closing with a box open: status $rc"; fi
    else
        fail "the game did not end within 5 s of closing its window with a box open"
    fi
else
    fail "Esc showed no question box"
fi

# ---- 4. a new game, a few steps, and the player where delvaro-sim puts it ----------
if [ -n "$sim" ] && [ -n "$atlas" ]; then
    start_game play
    if new_game; then
        sleep 0.6
        # Each key comes a few ticks after the last, so each one acts.
        for k in Down Down Right; do
            xdotool key "$k"
            sleep 0.4
        done
        snap "$shot"
        cp "$shot" "$out/e2e-play.png"
        expected=$(printf 'start 1\nkey Down\ntick\nkey Down\ntick\nkey Right\ntick\ndump\n' |
            (cd "$out" && "$sim") | head -n 1)
        if [[ $expected =~ player=([0-9]+),([0-9]+)\ view=(-?[0-9]+),(-?[0-9]+) ]]; then
            px=$((BASH_REMATCH[3] + BASH_REMATCH[1]))
            py=$((BASH_REMATCH[4] + BASH_REMATCH[2]))
            convert "$atlas" -crop 30x30+30+60 +repage "$out/tile-player-right.png"
            convert "$shot" -crop "30x30+$px+$py" +repage "$out/tile-on-screen.png"
            diff=$(compare -metric AE "$out/tile-player-right.png" "$out/tile-on-screen.png" null: 2>&1)
            if [ "$diff" = "0" ]; then
                pass "the player, facing right, is on screen at ($px, $py) where delvaro-sim puts it"
            else
                fail "at ($px, $py), where delvaro-sim puts the player, $diff pixels differ from the player tile"
            fi
            # The view is centred on the player: its cell's corner near the window's middle.
            if [ $((px - 512)) -ge -240 ] && [ $((px - 512)) -le 240 ] && [ $((py - 384)) -ge -240 ] && [ $((py - 384)) -le 240 ]; then
                pass "the play field is placed around the player"
            else
                fail "the player is drawn far from the middle, at ($px, $py)"
            fi
        else
            fail "delvaro-sim gave no state: $expected"
        fi
        at_least "the level caption in white" "$(count white 400 5 224 13)" 20
        quit_with_esc_and_yes "Esc and Yes during a game"
    fi
    stop_game
fi

# ---- 5. a held arrow walks a cell a tick from the start; P pauses and resumes -----
# The player's cell on screen after delvaro-sim's script on standard input: "X Y".
sim_player() {
    (cd "$out" && "$sim") | dump_player
}
# The same from a dump on standard input.
dump_player() {
    head -n 1 |
        sed -nE 's/.* player=([0-9]+),([0-9]+) view=(-?[0-9]+),(-?[0-9]+) .*/\1 \2 \3 \4/p' |
        awk '{print $3 + $1, $4 + $2}'
}
# Steps to the right from level 1's start: a script of $1 of them, one a tick.
steps_right() {
    printf 'start 1\n'
    for _ in $(seq "$1"); do printf 'key Right\ntick\n'; done
}
# The atlas corner of the tile of a cell of the dump's legend; nothing for those that
# have no single tile.
legend_tile() {
    case "$1" in
        ':') echo "90 150" ;; '#') echo "0 90" ;; 'o') echo "30 90" ;; '*') echo "0 120" ;;
        '=') echo "30 150" ;; '+') echo "60 90" ;; *) ;;
    esac
}
# True when the cell of legend $1 shows at ($2, $3) of $shot: its tile, or black for an
# empty cell; true for the others.
cell_shows() {
    local tile
    tile=$(legend_tile "$1")
    # shellcheck disable=SC2086
    if [ -n "$tile" ]; then tile_at $tile "$2" "$3"; return; fi
    [ "$1" != . ] || [ "$(nonblack "$2" "$3" 30 30)" = 0 ]
}
# How many steps to the right the screen shows the player has taken, up to 9; 0 for none.
# The cells beside the player are looked at too: two places of the view can put the
# player on the same spot of the screen.
steps_shown() {
    local k pos row
    for k in $(seq 0 9); do
        (steps_right "$k"; printf 'dump\n') | (cd "$out" && "$sim") >"$out/steps.dump"
        pos=$(dump_player <"$out/steps.dump")
        [ -n "$pos" ] || continue
        read -r sx sy <<<"$pos"
        read -r px py <<<"$(head -n 1 "$out/steps.dump" | sed -nE 's/.* player=([0-9]+),([0-9]+) .*/\1 \2/p')"
        row=$(sed -n "$((py / 30 + 2))p" "$out/steps.dump")
        if tile_at 30 60 "$sx" "$sy" &&
            cell_shows "${row:$((px / 30 - 1)):1}" $((sx - 30)) "$sy" &&
            cell_shows "${row:$((px / 30 + 1)):1}" $((sx + 30)) "$sy"; then
            echo "$k"
            return
        fi
    done
    echo none
}
if [ -n "$sim" ] && [ -n "$atlas" ]; then
    start_game held
    if new_game; then
        sleep 0.6
        # Right from level 1's start runs through eight cells of earth.
        t0=$(date +%s%N)
        xdotool keydown Right
        sleep 0.6
        xdotool keyup Right
        t1=$(date +%s%N)
        held=$(( (t1 - t0) / 1000000 ))
        sleep 0.3
        snap "$shot"
        cp "$shot" "$out/e2e-held.png"
        k=$(steps_shown)
        # One step at the press and one at every tick while held: the keyboard's own
        # repeat would give one step only, its delay being longer than the hold.
        ticks=$((held / 150))
        if [ "$k" != none ] && [ "$k" -ge "$ticks" ] && [ "$k" -le $((ticks + 2)) ]; then
            pass "Right held for $held ms: $k steps, one at the press and one a tick"
        else
            fail "Right held for $held ms: $k steps, expected $ticks to $((ticks + 2))"
        fi
        sleep 0.6
        snap "$shot"
        after=$(steps_shown)
        if [ "$after" = "$k" ]; then
            pass "the player stops when the key is let go"
        else
            fail "after the key was let go: $after steps, was $k"
        fi

        if [ "$k" != none ]; then
            # Paused by P, Left does nothing; P again, and Left steps back.
            xdotool key p
            sleep 0.3
            xdotool key Left
            sleep 0.4
            snap "$shot"
            paused=$(steps_shown)
            xdotool key p
            sleep 0.3
            xdotool key Left
            sleep 0.4
            snap "$shot"
            cp "$shot" "$out/e2e-resumed.png"
            pos=$( (steps_right "$k"; printf 'key Left\ntick\ndump\n') | sim_player)
            # shellcheck disable=SC2086
            if [ "$paused" = "$k" ] && tile_at 90 60 $pos; then
                pass "P pauses (Left did nothing) and P resumes (Left stepped back)"
            else
                fail "P: paused shows $paused steps (want $k); after resuming the player facing left is not at ($pos)"
            fi
        fi
        quit_with_esc_and_yes "Esc and Yes after the held key"
    fi
    stop_game

    # A box stops a held arrow: Right goes down, Esc's question comes and is answered
    # No, and Right stays down long past the keyboard's own repeat delay, yet the
    # player walks no further.
    start_game held-box
    if new_game; then
        sleep 0.6
        t0=$(date +%s%N)
        xdotool keydown Right
        sleep 0.3
        xdotool key Escape
        t1=$(date +%s%N)
        sleep 0.3
        xdotool key Escape
        sleep 0.9
        xdotool keyup Right
        sleep 0.3
        snap "$shot"
        cp "$shot" "$out/e2e-held-box.png"
        k=$(steps_shown)
        held=$(( (t1 - t0) / 1000000 ))
        ticks=$((held / 150))
        if [ "$k" != none ] && [ "$k" -ge "$ticks" ] && [ "$k" -le $((ticks + 2)) ]; then
            pass "a box stops a held arrow: $k steps in the $held ms before it, none after"
        else
            fail "a box and a held arrow: $k steps, expected $ticks to $((ticks + 2)) from the $held ms before the box"
        fi
        # Losing the focus stops a held arrow as well: Right goes down, another
        # window takes the focus, Right comes up there; back in the game and resumed
        # with P, the player stands.
        if [ "$k" != none ] && command -v xmessage >/dev/null; then
            xmessage -geometry 200x60+10+700 "another window" 2>/dev/null &
            other_pid=$!
            other=""
            for _ in $(seq 50); do
                other=$(xdotool search --name '^xmessage$' 2>/dev/null | head -n 1)
                [ -n "$other" ] && break
                sleep 0.1
            done
            xdotool windowfocus "$window"
            sleep 0.2
            t0=$(date +%s%N)
            xdotool keydown Right
            sleep 0.3
            xdotool windowfocus "$other"
            t1=$(date +%s%N)
            sleep 0.6
            xdotool keyup Right
            xdotool windowfocus "$window"
            sleep 0.2
            xdotool key p
            sleep 0.6
            kill "$other_pid" 2>/dev/null
            wait "$other_pid" 2>/dev/null
            # With no window manager, the focus may fall to the root window when the
            # other window goes: give it back to the game before the next keys.
            xdotool windowfocus "$window"
            sleep 0.3
            snap "$shot"
            cp "$shot" "$out/e2e-held-focus.png"
            k2=$(steps_shown)
            ticks=$(( (t1 - t0) / 1000000 / 150 ))
            if [ "$k2" != none ] && [ "$k2" -ge $((k + ticks)) ] && [ "$k2" -le $((k + ticks + 2)) ]; then
                pass "losing the focus stops a held arrow: $((k2 - k)) steps before it, none after"
            else
                fail "a held arrow and a lost focus: $k2 steps, expected $((k + ticks)) to $((k + ticks + 2))"
            fi
        fi
        quit_with_esc_and_yes "Esc and Yes after the held key and the box" 362 300 3
    fi
    stop_game
fi

# ---- 6. a 3840x2160 screen: scale 2, and a new game at the level of --level ---------
if [ -n "$sim" ] && [ -n "$atlas" ]; then
    start_xvfb 3840x2160 "$out"
    xvfb_big_pid=$started_pid
    start_game big --level 7
    sleep 0.3
    snap "$shot"
    cp "$shot" "$out/e2e-4k-title.png"
    # The title picture, 400 by 300, at (760, 309) of the 1920 by 1080 logical screen.
    convert "$shot" -crop 800x600+1520+618 +repage "$out/title-4k.png"
    convert "$out/title-4k.png" -sample 50% -sample 200% "$out/title-4k-squares.png"
    squares=$(compare -metric AE "$out/title-4k.png" "$out/title-4k-squares.png" null: 2>&1)
    lit=$(shot="$out/title-4k.png" nonblack 0 0 800 600)
    if [ "$squares" = "0" ] && [ "$lit" -ge 8000 ]; then
        pass "on 3840x2160 the title picture is shown in 2x2 squares at (1520, 618)"
    else
        fail "on 3840x2160 the title picture: $squares pixels off its 2x2 squares, $lit lit"
    fi
    at_least "\"Жизни:\" in white at twice the size" "$(count white 16 10 120 26)" 150
    at_least "\"Осталось\" in white at twice the size" "$(count white 3628 10 194 26)" 250
    xdotool key Return
    if wait_centre '#D4D0C8' 12000 1770 996; then
        pass "the question box stands in the middle of the big screen"
        xdotool key Return
        sleep 1
        snap "$shot"
        cp "$shot" "$out/e2e-4k-play.png"
        # Level 7 as delvaro-sim starts it on the logical screen: the cells around the
        # player, each tile twice its size at twice its logical place.
        printf 'screen 1920 1080\nstart 7\ndump\n' | (cd "$out" && "$sim") >"$out/level7.dump"
        pos=$(dump_player <"$out/level7.dump")
        read -r lx ly <<<"$pos"
        read -r px py <<<"$(head -n 1 "$out/level7.dump" | sed -nE 's/.* player=([0-9]+),([0-9]+) .*/\1 \2/p')"
        convert "$shot" -crop "540x300+$((2 * lx - 240))+$((2 * ly - 120))" +repage "$out/around.png"
        checked=0
        wrong=""
        for dy in -2 -1 0 1 2; do
            row=$(sed -n "$((py / 30 + dy + 2))p" "$out/level7.dump")
            for dx in -4 -3 -2 -1 0 1 2 3 4; do
                cell=${row:$((px / 30 + dx)):1}
                tile=$(legend_tile "$cell")
                [ "$cell" = P ] && tile="0 60"
                [ -n "$tile" ] || continue
                read -r tx ty <<<"$tile"
                convert "$atlas" -crop "30x30+$tx+$ty" -sample 200% +repage "$out/tile-want.png"
                convert "$out/around.png" -crop "60x60+$((240 + 60 * dx))+$((120 + 60 * dy))" \
                    +repage "$out/tile-seen.png"
                checked=$((checked + 1))
                [ "$(compare -metric AE "$out/tile-want.png" "$out/tile-seen.png" null: 2>&1)" = "0" ] ||
                    wrong="$wrong ($dx,$dy)$cell"
            done
        done
        if [ -z "$wrong" ] && [ "$checked" -ge 30 ]; then
            pass "--level 7: level 7 around the player, $checked cells, each tile doubled"
        else
            fail "--level 7: of $checked cells around the player these differ:$wrong"
        fi
        quit_with_esc_and_yes "Esc and Yes on the big screen" 1770 996
    else
        fail "Enter showed no question box on the big screen"
    fi
    stop_game
fi

# ---- 7. --scale 3 on the same screen: a logical screen of 1280 by 720 ------------------
if [ -n "$sim" ] && [ -n "$atlas" ]; then
    start_game scale3 --scale 3
    sleep 0.3
    snap "$shot"
    cp "$shot" "$out/e2e-scale3-title.png"
    # The title picture at (440, 129) of the logical screen, centred between the panels,
    # is shown at (1320, 387) in squares of 3 by 3.
    convert "$shot" -crop 1200x900+1320+387 +repage "$out/title-3x.png"
    convert "$out/title-3x.png" -sample 400x300! -sample 1200x900! "$out/title-3x-squares.png"
    squares=$(compare -metric AE "$out/title-3x.png" "$out/title-3x-squares.png" null: 2>&1)
    lit=$(shot="$out/title-3x.png" nonblack 0 0 1200 900)
    # Beside it, as far as the automatic scale would have drawn it, all is black.
    beside=$(nonblack 1020 387 300 900)
    if [ "$squares" = "0" ] && [ "$lit" -ge 18000 ] && [ "$beside" = "0" ]; then
        pass "--scale 3: the title picture in 3x3 squares at (1320, 387), black beside it"
    else
        fail "--scale 3: the title picture has $squares pixels off its 3x3 squares, $lit lit, $beside lit beside it"
    fi
    at_least "--scale 3: \"Жизни:\" in white at three times the size" "$(count white 24 15 180 39)" 300
    quit_with_esc_and_yes "Esc and Yes at --scale 3" 1770 996
    stop_game
fi

echo "screenshots: $out/e2e-title.png $out/e2e-question.png $out/e2e-play.png"
echo "             $out/e2e-held.png $out/e2e-4k-title.png $out/e2e-4k-play.png"
echo "             $out/e2e-scale3-title.png"
if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all checks passed"
