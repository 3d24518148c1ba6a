#!/usr/bin/env python3
"""The worst frame of a window run whose question pictures are big: the game's
assets are copied beside a copy of the game, every picture under
Sprites/Questions scaled up to 2048x2048 (with a little noise, so that it
packs like a photograph, not like flat colour), and the bot plays its levels
in an offscreen window. Prints, per build, the median over the runs of the
longest frame (wall and main-thread CPU) and of the 99th percentile.

  picture_hitch.py [--runs 5] [--levels 3] [--side 2048] [label=binary ...]

--side 256 keeps the shipped pictures as they are: the same runs without big pictures.

Without a binary it measures build/release/app/answer-arena; pass two
(before=old/answer-arena after=build/release/app/answer-arena) to compare.
Builds are run in turn, interleaved, so a busy machine slows all alike.
"""
import argparse
import os
import random
import re
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools", "assetgen"))
import raster  # noqa: E402  (the project's PNG reader)
DEFAULT_GAME = os.path.join(ROOT, "build/release/app/answer-arena")
SIDE = 2048


def read_png(path):
    """(width, height, rows) of an 8-bit RGBA or RGB PNG, rows as RGBA bytes."""
    try:
        width, height, channels, rows = raster.read_png(open(path, "rb").read())
    except ValueError as e:
        raise SystemExit(f"{path}: {e}")
    if channels == 3:
        rows = [b"".join(row[i:i + 3] + b"\xff" for i in range(0, len(row), 3)) for row in rows]
    return width, height, rows


def write_big_png(source, path, rng):
    width, height, rows = read_png(source)
    if width >= SIDE and height >= SIDE:
        return
    scale_x, scale_y = SIDE // width, SIDE // height
    # The low two bits of each colour channel, never of alpha.
    mask = int.from_bytes(b"\x03\x03\x03\x00" * SIDE, "big")
    out = bytearray()
    for row in rows:
        wide = b"".join(row[x * 4:x * 4 + 4] * scale_x for x in range(width))
        for _ in range(scale_y):
            noise = int.from_bytes(rng.randbytes(SIDE * 4), "big") & mask
            out += b"\x00" + (int.from_bytes(wide, "big") ^ noise).to_bytes(SIDE * 4, "big")

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIDE, SIDE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(out), 6)) + chunk(b"IEND", b"")
    open(path, "wb").write(png)


def make_tree(folder, games):
    """folder/assets: the game's, question pictures made big; folder/LABEL/answer-arena for each build."""
    assets = os.path.join(folder, "assets")
    shutil.copytree(os.path.join(ROOT, "assets"), assets)
    questions = os.path.join(assets, "Sprites", "Questions")
    rng = random.Random(7)
    names = sorted(n for n in os.listdir(questions) if n.endswith(".png"))
    for name in names:
        write_big_png(os.path.join(questions, name), os.path.join(questions, name), rng)
    copies = {}
    for label, game in games:
        os.makedirs(os.path.join(folder, label))
        copies[label] = os.path.join(folder, label, "answer-arena")
        shutil.copy2(game, copies[label])
    return copies, len(names)


def window_run(game, levels):
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen")
    with tempfile.TemporaryDirectory() as data:
        out = subprocess.run([game, "--window", "540x960", "--autoplay-levels-only", "--levels", str(levels),
                              "--seed", "5", "--data-dir", data], capture_output=True, text=True, env=env,
                             timeout=900)
    if out.returncode != 0:
        raise SystemExit(f"{game} failed ({out.returncode}): {out.stderr[-2000:]}")
    wall = re.search(r"frame time ms: median ([0-9.]+)\s+p95 ([0-9.]+)\s+max ([0-9.]+)", out.stdout)
    cpu = re.search(r"frame CPU ms \(main thread\): median ([0-9.]+)\s+p95 ([0-9.]+)\s+max ([0-9.]+)", out.stdout)
    if not wall or not cpu:
        raise SystemExit(f"{game}: no frame figures in its output")
    return {"frame max": float(wall.group(3)), "frame CPU max": float(cpu.group(3)),
            "frame median": float(wall.group(1))}


def main():
    global SIDE
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--levels", type=int, default=3)
    parser.add_argument("--side", type=int, default=SIDE, help="question pictures' side in pixels")
    parser.add_argument("games", nargs="*", help="label=binary")
    a = parser.parse_args()
    SIDE = a.side
    games = [tuple(g.split("=", 1)) for g in a.games] or [("game", DEFAULT_GAME)]
    with tempfile.TemporaryDirectory(prefix="aa-picture-hitch-") as folder:
        copies, pictures = make_tree(folder, games)
        figures = {label: [] for label, _ in games}
        for _ in range(a.runs):
            for label, _ in games:
                figures[label].append(window_run(copies[label], a.levels))
    print(f"window, offscreen 540x960, {a.levels} bot levels, {pictures} question pictures at {SIDE}x{SIDE}, "
          f"median of {a.runs} runs (ms)")
    for label, runs in figures.items():
        cells = ", ".join(f"{key} {statistics.median(r[key] for r in runs):.1f}" for key in runs[0])
        each = ", ".join(f"{r['frame max']:.0f}" for r in runs)
        print(f"  {label}: {cells}  (frame max per run: {each})")


if __name__ == "__main__":
    sys.exit(main())
