// Cp as the result block shows it, for states typed into the dialogue with
// the generated tables, against the IFC-67 formulation.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "generator/steam/units.hpp"
#include "tests/common/result_blocks.hpp"

namespace {

std::vector<ResultBlock> session(const std::string& script) {
  char in[] = "/tmp/hydrix_cp_inXXXXXX";
  const int fd = mkstemp(in);
  EXPECT_EQ(write(fd, script.data(), script.size()), static_cast<ssize_t>(script.size()));
  close(fd);
  const std::string out = std::string(in) + ".out";
  const std::string cmd = "cd '" BUILD_DIR "' && '" HYDRIX_BIN "' <'" + std::string(in) + "' >'" + out + "' 2>/dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream is(out, std::ios::binary);
  std::stringstream ss;
  ss << is.rdbuf();
  std::remove(in);
  std::remove(out.c_str());
  return result_blocks(ss.str());
}

// A three-point slope of the tables' enthalpy: within 3 % of the formulation
// away from the critical point (measured worst 2.4 %).
TEST(CpInTheDialogue, FollowsTheFormulation) {
  struct State {
    double P, T;
  };
  std::vector<State> states;
  for (const double P : {0.5, 5.0, 14.696, 100.0, 500.0, 1000.0, 2000.0, 2600.0, 4000.0, 5000.0})
    for (const double T : {40.0, 150.0, 300.0, 450.0, 600.0, 900.0, 1200.0, 1450.0}) {
      const double ts = P < 3200 ? ifc67::K_to_F(ifc67::Ts_p(ifc67::psia_to_Pa(P))) : -1;
      if (std::fabs(T - ts) < 15.0) continue;  // Cp climbs steeply right at saturation
      if (P > 2800 && T > 620 && T < 820) continue;
      states.push_back({P, T});
    }
  std::string script = "\n1\n";
  for (const auto& s : states) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "P %.4f\nT %.2f\n", s.P, s.T);
    script += buf;
  }
  const auto shown = session(script);
  ASSERT_EQ(shown.size(), states.size());
  double worst = 0;
  for (std::size_t i = 0; i < states.size(); ++i) {
    const double cp = ifc67::english_PT(states[i].P, states[i].T).Cp;
    const double got = std::stod(shown[i].cp);
    const double rel = std::fabs(got - cp) / cp;
    worst = std::max(worst, rel);
    EXPECT_LT(rel, 0.03) << "Cp " << got << " against " << cp << " at " << states[i].P << " psia, "
                         << states[i].T << " F";
  }
  std::printf("worst Cp deviation over %zu states: %.2f %%\n", states.size(), 100 * worst);
}

TEST(CpInTheDialogue, SentinelInTheMoistureRegionAndAtTheCriticalPressure) {
  // English output shows the sentinel; SI output multiplies it by 4.1868 and
  // the eight-wide field fills with asterisks.
  const auto english = session("\n1\nt 212\nm 0.5\nP 500\nm 0.2\nP 3208.2349\nt 800\nP 3208.2349\nt 600\n");
  ASSERT_EQ(english.size(), 4u);
  for (const auto& s : english) EXPECT_EQ(s.cp, "9999.999") << s.P << " psia, " << s.T << " F";
  const auto si = session("\n2\nt 212\nm 0.5\n");
  ASSERT_EQ(si.size(), 1u);
  EXPECT_EQ(si[0].cp, "********");
}

}  // namespace
