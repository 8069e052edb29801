#!/usr/bin/env bash
# Makes the game's sounds from nothing but sox's synthesiser and writes them as OGG Vorbis:
#   content/sounds/Click.ogg           a soft click for every button
#   content/sounds/PutItemDressup.ogg  a cheerful rising sparkle when an item is put on
#   content/sounds/Music.ogg           a gentle 64-second tune that loops without a seam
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

# ---- Music: 32 bars at 120 beats a minute (64 s), a gentle tune in eight 4-bar phrases that
# come back with small changes (A B A' C A B' D A''). Melody in plucked notes, a soft bass on
# every half bar and a quiet pad per bar; each part is exactly 64 s long and the tune ends on a
# note that leads back to its first, so the loop has no seam. Mono at 22.05 kHz keeps it small.
eighth=0.25
phrase_A="C5:1 E5:1 G5:1 E5:1 C6:2 G5:2  A4:1 C5:1 E5:1 C5:1 A5:2 E5:2  F4:1 A4:1 C5:1 A4:1 F5:2 C5:1 D5:1  B4:1 D5:1 G5:1 D5:1 G5:2 F5:1 D5:1"
phrase_A2="C5:1 E5:1 G5:1 E5:1 C6:2 B5:1 A5:1  A4:1 C5:1 E5:1 C5:1 A5:2 G5:2  F4:1 A4:1 C5:1 A4:1 F5:2 E5:1 D5:1  B4:1 D5:1 G5:1 F5:1 E5:2 D5:2"
phrase_A3="C5:1 E5:1 G5:1 E5:1 C6:2 G5:2  A4:1 C5:1 E5:1 C5:1 A5:2 E5:2  F4:1 A4:1 C5:1 A4:1 F5:2 A5:2  G5:1 F5:1 E5:1 D5:1 C5:2 B4:1 D5:1"
phrase_B="F5:2 E5:1 D5:1 C5:2 A4:2  G4:2 B4:1 D5:1 G5:2 F5:2  E5:2 D5:1 C5:1 B4:2 G4:2  A4:1 C5:1 E5:1 A5:1 G5:2 E5:2"
phrase_B2="F5:2 A5:1 G5:1 F5:2 C5:2  G5:2 F5:1 E5:1 D5:2 B4:2  E5:2 G5:1 F5:1 E5:2 B4:2  A4:1 C5:1 E5:1 G5:1 A5:2 G5:2"
phrase_C="E5:2 C5:2 G4:2 C5:2  D5:2 B4:2 G4:2 B4:2  C5:1 D5:1 E5:1 F5:1 G5:2 E5:2  A5:2 G5:1 F5:1 E5:2 D5:2"
phrase_D="A5:2 E5:2 C5:2 E5:2  F5:2 C5:2 A4:2 C5:2  G5:2 E5:1 D5:1 C5:2 E5:2  D5:1 E5:1 F5:1 G5:1 B4:2 D5:2"
melody=($phrase_A $phrase_B $phrase_A2 $phrase_C $phrase_A $phrase_B2 $phrase_D $phrase_A3)
# One chord a bar: the A phrases C Am F G, the B phrases F G Em Am, C: C G C F, D: Am F C G.
chords_A=(C Am F G); chords_B=(F G Em Am); chords_C=(C G C F); chords_D=(Am F C G)
bars=("${chords_A[@]}" "${chords_B[@]}" "${chords_A[@]}" "${chords_C[@]}"
      "${chords_A[@]}" "${chords_B[@]}" "${chords_D[@]}" "${chords_A[@]}")
declare -A chord_bass=([C]=C3 [Am]=A2 [F]=F2 [G]=G2 [Em]=E2)
declare -A chord_pad=([C]="C4 E4 G4" [Am]="A3 C4 E4" [F]="F3 A3 C4" [G]="G3 B4 D4" [Em]="E3 G3 B4")
semi[E2]=-29; semi[E3]=-17
music_rate=22050
msynth() { sox -q -n -r "$music_rate" -c 1 -b 16 "$@"; }

parts=()
i=0
for step in "${melody[@]}"; do
  note="${step%%:*}"; len="$(awk "BEGIN { print ${step##*:} * $eighth }")"
  f="$work/mel_$(printf %03d $i).wav"
  msynth "$f" synth "$len" pluck %${semi[$note]} fade q 0.003 "$len" 0.08 gain -3
  parts+=("$f"); i=$((i + 1))
done
sox -q "${parts[@]}" "$work/melody.wav"

parts=()
i=0
for chord in "${bars[@]}"; do
  for half in 0 1; do
    f="$work/bass_$(printf %03d $i).wav"
    msynth "$f" synth 1 triangle %${semi[${chord_bass[$chord]}]} fade q 0.01 1 0.4 gain -8
    parts+=("$f"); i=$((i + 1))
  done
done
sox -q "${parts[@]}" "$work/bass.wav"

parts=()
i=0
for chord in "${bars[@]}"; do
  read -r a b c <<< "${chord_pad[$chord]}"
  f="$work/pad_$(printf %03d $i).wav"
  msynth "$f" synth 2 sine %${semi[$a]} sine %${semi[$b]} sine %${semi[$c]} remix - \
    fade h 0.3 2 0.5 gain -20
  parts+=("$f"); i=$((i + 1))
done
sox -q "${parts[@]}" "$work/pads.wav"

sox -q -m -v 0.5 "$work/melody.wav" -v 0.5 "$work/bass.wav" -v 0.5 "$work/pads.wav" "$work/music.wav" \
  trim 0 64 gain -n -3 fade q 0.05 64 0.08
encode "$work/music.wav" Music 0

for name in Click PutItemDressup Music; do
  printf '%-16s %6s bytes  %ss\n' "$name" "$(stat -c %s "$out/$name.ogg")" \
    "$(soxi -D "$out/$name.ogg" 2>/dev/null || echo '?')"
done
