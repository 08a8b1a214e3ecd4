#!/usr/bin/env bash
# The sound of one demo round, recorded through SDL's disk driver in a window under Xvfb, measured with sox:
# the whole round's RMS and peak, the effects over the music, the biggest jump between two samples, and the
# clips the jobs' ends play (from the headless runner's dump over the same demo).
#   bench/sound_mix.sh [BINARY] [SECONDS] [OUT_DIR]
# Three recordings run side by side: the mix, the music alone (effects at 0.001, -60 dB) and the effects alone
# (music at 0).
# "effects over music" compares, over the moments an effect sounds, the effects alone with the music alone; with
# a ducking mixer the music alone is the ducked music, as the child hears it under the effect.
# OUT_DIR (default a temporary folder) keeps the raw recordings, mix.wav and a spectrogram, mix.png.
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
frames=$(( seconds * 60 ))

record() {  # record NAME [game options...]
    local name="$1"; shift
    mkdir -p "$work/$name"
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out/$name.raw" XDG_CONFIG_HOME="$work/$name/config" \
        XDG_CACHE_HOME="$work/$name/cache" xvfb-run -a -s "-screen 0 1280x720x24" \
        "$game" --demo --windowed --window 1280x720 --renderer software --unmute --quit-after "$frames" \
        --data-dir "$work/$name/data" --pictures off --log "$out/$name.log" "$@" >/dev/null 2>&1
}
record mix &
record music --effects-volume 0.001 &
record effects --music-volume 0 &
wait

raw=(-t raw -r 44100 -e signed -b 16 -c 2)
sox "${raw[@]}" "$out/mix.raw" "$out/mix.wav"
sox "$out/mix.wav" -n spectrogram -x 1600 -y 400 -o "$out/mix.png" -t "a demo round"

sox "$out/mix.wav" -n stats 2>"$work/stats.txt"
level() { awk -v k="$1" '$0 ~ "^"k {print $4}' "$work/stats.txt"; }
python3 - "$out" "$(level 'RMS lev dB')" "$(level 'Pk lev dB')" <<'PY'
import array, math, sys
out, soxRms, soxPeak = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
def read(name):
    a = array.array("h")
    with open(f"{out}/{name}.raw", "rb") as f:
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
n = min(len(music), len(effects)) // win
over = [i for i in range(n) if rms(effects, i * win, (i + 1) * win) > 10 ** (-45 / 20)]
def gated(a):
    return math.sqrt(sum(rms(a, i * win, (i + 1) * win) ** 2 for i in over) / max(1, len(over)))
left = mix[0::2]; right = mix[1::2]
side = math.sqrt(sum((float(l) - r) ** 2 for l, r in zip(left, right)) / max(1, len(left))) / 65536
print(f"| measured | value |")
print(f"|---|---|")
print(f"| whole round: RMS / peak (sox stats) | {soxRms:.1f} dBFS / {soxPeak:.1f} dBFS |")
print(f"| effects over music (while an effect sounds, {len(over) * 0.05:.0f} s) | {db(gated(effects)) - db(gated(music)):.1f} dB |")
print(f"| biggest jump between two samples | {jump:.2f} of full scale (at {at:.2f} s) |")
print(f"| left minus right (RMS) | {db(side):.1f} dBFS |")
PY
# The jobs' ends, from the headless runner playing the same demo.
"$game" --headless --demo --dump-sounds "$work/sounds.txt" >/dev/null 2>&1 || true
if [ -s "$work/sounds.txt" ]; then
    python3 - "$work/sounds.txt" <<'PY'
import sys
heard = open(sys.argv[1]).read().split()
ends = [s for s in heard if s == "stars" or s.startswith("success_")]
print(f"| clips per success | {len(set(ends))} different over {len(ends)} successes: {' '.join(ends)} |")
PY
else
    echo "| clips per success | (this build cannot list its sounds) |"
fi
echo "recordings and mix.png in $out"
