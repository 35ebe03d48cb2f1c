#!/usr/bin/env bash
# Makes the game's sounds from nothing but espeak-ng (voices), sox (synthesis
# and effects) and oggenc (Ogg Vorbis, mono, 22050 Hz, quality 3).
#
#   tools/make_sounds.sh OUT_DIR     writes OUT_DIR/NAME.ogg for every sound
#   tools/make_sounds.sh --list      prints the names of the sounds it makes
#   tools/make_sounds.sh --categories  prints "NAME CATEGORY" for each of them
#
# The sounds, each in a category that sets its loudness (LOUDNESS below):
#   voices     greet1 .. greet10, spoken cheers, one short phrase each
#   jingles    task1 .. task10: each cue's jingle, a soft sparkle above the
#              speech band while its voice speaks, then the tune after the
#              words, so the words are never masked
#   effects    click, the pick-up pop
#   answers    not_yet (a touch on what cannot be used yet), return_home
#              (an item let go going home) and key_tap (a key of the
#              grown-ups' keypad): softer than the click
#   cheers     celebrate, the end screen's own fanfare
#   machines   mixer, truck_move, truck_idle, crane, water_pump, spray, the
#              pours and bar_fill: loops and long sounds, their character
#              between 100 Hz and 2 kHz, where a phone's speaker plays
#   music      music, the background tune, at about the level of play
#              around it, so that menu, play and end screen sound alike
# and, as copies, the other names the scene data knows them by (ALIASES).
# Every sound is brought to its category's loudness (K-weighted, integrated,
# as tools/sound_level.py measures it) rather than to a peak, so that a quiet
# phrase and a loud one are heard alike, and the cheers stand above
# everything that plays with them; the targets leave headroom for a busy
# moment (a cue, a click and a machine together stay under -1 dBFS).
# A loop repeats without a click: its tones are whole cycles of the
# loop's length and are taken from the steady middle of a longer render (no
# filter start-up at the seam), its noise is cross-faded with the noise that
# follows the loop's end, and the music's ringing tail is folded back onto its
# start, exactly what continued playing would put there.  Nothing fades out at
# the seam, and a loop starts on its quietest slow sample (turned round to
# begin there), so that it starts from silence without a jump.
#
# Runs are repeatable (sox -R, fixed Ogg serial numbers): the same tools give
# the same files.  Sounds newer than this script are kept (FORCE=1 remakes
# all).  A failure names the sound, leaves no partial file behind and exits 1.
set -euo pipefail

me=$(basename "$0")
RATE=22050
QUALITY=3
LOOP=2          # seconds of the machine loops
XFADE=5512      # samples (1/4 s) of noise cross-faded across a loop's seam
LEAD=11025      # samples made and dropped before a noise, while filters settle

GREETS=(
  "Great job!"
  "Well done!"
  "Super!"
  "Awesome!"
  "Fantastic!"
  "Good work!"
  "Bravo!"
  "Yay!"
  "Excellent!"
  "Wonderful!"
)
# Jingle notes: the quick notes, then the final chord after the colon.
JINGLES=(
  "C5 E5 G5 : C6 G5 E5"
  "G4 C5 E5 : G5 E5 C5"
  "C5 D5 E5 G5 : C6 G5 E5"
  "E5 G5 A5 : C6 A5 E5"
  "C5 G5 E5 : C6 G5 C5"
  "D5 F#5 A5 : D6 A5 F#5"
  "G5 E5 G5 : C6 G5 E5"
  "C5 E5 G5 E5 : C6 G5 E5"
  "A4 C5 E5 : A5 E5 C5"
  "F5 A5 C6 : F6 C6 A5"
)
# Loudness of each category, LUFS.  The voices lead; a jingle's tune comes
# after its words; machines and music stay well under both.
declare -A LOUDNESS=([voices]=-20 [jingles]=-26 [cheers]=-24 [effects]=-26 [answers]=-29 [machines]=-29 [music]=-26)
# No built sound peaks above this (dBFS), whatever its loudness asks.
CEILING=-3
LOOPS=(mixer truck_move truck_idle crane water_pump pour_sand pour_water pour_stones pour_concrete music)
ONE_SHOTS=(click not_yet return_home spray bar_fill key_tap celebrate)
# Other names the scene data uses for the same sounds: NAME=SOURCE, written
# as copies of SOURCE.
ALIASES=(
  voice_great_job=greet1 voice_well_done=greet2 voice_super=greet3
  voice_awesome=greet4 voice_fantastic=greet5 voice_good_work=greet6
  voice_bravo=greet7 voice_yay=greet8 voice_excellent=greet9
  voice_wonderful=greet10
  cheer_chime1=task1 cheer_chime2=task2 cheer_chime3=task3 cheer_chime4=task4
  cheer_chime5=task5 cheer_chime6=task6 cheer_chime7=task7 cheer_chime8=task8
  cheer_chime9=task9 cheer_chime10=task10
  mixer_grinding=mixer truck_engine_driving=truck_move truck_engine_idle=truck_idle
)

# --- the toys' answers: a tap on something in the picture --------------------
# Short one-shots (effects loudness), each its own: a truck's horn, a
# spring's boing, a cloud's puff, a bird's tweet, water's splash, the
# crane's clank, the sun's ding and a balloon's pop.
TOYS=(toy_horn toy_boing toy_puff toy_tweet toy_splash toy_clank toy_ding toy_pop)
ONE_SHOTS+=("${TOYS[@]}")
make_toy_horn() {     # two round honks, a third apart
  local w="$work/toy_horn"
  S -r "$RATE" -n "${F[@]}" "$w.a.wav" synth 0.14 square 392 square 494 remix - lowpass 1800 fade q 0.01 0.14 0.04
  S -r "$RATE" -n "${F[@]}" "$w.b.wav" synth 0.2 square 392 square 494 remix - lowpass 1800 fade q 0.01 0.2 0.06 pad 0.19 0
  mix "$w.wav" 1 "$w.a.wav" 1 "$w.b.wav"
  finish "$w.wav" toy_horn
}
make_toy_boing() {    # a spring gliding up with a wobble
  local w="$work/toy_boing"
  S -r "$RATE" -n "${F[@]}" "$w.wav" synth 0.35 sine 220/660 tremolo 14 60 fade q 0.005 0.35 0.2
  finish "$w.wav" toy_boing
}
make_toy_puff() {     # a soft breath of air
  local w="$work/toy_puff"
  S -r "$RATE" -n "${F[@]}" "$w.air.wav" synth 0.4 pinknoise bandpass 900 700 fade q 0.08 0.4 0.25
  S -r "$RATE" -n "${F[@]}" "$w.tone.wav" synth 0.4 sine 523/392 fade q 0.05 0.4 0.3
  mix "$w.wav" 1 "$w.air.wav" 0.25 "$w.tone.wav"
  finish "$w.wav" toy_puff
}
make_toy_tweet() {    # two quick chirps
  local w="$work/toy_tweet"
  S -r "$RATE" -n "${F[@]}" "$w.a.wav" synth 0.08 sine 2600/3600 fade q 0.005 0.08 0.03
  S -r "$RATE" -n "${F[@]}" "$w.b.wav" synth 0.1 sine 2800/4000 fade q 0.005 0.1 0.04 pad 0.12 0
  mix "$w.wav" 1 "$w.a.wav" 1 "$w.b.wav"
  finish "$w.wav" toy_tweet
}
make_toy_splash() {   # a plop and its spray
  local w="$work/toy_splash"
  S -r "$RATE" -n "${F[@]}" "$w.plop.wav" synth 0.12 sine 700/250 fade q 0.003 0.12 0.08
  S -r "$RATE" -n "${F[@]}" "$w.spray.wav" synth 0.35 whitenoise bandpass 2500 2000 fade q 0.02 0.35 0.3
  mix "$w.wav" 1 "$w.plop.wav" 0.4 "$w.spray.wav"
  finish "$w.wav" toy_splash
}
make_toy_clank() {    # a friendly metal ping
  local w="$work/toy_clank"
  S -r "$RATE" -n "${F[@]}" "$w.wav" synth 0.4 sine 880 sine 1320 remix - fade q 0.002 0.4 0.38
  finish "$w.wav" toy_clank
}
make_toy_ding() {     # a bright bell going up a fifth
  local w="$work/toy_ding"
  note "$w.a.wav" 0.15 C6
  note "$w.b.wav" 0.35 G6
  S "$w.a.wav" "$w.b.wav" "${F[@]}" "$w.wav"
  finish "$w.wav" toy_ding
}
make_toy_pop() {      # a balloon popping: a short burst and a tiny squeak
  local w="$work/toy_pop"
  S -r "$RATE" -n "${F[@]}" "$w.burst.wav" synth 0.06 whitenoise lowpass 3000 fade q 0.001 0.06 0.05
  S -r "$RATE" -n "${F[@]}" "$w.sq.wav" synth 0.08 sine 1200/1800 fade q 0.005 0.08 0.05
  mix "$w.wav" 1 "$w.burst.wav" 0.3 "$w.sq.wav"
  finish "$w.wav" toy_pop
}
# --- end of the toys' answers ---------------------------------------------------

names() {
  local i
  for i in $(seq 1 10); do echo "greet$i"; done
  for i in $(seq 1 10); do echo "task$i"; done
  printf '%s\n' "${ONE_SHOTS[@]}" "${LOOPS[@]}"
}

category() {   # NAME: its loudness category
  case $1 in
    greet*) echo voices ;;
    task*) echo jingles ;;
    click|toy_*) echo effects ;;
    not_yet|return_home|key_tap) echo answers ;;
    celebrate) echo cheers ;;
    music) echo music ;;
    *) echo machines ;;
  esac
}

if [ "${1:-}" = "--categories" ]; then
  while read -r n; do echo "$n $(category "$n")"; done < <(names)
  for a in "${ALIASES[@]}"; do echo "${a%%=*} $(category "${a#*=}")"; done
  exit 0
fi

all_names() {
  names
  local a
  for a in "${ALIASES[@]}"; do echo "${a%%=*}"; done
}

if [ "${1:-}" = "--list" ]; then all_names; exit 0; fi
[ $# -eq 1 ] || { echo "usage: $me OUT_DIR | --list" >&2; exit 2; }
out=${1%/}

die() { echo "$me: error: $*" >&2; exit 1; }
for tool in espeak-ng sox oggenc oggdec python3; do
  command -v "$tool" >/dev/null 2>&1 || die "$tool not found (tools/deps.sh installs espeak-ng, sox and vorbis-tools)"
done
level="$(cd "$(dirname "$0")" && pwd)/sound_level.py"
mkdir -p "$out" || die "cannot create output directory '$out'"

self="$0"
todo=()
while read -r name; do
  ogg="$out/$name.ogg"
  if [ "${FORCE:-0}" = 1 ] || [ ! -s "$ogg" ] || [ "$self" -nt "$ogg" ]; then todo+=("$name"); fi
done < <(names)
copy_aliases() {
  local a name src
  for a in "${ALIASES[@]}"; do
    name=${a%%=*} src=${a#*=}
    if [ ! -s "$out/$name.ogg" ] || [ "$out/$src.ogg" -nt "$out/$name.ogg" ]; then
      { cp -f "$out/$src.ogg" "$out/.$name.ogg.tmp" && mv -f "$out/.$name.ogg.tmp" "$out/$name.ogg"; } \
        || die "cannot write $out/$name.ogg"
    fi
  done
}
if [ ${#todo[@]} -eq 0 ]; then
  copy_aliases
  echo "$me: all sounds up to date in $out"
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# --- helpers ---------------------------------------------------------------
# Intermediate files are 32-bit float WAV, so that mixing never clips before
# the final normalisation.
S() { sox -R -q "$@"; }
F=(-r "$RATE" -c 1 -e floating-point -b 32)

# Lengths are counted in samples ("NNNs" for sox), so that a loop is exactly
# LOOP seconds and pieces join without a sample gained or lost.
LOOP_S=$((LOOP * RATE))

# periodic OUT SYNTH_ARGS... -- EFFECTS...: a tone of LOOP seconds whose
# frequencies are whole cycles of LOOP; rendered for twice as long and the
# second half kept, so that the filters are in their steady state at the seam.
periodic() {
  local outf=$1; shift
  local synth=() fx=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do synth+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  fx=("$@")
  S -r "$RATE" -n "${F[@]}" "$outf" synth "$((2 * LOOP_S))s" "${synth[@]}" remix - "${fx[@]}" trim "${LOOP_S}s" "${LOOP_S}s"
}

# noise OUT TYPE EFFECTS...: LOOP seconds of noise that continues across its
# own seam: LOOP + XFADE seconds are made (after a lead-in that lets the
# filters settle) and the part after LOOP is cross-faded over the start.
noise() {
  local outf=$1 type=$2; shift 2
  local raw="$outf.raw.wav"
  S -r "$RATE" -n "${F[@]}" "$raw" synth "$((LEAD + LOOP_S + XFADE))s" "$type" "$@" trim "${LEAD}s"
  seam "$raw" "$outf" "$LOOP_S" "$XFADE"
  rm -f "$raw"
}

# seam IN OUT L X (samples): IN is at least L + X long; OUT is L long, its
# first X samples an equal-power cross-fade of IN's start (fading in) and of
# the X samples after L (fading out), so OUT's end runs on into its start.
seam() {
  local in=$1 outf=$2 l=$3 x=$4
  S "$in" "${F[@]}" "$outf.h.wav" trim 0s "${x}s" fade q "${x}s"
  S "$in" "${F[@]}" "$outf.t.wav" trim "${l}s" "${x}s" fade q 0s "${x}s" "${x}s"
  S "$in" "${F[@]}" "$outf.r.wav" trim "${x}s" "$((l - x))s"
  S -m -v 1 "$outf.h.wav" -v 1 "$outf.t.wav" "${F[@]}" "$outf.s.wav"
  S "$outf.s.wav" "$outf.r.wav" "${F[@]}" "$outf"
  rm -f "$outf.h.wav" "$outf.t.wav" "$outf.r.wav" "$outf.s.wav"
}

# fold IN OUT L (samples): IN is L samples of music followed by its ringing
# tail (shorter than L); the tail is added onto the start, as a loop that goes
# on playing would sound.
fold() {
  local in=$1 outf=$2 l=$3 tail
  tail=$(( $(soxi -s "$in") - l ))
  S "$in" "${F[@]}" "$outf.h.wav" trim 0s "${tail}s"
  S "$in" "${F[@]}" "$outf.t.wav" trim "${l}s"
  S "$in" "${F[@]}" "$outf.r.wav" trim "${tail}s" "$((l - tail))s"
  S -m -v 1 "$outf.h.wav" -v 1 "$outf.t.wav" "${F[@]}" "$outf.s.wav"
  S "$outf.s.wav" "$outf.r.wav" "${F[@]}" "$outf"
  rm -f "$outf.h.wav" "$outf.t.wav" "$outf.r.wav" "$outf.s.wav"
}

# mix OUT VOL FILE [VOL FILE ...]
mix() {
  local outf=$1; shift
  local args=()
  while [ $# -gt 0 ]; do args+=(-v "$1" "$2"); shift 2; done
  if [ ${#args[@]} -eq 2 ]; then S "${args[1]}" "${F[@]}" "$outf" vol "${args[0]#-v}"
  else S -m "${args[@]}" "${F[@]}" "$outf"; fi
}

# finish IN NAME: brought to its category's loudness, 16-bit, then Ogg
# Vorbis into OUT_DIR.  A loop is first turned round to start on its quietest
# slow sample.  Lossy coding raises the peaks of noisy sounds a little; a
# sound whose decoded peak would pass CEILING is a fault of its design here,
# and stops the script naming it.
finish() {
  local in=$1 name=$2 target gain peak
  case " ${LOOPS[*]} " in *" $name "*) start_quiet "$in" ;; esac
  target=${LOUDNESS[$(category "$name")]}
  gain=$(python3 "$level" gain "$in" "$target")
  encode "$in" "$name" "$gain"
  # Coding shifts the loudness of some noises by a little: once more, corrected.
  oggdec -Q -o "$work/$name.check.wav" "$out/.$name.ogg.tmp"
  gain=$(awk -v g="$gain" -v d="$(python3 "$level" gain "$work/$name.check.wav" "$target")" 'BEGIN { printf "%.3f", g + d }')
  encode "$in" "$name" "$gain"
  oggdec -Q -o "$work/$name.check.wav" "$out/.$name.ogg.tmp"
  peak=$(python3 "$level" loudness "$work/$name.check.wav" | awk '{ print $2 }')
  if awk -v p="$peak" -v c="$CEILING" 'BEGIN { exit !(p > c) }'; then
    die "$name peaks at $peak dBFS at $target LUFS, above the ceiling of $CEILING dBFS"
  fi
  mv -f "$out/.$name.ogg.tmp" "$out/$name.ogg"
}

encode() {   # IN NAME GAIN_DB
  S "$1" -r "$RATE" -c 1 -b 16 -e signed-integer "$work/$2.final.wav" gain "$3"
  oggenc -Q -q "$QUALITY" --serial 1 -o "$out/.$2.ogg.tmp" "$work/$2.final.wav"
}

# start_quiet FILE: FILE, a loop, turned round so that it starts on its
# quietest slow sample; what was its end still runs on into its start.
start_quiet() {
  local f=$1 k
  k=$(python3 "$level" quietest "$f")
  [ "$k" -gt 0 ] || return 0
  S "$f" "${F[@]}" "$f.a.wav" trim "${k}s"
  S "$f" "${F[@]}" "$f.b.wav" trim 0s "${k}s"
  S "$f.a.wav" "$f.b.wav" "${F[@]}" "$f.r.wav"
  mv -f "$f.r.wav" "$f"
  rm -f "$f.a.wav" "$f.b.wav"
}

# --- the sounds ------------------------------------------------------------
# voice OUT N: the spoken cheer N, trimmed, with a little room and a short pad.
voice() {
  local outf=$1 n=$2
  espeak-ng -v en-us+f3 -s 135 -p 62 -a 110 -w "$outf.raw.wav" "${GREETS[$((n - 1))]}"
  S "$outf.raw.wav" "${F[@]}" "$outf" \
    silence 1 0.01 0.3% reverse silence 1 0.01 0.3% reverse \
    highpass 90 equalizer 2500 1q 3 reverb 12 40 30 pad 0.03 0.12
  rm -f "$outf.raw.wav"
}

make_greet() {   # N
  local n=$1 w="$work/greet$1"
  voice "$w.wav" "$n"
  finish "$w.wav" "greet$n"
}

# Plucked strings are synthesised at twice the rate (sox's pluck needs
# 44.1 kHz or more) and halved on output: lengths in samples are doubled.
PLUCK_RATE=$((2 * RATE))

note() {   # OUT DURATION NOTE: one plucked note, DURATION in seconds or samples ("NNNs", at RATE)
  local len=$2
  case $len in *s) len="$((2 * ${len%s}))s" ;; esac
  S -r "$PLUCK_RATE" -n "${F[@]}" "$1" synth "$len" pluck "$3" fade q 0.003 "$len" 0.04
}

# A cue's jingle starts with its voice but keeps out of the words: while the
# voice speaks it is only a soft sparkle of bells above the speech band
# (4.5 to 7 kHz), and its tune comes just after the last word.
SPARKLE=(5274 6272 4699 5588)   # E8 G8 D8 F8
make_task() {   # N
  local n=$1 w="$work/task$1" spec quick chord k=0 parts=() chordargs=() words at i
  spec=${JINGLES[$((n - 1))]}
  quick=${spec%%:*}
  chord=${spec#*:}
  voice "$w.voice.wav" "$n"
  words=$(soxi -s "$w.voice.wav")
  for i in 0 1 2 3; do
    at=$(( i * RATE * 16 / 100 ))
    S -r "$RATE" -n "${F[@]}" "$w.s$i.wav" synth 0.3 sine "${SPARKLE[$i]}" fade q 0.002 0.3 0.28 pad "${at}s" 0
    parts+=(0.3 "$w.s$i.wav")
  done
  mix "$w.sparkle.wav" "${parts[@]}"
  parts=()
  for t in $quick; do
    note "$w.n$k.wav" 0.11 "$t"
    parts+=("$w.n$k.wav"); k=$((k + 1))
  done
  for t in $chord; do chordargs+=(pluck "$t"); done
  S -r "$PLUCK_RATE" -n "${F[@]}" "$w.chord.wav" synth 0.5 "${chordargs[@]}" remix - fade q 0.003 0.5 0.3
  parts+=("$w.chord.wav")
  S "${parts[@]}" "${F[@]}" "$w.tune.wav" reverb 30 50 50 pad "${words}s" 0.2
  mix "$w.wav" 1 "$w.tune.wav" 1 "$w.sparkle.wav"
  finish "$w.wav" "task$n"
}

make_click() {
  local w="$work/click"
  S -r "$RATE" -n "${F[@]}" "$w.pop.wav" synth 0.07 sine 1500/420 fade q 0.002 0.07 0.05
  S -r "$RATE" -n "${F[@]}" "$w.tick.wav" synth 0.012 whitenoise highpass 3000 fade q 0.001 0.012 0.008 pad 0 0.058
  mix "$w.wav" 1 "$w.pop.wav" 0.35 "$w.tick.wav"
  finish "$w.wav" click
}

# "Not yet": two soft, low wooden boops going down, round and short.
make_not_yet() {
  local w="$work/not_yet"
  S -r "$RATE" -n "${F[@]}" "$w.a.wav" synth 0.11 triangle 587 fade q 0.01 0.11 0.08 lowpass 1500
  S -r "$RATE" -n "${F[@]}" "$w.b.wav" synth 0.16 triangle 440 fade q 0.01 0.16 0.13 lowpass 1500 pad 0.13 0
  mix "$w.wav" 1 "$w.a.wav" 1 "$w.b.wav"
  finish "$w.wav" not_yet
}

# Going home: a soft swish that glides up and settles.
make_return_home() {
  local w="$work/return_home"
  S -r "$RATE" -n "${F[@]}" "$w.glide.wav" synth 0.22 sine 350/700 fade q 0.02 0.22 0.12
  S -r "$RATE" -n "${F[@]}" "$w.swish.wav" synth 0.22 pinknoise bandpass 1200 1000 fade q 0.06 0.22 0.14
  mix "$w.wav" 1 "$w.glide.wav" 0.3 "$w.swish.wav"
  finish "$w.wav" return_home
}

# --- The answers of the mix: the keypad's tap and the end screen's fanfare ---
# A key of the grown-ups' keypad: a short, soft wooden tock, two tones
# falling together.
make_key_tap() {
  local w="$work/key_tap"
  S -r "$RATE" -n "${F[@]}" "$w.wav" synth 0.14 sine 1600/1200 sine 2400/1800 remix - fade q 0.006 0.14 0.11
  finish "$w.wav" key_tap
}

# The end screen: a bright rising fanfare, a held chord and a sparkle (2.4 s).
make_celebrate() {
  local w="$work/celebrate" k=0 parts=() t chordargs=()
  for t in C5 E5 G5 C6 E6; do
    note "$w.n$k.wav" 0.12 "$t"
    parts+=("$w.n$k.wav"); k=$((k + 1))
  done
  for t in C5 E5 G5 C6; do chordargs+=(pluck "$t"); done
  S -r "$PLUCK_RATE" -n "${F[@]}" "$w.chord.wav" synth 1.2 "${chordargs[@]}" remix - fade q 0.003 1.2 0.8
  parts+=("$w.chord.wav")
  S "${parts[@]}" "${F[@]}" "$w.tune.wav" reverb 40 50 60 pad 0 0.4
  S -r "$RATE" -n "${F[@]}" "$w.sparkle.wav" synth 1.6 sine 5274 sine 6272 remix - tremolo 9 80 fade q 0.05 1.6 1.2 pad 0.6 0
  mix "$w.wav" 1 "$w.tune.wav" 0.15 "$w.sparkle.wav"
  finish "$w.wav" celebrate
}

# The machine loops; every tone and every tremolo rate is a whole number of
# cycles in LOOP (2 s): multiples of 0.5 Hz.  Their fundamentals are 100 Hz
# or more and their body lies between 150 Hz and 2 kHz, so a small speaker
# that plays nothing under 300 Hz still gives each its character.
make_mixer() {
  local w="$work/mixer"
  periodic "$w.motor.wav" sawtooth 150 -- highpass 220 highpass 220 lowpass 1200 tremolo 1.5 25
  noise "$w.tumble.wav" pinknoise bandpass 600 400 tremolo 1.5 70
  noise "$w.gravel.wav" whitenoise bandpass 1800 1000 tremolo 6 90
  mix "$w.wav" 0.35 "$w.motor.wav" 0.9 "$w.tumble.wav" 0.3 "$w.gravel.wav"
  finish "$w.wav" mixer
}

make_truck_move() {
  local w="$work/truck_move"
  periodic "$w.engine.wav" sawtooth 165 -- highpass 240 highpass 240 lowpass 1500 equalizer 700 1q 4 tremolo 22 40
  periodic "$w.growl.wav" square 110 -- highpass 250 highpass 250 lowpass 900
  noise "$w.road.wav" pinknoise bandpass 700 500
  mix "$w.wav" 0.5 "$w.engine.wav" 0.15 "$w.growl.wav" 0.35 "$w.road.wav"
  finish "$w.wav" truck_move
}

make_truck_idle() {
  local w="$work/truck_idle"
  periodic "$w.engine.wav" sawtooth 110 -- highpass 230 highpass 230 lowpass 1100 equalizer 550 1q 5 tremolo 12 75
  noise "$w.rattle.wav" pinknoise bandpass 800 500 tremolo 12 85
  mix "$w.wav" 0.6 "$w.engine.wav" 0.3 "$w.rattle.wav"
  finish "$w.wav" truck_idle
}

make_crane() {
  local w="$work/crane"
  periodic "$w.whine.wav" sine 440 sine 880 -- tremolo 2 30
  periodic "$w.motor.wav" sawtooth 120 -- highpass 230 highpass 230 lowpass 1000 tremolo 6 40
  noise "$w.hiss.wav" pinknoise bandpass 900 700
  mix "$w.wav" 0.3 "$w.whine.wav" 0.5 "$w.motor.wav" 0.2 "$w.hiss.wav"
  finish "$w.wav" crane
}

# The spray: a soft hiss whose brightness ends under 4 kHz (two low-passes at
# 3 kHz), over a breathy body around 1.2 kHz; no harsh top.
make_spray() {
  local w="$work/spray"
  noise "$w.hiss.wav" whitenoise highpass 1000 lowpass 3000 lowpass 3000 tremolo 4 15
  noise "$w.body.wav" pinknoise bandpass 1200 900 lowpass 3000
  mix "$w.wav" 0.6 "$w.hiss.wav" 0.5 "$w.body.wav"
  finish "$w.wav" spray
}

make_water_pump() {
  local w="$work/water_pump"
  periodic "$w.motor.wav" sawtooth 130 -- highpass 230 highpass 230 lowpass 1000 tremolo 5 60
  noise "$w.water.wav" pinknoise bandpass 700 500 tremolo 2.5 50
  noise "$w.splash.wav" whitenoise bandpass 1500 1000 tremolo 5 80
  mix "$w.wav" 0.5 "$w.motor.wav" 0.6 "$w.water.wav" 0.15 "$w.splash.wav"
  finish "$w.wav" water_pump
}

# The pours, looped while their particles fall: dry cement, water, stones and
# wet concrete.
make_pour_sand() {
  local w="$work/pour_sand"
  noise "$w.hiss.wav" pinknoise bandpass 1400 1200 tremolo 7 25
  noise "$w.grain.wav" whitenoise bandpass 2000 800 tremolo 11 60
  mix "$w.wav" 0.8 "$w.hiss.wav" 0.3 "$w.grain.wav"
  finish "$w.wav" pour_sand
}

make_pour_water() {
  local w="$work/pour_water"
  noise "$w.flow.wav" pinknoise bandpass 700 500 tremolo 3 40
  noise "$w.bubble.wav" pinknoise bandpass 1300 500 tremolo 9 90
  mix "$w.wav" 0.7 "$w.flow.wav" 0.5 "$w.bubble.wav"
  finish "$w.wav" pour_water
}

make_pour_stones() {
  local w="$work/pour_stones"
  noise "$w.rattle.wav" whitenoise bandpass 1200 900 tremolo 9 95
  noise "$w.knock.wav" pinknoise bandpass 400 300 tremolo 4.5 90
  mix "$w.wav" 0.6 "$w.rattle.wav" 0.6 "$w.knock.wav"
  finish "$w.wav" pour_stones
}

make_pour_concrete() {
  local w="$work/pour_concrete"
  noise "$w.slop.wav" pinknoise bandpass 500 300 tremolo 2.5 60
  noise "$w.wet.wav" pinknoise bandpass 1000 600 tremolo 5 70
  mix "$w.wav" 0.8 "$w.slop.wav" 0.4 "$w.wet.wav"
  finish "$w.wav" pour_concrete
}

# The loading bar filling (about 3.3 s): a soft tone climbing a fifth under
# a gentle flutter.
make_bar_fill() {
  local w="$work/bar_fill"
  S -r "$RATE" -n "${F[@]}" "$w.tone.wav" synth 3.4 triangle 392/587 tremolo 8 30 fade q 0.05 3.4 0.3 lowpass 2000
  S -r "$RATE" -n "${F[@]}" "$w.air.wav" synth 3.4 pinknoise bandpass 1500 1000 tremolo 8 60 fade q 0.3 3.4 0.5
  mix "$w.wav" 0.8 "$w.tone.wav" 0.08 "$w.air.wav"
  finish "$w.wav" bar_fill
}

# Background tune: 16 bars of 4/4 at 100 beats a minute (38.4 s), a plucked
# melody over a soft bass and quiet chords, in C major.
BEAT=13230      # samples (0.6 s)
MELODY="E5:1 G5:1 C6:1 G5:1  A5:1 G5:1 E5:2  F5:1 A5:1 C6:1 A5:1  G5:1 F5:1 D5:2
        E5:1 G5:1 C6:1 E6:1  D6:1 C6:1 A5:2  F5:1 A5:1 G5:1 B5:1  C6:2 G5:1 E5:1
        C5:1 E5:1 G5:2  A5:1 C6:1 A5:1 E5:1  F5:1 E5:1 D5:1 F5:1  G5:2 B5:1 G5:1
        E5:1 C6:1 G5:1 E5:1  F5:1 A5:1 C6:1 A5:1  G5:1 D6:1 B5:1 G5:1  C6:3 G5:1"
CHORDS="C4,E4,G4 A3,C4,E4 F3,A3,C4 G3,B3,D4 C4,E4,G4 A3,C4,E4 F3,A3,C4 G3,B3,D4
        C4,E4,G4 A3,C4,E4 F3,A3,C4 G3,B3,D4 C4,E4,G4 F3,A3,C4 G3,B3,D4 C4,E4,G4"

make_music() {
  local w="$work/music" k=0 mel=() bass=() pad=() t n d bar chordargs r third fifth
  for t in $MELODY; do
    n=${t%%:*}; d=${t#*:}
    note "$w.m$k.wav" "$((BEAT * d))s" "$n"
    mel+=("$w.m$k.wav"); k=$((k + 1))
  done
  S "${mel[@]}" "${F[@]}" "$w.melody.wav"
  bar="$((4 * BEAT))s"
  local half="$((2 * BEAT))s"
  k=0
  for t in $CHORDS; do
    IFS=, read -r r third fifth <<<"$t"
    S -r "$RATE" -n "${F[@]}" "$w.b$k.a.wav" synth "$half" triangle "${r/4/3}" fade q 0.02 "$half" 0.3
    S -r "$RATE" -n "${F[@]}" "$w.b$k.b.wav" synth "$half" triangle "${fifth/4/3}" fade q 0.02 "$half" 0.3
    bass+=("$w.b$k.a.wav" "$w.b$k.b.wav")
    chordargs=(sine "$r" sine "$third" sine "$fifth")
    S -r "$RATE" -n "${F[@]}" "$w.c$k.wav" synth "$bar" "${chordargs[@]}" remix - fade q 0.15 "$bar" 0.4
    pad+=("$w.c$k.wav")
    k=$((k + 1))
  done
  S "${bass[@]}" "${F[@]}" "$w.bass.wav"
  S "${pad[@]}" "${F[@]}" "$w.pad.wav"
  mix "$w.mix.wav" 1 "$w.melody.wav" 0.35 "$w.bass.wav" 0.12 "$w.pad.wav"
  S "$w.mix.wav" "${F[@]}" "$w.rev.wav" pad 0 2.5 reverb 35 50 60
  fold "$w.rev.wav" "$w.wav" "$(soxi -s "$w.mix.wav")"
  finish "$w.wav" music
}

make() {   # NAME
  case $1 in
    greet*) make_greet "${1#greet}" ;;
    task*) make_task "${1#task}" ;;
    *) "make_$1" ;;
  esac
}

# Each sound is made in its own job; a failed one is named and removed.
njobs=${SC_JOBS:-${JOBS:-$(n=$(nproc 2>/dev/null || echo 2); [ "$n" -gt 4 ] && n=4; echo "$n")}}
failed="$work/failed"
: >"$failed"
running=0
for name in "${todo[@]}"; do
  (
    # errexit has to act inside make, so it must not run as a condition
    set +e
    (set -e; make "$name") >"$work/$name.log" 2>&1
    rc=$?
    if [ $rc -ne 0 ]; then
      rm -f "$out/.$name.ogg.tmp" "$out/$name.ogg"
      echo "$me: error: making $name failed: $(grep -v ' WARN ' "$work/$name.log" | tail -n 2 | tr '\n' ' ')" >&2
      echo "$name" >>"$failed"
    fi
  ) &
  running=$((running + 1))
  if [ "$running" -ge "$njobs" ]; then wait -n || true; running=$((running - 1)); fi
done
wait
[ -s "$failed" ] && die "$(wc -l <"$failed") sound(s) could not be made (see the lines above)"
copy_aliases
echo "$me: made ${#todo[@]} sounds in $out"
