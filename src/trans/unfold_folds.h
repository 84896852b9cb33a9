#pragma once
// The pieces the unfold variant tables are written with: the fold list of one effect, the
// number rules of its geometry, and the two halves of the tables.

#include <cstdint>

#include "trans/slide_fold.h"

class Canvas;
class TransitionTarget;

namespace unfold {

// Integer sizes and products are kept in 64 bits while a table row is worked out, so that no
// intermediate value overflows; they are narrowed to the folds' 32-bit fields at the end.
using Int = std::int64_t;
using Real = long double;

// a / b as an extended-precision real; a zero divisor fails instead of dividing.
Real Per(Real a, Int b);

// Fills an effect's fold slots in order.
class FoldList {
 public:
  FoldList(FoldSet& set, TransitionTarget& target, Canvas& source);

  // One fold: anchor corner, signed size, step per frame and frame count.
  void Add(Int posX, Int posY, Int sizeX, Int sizeY, Real stepX, Real stepY, Int frames);

 private:
  FoldSet& set_;
  TransitionTarget& target_;
  Canvas& source_;
};

// The target and step count a variant is built for.
struct UnfoldSize {
  Int W = 0;
  Int H = 0;
  Int N = 0;
};

// Folds written along their direction of motion: "along" is x for bands moving sideways and y
// for bands moving up or down (`vertical`), "across" the other coordinate; Along and Across are
// the target's lengths that way. The mirrored variants share one row this way.
class AxisFolds {
 public:
  AxisFolds(FoldList& list, const UnfoldSize& size, bool vertical)
      : Along(vertical ? size.H : size.W),
        Across(vertical ? size.W : size.H),
        list_(list),
        vertical_(vertical) {}
  void Add(Int along, Int across, Int alongSize, Int acrossSize, Real step, Int frames);

  const Int Along;
  const Int Across;

 private:
  FoldList& list_;
  bool vertical_;
};

// Ten bands across the target in tenths, crossing it in m frames each, odd ones from the near
// edge and even ones from the far edge (which run a frame longer). `staggered` starts band j
// j − 1 target lengths farther out and runs it as many times m longer, so that the bands cross
// one after another instead of together.
void AddTenths(AxisFolds folds, Int m, bool staggered);

// Variants 1..20: the unfolds (unfolds.cpp). Variants 21..42: the line, sweep and download
// wipes (line_wipes.cpp). Each adds nothing for a variant outside its range.
void AddUnfoldFolds(FoldList& list, const UnfoldSize& size, std::int32_t variant);
void AddLineFolds(FoldList& list, const UnfoldSize& size, std::int32_t variant);

}  // namespace unfold
