#!/usr/bin/env bash
# Starts an installed Windows program's window under Wine on Xvfb, shows its chart and
# news pages by clicking the banner, and checks the screenshots' colours:
#   scripts/test-windows-window.sh PROGRAM_FOLDER SHOT_FOLDER
# (WINEPREFIX set, the program installed there). Writes window-chart.png and
# window-news.png into SHOT_FOLDER.
set -euo pipefail
program="$1"
shots="$2"
if [ -z "${TOLVIK_IN_XVFB:-}" ]; then
    TOLVIK_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi

fail() {
    echo "FAILED: $*" >&2
    exit 1
}
# The suites run offscreen; the installed program has only the windows plugin.
unset WINEQT_QPA_PLATFORM QT_QPA_PLATFORM
wine_pid=""
trap '[ -n "$wine_pid" ] && kill $wine_pid 2>/dev/null; wineserver -k >/dev/null 2>&1 || true' EXIT
# Starts the program and waits up to Seconds for its window; answers start-up boxes.
window=""
boxes=0
start_window() {
    # Wine's desktop belongs to the server that started it: a new one on this display.
    [ -z "$wine_pid" ] || kill "$wine_pid" 2>/dev/null || true
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w 2>/dev/null || true
    wine "$program/tolvik-zelmo.exe" >>"$shots/window.log" 2>&1 &
    wine_pid=$!
    for _ in $(seq $(($1 * 2))); do
        window="$(xdotool search --onlyvisible --name '^Tolvik Zelmo' 2>/dev/null | head -1 || true)"
        [ -n "$window" ] && return 0
        # Wine's WMI has no device captions: start-up says so in a box, as on a Windows
        # machine whose WMI fails. Answered, start-up goes on.
        box="$(xdotool search --onlyvisible --name '^Error$' 2>/dev/null | head -1 || true)"
        if [ -n "$box" ]; then
            [ "$boxes" -eq 0 ] && import -window root "$shots/window-startup-box.png"
            boxes=$((boxes + 1))
            # Its OK button, bottom right (Wine takes no keys sent to a window).
            eval "$(xdotool getwindowgeometry --shell "$box")"
            xdotool mousemove $((X + WIDTH - 49)) $((Y + HEIGHT - 23)) click 1 2>/dev/null || true
        fi
        sleep 0.5
    done
    return 1
}
# The first start in a fresh prefix now and then shows nothing on the new display (Wine
# still setting the prefix up): one more start then does.
attempt=1
until start_window 90; do
    import -window root "$shots/window-missing-$attempt.png" 2>/dev/null || true
    for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        echo "start $attempt: a window named $(xdotool getwindowname "$w" 2>/dev/null)"
    done
    [ "$attempt" -lt 3 ] || fail "no window named Tolvik Zelmo in three starts (screens: $shots)"
    attempt=$((attempt + 1))
done
echo "window shown at start $attempt; start-up boxes answered: $boxes"
sleep 3

# The share of a screenshot's region in a colour, in per cent: region as WxH+X+Y.
share() {
    convert "$1" -crop "$2" +repage -fuzz 12% -fill white -opaque "$3" -fill black +opaque white \
        -format '%[fx:round(100*mean)]' info:
}
shoot() {
    import -window root "$shots/$1"
}
click() {
    xdotool mousemove --window "$window" "$1" "$2" click 1
    sleep 3
}
eval "$(xdotool getwindowgeometry --shell "$window")"
region="${WIDTH}x${HEIGHT}+${X}+${Y}"
banner="${WIDTH}x90+${X}+${Y}"
body="${WIDTH}x$((HEIGHT - 120))+${X}+$((Y + 110))"

click 640 50
shoot window-chart.png
click 416 50
shoot window-news.png
echo "window ${WIDTH}x${HEIGHT} at $X,$Y; screenshots in $shots"
for shot in window-chart.png window-news.png; do
    dark="$(share "$shots/$shot" "$banner" '#0B2740')"
    echo "$shot: banner $dark% dark blue"
    [ "$dark" -ge 30 ] || fail "$shot shows no banner"
done
bars="$(share "$shots/window-chart.png" "$body" '#F5A623')"
echo "window-chart.png: chart $bars% bar colour"
[ "$bars" -ge 2 ] || fail "the chart page shows no bars"
white="$(share "$shots/window-news.png" "$body" '#FFFFFF')"
echo "window-news.png: page $white% white"
[ "$white" -ge 30 ] || fail "the news page shows no page"
