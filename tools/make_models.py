#!/usr/bin/env python3
"""Makes the house kit and the props: glTF 2.0 binary models under content/models/ and their
procedural textures under content/textures/.

    python3 tools/make_models.py                   # (re)write the models and textures
    python3 tools/make_models.py --check           # exit 1 if a file is missing, stale or invalid
    python3 tools/make_models.py --contact-sheet docs/kit-contact-sheet.png
    python3 tools/make_models.py --room docs/kit-room.png
    python3 tools/make_models.py --showcase        # scenes for: tiptoe --scene showcase/props.json

Every model is a recipe in tools/modelgen/ (house, furniture, garden, props, the neighbour);
only the standard library is used, so the same recipes give the same bytes. The check also
reads every written file back and validates it (tools/modelgen/check.py), and holds each file
to a size budget so the kit stays low-poly.
"""

import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from modelgen import catalogue, check, glb, palette, textures  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
MODEL_DIR = os.path.join(ROOT, "models")
TEXTURE_DIR = os.path.join(ROOT, "textures")
MODEL_BUDGET = 128 * 1024
TEXTURE_BUDGET = 40 * 1024


def model_files(texture_files):
    """Content path under content/ -> bytes, for every model."""
    out = {}

    def texture(name):
        return texture_files["textures/" + name]
    for name, make in sorted(catalogue.models().items()):
        root, animations = make()
        out["models/%s.glb" % name] = glb.write(root, animations, palette.table(), texture)
    return out


def texture_files():
    return {"textures/" + name: textures.render(name) for name in sorted(textures.TEXTURES)}


def all_files():
    files = texture_files()
    files.update(model_files(files))
    return files


def problems(files):
    out = []
    for path, data in sorted(files.items()):
        if path.endswith(".glb"):
            where = os.path.join("content", path)
            out += check.validate(data, where)
            if len(data) > MODEL_BUDGET:
                out.append("%s: %d bytes, over the %d byte budget" % (where, len(data),
                                                                      MODEL_BUDGET))
        elif path.endswith(".png") and len(data) > TEXTURE_BUDGET:
            out.append("content/%s: %d bytes, over the %d byte budget" % (path, len(data),
                                                                           TEXTURE_BUDGET))
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="exit 1 if a file is missing, out of date or fails validation")
    parser.add_argument("--contact-sheet", metavar="PNG",
                        help="render every model into one picture with the software rasteriser")
    parser.add_argument("--room", metavar="PNG",
                        help="render a living room put together from the kit")
    parser.add_argument("--showcase", action="store_true",
                        help="write content/showcase/<group>.json, scenes laying out the models "
                             "for the game's renderer (tiptoe --scene showcase/<group>.json)")
    args = parser.parse_args()
    files = all_files()
    stale = []
    for path, data in files.items():
        full = os.path.join(ROOT, path)
        old = open(full, "rb").read() if os.path.exists(full) else None
        if old == data:
            continue
        if args.check:
            stale.append(path)
        else:
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "wb") as f:
                f.write(data)
    if args.check:
        for folder, ext in ((MODEL_DIR, ".glb"), (TEXTURE_DIR, ".png")):
            for dirpath, _, names in os.walk(folder):
                for n in names:
                    rel = os.path.relpath(os.path.join(dirpath, n), ROOT).replace(os.sep, "/")
                    if n.endswith(ext) and rel not in files:
                        stale.append(rel + " (no recipe makes it)")
    found = problems(files)
    if stale:
        print("out of date: " + ", ".join(sorted(stale)) + " (run tools/make_models.py)",
              file=sys.stderr)
    for p in found:
        print(p, file=sys.stderr)
    if stale or found:
        return 1
    if args.showcase:
        from modelgen import showcase
        for path, data in showcase.scene_files(files).items():
            full = os.path.join(ROOT, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(json.dumps(data, indent=1) + "\n")
    if args.contact_sheet or args.room:
        from modelgen import raster, room
        if args.contact_sheet:
            raster.contact_sheet(files, args.contact_sheet)
        if args.room:
            picture = glb.write(room.build(), [], palette.table(),
                                lambda name: files["textures/" + name])
            raster.room_picture(picture, args.room)
    return 0


if __name__ == "__main__":
    sys.exit(main())
