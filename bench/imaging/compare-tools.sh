#!/usr/bin/env bash
# Times one whole process of the fitting against other tools doing the same
# work on the same file: a picture cut to fill WIDTHxHEIGHT, JPEG quality 90.
#
#   compare-tools.sh FIT_ONCE INPUT WIDTHxHEIGHT [runs]
#
# FIT_ONCE is the built imaging_fit_once. Prints, per tool, the median wall
# time and the largest peak resident memory of the runs (GNU time), then
# brightmere's time and memory as a multiple of each other tool's (aim
# against Pillow: at most 0.8x the time and 1.0x the memory).
set -euo pipefail
fit_once=$1 input=$2 size=$3 runs=${4:-9}

# The runs' own output is dropped below, so a missing tool is named here.
missing=()
[ -x /usr/bin/time ] || missing+=(time)
command -v bc >/dev/null || missing+=(bc)
/usr/bin/python3 -c 'import PIL' 2>/dev/null || missing+=(python3-pil)
command -v vipsthumbnail >/dev/null || missing+=(libvips-tools)
command -v convert >/dev/null || missing+=(imagemagick)
if [ ${#missing[@]} -gt 0 ]; then
    echo "compare-tools.sh needs these Debian packages: ${missing[*]}" >&2
    exit 2
fi
width=${size%x*} height=${size#*x}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/pillow.py" <<'PY'
import sys
from PIL import Image, ImageOps
source, target, width, height = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
picture = Image.open(source)
picture.draft("RGB", (width, height))
ImageOps.fit(picture, (width, height)).save(target, quality=90)
PY

measure() { # name command...
    local name=$1; shift
    local times=() peak=0
    for _ in $(seq "$runs"); do
        if ! /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null 2>&1; then
            echo "compare-tools.sh: $name failed on $input" >&2
            exit 1
        fi
        read -r seconds kib < "$work/time"
        times+=("$seconds")
        (( kib > peak )) && peak=$kib
    done
    local median
    median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
    printf '%-14s %6.0f ms %6.1f MiB\n' "$name" "$(echo "$median * 1000" | bc)" "$(echo "scale=1; $peak / 1024" | bc)"
    medians[$name]=$median peaks[$name]=$peak
}
declare -A medians peaks

measure brightmere "$fit_once" "$input" "$work/brightmere.jpg" "$size" fill
measure pillow /usr/bin/python3 "$work/pillow.py" "$input" "$work/pillow.jpg" "$width" "$height"
measure vipsthumbnail vipsthumbnail "$input" -s "$size" -c -o "$work/vips.jpg[Q=90]"
measure convert convert "$input" -resize "${size}^" -gravity center -extent "$size" -quality 90 "$work/magick.jpg"
for peer in pillow vipsthumbnail convert; do
    printf 'brightmere / %-13s time %4.2fx  memory %4.2fx\n' "$peer" \
        "$(echo "scale=4; ${medians[brightmere]} / ${medians[$peer]}" | bc)" \
        "$(echo "scale=4; ${peaks[brightmere]} / ${peaks[$peer]}" | bc)"
done
