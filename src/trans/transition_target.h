#pragma once
// What a transition draws into: a picture control of W × H pixels whose canvas the effects copy
// onto. Reaching the canvas may fail (a control holding a picture that is not a bitmap).

#include <cstdint>

class Canvas;

class TransitionTarget {
 public:
  virtual ~TransitionTarget() = default;
  virtual std::int32_t Width() const = 0;
  virtual std::int32_t Height() const = 0;
  virtual Canvas& TargetCanvas() = 0;
};
