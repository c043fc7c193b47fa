#!/usr/bin/env bash
# Synthesises the game's sound effects and music with sox.
#   tools/make_sounds.sh OUTPUT_DIR
# Writes OUTPUT_DIR/NAME.ogg: Ogg Vorbis, 44.1 kHz, mono, at the encoder's quality 4
# (the 30-s music loop comes to under 200 KB). Effects peak at -1.5 dBFS, the music at
# -6 dBFS so it sits under them. sox runs in repeatable mode (-R) without dither (-D),
# so every run writes the same bytes.
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 OUTPUT_DIR" >&2
    exit 2
fi
command -v sox >/dev/null || { echo "sox is missing: install Debian's sox package" >&2; exit 1; }

out=$1
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rate=44100
# Intermediate files are float so that mixing many quiet layers loses nothing.
raw=(-r "$rate" -c 1 -e floating-point -b 32)

# gen FILE EFFECTS...: render a new sound from nothing.
gen() {
    local file=$1
    shift
    sox -R -D -n "${raw[@]}" "$work/$file" "$@"
}

# mix OUT IN...: sum the inputs at full volume.
mix() {
    local target=$1
    shift
    local args=()
    for f in "$@"; do args+=(-v 1 "$work/$f"); done
    sox -R -D -m "${args[@]}" "${raw[@]}" "$work/$target"
}

# cat OUT IN...: play the inputs one after another.
cat_() {
    local target=$1
    shift
    local args=()
    for f in "$@"; do args+=("$work/$f"); done
    sox -R -D "${args[@]}" "${raw[@]}" "$work/$target"
}

# finish NAME SOURCE PEAK_DB [EFFECTS...]: write the compressed file, normalised to its peak.
# Vorbis is gapless, so the music's loop stays exact: the decoder gives back the very samples.
finish() {
    local name=$1 source=$2 peak=$3
    shift 3
    sox -R -D "$work/$source" -r "$rate" -c 1 -C 4 "$out/$name.ogg" "$@" gain -n "$peak"
}

# ------------------------------------------------------------------ effects

# A soft wooden click: a short hollow tone with a tiny filtered tick on top.
gen tap_body.wav synth 0.09 sine 780 fade l 0 0.09 0.085 vol 0.5
gen tap_tick.wav synth 0.012 pinknoise vol 0.3 highpass 1800 fade l 0 0.012 0.011
mix tap.wav tap_body.wav tap_tick.wav
finish field_tap tap.wav -1.5 lowpass 5000 fade 0 0.09 0.02

# A gentle low "bonk-bonk": two falling round tones.
gen bonk_a.wav synth 0.13 triangle 300-220 lowpass 1200 fade q 0.004 0.13 0.08
gen bonk_gap.wav trim 0 0.03
gen bonk_b.wav synth 0.2 triangle 220-160 lowpass 1000 fade q 0.004 0.2 0.14
cat_ bonk.wav bonk_a.wav bonk_gap.wav bonk_b.wav
finish field_not_usable bonk.wav -1.5

# A quick thump with a short metal clash.
gen fight_thump.wav synth 0.2 sine 130-45 fade l 0.002 0.2 0.19 vol 0.5
gen fight_clash.wav synth 0.14 whitenoise vol 0.3 bandpass 3200 1.5q fade l 0 0.14 0.13
gen fight_ring.wav synth 0.25 sine 1870 fade l 0 0.25 0.24 vol 0.08
mix fight.wav fight_thump.wav fight_clash.wav fight_ring.wav
finish turn_fight fight.wav -1.5

# An ominous low two-note growl, a half step down.
gen growl_a.wav synth 0.26 sawtooth 98 tremolo 26 50 lowpass 650 fade q 0.03 0.26 0.05
gen growl_b.wav synth 0.42 sawtooth 92.5 tremolo 22 60 lowpass 550 fade q 0.02 0.42 0.22
cat_ growl.wav growl_a.wav growl_b.wav
finish turn_monster_ready growl.wav -1.5 vol 0.6 overdrive 6 vol 0.5 lowpass 1400

# A tiny rising pop.
gen pop.wav synth 0.06 sine 480-1400 fade q 0.002 0.06 0.035
finish berry_start pop.wav -1.5

# A bright chime: two bell partials and a tick.
gen chime_a.wav synth 0.4 sine 1568 fade l 0 0.4 0.39 vol 0.5
gen chime_b.wav synth 0.25 sine 2349 fade l 0 0.25 0.24 vol 0.25
gen chime_t.wav synth 0.008 whitenoise vol 0.15 highpass 4000 fade l 0 0.008 0.007
mix chime.wav chime_a.wav chime_b.wav chime_t.wav
finish berry_end chime.wav -1.5

# A sparkly shimmer: quick high pentatonic blips that ring into a reverb.
shimmer=()
i=0
for note in 15 22 19 27 24 31 27 34 31 36; do  # semitones above A4
    gen "shim_$i.wav" synth 0.16 sine "%$note" fade l 0 0.16 0.15 vol 0.35 \
        pad "$(awk "BEGIN{print $i*0.055}")"
    shimmer+=("shim_$i.wav")
    i=$((i + 1))
done
mix shimmer_dry.wav "${shimmer[@]}"
sox -R -D "$work/shimmer_dry.wav" "${raw[@]}" "$work/shimmer.wav" \
    pad 0 0.6 tremolo 9 30 reverb 45 50 80
finish chest_spawn shimmer.wav -1.5 fade 0.01 -0 0.5

# A happy major arpeggio, the top note held.
arp=()
i=0
for note in 3 7 10 15; do  # C5 E5 G5 C6
    len=0.22
    [ "$i" -eq 3 ] && len=0.55
    gen "arp_$i.wav" synth "$len" pluck "%$note" fade l 0 "$len" "$(awk "BEGIN{print $len-0.01}")" \
        pad "$(awk "BEGIN{print $i*0.085}")"
    gen "arpt_$i.wav" synth "$len" triangle "%$note" fade l 0 "$len" "$(awk "BEGIN{print $len-0.01}")" \
        vol 0.25 pad "$(awk "BEGIN{print $i*0.085}")"
    arp+=("arp_$i.wav" "arpt_$i.wav")
    i=$((i + 1))
done
mix arp_dry.wav "${arp[@]}"
sox -R -D "$work/arp_dry.wav" "${raw[@]}" "$work/arp.wav" pad 0 0.4 reverb 30 50 60
finish chest_use arp.wav -1.5 fade 0 -0 0.3

# A soft poof: a breath of low noise with a sinking tone.
gen poof_air.wav synth 0.42 pinknoise vol 0.5 lowpass 900 lowpass 900 fade q 0.03 0.42 0.36
gen poof_tone.wav synth 0.3 sine 320-110 fade q 0.01 0.3 0.25 vol 0.3
mix poof.wav poof_air.wav poof_tone.wav
finish chest_delete poof.wav -1.5

# A whoosh: three noise bands, each higher and later, so the sound sweeps upward.
gen whoosh_lo.wav synth 0.28 pinknoise vol 0.4 bandpass 500 1.2q fade h 0.12 0.28 0.16
gen whoosh_mid.wav synth 0.28 pinknoise vol 0.32 bandpass 1200 1.2q fade h 0.12 0.28 0.16 pad 0.09
gen whoosh_hi.wav synth 0.28 pinknoise vol 0.24 bandpass 2600 1.2q fade h 0.12 0.28 0.16 pad 0.18
mix whoosh.wav whoosh_lo.wav whoosh_mid.wav whoosh_hi.wav
finish menu_expanding whoosh.wav -1.5

# Game over: three soft notes falling G4, E4, C4, the last one held and fading.
gen over_1.wav synth 0.32 triangle 392 fade l 0.005 0.32 0.25 vol 0.5
gen over_2.wav synth 0.32 triangle 329.63 fade l 0.005 0.32 0.25 vol 0.5 pad 0.22
gen over_3.wav synth 0.9 triangle 261.63 fade l 0.005 0.9 0.8 vol 0.55 pad 0.44
mix over.wav over_1.wav over_2.wav over_3.wav
finish game_over over.wav -1.5 lowpass 2400

# ------------------------------------------------------------------ music
# 96 beats a minute, twelve bars of 4/4 = 30 s. The chords change every two bars:
# C Am F C F G, and G leads back into C, so the loop closes on itself. Whatever
# rings past the end (note tails, the reverb) is folded back onto the start, so
# the seam is exact.
beat=0.625
loop=30
tail=4

# melody: beat, semitones above A4, length in beats (pentatonic C D E G A)
melody=(
    "0 7 1" "1 10 1" "2 12 1.5" "3.5 10 0.5" "4 7 1" "5 5 1" "6 3 2"
    "8 0 1" "9 3 1" "10 7 1.5" "11.5 5 0.5" "12 3 1" "13 0 1" "14 3 2"
    "16 12 1" "17 10 1" "18 7 1" "19 10 1" "20 12 1.5" "21.5 10 0.5" "22 7 2"
    "24 10 1" "25 7 1" "26 5 1" "27 3 1" "28 5 1" "29 7 1" "30 10 2"
    "32 12 1.5" "33.5 15 0.5" "34 12 1" "35 10 1" "36 7 1" "37 10 1" "38 12 2"
    "40 10 1" "41 5 1" "42 7 1" "43 5 1" "44 5 1.5" "45.5 7 0.5" "46 5 1.5"
)
mel=()
i=0
for n in "${melody[@]}"; do
    read -r at pitch len <<<"$n"
    start=$(awk "BEGIN{print $at*$beat}")
    dur=$(awk "BEGIN{print $len*$beat+0.5}")
    gen "mel_$i.wav" synth "$dur" pluck "%$pitch" fade l 0.005 "$dur" 0.45 vol 0.3 pad "$start"
    gen "melb_$i.wav" synth "$dur" sine "%$((pitch + 12))" fade l 0.005 "$dur" "$(awk "BEGIN{print $dur-0.01}")" \
        vol 0.05 pad "$start"
    mel+=("mel_$i.wav" "melb_$i.wav")
    i=$((i + 1))
done
mix melody_raw.wav "${mel[@]}"
# the plucks' bright attack is softened so the tune stays in the background
sox -R -D "$work/melody_raw.wav" "${raw[@]}" "$work/melody.wav" lowpass 3500 lowpass 5000

# chords: root for the bass (semitones above A4) and the three pad notes
chords=(
    "-33 -9 -5 -2"  # C: C2, C4 E4 G4
    "-36 -12 -9 -5" # Am: A1, A3 C4 E4
    "-40 -16 -12 -9" # F: F1, F3 A3 C4
    "-33 -9 -5 -2"  # C
    "-40 -16 -12 -9" # F
    "-38 -14 -10 -7" # G: G1, G3 B3 D4
)
bed=()
k=0
for c in "${chords[@]}"; do
    read -r root p1 p2 p3 <<<"$c"
    start=$(awk "BEGIN{print $k*8*$beat}")
    for p in $p1 $p2 $p3; do
        gen "pad_${k}_$p.wav" synth 6.2 sine "%$p" tremolo 0.4 25 lowpass 1800 \
            fade h 1.0 6.2 1.6 vol 0.08 pad "$start"
        bed+=("pad_${k}_$p.wav")
    done
    for b in 0 4; do
        bstart=$(awk "BEGIN{print ($k*8+$b)*$beat}")
        gen "bass_${k}_$b.wav" synth 1.6 sine "%$((root + 12))" fade q 0.02 1.6 1.2 vol 0.3 pad "$bstart"
        bed+=("bass_${k}_$b.wav")
    done
    k=$((k + 1))
done
mix bed.wav "${bed[@]}"

mix music_dry.wav melody.wav bed.wav
sox -R -D "$work/music_dry.wav" "${raw[@]}" "$work/music_long.wav" \
    pad 0 "$tail" reverb 40 50 70
sox -R -D "$work/music_long.wav" "${raw[@]}" "$work/music_head.wav" trim 0 "$loop"
sox -R -D "$work/music_long.wav" "${raw[@]}" "$work/music_tail.wav" trim "$loop"
mix music_loop.wav music_head.wav music_tail.wav
finish music music_loop.wav -6 trim 0 "$loop"

echo "sounds written to $out"
