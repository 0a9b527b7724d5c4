#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "dialogue/hydrix.hpp"

namespace {

std::string drain(int fd) {
  std::string s;
  char buf[4096];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) s.append(buf, static_cast<std::size_t>(n));
  return s;
}

// A keyboard break while the program waits for typing ends the run with
// status 254, the break text on standard error and the open line closed.
TEST(KeyboardBreak, EndsWithStatus254) {
  int in[2], out[2], err[2];
  ASSERT_EQ(pipe(in), 0);
  ASSERT_EQ(pipe(out), 0);
  ASSERT_EQ(pipe(err), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    close(in[1]);
    close(out[0]);
    close(err[0]);
    execl(HYDRIX_BIN, HYDRIX_BIN, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  // Wait until the notes screen asks for Enter: the program is then reading.
  std::string shown;
  char buf[4096];
  while (shown.find("<press Enter>") == std::string::npos) {
    const ssize_t n = read(out[0], buf, sizeof buf);
    ASSERT_GT(n, 0) << "the program ended before its first pause";
    shown.append(buf, static_cast<std::size_t>(n));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  kill(pid, SIGINT);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  shown += drain(out[0]);
  const std::string errors = drain(err[0]);
  close(in[1]);
  close(out[0]);
  close(err[0]);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 254);
  EXPECT_EQ(errors, "\r\nExecution terminated because of CTRL-BREAK\r\n");
  EXPECT_EQ(shown.substr(shown.size() - 15), "<press Enter>\r\n");
}

}  // namespace
