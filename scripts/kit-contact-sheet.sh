#!/usr/bin/env bash
# Draws the kit's contact sheet with the game's own renderer: each showcase scene
# (content/showcase/<group>.json, written by tools/make_models.py) is rendered offscreen and the
# pictures are tiled, two to a row, into one PNG.
#   scripts/kit-contact-sheet.sh [OUT.png] [TIPTOE]   (default docs/kit-contact-sheet.png, build/frontend/tiptoe)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$here/docs/kit-contact-sheet.png}"
tiptoe="${2:-$here/build/frontend/tiptoe}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
groups=(house furniture garden props characters)
for g in "${groups[@]}"; do
    "$tiptoe" --headless --quiet --data-dir "$tmp/data" --size 960x540 \
        --scene "showcase/$g.json" --screenshot "$tmp/$g.png" >/dev/null
done
PYTHONPATH="$here/tools" python3 -c '
import sys
from modelgen import png
out, pictures = sys.argv[1], [p + ".png" for p in sys.argv[2:]]
images = [png.decode(open(p, "rb").read()) for p in pictures]
w, h = images[0][0], images[0][1]
columns, gap = 2, 4
rows_n = (len(images) + columns - 1) // columns
width, height = columns * w + (columns - 1) * gap, rows_n * h + (rows_n - 1) * gap
sheet = [[20, 20, 26] * width for _ in range(height)]
for i, (iw, ih, ch, rows) in enumerate(images):
    if (iw, ih) != (w, h):
        sys.exit("%s is %dx%d, not %dx%d" % (pictures[i], iw, ih, w, h))
    x0, y0 = (i % columns) * (w + gap), (i // columns) * (h + gap)
    for y, row in enumerate(rows):
        rgb = row if ch == 3 else [v for j, v in enumerate(row) if j % 4 != 3]
        sheet[y0 + y][x0 * 3:(x0 + w) * 3] = rgb
open(out, "wb").write(png.encode(width, height, sheet))
' "$out" "${groups[@]/#/$tmp/}"
echo "wrote $out"
