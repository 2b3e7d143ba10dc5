// leveldoc: writes the registered level documents as Tiled maps.
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/leveldoc/leveldoc.h"
#include "tools/common/stale_check.h"

namespace {

// Takes the stream so that --help can print to standard output and exit 0, while a bad command
// line prints the same text to standard error and exits 2.
void usage(std::ostream& out) {
  out << "usage: leveldoc --out DIR [--assets DIR] [--list] [NAME...]\n"
         "       leveldoc --compare DIR [--assets DIR] [NAME...]\n"
         "       leveldoc --names\n"
         "\n"
         "Writes each named level document (all registered ones when none is named) as\n"
         "DIR/NAME.tmj, from its authoring source tools/leveldoc/levels/NAME.cpp, and prints the\n"
         "reach checker's warnings for it. Regenerate the committed documents with\n"
         "  leveldoc --out assets/documents\n"
         "\n"
         "  --out DIR     where the .tmj files go\n"
         "  --assets DIR  the assets folder with the tilesets and images (default: the source tree's)\n"
         "  --list        also print every sprite in document order (TAG N = spritesByTag position)\n"
         "  --compare DIR write nothing: name each document of DIR that differs from its source,\n"
         "                with the sprites and fields that differ\n"
         "  --names       print the registered document names\n"
         "  --help        this text\n";
}

}  // namespace

int main(int argc, char** argv) {
  // Runs before the arguments are read, so even --help and --names stop with 2 when a problem is
  // reported.
  if (const std::string stale = tools::staleProblem("leveldoc"); !stale.empty()) {
    std::cerr << stale;
    return 2;
  }
  // The empty paths double as "not given"; the mode check after the loop relies on it.
  std::filesystem::path out, compare, assets = LEVELDOC_ASSETS_DIR;
  bool list = false, names = false;
  std::vector<std::string> wanted;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      usage(std::cout);
      return 0;
    } else if (a == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (a == "--compare" && i + 1 < argc) {
      compare = argv[++i];
    } else if (a == "--assets" && i + 1 < argc) {
      assets = argv[++i];
    } else if (a == "--list") {
      list = true;
    } else if (a == "--names") {
      names = true;
    } else if (!a.empty() && a[0] == '-') {
      // An option lacking its value lands here too: a trailing --out fails the i + 1 < argc test.
      // With a word after it, --out takes that word even if it starts with a dash.
      std::cerr << "leveldoc: unknown option " << a << "\n";
      usage(std::cerr);
      return 2;
    } else {
      wanted.push_back(a);
    }
  }
  if (names) {
    for (const auto& s : leveldoc::sources()) std::cout << s.name << "\n";
    return 0;
  }
  // Equal means both or neither were given, so exactly one of writing and comparing gets past
  // here.
  if (out.empty() == compare.empty()) {
    usage(std::cerr);
    return 2;
  }
  if (wanted.empty())
    for (const auto& s : leveldoc::sources()) wanted.push_back(s.name);

  // One failed document sets this to 1 and the loop goes on to the next; 2 is kept for runs that
  // stop before any document is built.
  int status = 0;
  for (const auto& name : wanted) {
    const leveldoc::Source* source = leveldoc::findSource(name);
    if (!source) {
      std::cerr << "leveldoc: no document named " << name << "\n";
      status = 1;
      continue;
    }
    try {
      // Built inside the try, so an exception costs this document alone.
      leveldoc::Map map(name, assets);
      source->build(map);
      if (!compare.empty()) {
        const auto file = compare / (name + ".tmj");
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // The stream test catches a file that would not open. A match prints nothing, and
        // comparing skips the listing and the reach warnings.
        if (in && text.str() == map.text()) continue;
        std::cerr << "leveldoc: " << file.string() << " differs from what tools/leveldoc/levels/" << name
                  << ".cpp writes:\n";
        const auto lines = in ? leveldoc::documentDifferences(map.text(), text.str())
                              : std::vector<std::string>{"the file is not there"};
        for (const auto& l : lines) std::cerr << "  " << l << "\n";
        // The bytes differ but no sprite or field was listed; it still counts as a difference.
        if (lines.empty()) std::cerr << "  the same document, written otherwise\n";
        std::cerr << "  a hand edit? mend the source, then write it again: leveldoc --out " << compare.string() << " "
                  << name << "\n";
        status = 1;
        continue;
      }
      auto file = out / (name + ".tmj");
      std::ofstream f(file, std::ios::binary);
      f << map.text();
      // Closing first flushes the buffer, so the test below sees a failed open, write or flush
      // alike.
      f.close();
      if (!f) throw std::runtime_error("cannot write " + file.string());
      std::cout << "wrote " << file.string() << "\n";
      if (list) std::cout << map.listing();
      // Warnings leave the status alone: the file is already written and the run can still exit 0.
      for (const auto& w : map.check()) std::cerr << name << ": warning: " << w << "\n";
    } catch (const std::exception& e) {
      std::cerr << "leveldoc: " << name << ": " << e.what() << "\n";
      status = 1;
    }
  }
  return status;
}
