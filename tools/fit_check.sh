#!/usr/bin/env bash
# Whether the labels of every screen in tools/screens.sh fit: none wider than its box or shrunk past reading, no two
# crossing. One language of each script family by default, at the usual screen shapes, several routes at a time.
#
#   tools/fit_check.sh
#   LANGS="German Vietnamese" SIZES=1080x2400 JOBS=4 tools/fit_check.sh
#
# Runs the release build's driver; `./run build` makes it.
set -uo pipefail
cd "$(dirname "$0")/.."

langs=${LANGS:-English Russian Thai Arabic Japanese}
sizes=${SIZES:-1080x1920 1080x2400 720x1280}
jobs=${JOBS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for size in $sizes; do
  for lang in $langs; do echo "$lang $size"; done
done | xargs -P "$jobs" -L 1 sh -c 'CHECK=only LANGS=$0 SIZES=$1 tools/screens.sh >"'"$work"'/$0-$1.log" 2>&1'
status=$?
cat "$work"/*.log
[ $status -eq 0 ] && echo "every label fits"
exit $status
