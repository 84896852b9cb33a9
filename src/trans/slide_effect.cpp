#include "trans/slide_effect.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "base/numeric.h"
#include "gfx/bitmap.h"
#include "gfx/canvas.h"

namespace {

using std::int32_t;
using std::int64_t;

constexpr int32_t kFirstVariant = 1;
constexpr int32_t kLastVariant = 22;
constexpr int32_t kDoorOpen = 10;

// Frame counts saturate instead of overflowing for step counts far beyond any screen.
int32_t FrameCount(int64_t frames) {
  return static_cast<int32_t>(std::clamp<int64_t>(frames, INT32_MIN, INT32_MAX));
}

// ---- Slides that each come in from one side (whole picture, halves, quarters) ----

// Strip edges are counted in halves of the target: 0, 1 (W div 2 or H div 2) or 2 (W or H). The
// content starts displaced towards From (−1 left or up, 1 right or down, 0 not at all) by the
// target's size, or by half of it where the parts move at half speed, and moves back by the
// matching share of the size each frame, so every part arrives after n frames.
struct SidewaysSlide {
  int32_t Left, Top, Right, Bottom;
  int32_t FromX, FromY;
};

struct SidewaysVariant {
  int32_t Variant;
  bool Halves;  // displaced by half the size, moving at half speed
  int32_t Count;
  SidewaysSlide Slides[4];
};

constexpr SidewaysVariant kSideways[] = {
    {1, false, 1, {{0, 0, 2, 2, -1, -1}}},  // from up left
    {2, false, 1, {{0, 0, 2, 2, 1, -1}}},   // from up right
    {3, false, 1, {{0, 0, 2, 2, 1, 1}}},    // from bottom right
    {4, false, 1, {{0, 0, 2, 2, -1, 1}}},   // from bottom left
    {5, false, 1, {{0, 0, 2, 2, -1, 0}}},   // from left
    {6, false, 1, {{0, 0, 2, 2, 1, 0}}},    // from right
    {7, false, 1, {{0, 0, 2, 2, 0, 1}}},    // from bottom
    {8, false, 1, {{0, 0, 2, 2, 0, -1}}},   // from up
    // Door close: the halves close in from the sides.
    {9, true, 2, {{0, 0, 1, 2, -1, 0}, {1, 0, 2, 2, 1, 0}}},
    // Close from corners: each quarter from its own corner.
    {11,
     true,
     4,
     {{0, 0, 1, 1, -1, -1}, {1, 0, 2, 1, 1, -1}, {0, 1, 1, 2, -1, 1}, {1, 1, 2, 2, 1, 1}}},
    // Iris close: the quarters turn in, left, top, bottom, right.
    {12,
     true,
     4,
     {{0, 0, 1, 1, -1, 0}, {1, 0, 2, 1, 0, -1}, {0, 1, 1, 2, 0, 1}, {1, 1, 2, 2, 1, 0}}},
    // Two part slides: the halves come from opposite sides.
    {17, false, 2, {{0, 0, 1, 2, 0, -1}, {1, 0, 2, 2, 0, 1}}},
    {18, false, 2, {{0, 0, 2, 1, -1, 0}, {0, 1, 2, 2, 1, 0}}},
};

int32_t HalvesEdge(int32_t halves, int32_t size) {
  return halves == 0 ? 0 : halves == 1 ? size / 2 : size;
}

// ---- Builders ----

class SlideBuilder {
 public:
  SlideBuilder(SlideSet& set, TransitionTarget& target, Canvas& source, int32_t w, int32_t h,
               int32_t n)
      : set_(set), target_(target), source_(source), w_(w), h_(h), n_(n), q_(Div(n, 4)) {
    set_.SlideCount = 0;
    set_.FoldCount = 0;
  }

  void Add(const Rect& strip, int32_t offsetX, int32_t offsetY, double stepX, double stepY,
           int32_t frames, Canvas& from) {
    set_.Slides[static_cast<std::size_t>(set_.SlideCount++)].Init(
        offsetX, offsetY, frames, stepX, stepY, strip.Left, strip.Top, strip.Right, strip.Bottom,
        target_, from);
  }

  void Sideways(const SidewaysVariant& v) {
    // (−W) div 2 = −(W div 2), so the negative half start is −1 × W2.
    const int32_t spanX = v.Halves ? w_ / 2 : w_;
    const int32_t spanY = v.Halves ? h_ / 2 : h_;
    const long double stepX = v.Halves ? Quot(w_, n_) / 2 : Quot(w_, n_);
    const long double stepY = v.Halves ? Quot(h_, n_) / 2 : Quot(h_, n_);
    for (int32_t i = 0; i < v.Count; ++i) {
      const SidewaysSlide& s = v.Slides[i];
      const Rect strip{HalvesEdge(s.Left, w_), HalvesEdge(s.Top, h_), HalvesEdge(s.Right, w_),
                       HalvesEdge(s.Bottom, h_)};
      Add(strip, s.FromX * spanX, s.FromY * spanY, static_cast<double>(-s.FromX * stepX),
          static_cast<double>(-s.FromY * stepY), n_, source_);
    }
  }

  // Sliding jaws: the ten tenths move along their length, odd ones from the start side, even
  // ones from the far side; the odd tenths take the first five slots.
  void Jaws(bool alongX) {
    const int32_t length = alongX ? w_ : h_;
    const long double step = Quot(length, n_);
    for (int32_t k : {1, 3, 5, 7, 9, 2, 4, 6, 8, 10}) {
      const int32_t from = k % 2 == 1 ? -1 : 1;
      AddAlong(alongX, Tenth(alongX, k, 0, length), from * length,
               static_cast<double>(-from * step), n_);
    }
  }

  // Tenth k comes from the start side, a quarter of the length farther out per index and a
  // quarter of n frames longer, so all arrive in place together on their own last frames;
  // `shortened` ends tenth k at (1.1 − 0.1 k) of the length instead of the far edge.
  void Staggered(bool alongX, bool shortened) {
    const int32_t length = alongX ? w_ : h_;
    const long double step = Quot(length, n_);
    for (int32_t k = 1; k <= 10; ++k) {
      const int32_t end = shortened ? Round32(length - ((k - 1) * 0.1L) * length) : length;
      const int32_t start =
          Round32((0.75L * length) * (k - 1) - static_cast<long double>(length * k));
      AddAlong(alongX, Tenth(alongX, k, 0, end), start, static_cast<double>(step),
               FrameCount(int64_t{n_} + int64_t{k - 1} * q_));
    }
  }

  // The partners of Staggered(…, true): tenth 11 − a (from the far end) is covered from the
  // far side beyond (0.1 a) of the length; `overlap` starts it one line earlier.
  void StaggeredBack(bool alongX, bool overlap) {
    const int32_t length = alongX ? w_ : h_;
    const long double step = Quot(length, n_);
    for (int32_t a = 1; a <= 10; ++a) {
      const int32_t begin = Round32((a * 0.1L) * length) - (overlap ? 1 : 0);
      const int32_t start =
          Round32(static_cast<long double>(length * a) - (0.75L * length) * (a - 1));
      AddAlong(alongX, Tenth(alongX, 11 - a, begin, length), start, static_cast<double>(-step),
               FrameCount(int64_t{n_} + int64_t{a - 1} * q_));
    }
  }

  // Blinds: each column tenth shows its content shifted by a tenth of the width, sliding across
  // its own column only.
  void Blinds(int32_t from) {
    const long double tenth = Quot(w_, 10);
    const int32_t start = from * Ceil32(tenth);
    const long double step = -from * (tenth / n_);
    for (int32_t k = 1; k <= 10; ++k)
      AddAlong(true, Rect{Div((k - 1) * w_, 10), 0, Div(k * w_, 10), h_}, start,
               static_cast<double>(step), n_);
  }

  // Door open: the halves of the old picture part from the centre (starting within half a pixel
  // of their place) while a band of the new picture about one step wide follows each inner edge
  // outward; the band moving left runs one frame longer.
  void DoorOpen(Canvas& oldPicture) {
    const int32_t w2 = w_ / 2;
    const long double step = Quot(w_, n_) / 2;
    const int32_t size = Ceil32(step);
    Add(Rect{0, 0, w2, h_}, Round32(step), 0, static_cast<double>(-step), 0, n_, oldPicture);
    Add(Rect{w2, 0, w_, h_}, Round32(-step), 0, static_cast<double>(step), 0, n_, oldPicture);
    set_.Folds[0].Init(w2 - 1, 0, size, h_, n_, static_cast<double>(step), 0, target_, source_);
    set_.Folds[1].Init(w2 + 1, 0, -size, h_, FrameCount(int64_t{n_} + 1),
                       static_cast<double>(-step), 0, target_, source_);
    set_.FoldCount = 2;
  }

 private:
  // Tenth k across the direction of motion, spanning `low` to `high` along it.
  Rect Tenth(bool alongX, int32_t k, int32_t low, int32_t high) const {
    const int32_t across = alongX ? h_ : w_;
    const int32_t first = Div((k - 1) * across, 10);
    const int32_t last = Div(k * across, 10);
    return alongX ? Rect{low, first, high, last} : Rect{first, low, last, high};
  }

  void AddAlong(bool alongX, const Rect& strip, int32_t start, double step, int32_t frames) {
    if (alongX)
      Add(strip, start, 0, step, 0, frames, source_);
    else
      Add(strip, 0, start, 0, step, frames, source_);
  }

  SlideSet& set_;
  TransitionTarget& target_;
  Canvas& source_;
  int32_t w_, h_, n_, q_;
};

}  // namespace

void InitSlideObjects(SlideSet& set, TransitionTarget& target, Canvas& source, Canvas& oldPicture,
                      int32_t w, int32_t h, int32_t variant, int32_t n) {
  // Every variant divides by n before anything moves.
  if (n == 0) throw DivisionByZero();
  SlideBuilder build(set, target, source, w, h, n);
  if (const SidewaysVariant* sideways = FindVariantRow(kSideways, variant)) {
    build.Sideways(*sideways);
    return;
  }
  switch (variant) {
    case kDoorOpen:
      build.DoorOpen(oldPicture);
      break;
    case 13:  // sliding jaws vertical: columns
      build.Jaws(false);
      break;
    case 14:  // falling columns
      build.Staggered(false, false);
      break;
    case 15:  // sliding jaws horizontal: rows
      build.Jaws(true);
      break;
    case 16:  // sliding columns: rows from the left
      build.Staggered(true, false);
      break;
    case 19:  // rows split along a diagonal, from the sides
      build.Staggered(true, true);
      build.StaggeredBack(true, false);
      break;
    case 20:  // columns split along a diagonal, from up and bottom
      build.Staggered(false, true);
      build.StaggeredBack(false, true);
      break;
    case 21:
      build.Blinds(-1);
      break;
    case 22:
      build.Blinds(1);
      break;
    default:
      break;
  }
}

void SlideEffect(TransitionTarget& target, Canvas& source, int32_t w, int32_t h, int32_t variant,
                 const FrameContext& frames) {
  const int32_t n = frames.NonZeroSteps();
  if (variant < kFirstVariant || variant > kLastVariant) return;
  Canvas& canvas = target.TargetCanvas();

  // Door open moves the old picture, so it keeps a copy of it. A target that keeps no pixels of
  // its own (a recording canvas) leaves the copy blank, as a control that holds no picture yet.
  std::optional<Bitmap> oldPicture;
  if (variant == kDoorOpen) {
    oldPicture.emplace(w, h);
    if (canvas.Pixels() != nullptr)
      oldPicture->Canvas().CopyRect(Rect{0, 0, w, h}, canvas, Rect{0, 0, w, h});
  }

  SlideSet set;
  InitSlideObjects(set, target, source, oldPicture ? oldPicture->Canvas() : source, w, h, variant,
                   n);
  RunSlideFrames(set, canvas, frames);
}
