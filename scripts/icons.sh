#!/bin/sh
# Remakes the icons in data/icons/ from the programs' own pictures: each
# program runs headless with a fixed seed, and one frame of its recording,
# cut square around the centre of the pattern, is scaled to each size. The
# same frames, whole at 640x480 (the 4:3 they are shown at), are the
# screenshots of the metainfo, in data/screenshots/.
set -e
cd "$(dirname "$0")/.."
. scripts/picture_build.sh

# Frame 150 of each: hueloom's triad effect on the centred vortex; the
# middle of the swirlgaze spiral around its centre (608, 432), its colours
# made stronger so that the sparkles do not average to grey when small; the
# starfield stretched to the 4:3 it is shown at.
# Each run's last frame, as the program writes it (--record NAME.png).
(cd "$work" && HUELOOM="$work/" "$bin/hueloom" --headless -q -s v-c --seed 7 --keys 0:b --frames 150 --record h.png >/dev/null)
"$bin/swirlgaze" --headless --seed 7 --frames 150 --record "$work/s.png"
"$bin/starpulse" --headless --seed 7 --frames 150 --record "$work/p.png"
convert "$work/h.png" -gravity center -crop 360x360+0+0 +repage "$work/hueloom.png"
convert "$work/s.png" -crop 320x320+448+272 +repage -modulate 100,200 "$work/swirlgaze.png"
convert "$work/p.png" -resize 320x240! -gravity center -crop 240x240+0+0 +repage "$work/starpulse.png"

for size in 48 128 256; do
  dir=data/icons/hicolor/${size}x${size}/apps
  mkdir -p "$dir"
  for p in hueloom swirlgaze starpulse; do
    # -strip: no time stamps, so a remake gives the same files.
    convert "$work/$p.png" -resize ${size}x${size} -strip "$dir/$p.png"
  done
done
mkdir -p data/screenshots
for p in h:hueloom s:swirlgaze p:starpulse; do
  # Nearest pixels: the picture's own 256 colours, a small paletted file.
  convert "$work/${p%%:*}.png" -filter point -resize '640x480!' -strip "PNG8:data/screenshots/${p#*:}.png"
done
echo "icons written to data/icons/, screenshots to data/screenshots/"
