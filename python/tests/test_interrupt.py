"""The engine works with the GIL released, and Ctrl-C stops it soon, as a
KeyboardInterrupt, whatever the run's length."""

import signal
import subprocess
import sys
import threading
import time

import pytest

import polychoric_bayes as pb


def test_other_python_threads_run_meanwhile(bfi):
    ticks = 0
    running = True

    def count():
        nonlocal ticks
        while running:
            ticks += 1
            time.sleep(0.001)

    counter = threading.Thread(target=count)
    counter.start()
    pb.pair(bfi["A1"], bfi["A2"])
    running = False
    counter.join()
    assert ticks > 50


SCRIPT = """
import sys, time, pandas as pd, polychoric_bayes as pb
data = pd.read_csv(sys.argv[1])
print("started", flush=True)
try:
    pb.matrix(data, jobs=1, {options})
except KeyboardInterrupt:
    print("interrupted", flush=True)
"""


# Both take a minute or more on one thread: the pairs' chains, and the joint
# chains, which the stop reaches within a sweep.
@pytest.mark.parametrize("options", ['method="mcmc"', 'model="joint"'])
def test_ctrl_c_stops_a_matrix(tmp_path, options):
    from conftest import EXAMPLES
    script = tmp_path / "run.py"
    script.write_text(SCRIPT.format(options=options))
    child = subprocess.Popen([sys.executable, str(script), str(EXAMPLES / "bfi_agreeableness_conscientiousness.csv")],
                             stdout=subprocess.PIPE, text=True)
    assert child.stdout.readline().strip() == "started"
    time.sleep(1.0)
    sent = time.monotonic()
    child.send_signal(signal.SIGINT)
    out, _ = child.communicate(timeout=60)
    waited = time.monotonic() - sent
    assert out.strip() == "interrupted"
    assert child.returncode == 0
    # The stop ends it at once; the margin is for a loaded machine.
    assert waited < 10, waited
