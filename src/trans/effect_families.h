#pragma once
// The effect families the engine dispatches to, each in its own file.

#include "trans/box_effect.h"
#include "trans/ellipse_effect.h"
#include "trans/line_drop_effect.h"
#include "trans/polygon_effect.h"
#include "trans/random_shape_effect.h"
#include "trans/slide_effect.h"
#include "trans/sweep_effect.h"
#include "trans/unfold_effect.h"
