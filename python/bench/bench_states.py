#!/usr/bin/env python3
"""hydrix.states on a million P,T states beside the bare library calls.

Run in the build folder (where STEAM.BIN is), with the build's package on
PYTHONPATH, as make bench does:

    PYTHONPATH=python python3 ../python/bench/bench_states.py [STATES]

The states are single-phase, drawn from a fixed seed as the calculator's
benchmark draws them: P log-uniform over 1 to 3000 psia, T at least 20 F
away from saturation, liquid or vapour at even odds. The bare calls are
prprty_loop: one PRPINZ and PRPRTY per state in C++, then the same with
PRPSHP and PRPSHV, the calls of states() with Cp and Cv. Each figure is the
best of three runs.
"""
import os
import subprocess
import sys
import tempfile
import time

import numpy as np

import hydrix

RUNS = 3


def draw(n):
    rng = np.random.default_rng(1967)
    p = np.exp(np.log(3000.0) * rng.random(n))
    tsat = hydrix.states(P=p, C=2, specific_heats=False).t
    vapour = rng.random(n) < 0.5
    u = rng.random(n)
    t = np.where(vapour, tsat + 20 + (1500 - tsat - 20) * u, 32 + (tsat - 20 - 32) * u)
    keep = np.isfinite(t) & np.where(vapour, tsat + 20 < 1500, tsat - 20 > 32)
    return p[keep].astype(np.float32), t[keep].astype(np.float32)


def best(f):
    times = []
    for _ in range(RUNS):
        t0 = time.perf_counter()
        f()
        times.append(time.perf_counter() - t0)
    return min(times)


def main(argv):
    n = int(argv[1]) if len(argv) > 1 else 1_000_000
    p, t = draw(int(n * 1.1))
    p, t = p[:n], t[:n]
    n = p.size

    loop = os.path.join(os.path.dirname(hydrix.__file__), os.pardir, "prprty_loop")
    with tempfile.NamedTemporaryFile(suffix=".bin") as f:
        np.column_stack([p, t]).astype(np.float32).tofile(f.name)
        bare, bare_heats = [], []
        for _ in range(RUNS):
            out = subprocess.run([loop, f.name], capture_output=True, text=True, check=True).stdout
            alone, heats, answered = out.split()[-3:]
            bare.append(float(alone))
            bare_heats.append(float(heats))
        bare, bare_heats = min(bare), min(bare_heats)

    hydrix.state(P=100, T=400)  # the table file is loaded before the clock runs
    plain = best(lambda: hydrix.states(P=p, T=t, specific_heats=False)) / n
    full = best(lambda: hydrix.states(P=p, T=t)) / n
    r = hydrix.states(P=p, T=t, specific_heats=False)

    print(f"hydrix.states on {n} random single-phase P,T states ({int(r.ok.sum())} answered, "
          f"{answered} by the bare calls), ns per state:")
    print(f"  PRPRTY calls alone (C++ loop)                   {bare * 1e9:8.0f}")
    print(f"  hydrix.states(P=, T=, specific_heats=False)     {plain * 1e9:8.0f}   "
          f"{plain / bare:.2f} x the PRPRTY calls")
    print(f"  PRPRTY, PRPSHP and PRPSHV calls alone           {bare_heats * 1e9:8.0f}")
    print(f"  hydrix.states(P=, T=) with Cp, Cv               {full * 1e9:8.0f}   "
          f"{full / bare_heats:.2f} x their library calls")
    print(f"  (all {n} states: {plain * n:.2f} s without Cp, Cv; {full * n:.2f} s with them)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
