// The result blocks of a dialogue session's output, read back as a user reads
// them: P and T from the result line, the Cp field from the line below.
#pragma once

#include <sstream>
#include <string>
#include <vector>

struct ResultBlock {
  double P = 0, T = 0;
  std::string cp;  // the Cp field as written (8 characters)
};

inline std::vector<ResultBlock> result_blocks(const std::string& out) {
  // Attribute sequences and NUL padding take no part in what is read.
  std::string plain;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\x1b') {
      while (i < out.size() && out[i] != 'm') ++i;
    } else if (out[i] != '\0') {
      plain += out[i];
    }
  }
  std::vector<ResultBlock> v;
  const std::string head = "Fract. Code\r\n";
  for (std::size_t at = plain.find(head); at != std::string::npos; at = plain.find(head, at + 1)) {
    ResultBlock b;
    std::istringstream line(plain.substr(at + head.size(), 80));
    line >> b.P >> b.T;
    const std::size_t cp = plain.find("Cp= ", at);
    if (cp != std::string::npos) b.cp = plain.substr(cp + 4, 8);
    v.push_back(b);
  }
  return v;
}
