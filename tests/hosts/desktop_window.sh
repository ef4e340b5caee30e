#!/usr/bin/env bash
# Opens the desktop game in a virtual X display: it must start, keep running, and end cleanly
# when asked to quit. With the test application inside, it must also have launched it.
#   desktop_window.sh PROGRAM ASSETS WORK_FOLDER test-app|game
set -euo pipefail
program=$1 assets=$2 work=$3 carries=$4
if ! command -v xvfb-run >/dev/null; then
  echo "no xvfb-run here: skipped"
  exit 77
fi
rm -rf "$work"
mkdir -p "$work"
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  "$1" --assets "$2" --data "$3/data" --size 640x480 &
  pid=$!
  # The game writes its first settings at launch; the test application its log.
  for _ in $(seq 200); do
    [ -e "$3/data/settings.json" ] || [ -e "$3/data/test-application.log" ] && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  sleep 1
  if ! kill -0 $pid 2>/dev/null; then echo "the window closed by itself"; exit 1; fi
  kill -TERM $pid
  wait $pid' -- "$program" "$assets" "$work"
if [ "$carries" = test-app ]; then
  grep -qx "launch on the frame thread" "$work/data/test-application.log"
fi
echo "the window opened, ran and closed"
