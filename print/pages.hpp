// The tables laid out: CSV files, and pages of fixed columns with headings
// and units, shared by the plain-text pages and the typeset book.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "print/steamtab.hpp"

namespace print {

// CSV: a header that names each column with its unit, then one line per row;
// a refused state leaves its cells empty. The last column is the row's note.
void write_csv(std::FILE* f, const Table& t);

// One line of a page.
struct Line {
  enum class Kind { title, heading, names, units, row, blank };
  Kind kind = Kind::blank;
  std::string text;                // title and heading lines
  std::vector<std::string> cells;  // names, units and rows: one per shown column
};
using Page = std::vector<Line>;

// The columns a page shows (those not in the block headings), with a label
// column first when any row has a label; each column's text width.
struct PageColumns {
  std::vector<int> shown;  // indices into Table::columns
  bool label = false;
  std::vector<int> widths;  // label first when present
};
PageColumns page_columns(const Table& t);

// The table cut into pages of at most `lines` lines (at least 12), each with
// the title, the column names and units; a block that does not fit starts a
// new page, and one longer than a page goes on with its heading repeated.
std::vector<Page> paginate(const Table& t, int lines);

// Plain text: fixed columns, pages separated by form feeds.
void write_text(std::FILE* f, const std::vector<Table>& tables, int lines);

// "Dash" for a refused value on the printed pages.
inline constexpr const char* REFUSED = "-";

}  // namespace print
