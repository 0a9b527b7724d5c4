// Limits block: taken from SATTAB by the loader that ran last, read by the
// specific-heat routines.
#pragma once

struct LimitsBlock {
  float PCTAB = 0.0f;   // SATTAB(JCRIT, P), tabulated critical pressure
  float DGCRIT = 0.0f;  // SATTAB(JCRIT, Dg), vapour density at the critical row
  float SFCRIT = 0.0f;  // SATTAB(JCRIT, Sf), liquid entropy at the critical row
  float PROW2 = 0.0f;   // SATTAB(2, P), pressure of the second row
  float PNEXT = 0.0f;   // SATTAB(NSAT-1, P), pressure of the next-to-last row
};
extern LimitsBlock LIMITS;
