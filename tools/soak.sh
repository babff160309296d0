#!/usr/bin/env bash
# The long runs that show the game holds up: a long play from a fresh install, every live experiment group, seeded
# random input, kills in the middle of play, damaged save files, odd clocks and files planted in the data folder.
# Each part prints its figures and the run fails on the first fault. `--quick` runs short forms of every part.
#
#   tools/soak.sh [--quick] [play] [groups] [monkey] [kills] [files] [clock] [planted]
#
# Runs the checked build's driver (sanitizers on), so a crash, a leak or an undefined operation fails it too; the
# driver itself fails on a logged exception.
set -euo pipefail
cd "$(dirname "$0")/.."

drive=${DRIVE:-build/check/tanglet-drive}
quick=0
parts=()
for a in "$@"; do
  case "$a" in
    --quick) quick=1 ;;
    play | groups | monkey | kills | files | clock | planted) parts+=("$a") ;;
    *) echo "usage: tools/soak.sh [--quick] [play] [groups] [monkey] [kills] [files] [clock] [planted]" >&2; exit 2 ;;
  esac
done
[ ${#parts[@]} -gt 0 ] || parts=(play groups monkey kills files clock planted)
[ -x "$drive" ] || { echo "no driver at $drive (./run soak builds it)" >&2; exit 2; }
RANDOM=${SOAK_SEED:-1}  # the kills' moments and the files' damage; the same seed, the same run

export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
log="$work/last.log"
context=""  # what a part is doing, named when a run fails

# Runs the driver on data folder $1 with the commands on standard input; extra options follow the folder.
run() {
  local dir=$1; shift
  if ! "$drive" --data-dir "$dir" "$@" >"$log" 2>&1; then
    echo "FAILED on $dir${context:+ ($context)}:" >&2
    grep -av '^\[' "$log" | tail -n 30 >&2
    return 1
  fi
}
fresh() { rm -rf "$1"; mkdir -p "$1"; }
seconds() { date +%s.%N; }
took() { awk -v a="$1" -v b="$(seconds)" 'BEGIN { printf "%.0f s", b - a }'; }
# As text whatever it holds: a damaged file's bytes, NULs included, can reach the log through a message.
value() { grep -aE "^$1 = " "$log" | tail -n 1 | sed -E "s/^$1 = //"; }

part_play() {
  local levels=300
  [ $quick -eq 1 ] && levels=25
  local dir="$work/play" t
  fresh "$dir"
  t=$(seconds)
  printf 'set key_privacy 1\nstart\nplay %d\nget key_level\n' "$levels" | run "$dir"
  echo "play: $levels levels from a fresh install, reached level $(value key_level), no exception, in $(took "$t")"
}

# Each live experiment group: 1, 2 and 5 by the remote distribution, 32, 33 and 35 by a forced stored group.
part_groups() {
  local levels=30
  [ $quick -eq 1 ] && levels=3
  local entry name group dir letters=(- A B C)
  for entry in BombRemove_exp_1:1 BombRemove_exp_1:2 themeRemove_exp_2:1 themeRemove_exp_2:2 \
    resourceBalance_exp_5:1 resourceBalance_exp_5:2 resourceBalance_exp_5:3 worldTrip_exp_32:1 worldTrip_exp_32:2 \
    dailyPuzzle_exp_33:1 dailyPuzzle_exp_33:2 NewHomeUI_exp_35:1 NewHomeUI_exp_35:2; do
    name=${entry%%:*}
    group=${entry##*:}
    dir="$work/group_${name}_$group"
    fresh "$dir"
    case "$name" in
      *_exp_32 | *_exp_33 | *_exp_35)
        printf 'set key_privacy 1\nstart\nwait 2\nquit\n' | run "$dir"
        python3 - "$dir/ObjectFiles/pkg_exp_$name.json" "$group" <<'EOF'
import json, sys
path, group = sys.argv[1], int(sys.argv[2])
record = json.load(open(path))
record["forceGroup"] = group
json.dump(record, open(path, "w"))
EOF
        printf 'start\nplay %d\n' "$levels" | run "$dir"
        ;;
      *)
        printf '{"remote_config": {"experiments_distribution": {"configs": [{"experimentName": "%s", "enable": true, "distributeGroup": %d, "distributeObject": 0}]}}}\n' \
          "$name" "$group" >"$dir/device.json"
        printf 'set key_privacy 1\nstart\nplay %d\n' "$levels" | run "$dir"
        ;;
    esac
    local joined="${name##*_exp_}${letters[$group],,}"
    if ! grep -aq "\"current_group\":\"$joined\"" "$dir/journal.jsonl"; then
      echo "groups: $name did not join group ${letters[$group]} (no join_exp $joined in the journal)" >&2
      return 1
    fi
    echo "groups: $name group ${letters[$group]} joined, $levels levels played"
  done
}

# Seeded random taps, drags, backs, pauses and waits from several starting points; afterwards a player must still
# be able to go on playing (so no screen traps them). SOAK_JOBS runs that many seeds side by side.
part_monkey() {
  local seeds=${SOAK_MONKEY_SEEDS:-20} steps=17000 jobs=${SOAK_JOBS:-1}
  [ $quick -eq 1 ] && seeds=2 && steps=1500
  local seed t failed=0 runs=0 starts
  t=$(seconds)
  starts="0 3 25"
  [ $quick -eq 1 ] && starts="0 3"
  one() {  # seed: every starting point in turn, in a folder of its own
    local seed=$1 before dir="$work/monkey_$1"
    for before in $starts; do
      fresh "$dir"
      if ! printf 'set key_privacy 1\nstart\nplay %d\nmonkey %d\nplay 1\n' "$before" "$steps" |
        "$drive" --data-dir "$dir" --seed "$seed" >"$dir.log" 2>&1; then
        echo "FAILED: monkey seed $seed after $before levels:" >&2
        grep -av '^\[' "$dir.log" | tail -n 30 >&2
        return 1
      fi
    done
  }
  for seed in $(seq 1 "$seeds"); do
    one "$seed" &
    runs=$((runs + 1))
    if [ "$runs" -ge "$jobs" ]; then
      wait -n || failed=1
      runs=$((runs - 1))
    fi
    [ $failed -eq 0 ] || break
  done
  while [ "$runs" -gt 0 ]; do
    wait -n || failed=1
    runs=$((runs - 1))
  done
  [ $failed -eq 0 ] || return 1
  local points
  points=$(echo "$starts" | wc -w)
  echo "monkey: $((seeds * points * steps)) steps over $seeds seeds from $points starting points, each followed by a level won, in $(took "$t")"
}

# Kills the game at random moments of play; each time it must start again with no level lost that had been won,
# no coins lost, and no save it cannot read.
# play_killed DIR SEED SECONDS: plays on from a start in DIR and is killed SECONDS later; what it printed is in
# killed.log.
play_killed() {
  printf 'start\nplay 1000\n' | "$drive" --data-dir "$1" --seed "$2" >"$work/killed.log" 2>&1 &
  local pid=$!
  sleep "$3"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

part_kills() {
  local kills=200
  [ $quick -eq 1 ] && kills=8
  local dir="$work/kills" i wait_s shown level coins after_level after_coins
  fresh "$dir"
  printf 'set key_privacy 1\nstart\nplay 2\n' | run "$dir"
  for i in $(seq 1 "$kills"); do
    wait_s=$(awk -v r=$RANDOM 'BEGIN { printf "%.2f", 1 + (r % 900) / 100 }')
    play_killed "$dir" "$i" "$wait_s"
    shown=$(grep -aE '^at level [0-9]+ with -?[0-9]+ coins$' "$work/killed.log" | tail -n 1 || true)
    printf 'start\nwait 2\nget key_level\nquit\n' | run "$dir"
    after_level=$(value key_level)
    if [ -n "$shown" ]; then
      level=$(echo "$shown" | awk '{ print $3 }')
      coins=$(echo "$shown" | awk '{ print $5 }')
      after_coins=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1])).get("gold", 0))' "$dir/settings.json" 2>/dev/null || echo "?")
      if [ "$after_level" -lt "$level" ]; then
        echo "kill $i after ${wait_s} s: level $level had been reached, the save holds $after_level" >&2
        return 1
      fi
      if [ "$after_level" -eq "$level" ] && [ "$after_coins" != "?" ] && [ "$after_coins" -lt "$coins" ]; then
        echo "kill $i after ${wait_s} s: $coins coins at level $level, the save holds $after_coins" >&2
        return 1
      fi
    fi
  done
  echo "kills: $kills kills at random moments of play, every start clean, no won level or coin lost (last level $after_level)"
  kills_at_payments
}

# A settings value in data folder $1, or 0.
saved() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1])).get(sys.argv[2], 0))' "$1/settings.json" "$2"; }
# Stars recorded level by level against the stars counted.
star_sums() {
  python3 -c 'import json,sys
d = sys.argv[1]
record = json.load(open(d + "/NormalStarSaveSystem")) if __import__("os").path.exists(d + "/NormalStarSaveSystem") else {}
print(sum(record.get("LevelStarDic", {}).get("values", [])), json.load(open(d + "/settings.json")).get("normal_Stone_stars", 0))' "$1"
}

# Runs the commands on a copy of data folder $1 in $2 and kills the driver once it has printed "gold = ", which
# the commands end with: the kill comes at that moment of the game, however fast the driver is.
kill_after() {
  local from=$1 dir=$2 commands=$3 pid n feed="$work/feed" fd
  rm -rf "$dir"
  cp -a "$from" "$dir"
  rm -f "$feed"
  mkfifo "$feed"
  "$drive" --data-dir "$dir" --seed 7 <"$feed" >"$work/killed.log" 2>&1 &
  pid=$!
  exec {fd}>"$feed"  # held open: the driver waits for more once the commands are done
  printf "$commands" >&"$fd"
  for n in $(seq 1 600); do
    grep -aq '^gold = ' "$work/killed.log" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  exec {fd}>&-
  grep -aq '^gold = ' "$work/killed.log" || { echo "kills: the driver ended before the kill:" >&2; tail -n 20 "$work/killed.log" >&2; return 1; }
}

# Kills during a purchase's flight, a daily bonus's claim and a victory's save: after each, one clean start finds
# every coin and star paid exactly once.
kills_at_payments() {
  local n=12
  [ $quick -eq 1 ] && n=3
  local base="$work/paid_base" dir="$work/paid" i at gold before got stars expected
  fresh "$base"
  # The tutorial and six levels: the home then offers level 7.
  printf 'set key_privacy 1\nstart\nwait 3\nplay 7\nquit\n' | run "$base"
  before=$(saved "$base" gold)
  local bought=0 claimed=0 unclaimed=0 won=0
  for i in $(seq 1 "$n"); do
    at=$(awk -v r=$RANDOM 'BEGIN { printf "%.2f", (r % 300) / 100 }')
    context="purchase, kill ${at} s after Pay"
    kill_after "$base" "$dir" "start\nwait 3\ntap ✕\nwait 1\ntap 🛍️\nwait 2\ntap \$0.99\nwait 1\ntap Pay\nwait $at\nget gold\n"
    printf 'start\nwait 3\nquit\n' | run "$dir"
    gold=$(saved "$dir" gold)
    if [ "$gold" -ne $((before + 600)) ]; then
      echo "kills: a purchase killed ${at} s after Pay left $gold coins of $before + 600" >&2
      return 1
    fi
    bought=$((bought + 1))

    context="daily bonus, kill ${at} s after its claim"
    kill_after "$base" "$dir" "start\nwait 3\ntap Claim\nwait 1\ntap Claim\nwait $at\nget gold\n"
    got=$(saved "$dir" key_daily_bonus_is_geted)
    gold=$(saved "$dir" gold)
    expected=$before
    [ "$got" = 1 ] && expected=$((before + 30))
    if [ "$gold" -ne "$expected" ]; then
      echo "kills: a daily claim killed ${at} s after it: day collected $got, $gold coins of $before + 30" >&2
      return 1
    fi
    if [ "$got" = 1 ]; then claimed=$((claimed + 1)); else unclaimed=$((unclaimed + 1)); fi

    context="victory, kill ${at} s after the last pair"
    kill_after "$base" "$dir" "start\nwait 3\ntap ✕\nwait 1\ntap \"Level 7\"\nwait 3\ntap FindButton\nwait 1\nsolve\nwait $at\nget gold\n"
    printf 'start\nwait 3\nquit\n' | run "$dir"
    read -r stars got < <(star_sums "$dir")
    if [ "$stars" -ne "$got" ]; then
      echo "kills: a victory killed ${at} s after its last pair: $stars stars recorded, $got counted" >&2
      return 1
    fi
    won=$((won + 1))
  done
  echo "kills at payments: $bought purchases killed during their flight, all paid once; $n daily claims killed" \
    "($claimed collected and paid, $unclaimed left to claim, none paid without its mark); $won victories killed" \
    "while saving, every recorded star counted"
}

# Every file of a played data folder, missing, empty, cut, garbled or with extreme numbers: the game starts, plays
# on, and the records in the other files are kept.
part_files() {
  local base="$work/files_base" dir="$work/files" file kind count=0 level
  fresh "$base"
  printf 'set key_privacy 1\nstart\nplay 6\nget key_level\n' | run "$base"
  level=$(value key_level)
  local files
  mapfile -t files < <(cd "$base" && find . -type f ! -name tanglet.lock ! -name journal.jsonl | sort)
  [ $quick -eq 1 ] && files=("${files[@]:0:6}")
  for file in "${files[@]}"; do
    for kind in missing empty cut garbled extreme; do
      rm -rf "$dir"
      cp -a "$base" "$dir"
      python3 - "$dir/$file" "$kind" "${SOAK_SEED:-1}:$file" <<'EOF'
import os, random, re, sys
path, kind = sys.argv[1], sys.argv[2]
data = open(path, "rb").read()
random.seed(sys.argv[3])  # the same seed, the same damage (a text seed does not vary between runs as hash() does)
if kind == "missing":
    os.remove(path)
elif kind == "empty":
    open(path, "wb").close()
elif kind == "cut":
    open(path, "wb").write(data[: len(data) // 2])
elif kind == "garbled":
    b = bytearray(data)
    for _ in range(max(1, len(b) // 8)):
        if b:
            b[random.randrange(len(b))] = random.randrange(256)
    open(path, "wb").write(bytes(b))
else:
    open(path, "wb").write(re.sub(rb"-?\d+", lambda m: random.choice([b"2147483647", b"-2147483648", b"99999999999999999999", b"0"]), data))
EOF
      context="$file $kind"
      printf 'start\nwait 3\nget key_level\nplay 1\n' | run "$dir"
      case "$file" in
        ./settings.json | ./settings.json.bak) ;;
        *)
          if [ "$(value key_level)" != "$level" ]; then
            echo "files: $file $kind: the level went from $level to $(value key_level)" >&2
            return 1
          fi
          ;;
      esac
      count=$((count + 1))
    done
  done
  echo "files: ${#files[@]} files x 5 damages = $count starts, each played on; the level kept where its file was not the damaged one"
}

# The clock set far back and far ahead between two starts.
part_clock() {
  local dir="$work/clock" when
  fresh "$dir"
  printf 'set key_privacy 1\nstart\nplay 3\n' | run "$dir" --now 2026-03-15T09:00:00
  for when in 2001-01-01T00:00:00 2026-03-15T08:00:00 2099-12-31T23:59:00 2026-03-16T09:00:00; do
    printf 'start\nwait 3\nplay 1\nget key_level\n' | run "$dir" --now "$when"
  done
  echo "clock: back 25 years, back an hour, ahead 73 years and on a day: each start played on (level $(value key_level))"
}

# Links planted beside every file of a played data folder (at its name, at the copy it is written through, and at
# the journal) while the game plays and is killed at random moments; a FIFO in a file's place; and the lock file
# removed under a running game. Nothing outside the folder is written, no file of it becomes a link, no start
# hangs, and no second copy starts.
part_planted() {
  local kills=20
  [ $quick -eq 1 ] && kills=3
  local dir="$work/planted" outside="$work/outside" file name i pid wait_s planted=0
  fresh "$dir"
  fresh "$outside"
  printf 'set key_privacy 1\nstart\nplay 2\n' | run "$dir"
  local files
  mapfile -t files < <(cd "$dir" && find . -type f ! -name tanglet.lock | sed 's|^\./||' | sort)
  for i in $(seq 1 "$kills"); do
    for file in "${files[@]}" .write-check; do
      name=$(echo "$file" | tr / _)
      [ -L "$dir/$file.writing" ] || { echo outside >"$outside/$name.writing"; ln -sfn "$outside/$name.writing" "$dir/$file.writing"; planted=$((planted + 1)); }
    done
    [ -L "$dir/journal.jsonl" ] || { mv "$dir/journal.jsonl" "$outside/journal.kept" 2>/dev/null || true; echo outside >"$outside/journal"; ln -sfn "$outside/journal" "$dir/journal.jsonl"; }
    wait_s=$(awk -v r=$RANDOM 'BEGIN { printf "%.2f", 1 + (r % 600) / 100 }')
    play_killed "$dir" "$i" "$wait_s"
    context="planted links, kill $i after ${wait_s} s"
    printf 'start\nwait 2\nplay 1\nquit\n' | run "$dir"
    for file in "$outside"/*; do
      [ "$file" = "$outside/journal.kept" ] && continue
      if [ "$(cat "$file")" != outside ]; then
        echo "planted: kill $i after ${wait_s} s: the game wrote through a link to $file" >&2
        return 1
      fi
    done
    for file in "${files[@]}"; do
      if [ -L "$dir/$file" ] && [ "$file" != journal.jsonl ]; then
        echo "planted: kill $i after ${wait_s} s: $file became a link" >&2
        return 1
      fi
    done
  done

  # A FIFO in place of a record or of the journal: the start goes on at once (an unreadable record is left as
  # it is, not saved over).
  for file in ThemeHold journal.jsonl; do
    rm -f "$dir/$file" && mkfifo "$dir/$file"
    printf 'start\nwait 3\nquit\n' | timeout 300 "$drive" --data-dir "$dir" >"$log" 2>&1 || {
      echo "planted: a FIFO as $file hung or failed the start" >&2
      grep -av '^\[' "$log" | tail -n 10 >&2
      return 1
    }
    rm -f "$dir/$file"
  done

  # The lock file removed under a running game lets no second copy in.
  # The first copy waits long on its manual clock: it is still running when the second one tries.
  printf 'start\nwait 1\nget key_level\nwait 80000\n' | "$drive" --data-dir "$dir" >"$work/first.log" 2>&1 &
  pid=$!
  for i in $(seq 1 600); do
    grep -aq '^key_level = ' "$work/first.log" && break
    sleep 0.5
  done
  rm -f "$dir/tanglet.lock"
  if printf 'start\nquit\n' | "$drive" --data-dir "$dir" >"$log" 2>&1 || ! grep -aq 'Another copy of Tanglet' "$log"; then
    kill -KILL "$pid" 2>/dev/null || true
    echo "planted: with its lock file removed, a second copy started beside a running one" >&2
    return 1
  fi
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "planted: the first copy ended before the second one tried; nothing was shown" >&2
    return 1
  fi
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  context="a start after the locked copy was killed"
  printf 'start\nwait 1\nquit\n' | run "$dir"
  echo "planted: $planted links planted over $kills kills, nothing written outside the folder; FIFOs as a record and the journal started at once; no second copy without the lock file"
}

for p in "${parts[@]}"; do "part_$p"; done
echo "soak: all parts passed"
