// The registered authoring sources: one line per document, LEVELDOC_SOURCE(NAME), where
// levels/NAME.cpp defines void leveldoc::levels::NAME(Map&) and the document is
// assets/documents/NAME.tmj. Append new documents at the end.
#include "tools/leveldoc/leveldoc.h"

namespace leveldoc::levels {

// The block-scope declaration inside the lambda names a function of the enclosing namespace, so
// the macro must be expanded within leveldoc::levels, and no level header is needed.
// LEVELDOC_SOURCE(sky1) gives Source{"sky1", ...}, whose lambda calls sky1(map). A name without a
// one-argument definition compiles here and fails at link time; owmap too needs that overload
// beside its two-argument form.
#define LEVELDOC_SOURCE(NAME) Source{#NAME, [](Map& map) { void NAME(Map&); NAME(map); }}

// Callers share one const list, and the reference stays valid until static destruction at exit.
const std::vector<Source>& registered() {
  // Built on the first call, so code that runs during another file's static initialisation still
  // gets a full list. Entries keep the order written, and nothing here rejects a name listed
  // twice.
  static const std::vector<Source> all = {
      LEVELDOC_SOURCE(demo),
      LEVELDOC_SOURCE(dt2),
      LEVELDOC_SOURCE(title),
      LEVELDOC_SOURCE(story1),
      LEVELDOC_SOURCE(story2),
      LEVELDOC_SOURCE(story3),
      LEVELDOC_SOURCE(story4),
      LEVELDOC_SOURCE(story5),
      LEVELDOC_SOURCE(story5begin),
      LEVELDOC_SOURCE(owmap),
      LEVELDOC_SOURCE(dt2challenge),
      LEVELDOC_SOURCE(urb1),
      LEVELDOC_SOURCE(urb2f),
      LEVELDOC_SOURCE(mallp1),
      LEVELDOC_SOURCE(mallp2),
      LEVELDOC_SOURCE(mallp2Challenge),
      LEVELDOC_SOURCE(urb4),
      LEVELDOC_SOURCE(urb4Challenge),
      LEVELDOC_SOURCE(dt1),
      LEVELDOC_SOURCE(constr1),
      LEVELDOC_SOURCE(constr1challenge),
      LEVELDOC_SOURCE(urb3),
      LEVELDOC_SOURCE(constr2),
      LEVELDOC_SOURCE(constr2Challenge),
      LEVELDOC_SOURCE(swr1),
      LEVELDOC_SOURCE(swr1challenge),
      LEVELDOC_SOURCE(dt3),
      LEVELDOC_SOURCE(dt4b),
      LEVELDOC_SOURCE(dt4bChallenge),
      LEVELDOC_SOURCE(sky2),
      LEVELDOC_SOURCE(sky2Challenge),
      LEVELDOC_SOURCE(swr2),
      LEVELDOC_SOURCE(swr2challenge),
      LEVELDOC_SOURCE(spc1),
      LEVELDOC_SOURCE(spc1Challenge),
      LEVELDOC_SOURCE(sky1),
      LEVELDOC_SOURCE(sky1Challenge),
      LEVELDOC_SOURCE(spc0con),
      LEVELDOC_SOURCE(spc0conChallenge),
      LEVELDOC_SOURCE(spc5),
      LEVELDOC_SOURCE(spc5Challenge),
      LEVELDOC_SOURCE(spc3ao),
      LEVELDOC_SOURCE(spc3aoChallenge),
      LEVELDOC_SOURCE(spc4ao),
      LEVELDOC_SOURCE(spc4aoChallenge),
      LEVELDOC_SOURCE(spc6),
      LEVELDOC_SOURCE(spc2b),
      LEVELDOC_SOURCE(spc2bChallenge),
      LEVELDOC_SOURCE(spc7f),
      LEVELDOC_SOURCE(spc7f2),
  };
  return all;
}

}  // namespace leveldoc::levels

namespace leveldoc {
// Forwards the same vector without copying it, so callers need not know the levels namespace.
const std::vector<Source>& sources() { return levels::registered(); }
}  // namespace leveldoc
