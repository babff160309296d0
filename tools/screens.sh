#!/usr/bin/env bash
# Pictures of the screens and dialogs a player meets, in several languages and screen sizes, to be looked at side by
# side. Each route starts from a copy of a played data folder and is driven by taps on node names (the same in every
# language); a route that cannot go on is named at the end and the others still run.
#
#   tools/screens.sh [OUT_DIR]      (default build/screens)
#   LANGS="English German Arabic Japanese" SIZES="1080x1920 1080x2400" tools/screens.sh
#   ROUTES="zen-mode tile-unlock" tools/screens.sh   (only these routes, after the played folder)
#   CHECK=1 tools/screens.sh    (also checks that each screen's labels fit; CHECK=only: the check without pictures)
#
# Runs the release build's driver; `./run build` makes it.
set -uo pipefail
cd "$(dirname "$0")/.."

drive=${DRIVE:-build/release/tanglet-drive}
out=${1:-build/screens}
langs=${LANGS:-English German Arabic Japanese}
sizes=${SIZES:-1080x1920 1080x2400}
[ -x "$drive" ] || { echo "no driver at $drive (./run build makes it)" >&2; exit 2; }
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=()

# drive NAME DIR SIZE [ARG...]: the commands in file $work/commands, on data folder DIR, with the driver's further
# arguments; a failure is recorded, not fatal.
drive() {
  local name=$1 dir=$2 size=$3
  shift 3
  # A run that went to its end and failed only for labels that do not fit lists them, and the route is complete.
  if ! "$drive" --data-dir "$dir" --screen "$size" --seed 1 "$@" <"$work/commands" >"$work/$name.log" 2>&1 &&
    ! grep -qE '^end of input: [0-9]+ misfits?$' "$work/$name.log"; then
    failed+=("$name: $(grep -E '^line [0-9]+' "$work/$name.log" | tail -n 1)")
  fi
  grep -E '^misfit ' "$work/$name.log" >>"$work/misfits"
}

# route NAME [ARG...]: a fresh copy of the played folder (changed first by the command in $prepare, when set),
# then the commands in $work/commands.
prepare=
route() {
  local name=$1
  shift
  if [ -n "${ROUTES:-}" ] && [[ " $ROUTES " != *" $name "* ]]; then
    prepare=
    return
  fi
  rm -rf "$work/route"
  cp -a "$work/base" "$work/route"
  [ -z "$prepare" ] || $prepare
  prepare=
  drive "$tag-$name" "$work/route" "$size" "$@"
}

# An experiment's group, forced in its stored record (the game writes the record at its first start).
force_group() {
  python3 - "$work/route/ObjectFiles/pkg_exp_$1.json" "$2" <<'EOF'
import json, sys
path, group = sys.argv[1], int(sys.argv[2])
record = json.load(open(path))
record["forceGroup"] = group
json.dump(record, open(path, "w"))
EOF
}

# Adverts that fill at once, from the device file of the data folder.
ads_fill() { echo '{"ads":{"fill":1,"delay":1}}' >"$work/route/device.json"; }

for size in $sizes; do
  for lang in $langs; do
    tag="$lang-$size"
    dir="$out/$tag"
    [ "${CHECK:-}" = only ] || mkdir -p "$dir"
    shot() {
      [ -z "${CHECK:-}" ] || echo "fits $tag/$1"
      [ "${CHECK:-}" = only ] || echo "shot $dir/$1.png"
    }

    # A new player: consent, the tutorial, its victory and two more levels.
    rm -rf "$work/base"
    mkdir -p "$work/base"
    {
      echo "set key_user_language $lang"
      echo start
      echo wait 4
      shot 01-consent
      echo set key_privacy 1
      echo "play 2"
      echo wait 3
      shot 02-after-tutorial
      echo "play 2"
      echo wait 8
      shot 03-victory
      echo quit
    } >"$work/commands"
    drive "$tag-base" "$work/base" "$size"

    # The home: the daily bonus of a new day, the tabs, the settings.
    {
      echo start
      echo wait 6
      shot 10-daily-bonus
      echo "tap ✕"
      echo wait 2
      shot 11-home
      echo "tap 🛍️"
      echo wait 2
      shot 12-shop
      echo "tap 🏆"
      echo wait 2
      shot 13-milestones
      echo "tap 🖼️"
      echo wait 2
      shot 14-themes
      echo "tap 🏠"
      echo wait 2
      echo "tap ui/gear"
      echo wait 2
      shot 15-settings
    } >"$work/commands"
    route home

    # A level: the board, the pause page and its theme panel.
    {
      echo start
      echo wait 6
      echo "tap ✕"
      echo wait 2
      echo "tap startbutton"
      echo wait 6
      shot 20-level
      echo "tap pause"
      echo wait 2
      shot 21-pause
      echo "tap 🖼️"
      echo wait 2
      shot 22-pause-themes
    } >"$work/commands"
    route level

    # Running out of time on a timed level: the revive offer, then the failure dialog.
    {
      echo "set key_level 30"
      echo start
      echo wait 6
      echo "tap ✕"
      echo wait 2
      echo "tap startbutton"
      echo wait 4
      echo "solve 1"
      echo "wait 172"
      shot 30-timeout-offer
      echo "wait 20"
      shot 31-failed
    } >"$work/commands"
    route failure

    # The rewards door on the home.
    {
      echo start
      echo wait 6
      echo "tap ✕"
      echo wait 2
      echo "tap Rewards"
      echo wait 3
      shot 40-rewards
    } >"$work/commands"
    route rewards

    # The home after a win, to the first screens that follow: a played level leaves the player on the home.
    home_open() {
      echo "set key_level ${1:-8}"
      echo start
      echo wait 6
      echo "tap ✕"
      echo wait 2
    }

    # The settings' pages: the language list, the empty restore's answer and the store's test sheet.
    {
      home_open
      echo "tap ui/gear"
      echo wait 2
      echo "tap LanguageDropdown"
      echo wait 2
      shot 16-languages
    } >"$work/commands"
    route languages
    {
      home_open
      echo "tap ui/gear"
      echo wait 2
      echo 'tap "Restore Purchases"'
      echo wait 1
      shot 18-restore
    } >"$work/commands"
    route restore
    {
      home_open
      echo "tap 🛍️"
      echo wait 2
      echo 'tap $0.99'
      echo wait 2
      shot 23-purchase
    } >"$work/commands"
    route purchase

    # The rules again, from the settings: the tutorial board.
    {
      home_open
      echo "tap ui/gear"
      echo wait 2
      echo 'tap "How to Play"'
      echo wait 4
      shot 17-how-to-play
    } >"$work/commands"
    route how-to-play

    # The first timed level's lesson and the first booster's (the hint, at level 7).
    {
      home_open 5
      echo "tap startbutton"
      echo wait 5
      shot 25-clock-guide
    } >"$work/commands"
    route clock-guide
    {
      home_open 7
      echo "tap startbutton"
      echo wait 5
      shot 26-booster-lesson
    } >"$work/commands"
    route booster-lesson

    # The world trip, the map of levels and landmarks that every new player sees.
    {
      home_open
      echo "tap card"
      echo wait 4
      shot 50-world-trip
    } >"$work/commands"
    route world-trip

    # The chapter map, for the other group of the same experiment: its home card, then the map.
    {
      home_open
      shot 51-chapter-home
      echo "tap card"
      echo wait 4
      shot 52-chapter-map
    } >"$work/commands"
    prepare="force_group worldTrip_exp_32 1"
    route chapter-map

    # The daily puzzle opens on the second day: its calendar, then a day's puzzle.
    {
      home_open
      echo "advance 25"
      echo quit
      echo start
      echo wait 6
      echo "tap ✕"
      echo wait 2
      echo "tap 🪴"
      echo wait 4
      shot 53-daily-calendar
      echo "tap Play"
      echo wait 6
      shot 54-daily-puzzle
    } >"$work/commands"
    route daily

    # The daily puzzle's rules and its handbook of plants.
    {
      home_open
      echo "advance 25"
      echo quit
      echo start
      echo wait 6
      echo "tap ✕"
      echo wait 2
      echo "tap 🪴"
      echo wait 4
      echo "tap ❓"
      echo wait 2
      shot 53b-daily-help
      echo "tap OK"
      echo wait 2
      echo "tap 📖"
      echo wait 3
      shot 53c-handbook
    } >"$work/commands"
    route daily-help

    # The mini games, from the settings once the player is past level 100: the hub, a game and its quit question.
    {
      home_open 101
      echo "tap ui/gear"
      echo wait 2
      echo "tap 🎮"
      echo wait 5
      shot 55-mini-games
      echo "tap Play"
      echo wait 5
      shot 56-mini-game
      echo "tap ✕"
      echo wait 2
      shot 56b-mini-game-quit
    } >"$work/commands"
    route mini-games

    # The Events tab, for players in the group that has the in-app events.
    {
      echo "set exp_26 B"
      home_open
      echo "tap 🎉"
      echo wait 3
      shot 57-events
    } >"$work/commands"
    route events

    # The timed event once the player reaches its level, on a start without the day's bonus: its opening dialog,
    # its route and one of its levels.
    {
      echo "set exp_26 B"
      echo "set key_level 12"
      echo "set key_daily_bonus_is_geted 1"
      echo 'set key_last_open_time "03/15/2026 00:00:00"'
      echo start
      echo wait 6
      shot 75-event-start
      echo "tap Go"
      echo wait 3
      shot 76-event-route
      echo "tap ViewButton"
      echo wait 6
      shot 77-event-level
    } >"$work/commands"
    route timed-event

    # The older milestone screen, for players kept in its group.
    {
      echo "set exp_23_milestone A"
      home_open 14
      echo "tap 🏆"
      echo wait 3
      shot 58-milestones-older
    } >"$work/commands"
    route older-milestones

    # The milestone screen's final prize for a player with every star it asks: the prize that waits in the cup's
    # place takes the tap, and its chest opens.
    {
      echo "set normal_stars 15000"
      home_open 200
      echo "tap 🏆"
      echo wait 3
      shot 59-final-prize
      echo "tap prize"
      echo wait 3
      shot 59-final-prize-chest
    } >"$work/commands"
    route final-prize

    # A win that completes a milestone stage: the victory's floating milestone widget, then the milestone dialog it
    # opens (the win's new tiles first).
    {
      echo "set normal_stars 718"
      home_open 41
      echo "tap startbutton"
      echo wait 5
      echo solve
      echo wait 10
      echo "tap OK"
      echo "until ui/gift_box 10"
      echo wait 1
      echo "tap ui/gift_box"
      echo wait 4
      shot 59-milestone-dialog
    } >"$work/commands"
    route milestone-dialog

    # The side buttons' dialogs: free gold, the lucky spin, remove ads and the starter bundle (the last 🎁 drawn).
    {
      home_open
      echo "tap Free"
      echo wait 2
      shot 60-free-gold
      echo "tap ✕"
      echo wait 2
      echo "tap Spin"
      echo wait 2
      shot 61-lucky-spin
      echo "tap ✕"
      echo wait 2
      echo "tap 🚫"
      echo wait 2
      shot 62-remove-ads
      echo "tap ✕"
      echo wait 2
      echo "tap 🎁"
      echo wait 3
      shot 63-starter-bundle
    } >"$work/commands"
    route shop-dialogs

    # A win that brings new tiles: their dialog, then the victory with its coins and the chest's progress.
    {
      home_open 31
      echo "tap startbutton"
      echo wait 5
      echo solve
      echo wait 14
      shot 64-new-tiles
      echo "tap OK"
      echo wait 3
      shot 65-level-reward
    } >"$work/commands"
    route level-reward

    # A bomb level left to run out: the bomb's guide, then the revive offer.
    {
      home_open 20
      echo "tap startbutton"
      echo wait 5
      shot 66-bomb-guide
      echo "tap \"Tap to continue\""
      echo wait 2
      shot 67-bomb-level
    } >"$work/commands"
    route bomb

    # A bomb level with adverts that fill: the bomb goes off, the revive offer, and the advert page it plays.
    {
      echo "set key_level 20"
      echo start
      echo wait 6
      echo "tap ✕"
      echo wait 2
      echo "tap startbutton"
      echo wait 5
      echo "tap \"Tap to continue\""
      echo wait 2
      echo "cell 0 0"
      echo wait 85
      shot 68-bomb-revive
      echo "tap Revive"
      echo "until Close 20"
      shot 69-revive-advert
      echo "tap Close"
      echo wait 3
      shot 69-revived
    } >"$work/commands"
    prepare="ads_fill"
    route bomb-revive

    # More wins on the world trip (the victory's claim button is "Get_"): its new landmark, which plays as soon as its
    # level is claimed, a level's start dialog, that level's win with the chest's progress, and the next win's opened
    # chest.
    {
      echo start
      echo wait 6
      echo "tap ✕"
      echo wait 2
      echo "play 2"
      echo "until Get_ 20"
      echo wait 1
      echo "tap Get_"
      echo "until Continue 15"
      echo wait 2
      shot 71-landmark
      echo "tap Continue"
      echo wait 3
      echo "tap \"Level {0}\""
      echo wait 3
      shot 72-level-start
      echo "tap Play"
      echo wait 6
      echo "tap FindButton"
      echo wait 3
      echo solve
      echo wait 6
      shot 73-chest-progress
      echo wait 4
      echo "tap Get_"
      echo wait 4
      echo "tap FindButton"
      echo wait 3
      echo solve
      echo wait 11
      shot 74-chest
    } >"$work/commands"
    route chest

    # The win at which the game asks for a rating: the dialog, then with four stars chosen. (A low score goes on to
    # the player's mail, outside the game.)
    {
      home_open 30
      echo "tap startbutton"
      echo wait 5
      echo solve
      echo "until slot0 20"
      echo wait 2
      shot 78-rating
      echo "tap slot3"
      echo wait 1
      shot 79-rating-chosen
    } >"$work/commands"
    route rating

    # The home's themes tab and its picture-set page.
    {
      home_open
      echo "tap 🖼️"
      echo wait 2
      echo "tap Tiles"
      echo wait 2
      shot 80-tiles
    } >"$work/commands"
    route tiles

    # Zen mode, switched on for a player of its group whom the board found stuck: its notice over the next level
    # (after the level's rocket lesson).
    {
      echo "set exp_23 C"
      echo "set key_should_zenmode 1"
      home_open
      echo "tap startbutton"
      echo wait 5
      echo 'tap "Tap to continue"'
      echo wait 2
      shot 27-zen-mode
    } >"$work/commands"
    route zen-mode

    # A win that brings the next picture set: the level's result with the set's progress full, then the new set.
    {
      home_open 6
      echo "tap startbutton"
      echo wait 5
      echo solve
      echo wait 6
      shot 28-level-complete
      echo wait 4
      shot 28b-tile-unlock
    } >"$work/commands"
    route tile-unlock

    # A booster tapped with none left: its offer.
    {
      echo "set fun_find 0"
      home_open 30
      echo "tap startbutton"
      echo wait 5
      echo "tap FindButton"
      echo wait 3
      shot 29-booster-offer
    } >"$work/commands"
    route booster-offer

    # The first win at the level where the harder levels start, for the group that is told so.
    {
      echo "set key_new_challenge_ab_test 1"
      home_open 55
      echo "tap startbutton"
      echo wait 5
      echo solve
      echo wait 10
      echo "tap OK"
      echo "until Get_ 20"
      echo wait 1
      echo "tap Get_"
      echo wait 4
      shot 32-challenge-info
    } >"$work/commands"
    route challenge-info

    # The timed event's awards tab, and its description from the home's entry.
    event_open() {
      echo "set exp_26 B"
      echo "set key_level 12"
      echo "set key_daily_bonus_is_geted 1"
      echo 'set key_last_open_time "03/15/2026 00:00:00"'
      echo start
      echo wait 6
      echo "tap Go"
      echo wait 3
    }
    {
      event_open
      echo "tap BtnTextNormal"  # the tab not chosen, Awards: its words are translated
      echo wait 2
      shot 76b-event-awards
      echo "tap 🏠"
      echo wait 3
      echo "tap ❔"
      echo wait 2
      shot 76c-event-description
    } >"$work/commands"
    route event-dialogs

    # The event's badge level won: back on the route, the new badge.
    {
      event_open
      echo "tap ViewButton"
      echo wait 6
      for _ in 1 2 3; do
        echo solve
        echo "until Get_ 20"
        echo wait 1
        echo "tap Get_"
        echo wait 6
      done
      echo wait 2
      shot 77b-event-badge
    } >"$work/commands"
    route event-badge

    # The day's puzzle won: its result, then the daily screen where the plant grows and its reward.
    {
      home_open
      echo "advance 25"
      echo quit
      echo start
      echo wait 6
      echo "tap ✕"
      echo wait 2
      echo "tap 🪴"
      echo wait 4
      echo "tap Play"
      echo wait 6
      echo solve
      echo wait 12
      shot 54b-daily-win
      echo "tap Get_"
      echo wait 10
      shot 54c-plant-reward
    } >"$work/commands"
    route plant-reward

    # A mini game left to run out of time: its result.
    {
      home_open 101
      echo "tap ui/gear"
      echo wait 2
      echo "tap 🎮"
      echo wait 5
      echo "tap Play"
      echo wait 5
      echo "tap 160 550"
      echo wait 1
      echo "tap 330 550"
      echo wait 130
      shot 56c-mini-game-reward
    } >"$work/commands"
    route mini-game-reward

    # The developer panel of a debug build.
    {
      home_open
      echo "tap Debug"
      echo wait 2
      shot 70-developer
    } >"$work/commands"
    route developer --debug
  done
done

[ "${CHECK:-}" = only ] || echo "pictures in $out"
status=0
if [ -s "$work/misfits" ]; then
  echo "labels that do not fit:" >&2
  sed 's/^misfit /  /' "$work/misfits" >&2
  status=1
fi
if [ ${#failed[@]} -gt 0 ]; then
  echo "routes that stopped early:" >&2
  printf '  %s\n' "${failed[@]}" >&2
  status=1
fi
exit $status
