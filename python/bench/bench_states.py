#!/usr/bin/env python3
"""hydrix.states on a million P,T states beside the bare library calls.

Run in the build folder (where STEAM.BIN is), with the build's package on
PYTHONPATH, as make bench does:

    PYTHONPATH=python python3 ../python/bench/bench_states.py [STATES]

The states are single-phase, drawn from a fixed seed as the calculator's
benchmark draws them: P log-uniform over 1 to 3000 psia, T at least 20 F
away from saturation, liquid or vapour at even odds. The bare calls come
from hydrix_bare.so (loaded with ctypes, a copy of the library of its own):
one PRPINZ and PRPRTY per state, or with PRPSHP and PRPSHV as well (the
calls of states() with Cp and Cv), and the C++ hydrix::states. All run in
this process on the same arrays, alternating, so that a busy moment of the
machine falls on each; every figure is the best of its runs.
"""
import ctypes
import os
import sys
import time

import numpy as np

import hydrix

RUNS = 7        # runs of each case without Cp and Cv
RUNS_HEATS = 3  # with them (ten times longer)


def draw(n):
    rng = np.random.default_rng(1967)
    p = np.exp(np.log(3000.0) * rng.random(n))
    tsat = hydrix.states(P=p, C=2, specific_heats=False).t
    vapour = rng.random(n) < 0.5
    u = rng.random(n)
    t = np.where(vapour, tsat + 20 + (1500 - tsat - 20) * u, 32 + (tsat - 20 - 32) * u)
    keep = np.isfinite(t) & np.where(vapour, tsat + 20 < 1500, tsat - 20 > 32)
    return p[keep].astype(np.float32), t[keep].astype(np.float32)


def timed(f):
    t0 = time.perf_counter()
    f()
    return time.perf_counter() - t0


def main(argv):
    n = int(argv[1]) if len(argv) > 1 else 1_000_000
    p, t = draw(int(n * 1.1))
    p, t = np.ascontiguousarray(p[:n]), np.ascontiguousarray(t[:n])
    n = p.size

    lib = ctypes.CDLL(os.path.join(os.path.dirname(hydrix.__file__), os.pardir, "hydrix_bare.so"))
    fptr = ctypes.POINTER(ctypes.c_float)
    for name in ("bare_prprty", "api_states"):
        getattr(lib, name).argtypes = [fptr, fptr, ctypes.c_long, ctypes.c_int]
        getattr(lib, name).restype = ctypes.c_long
    pp, tp = p.ctypes.data_as(fptr), t.ctypes.data_as(fptr)
    lib.bare_load()
    answered = lib.bare_prprty(pp, tp, n, 0)  # tables and memory touched before the clock runs
    hydrix.states(P=p, T=t, specific_heats=False)

    cases = {
        "bare": lambda: lib.bare_prprty(pp, tp, n, 0),
        "api": lambda: lib.api_states(pp, tp, n, 0),
        "module": lambda: hydrix.states(P=p, T=t, specific_heats=False),
    }
    heats = {
        "bare": lambda: lib.bare_prprty(pp, tp, n, 1),
        "module": lambda: hydrix.states(P=p, T=t),
    }
    best = {k: float("inf") for k in cases}
    best_heats = {k: float("inf") for k in heats}
    for _ in range(RUNS):
        for k, f in cases.items():
            best[k] = min(best[k], timed(f) / n)
    for _ in range(RUNS_HEATS):
        for k, f in heats.items():
            best_heats[k] = min(best_heats[k], timed(f) / n)

    r = hydrix.states(P=p, T=t, specific_heats=False)
    ns = {k: v * 1e9 for k, v in best.items()}
    nh = {k: v * 1e9 for k, v in best_heats.items()}
    print(f"hydrix.states on {n} random single-phase P,T states ({int(r.ok.sum())} answered, "
          f"{answered} by the bare calls), ns per state:")
    print(f"  PRPRTY calls alone                              {ns['bare']:8.0f}")
    print(f"  C++ hydrix::states without Cp, Cv               {ns['api']:8.0f}   "
          f"{ns['api'] / ns['bare']:.2f} x the PRPRTY calls")
    print(f"  hydrix.states(P=, T=, specific_heats=False)     {ns['module']:8.0f}   "
          f"{ns['module'] / ns['bare']:.2f} x the PRPRTY calls")
    print(f"  PRPRTY, PRPSHP and PRPSHV calls alone           {nh['bare']:8.0f}")
    print(f"  hydrix.states(P=, T=) with Cp, Cv               {nh['module']:8.0f}   "
          f"{nh['module'] / nh['bare']:.2f} x their library calls")
    print(f"  (all {n} states: {ns['module'] * n * 1e-9:.2f} s without Cp, Cv; "
          f"{nh['module'] * n * 1e-9:.2f} s with them)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
