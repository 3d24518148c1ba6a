#!/usr/bin/env python3
"""Whole-game figures, each printed beside its floor or goal: headless speed
(x real time, frame median) over the bot's stages, headless peak memory by
stages played, the window (offscreen, 1080x1920) against the floor program
with each build's ratio to it, and each render pass's time and share. Builds
are run in turn, interleaved, so that a busy machine slows all alike; every
figure is the median of the runs.

  game_figures.py [--runs 5] [--only headless,memory,window,passes] [label=binary ...]

Without a binary it measures build/release/app/answer-arena. Pass two
(before=old/answer-arena after=build/release/app/answer-arena) to compare.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DEFAULT_GAME = os.path.join(ROOT, "build/release/app/answer-arena")
FLOOR = os.path.join(ROOT, "build/release/benchmarks/game/window_floor")


def bot_options(game):
    """The bot's level-only mode (its own stages, no screens between them):
    --autoplay-levels-only, or --autoplay in builds from before that option."""
    text = subprocess.run([game, "--help"], capture_output=True, text=True).stdout
    return ["--autoplay-levels-only"] if "--autoplay-levels-only" in text else ["--autoplay"]


def run(cmd, env=None, data=True):
    """Runs cmd (with a fresh data folder when `data`); returns (stdout, peak
    RSS MiB, CPU seconds of all its threads)."""
    full_env = dict(os.environ)
    full_env.update(env or {})
    with tempfile.TemporaryDirectory() as folder:
        args = cmd + ["--data-dir", folder] if data else cmd
        proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=full_env, text=True)
        out = proc.stdout.read()
        _, status, usage = os.wait4(proc.pid, 0)
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.exit(f"{' '.join(cmd)} exited {code}")
    return out, usage.ru_maxrss / 1024.0, usage.ru_utime + usage.ru_stime


def number(pattern, text):
    m = re.search(pattern, text)
    return float(m.group(1)) if m else float("nan")


def headless(game, levels):
    out, rss, _ = run([game, "--headless", *bot_options(game), "--levels", str(levels), "--seed", "1"])
    return {
        "x real time": number(r"\(([\d.]+)x real time\)", out),
        "frame median ms": number(r"frame time ms: median ([\d.]+)", out),
        "peak RSS MiB": rss,
    }


def window(game, frames):
    env = {"SDL_VIDEODRIVER": "offscreen"}
    out, rss, cpu = run([game, "--window", "1080x1920", "--frames", str(frames), "--seed", "1"], env)
    n = number(r"frames: (\d+)", out)
    return {
        "first frame ms": number(r"start to first frame: ([\d.]+)", out),
        "peak RSS MiB": rss,
        "CPU all threads ms/frame": cpu * 1000 / n,
        "main-thread CPU median ms": number(r"frame CPU ms \(main thread\): median ([\d.]+)", out),
        "main-thread CPU p95 ms": number(r"frame CPU ms \(main thread\): median [\d.]+\s+p95 ([\d.]+)", out),
    }


def floor(frames):
    env = {"SDL_VIDEODRIVER": "offscreen"}
    out, rss, cpu = run([FLOOR, str(frames)], env, data=False)
    return {
        "first frame ms": number(r"start to first frame: ([\d.]+)", out),
        "peak RSS MiB": rss,
        "CPU all threads ms/frame": cpu * 1000 / frames,
        "main-thread CPU median ms": number(r"frame CPU ms \(main thread\): median ([\d.]+)", out),
        "main-thread CPU p95 ms": number(r"frame CPU ms \(main thread\): median [\d.]+\s+p95 ([\d.]+)", out),
    }


def medians(samples):
    return {k: statistics.median(s[k] for s in samples) for k in samples[0]}


def table(title, rows, floor_row=None, goals=None):
    """One line per figure: each build's median, then (with a floor) the
    floor's and each build's ratio to it, then the goal."""
    print(f"\n{title}")
    keys = list(next(iter(rows.values())).keys())
    header = f"  {'figure':28s}" + "".join(f"{label:>14s}" for label in rows)
    if floor_row:
        header += f"{'floor':>14s}" + "".join(f"{label + ' ratio':>14s}" for label in rows)
    print(header + ("   goal" if goals else ""))
    for k in keys:
        line = f"  {k:28s}" + "".join(f"{r[k]:14.4f}" for r in rows.values())
        if floor_row:
            line += f"{floor_row[k]:14.4f}"
            line += "".join(f"{r[k] / floor_row[k] if floor_row[k] else float('nan'):13.2f}x" for r in rows.values())
        if goals and k in goals:
            line += f"   {goals[k]}"
        print(line)


PASSES = ("shadow map", "opaque", "glass and pictures", "UI")


def passes(game, frames):
    """Each render pass's median ms over the run, the GPU waited for after each
    (AA_RENDER_PASS_TIMES=1), and its share of the four."""
    env = {"SDL_VIDEODRIVER": "offscreen", "AA_RENDER_PASS_TIMES": "1"}
    out, _, _ = run([game, "--window", "1080x1920", "--frames", str(frames), "--seed", "1"], env)
    ms = {name: number(re.escape(name) + r" ([\d.]+) \(", out) for name in PASSES}
    total = sum(ms.values())
    figures = {f"{name} ms": v for name, v in ms.items()}
    figures.update({f"{name} share %": 100 * v / total if total else float("nan") for name, v in ms.items()})
    return figures


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--only", default="headless,memory,window,passes")
    ap.add_argument("--frames", type=int, default=300)
    ap.add_argument("builds", nargs="*", help="label=path of an answer-arena binary")
    a = ap.parse_args()
    builds = dict(b.split("=", 1) for b in a.builds) if a.builds else {"now": DEFAULT_GAME}
    parts = a.only.split(",")

    if "headless" in parts:
        samples = {label: [] for label in builds}
        for _ in range(a.runs):
            for label, game in builds.items():
                samples[label].append(headless(game, 30))
        table(f"headless, bot over 30 stages (level-only), median of {a.runs}",
              {label: medians(s) for label, s in samples.items()},
              goals={"x real time": ">= 600", "frame median ms": "<= 0.025", "peak RSS MiB": "<= 40"})

    if "memory" in parts:
        rows = {}
        for label, game in builds.items():
            rows[label] = {f"peak RSS MiB at {n} stages": headless(game, n)["peak RSS MiB"] for n in (10, 20, 30, 100, 200)}
        table("headless peak RSS by stages played (flat within 2 MiB from 20 to 200)", rows)

    if "window" in parts:
        samples = {label: [] for label in builds}
        floors = []
        for _ in range(a.runs):
            if os.path.exists(FLOOR):
                floors.append(floor(a.frames))
            for label, game in builds.items():
                samples[label].append(window(game, a.frames))
        table(f"window, offscreen 1080x1920, {a.frames} frames, median of {a.runs}",
              {label: medians(s) for label, s in samples.items()}, medians(floors) if floors else None,
              goals={"first frame ms": "<= 2x floor", "peak RSS MiB": "<= 1.5x floor",
                     "CPU all threads ms/frame": "<= 4x floor", "main-thread CPU p95 ms": "<= 2"})

    if "passes" in parts:
        samples = {label: [] for label in builds}
        for _ in range(a.runs):
            for label, game in builds.items():
                samples[label].append(passes(game, a.frames))
        table(f"render passes, offscreen 1080x1920, {a.frames} frames (each waited for), median of {a.runs}",
              {label: medians(s) for label, s in samples.items()})


if __name__ == "__main__":
    main()
