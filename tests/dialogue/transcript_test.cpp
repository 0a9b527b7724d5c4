// Whole sessions: a script on standard input, the exact bytes on standard
// output and standard error, and the exit status, stored as readable files.
//
// A transcript file has sections introduced by "== stdin", "== stdout",
// "== stderr" and "== status"; lines before the first section are comments.
// An optional "== tables" section runs the program where the build wrote the
// table files; otherwise it runs in an empty directory. Output bytes are
// escaped: \e ESC, \0 NUL, \r CR, \n LF (followed by a line break in the
// file), \\ backslash, \xHH any other byte outside printable ASCII. In the
// stdin section every line of the file is one typed line; \e, \t, \\ and
// \xHH may be used there too.
//
// HYDRIX_UPDATE=1 rewrites the expected sections from what the program does.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
  std::ifstream is(p, std::ios::binary);
  std::stringstream ss;
  ss << is.rdbuf();
  return ss.str();
}

std::string escape(const std::string& bytes) {
  std::string out;
  for (const unsigned char c : bytes) {
    switch (c) {
      case 0x1B: out += "\\e"; break;
      case 0x00: out += "\\0"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n\n"; break;
      case '\\': out += "\\\\"; break;
      default:
        if (c >= 0x20 && c < 0x7F) {
          out += static_cast<char>(c);
        } else {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\x%02X", c);
          out += hex;
        }
    }
  }
  return out;
}

// Undoes escape(); real line breaks are layout only, unless keep_lines.
std::string unescape(const std::string& text, bool keep_lines) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      if (keep_lines) out += '\n';
      continue;
    }
    if (c != '\\' || i + 1 >= text.size()) {
      out += c;
      continue;
    }
    const char e = text[++i];
    switch (e) {
      case 'e': out += '\x1b'; break;
      case '0': out += '\0'; break;
      case 'r': out += '\r'; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case '\\': out += '\\'; break;
      case 'x':
        out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
        i += 2;
        break;
      default: out += '\\'; out += e;
    }
  }
  return out;
}

struct Transcript {
  std::string comment;
  std::map<std::string, std::string> sections;
};

Transcript parse(const std::string& text) {
  Transcript t;
  std::string current;
  std::istringstream is(text);
  for (std::string line; std::getline(is, line);) {
    if (line.rfind("== ", 0) == 0) {
      current = line.substr(3);
      t.sections[current];
      continue;
    }
    if (current.empty()) t.comment += line + "\n";
    else t.sections[current] += line + "\n";
  }
  return t;
}

struct Outcome {
  std::string out, err;
  int status = -1;
};

Outcome run(const std::string& input, bool tables) {
  const fs::path scratch = fs::temp_directory_path() / ("hydrix_tr_" + std::to_string(getpid()));
  fs::create_directories(scratch);
  const fs::path in = scratch / "stdin", out = scratch / "stdout", err = scratch / "stderr";
  std::ofstream(in, std::ios::binary) << input;
  const std::string dir = tables ? BUILD_DIR : scratch.string();
  const std::string cmd = "cd '" + dir + "' && '" HYDRIX_BIN "' <'" + in.string() + "' >'" + out.string() +
                          "' 2>'" + err.string() + "'";
  const int rc = std::system(cmd.c_str());
  Outcome r;
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  r.out = slurp(out);
  r.err = slurp(err);
  fs::remove_all(scratch);
  return r;
}

class TranscriptTest : public testing::TestWithParam<std::string> {};

TEST_P(TranscriptTest, Matches) {
  const fs::path file = fs::path(TRANSCRIPT_DIR) / (GetParam() + ".txt");
  Transcript t = parse(slurp(file));
  const std::string input = unescape(t.sections["stdin"], true);
  const Outcome r = run(input, t.sections.count("tables") != 0);
  const char* update = std::getenv("HYDRIX_UPDATE");
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream os(file, std::ios::binary);
    os << t.comment;
    if (t.sections.count("tables") != 0) os << "== tables\n";
    os << "== stdin\n" << t.sections["stdin"];
    os << "== stdout\n" << escape(r.out) << "\n";
    os << "== stderr\n" << escape(r.err) << "\n";
    os << "== status\n" << r.status << "\n";
    GTEST_SKIP() << "rewritten";
  }
  EXPECT_EQ(escape(r.out), escape(unescape(t.sections["stdout"], false))) << "standard output";
  EXPECT_EQ(escape(r.err), escape(unescape(t.sections["stderr"], false))) << "standard error";
  EXPECT_EQ(r.status, std::stoi(t.sections["status"]));
}

std::vector<std::string> transcripts() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(TRANSCRIPT_DIR))
    if (e.path().extension() == ".txt") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

INSTANTIATE_TEST_SUITE_P(Sessions, TranscriptTest, testing::ValuesIn(transcripts()),
                         [](const auto& info) {
                           std::string n = info.param;
                           std::replace(n.begin(), n.end(), '-', '_');
                           return n;
                         });

}  // namespace
