// The property core: property vector, property buffer, the shared status
// block. Every library above the console layer builds on it.
#pragma once

#include <array>

// Slots of a property vector (one row of a property buffer).
namespace slot {
inline constexpr int P = 1;  // pressure
inline constexpr int T = 2;  // temperature
inline constexpr int D = 3;  // density (a specific volume is stored as 1/V)
inline constexpr int H = 4;  // enthalpy
inline constexpr int S = 5;  // entropy
inline constexpr int M = 6;  // moisture fraction
inline constexpr int C = 7;  // saturation code
}  // namespace slot
inline constexpr int NSLOT = 7;
// Marker of a slot 1 to 6 that holds no given value.
inline constexpr float NOTGIV = -1.0f;

// View of a caller's property buffer: REAL (nrows, 7), 1-based, column-major.
// Element (row r, slot s) lies at (r - 1) + (s - 1) * nrows.
class Buffer {
 public:
  Buffer(float* base, int nrows) : base_(base), nrows_(nrows) {}
  float& at(int row, int slot) const { return base_[(row - 1) + (slot - 1) * nrows_]; }
  int rows() const { return nrows_; }
  float* data() const { return base_; }

 private:
  float* base_;
  int nrows_;
};

// A property buffer of N rows, owned by its caller.
template <int N>
using PropBuffer = std::array<float, N * NSLOT>;

// The shared status block: one instance, all fields zero at start.
struct StatusBlock {
  int ERRFLG = 0;  // set to 1 when a table cannot be read or a glycol look-up fails
  int SUBSW = 0;   // status code of the last evaluation
  int E = 0;       // row numbers published by the interpolation routine
  int L = 0;
  int LU = 0;
  int H = 0;
  int DIAGSW = 0;  // nonzero: diagnostic printouts of the specific-heat routines
  float WORK = 0.0f;  // kept by the argument-pair inversion between its steps
};
extern StatusBlock STATUS;

// Resets row IROW: -1.0 in slots 1 to 6, 0.0 in slot 7.
void PRPINZ(float* PROPS, const int& IROW, const int& NROWS);
