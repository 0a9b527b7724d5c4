#!/usr/bin/env python3
"""A simple Rankine cycle on the 1967 ASME Steam Tables.

    1  boiler outlet      superheated steam at the boiler pressure and temperature
    2  turbine exhaust    isentropic expansion to the condenser pressure (P, S)
    3  condenser outlet   saturated liquid at the condenser pressure (P, C=1)
    4  pump outlet        isentropic compression to the boiler pressure (P, S, liquid)

    rankine.py [BOILER_PSIA [BOILER_F [CONDENSER_PSIA]]]   (default 1000 psia, 1000 F, 1 psia)

Prints the four states, the works and heat per pound, and the thermal
efficiency; then the efficiency over a range of boiler pressures, all
states of that sweep in one call of hydrix.states.
"""
import sys

import numpy as np

import hydrix


def cycle(p_boiler, t_boiler, p_condenser):
    s1 = hydrix.state(P=p_boiler, T=t_boiler)
    s2 = hydrix.state(P=p_condenser, S=s1.s)
    s3 = hydrix.state(P=p_condenser, C=1)
    s4 = hydrix.state(P=p_boiler, S=s3.s)
    return s1, s2, s3, s4


def main(argv):
    args = [float(a) for a in argv[1:4]]
    p_boiler, t_boiler, p_condenser = args + [1000.0, 1000.0, 1.0][len(args):]
    try:
        s1, s2, s3, s4 = cycle(p_boiler, t_boiler, p_condenser)
    except hydrix.StateError as e:
        print(f"rankine: {e}", file=sys.stderr)
        return 1

    print("state                    P psia     T F   h Btu/lb  s Btu/lb-R  moisture")
    for name, s in [("1 boiler outlet", s1), ("2 turbine exhaust", s2), ("3 condenser outlet", s3),
                    ("4 pump outlet", s4)]:
        print(f"{name:20s} {s.p:10.3f} {s.t:8.2f} {s.h:10.3f} {s.s:10.5f} {s.m:9.4f}")
    w_turbine = s1.h - s2.h
    w_pump = s4.h - s3.h
    q_in = s1.h - s4.h
    print(f"turbine work {w_turbine:.3f} Btu/lb")
    print(f"pump work {w_pump:.3f} Btu/lb")
    print(f"heat added {q_in:.3f} Btu/lb")
    print(f"thermal efficiency {100 * (w_turbine - w_pump) / q_in:.3f} %")

    # The same cycle at twelve boiler pressures: each state an array.
    p = np.linspace(200.0, 2400.0, 12)
    a1 = hydrix.states(P=p, T=t_boiler)
    a2 = hydrix.states(P=p_condenser, S=a1.s)
    a4 = hydrix.states(P=p, S=s3.s)
    eff = ((a1.h - a2.h) - (a4.h - s3.h)) / (a1.h - a4.h)
    print(f"efficiency at {t_boiler:g} F and {p_condenser:g} psia by boiler pressure:")
    print("  psia  " + " ".join(f"{x:6.0f}" for x in p))
    print("  %     " + " ".join(f"{100 * x:6.2f}" for x in eff))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
