// The program at a real terminal (a pseudo-terminal): commands typed at a
// pause, a keyboard break while one runs, and a terminal that hangs up.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

// A scratch folder holding a copy of the steam tables.
struct Scratch {
  fs::path dir;
  Scratch() {
    dir = fs::temp_directory_path() / ("hydrix_term_" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::copy_file(fs::path(BUILD_DIR) / "STEAM.BIN", dir / "STEAM.BIN", fs::copy_options::overwrite_existing);
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string read(const char* name) const {
    std::ifstream is(dir / name, std::ios::binary);
    std::stringstream ss;
    ss << is.rdbuf();
    return ss.str();
  }
};

// hydrix on a pseudo-terminal; standard output to a file when out is given.
struct Session {
  pid_t pid = -1;
  int master = -1;
  std::string seen;

  Session(const fs::path& dir, const char* out = nullptr, bool ignore_hangup = false) {
    pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0) {
      if (chdir(dir.c_str()) != 0) _exit(126);
      if (out != nullptr) {
        const int fd = open(out, O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || dup2(fd, 1) < 0) _exit(126);
      }
      if (ignore_hangup) signal(SIGHUP, SIG_IGN);
      execl(HYDRIX_BIN, HYDRIX_BIN, static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~Session() {
    if (master >= 0) close(master);
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  void type(const std::string& s) const { ASSERT_EQ(write(master, s.data(), s.size()), ssize_t(s.size())); }
  // Reads the terminal until text has appeared; false after 20 s without it.
  bool wait_for(const std::string& text) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (seen.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > until) return false;
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buf[4096];
      const ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) return false;
      seen.append(buf, std::size_t(n));
    }
    return true;
  }
  // The exit status once the program has ended; -1 if it has not within 20 s.
  int status() {
    for (int i = 0; i < 2000; ++i) {
      int st = 0;
      if (waitpid(pid, &st, WNOHANG) == pid) {
        pid = -1;
        char buf[4096];
        pollfd p{master, POLLIN, 0};
        for (ssize_t n; master >= 0 && poll(&p, 1, 0) > 0 && (n = read(master, buf, sizeof buf)) > 0;)
          seen.append(buf, std::size_t(n));
        return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
      }
      pollfd p{master, POLLIN, 0};
      char buf[4096];
      if (master >= 0 && poll(&p, 1, 10) > 0) {
        const ssize_t n = read(master, buf, sizeof buf);
        if (n > 0) seen.append(buf, std::size_t(n));
      } else if (master < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    return -1;
  }
  // Up to the pause after the first request: units -1 turns on diagnostics.
  bool to_pause() {
    if (!wait_for("<press Enter>")) return false;
    type("\n");
    if (!wait_for("Enter new value: ")) return false;
    type("-1\n");
    if (!wait_for("Enter a valid")) return false;
    type("P 100\n");
    if (!wait_for("Enter another")) return false;
    type("t 400\n");
    return wait_for("Execution suspended : 0004");
  }
};

bool wait_file(const fs::path& p) {
  for (int i = 0; i < 2000 && !fs::exists(p); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return fs::exists(p);
}

// A command runs with default signal dispositions: yes ends quietly when head
// has closed the pipe, instead of reporting a broken pipe.
TEST(TerminalPause, CommandRunsWithDefaultSignals) {
  Scratch s;
  Session t(s.dir);
  if (t.pid < 0) GTEST_SKIP() << "no pseudo-terminal here";
  ASSERT_TRUE(t.to_pause()) << t.seen;
  t.type("yes 2>yes.err | head -1 >head.out; touch done\n");
  ASSERT_TRUE(wait_file(s.dir / "done"));
  EXPECT_EQ(s.read("head.out"), "y\n");
  EXPECT_EQ(s.read("yes.err"), "");
  t.type("\n");
  ASSERT_TRUE(t.wait_for("Cp=")) << "the request goes on after the pause";
}

// A keyboard break during a command ends the command, then the run (254).
TEST(TerminalPause, BreakDuringACommandEndsTheRun) {
  Scratch s;
  Session t(s.dir);
  if (t.pid < 0) GTEST_SKIP() << "no pseudo-terminal here";
  ASSERT_TRUE(t.to_pause()) << t.seen;
  t.type("touch started; sleep 30\n");
  ASSERT_TRUE(wait_file(s.dir / "started"));
  t.type("\x03");
  EXPECT_EQ(t.status(), 254);
  EXPECT_NE(t.seen.find("Execution terminated because of CTRL-BREAK"), std::string::npos) << t.seen;
}

// A hang-up under nohup (SIGHUP ignored, output to a file) ends the run
// instead of cycling through the title box for ever.
TEST(TerminalHangUp, EndsTheRun) {
  Scratch s;
  const fs::path out = s.dir / "out.txt";
  Session t(s.dir, out.c_str(), true);
  if (t.pid < 0) GTEST_SKIP() << "no pseudo-terminal here";
  for (int i = 0; i < 2000 && s.read("out.txt").find("<press Enter>") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  close(t.master);
  t.master = -1;
  EXPECT_EQ(t.status(), 0);
  EXPECT_LT(fs::file_size(out), 100000u);
}

}  // namespace
