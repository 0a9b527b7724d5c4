#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "hydrix/hydrix.hpp"
#include "print/pages.hpp"
#include "print/steamtab.hpp"
#include "util.hpp"

namespace {

using hydrix::Units;
using print::Kind;
using namespace printtest;

struct Csv {
  std::vector<std::string> head;
  std::vector<std::vector<std::string>> rows;
  // Index of the column whose name (before its unit) is name.
  std::size_t col(const std::string& name) const {
    for (std::size_t i = 0; i < head.size(); ++i)
      if (head[i] == name || head[i].rfind(name + " (", 0) == 0) return i;
    ADD_FAILURE() << "no column " << name;
    return 0;
  }
};

Csv csv_of(Kind k, Units u) {
  const print::Table t = print::make_table(k, u);
  const auto lines = lines_of(captured([&](std::FILE* f) { print::write_csv(f, t); }));
  Csv c;
  c.head = split(lines.at(0));
  for (std::size_t i = 1; i < lines.size(); ++i) c.rows.push_back(split(lines[i]));
  return c;
}

hydrix::Settings settings(Units u) {
  hydrix::Settings s;
  s.in = s.out = u;
  return s;
}

const char* name(Units u) { return u == Units::si ? "SI" : "English"; }

// A printed cell against the library's value: both missing, or equal.
void expect_cell(const std::string& cell, float want, const std::string& where) {
  if (std::isnan(want)) {
    EXPECT_EQ(cell, "") << where;
  } else {
    EXPECT_EQ(num(cell), want) << where << " printed " << cell;
  }
}

float of(const hydrix::Result& r, float hydrix::Properties::*m) { return r.ok() ? r.props.*m : NAN; }

// Every CSV row is the library's answer for the state its given values name;
// the critical row is checked on its own below.
TEST(SteamTables, EveryRowIsTheLibrarysAnswer) {
  for (Units u : {Units::english, Units::si}) {
    const auto st = settings(u);
    for (Kind k : {Kind::sat_temperature, Kind::sat_pressure}) {
      const Csv c = csv_of(k, u);
      const char given = k == Kind::sat_temperature ? 'T' : 'P';
      const char other = given == 'T' ? 'P' : 'T';
      int answered = 0;
      for (const auto& row : c.rows) {
        if (row.back() == "Critical point") continue;
        const std::string where = std::string(name(u)) + " " + given + "=" + row[0];
        const float x = num(row[0]);
        const auto f = hydrix::state({given, x}, {'C', 1}, st), g = hydrix::state({given, x}, {'C', 2}, st);
        answered += f.ok();
        expect_cell(row[c.col(std::string(1, other))], of(f, other == 'P' ? &hydrix::Properties::P : &hydrix::Properties::T), where);
        for (auto [n, m] : {std::pair{"v", &hydrix::Properties::V}, {"h", &hydrix::Properties::H}, {"s", &hydrix::Properties::S}}) {
          expect_cell(row[c.col(std::string(n) + "f")], of(f, m), where);
          expect_cell(row[c.col(std::string(n) + "g")], of(g, m), where);
          expect_cell(row[c.col(std::string(n) + "fg")], of(g, m) - of(f, m), where);
        }
      }
      EXPECT_GT(answered, 100) << name(u);
    }
    for (Kind k : {Kind::superheated, Kind::compressed}) {
      const Csv c = csv_of(k, u);
      const bool vapour = k == Kind::superheated;
      for (const auto& row : c.rows) {
        const float P = num(row[c.col("P")]), T = num(row[c.col("T")]);
        const std::string where = std::string(name(u)) + " P=" + row[0] + " T=" + row[c.col("T")];
        const bool sat = !row.back().empty();
        const auto r = sat ? hydrix::state({'P', P}, {'C', vapour ? 2.0f : 1.0f}, st) : hydrix::state({'P', P}, {'T', T}, st);
        if (sat) {
          EXPECT_EQ(row.back(), vapour ? "Sat. vapour" : "Sat. liquid");
          EXPECT_EQ(T, r.props.T) << where;
          EXPECT_EQ(num(row[c.col("Tsat")]), r.props.T) << where;
        }
        expect_cell(row[c.col("v")], of(r, &hydrix::Properties::V), where);
        expect_cell(row[c.col("h")], of(r, &hydrix::Properties::H), where);
        expect_cell(row[c.col("s")], of(r, &hydrix::Properties::S), where);
        if (vapour) expect_cell(row[c.col("T - Tsat")], T - num(row[c.col("Tsat")]), where);
        // Superheat rows lie above the saturation temperature, compressed ones below.
        const float tsat = num(row[c.col("Tsat")]);
        if (!sat && !std::isnan(tsat)) {
          EXPECT_TRUE(vapour ? T > tsat : T < tsat) << where;
        }
      }
    }
  }
}

// The last saturation row is the top of the library's saturation line: just
// above its pressure the library answers no saturated state.
TEST(SteamTables, CriticalRowIsTheTopOfTheSaturationLine) {
  const float pc = print::critical_pressure();
  hydrix::Settings eng = settings(Units::english);
  ASSERT_TRUE(hydrix::state({'P', pc}, {'C', 1}, eng).ok());
  EXPECT_FALSE(hydrix::state({'P', std::nextafter(pc, 1e9f)}, {'C', 1}, eng).ok());
  EXPECT_NEAR(pc, 3208.2, 0.1);
  for (Units u : {Units::english, Units::si}) {
    hydrix::Settings st = eng;
    st.out = u;
    const auto f = hydrix::state({'P', pc}, {'C', 1}, st), g = hydrix::state({'P', pc}, {'C', 2}, st);
    for (Kind k : {Kind::sat_temperature, Kind::sat_pressure}) {
      const Csv c = csv_of(k, u);
      const auto& row = c.rows.back();
      EXPECT_EQ(row.back(), "Critical point");
      EXPECT_EQ(num(row[c.col("P")]), f.props.P);
      EXPECT_EQ(num(row[c.col("vf")]), f.props.V);
      EXPECT_EQ(num(row[c.col("hg")]), g.props.H);
      // The two branches meet there.
      EXPECT_NEAR(num(row[c.col("vg")]) / num(row[c.col("vf")]), 1.0, 1e-3);
      EXPECT_LT(std::fabs(num(row[c.col("hfg")])), 0.1f);
    }
  }
}

// Below 0.12 psia (39.65 F) the library has no saturated states: those rows
// print their temperature and dashes, never a made-up value.
TEST(SteamTables, ColdEndBelowTheTablesIsDashes) {
  const print::Table t = print::make_table(Kind::sat_temperature, Units::english);
  const auto& rows = t.blocks.at(0).rows;
  ASSERT_EQ(rows.front().cells[0], 32.0f);
  for (const auto& r : rows) {
    if (!r.label.empty()) continue;  // the critical point, given by its pressure
    const bool refused = !hydrix::state({'T', r.cells[0]}, {'C', 1}).ok();
    if (r.cells[0] < 39.65f) {
      EXPECT_TRUE(refused) << r.cells[0];
    }
    for (std::size_t i = 1; i < r.cells.size(); ++i) EXPECT_EQ(std::isnan(r.cells[i]), refused) << r.cells[0];
  }
  const std::string text = captured([&](std::FILE* f) { print::write_text(f, {t}, 60); });
  EXPECT_NE(text.find("32.00        -         -"), std::string::npos);
  EXPECT_NE(text.find("40.00  0.12163"), std::string::npos);
}

// Decimals of a printed number.
int decimals(const std::string& s) {
  const auto dot = s.find('.');
  return dot == std::string::npos ? 0 : static_cast<int>(s.size() - dot - 1);
}

// The printed pages: fixed columns under a title and units on every page, at
// most the page length, and saturation rows whose differences agree with
// their ends to the printed precision (vfg = vg - vf, hfg, sfg).
TEST(SteamTables, PrintedPagesAreConsistent) {
  for (Units u : {Units::english, Units::si}) {
    for (Kind k : {Kind::sat_temperature, Kind::sat_pressure}) {
      const print::Table t = print::make_table(k, u);
      const std::string text = captured([&](std::FILE* f) { print::write_text(f, {t}, 40); });
      const auto pages = split(text, '\f');
      EXPECT_GT(pages.size(), 3u);
      int rows = 0;
      for (const std::string& p : pages) {
        const auto lines = lines_of(p);
        EXPECT_LE(lines.size(), 40u);
        EXPECT_EQ(lines.at(0).rfind(t.title, 0), 0u) << lines[0];
        EXPECT_NE(lines.at(3).find(u == Units::si ? "kJ/kg-K" : "Btu/lb-R"), std::string::npos);
        for (std::size_t i = 5; i < lines.size(); ++i) {
          std::vector<std::string> w;
          for (const std::string& x : split(lines[i], ' '))
            if (!x.empty()) w.push_back(x);
          if (w.size() == 13) w.erase(w.begin(), w.begin() + 2);  // "Critical point"
          ASSERT_EQ(w.size(), 11u) << lines[i];
          if (w[2] == "-") continue;
          ++rows;
          for (int j : {2, 5, 8}) {
            const double f = std::stod(w[j]), fg = std::stod(w[j + 1]), g = std::stod(w[j + 2]);
            const double tol = 0.5 * (std::pow(10.0, -decimals(w[j])) + std::pow(10.0, -decimals(w[j + 1])) +
                                      std::pow(10.0, -decimals(w[j + 2]))) + 1e-9;
            EXPECT_NEAR(fg, g - f, tol) << lines[i];
          }
        }
      }
      EXPECT_GT(rows, 100);
    }
  }
}

bool rising(float a, float b) { return b > a; }
bool falling(float a, float b) { return b < a; }

// Columns run the way the physics says along each table.
TEST(SteamTables, ColumnsAreMonotonic) {
  for (Units u : {Units::english, Units::si}) {
    for (Kind k : {Kind::sat_temperature, Kind::sat_pressure}) {
      const Csv c = csv_of(k, u);
      const std::map<std::string, bool (*)(float, float)> way = {
          {"T", rising}, {"P", rising}, {"vf", rising}, {"vg", falling}, {"hf", rising},
          {"hfg", falling}, {"sf", rising}, {"sfg", falling}, {"sg", falling}};
      for (const auto& [n, ok] : way) {
        const std::size_t j = c.col(n);
        float last = NAN;
        for (const auto& row : c.rows) {
          const float x = num(row[j]);
          if (std::isnan(x)) continue;
          if (!std::isnan(last)) {
            EXPECT_TRUE(ok(last, x)) << name(u) << " " << n << " " << last << " then " << x;
          }
          last = x;
        }
      }
    }
    for (Kind k : {Kind::superheated, Kind::compressed}) {
      const Csv c = csv_of(k, u);
      const float warm = u == Units::si ? 10.0f : 50.0f;  // above water's density maximum
      std::vector<float> last(c.head.size(), NAN);
      std::string block;
      for (const auto& row : c.rows) {
        if (row[0] != block) std::fill(last.begin(), last.end(), NAN);
        block = row[0];
        for (const std::string n : {"T", "v", "h", "s"}) {
          const std::size_t j = c.col(n);
          const float x = num(row[j]);
          if (n == "v" && num(row[c.col("T")]) < warm) continue;
          if (!std::isnan(last[j]) && !std::isnan(x)) {
            EXPECT_GT(x, last[j]) << name(u) << " P=" << block << " " << n;
          }
          if (!std::isnan(x)) last[j] = x;
        }
      }
    }
  }
}

// The calculator, given each row's state in a request file, prints the same
// numbers as the tables.
TEST(SteamTables, CalculatorGivesTheSameRows) {
  for (Units u : {Units::english, Units::si}) {
    for (Kind k : {Kind::sat_temperature, Kind::superheated}) {
      const Csv c = csv_of(k, u);
      const bool sat = k == Kind::sat_temperature;
      const std::string req = temp_path("requests.csv");
      std::vector<const std::vector<std::string>*> asked;
      {
        std::ofstream f(req);
        f << (sat ? "T,C\n" : "P,T\n");
        for (const auto& row : c.rows) {
          if (!row.back().empty()) continue;  // saturated and critical rows
          asked.push_back(&row);
          if (sat) f << row[0] << ",2\n";
          else f << row[c.col("P")] << "," << row[c.col("T")] << "\n";
        }
      }
      const Ran r = run(std::string(HYDRIX_CALC) + " -f csv --no-header -p V,H,S" +
                        (u == Units::si ? " -u si " : " ") + req);
      std::remove(req.c_str());
      ASSERT_EQ(r.status, 0);
      const auto out = lines_of(r.out);
      ASSERT_EQ(out.size(), asked.size());
      for (std::size_t i = 0; i < out.size(); ++i) {
        const auto calc = split(out[i]);
        const auto& row = *asked[i];
        const std::string where = std::string(name(u)) + " " + row[0] + " " + out[i];
        ASSERT_EQ(calc.size(), 4u) << where;
        int j = 0;
        for (const char* n : {"v", "h", "s"}) {
          const std::string& mine = row[c.col(sat ? std::string(n) + "g" : n)];
          if (mine.empty()) {
            EXPECT_EQ(calc[j], "") << where;
          } else {
            EXPECT_EQ(num(calc[j]), num(mine)) << where;
          }
          ++j;
        }
      }
    }
  }
}

}  // namespace

namespace {

// Blocks cut into panels: every row once, in order, and every panel's first
// line under its column heads names its pressure (continued or not).
TEST(SteamTables, BlocksKeepTheirHeadingsAcrossPanels) {
  const print::Table t = print::make_table(Kind::superheated, Units::english);
  for (int lines : {12, 14, 40, 60}) {
    std::vector<std::string> rows;
    for (const auto& page : print::paginate(t, lines)) {
      EXPECT_LE(page.panels.size(), 2u);
      for (const auto& panel : page.panels) {
        EXPECT_LE(static_cast<int>(panel.size()), lines - 2);
        ASSERT_GT(panel.size(), 4u);  // column names, units, a blank line, then the block
        EXPECT_EQ(panel[3].kind, print::Line::Kind::heading) << lines;
        for (const auto& l : panel)
          if (l.kind == print::Line::Kind::row) rows.push_back(l.cells.at(1) + " " + l.cells.at(3));
      }
    }
    std::vector<std::string> want;
    for (const auto& b : t.blocks)
      for (const auto& r : b.rows)
        want.push_back(print::fixed_text(r.cells[2], print::Quantity::temperature) + " " +
                       print::fixed_text(r.cells[4], print::Quantity::volume));
    EXPECT_EQ(rows, want) << lines;
  }
}

}  // namespace
