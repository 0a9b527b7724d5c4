// Specific heats by numerical differentiation through the property library.
#pragma once

// Specific heat that is not finite (a mixture, the critical isobar, or no
// usable slope): the largest single-precision value below 10000.
inline constexpr float CPSENT = 9999.999f;
static_assert(CPSENT < 10000.0f && CPSENT > 9999.9985f);

// Specific heat at constant pressure, Btu/lb-R, of the state PROPS (one
// property vector in English units, as a successful PRPRTY returned it).
void PRPSHP(const int& KSUB, float* PROPS, float& CP);

// Specific heat at constant volume, Btu/lb-R, of the state PROPS; 0.0 for a
// density below the tables.
void PRPSHV(const int& KSUB, float* PROPS, float& CV);
