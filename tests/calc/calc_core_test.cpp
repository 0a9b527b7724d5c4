/*
 * Checks the calculator's building blocks without starting the program: numbers read and written,
 * header names, property lists, field splitting, line reading and output rows. Most tests walk a
 * table of inputs and expected results. The line reader and the writer work on a C stream, so
 * their tests go through temporary files. Text is compared byte for byte, since these pieces
 * settle what a batch file may contain and what its answer looks like.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "calc/calc.hpp"

namespace {

TEST(CalcNumbers, WhatReadsAsANumber) {
  struct Case {
    const char* text;
    bool ok;
    float value;
  };
  // The whole text must be one decimal number, with blanks allowed only around it. "1e" lacks its
  // exponent digits, "1e99" is beyond a float, and inf, nan and hexadecimal are refused although
  // strtof would take them.
  const Case cases[] = {
      {"100", true, 100.0f},  {" 14.696 ", true, 14.696f}, {"+5", true, 5.0f},   {"-40", true, -40.0f},
      {".5", true, 0.5f},     {"5.", true, 5.0f},          {"1e3", true, 1000.0f}, {"2.5E-2", true, 0.025f},
      {"", false, 0},         {"abc", false, 0},           {"1e", false, 0},     {"1,5", false, 0},
      {"inf", false, 0},      {"nan", false, 0},           {"0x10", false, 0},   {"1e99", false, 0},
      {"--1", false, 0},      {".", false, 0},             {"1 2", false, 0},    {"12a", false, 0},
  };
  for (const Case& c : cases) {
    const auto x = calc::parse_number(c.text);
    EXPECT_EQ(x.has_value(), c.ok) << '"' << c.text << '"';
    if (x && c.ok) {
      EXPECT_EQ(*x, c.value) << c.text;
    }
  }
}

TEST(CalcNumbers, ShortestDigitsReadBack) {
  for (const float x : {400.0f, 399.99997f, 0.1f, 1.0e-7f, 1227.3274f, 3.4e38f, -0.0f}) {
    std::array<char, 32> b{};
    // Copied into a string because strtof needs a terminated text.
    const std::string s(calc::shortest(x, b));
    EXPECT_EQ(std::strtof(s.c_str(), nullptr), x) << s;
  }
  // Rounding may carry into a new digit: 99.99999 at two decimals becomes 100.00, not 99.99.
  EXPECT_EQ(calc::fixed(99.99999f, 2), "100.00");
  EXPECT_EQ(calc::fixed(0.0124f, 3), "0.012");
}

TEST(CalcRequests, HeaderNames) {
  struct Case {
    const char* name;
    char letter;  // 0: not a property
    const char* unit;
  };
  // A unit may stand in round or square brackets, or after '_' or '/'. Only the first '/'
  // separates, so "S/kJ/kg-K" gives kJ/kg-K. A bracket left open makes the whole name invalid.
  const Case cases[] = {
      {"P", 'P', ""},          {"t", 'T', ""},          {" v ", 'V', ""},         {"P (psia)", 'P', "psia"},
      {"T [C]", 'T', "C"},     {"h_kJ/kg", 'H', "kJ/kg"}, {"S/kJ/kg-K", 'S', "kJ/kg-K"}, {"M", 'M', ""},
      {"Pressure", 0, ""},     {"X", 0, ""},            {"", 0, ""},              {"P (psia", 0, ""},
      {"Cp", 0, ""},
  };
  for (const Case& c : cases) {
    std::string_view unit;
    const auto l = calc::request_letter(c.name, &unit);
    EXPECT_EQ(l.value_or(0), c.letter) << c.name;
    if (l) {
      EXPECT_EQ(unit, c.unit) << c.name;
    }
  }
  EXPECT_EQ(calc::prop_list("P,T,cp, Cv k").value(), (std::vector<int>{calc::P, calc::T, calc::CP, calc::CV, calc::K}));
  EXPECT_FALSE(calc::prop_list("P,Q"));
  // A list of separators alone names nothing and is refused, not taken as an empty list.
  EXPECT_FALSE(calc::prop_list(","));
}

TEST(CalcRequests, Fields) {
  std::vector<std::string_view> f;
  calc::split(" 100 , 400 ", ',', f);
  EXPECT_EQ(f, (std::vector<std::string_view>{"100", "400"}));
  // A separator inside quotes belongs to the field, and the quotes themselves are dropped.
  calc::split("\"1,5\",2", ',', f);
  EXPECT_EQ(f, (std::vector<std::string_view>{"1,5", "2"}));
  calc::split("100,", ',', f);
  EXPECT_EQ(f, (std::vector<std::string_view>{"100", ""}));
  calc::split("", ',', f);
  EXPECT_EQ(f, (std::vector<std::string_view>{""}));
  // With a blank as separator, runs of blanks and tabs count as one and make no empty fields; with
  // a comma, "100," keeps its empty last field.
  calc::split("  100 \t 400  ", ' ', f);
  EXPECT_EQ(f, (std::vector<std::string_view>{"100", "400"}));
  // A quote that is never closed doesn't swallow the comma after it.
  calc::split("\"unclosed,2", ',', f);
  EXPECT_EQ(f.size(), 2u);
}

std::vector<std::string> lines_of(const std::string& content) {
  std::FILE* f = std::tmpfile();
  std::fwrite(content.data(), 1, content.size(), f);
  std::rewind(f);
  calc::LineReader rd(f);
  std::vector<std::string> v;
  // The reader hands out views, so each line is copied before the next one is read.
  for (std::string_view l; rd.next(l);) v.emplace_back(l);
  std::fclose(f);
  return v;
}

TEST(CalcRequests, LinesOfAnyEndAndLength) {
  EXPECT_EQ(lines_of("\xEF\xBB\xBFP,T\r\n1,2\r\n\r\n3,4"), (std::vector<std::string>{"P,T", "1,2", "", "3,4"}));
  EXPECT_EQ(lines_of("a\nb\n"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(lines_of(""), std::vector<std::string>{});
  // The byte-order mark is dropped at the start of the file only; further on it is part of the
  // line.
  EXPECT_EQ(lines_of("x\n\xEF\xBB\xBFy\n"), (std::vector<std::string>{"x", "\xEF\xBB\xBFy"}));
  const std::string longline(300000, 'x');
  EXPECT_EQ(lines_of("a\n" + longline + "\nb"), (std::vector<std::string>{"a", longline, "b"}));
  // A line beyond the limit is cut; the next line is read whole.
  const std::string huge(calc::LineReader::MAXLINE * 3 + 7, 'y');
  // The cut falls inside the first line, so its remaining bytes and its CR LF must be skipped
  // before "1,2" is read. The last line is cut as well, though no line end follows it.
  const auto v = lines_of(huge + "\r\n1,2\n" + huge);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0], huge.substr(0, calc::LineReader::MAXLINE));
  EXPECT_EQ(v[1], "1,2");
  EXPECT_EQ(v[2].size(), calc::LineReader::MAXLINE);
}

TEST(CalcOutput, NotAvailableIsEmptyNullOrNa) {
  // Cp is never set here, so it must come out as not available.
  hydrix::Result r;
  r.status = hydrix::Status::ok;
  r.props.P = 100.0f;
  r.props.C = 1;
  const auto written = [&](calc::Format fmt) {
    std::FILE* f = std::tmpfile();
    calc::Writer w(f, {.format = fmt, .props = {calc::P, calc::C, calc::CP}});
    w.header();
    w.row(r);
    // The stream was last written to, and C requires a repositioning before it may be read.
    std::rewind(f);
    std::string s(4096, '\0');
    s.resize(std::fread(s.data(), 1, s.size(), f));
    std::fclose(f);
    return s;
  };
  EXPECT_EQ(written(calc::Format::csv), "P (psia),C,Cp (Btu/lb-R),status\n100,1,,ok\n");
  EXPECT_EQ(written(calc::Format::json), "{\"P\":100,\"C\":1,\"Cp\":null,\"status\":\"ok\"}\n");
  EXPECT_NE(written(calc::Format::text).find("n/a  ok"), std::string::npos);
}

}  // namespace
