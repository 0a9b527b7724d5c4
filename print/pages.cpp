#include "print/pages.hpp"

#include <algorithm>
#include <cmath>

namespace print {

namespace {

std::string csv_field(const std::string& s) {
  if (s.find_first_of(",\"") == std::string::npos) return s;
  std::string q = "\"";
  for (char c : s) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + '"';
}

std::string units_title(const Table& t) {
  return t.title + (t.units == hydrix::Units::si ? " (SI units)" : " (English units)");
}

Line row_line(const Table& t, const PageColumns& pc, const Row& r) {
  Line l{Line::Kind::row, "", {}};
  if (pc.label) l.cells.push_back(r.label);
  for (int c : pc.shown) {
    const float x = r.cells[c];
    l.cells.push_back(std::isnan(x) ? REFUSED : fixed_text(x, t.columns[c].q));
  }
  return l;
}

}  // namespace

void write_csv(std::FILE* f, const Table& t) {
  std::string line;
  for (const Column& c : t.columns) line += csv_field(c.name + " (" + std::string(unit(c.q, t.units)) + ")") + ",";
  line += "note\n";
  std::fputs(line.c_str(), f);
  for (const Block& b : t.blocks)
    for (const Row& r : b.rows) {
      line.clear();
      for (float x : r.cells) line += shortest_text(x) + ",";
      line += csv_field(r.label) + "\n";
      std::fputs(line.c_str(), f);
    }
}

PageColumns page_columns(const Table& t) {
  PageColumns pc;
  for (std::size_t c = 0; c < t.columns.size(); ++c)
    if (!t.columns[c].in_heading) pc.shown.push_back(static_cast<int>(c));
  int label = 0;
  std::vector<int> w;
  for (int c : pc.shown)
    w.push_back(static_cast<int>(std::max(t.columns[c].name.size(), unit(t.columns[c].q, t.units).size())));
  for (const Block& b : t.blocks)
    for (const Row& r : b.rows) {
      label = std::max(label, static_cast<int>(r.label.size()));
      for (std::size_t i = 0; i < pc.shown.size(); ++i)
        w[i] = std::max(w[i], static_cast<int>(fixed_text(r.cells[pc.shown[i]], t.columns[pc.shown[i]].q).size()));
    }
  pc.label = label > 0;
  if (pc.label) pc.widths.push_back(label);
  for (int x : w) pc.widths.push_back(x + 2);
  return pc;
}

std::vector<Page> paginate(const Table& t, int lines) {
  lines = std::max(lines, 12);
  const PageColumns pc = page_columns(t);
  Line names{Line::Kind::names, "", {}}, units{Line::Kind::units, "", {}};
  if (pc.label) {
    names.cells.push_back("");
    units.cells.push_back("");
  }
  for (int c : pc.shown) {
    names.cells.push_back(t.columns[c].name);
    units.cells.push_back(std::string(unit(t.columns[c].q, t.units)));
  }
  std::vector<Page> pages;
  auto open_page = [&] {
    pages.push_back({{Line::Kind::title, units_title(t), {}}, {}, names, units, {}});
  };
  open_page();
  for (const Block& b : t.blocks) {
    const bool headed = !b.heading.empty();
    const int need = static_cast<int>(b.rows.size()) + (headed ? 2 : 0);
    Page* p = &pages.back();
    const int room = lines - static_cast<int>(p->size());
    // A block goes on a fresh page when it would be split but fits on one.
    if (need > room && need <= lines - 5 && p->size() > 5) {
      open_page();
      p = &pages.back();
    }
    bool first = true;
    for (const Row& r : b.rows) {
      if (static_cast<int>(p->size()) >= lines) {
        open_page();
        p = &pages.back();
        if (headed) p->push_back({Line::Kind::heading, b.heading + " (continued)", {}});
      } else if (first && headed) {
        if (p->size() > 5) p->push_back({});
        p->push_back({Line::Kind::heading, b.heading, {}});
      }
      first = false;
      p->push_back(row_line(t, pc, r));
    }
  }
  return pages;
}

void write_text(std::FILE* f, const std::vector<Table>& tables, int lines) {
  int number = 0;
  bool first_page = true;
  for (const Table& t : tables) {
    const PageColumns pc = page_columns(t);
    int total = 0;
    for (int w : pc.widths) total += w;
    for (const Page& p : paginate(t, lines)) {
      if (!first_page) std::fputs("\f", f);
      first_page = false;
      ++number;
      for (const Line& l : p) {
        std::string s;
        switch (l.kind) {
          case Line::Kind::title: {
            const std::string right = "Page " + std::to_string(number);
            s = l.text;
            const int gap = std::max(2, total - static_cast<int>(s.size() + right.size()));
            s += std::string(gap, ' ') + right;
            break;
          }
          case Line::Kind::heading: s = l.text; break;
          case Line::Kind::blank: break;
          default:
            for (std::size_t i = 0; i < l.cells.size(); ++i) {
              const int w = pc.widths[i];
              const std::string& c = l.cells[i];
              const int pad = std::max(0, w - static_cast<int>(c.size()));
              // The label column reads left to right; numbers align right.
              if (pc.label && i == 0) s += c + std::string(pad, ' ');
              else s += std::string(pad, ' ') + c;
            }
            while (!s.empty() && s.back() == ' ') s.pop_back();
        }
        s += '\n';
        std::fputs(s.c_str(), f);
      }
    }
  }
}

}  // namespace print
