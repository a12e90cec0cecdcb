"""What the checks' tests share: a small tree of files written where a test
plants them, and a check's status with what it printed."""
import contextlib
import io
import os


def write(root, files):
    """Writes {path relative to root: text}, making the folders."""
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)


def printed(check, *args):
    """(check(*args), what it printed)."""
    out = io.StringIO()
    with contextlib.redirect_stdout(out):
        status = check(*args)
    return status, out.getvalue()
