#pragma once
// The spots the game ships after its own 22, each in one row: the map's tables take it from
// here, and so does "owmap" (tools/leveldoc/levels/owmap.cpp), which places its sprites after
// the game's own in the same order. A level that ships with a spot of its own appends its row
// here (tools/newlevel writes it); docs/adding-a-level.md says how. Header only, so that the
// document's tool and the asset generator read the very rows the game does.
//
// Each row is literals in designated initialisers, its fields in the order SpotRow declares
// them (the compiler holds a row to that order). The rows join the map's tables while the
// program starts, before main: a faulty row's lines go to the console then, and it joins nothing.
#include <vector>

#include "map/map_tables.h"

namespace worldmap {

inline std::vector<SpotRow> gameLaterSpots() {
  return {
  };
}

}  // namespace worldmap
