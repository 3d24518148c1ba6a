#!/usr/bin/env python3
"""Mutation trial of the shipped content: each mutant is a copy of assets/ with
one content table or object template damaged (a member renamed or removed, a
list emptied, a value of the wrong kind, a number too large for a double, deep
nesting, cut-short text, random bytes changed), run headless with the bot for
one stage. Every run must end as a clean content error (exit 3, naming the
file) or a clean run (exit 0 with no sign of a broken table); a crash, a hang
or an exit-0 run that played a broken table fails the trial.

Usage: tools/content_mutation/mutation_trial.py BINARY [COUNT] [JOBS] [SEED]
"""
import concurrent.futures
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import threading

# Copying the binary and starting a run never overlap: a child forked while
# another thread holds the copy open for writing would make it "text file busy".
SPAWN = threading.Lock()

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")
TABLES = sorted(os.path.join("Config", f) for f in os.listdir(os.path.join(ASSETS, "Config")) if f.endswith(".json"))
TEMPLATES = sorted(os.path.relpath(os.path.join(d, f), ASSETS)
                   for d, _, fs in os.walk(os.path.join(ASSETS, "Prefabs")) for f in fs if f.endswith(".json"))
# Log lines that mean the run went on with content it could not play.
BROKEN_PLAY = re.compile(r"question draw: only|nothing to throw|has no level built|cannot be started|not a number; the win pays")


def paths(value, prefix=()):
    """Every (path, value) inside a parsed JSON value."""
    yield prefix, value
    if isinstance(value, dict):
        for k, v in value.items():
            yield from paths(v, prefix + (k,))
    elif isinstance(value, list):
        for i, v in enumerate(value):
            yield from paths(v, prefix + (i,))


def set_at(doc, path, new):
    for p in path[:-1]:
        doc = doc[p]
    doc[path[-1]] = new


def mutate_json(text, rng):
    doc = json.loads(text)
    spots = [p for p, _ in paths(doc) if p]
    path = rng.choice(spots)
    kind = rng.choice(["rename", "remove", "empty", "kind", "huge", "deep", "string", "negative"])
    parent = doc
    for p in path[:-1]:
        parent = parent[p]
    key = path[-1]
    if kind == "rename" and isinstance(parent, dict):
        parent[key + "x"] = parent.pop(key)
    elif kind == "remove":
        parent.pop(key) if isinstance(parent, dict) else parent.pop(key)
    elif kind == "empty":
        set_at(doc, path, [] if isinstance(parent[key], list) else {} if isinstance(parent[key], dict) else "")
    elif kind == "kind":
        set_at(doc, path, rng.choice([None, True, "x", 7, [1], {"a": 1}]))
    elif kind == "string":
        set_at(doc, path, "x" * rng.choice([1, 1000, 200000]))
    elif kind == "negative":
        set_at(doc, path, rng.choice([-5, 2147483647, -2147483648, 0]))
    elif kind == "huge":
        set_at(doc, path, "__HUGE__")
    out = json.dumps(doc, ensure_ascii=False).replace('"__HUGE__"', "1e999")
    if kind == "deep":
        out = out.replace("[", "[" * 70, 1) if "[" in out else "[" * 100000
    return out


def mutate_bytes(data, rng):
    data = bytearray(data)
    kind = rng.choice(["flip", "cut", "insert"])
    if kind == "cut":
        return bytes(data[: rng.randrange(len(data))])
    for _ in range(rng.randint(1, 8)):
        i = rng.randrange(len(data))
        if kind == "flip":
            data[i] = rng.randrange(256)
        else:
            data[i:i] = bytes([rng.choice(b'{}[]",:0123456789e-')])
    return bytes(data)


def run_mutant(binary, n, seed):
    rng = random.Random(seed * 100003 + n)
    target = rng.choice(TABLES * 3 + TEMPLATES)
    with tempfile.TemporaryDirectory(prefix="aa_mutant_") as work:
        shutil.copytree(ASSETS, os.path.join(work, "assets"), symlinks=True)
        os.makedirs(os.path.join(work, "bin"))
        exe = os.path.join(work, "bin", "answer-arena")
        with SPAWN:
            shutil.copy(binary, exe)  # the game finds assets/ beside the folder it runs from
        file = os.path.join(work, "assets", target)
        text = open(file, "rb").read()
        try:
            mutated = mutate_json(text.decode("utf-8"), rng).encode() if rng.random() < 0.7 else mutate_bytes(text, rng)
        except Exception:
            mutated = mutate_bytes(text, rng)
        open(file, "wb").write(mutated)
        with SPAWN:
            p = subprocess.Popen([exe, "--headless", "--autoplay", "--levels", "1", "--seed", str(n),
                                  "--data-dir", os.path.join(work, "data")],
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        try:
            output, _ = p.communicate(timeout=120)
        except subprocess.TimeoutExpired:
            p.kill()
            p.communicate()
            return target, "hang", ""
        out = output.decode("utf-8", "replace")
        if p.returncode == 3 and "answer-arena: the game cannot" in out:
            return target, "content error", out.strip().splitlines()[-1][:160]
        if p.returncode == 0:
            broken = BROKEN_PLAY.search(out)
            return target, "broken exit 0" if broken else "clean run", broken.group(0) if broken else ""
        return target, "crash", f"exit {p.returncode}: " + out.strip()[-300:]


def main():
    binary = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    jobs = int(sys.argv[3]) if len(sys.argv) > 3 else 8
    seed = int(sys.argv[4]) if len(sys.argv) > 4 else 1
    tally = {}
    bad = []
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for target, verdict, detail in pool.map(lambda n: run_mutant(binary, n, seed), range(count)):
            tally[verdict] = tally.get(verdict, 0) + 1
            if verdict in ("crash", "hang", "broken exit 0"):
                bad.append((target, verdict, detail))
    print(f"mutants: {count}")
    for verdict in ("content error", "clean run", "crash", "hang", "broken exit 0"):
        print(f"  {verdict}: {tally.get(verdict, 0)}")
    for target, verdict, detail in bad:
        print(f"  {verdict}: {target}: {detail}")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
