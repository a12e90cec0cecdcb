"""What the package takes: categoricals in their order, NaN, None and pd.NA
as missing answers, numpy and pandas alike; and the refusals, each naming
the column in the command line's words."""

import numpy as np
import pandas as pd
import pytest

import polychoric_bayes as pb

LEVELS = ["never", "sometimes", "often", "always"]


def as_levels(codes):
    """Codes 1..4 as an ordered categorical whose names sort otherwise."""
    return pd.Series(pd.Categorical([LEVELS[c - 1] for c in codes], categories=LEVELS + ["unused"], ordered=True))


@pytest.fixture(scope="module")
def codes():
    rng = np.random.default_rng(7)
    x = rng.integers(1, 5, 120)
    y = np.clip(x + rng.integers(-1, 2, 120), 1, 4)
    return x, y


@pytest.fixture(scope="module")
def plain(codes):
    return pb.pair(*codes)


def test_categories_in_order_and_unused_ones_left_out(codes, plain):
    # Alphabetical order would put "always" first and reverse the sign.
    labelled = pb.pair(as_levels(codes[0]), pd.Series(codes[1]))
    assert labelled.summary["posterior"] == plain.summary["posterior"]
    assert labelled.Kx == 4


def test_missing_answers_are_left_out_pair_by_pair(codes, plain):
    x = pd.Series(np.append(codes[0], [np.nan, 2, 3]), dtype="Float64")
    y = pd.Series(list(codes[1]) + [3, pd.NA, None], dtype="object")
    x[2 + len(codes[0])] = pd.NA
    with_gaps = pb.pair(x, y)
    assert with_gaps.n == len(codes[0])
    assert with_gaps.summary["posterior"] == plain.summary["posterior"]


def test_a_list_an_array_and_a_series_give_the_same_bits(codes, plain):
    assert pb.pair(list(codes[0]), codes[1].astype(float)).summary["posterior"] == plain.summary["posterior"]


@pytest.mark.parametrize("call, words", [
    (lambda: pb.pair(pd.Series([1, 2, 1, 2], name="q1"), pd.Series([3, 3, 3, 3], name="q2")),
     "column 2 (q2) has a single observed value (3)"),
    (lambda: pb.pair(pd.Series(["a", "b", "a"], name="colour"), pd.Series([1, 2, 1], name="q2")),
     'pair: case 1, column 1 (colour): "a" is neither a whole number nor a labelled value'),
    (lambda: pb.matrix(pd.DataFrame({"q1": [1, 2, 1], "q2": [2, 1, 2], "id": ["a", "b", "c"]}), items=["q1", "id"]),
     'data: case 1, column 3 (id): "a" is neither a whole number nor a labelled value'),
    (lambda: pb.matrix(pd.DataFrame({"q1": [1, 2, 1], "q2": [2, 1, 2]}), items=["q1", "q3"]),
     'data: there is no column named "q3"; the columns are q1, q2.'),
    (lambda: pb.matrix(pd.DataFrame({"q1": [1, 2, 1], "name": ["a", "b", "c"]})),
     "data: 1 column is an item; a matrix needs at least two."),
    (lambda: pb.pair([1, 2], [1, 2], method="gibbs"), "method 'gibbs' is not offered"),
    (lambda: pb.pair([1, 2], [1, 2], seed=0), "seed 0: give the seed as a whole number from 1 to 4294967295"),
    (lambda: pb.matrix(pd.DataFrame({f"q{k}": [1, 2, 1] for k in range(201)}), model="joint"),
     'data: 201 items; the joint model takes at most 200. Use --model pairwise for more.'),
    (lambda: pb.matrix(pd.DataFrame({"q1": [1, 2], "q2": [2, 1]}), model="joint", method="mcmc"),
     "method belongs to the pairwise model: the joint model has its own chains."),
    (lambda: pb.matrix(pd.DataFrame({"q1": [1, 2], "q2": [2, 1]}), warmup=10),
     'warmup belongs to the joint model: add model="joint".'),
    (lambda: pb.matrix(pd.DataFrame({"q1": [1, 2], "q2": [2, 1]}), draws=True),
     'draws belongs to the joint model: add model="joint".'),
    (lambda: pb.matrix(pd.DataFrame({"q1": [1, 2], "q2": [2, 1]}), model="joint", sweeps=1),
     "sweeps 1: give the kept sweeps per chain as a whole number from 2 to 10000000, such as "),
])
def test_refusals_name_the_column(call, words):
    with pytest.raises(ValueError) as refused:
        call()
    assert words in str(refused.value)


def test_skipped_columns_are_listed(bfi):
    result = pb.matrix(bfi[["A1", "A2", "age"]], jobs=1)
    assert list(result.matrix.columns) == ["A1", "A2"]
    assert list(result.skipped["name"]) == ["age"]
    assert "distinct values" in result.skipped["reason"][0]


def test_a_named_column_with_one_value_is_refused_not_skipped():
    data = pd.DataFrame({"q1": [1, 2, 1, 2], "q2": [2, 1, 2, 2], "same": [3, 3, 3, None]})
    with pytest.raises(ValueError, match=r"data: column 3 \(same\) has a single observed value \(3\)"):
        pb.matrix(data, items=["q1", "q2", "same"])
