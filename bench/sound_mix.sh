#!/usr/bin/env bash
# The sound of one demo round, recorded through SDL's disk driver in a window under Xvfb, measured with sox:
# the whole round's RMS and peak, the effects over the music, the biggest jump between two samples, left against
# right, and the clips the jobs end with (from the headless demo's log line).
#   bench/sound_mix.sh [BINARY] [SECONDS] [OUT_DIR]
# Three recordings of SECONDS (default 150, one round and Home) run side by side: the mix, the music alone
# (effects at 0.001, -60 dB, so the music still ducks) and the effects alone (music at 0). "effects over music"
# compares, over the moments an effect sounds, the effects alone with the music alone; the window's rounds drift
# apart in time on a busy machine, so where pf_mix_stems is built beside BINARY the same is also measured on one
# round mixed in game time, whose stems line up sample for sample.
# OUT_DIR (default a temporary folder) keeps the raw recordings and logs, mix.wav and a spectrogram, mix.png.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
game="${1:-$root/build/phonefixer}"
seconds="${2:-150}"
out="${3:-}"
source "$root/scripts/setup.sh"
pf_install xvfb xauth sox >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
[ -n "$out" ] || out="$work/out"
mkdir -p "$out"

record() {  # record NAME [game options...]
    local name="$1"; shift
    mkdir -p "$work/$name"
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out/$name.raw" XDG_CONFIG_HOME="$work/$name/config" \
        XDG_CACHE_HOME="$work/$name/cache" xvfb-run -a -s "-screen 0 1280x720x24" \
        timeout -s TERM "$seconds" "$game" --demo --windowed --window 1280x720 --renderer software --unmute \
        --data-dir "$work/$name/data" --pictures off --log "$out/$name.log" "$@" >/dev/null 2>&1 || true
}
record mix &
record music --effects-volume 0.001 &
record effects --music-volume 0 &
wait

raw=(-t raw -r 44100 -e signed -b 16 -c 2)
sox "${raw[@]}" "$out/mix.raw" "$out/mix.wav"
sox "$out/mix.wav" -n spectrogram -x 1600 -y 400 -o "$out/mix.png" -t "a demo round"

# The same round in game time by the game's own mixer, with stems that line up sample for sample (when built).
stems=""
if [ -x "$(dirname "$game")/pf_mix_stems" ]; then
    mkdir -p "$out/stems"
    "$(dirname "$game")/pf_mix_stems" "$out/stems" && stems="$out/stems"
fi
sox "$out/mix.wav" -n stats 2>"$work/stats.txt"
level() { awk -v k="$1" '$0 ~ "^"k {print $4}' "$work/stats.txt"; }
python3 - "$out" "$(level 'RMS lev dB')" "$(level 'Pk lev dB')" "$stems" <<'PY'
import array, math, sys
out, soxRms, soxPeak, stems = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), sys.argv[4]
def read(name, folder=out):
    a = array.array("h")
    with open(f"{folder}/{name}.raw", "rb") as f:
        a.frombytes(f.read())
    return a
mix, music, effects = read("mix"), read("music"), read("effects")
def db(x):
    return 20 * math.log10(x) if x > 0 else -math.inf
def rms(a, lo=0, hi=None):
    hi = len(a) if hi is None else hi
    s = sum(float(x) * x for x in a[lo:hi])
    return math.sqrt(s / max(1, hi - lo)) / 32768
jump = max(abs(mix[i] - mix[i - 2]) for i in range(2, len(mix))) / 65536  # same channel, full scale 2
at = max(range(2, len(mix)), key=lambda i: abs(mix[i] - mix[i - 2])) // 2 / 44100
# 50 ms windows where the effects alone are above -45 dBFS: the moments an effect sounds.
win = 2 * 2205
def effectsOverMusic(music, effects):
    n = min(len(music), len(effects)) // win
    over = [i for i in range(n) if rms(effects, i * win, (i + 1) * win) > 10 ** (-45 / 20)]
    def gated(a):
        return math.sqrt(sum(rms(a, i * win, (i + 1) * win) ** 2 for i in over) / max(1, len(over)))
    return db(gated(effects)) - db(gated(music)), len(over) * 0.05
left = mix[0::2]; right = mix[1::2]
side = math.sqrt(sum((float(l) - r) ** 2 for l, r in zip(left, right)) / max(1, len(left))) / 65536
print(f"| measured | value |")
print(f"|---|---|")
print(f"| whole round: RMS / peak (sox stats) | {soxRms:.1f} dBFS / {soxPeak:.1f} dBFS |")
d, t = effectsOverMusic(music, effects)
print(f"| effects over music (while an effect sounds, {t:.0f} s; separate recordings, roughly aligned) | {d:.1f} dB |")
if stems:
    d, t = effectsOverMusic(read("music", stems), read("effects", stems))
    print(f"| effects over music (game-time stems of one round, {t:.0f} s, pf_mix_stems) | {d:.1f} dB |")
    sm = read("mix", stems)
    sj = max(abs(sm[i] - sm[i - 2]) for i in range(2, len(sm))) / 65536
    print(f"| game-time mix: RMS / peak / biggest jump | {db(rms(sm)):.1f} dBFS / {db(max(abs(x) for x in sm) / 32768):.1f} dBFS / {sj:.2f} |")
print(f"| biggest jump between two samples | {jump:.2f} of full scale (at {at:.2f} s) |")
print(f"| left minus right (RMS) | {db(side):.1f} dBFS |")
PY
# The jobs' ends, from the headless runner playing the same demo (two rounds).
"$game" --headless --demo --log "$work/headless.log" >/dev/null 2>&1 || true
ends="$(grep -o 'demo: the jobs ended with.*' "$work/headless.log" | sed 's/demo: the jobs ended with//' || true)"
if [ -n "$ends" ]; then
    echo "| clips per success (two rounds) | $(tr ' ' '\n' <<<"$ends" | grep -c . ) successes, $(tr ' ' '\n' <<<"$ends" | grep . | sort -u | wc -l) different:$ends |"
else
    echo "| clips per success | (this build does not log its jobs' ends) |"
fi
echo "recordings and mix.png in $out"
