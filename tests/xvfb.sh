# Sourced by the tests that run the game under Xvfb: start_xvfb SIZE DIR starts an X
# server with a screen of SIZE (1024x768, say), its log in DIR, points DISPLAY at it and
# leaves its process id in $started_pid. Xvfb picks a free display number itself and
# writes it once it accepts clients, so tests running side by side never collide.
start_xvfb() {
    rm -f "$2/xvfb.display"
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset \
        3>"$2/xvfb.display" 2>"$2/xvfb-$1.log" &
    started_pid=$!
    for _ in $(seq 100); do
        [ -s "$2/xvfb.display" ] && break
        sleep 0.1
    done
    display=$(head -n 1 "$2/xvfb.display" 2>/dev/null)
    if [ -z "$display" ]; then
        echo "FAIL: Xvfb did not start:"
        cat "$2/xvfb-$1.log"
        exit 1
    fi
    export DISPLAY=":$display"
    unset WAYLAND_DISPLAY
    echo "Xvfb at $1 on $DISPLAY"
}
