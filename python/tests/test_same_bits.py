"""The package gives every figure and draw the command line writes for the
same data: a pair against `analyse` on a one-pair file of the pair's
complete cases (coded in the test), the matrix against `matrix` under
both models."""

import json
import math
import struct
import subprocess

import numpy as np
import pandas as pd

import pytest

import polychoric_bayes as pb


def bits(value):
    return None if value is None else struct.pack("<d", value)


def one_pair_file(path, x, y):
    """The cases where both answer, each item's distinct values coded 1..K."""
    both = x.notna() & y.notna()
    codes = [np.searchsorted(np.unique(v[both]), v[both]) + 1 for v in (x, y)]
    k = [int(c.max()) for c in codes]
    lines = ["complete cases of two items", "/", f"{k[0]} {k[1]}", "/", "id x y", "/"]
    lines += [f"{i + 1} {a} {b}" for i, (a, b) in enumerate(zip(*codes))]
    lines.append("/")
    path.write_text("\n".join(lines) + "\n", encoding="utf-8")


@pytest.mark.parametrize("seed, method", [(None, "mcmc"), (2027, "mcmc"), (2027, "exact")])
def test_a_pair_has_the_command_lines_figures_and_draws(tmp_path, program, bfi, seed, method):
    data_file = tmp_path / "pair.txt"
    one_pair_file(data_file, bfi["A1"], bfi["C4"])
    subprocess.run([str(program), "analyse", str(data_file), "--report", str(tmp_path / "r.txt"),
                    "--summary", str(tmp_path / "s.json"), "--draws", str(tmp_path / "d.csv"), "--quiet",
                    "--method", method]
                   + ([] if seed is None else ["--seed", str(seed)]),
                   check=True)
    written = json.loads((tmp_path / "s.json").read_text())
    draws = pd.read_csv(tmp_path / "d.csv", float_precision="round_trip")

    result = pb.pair(bfi["A1"], bfi["C4"], method=method, draws=True, seed=seed)
    assert ours_seed(result) == written.get("seed")
    ours = result.summary
    # By the exact method there are no tuning, chains or passes, and rho_map instead.
    for part in ("method", "tuning", "chains", "posterior", "passes", "rho_map"):
        assert ours.get(part) == written.get(part), part
    assert result.method == method
    for key in ("N", "Kx", "Ky", "pearson_r", "cumulative_proportions", "thresholds"):
        assert ours["data"][key] == written["data"][key], key
    for key, value in written["diagnostics"].items():
        if key == "warnings":
            assert [w["kind"] for w in ours["diagnostics"][key]] == [w["kind"] for w in value]
        elif isinstance(value, float):
            assert bits(ours["diagnostics"][key]) == bits(value), key
        else:
            assert ours["diagnostics"][key] == value, key
    assert result.draws.shape == (4, 3000)
    expected = draws.pivot(index=".iteration", columns=".chain", values="rho").to_numpy().T
    assert result.draws.tobytes() == np.ascontiguousarray(expected).tobytes()


@pytest.mark.parametrize("options, arguments, method", [
    ({}, [], "exact"),  # both sides' defaults: the pairwise model, exact
    ({"method": "mcmc"}, ["--method", "mcmc"], "mcmc"),
    ({"model": "joint", "warmup": 20, "sweeps": 30, "draws": True},
     ["--model", "joint", "--warmup", "20", "--sweeps", "30", "--draws", "DRAWS"], "mcmc"),
], ids=["defaults", "mcmc", "joint"])
def test_a_matrix_has_the_command_lines_pairs_and_means(tmp_path, program, bfi, options, arguments, method):
    items = ["A1", "A2", "C1", "C5"]
    subprocess.run([str(program), "matrix", str(pb_examples() / "bfi_agreeableness_conscientiousness.csv"),
                    "--out", str(tmp_path / "m"), "--items", ",".join(items),
                    *[str(tmp_path / "d.csv") if a == "DRAWS" else a for a in arguments], "--quiet"],
                   check=True)
    written = json.loads((tmp_path / "m.json").read_text())
    wide = pd.read_csv(tmp_path / "m-matrix.csv", index_col=0, float_precision="round_trip")

    result = pb.matrix(bfi, items=items, jobs=2, **options)
    assert len(result.pairs) == 6
    assert set(result.pairs["method"]) == {method}
    for ours, theirs in zip(result.pairs.to_dict("records"), written["pairs"]):
        for key, value in theirs.items():
            if isinstance(value, float) or (value is None and key in pb._FIGURES):
                mine = ours[key]
                assert (value is None and math.isnan(mine)) or bits(float(mine)) == bits(value), key
            else:
                assert ours[key] == value, key
    assert list(result.matrix.index) == items and list(result.matrix.columns) == items
    assert result.matrix.to_numpy().tobytes() == wide.to_numpy().tobytes()
    assert result.definiteness == written["definiteness"]
    assert result.settings == {**written["settings"], "jobs": 2}
    assert result.model == options.get("model", "pairwise")
    if options.get("draws"):
        written_draws = pd.read_csv(tmp_path / "d.csv", float_precision="round_trip")
        chains, sweeps = written_draws[".chain"].max(), written_draws[".iteration"].max()
        expected = written_draws["rho"].to_numpy().reshape(chains, sweeps, len(result.pairs))
        assert result.draws.tobytes() == np.ascontiguousarray(expected).tobytes()
        assert list(written_draws["item1"][:6]) == list(result.pairs["item1"])
    else:
        assert result.draws is None
    for ours, key in ((result.smallest_eigenvalue, "smallest_eigenvalue_posterior"),
                      (result.ordinal_alpha, "ordinal_alpha_posterior")):
        theirs = written.get(key)
        assert (ours is None and theirs is None) or {k: bits(v) for k, v in ours.items()} == \
            {k: bits(v) for k, v in theirs.items()}, key


def pb_examples():
    from conftest import EXAMPLES
    return EXAMPLES


def ours_seed(result):
    return result.summary.get("seed")


def test_another_seed_gives_other_draws(bfi):
    a = pb.pair(bfi["A1"], bfi["A2"], seed=1)
    b = pb.pair(bfi["A1"], bfi["A2"], seed=2)
    assert a.summary["posterior"] != b.summary["posterior"]
    assert pb.pair(bfi["A1"], bfi["A2"], seed=1).summary["posterior"] == a.summary["posterior"]
