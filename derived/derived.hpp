// Specific heats by numerical differentiation through the property library.
#pragma once

// Specific heat at constant pressure of the state in row 1 of PROPS, Btu/lb-R.
void PRPSHP(const int& KSUB, float* PROPS, float& CP);
