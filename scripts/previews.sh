#!/bin/sh
# Remakes the index page's pictures in web/previews/ from the programs' own
# frames: for each program a short loop (NAME.gif) and its first frame
# (NAME.png, its last frame, shown until the loop is asked for), and a still of each example
# the index links to. Each program runs headless with a fixed seed.
set -e
cd "$(dirname "$0")/.."
. scripts/picture_build.sh
out=web/previews
mkdir -p "$out"

# 32 frames (played at 3 hundredths each: about a second) sampled down to
# 128x96, nearest, so that the colours stay the program's own and few.
loop() {  # NAME GIF [CROP]
  convert "$2[0-31]" -coalesce ${3:+-crop $3 +repage} -sample 128x96! -set delay 3 -loop 0 \
    -layers optimize "$out/$1.gif"
  # Its last frame as shown: each image after the first holds only what
  # changed, so it is laid over the ones before (-coalesce).
  convert "$2[0-31]" -coalesce -delete 0--2 ${3:+-crop $3 +repage} -sample 128x96! -strip \
    "$out/$1.png"
}
still() {  # NAME PNG: a run's last frame, averaged down (a still may take more colours)
  convert "$2" -resize 128x96! -strip "$out/$1.png"
}

cd "$work"
"$bin/hueloom" --headless -q -s v-c --seed 7 --keys 0:b --frames 32 --record h.gif >/dev/null
"$bin/swirlgaze" --headless --seed 7 --frames 32 --record s.gif
"$bin/starpulse" --headless --seed 7 --frames 32 --record p.gif
"$bin/hueloom" --headless -q -s spider --seed 7 --frames 120 --record web.png >/dev/null
"$bin/hueloom" --headless -q -r 1024 -s vortex-centered --seed 7 --frames 120 --record centred.png >/dev/null
"$bin/hueloom" --headless -q --seed 7 --keys 0:a --frames 120 --record comet.png >/dev/null
cd - >/dev/null
# The middle of the swirlgaze spiral, around its centre (608, 432).
loop hueloom "$work/h.gif"
loop swirlgaze "$work/s.gif" 512x384+352+240
loop starpulse "$work/p.gif"
still spider "$work/web.png"
still vortex-centered "$work/centred.png"
still comet "$work/comet.png"
du -cb "$out"/*.gif | tail -n 1 | sed 's/total$/bytes of loops/'
echo "pictures written to $out/"
