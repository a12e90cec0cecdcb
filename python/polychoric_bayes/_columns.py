"""Columns of numpy and pandas data taken apart for the engine: each as its
name, its numbers (NaN where an answer is missing), its texts where a cell
is text, and its value labels. A categorical's categories are its codes in
their order (1, 2, ...), labelled with their names."""

import math
import numbers

import numpy as np
import pandas as pd


def _is_missing(value):
    if value is None or value is pd.NA or value is pd.NaT:
        return True
    return isinstance(value, float) and math.isnan(value)


def column(name, values):
    """One column from a Series, an array or a list."""
    series = values if isinstance(values, pd.Series) else pd.Series(np.asarray(values) if not isinstance(values, list) else values)
    name = str(name)
    if isinstance(series.dtype, pd.CategoricalDtype):
        codes = series.cat.codes.to_numpy()
        numbers_ = np.where(codes < 0, np.nan, codes + 1.0).astype(np.float64)
        labels = [(float(k + 1), str(c)) for k, c in enumerate(series.cat.categories)]
        return (name, numbers_, None, labels)
    if pd.api.types.is_bool_dtype(series.dtype) or pd.api.types.is_numeric_dtype(series.dtype):
        return (name, series.to_numpy(dtype=np.float64, na_value=np.nan), None, [])
    if pd.api.types.is_datetime64_any_dtype(series.dtype) or pd.api.types.is_timedelta64_dtype(series.dtype):
        texts = [None if _is_missing(v) else str(v) for v in series]
        return (name, np.full(len(series), np.nan), texts, [])
    numbers_ = np.full(len(series), np.nan)
    texts = [None] * len(series)
    any_text = False
    for r, v in enumerate(series):
        if _is_missing(v):
            continue
        if isinstance(v, numbers.Real) and not isinstance(v, bool):
            numbers_[r] = float(v)
        else:
            texts[r] = str(v)
            any_text = True
    return (name, numbers_, texts if any_text else None, [])


def columns_of(data):
    """The columns of a DataFrame, a 2-D array (named 1, 2, ...) or a dict of columns."""
    if isinstance(data, pd.DataFrame):
        return [column(name, data.iloc[:, k]) for k, name in enumerate(data.columns)]
    if isinstance(data, dict):
        return [column(name, values) for name, values in data.items()]
    array = np.asarray(data)
    if array.ndim != 2:
        raise ValueError("data must be a DataFrame, a dict of columns or a 2-D array")
    return [column(str(k + 1), array[:, k]) for k in range(array.shape[1])]
