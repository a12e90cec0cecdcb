#!/usr/bin/env python3
"""Writes the example input files of this folder.

Each case is a draw (u, v) of a standard bivariate normal with correlation rho,
made from a fixed seed by the Box-Muller transform; each coordinate is cut at
fixed thresholds into the categories 1..K. The output is the same on every run
and every Python 3 (random.Random.random with an integer seed is stable).

    python3 examples/generate_examples.py   # rewrites the .txt files beside it
"""

import bisect
import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))


def bivariate_normal(rng, rho, n):
    """n pairs of a standard bivariate normal with correlation rho."""
    pairs = []
    while len(pairs) < n:
        u1 = rng.random()
        u2 = rng.random()
        if u1 == 0.0:
            continue
        radius = math.sqrt(-2.0 * math.log(u1))
        z1 = radius * math.cos(2.0 * math.pi * u2)
        z2 = radius * math.sin(2.0 * math.pi * u2)
        pairs.append((z1, rho * z1 + math.sqrt(1.0 - rho * rho) * z2))
    return pairs


def categorise(value, cuts):
    """Category 1..len(cuts)+1 of value for ascending thresholds cuts."""
    return bisect.bisect_right(cuts, value) + 1


def codes(seed, rho, n, cuts_x, cuts_y):
    rng = random.Random(seed)
    result = [(categorise(u, cuts_x), categorise(v, cuts_y)) for u, v in bivariate_normal(rng, rho, n)]
    for axis, cuts in ((0, cuts_x), (1, cuts_y)):
        seen = {pair[axis] for pair in result}
        missing = set(range(1, len(cuts) + 2)) - seen
        if missing:
            raise SystemExit(f"seed {seed}: categories {sorted(missing)} are empty")
    return result


def write(name, lines, encoding, newline):
    with open(os.path.join(HERE, name), "w", encoding=encoding, newline="") as out:
        for line in lines:
            out.write(line + newline)


def taste_price():
    cuts_x = [-1.0, -0.3, 0.4, 1.1]
    cuts_y = [-1.2, -0.5, 0.2, 0.9]
    data = codes(seed=20240501, rho=0.5, n=500, cuts_x=cuts_x, cuts_y=cuts_y)
    lines = [
        "味と価格の評価（試食アンケート）",
        "500人が味と価格をそれぞれ5段階で評価した結果です。",
        "1＝とても悪い　2＝悪い　3＝ふつう　4＝良い　5＝とても良い",
        "",
        "/ 分類数（味、価格）",
        "5 5",
        "/ 変数名",
        "番号 味 価格",
        "/ データ（番号 味 価格）",
    ]
    lines += [f"{i + 1} {x} {y}" for i, (x, y) in enumerate(data)]
    lines += ["/ 終わり"]
    write("taste_price_sjis.txt", lines, "cp932", "\r\n")


def satisfaction():
    cuts_x = [-0.8, 0.1, 0.9]
    cuts_y = [-0.5, 0.6]
    data = codes(seed=20243502, rho=0.3, n=200, cuts_x=cuts_x, cuts_y=cuts_y)
    lines = [
        "Customer survey: satisfaction (4 levels) and intention to buy again (3 levels)",
        "/ numbers of categories",
        "4,3",
        "/ names",
        "ID,満足度,再購入意向",
        "/ data: ID, satisfaction, intention",
    ]
    lines += [f"{i + 1},{x},{y}" for i, (x, y) in enumerate(data)]
    lines += ["/ end", "Lines after the end marker are not read."]
    write("satisfaction_utf8_bom.txt", lines, "utf-8-sig", "\n")


def large():
    cuts_x = [-1.3, -0.6, 0.0, 0.6, 1.3]
    cuts_y = [-1.1, -0.4, 0.2, 0.8, 1.5]
    data = codes(seed=20240503, rho=0.75, n=2800, cuts_x=cuts_x, cuts_y=cuts_y)
    lines = [
        "Service quality and customer loyalty, 6 levels each, 2800 respondents",
        "/ Kx Ky",
        "6\t6",
        "/ names",
        "case\tquality\tloyalty",
        "/ data",
    ]
    lines += [f"{i + 1}\t{x}\t{y}" for i, (x, y) in enumerate(data)]
    lines += ["/ end"]
    write("large_6x6.txt", lines, "ascii", "\r\n")


if __name__ == "__main__":
    taste_price()
    satisfaction()
    large()
