#pragma once
// A picture control as the target of a transition.

#include "app/picture_box.h"
#include "trans/transition_target.h"

class PictureBoxTarget final : public TransitionTarget {
 public:
  explicit PictureBoxTarget(PictureBox& box) : box_(box) {}
  std::int32_t Width() const override { return box_.width(); }
  std::int32_t Height() const override { return box_.height(); }
  Canvas& TargetCanvas() override { return box_.Canvas(); }

 private:
  PictureBox& box_;
};
