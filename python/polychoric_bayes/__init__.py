"""The polychoric correlation of ordinal variables with its Bayesian
posterior (four Metropolis chains), computed in-process by the
polychoric-bayes engine: the same bits as its command line for the same data.

    import pandas as pd, polychoric_bayes as pb
    data = pd.read_csv("examples/bfi_agreeableness_conscientiousness.csv")
    one = pb.pair(data["A1"], data["A2"], draws=True)
    print(one.mean, one.interval_95, one.draws.shape)     # (4, 3000)
    m = pb.matrix(data)                                   # m.matrix, m.pairs
"""

import json

import numpy as np
import pandas as pd

from . import _engine
from ._columns import column, columns_of

__all__ = ["pair", "matrix", "PairResult", "MatrixResult", "METHODS", "PAIR_METHODS", "MODELS"]
__version__ = _engine.version

# What this build of the engine offers, the command line's default first:
# a matrix's pairs by the exact posterior or by the chains, or the whole
# matrix's joint posterior; one pair (as `analyse`) by the chains or exactly.
METHODS = ("exact", "mcmc")
PAIR_METHODS = ("mcmc", "exact")
MODELS = ("pairwise", "joint")

# The long CSV's figures, as floats (a missing figure is NaN).
_FIGURES = ["mean", "sd", "q2.5", "q25", "q50", "q75", "q97.5", "hpd_lower", "hpd_upper", "map", "rhat",
            "ess_bulk", "ess_tail", "ml_estimate", "ml_se", "g2", "df", "p_value"]


def _check_choice(value, offered, what):
    if value not in offered:
        raise ValueError(f"{what} {value!r} is not offered by this engine; it offers "
                         + ", ".join(repr(o) for o in offered) + ".")


_LARGEST_SEED = 4294967295  # 2^32 - 1, as the command line's --seed


def _check_seed(seed):
    """None (the program's own fixed seed) or a whole number from 1 to 2^32 - 1."""
    if seed is None:
        return None
    if isinstance(seed, bool) or not isinstance(seed, (int, np.integer)) or not 1 <= seed <= _LARGEST_SEED:
        raise ValueError(f"seed {seed!r}: give the seed as a whole number from 1 to {_LARGEST_SEED}, "
                         "or None for the program's own fixed seed.")
    return int(seed)


_MOST_SWEEPS = 10_000_000  # as the command line's --warmup and --sweeps


def _check_sweeps(value, least, what, example):
    """None (the command line's default) or a whole number from `least`."""
    if value is None:
        return None
    if isinstance(value, bool) or not isinstance(value, (int, np.integer)) or not least <= value <= _MOST_SWEEPS:
        raise ValueError(f"{what} {value!r}: give the {'discarded' if what == 'warmup' else 'kept'} sweeps per "
                         f"chain as a whole number from {least} to {_MOST_SWEEPS}, such as {example}.")
    return int(value)


def _name(values, fallback):
    name = getattr(values, "name", None)
    return fallback if name is None else str(name)


class PairResult:
    """One pair's posterior: the figures of the command line's summary JSON
    as attributes (`summary` holds that JSON in full), the diagnostics and
    their warnings, and the draws shaped (chain, draw) when asked for.
    `method` is "mcmc" or "exact"; by the exact method `map` is the
    posterior's mode and R-hat, the ESS and the Monte Carlo errors are None."""

    def __init__(self, summary, draws):
        self.summary = summary
        data, posterior, d = summary["data"], summary["posterior"], summary["diagnostics"]
        self.names = tuple(data["names"])
        self.n = data["N"]
        self.Kx, self.Ky = data["Kx"], data["Ky"]
        self.thresholds = {k: np.array(v, dtype=float) for k, v in data["thresholds"].items()}
        self.mean = posterior["mean"]
        self.quartiles = (posterior["quartiles"]["q1"], posterior["quartiles"]["median"],
                          posterior["quartiles"]["q3"])
        self.interval_95 = (posterior["interval_95"]["lower"], posterior["interval_95"]["upper"])
        self.method = summary["method"]
        if self.method == "exact":
            self.map = summary["rho_map"]
        else:
            self.map = summary["passes"][0]["rho_map"] if summary["passes"] else None
        self.diagnostics = {k: v for k, v in d.items() if k != "warnings"}
        self.warnings = d["warnings"]
        self.draws = draws

    def __repr__(self):
        return (f"<polychoric_bayes.PairResult {self.names[0]}-{self.names[1]}: n = {self.n}, "
                f"rho = {self.mean:.4f} [{self.interval_95[0]:.4f}, {self.interval_95[1]:.4f}]>")

    def __str__(self):
        return "\n".join(self.summary["summary_lines"])


class MatrixResult:
    """Every pair of the chosen items: `pairs` (the pairs CSV's columns),
    `matrix` (the posterior means, item names as index and columns, ready
    for factor analysis), `definiteness`, `skipped` and `settings`, and
    `json`, the command line's matrix JSON in full. `model` is "pairwise" or
    "joint" and `missing_values` how missing answers were treated; a joint
    run adds `smallest_eigenvalue` and `ordinal_alpha`, the posteriors
    (mean, sd, q2.5, q50, q97.5, rhat, ess_bulk, ess_tail) of the smallest
    eigenvalue of R and of the items' ordinal alpha, None otherwise; and
    with draws=True the joint chains' matrices, (chain, sweep, pair)."""

    def __init__(self, document):
        self.json = document
        pairs = pd.DataFrame(document["pairs"], columns=list(_engine.pair_columns))
        for name in _FIGURES:
            pairs[name] = pd.to_numeric(pairs[name], errors="coerce").astype(float)
        self.pairs = pairs
        names = [item["name"] for item in document["items"]]
        means = np.array([[np.nan if v is None else v for v in row] for row in document["posterior_means"]],
                         dtype=float).reshape(len(names), len(names))
        self.matrix = pd.DataFrame(means, index=names, columns=names)
        self.definiteness = document["definiteness"]
        self.skipped = pd.DataFrame(document["skipped_columns"],
                                    columns=["name", "column", "reason", "can_be_chosen"])
        self.settings = document["settings"]
        self.items = document["items"]
        self.model = self.settings.get("model", "pairwise")
        self.missing_values = self.settings["missing_values"]
        self.smallest_eigenvalue = document.get("smallest_eigenvalue_posterior")
        self.ordinal_alpha = document.get("ordinal_alpha_posterior")
        self.draws = None

    def __repr__(self):
        n = len(self.matrix)
        estimated = int((self.pairs["status"] == "estimated").sum()) if len(self.pairs) else 0
        return (f"<polychoric_bayes.MatrixResult {n} items, {estimated} of {len(self.pairs)} pairs estimated; "
                f"{self.definiteness['text']}>")


def pair(x, y, method="mcmc", draws=False, seed=None):
    """The posterior of the polychoric correlation of x and y.

    method: "mcmc", the four Metropolis chains (the command line's default),
    or "exact", the posterior by quadrature with no Monte Carlo error, as
    `analyse --method exact`; its draws are 12,000 independent exact draws
    laid out as four chains.

    x and y: numpy arrays, pandas Series or lists of one length; each one's
    distinct observed values in ascending order are its categories (a
    categorical's categories in their order, those without answers left
    out). NaN, None and pd.NA are missing; the pair uses its complete cases.
    seed: as the command line's --seed, a whole number from 1 to 2^32 - 1
    for the chains' random numbers; None, the program's own fixed seed. A
    column that cannot be used raises ValueError naming it; Ctrl-C stops the
    run within a second (KeyboardInterrupt)."""
    _check_choice(method, PAIR_METHODS, "method")
    seed = _check_seed(seed)
    first, second = _name(x, "x"), _name(y, "y")
    if first == second:
        first, second = "x", "y"
    columns = [column(first, x), column(second, y)]
    if len(columns[0][1]) != len(columns[1][1]):
        raise ValueError(f"x and y differ in length ({len(columns[0][1])} and {len(columns[1][1])}).")
    text, chains = _engine.pair("pair", columns, method, bool(draws), seed)
    summary = json.loads(text)
    if summary["status"] != "completed":
        raise ValueError(summary["message"]) if summary["status"] == "refused" else RuntimeError(summary["message"])
    return PairResult(summary, chains)


def matrix(data, items=None, method=None, model="pairwise", jobs=None, seed=None, warmup=None, sweeps=None,
           draws=False):
    """Every pair of a questionnaire's items, as the command line's
    `matrix` command analyses a file.

    data: a DataFrame (or a dict of columns, or a 2-D array whose columns are
    named 1, 2, ...). items=None takes the columns the command line would
    take and lists the others in `skipped`; a list of names takes exactly
    those, and a named column that cannot be used raises ValueError naming
    it. model: "pairwise", each pair on its own complete cases, or "joint",
    the joint posterior of the whole matrix (at most 200 items; missing
    answers augmented, missing at random). method, for the pairwise model:
    "exact", each pair's exact posterior (None: the command line's default),
    or "mcmc", the chains, each pair bit-identical to its one-pair run.
    warmup and sweeps, for the joint model: the discarded and kept sweeps
    per chain (None: the command line's defaults); draws=True keeps every
    kept matrix as `draws`, shaped (chain, sweep, pair) with the pairs in
    the order of `pairs`, as `--draws` writes them. jobs: threads (None:
    all cores). Ctrl-C stops the run within a second (KeyboardInterrupt)."""
    _check_choice(model, MODELS, "model")
    joint = model == "joint"
    if joint and method is not None:
        raise ValueError("method belongs to the pairwise model: the joint model has its own chains.")
    for value, name in ((warmup, "warmup"), (sweeps, "sweeps"), (draws or None, "draws")):
        if value is not None and not joint:
            raise ValueError(f"{name} belongs to the joint model: add model=\"joint\".")
    warmup = _check_sweeps(warmup, 0, "warmup", _engine.default_warmup)
    sweeps = _check_sweeps(sweeps, 2, "sweeps", _engine.default_sweeps)
    if not joint:
        method = METHODS[0] if method is None else method
        _check_choice(method, METHODS, "method")
    seed = _check_seed(seed)
    if jobs is not None and (not isinstance(jobs, (int, np.integer)) or jobs < 1):
        raise ValueError(f"jobs must be a whole number of threads of at least 1, not {jobs!r}.")
    chosen = [] if items is None else [str(i) for i in ([items] if isinstance(items, str) else items)]
    threads = 0 if jobs is None else int(jobs)
    if joint:
        text, chains = _engine.joint_matrix("data", columns_of(data), chosen, threads, seed, warmup, sweeps,
                                            bool(draws))
    else:
        text, chains = _engine.matrix("data", columns_of(data), chosen, threads, seed, method), None
    result = MatrixResult(json.loads(text))
    result.draws = chains
    return result
