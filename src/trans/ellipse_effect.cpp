#include "trans/ellipse_effect.h"

#include <algorithm>

#include "base/numeric.h"
#include "gfx/canvas.h"
#include "gfx/region.h"

namespace {

using int32 = std::int32_t;

enum class Wipe {
  Out,       // a rounded rectangle growing from the centre
  In,        // everything outside one shrinking to the centre
  FromEdge,  // half a rounded rectangle growing from an edge, then losing its corners
};

// The wipe from an edge works along one axis with a length L (the side it grows along) and
// across the other with a breadth A.
struct EllipseVariant {
  Wipe Kind;
  bool Vertical = false;  // from the top or bottom edge
  bool FromFar = false;   // from the right or bottom edge
  int32 ExtraLength = 0;  // L is W or H plus this
};

constexpr EllipseVariant kVariants[] = {
    {Wipe::Out},
    {Wipe::In},
    {Wipe::FromEdge, false, false, 0},  // from the left
    {Wipe::FromEdge, false, true, 0},   // from the right
    {Wipe::FromEdge, true, false, 1},   // from the top, on H + 1 rows
    {Wipe::FromEdge, true, true, 0},    // from the bottom
};

// The fixed quantities of one run and the region of each of its frames.
class EllipseWipe {
 public:
  EllipseWipe(const EllipseVariant& v, int32 w, int32 h, int32 n)
      : v_(v),
        n_(n),
        w_(w),
        h_(h),
        cx_(Div(w, 2)),
        cy_(Div(h, 2)),
        sx_(Ceil32(CheckedQuot(w, n))),
        sy_(Ceil32(CheckedQuot(h, n))),
        length_((v.Vertical ? h : w) + v.ExtraLength),
        breadth_(v.Vertical ? w : h),
        step_(Ceil32(CheckedQuot(length_, n))),
        // The last frame is the first above n ÷ 1.5 (centre) or 1.5 × n (edge).
        end_(v.Kind == Wipe::FromEdge ? 1.5L * n : n / 1.5L) {}

  // Builds frame i's clip region into `region` (`scratch` holds the rounded rectangle of the
  // inward wipe); false for a frame without one. Sets `done` when this is the wipe's last frame.
  bool BuildFrame(int32 i, const Region& picture, Region& region, Region& scratch,
                  bool& done) const {
    done = i > end_;
    switch (v_.Kind) {
      case Wipe::Out:
        if (i == 0) return false;
        BuildRoundRect(region, CentreRect(i), w_, h_);
        return true;
      case Wipe::In:
        BuildRoundRect(scratch, CentreRect(Round32(end_ - i)), w_, h_);
        CombineRgn(region, picture, scratch, RGN_XOR);
        return true;
      case Wipe::FromEdge:
        if (i == 0) return false;
        BuildFromEdge(i, region);
        return true;
    }
    return false;
  }

 private:
  // The rectangle about the centre k steps wide and high on each side.
  Rect CentreRect(int32 k) const {
    const int32 dx = Mul32(k, sx_);
    const int32 dy = Mul32(k, sy_);
    return {cx_ - dx, cy_ - dy, cx_ + dx, cy_ + dy};
  }

  // The corner size of the second phase for a side of length D in frame i: it starts near
  // 0.8 D and reaches 0 (a plain rectangle) at i = 1.4 n.
  int32 Shrink(int32 length, int32 i) const {
    const long double cut = (i - n_ * 0.9L) * CheckedQuot(length, n_) * 2;
    return static_cast<int32>(std::max<std::int64_t>(0, length - Ceil(cut)));
  }

  // Reaching i steps either side of the edge while that stays within L; then the rectangle of
  // L either side, its corners shrinking. Across, the region spans the breadth and one more.
  void BuildFromEdge(int32 i, Region& region) const {
    const int32 edge = v_.FromFar ? length_ : 0;
    const int32 reach = Mul32(i, step_);
    int32 low, high, cornerAlong, cornerAcross;
    if (reach <= length_) {
      low = edge - reach;
      high = edge + reach;
      cornerAlong = length_;
      cornerAcross = breadth_;
    } else {
      low = v_.FromFar ? 0 : -length_;
      high = v_.FromFar ? Mul32(2, length_) : length_;
      cornerAlong = Shrink(length_, i);
      cornerAcross = Shrink(breadth_, i);
    }
    if (v_.Vertical)
      BuildRoundRect(region, {0, low, breadth_ + 1, high}, cornerAcross, cornerAlong);
    else
      BuildRoundRect(region, {low, 0, high, breadth_ + 1}, cornerAlong, cornerAcross);
  }

  const EllipseVariant& v_;
  int32 n_, w_, h_, cx_, cy_;
  int32 sx_, sy_;           // the centre wipes' steps
  int32 length_, breadth_;  // L and A of the wipe from an edge
  int32 step_;              // its step along L
  long double end_;
};

}  // namespace

void EllipseEffect(TransitionTarget& target, Canvas& source, int32 w, int32 h, int32 variant,
                   const FrameContext& frames) {
  const int32 n = frames.NonZeroSteps();
  const EllipseVariant* v = VariantRow(kVariants, variant);
  // No other number has a wipe: nothing to draw (and no end to wait for).
  if (v == nullptr) return;
  const EllipseWipe wipe(*v, w, h, n);

  Canvas& canvas = target.TargetCanvas();
  const Rect all{0, 0, w, h};
  const Region picture = CreateRectRgn(0, 0, w, h);
  // Kept across frames so that only the first frames allocate.
  Region region;
  Region scratch;
  bool done = false;
  for (int32 i = 0; !frames.Aborted() && !done; ++i) {
    canvas.BeginFrame();
    if (wipe.BuildFrame(i, picture, region, scratch, done)) {
      canvas.SelectClipRegion(&region);
      canvas.CopyRect(all, source, all);
      canvas.SelectClipRegion(nullptr);
    }
    frames.Pause();
  }
}
