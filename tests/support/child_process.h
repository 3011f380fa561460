// Test support: a built program as a real process of its own (fork and
// exec), many of them at once, each with its working directory, its
// standard streams on files, its own file size limit; and what a test
// watches a running one by, without sleeping: how far it has read a file.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

namespace orvel::testing {

struct ChildSetup {
  std::vector<std::string> args;         // the program first, by its path
  std::filesystem::path cwd;             // the working directory
  std::string input = "/dev/null";       // standard input, relative to cwd
  std::string output = "/dev/null";      // standard output, made or emptied
  std::string errors = "/dev/null";      // standard error, made or emptied
  std::vector<std::string> environment;  // NAME=VALUE, besides this process's own
  rlim_t file_size_limit = RLIM_INFINITY;
  bool file_size_signal_ignored = false;  // SIGXFSZ as the program finds it
};

// Starts the program; its process id.
inline pid_t StartChild(const ChildSetup& setup) {
  // Everything is made before the fork; the child only makes system calls.
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  env.insert(env.end(), setup.environment.begin(), setup.environment.end());
  std::vector<std::string> args = setup.args;
  std::vector<char*> argv, envp;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string cwd = setup.cwd.string();
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = setup.file_size_limit;

  const pid_t pid = fork();
  if (pid != 0) return pid;
  const auto redirect = [](const std::string& path, int flags, int fd) {
    const int opened = open(path.c_str(), flags, 0644);
    if (opened < 0 || dup2(opened, fd) < 0) _exit(126);
    close(opened);
  };
  if (chdir(cwd.c_str()) != 0) _exit(126);
  redirect(setup.input, O_RDONLY, STDIN_FILENO);
  redirect(setup.output, O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO);
  redirect(setup.errors, O_WRONLY | O_CREAT | O_TRUNC, STDERR_FILENO);
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
  signal(SIGXFSZ, setup.file_size_signal_ignored ? SIG_IGN : SIG_DFL);
  execve(argv[0], argv.data(), envp.data());
  _exit(127);
}

// How a child ended: its exit status, or the signal that ended it.
struct ChildEnd {
  int status = -1;
  int signal = 0;
};

inline ChildEnd WaitChild(pid_t pid) {
  int raw = 0;
  while (waitpid(pid, &raw, 0) < 0) {
    if (errno != EINTR) return {};
  }
  if (WIFSIGNALED(raw)) return {-1, WTERMSIG(raw)};
  return {WEXITSTATUS(raw), 0};
}

// True while the child has not ended (it is not reaped here).
inline bool Running(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

// How far the child has read or written `file` through its descriptor for
// it; -1 while it has none.
inline long long OffsetIn(pid_t pid, const std::filesystem::path& file) {
  std::error_code error;
  const std::filesystem::path proc = "/proc/" + std::to_string(pid);
  for (const auto& fd : std::filesystem::directory_iterator(proc / "fd", error)) {
    if (std::filesystem::read_symlink(fd.path(), error) != file) continue;
    std::ifstream info(proc / "fdinfo" / fd.path().filename());
    std::string key;
    long long pos = -1;
    if (info >> key >> pos && key == "pos:") return pos;
  }
  return -1;
}

// Waits, yielding the processor, until `ready` holds (true) or the child has
// ended (false).
template <class Ready>
bool WaitFor(pid_t pid, Ready ready) {
  for (;;) {
    if (ready()) return true;
    if (!Running(pid)) return ready();
    sched_yield();
  }
}

}  // namespace orvel::testing
