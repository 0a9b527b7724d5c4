// The chart overlay's CSV reader on arbitrary text: never a crash, an
// out-of-bounds read or a hang; what it accepts is drawn as a line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <unistd.h>

#include "print/chart.hpp"

// The table file is read from the current folder: the build folder's, as
// workers may start anywhere.
extern "C" int LLVMFuzzerInitialize(int*, char***) { return chdir(BUILD_DIR) == 0 ? 0 : 1; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const print::Chart base = print::make_chart(
      print::ChartKind::mollier, hydrix::Units::english,
      print::default_window(print::ChartKind::mollier, hydrix::Units::english));
  print::Chart c = base;
  const std::string err = print::add_overlay_text(c, {reinterpret_cast<const char*>(data), size}, "input");
  if (err.empty() && c.curves.size() != base.curves.size() + 1) __builtin_trap();
  return 0;
}
