# The Rankine cycle example against the same cycle on the IFC-67
# formulation, within what the tables give at these states (H to about
# 0.1 Btu/lb for P,T vapour, a few hundredths for P,S in the liquid and the
# moisture region).
import os
import re
import subprocess
import sys

import pytest


def reference(program, p1, t1, p2):
    out = subprocess.run([program, str(p1), str(t1), str(p2)], capture_output=True, text=True, check=True)
    h1, s1, h2, m2, h3, h4, eff = map(float, out.stdout.split())
    return dict(h1=h1, s1=s1, h2=h2, m2=m2, h3=h3, h4=h4, eff=eff)


def run_example(examples, *args):
    run = subprocess.run([sys.executable, os.path.join(examples, "rankine.py"), *map(str, args)],
                         capture_output=True, text=True, env=dict(os.environ))
    assert run.returncode == 0, run.stderr
    return run.stdout


def parse(out):
    rows = {}
    for line in out.splitlines():
        m = re.match(r"([1-4]) [a-z ]+?\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)$", line)
        if m:
            rows[int(m.group(1))] = [float(x) for x in m.groups()[1:]]
    eff = float(re.search(r"thermal efficiency ([\d.]+) %", out).group(1)) / 100
    lines = out.splitlines()
    sweep_p = [float(x) for x in lines[-2].split()[1:]]
    sweep_eff = [float(x) / 100 for x in lines[-1].split()[1:]]
    return rows, eff, list(zip(sweep_p, sweep_eff))


@pytest.mark.parametrize("p1,t1,p2", [(1000, 1000, 1), (2400, 1000, 2), (600, 700, 5)])
def test_rankine_cycle_against_ifc67(examples, rankine_reference, p1, t1, p2):
    args = () if (p1, t1, p2) == (1000, 1000, 1) else (p1, t1, p2)  # the defaults too
    rows, eff, sweep = parse(run_example(examples, *args))
    ref = reference(rankine_reference, p1, t1, p2)
    assert sorted(rows) == [1, 2, 3, 4]
    assert rows[1][:2] == [p1, t1] and rows[2][0] == p2 and rows[3][0] == p2 and rows[4][0] == p1
    assert abs(rows[1][2] - ref["h1"]) < 0.1
    assert abs(rows[1][3] - ref["s1"]) < 2e-4
    assert abs(rows[2][2] - ref["h2"]) < 0.1
    assert abs(rows[2][4] - ref["m2"]) < 1e-3
    assert abs(rows[3][2] - ref["h3"]) < 0.03
    assert abs(rows[4][2] - ref["h4"]) < 0.05
    assert rows[4][4] == 1.0  # the pump outlet is liquid
    assert abs(eff - ref["eff"]) < 2e-4
    assert len(sweep) == 12
    for p, e in sweep:
        assert abs(e - reference(rankine_reference, p, t1, p2)["eff"]) < 3e-4, p


def test_a_refused_state_ends_the_example_with_its_status(examples):
    run = subprocess.run([sys.executable, os.path.join(examples, "rankine.py"), "1000", "9000", "1"],
                         capture_output=True, text=True, env=dict(os.environ))
    assert run.returncode == 1
    assert "Input properties outside program scope" in run.stderr
