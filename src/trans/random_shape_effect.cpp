#include "trans/random_shape_effect.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "gfx/canvas.h"
#include "base/numeric.h"
#include "base/random.h"
#include "gfx/region.h"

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
    // The cells are united in one pass over a list of their own; the ellipses one region each.
    const auto perFrame = static_cast<std::size_t>(perFrame_);
    if (variant_ == 3) cells_.reserve(perFrame);
    pieces_.resize(variant_ == 4 ? perFrame : 1);
    if (variant_ == 4) {
      order_.reserve(perFrame);
      active_.reserve(perFrame);
    }
  }

  // Builds the frame's region into Frame(); false when the frame reveals nothing. Sets `done`
  // in the frame that takes the last piece (that frame is still drawn).
  bool BuildFrame(bool first, bool& done) {
    if (first) Fill();
    std::size_t taken = 0;
    if (variant_ == 3) {
      cells_.clear();
      for (; taken < static_cast<std::size_t>(perFrame_) && left_ > 0; ++taken)
        cells_.push_back(points_[static_cast<std::size_t>(--left_)]);
      if (taken > 0) BuildCells();
    } else {
      for (; taken < pieces_.size() && left_ > 0; ++taken)
        BuildPiece(pieces_[taken], static_cast<std::size_t>(--left_));
      Unite(taken);
    }
    if (left_ == 0) {
      // Nothing left (also when there was nothing to reveal at all): this is the last frame.
      done = true;
      std::vector<std::int32_t>().swap(lines_);
      std::vector<Point>().swap(points_);
    }
    return taken > 0;
  }

  const Region& Frame() const { return pieces_.front(); }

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
    // The ellipse about the point, two cells wide and high.
    const Point p = points_[at];
    const std::int32_t g = grid_;
    BuildEllipse(region, {Div(Mul32(p.X - 1, w_), g), Div(Mul32(p.Y - 1, h_), g),
                          Div(Mul32(p.X + 1, w_), g), Div(Mul32(p.Y + 1, h_), g)});
  }

  // The union of the frame's cells, each the grid cell whose top-left corner is its point.
  // Cells of one grid row share their rows and grid rows do not overlap, so the union is one
  // band per grid row holding the cells' columns in order: built directly, in one pass.
  void BuildCells() {
    std::sort(cells_.begin(), cells_.end(),
              [](const Point& a, const Point& b) { return a.Y != b.Y ? a.Y < b.Y : a.X < b.X; });
    const std::int32_t g = grid_;
    RegionBuilder builder(pieces_.front());
    for (std::size_t i = 0; i < cells_.size();) {
      const std::int32_t y = cells_[i].Y;
      builder.BeginBand(Div(Mul32(y, h_), g), Div(Mul32(y + 1, h_), g));
      for (; i < cells_.size() && cells_[i].Y == y; ++i)
        builder.Add(Div(Mul32(cells_[i].X, w_), g), Div(Mul32(cells_[i].X + 1, w_), g));
      builder.EndBand();
    }
    builder.Finish();
  }

  static void BuildRect(Region& region, const Rect& rect) {
    BuildRoundRect(region, rect, 0, 0);  // no corners: the plain rectangle
  }

  // Unites the frame's first `count` pieces into the first, in one sweep down the rows: each
  // run of rows gets the spans of the pieces covering it, in column order (overlapping and
  // touching spans merge in the builder). The same pixels as adding them one by one, without
  // a pass over the growing union for every piece.
  void Unite(std::size_t count) {
    if (count <= 1) return;
    order_.clear();
    for (std::size_t i = 0; i < count; ++i)
      if (!pieces_[i].IsEmpty()) order_.push_back(i);
    std::sort(order_.begin(), order_.end(), [this](std::size_t a, std::size_t b) {
      return pieces_[a].Bands().front().Top < pieces_[b].Bands().front().Top;
    });
    RegionBuilder builder(united_);
    active_.clear();
    std::size_t pending = 0;  // next piece of order_ not yet reached
    std::int32_t y = order_.empty() ? 0 : pieces_[order_.front()].Bands().front().Top;
    while (pending < order_.size() || !active_.empty()) {
      for (; pending < order_.size() && pieces_[order_[pending]].Bands().front().Top <= y;
           ++pending)
        active_.push_back({order_[pending], 0});
      if (active_.empty()) {
        y = pieces_[order_[pending]].Bands().front().Top;
        continue;
      }
      // The run of rows from y to the next place where any piece starts or changes.
      std::int32_t next = pending < order_.size() ? pieces_[order_[pending]].Bands().front().Top
                                                  : std::numeric_limits<std::int32_t>::max();
      spans_.clear();
      for (const Cursor& c : active_) {
        const Region::Band& band = pieces_[c.Piece].Bands()[c.Band];
        if (band.Top > y) {
          next = std::min(next, band.Top);
          continue;
        }
        next = std::min(next, band.Bottom);
        const auto spans = pieces_[c.Piece].Spans(band);
        spans_.insert(spans_.end(), spans.begin(), spans.end());
      }
      std::sort(spans_.begin(), spans_.end(),
                [](const Span& a, const Span& b) { return a.Left < b.Left; });
      builder.BeginBand(y, next);
      for (const Span& span : spans_) builder.Add(span.Left, span.Right);
      builder.EndBand();
      y = next;
      // Move every piece past the rows done; drop the finished ones.
      std::erase_if(active_, [this, y](Cursor& c) {
        const auto bands = pieces_[c.Piece].Bands();
        while (c.Band < bands.size() && bands[c.Band].Bottom <= y) ++c.Band;
        return c.Band == bands.size();
      });
    }
    builder.Finish();
    std::swap(pieces_.front(), united_);
  }

  std::int32_t variant_;
  std::int32_t w_, h_;
  std::int32_t lineCount_ = 0;  // lines: how many strips
  std::int32_t grid_ = 0;       // grid shapes: cells per side
  std::int32_t perFrame_ = 1;
  std::vector<std::int32_t> lines_;
  std::vector<Point> points_;
  std::int32_t left_ = 0;       // pieces not yet revealed
  std::vector<Point> cells_;    // the cells of the frame
  std::vector<Region> pieces_;  // one per shape of a frame; their storage is kept
  // The sweep that unites them: pieces by their first row, those covering the current rows and
  // the band each has reached, and the spans of one run of rows.
  struct Cursor {
    std::size_t Piece;
    std::size_t Band;
  };
  std::vector<std::size_t> order_;
  std::vector<Cursor> active_;
  std::vector<Span> spans_;
  Region united_;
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
