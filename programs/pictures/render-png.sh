#!/usr/bin/env bash
# Renders a picture file as a PNG, the way a terminal shows it, for looking at
# the art: drovak-picture-builder --ansi under xterm in a virtual X server,
# captured with ImageMagick's import. Needs Xvfb, xterm and imagemagick.
#   programs/pictures/render-png.sh BUILDER PICTURE.SCR OUT.png
set -euo pipefail
builder=$1 picture=$2 out=$3
work=$(mktemp -d)
trap 'kill "${xvfb_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

"$builder" --ansi "$picture" > "$work/picture.ans"
display=":$(( 90 + RANDOM % 500 ))"
Xvfb "$display" -screen 0 1200x800x24 -nolisten tcp &
xvfb_pid=$!
sleep 1
# The sixteen colours as a PC's colour text screen shows them, in the
# terminal's order, from the one table the game's terminal uses too.
mapfile -t palette < <("$builder" --palette)
(( ${#palette[@]} == 16 )) || { echo "render-png.sh: $builder --palette gave no palette" >&2; exit 1; }
resources=()
for i in "${!palette[@]}"; do resources+=(-xrm "XTerm*color$i: #${palette[$i]}"); done
DISPLAY=$display xterm -geometry 80x25+0+0 -fa 'DejaVu Sans Mono' -fs 12 -bg black -fg grey \
  -b 0 -bw 0 +sb -u8 -xrm 'XTerm*cursorColor: black' "${resources[@]}" \
  -e sh -c "printf '\033[?25l'; cat '$work/picture.ans' | head -c -1; sleep 4" 2>/dev/null &
sleep 2.5
DISPLAY=$display import -window root "$work/screen.png"
read -r window_w window_h < <(DISPLAY=$display xwininfo -name xterm 2>/dev/null |
  awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
# Crop to the terminal window, which stands at the top-left corner.
convert "$work/screen.png" -crop "${window_w:-800}x${window_h:-500}+0+0" +repage "$out" 2>/dev/null || cp "$work/screen.png" "$out"
echo "$out"
