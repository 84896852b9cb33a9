#include "trans/sweep_effect.h"

#include "base/numeric.h"
#include "gfx/canvas.h"

namespace {

using int32 = std::int32_t;

// The block's path: its position, its movement (one of dx, dy is zero) and the four bounds at
// which it turns. Each turn moves the bound of the side just travelled by one block, inward or
// outward, so that every lap is one block narrower or wider on each side.
struct Spiral {
  int32 X, Y, Dx, Dy;
  int32 Left, Top, Right, Bottom;
  int32 BlockW, BlockH;
  int32 Inward;  // +1 winding inward, −1 outward

  void Move() {
    X += Dx;
    Y += Dy;
  }

  // At most one turn, tested in this order; a block that overshoots a bound is put on it.
  void Turn() {
    if (Dx > 0 && X >= Right) {
      X = Right;
      Top += Inward * BlockH;
      Dy = Dx;
      Dx = 0;
    } else if (Dy > 0 && Y >= Bottom) {
      Y = Bottom;
      Right -= Inward * BlockW;
      Dx = -Dy;
      Dy = 0;
    } else if (Dx < 0 && X <= Left) {
      X = Left;
      Bottom -= Inward * BlockH;
      Dy = Dx;
      Dx = 0;
    } else if (Dy < 0 && Y <= Top) {
      Y = Top;
      Left += Inward * BlockW;
      Dx = -Dy;
      Dy = 0;
    }
  }
};

}  // namespace

void SweepEffect(TransitionTarget& target, Canvas& source, int32 w, int32 h, int32 variant,
                 const FrameContext& frames) {
  const int32 n = frames.NonZeroSteps();
  Canvas& canvas = target.TargetCanvas();
  const int32 bw = Ceil32(Quot(w, 8));
  const int32 bh = Ceil32(Quot(h, 8));
  // One speed for both directions, taken from the height.
  const int32 v = Ceil32(Quot(h, Quot(n, 4)));
  const bool inward = variant == 1;

  Spiral s{};
  s.BlockW = bw;
  s.BlockH = bh;
  if (inward) {
    s.Inward = 1;
    s.Left = -1;
    s.Top = -1;
    s.Right = w - bw + 1;
    s.Bottom = h - bh + 1;
    s.X = 0;
    s.Y = 0;
  } else {
    // The block starts just above and left of the centre.
    const int32 cx = Div(w, 2);
    const int32 cy = Div(h, 2);
    s.Inward = -1;
    s.Left = cx - bw;
    s.Top = cy - bh;
    s.Right = cx;
    s.Bottom = cy;
    s.X = s.Left;
    s.Y = s.Top;
  }
  s.Dx = v;
  s.Dy = 0;

  // More than 4·n + 1 frames are never drawn; the fastest speeds stop there, part-way round.
  const int32 lastFrame = Mul32(n, 4);
  int32 f = 0;
  bool done = false;
  while (!frames.Aborted() && !done && f <= lastFrame) {
    canvas.BeginFrame();
    const Rect block{s.X, s.Y, s.X + bw, s.Y + bh};
    canvas.CopyRect(block, source, block);
    frames.Pause();
    s.Move();
    s.Turn();
    ++f;
    done = inward ? (s.Right < s.Left || s.Bottom < s.Top) : (s.X <= 0 && s.Y <= 0);
  }
}
