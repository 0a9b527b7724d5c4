# Several Python threads at once: the library runs one call at a time under
# the module's lock, and every thread gets the answers it would get alone.
import os
import subprocess
import sys
import textwrap
import threading

import numpy as np

import hydrix


def test_import_from_several_threads_at_once():
    script = textwrap.dedent("""
        import threading
        start = threading.Barrier(8)
        out = [None] * 8
        def work(i):
            start.wait()
            import hydrix
            out[i] = hydrix.state(P=100 + i, T=400).h
        threads = [threading.Thread(target=work, args=(i,)) for i in range(8)]
        for t in threads: t.start()
        for t in threads: t.join()
        import hydrix
        assert out == [hydrix.state(P=100 + i, T=400).h for i in range(8)], out
        print("ok")
    """)
    run = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, env=dict(os.environ))
    assert run.returncode == 0 and run.stdout == "ok\n", run.stderr


def test_concurrent_calls_get_their_own_answers():
    # Each thread its own substance, units and pair, in batches of several
    # chunks and in single calls, all at once.
    rng = np.random.default_rng(1967)
    jobs = []
    for i in range(8):
        n = 20000 + 1000 * i
        if i % 4 == 0:
            kw = dict(P=rng.uniform(1, 3000, n), T=rng.uniform(50, 1400, n))
        elif i % 4 == 1:
            kw = dict(P=rng.uniform(10, 20000, n), T=rng.uniform(10, 760, n), units="si")
        elif i % 4 == 2:
            kw = dict(P=rng.uniform(1, 2000, n), T=rng.uniform(40, 550, n), substance="methanol")
        else:
            kw = dict(T=rng.uniform(-100, 500, n), substance="glycol", units_out="si")
        jobs.append(kw)
    alone = [hydrix.states(**kw) for kw in jobs]
    singles = [dict((k, v[:50]) if k in "PTH" else (k, v) for k, v in kw.items()) for kw in jobs]

    start = threading.Barrier(len(jobs))
    got, errors = [None] * len(jobs), []

    def work(i):
        try:
            start.wait()
            r = hydrix.states(**jobs[i])
            one = []
            kw = singles[i]
            letters = [k for k in kw if k in "PTH"]
            opts = {k: v for k, v in kw.items() if k not in letters}
            for j in range(50):
                try:
                    one.append(hydrix.state(**{k: float(kw[k][j]) for k in letters}, **opts).h)
                except hydrix.StateError:
                    one.append(float("nan"))
            got[i] = (r, one)
        except Exception as e:  # reported below, with the thread's job
            errors.append((i, repr(e)))

    threads = [threading.Thread(target=work, args=(i,)) for i in range(len(jobs))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert not errors
    for i, (r, one) in enumerate(got):
        assert np.array_equal(r.status, alone[i].status), i
        for n in hydrix.NAMES:
            assert np.array_equal(getattr(r, n), getattr(alone[i], n), equal_nan=True), (i, n)
        assert np.array_equal(np.array(one), alone[i].h[:50], equal_nan=True), i


def test_ctrl_c_stops_a_long_batch():
    # A batch of seconds, interrupted from another thread a moment after it
    # starts: KeyboardInterrupt comes from the call, at the end of the chunk
    # in progress, and the module goes on answering.
    script = textwrap.dedent("""
        import _thread, threading
        import numpy as np
        import hydrix
        hydrix.state(P=100, T=400)
        p = np.full(1_000_000, 1000.0)
        threading.Timer(0.3, _thread.interrupt_main).start()
        try:
            hydrix.states(P=p, T=700)
        except KeyboardInterrupt:
            print("interrupted")
        print(hydrix.state(P=100, T=400).h == hydrix.states(P=100, T=400).h)
    """)
    run = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, env=dict(os.environ))
    assert run.returncode == 0, run.stderr
    assert run.stdout == "interrupted\nTrue\n"
