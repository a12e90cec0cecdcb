"""Where the tests find the shipped examples and the command-line program
whose files the package's results must match bit for bit."""

import os
from pathlib import Path

import pandas as pd
import pytest

REPOSITORY = Path(__file__).resolve().parents[2]
EXAMPLES = REPOSITORY / "examples"


@pytest.fixture(scope="session")
def program():
    """POLYCHORIC_PROGRAM, else the Release build's program."""
    path = Path(os.environ.get("POLYCHORIC_PROGRAM", REPOSITORY / "build" / "polychoric-bayes"))
    assert path.exists(), f"the command-line program is needed for the bit comparisons: {path} (set POLYCHORIC_PROGRAM)"
    return path


@pytest.fixture(scope="session")
def bfi():
    return pd.read_csv(EXAMPLES / "bfi_agreeableness_conscientiousness.csv")
