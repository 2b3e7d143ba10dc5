#pragma once
#include <sys/types.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace bench {

// A busy disk beside a measurement: `dd` writing zeros with O_DIRECT, so every block goes to
// the device and not to the page cache, into a file of its own in a fresh folder under
// `folder` (the temporary folder, where the benchmarks keep their saves). A round that ends
// is started again until stop(); stop() ends the writer and removes its folder. dd dies with
// the benchmark (parent-death signal) if that ends first.
class DiskLoad {
 public:
  explicit DiskLoad(std::filesystem::path folder = std::filesystem::temp_directory_path(), int megabytesPerRound = 2000)
      : folder_(std::move(folder)), roundMb_(megabytesPerRound) {}
  ~DiskLoad() { stop(); }
  DiskLoad(const DiskLoad&) = delete;
  DiskLoad& operator=(const DiskLoad&) = delete;

  // False with the reason when no folder can be made or dd does not start writing.
  bool start(std::string& error);
  void stop();

  // What dd wrote between start() and stop(), and over how long.
  double writtenMb() const { return writtenMb_; }
  double seconds() const { return seconds_; }
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path folder_, dir_, file_;
  int roundMb_;
  std::thread writer_;
  std::mutex mutex_;
  pid_t pid_ = 0;       // the dd running now; 0 between rounds
  bool stopping_ = false;
  int rounds_ = 0;      // finished whole
  bool failed_ = false;  // a round did not finish: dd refused the file or the flag
  double writtenMb_ = 0, seconds_ = 0;
  double startedAt_ = 0;

  void writeRounds();
  pid_t spawn();
};

}  // namespace bench
