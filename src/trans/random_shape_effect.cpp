#include "trans/random_shape_effect.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "base/numeric.h"
#include "base/random.h"
#include "gfx/canvas.h"
#include "gfx/region.h"

namespace {

using int32 = std::int32_t;

// How a variant cuts the picture: a grid of 1 × k rows, of k × 1 columns, or of g × g cells;
// the pieces are its cells, or ellipses two cells wide and high about its points. A square grid
// has a point at every corner of its cells, the far edges included.
enum class Grid { Rows, Columns, Square };
enum class Piece { Cell, Ellipse };

struct RandomShapeVariant {
  Grid Layout;
  Piece Shape;
  int32 RowsPerCell;     // square grids: g = Min(n, H div this), or 10 where 0
  bool QuarterPerFrame;  // Max(1, g div 4) pieces a frame, else one
  bool LongerPause;      // a further n div 4 ms after each frame
};

constexpr RandomShapeVariant kVariants[] = {
    {Grid::Rows, Piece::Cell, 0, false, false},      // horizontal lines, k = Min(n, H)
    {Grid::Columns, Piece::Cell, 0, false, false},   // vertical lines, k = Min(n, W)
    {Grid::Square, Piece::Cell, 4, true, false},     // rectangles
    {Grid::Square, Piece::Ellipse, 8, true, false},  // ellipses
    {Grid::Square, Piece::Ellipse, 0, false, true},  // large ellipses
};

// Exchanges every entry with one drawn at random from the whole list, in list order.
template <typename T>
void Shuffle(std::vector<T>& list) {
  const auto length = static_cast<int32>(list.size());
  for (int32 j = 0; j < length; ++j)
    std::swap(list[static_cast<std::size_t>(j)], list[static_cast<std::size_t>(Random(length))]);
}

// The pieces of one run, taken from the end of a list shuffled once, and the region that the
// current frame reveals. The regions keep their storage from frame to frame.
class RandomShapes {
 public:
  RandomShapes(const RandomShapeVariant& v, int32 n, int32 w, int32 h) : v_(v), w_(w), h_(h) {
    int32 grid = 0;
    switch (v_.Layout) {
      case Grid::Rows:
        divY_ = std::min(n, h);
        break;
      case Grid::Columns:
        divX_ = std::min(n, w);
        break;
      case Grid::Square:
        grid = v_.RowsPerCell != 0 ? std::min(n, Div(h, v_.RowsPerCell)) : 10;
        divX_ = divY_ = grid;
        break;
    }
    perFrame_ = v_.QuarterPerFrame ? std::max(1, Div(grid, 4)) : 1;
    // The cells are united in one pass over a list of their own; the ellipses one region each.
    const auto perFrame = static_cast<std::size_t>(perFrame_);
    const bool ellipses = v_.Shape == Piece::Ellipse;
    if (!ellipses) cells_.reserve(perFrame);
    pieces_.resize(ellipses ? perFrame : 1);
    if (ellipses) {
      order_.reserve(perFrame);
      active_.reserve(perFrame);
    }
  }

  // Builds the frame's region into Frame(); false when the frame reveals nothing. Sets `done`
  // in the frame that takes the last piece (that frame is still drawn).
  bool BuildFrame(bool first, bool& done) {
    if (first) Fill();
    std::size_t taken = 0;
    if (v_.Shape == Piece::Cell) {
      cells_.clear();
      for (; taken < static_cast<std::size_t>(perFrame_) && left_ > 0; ++taken)
        cells_.push_back(points_[static_cast<std::size_t>(--left_)]);
      if (taken > 0) BuildCells();
    } else {
      for (; taken < pieces_.size() && left_ > 0; ++taken)
        BuildEllipseAbout(pieces_[taken], points_[static_cast<std::size_t>(--left_)]);
      Unite(taken);
    }
    if (left_ == 0) {
      // Nothing left (also when there was nothing to reveal at all): this is the last frame.
      done = true;
      std::vector<Point>().swap(points_);
    }
    return taken > 0;
  }

  const Region& Frame() const { return pieces_.front(); }

 private:
  // The grid's points in their natural order (row by row), then shuffled.
  void Fill() {
    if (v_.Layout == Grid::Square) {
      const int32 side = divX_ + 1;
      points_.resize(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
      for (int32 y = 0; y < side; ++y)
        for (int32 x = 0; x < side; ++x)
          points_[static_cast<std::size_t>(x + side * y)] = Point{x, y};
    } else {
      const bool rows = v_.Layout == Grid::Rows;
      points_.resize(static_cast<std::size_t>(std::max(0, rows ? divY_ : divX_)));
      for (std::size_t c = 0; c < points_.size(); ++c)
        points_[c] = rows ? Point{0, static_cast<int32>(c)} : Point{static_cast<int32>(c), 0};
    }
    left_ = static_cast<int32>(points_.size());
    Shuffle(points_);
  }

  // Grid line k across (x) and down (y).
  int32 GridX(int32 k) const { return Div(Mul32(k, w_), divX_); }
  int32 GridY(int32 k) const { return Div(Mul32(k, h_), divY_); }

  // The ellipse about the point, two cells wide and high.
  void BuildEllipseAbout(Region& region, const Point& p) const {
    BuildEllipse(region, {GridX(p.X - 1), GridY(p.Y - 1), GridX(p.X + 1), GridY(p.Y + 1)});
  }

  // The union of the frame's cells, each the grid cell whose top-left corner is its point.
  // Cells of one grid row share their rows and grid rows do not overlap, so the union is one
  // band per grid row holding the cells' columns in order: built directly, in one pass.
  void BuildCells() {
    std::sort(cells_.begin(), cells_.end(),
              [](const Point& a, const Point& b) { return a.Y != b.Y ? a.Y < b.Y : a.X < b.X; });
    RegionBuilder builder(pieces_.front());
    for (std::size_t i = 0; i < cells_.size();) {
      const int32 y = cells_[i].Y;
      builder.BeginBand(GridY(y), GridY(y + 1));
      for (; i < cells_.size() && cells_[i].Y == y; ++i)
        builder.Add(GridX(cells_[i].X), GridX(cells_[i].X + 1));
      builder.EndBand();
    }
    builder.Finish();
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
    int32 y = order_.empty() ? 0 : pieces_[order_.front()].Bands().front().Top;
    while (pending < order_.size() || !active_.empty()) {
      for (; pending < order_.size() && pieces_[order_[pending]].Bands().front().Top <= y;
           ++pending)
        active_.push_back({order_[pending], 0});
      if (active_.empty()) {
        y = pieces_[order_[pending]].Bands().front().Top;
        continue;
      }
      // The run of rows from y to the next place where any piece starts or changes.
      int32 next = pending < order_.size() ? pieces_[order_[pending]].Bands().front().Top
                                           : std::numeric_limits<int32>::max();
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

  const RandomShapeVariant& v_;
  int32 w_, h_;
  int32 divX_ = 1, divY_ = 1;  // the grid's cells across and down
  int32 perFrame_ = 1;
  std::vector<Point> points_;
  int32 left_ = 0;              // pieces not yet revealed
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

}  // namespace

void RandomShapeEffect(TransitionTarget& target, Canvas& source, int32 w, int32 h, int32 variant,
                       const FrameContext& frames) {
  const int32 n = frames.Steps;
  const RandomShapeVariant* row = VariantRow(kVariants, variant);
  // No other number has shapes: nothing to draw (and no end to wait for).
  if (row == nullptr) return;
  const RandomShapeVariant& v = *row;
  Canvas& canvas = target.TargetCanvas();
  RandomShapes shapes(v, n, w, h);
  const int32 extraDelay = v.LongerPause ? Div(n, 4) : 0;
  // A safety limit on the number of frames, n³, counted in 64 bits so that a large n cannot
  // wrap it round to nothing.
  const std::int64_t frameLimit = std::int64_t{n} * n * n;
  bool done = false;
  for (std::int64_t f = 0; !frames.Aborted() && !done && f < frameLimit; ++f) {
    canvas.BeginFrame();
    if (shapes.BuildFrame(f == 0, done)) {
      // Only the clip box is copied, through the clip.
      canvas.SelectClipRegion(&shapes.Frame());
      const Rect box = canvas.GetClipBox();
      canvas.CopyRect(box, source, box);
      canvas.SelectClipRegion(nullptr);
    }
    if (v.LongerPause)
      frames.Pause(extraDelay);
    else
      frames.Pause();
  }
  // Stopping at the limit shows nothing: the engine's final draw completes the picture.
}
