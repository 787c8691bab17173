#!/bin/bash
# The game without a display it can show: one line naming the reason, status 1, at once.
#
# usage: no_display.sh DELVARO
set -u
game=$1
failures=0

# case: what the environment holds; what the line must say
check() {
    local what=$1 want=$2
    shift 2
    local err rc lines
    err=$(timeout 10 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$@" "$game" 2>&1 >/dev/null)
    rc=$?
    lines=$(printf '%s\n' "$err" | grep -c .)
    if [ "$rc" -eq 1 ] && [ "$lines" -eq 1 ] &&
        [[ $err == "delvaro: cannot open the display ("*")" ]] && [[ $err == *"$want"* ]]; then
        echo "ok: $what: \"$err\""
    else
        echo "FAIL: $what: status $rc (124 is a game still running after 10 s), $lines line(s): $err"
        failures=$((failures + 1))
    fi
}

# A display number with no X server on this machine (other tests and players may hold some).
free=193
while [ -e /tmp/.X11-unix/X$free ] || [ -e /tmp/.X$free-lock ]; do free=$((free + 1)); done

check "no DISPLAY" "DISPLAY" XDG_RUNTIME_DIR=/nonexistent
check "DISPLAY naming no server" "DISPLAY=:$free" DISPLAY=:$free
check "DISPLAY that is not a display name" "DISPLAY=nowhere:" DISPLAY=nowhere:
check "WAYLAND_DISPLAY naming no compositor" "WAYLAND_DISPLAY=delvaro-none" \
    XDG_RUNTIME_DIR=/tmp WAYLAND_DISPLAY=delvaro-none
check "SDL_VIDEODRIVER=x11 with no server" "SDL_VIDEODRIVER=x11" SDL_VIDEODRIVER=x11 DISPLAY=:$free

# --help, --version and a refusal are answered before any display is looked for.
for case in "0 --help usage: delvaro" "0 --version delvaro 0.2" "2 --frob delvaro: unknown option '--frob'"; do
    want=${case%% *}
    rest=${case#* }
    option=${rest%% *}
    text=${rest#* }
    out=$(timeout 10 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$game" "$option" 2>&1)
    rc=$?
    if [ "$rc" -eq "$want" ] && [[ $out == "$text"* ]]; then
        echo "ok: $option with no display: status $rc"
    else
        echo "FAIL: $option with no display: status $rc, said: $out"
        failures=$((failures + 1))
    fi
done

# Asked for by name, the driver that shows nothing is used: the game runs until stopped.
timeout 2 env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy "$game" >/dev/null 2>&1
rc=$?
if [ "$rc" -eq 124 ]; then
    echo "ok: SDL_VIDEODRIVER=dummy is honoured (still running after 2 s)"
else
    echo "FAIL: SDL_VIDEODRIVER=dummy: the game ended with status $rc"
    failures=$((failures + 1))
fi

# Too little memory for the game's pictures: one line and status 1, never an abort. Each
# limit either leaves enough (still running after a second), or too little for the
# program to load at all, or ends it with the line; at least one must give the line.
said=0
for limit in 30000 35840 40000; do
    err=$( (ulimit -c 0 -v "$limit" && exec timeout 1 env -u DISPLAY -u WAYLAND_DISPLAY \
        SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$game") 2>&1 >/dev/null)
    rc=$?
    if [ "$rc" -eq 1 ] && [ "$err" = "delvaro: out of memory" ]; then
        said=$((said + 1))
    elif [ "$rc" -ne 124 ] && [ "$rc" -ne 127 ]; then
        echo "FAIL: under ulimit -v $limit: status $rc, said: $err"
        failures=$((failures + 1))
    fi
done
if [ "$said" -gt 0 ]; then
    echo "ok: out of memory is one line and status 1 ($said of 3 limits)"
else
    echo "FAIL: no address-space limit made the game say it is out of memory"
    failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "all checks passed"
