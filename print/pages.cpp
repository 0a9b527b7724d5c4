/*
 * Turns finished tables into CSV or paged plain text. CSV goes from table to stream row by row, in
 * the shortest text that keeps the float. For pages, page_columns measures the table, paginate
 * cuts it into panels of cell texts, and write_text pads the cells and sets the panels side by
 * side. paginate and write_text both measure the same table, so a change to the order of cells has
 * to reach row_line, page_columns and paginate together.
 */
#include "print/pages.hpp"

#include <algorithm>
#include <cmath>

namespace print {

namespace {

// A field holding a comma or a quote is wrapped in quotes and its inner quotes are doubled, so a"b
// becomes "a""b"; other text passes unchanged.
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

// Cells come out in the order of pc.widths, the label first when there is one. NaN has to be
// caught here, since fixed_text would give an empty string instead of the dash.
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
      // Each value brings its own comma, so the note follows without a separator and a NaN leaves
      // an empty cell.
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
  // Two blanks on the left part a number from the column before it; the label column gets none of
  // its own.
  for (int x : w) pc.widths.push_back(x + 2);
  return pc;
}

int PageColumns::width() const {
  int w = 0;
  for (int x : widths) w += x;
  return w;
}

int panels_of(const Table& t) {
  for (const Block& b : t.blocks)
    if (!b.heading.empty()) return 2;
  return 1;
}

std::vector<Page> paginate(const Table& t, int lines) {
  lines = std::max(lines, 12);
  const int per_page = panels_of(t);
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
  // Lines of a panel below the page title and its blank line.
  const int room = lines - 2;
  std::vector<Page> pages;
  // Adding a panel can move the vectors' storage, so older pointers die and p must be set again
  // from each call.
  auto open_panel = [&]() -> std::vector<Line>& {
    if (pages.empty() || static_cast<int>(pages.back().panels.size()) == per_page)
      pages.push_back({units_title(t), {}});
    pages.back().panels.push_back({names, units, {}});
    return pages.back().panels.back();
  };
  std::vector<Line>* p = &open_panel();
  for (const Block& b : t.blocks) {
    const bool headed = !b.heading.empty();
    const int need = static_cast<int>(b.rows.size()) + (headed ? 2 : 0);
    // A block goes to a fresh panel when it would be split but fits in one,
    // or when no more than its heading and a few rows would stay behind.
    const int left = room - static_cast<int>(p->size());
    // With 60 lines room is 58, and 55 remain under the three header lines. A headed block of 30
    // rows needs 32, so with 40 lines used (18 left) it moves. The size test keeps a panel that is
    // still fresh from being left empty.
    if (need > left && p->size() > 3 && (need <= room - 3 || left < 6)) p = &open_panel();
    bool first = true;
    for (const Row& r : b.rows) {
      // The test above has already moved a new block off a full panel, so this branch meets only a
      // block's later rows and "(continued)" holds.
      if (static_cast<int>(p->size()) >= room) {
        p = &open_panel();
        if (headed) p->push_back({Line::Kind::heading, b.heading + " (continued)", {}});
      } else if (first && headed) {
        if (p->size() > 3) p->push_back({});
        p->push_back({Line::Kind::heading, b.heading, {}});
      }
      first = false;
      p->push_back(row_line(t, pc, r));
    }
  }
  return pages;
}

namespace {

// A line of one panel as fixed columns, exactly w characters wide.
std::string panel_text(const Line& l, const PageColumns& pc) {
  std::string s;
  if (l.kind == Line::Kind::heading) s = l.text;
  for (std::size_t i = 0; i < l.cells.size(); ++i) {
    const int w = pc.widths[i];
    const std::string& c = l.cells[i];
    const int pad = std::max(0, w - static_cast<int>(c.size()));
    // The label column reads left to right; numbers align right.
    if (pc.label && i == 0) s += c + std::string(pad, ' ');
    else s += std::string(pad, ' ') + c;
  }
  // Headings and blank lines have no cells; filling them out keeps the next panel in its place.
  if (static_cast<int>(s.size()) < pc.width()) s += std::string(pc.width() - s.size(), ' ');
  return s;
}

}  // namespace

void write_text(std::FILE* f, const std::vector<Table>& tables, int lines) {
  constexpr int GAP = 6;  // blanks between panels
  int number = 0;
  bool first_page = true;
  for (const Table& t : tables) {
    const PageColumns pc = page_columns(t);
    const int panels = panels_of(t);
    const int total = panels * pc.width() + (panels - 1) * GAP;
    for (const Page& p : paginate(t, lines)) {
      // Form feeds go between pages, across tables as well, so none starts or ends the output. The
      // page numbers run on in the same way.
      if (!first_page) std::fputs("\f", f);
      first_page = false;
      ++number;
      const std::string right = "Page " + std::to_string(number);
      std::string s = p.title;
      // The page number ends at the right edge of a full set of panels, or two blanks after a
      // title too long for that.
      s += std::string(std::max(2, total - static_cast<int>(s.size() + right.size())), ' ') + right + "\n\n";
      std::size_t height = 0;
      for (const auto& panel : p.panels) height = std::max(height, panel.size());
      for (std::size_t i = 0; i < height; ++i) {
        std::string l;
        for (std::size_t k = 0; k < p.panels.size(); ++k) {
          if (k > 0) l += std::string(GAP, ' ');
          l += i < p.panels[k].size() ? panel_text(p.panels[k][i], pc) : std::string(pc.width(), ' ');
        }
        while (!l.empty() && l.back() == ' ') l.pop_back();
        s += l + "\n";
      }
      std::fputs(s.c_str(), f);
    }
  }
}

}  // namespace print
