#!/usr/bin/env python3
"""Builds assets/Config/TrapConfig.json: the text questions of this folder
(types 1 to 8) followed by the picture questions drawn by
tools/assetgen/picture_questions.py (types 100 and 101).

Arithmetic (type 1) is generated from a fixed seed, easy to hard; the other
types are written by hand in bank_*.py. The correct answer's slot is spread
over the options in turn, so no slot is the answer more often than the others,
and the arithmetic distractors are drawn so that the answer is in turn the
smallest, a middle and the largest value: players must not learn that the
right number is the middle one.

Usage: build_question_bank.py   (run again after editing a bank or the pictures)
"""

import json
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
from bank_general import GENERAL, SCIENCE  # noqa: E402
from bank_more import HISTORY, SPORT  # noqa: E402
from bank_nature import NATURE  # noqa: E402
from bank_world import GEOGRAPHY, LANGUAGE  # noqa: E402

OUT = os.path.join(ROOT, "assets", "Config", "TrapConfig.json")
PICTURES = os.path.join(ROOT, "tools", "assetgen", "picture_questions.json")
GATE_LENGTH = 12
# Gate looks: a few types each take one of the three gate sets.
PREFAB_TYPE = {1: 0, 2: 0, 3: 3, 4: 3, 5: 4, 6: 4, 7: 0, 8: 3}


def arithmetic(count=70):
    """Sums, differences, products and quotients, growing with the index."""
    rng = random.Random(20261223)
    out, seen = [], set()
    while len(out) < count:
        k = len(out)
        level = k // 14  # five steps of difficulty
        op = ["+", "-", "+", "x", "-", "x", ":"][rng.randrange(3 + min(level, 4))]
        hi = [10, 20, 50, 100, 200][level]
        if op == "+":
            a, b = rng.randint(1, hi), rng.randint(1, hi)
            answer = a + b
        elif op == "-":
            a, b = rng.randint(2, hi), rng.randint(1, hi)
            if b > a:
                a, b = b, a
            answer = a - b
        elif op == "x":
            a, b = rng.randint(2, 3 + 2 * level), rng.randint(2, 9 + level)
            answer = a * b
        else:
            b, answer = rng.randint(2, 9 + level), rng.randint(2, 9 + level)
            a = b * answer
        text = "%d %s %d = ?" % (a, {"x": "\u00d7", ":": "\u00f7"}.get(op, op), b)
        if text in seen:
            continue
        seen.add(text)
        near = sorted({answer + d for d in (-10, -2, -1, 1, 2, 10) if answer + d >= 0} - {answer})
        wrong = rng.sample(near, 2 if rng.random() < 0.8 else 1)
        out.append((text, str(answer), [str(w) for w in wrong]))
    return out


def balance_ranks(questions, seed=20261225):
    """The same questions with new distractors, as many as before, drawn so
    that the answer's rank among the options is dealt from shuffled rounds of
    every rank. Distractors are near misses: off by 1, 2, 3 or by 10."""
    rng = random.Random(seed)
    decks = {}
    out = []
    for text, answer, wrong in questions:
        a, n = int(answer), len(wrong) + 1
        below = [a - d for d in (1, 2, 3, 10) if a - d >= 0]
        above = [a + d for d in (1, 2, 3, 10)]
        deck = decks.setdefault(n, [])
        ranks = []  # the ranks this answer can take, in the deck's order
        while True:
            if not deck:
                deck.extend(range(n))
                rng.shuffle(deck)
            rank = deck.pop()
            if rank <= len(below):
                break
            ranks.append(rank)  # not enough smaller values: the next round takes it back
        deck.extend(ranks)
        # Prefer the nearest misses, as a hurried player would make them.
        lows = sorted(rng.sample(below[:3] if rank <= len(below[:3]) else below, rank))
        highs = sorted(rng.sample(above[:3], n - 1 - rank))
        out.append((text, answer, [str(v) for v in lows + highs]))
    return out


def records():
    banks = [(1, balance_ranks(arithmetic())), (2, GENERAL), (3, SCIENCE), (4, GEOGRAPHY), (5, LANGUAGE), (6, HISTORY),
             (7, SPORT), (8, NATURE)]
    rng = random.Random(7)
    traps = []
    for qtype, bank in banks:
        for n, (problem, answer, wrong) in enumerate(bank, start=1):
            options = list(wrong)
            rng.shuffle(options)
            slot = (n - 1) % (len(options) + 1)  # the answer visits every slot in turn
            options.insert(slot, answer)
            traps.append({"id": qtype * 1000 + n, "type": qtype, "problem": problem, "options": "/".join(options),
                          "answers": answer, "length": GATE_LENGTH, "sprite": "", "prefabType": PREFAB_TYPE[qtype],
                          "prefab": ""})
    with open(PICTURES, encoding="utf-8") as f:
        traps += json.load(f)["traps"]
    return traps


def main():
    traps = records()
    with open(OUT, "w", encoding="utf-8", newline="\n") as f:
        f.write('{\n  "traps": [\n')
        f.write(",\n".join("    " + json.dumps(t, ensure_ascii=False) for t in traps))
        f.write("\n  ]\n}\n")
    print("wrote %d questions to %s" % (len(traps), os.path.relpath(OUT, ROOT)))


if __name__ == "__main__":
    main()
