// Limits block: taken from SATTAB by the loader that ran last, read by the
// specific-heat routines.
#pragma once

struct LimitsBlock {
  float PCTAB = 0.0f;   // SATTAB(JCRIT,1), tabulated critical pressure
  float DGCRIT = 0.0f;  // SATTAB(JCRIT,6), vapour density at the critical row
  float SFCRIT = 0.0f;  // SATTAB(JCRIT,5), liquid entropy at the critical row
  float PROW2 = 0.0f;   // SATTAB(2,1), pressure of the second row
  float PNEXT = 0.0f;   // SATTAB(NSAT-1,1), pressure of the next-to-last row
};
extern LimitsBlock LIMITS;
