// Isentropic expansion of steam through a turbine: the inlet state from its
// pressure and temperature, the outlet state at the outlet pressure and the
// inlet entropy, and the enthalpy drop between them.
//
//   turbine [INLET_PSIA [INLET_F [OUTLET_PSIA]]]     (default 1000 psia, 1000 F, 1 psia)
#include <hydrix/hydrix.hpp>

#include <cstdio>
#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
  const float p1 = argc > 1 ? std::strtof(argv[1], nullptr) : 1000.0f;
  const float t1 = argc > 2 ? std::strtof(argv[2], nullptr) : 1000.0f;
  const float p2 = argc > 3 ? std::strtof(argv[3], nullptr) : 1.0f;

  const hydrix::Result in = hydrix::state({'P', p1}, {'T', t1});
  if (!in.ok()) {
    std::cerr << "inlet: " << in.text() << '\n';
    return 1;
  }
  const hydrix::Result out = hydrix::state({'P', p2}, {'S', in.props.S});
  if (!out.ok()) {
    std::cerr << "outlet: " << out.text() << '\n';
    return 1;
  }
  std::printf("inlet   %8.2f psia %8.2f F   h %8.2f Btu/lb   s %.5f Btu/lb-R\n", in.props.P, in.props.T,
              in.props.H, in.props.S);
  std::printf("outlet  %8.2f psia %8.2f F   h %8.2f Btu/lb   moisture %.4f\n", out.props.P, out.props.T,
              out.props.H, out.props.M);
  std::printf("isentropic enthalpy drop %.2f Btu/lb\n", in.props.H - out.props.H);
  return 0;
}
