#!/usr/bin/env bash
# Times one whole process of the fitting against other tools doing the same
# work on the same file: a picture cut to fill WIDTHxHEIGHT, JPEG quality 90.
#
#   compare-tools.sh FIT_ONCE INPUT WIDTHxHEIGHT [rounds]
#
# FIT_ONCE is the built imaging_fit_once. The tools run in turn, one run of
# each per round (brightmere, Pillow, vipsthumbnail, convert, then again),
# so load that drifts on a shared machine weighs on all of them alike.
# Prints, per tool, the median wall time and CPU time and the largest peak
# resident memory (GNU time), what the tool does differently from us, then
# brightmere's wall and CPU time as a multiple of each other tool's: the
# median of the ratios of the same rounds, and their range (aim against
# Pillow: at most 0.8x the time and 1.0x the memory).
set -euo pipefail
fit_once=$1 input=$2 size=$3 rounds=${4:-9}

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

# The chroma sampling of a JPEG as Pillow reads it from its header.
cat > "$work/sampling.py" <<'PY'
import sys
from PIL import Image, JpegImagePlugin
names = {0: "4:4:4", 1: "4:2:2", 2: "4:2:0"}
print(names.get(JpegImagePlugin.get_sampling(Image.open(sys.argv[1])), "other"))
PY

tools=(brightmere pillow vipsthumbnail convert)
declare -A output=(
    [brightmere]="$work/brightmere.jpg" [pillow]="$work/pillow.jpg"
    [vipsthumbnail]="$work/vips.jpg" [convert]="$work/magick.jpg")
declare -A differs=(
    [brightmere]="Lanczos3 after libjpeg's shrink in eighths"
    [pillow]="bicubic after libjpeg's shrink (draft mode), not Lanczos3"
    [vipsthumbnail]="Lanczos3 after libjpeg's shrink by 2, 4 or 8"
    [convert]="Lanczos from the whole decoded picture, no shrink on load")

run_tool() { # name: one run, its wall and CPU seconds and peak KiB in $work/time
    local o=${output[$1]}
    case $1 in
    brightmere) set -- "$fit_once" "$input" "$o" "$size" fill ;;
    pillow) set -- /usr/bin/python3 "$work/pillow.py" "$input" "$o" "$width" "$height" ;;
    vipsthumbnail) set -- vipsthumbnail "$input" -s "$size" -c -o "$o[Q=90]" ;;
    convert) set -- convert "$input" -resize "${size}^" -gravity center -extent "$size" -quality 90 "$o" ;;
    esac
    /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$@" >/dev/null 2>&1
}

declare -A walls cpus peaks
for round in $(seq "$rounds"); do
    for tool in "${tools[@]}"; do
        if ! run_tool "$tool"; then
            echo "compare-tools.sh: $tool failed on $input" >&2
            exit 1
        fi
        read -r seconds user system kib < "$work/time"
        walls[$tool]+="$seconds "
        cpus[$tool]+="$(echo "$user + $system" | bc) "
        (( kib > ${peaks[$tool]:-0} )) && peaks[$tool]=$kib
        eval "wall_${tool}_${round}=$seconds cpu_${tool}_${round}=$(echo "$user + $system" | bc)"
    done
done

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

echo "$rounds rounds, load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
for tool in "${tools[@]}"; do
    # shellcheck disable=SC2086
    printf '%-14s %6.0f ms wall %6.0f ms CPU %6.1f MiB  %s, writes %s\n' "$tool" \
        "$(echo "$(median ${walls[$tool]}) * 1000" | bc)" "$(echo "$(median ${cpus[$tool]}) * 1000" | bc)" \
        "$(echo "scale=1; ${peaks[$tool]} / 1024" | bc)" "${differs[$tool]}" \
        "$(/usr/bin/python3 "$work/sampling.py" "${output[$tool]}")"
done
# The median of the ratios of one kind (wall, cpu) of the same rounds, and
# their range.
ratios() { # kind peer
    local values=() ours theirs
    for round in $(seq "$rounds"); do
        ours=$(eval "echo \$${1}_brightmere_$round") theirs=$(eval "echo \$${1}_${2}_$round")
        [ "$(echo "$theirs > 0" | bc)" = 1 ] && values+=("$(echo "scale=4; $ours / $theirs" | bc)")
    done
    [ ${#values[@]} -gt 0 ] || values=(0)
    printf '%4.2fx (%4.2fx to %4.2fx)' "$(median "${values[@]}")" "$(printf '%s\n' "${values[@]}" | sort -n | head -1)" \
        "$(printf '%s\n' "${values[@]}" | sort -n | tail -1)"
}
for peer in pillow vipsthumbnail convert; do
    printf 'brightmere / %-13s wall %s  CPU %s  memory %4.2fx\n' "$peer" "$(ratios wall "$peer")" \
        "$(ratios cpu "$peer")" "$(echo "scale=4; ${peaks[brightmere]} / ${peaks[$peer]}" | bc)"
done
