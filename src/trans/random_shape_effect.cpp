#include "trans/random_shape_effect.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/canvas.h"
#include "platform/numeric.h"
#include "platform/random.h"
#include "platform/region.h"

namespace {

// 32-bit integer product, wrapping as the processor's does (never undefined).
std::int32_t Mul32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// Exchanges every entry with one drawn at random from the whole list, in list order.
template <typename T>
void Shuffle(std::vector<T>& list) {
  const auto length = static_cast<std::int32_t>(list.size());
  for (std::int32_t j = 0; j < length; ++j)
    std::swap(list[static_cast<std::size_t>(j)], list[static_cast<std::size_t>(Random(length))]);
}

// The pieces of one run, taken from the end of a list shuffled once, and the region that the
// current frame reveals. The regions keep their storage from frame to frame.
class RandomShapes {
 public:
  RandomShapes(std::int32_t variant, std::int32_t n, std::int32_t w, std::int32_t h)
      : variant_(variant), w_(w), h_(h) {
    if (variant_ <= 2) {
      lineCount_ = std::min(n, variant_ == 1 ? h : w);
    } else {
      grid_ = variant_ == 3 ? std::min(n, Div(h, 4)) : variant_ == 4 ? std::min(n, Div(h, 8)) : 10;
      perFrame_ = variant_ == 5 ? 1 : std::max(1, Div(grid_, 4));
    }
  }

  // Builds the frame's region into Frame(); false when the frame reveals nothing. Sets `done`
  // in the frame that takes the last piece (that frame is still drawn).
  bool BuildFrame(bool first, bool& done) {
    if (first) Fill();
    bool any = false;
    for (std::int32_t turn = 0; turn < perFrame_ && left_ > 0; ++turn) {
      --left_;
      BuildPiece(any ? piece_ : frame_, static_cast<std::size_t>(left_));
      if (any) AddPiece();
      any = true;
    }
    if (left_ == 0) {
      // Nothing left (also when there was nothing to reveal at all): this is the last frame.
      done = true;
      std::vector<std::int32_t>().swap(lines_);
      std::vector<Point>().swap(points_);
    }
    return any;
  }

  const Region& Frame() const { return frame_; }

 private:
  // The pieces in their natural order, then shuffled.
  void Fill() {
    if (variant_ <= 2) {
      lines_.resize(static_cast<std::size_t>(std::max(0, lineCount_)));
      for (std::size_t c = 0; c < lines_.size(); ++c) lines_[c] = static_cast<std::int32_t>(c);
      left_ = static_cast<std::int32_t>(lines_.size());
      Shuffle(lines_);
    } else {
      const std::int32_t side = grid_ + 1;
      points_.resize(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
      for (std::int32_t y = 0; y < side; ++y)
        for (std::int32_t x = 0; x < side; ++x)
          points_[static_cast<std::size_t>(x + side * y)] = Point{x, y};
      left_ = static_cast<std::int32_t>(points_.size());
      Shuffle(points_);
    }
  }

  void BuildPiece(Region& region, std::size_t at) {
    if (variant_ <= 2) {
      const std::int32_t c = lines_[at];
      const std::int32_t k = lineCount_;
      if (variant_ == 1)
        BuildRect(region, {0, Div(Mul32(c, h_), k), w_, Div(Mul32(c + 1, h_), k)});
      else
        BuildRect(region, {Div(Mul32(c, w_), k), 0, Div(Mul32(c + 1, w_), k), h_});
      return;
    }
    const Point p = points_[at];
    const std::int32_t g = grid_;
    if (variant_ == 3) {
      // The grid cell whose top-left corner is the point.
      BuildRect(region, {Div(Mul32(p.X, w_), g), Div(Mul32(p.Y, h_), g), Div(Mul32(p.X + 1, w_), g),
                         Div(Mul32(p.Y + 1, h_), g)});
    } else {
      // The ellipse about the point, two cells wide and high.
      BuildEllipse(region, {Div(Mul32(p.X - 1, w_), g), Div(Mul32(p.Y - 1, h_), g),
                            Div(Mul32(p.X + 1, w_), g), Div(Mul32(p.Y + 1, h_), g)});
    }
  }

  static void BuildRect(Region& region, const Rect& rect) {
    BuildRoundRect(region, rect, 0, 0);  // no corners: the plain rectangle
  }

  // Unites the piece into the frame's region.
  void AddPiece() {
    CombineRgn(united_, frame_, piece_, RGN_OR);
    std::swap(frame_, united_);
  }

  std::int32_t variant_;
  std::int32_t w_, h_;
  std::int32_t lineCount_ = 0;  // lines: how many strips
  std::int32_t grid_ = 0;       // grid shapes: cells per side
  std::int32_t perFrame_ = 1;
  std::vector<std::int32_t> lines_;
  std::vector<Point> points_;
  std::int32_t left_ = 0;  // pieces not yet revealed
  Region frame_, piece_, united_;
};

// The pause after a frame; the large ellipses wait a further n div 4 ms before the messages.
void Pause(std::int32_t frameDelay, bool extra, std::int32_t extraDelay) {
  if (!extra) {
    FramePause(frameDelay);
    return;
  }
  TransitionHooks& hooks = TransitionContacts();
  if (hooks.Sleep) {
    hooks.Sleep(frameDelay);
    hooks.Sleep(extraDelay);
  }
  if (hooks.ProcessMessages) hooks.ProcessMessages();
}

}  // namespace

void RandomShapeEffect(TransitionTarget& target, Canvas& source, std::int32_t w, std::int32_t h,
                       std::int32_t variant, std::int32_t frameDelay) {
  const std::int32_t n = TransitionSteps;
  // No other number has shapes: nothing to draw (and no end to wait for).
  if (variant < 1 || variant > 5) return;
  Canvas& canvas = target.TargetCanvas();
  RandomShapes shapes(variant, n, w, h);
  const bool largeEllipses = variant == 5;
  const std::int32_t extraDelay = largeEllipses ? Div(n, 4) : 0;
  // A safety limit on the number of frames, n³, counted in 64 bits so that a large n cannot
  // wrap it round to nothing.
  const std::int64_t frameLimit = std::int64_t{n} * n * n;
  bool done = false;
  for (std::int64_t f = 0; !TransitionAbort && !done && f < frameLimit; ++f) {
    canvas.BeginFrame();
    if (shapes.BuildFrame(f == 0, done)) {
      // Only the clip box is copied, through the clip.
      canvas.SelectClipRegion(&shapes.Frame());
      const Rect box = canvas.GetClipBox();
      canvas.CopyRect(box, source, box);
      canvas.SelectClipRegion(nullptr);
    }
    Pause(frameDelay, largeEllipses, extraDelay);
  }
  // Stopping at the limit shows nothing: the engine's final draw completes the picture.
}
