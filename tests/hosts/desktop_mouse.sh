#!/usr/bin/env bash
# Plays the desktop game in a virtual X display with real mouse clicks: play on the title, then
# the fresh-food stall's tile on the map. After each click the window's own picture must show
# the scene that the click opens. The headless driver draws the three scenes first, with the
# same clicks at the same times; a window shot counts as a scene when it is much nearer to that
# scene's picture than to the other two. The window's shots stay in WORK_FOLDER to look at.
#   desktop_mouse.sh PROGRAM DRIVER ASSETS WORK_FOLDER
set -euo pipefail
program=$1 driver=$2 assets=$3 work=$4
if ! command -v xvfb-run >/dev/null || ! xvfb-run -a -s "-screen 0 1024x768x24" true 2>/dev/null; then
  echo "no X server can be started here (xvfb-run): skipped"
  exit 77
fi
for tool in xdotool import compare convert; do
  command -v $tool >/dev/null || { echo "$tool is missing (scripts/build installs it)"; exit 1; }
done
rm -rf "$work"
mkdir -p "$work/driver" "$work/window"

# Points in design units (origin bottom left) and their window pixels (origin top left).
play_x=515 play_y=328
tile_x=411 tile_y=203
{
  echo "wait 6"
  echo "shot $work/title.png"
  echo "down $play_x $play_y"
  echo "up $play_x $play_y"
  echo "wait 3.5"
  echo "shot $work/map.png"
  echo "down $tile_x $tile_y"
  echo "up $tile_x $tile_y"
  # The stall pans in and its shopkeeper and bin come; the window is compared once they stand.
  echo "wait 10"
  echo "shot $work/chapter.png"
} | "$driver" --assets "$assets" --data "$work/driver" >"$work/driver.jsonl" 2>"$work/driver.log"
for want in mainscreen Levelscreen Phase_1; do
  grep -q "\"scene\":\"$want\"" "$work/driver.jsonl" || { echo "the driver never showed $want"; exit 1; }
done

xvfb-run -a -s "-screen 0 1024x768x24" bash -s -- "$program" "$assets" "$work" "$play_x" "$play_y" "$tile_x" \
  "$tile_y" <<'SCRIPT'
set -euo pipefail
program=$1 assets=$2 work=$3 play_x=$4 play_y=$5 tile_x=$6 tile_y=$7
"$program" --assets "$assets" --data "$work/window" --size 1024x768 >"$work/window.log" 2>&1 &
pid=$!
trap 'kill -TERM $pid 2>/dev/null || true' EXIT

# Every wait below is for what the window shows, up to a deadline generous enough for a
# machine that is busy with much else: the game's clock runs slower when its frames are slow.
alive() { kill -0 $pid 2>/dev/null || { echo "the game ended by itself"; cat "$work/window.log"; exit 1; }; }

window=
deadline=$((SECONDS + 60))
while [ -z "$window" ]; do
  window=$(xdotool search --name "Plumvale Town" 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  alive
  [ $SECONDS -le $deadline ] || { echo "no window appeared"; exit 1; }
  sleep 0.1
done

# Thumbnails of the driver's pictures.
for scene in title map chapter; do convert "$work/$scene.png" -resize '32x24!' "$work/thumb-$scene.png"; done

# How far a thumbnail is from another, from 0 (the same) to 1.
distance() { { compare -metric RMSE "$1" "$2" null: 2>&1 || true; } | sed 's/.*(\(.*\)).*/\1/'; }

# Takes a shot of the window and answers whether it is `scene` (title, map or chapter): much
# nearer to that scene's picture than to the other two, by `ratio` of their distances. At 0.3
# a scene has come in fully and stands as the driver drew it; at 0.7 it is on its way in.
# Answers 2 when no shot could be taken.
own=none others=()
looks() {
  local scene=$1 ratio=$2 shot="$work/window-$1.png"
  alive
  import -window "$window" "$shot" 2>/dev/null || return 2
  convert "$shot" -resize '32x24!' "$work/thumb-window.png"
  others=()
  own=$(distance "$work/thumb-window.png" "$work/thumb-$scene.png")
  for other in title map chapter; do
    [ "$other" = "$scene" ] || others+=("$(distance "$work/thumb-window.png" "$work/thumb-$other.png")")
  done
  awk -v own="$own" -v a="${others[0]}" -v b="${others[1]}" -v r="$ratio" 'BEGIN { exit !(own < r * a && own < r * b) }'
}

# Waits up to `seconds` for the window to show `scene` as `looks` judges it at `ratio`.
shows() {
  local scene=$1 ratio=$2 seconds=$3
  local deadline=$((SECONDS + seconds))
  while [ $SECONDS -le $deadline ]; do
    if looks "$scene" "$ratio"; then
      echo "the window shows the $scene ($own from it; ${others[*]} from the others)"
      return 0
    fi
    sleep 0.3
  done
  echo "the window did not show the $scene: last shot $own from it, ${others[*]} from the others"
  return 1
}

# A left click at a design point of the 1024 x 768 window.
click() { xdotool mousemove --window "$window" "$1" $((768 - $2)) click 1; }

# Clicks a design point of the scene `from`, standing, until the window leaves it, then waits
# for `to`. A scene answers clicks only once it has come in (the title after 4.5 s of its own
# clock), and a click that came before leaves it standing as it was: that click is repeated.
# A repeat after a click that was taken lands on a scene that stopped answering touches when
# it took the first, and only while it still stands, so none lands on the next scene.
click_through() {
  local from=$1 x=$2 y=$3 to=$4
  local deadline=$((SECONDS + 90)) left= since seen
  while [ -z "$left" ] && [ $SECONDS -le $deadline ]; do
    click "$x" "$y"
    since=$SECONDS
    while [ $((SECONDS - since)) -lt 5 ]; do
      looks "$from" 0.3 && seen=0 || seen=$?
      [ $seen = 1 ] && { left=1; break; }
      sleep 0.3
    done
  done
  [ -n "$left" ] || { echo "the $from never answered a click at $x $y"; return 1; }
  shows "$to" 0.7 90
}

shows title 0.3 90
click_through title "$play_x" "$play_y" map
shows map 0.3 90
click_through map "$tile_x" "$tile_y" chapter
kill -0 $pid || { echo "the game ended by itself"; exit 1; }
kill -TERM $pid
wait $pid
trap - EXIT
SCRIPT
echo "play and a tile, clicked with the mouse, opened the map and the chapter"
