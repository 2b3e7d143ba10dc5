// leveldoc: writes the registered level documents as Tiled maps.
#include <cstring>
#include <fstream>
#include <iostream>

#include "tools/leveldoc/leveldoc.h"

namespace {

void usage(std::ostream& out) {
  out << "usage: leveldoc --out DIR [--assets DIR] [--list] [NAME...]\n"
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
         "  --names       print the registered document names\n"
         "  --help        this text\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out, assets = LEVELDOC_ASSETS_DIR;
  bool list = false, names = false;
  std::vector<std::string> wanted;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      usage(std::cout);
      return 0;
    } else if (a == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (a == "--assets" && i + 1 < argc) {
      assets = argv[++i];
    } else if (a == "--list") {
      list = true;
    } else if (a == "--names") {
      names = true;
    } else if (!a.empty() && a[0] == '-') {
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
  if (out.empty()) {
    usage(std::cerr);
    return 2;
  }
  if (wanted.empty())
    for (const auto& s : leveldoc::sources()) wanted.push_back(s.name);

  int status = 0;
  for (const auto& name : wanted) {
    const leveldoc::Source* source = leveldoc::findSource(name);
    if (!source) {
      std::cerr << "leveldoc: no document named " << name << "\n";
      status = 1;
      continue;
    }
    try {
      leveldoc::Map map(name, assets);
      source->build(map);
      auto file = out / (name + ".tmj");
      std::ofstream f(file, std::ios::binary);
      f << map.text();
      f.close();
      if (!f) throw std::runtime_error("cannot write " + file.string());
      std::cout << "wrote " << file.string() << "\n";
      if (list) std::cout << map.listing();
      for (const auto& w : map.check()) std::cerr << name << ": warning: " << w << "\n";
    } catch (const std::exception& e) {
      std::cerr << "leveldoc: " << name << ": " << e.what() << "\n";
      status = 1;
    }
  }
  return status;
}
