// libFuzzer target: any bytes as the save store's file. Opening must always end with a
// usable store (the damaged file moved aside, or the file taken as it is), at most one
// console line, and a value committed to it must be there when the store is opened again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/store/save_store.h"

namespace {

namespace fs = std::filesystem;

int consoleLines = 0;

const fs::path& folder() {
  static const fs::path f = [] {
    engine::setLogSink([](const std::string&) { ++consoleLines; });
    std::string pattern = (fs::temp_directory_path() / "store-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(folder(), ec);
    });
    return fs::path(pattern);
  }();
  return f;
}

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "store_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& dir = folder();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path(), ec);
  {
    std::ofstream out(dir / engine::SaveStore::kFileName, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

  consoleLines = 0;
  {
    engine::SaveStore store;
    if (!store.open(dir)) fail("a writable folder left the store in memory");
    if (consoleLines > 1) fail("more than one console line on open");
    const int linesOnOpen = consoleLines;
    for (const auto& v : store.storedValues()) store.openSaveBox(v.box).valueEquals(v.key, true);
    store.openSaveBox("fuzzkey").commitValue("fuzzkey", true);
    store.flush();
    if (consoleLines > linesOnOpen || !store.unsavedBoxes().empty()) fail("the commit to an opened store failed");
  }
  engine::SaveStore again;
  if (!again.open(dir)) fail("the store written by the game could not be opened again");
  if (!again.openSaveBox("fuzzkey").valueEquals("fuzzkey", true)) fail("a committed value was lost");
  return 0;
}
