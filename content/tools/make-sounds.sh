#!/usr/bin/env bash
# Makes the game's sounds from nothing but sox's synthesiser and writes them as OGG Vorbis:
#   content/sounds/Click.ogg           a soft click for every button
#   content/sounds/PutItemDressup.ogg  a cheerful rising sparkle when an item is put on
#   content/sounds/Music.ogg           an 8-second tune that loops without a seam
# Needs sox and oggenc (vorbis-tools). The output is deterministic apart from the encoder's
# own serial numbers, so running it again gives the same sounds.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
out="${1:-$here/../sounds}"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

rate=44100
# sox synth takes pitches as semitones from A4 (440 Hz) written %n; these are the names we use.
declare -A semi=(
  [F2]=-28 [G2]=-26 [A2]=-24 [C3]=-21 [F3]=-16 [G3]=-14 [A3]=-12
  [C4]=-9 [D4]=-7 [E4]=-5 [F4]=-4 [G4]=-2 [A4]=0 [B4]=2
  [C5]=3 [D5]=5 [E5]=7 [F5]=8 [G5]=10 [A5]=12 [B5]=14
  [C6]=15 [D6]=17 [E6]=19 [G6]=22 [C7]=27
)

synth() { sox -q -n -r "$rate" -c 1 -b 16 "$@"; }

encode() {  # wav, name, quality
  oggenc -Q -q "$3" -o "$out/$2.ogg" "$1"
}

# ---- Click: a short, soft wooden tap (a plucked high note, quickly damped, with a low thump)
synth "$work/click_hi.wav" synth 0.07 pluck %${semi[E6]} fade q 0.001 0.07 0.05 gain -10
synth "$work/click_lo.wav" synth 0.07 sine %${semi[E4]} fade q 0.001 0.07 0.06 gain -16
sox -q -m -v 0.5 "$work/click_hi.wav" -v 0.5 "$work/click_lo.wav" "$work/click.wav" gain -n -6
encode "$work/click.wav" Click 4

# ---- PutItemDressup: four plucked notes rising over a major chord, then a high shimmer
i=0
for n in C6 E6 G6 C7; do
  synth "$work/put_$i.wav" synth 0.35 pluck %${semi[$n]} fade q 0.002 0.35 0.3 pad "$(awk "BEGIN { print 0.055 * $i }")" 0
  i=$((i + 1))
done
synth "$work/put_shimmer.wav" synth 0.3 sine %${semi[C7]} sine %${semi[G6]} tremolo 18 60 \
  fade q 0.05 0.3 0.25 pad 0.2 0 remix - gain -14
sox -q -m -v 0.5 "$work/put_0.wav" -v 0.5 "$work/put_1.wav" -v 0.5 "$work/put_2.wav" -v 0.5 "$work/put_3.wav" \
  -v 0.5 "$work/put_shimmer.wav" "$work/put.wav" gain -n -4 fade q 0 0.5 0.08
encode "$work/put.wav" PutItemDressup 4

# ---- Music: 4 bars at 120 beats a minute (8 s). Melody in plucked notes, a soft bass on every
# half bar and a quiet pad per bar; each part is exactly 8 s long so the loop point has no gap.
eighth=0.25
melody=(  # note:eighths, bars C, Am, F, G; it ends on D5, which leads back to the C5 it starts on
  C5:1 E5:1 G5:1 E5:1 C6:2 G5:2
  A4:1 C5:1 E5:1 C5:1 A5:2 E5:2
  F4:1 A4:1 C5:1 A4:1 F5:2 C5:1 D5:1
  B4:1 D5:1 G5:1 D5:1 G5:1 F5:1 E5:1 D5:1
)
bass=(C3 C3 A2 A2 F2 F2 G2 G2)
pads=("C4 E4 G4" "A3 C4 E4" "F3 A3 C4" "G3 B4 D4")

parts=()
i=0
for step in "${melody[@]}"; do
  note="${step%%:*}"; len="$(awk "BEGIN { print ${step##*:} * $eighth }")"
  f="$work/mel_$(printf %02d $i).wav"
  synth "$f" synth "$len" pluck %${semi[$note]} fade q 0.003 "$len" 0.08 gain -3
  parts+=("$f"); i=$((i + 1))
done
sox -q "${parts[@]}" "$work/melody.wav"

parts=()
i=0
for note in "${bass[@]}"; do
  f="$work/bass_$i.wav"
  synth "$f" synth 1 triangle %${semi[$note]} fade q 0.01 1 0.4 gain -8
  parts+=("$f"); i=$((i + 1))
done
sox -q "${parts[@]}" "$work/bass.wav"

parts=()
i=0
for chord in "${pads[@]}"; do
  read -r a b c <<< "$chord"
  f="$work/pad_$i.wav"
  synth "$f" synth 2 sine %${semi[$a]} sine %${semi[$b]} sine %${semi[$c]} remix - \
    fade h 0.3 2 0.5 gain -20
  parts+=("$f"); i=$((i + 1))
done
sox -q "${parts[@]}" "$work/pads.wav"

sox -q -m -v 0.5 "$work/melody.wav" -v 0.5 "$work/bass.wav" -v 0.5 "$work/pads.wav" "$work/music.wav" \
  trim 0 8 gain -n -3
encode "$work/music.wav" Music 3

for name in Click PutItemDressup Music; do
  printf '%-16s %6s bytes  %ss\n' "$name" "$(stat -c %s "$out/$name.ogg")" \
    "$(soxi -D "$out/$name.ogg" 2>/dev/null || echo '?')"
done
