/*
 * Keeps a disk busy by running dd round after round on a background thread. start waits until the
 * file grows, the thread forks and awaits one dd per round, and stop signals the current dd, joins
 * the thread and works out the totals. The mutex guards the pid and flags both threads use.
 */
#include "bench/disk_load.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <vector>

namespace bench {

namespace {

namespace fs = std::filesystem;

double nowSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

bool DiskLoad::start(std::string& error) {
  stop();
  std::string dir = (folder_ / "skyrun-diskload-XXXXXX").string();
  if (!mkdtemp(dir.data())) {
    error = "no folder for the disk load under " + folder_.string() + ": " + std::strerror(errno);
    return false;
  }
  dir_ = dir;
  file_ = dir_ / "load";
  stopping_ = false;
  failed_ = false;
  rounds_ = 0;
  writtenMb_ = seconds_ = 0;
  startedAt_ = nowSeconds();
  writer_ = std::thread([this] { writeRounds(); });
  // Under way once the first blocks are on the disk.
  for (int waited = 0; waited < 200; ++waited) {
    // Up to 200 polls 10 ms apart, about two seconds; a failed round ends the wait early.
    std::error_code ec;
    if (fs::file_size(file_, ec) > 0 && !ec) return true;
    {
      std::lock_guard lock(mutex_);
      if (failed_) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  stop();
  error = "dd did not write " + file_.string() + " (O_DIRECT may not be supported there)";
  return false;
}

void DiskLoad::stop() {
  // Nothing is running, so the last run's figures stay.
  if (!writer_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    if (pid_ > 0) kill(pid_, SIGTERM);
  }
  writer_.join();
  seconds_ = nowSeconds() - startedAt_;
  std::error_code ec;
  const auto partial = fs::file_size(file_, ec);
  // dd truncates the file each round, so its size covers only the last one: three rounds of 2000
  // and a fourth cut off at 512 give 6512.
  writtenMb_ = static_cast<double>(rounds_) * roundMb_ + (ec ? 0 : static_cast<double>(partial) / (1 << 20));
  fs::remove_all(dir_, ec);
}

pid_t DiskLoad::spawn() {
  std::vector<std::string> args{"dd", "if=/dev/zero", "of=" + file_.string(), "bs=1M", "count=" + std::to_string(roundMb_),
                                "oflag=direct", "status=none"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    // Killed with the thread that waits for it, so an interrupted benchmark leaves no writer.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A parent that died before prctl took effect would send no signal.
    if (getppid() != parent) _exit(1);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
    execvp("dd", argv.data());
    _exit(127);
  }
  return pid;
}

void DiskLoad::writeRounds() {
  for (;;) {
    pid_t pid = 0;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      // Forked under the lock, so stop() either finds pid_ set or prevents the round.
      pid = spawn();
      if (pid < 0) {
        failed_ = true;
        return;
      }
      pid_ = pid;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    std::lock_guard lock(mutex_);
    pid_ = 0;
    // Tested before the status, since a dd ended by stop() is no failure.
    if (stopping_) return;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      failed_ = true;
      return;
    }
    ++rounds_;
  }
}

}  // namespace bench
