#include "trans/box_effect.h"

#include <algorithm>

#include "gfx/canvas.h"
#include "base/numeric.h"
#include "gfx/region.h"

namespace {

// 32-bit integer product, wrapping as the processor's does (never undefined).
std::int32_t Mul32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// The real quotient a ÷ b in extended precision; a zero divisor fails as the processor's
// floating-point division does.
long double RealQuotient(long double a, std::int32_t b) {
  if (b == 0) throw DivisionByZero();
  return Quot(a, b);
}

std::int32_t Round32(long double x) {
  return static_cast<std::int32_t>(Round(x));
}
std::int32_t Ceil32(long double x) {
  return static_cast<std::int32_t>(Ceil(x));
}

// The box wipes' height-to-width ratio and their step per frame in pixels. A step of 0 (more
// steps than columns) would never move the box: the caller then draws nothing and leaves the
// picture to the engine's final draw.
struct BoxSteps {
  double Ratio;
  std::int32_t Step;
};

BoxSteps BoxStepsFor(std::int32_t w, std::int32_t h) {
  const double ratio = static_cast<double>(RealQuotient(h, w));
  return {ratio, Div(w, TransitionSteps)};
}

// Half the box's height for half a width d: the rounded product in extended precision.
std::int32_t HalfHeight(std::int32_t d, double ratio) {
  return Round32(static_cast<long double>(d) * ratio);
}

}  // namespace

void BoxOutEffect(TransitionTarget& target, Canvas& source, std::int32_t w, std::int32_t h,
                  std::int32_t /*variant*/, std::int32_t frameDelay) {
  const BoxSteps box = BoxStepsFor(w, h);
  if (box.Step <= 0) return;
  Canvas& canvas = target.TargetCanvas();
  const std::int32_t cx = Div(w, 2);
  const std::int32_t cy = Div(h, 2);
  for (std::int32_t d = box.Step; d < cx + box.Step && !TransitionAbort; d += box.Step) {
    canvas.BeginFrame();
    const std::int32_t e = HalfHeight(d, box.Ratio);
    const Rect r{cx - d, cy - e, cx + d, cy + e};
    canvas.CopyRect(r, source, r);
    FramePause(frameDelay);
  }
}

void BoxInEffect(TransitionTarget& target, Canvas& source, std::int32_t w, std::int32_t h,
                 std::int32_t /*variant*/, std::int32_t frameDelay) {
  const BoxSteps box = BoxStepsFor(w, h);
  if (box.Step <= 0) return;
  Canvas& canvas = target.TargetCanvas();
  const std::int32_t cx = Div(w, 2);
  const std::int32_t cy = Div(h, 2);
  const std::int32_t step = box.Step;
  for (std::int32_t d = cx + step; d >= step && !TransitionAbort; d -= step) {
    canvas.BeginFrame();
    const std::int32_t e = HalfHeight(d, box.Ratio);
    // The ring's four sides; the top and bottom ones are step + 1 rows high whatever the
    // aspect ratio, and reach one column past the inner edge of the right side.
    const Rect strips[] = {
        {cx - d, cy - e, cx - d + step, cy + e},
        {cx + d - step, cy - e, cx + d, cy + e},
        {cx - d + step, cy - e, cx + d - step + 1, cy - e + step + 1},
        {cx - d + step, cy + e - step - 1, cx + d - step + 1, cy + e},
    };
    for (const Rect& r : strips) canvas.CopyRect(r, source, r);
    FramePause(frameDelay);
  }
}

namespace {

// The fixed quantities of one ellipse wipe.
struct EllipseWipe {
  std::int32_t Variant;
  std::int32_t N;
  std::int32_t W, H;
  std::int32_t Cx, Cy;
  std::int32_t Sx, Sy;
  std::int32_t TallH;     // H + 1, the height the upward wipe works with throughout
  std::int32_t TallSy;    // its step
  long double CentreEnd;  // n ÷ 1.5: the last frame of the centre wipes is the first above it
  long double SideEnd;    // 1.5 × n: likewise for the side wipes

  // The corner size of the side wipes' second phase for a length D in frame i: it starts near
  // 0.8 D and reaches 0 (a plain rectangle) at i = 1.4 n.
  std::int32_t Shrink(std::int32_t length, std::int32_t i) const {
    const long double cut = (i - N * 0.9L) * RealQuotient(length, N) * 2;
    return static_cast<std::int32_t>(std::max<std::int64_t>(0, length - Ceil(cut)));
  }
};

// Builds frame i's clip region into `region` (`scratch` holds the rounded rectangle of the
// inward wipe); false for a frame without one. Sets `done` when this is the wipe's last frame.
bool BuildEllipseFrame(const EllipseWipe& e, std::int32_t i, const Region& picture, Region& region,
                       Region& scratch, bool& done) {
  const std::int32_t w = e.W;
  const std::int32_t h = e.H;
  switch (e.Variant) {
    case 1: {  // out from the centre
      done = i > e.CentreEnd;
      if (i == 0) return false;
      const std::int32_t dx = Mul32(i, e.Sx);
      const std::int32_t dy = Mul32(i, e.Sy);
      BuildRoundRect(region, {e.Cx - dx, e.Cy - dy, e.Cx + dx, e.Cy + dy}, w, h);
      return true;
    }
    case 2: {  // everything outside an ellipse shrinking to the centre
      done = i > e.CentreEnd;
      const std::int32_t k = Round32(e.CentreEnd - i);
      const std::int32_t dx = Mul32(k, e.Sx);
      const std::int32_t dy = Mul32(k, e.Sy);
      BuildRoundRect(scratch, {e.Cx - dx, e.Cy - dy, e.Cx + dx, e.Cy + dy}, w, h);
      CombineRgn(region, picture, scratch, RGN_XOR);
      return true;
    }
    case 3: {  // from the left edge
      done = i > e.SideEnd;
      if (i == 0) return false;
      const std::int32_t reach = Mul32(i, e.Sx);
      if (reach <= w)
        BuildRoundRect(region, {-reach, 0, reach, h + 1}, w, h);
      else
        BuildRoundRect(region, {-w, 0, w, h + 1}, e.Shrink(w, i), e.Shrink(h, i));
      return true;
    }
    case 4: {  // from the right edge
      done = i > e.SideEnd;
      if (i == 0) return false;
      const std::int32_t reach = Mul32(i, e.Sx);
      if (reach <= w)
        BuildRoundRect(region, {w - reach, 0, w + reach, h + 1}, w, h);
      else
        BuildRoundRect(region, {0, 0, Mul32(2, w), h + 1}, e.Shrink(w, i), e.Shrink(h, i));
      return true;
    }
    case 5: {  // from the top edge
      done = i > e.SideEnd;
      if (i == 0) return false;
      const std::int32_t tall = e.TallH;
      const std::int32_t reach = Mul32(i, e.TallSy);
      if (reach <= tall)
        BuildRoundRect(region, {0, -reach, w + 1, reach}, w, tall);
      else
        BuildRoundRect(region, {0, -tall, w + 1, tall}, e.Shrink(w, i), e.Shrink(tall, i));
      return true;
    }
    case 6: {  // from the bottom edge
      done = i > e.SideEnd;
      if (i == 0) return false;
      const std::int32_t reach = Mul32(i, e.Sy);
      if (reach <= h)
        BuildRoundRect(region, {0, h - reach, w + 1, h + reach}, w, h);
      else
        BuildRoundRect(region, {0, 0, w + 1, Mul32(2, h)}, e.Shrink(w, i), e.Shrink(h, i));
      return true;
    }
    default:
      done = true;
      return false;
  }
}

}  // namespace

void EllipseEffect(TransitionTarget& target, Canvas& source, std::int32_t w, std::int32_t h,
                   std::int32_t variant, std::int32_t frameDelay) {
  const std::int32_t n = TransitionSteps;
  EllipseWipe wipe{};
  wipe.Variant = variant;
  wipe.N = n;
  wipe.W = w;
  wipe.H = h;
  wipe.Cx = Div(w, 2);
  wipe.Cy = Div(h, 2);
  wipe.Sx = Ceil32(RealQuotient(w, n));
  wipe.Sy = Ceil32(RealQuotient(h, n));
  wipe.TallH = h + 1;
  wipe.TallSy = Ceil32(RealQuotient(wipe.TallH, n));
  wipe.CentreEnd = n / 1.5L;
  wipe.SideEnd = 1.5L * n;
  // No other number has a wipe: nothing to draw (and no end to wait for).
  if (variant < 1 || variant > 6) return;

  Canvas& canvas = target.TargetCanvas();
  const Rect all{0, 0, w, h};
  const Region picture = CreateRectRgn(0, 0, w, h);
  // Kept across frames so that only the first frames allocate.
  Region region;
  Region scratch;
  bool done = false;
  for (std::int32_t i = 0; !TransitionAbort && !done; ++i) {
    canvas.BeginFrame();
    if (BuildEllipseFrame(wipe, i, picture, region, scratch, done)) {
      canvas.SelectClipRegion(&region);
      canvas.CopyRect(all, source, all);
      canvas.SelectClipRegion(nullptr);
    }
    FramePause(frameDelay);
  }
}
