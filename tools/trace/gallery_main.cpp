// slidesaver-gallery: renders, for each effect, the frames at a quarter, half and three quarters
// of its run, from a dark old picture to a bright numbered new one, in one labelled PNG.
//
//   slidesaver-gallery --size WxH --steps S -o FILE.png [--effects LIST]

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/random.h"
#include "gfx/bitmap.h"
#include "settings/effect_names.h"
#include "trace/canvas_target.h"
#include "trace/effect_trace.h"
#include "trace/trace_arguments.h"
#include "trace/trace_canvas.h"
#include "trans/transition.h"

namespace {

// Parse fills this. Width and Height size every picture and sheet cell, and Steps goes to both
// runs of each effect. Effects keeps the list's order, duplicates included, with one sheet row per
// entry.
struct GalleryOptions {
  std::int32_t Width = 0, Height = 0, Steps = 0;
  std::string Output;
  std::vector<std::int32_t> Effects;
};

// Effect 0 is the plain draw. Up to EffectNameCount, the name is taken at index effect - 1, so
// effect 1 uses EffectNames[0]. Any higher number is labelled as a sweep variant counted from 100,
// so 103 reads "103 (sweep variant 3)".
std::string EffectLabel(std::int32_t effect) {
  std::string label = std::to_string(effect) + " ";
  if (effect == 0) return label + "Plain draw";
  if (effect <= EffectNameCount) return label + EffectNames[static_cast<std::size_t>(effect - 1)];
  return label + "(sweep variant " + std::to_string(effect - 100) + ")";
}

// Writes the effect number in dark bold text over the centre of the shared bright picture. The
// text is half the picture's height, but never under 8 pixels, so a 100-high picture gets 50-pixel
// digits and a 10-high one gets 8.
QImage NumberedNewPicture(std::int32_t w, std::int32_t h, std::int32_t effect) {
  QImage image = TraceNewPicture(w, h);
  QPainter painter(&image);
  QFont font("DejaVu Sans");
  font.setPixelSize(std::max(8, h / 2));
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(QColor(20, 20, 60));
  painter.drawText(image.rect(), Qt::AlignCenter, QString::number(effect));
  return image;
}

// The three snapshots of one effect's run.
std::array<QImage, 3> Snapshots(const GalleryOptions& o, std::int32_t effect) {
  // A first run that only records, seeded with 1, counts the effect's frames so the snapshot
  // frames can be chosen in advance. The drawing run below also reseeds with 1, so both runs make
  // the same choices and their frame numbers line up.
  const std::int32_t frames =
      TraceEffect(
          {.Effect = effect, .Width = o.Width, .Height = o.Height, .Steps = o.Steps, .Seed = 1})
          .Frames;
  // These are a quarter, half and three quarters of the count, never below frame 1. With integer
  // division, 10 frames give 2, 5 and 7, and 2 frames give 1, 1 and 1.
  const std::array<std::int32_t, 3> at = {std::max(1, frames / 4), std::max(1, frames / 2),
                                          std::max(1, frames * 3 / 4)};

  // The transition draws onto drawn through the tracing canvas, so drawn's image at any moment is
  // the frame as far as it has been drawn.
  Bitmap drawn = Bitmap::FromImage(TraceOldPicture(o.Width, o.Height));
  Bitmap newPicture = Bitmap::FromImage(NumberedNewPicture(o.Width, o.Height, effect));
  TraceCanvas canvas(drawn.Canvas());
  CanvasTarget target(canvas);
  std::array<QImage, 3> shots;
  TransitionHooks& hooks = TransitionContacts();
  // The hooks are one shared set. They are saved here and restored after the run, so the next
  // effect starts from the original hooks rather than from this effect's lambdas.
  const TransitionHooks saved = hooks;
  hooks.Reseed = [] { SetRandSeed(1); };  // the same random choices on every run
  // Skipping the pauses lets the run go at full speed, since the snapshots depend on frame counts,
  // not on time.
  hooks.Sleep = [](std::int32_t) {};
  // Runs between frames and copies the image when the frame count equals a chosen frame. Equal
  // choices such as 1, 1, 1 all get the same copy.
  hooks.ProcessMessages = [&] {
    for (std::size_t i = 0; i < 3; ++i)
      if (canvas.Frames() == at[i]) shots[i] = drawn.Image().copy();
  };
  // Just before the engine's final full draw, any snapshot still empty takes the picture as it
  // stands. A run with fewer frames than counted therefore shows its last drawn frame, not the
  // finished new picture.
  hooks.FinalDraw = [&] {
    for (QImage& shot : shots)
      if (shot.isNull()) shot = drawn.Image().copy();
  };
  RunTransition(target, newPicture.Canvas(), effect, 0, o.Steps);
  hooks = saved;
  // Any snapshot that neither hook filled takes the picture as the run left it.
  for (QImage& shot : shots)
    if (shot.isNull()) shot = drawn.Image().copy();
  return shots;
}

// Each option is a flag followed by its value, so a flag at the end with no value fails, and a
// repeated flag overwrites the earlier one. The effect list, defaulting to "all", is parsed after
// the loop. A bad list is therefore reported before missing required options.
bool Parse(int argc, char** argv, GalleryOptions& o, std::string& error) {
  bool haveSize = false, haveSteps = false;
  std::string effects = "all";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // The comma operator sets the error and returns false in one statement.
    if (i + 1 >= argc) return error = "missing value for " + arg, false;
    const std::string value = argv[++i];
    if (arg == "--size") {
      if (!ParseSize(value, o.Width, o.Height)) return error = "bad size (WxH)", false;
      haveSize = true;
    } else if (arg == "--steps") {
      const auto n = ParseNumber(value, 1, 100000);
      if (!n) return error = "bad step count", false;
      o.Steps = static_cast<std::int32_t>(*n);
      haveSteps = true;
    } else if (arg == "-o") {
      o.Output = value;
    } else if (arg == "--effects") {
      effects = value;
    } else {
      return error = "unknown option " + arg, false;
    }
  }
  const auto list = ParseEffectList(effects);
  if (!list) return error = "bad effect list", false;
  o.Effects = *list;
  if (!haveSize || !haveSteps || o.Output.empty())
    return error = "--size, --steps and -o are required", false;
  return true;
}

constexpr const char* kUsage =
    "usage: slidesaver-gallery --size WxH --steps S -o FILE.png [--effects LIST]\n";

constexpr const char* kHelp =
    "\n"
    "Draws each transition at a quarter, half and three quarters of its run, from a dark old\n"
    "picture to a bright numbered new one, into one labelled PNG sheet.\n"
    "\n"
    "  --size WxH       the size of each picture\n"
    "  --steps S        the transition's step count\n"
    "  -o FILE.png      the sheet to write\n"
    "  --effects LIST   numbers and ranges (1-22,69), all or none (default all: 1 to 108)\n"
    "  -h, --help       this text\n";

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") {
      std::printf("%s%s", kUsage, kHelp);
      return 0;
    }
  }
  // Qt reads this variable when the application is built, so it is set before that. A platform the
  // caller already chose is left as it is.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication application(argc, argv);
  GalleryOptions o;
  std::string error;
  if (!Parse(argc, argv, o, error)) {
    std::fprintf(stderr, "slidesaver-gallery: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  // The sheet has a 260-pixel label column, then three cells of picture plus a 4-pixel gap, and a
  // 20-pixel title band. For example, 200×100 pictures and 3 effects give 260+3·204+4 = 876 by
  // 3·104+4+20 = 336 pixels.
  const int label = 260, gap = 4;
  const int cellW = o.Width + gap, cellH = o.Height + gap;
  QImage sheet(label + 3 * cellW + gap, static_cast<int>(o.Effects.size()) * cellH + gap + 20,
               QImage::Format_RGB32);
  sheet.fill(QColor(40, 40, 40));
  QPainter painter(&sheet);
  QFont font("DejaVu Sans");
  font.setPixelSize(12);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRect(label, 0, 3 * cellW, 20), Qt::AlignVCenter,
                   QString("quarter / half / three quarters of the run, %1x%2, %3 steps")
                       .arg(o.Width)
                       .arg(o.Height)
                       .arg(o.Steps));
  int row = 0;
  for (const std::int32_t effect : o.Effects) {
    const int y = 20 + row * cellH + gap;
    painter.drawText(QRect(gap, y, label - 2 * gap, o.Height), Qt::AlignVCenter | Qt::TextWordWrap,
                     QString::fromStdString(EffectLabel(effect)));
    // Each row runs its effect twice, once to count frames and once to draw.
    const auto shots = Snapshots(o, effect);
    for (int i = 0; i < 3; ++i)
      painter.drawImage(label + i * cellW, y, shots[static_cast<std::size_t>(i)]);
    ++row;
  }
  painter.end();
  // Exit code 1 marks a failed write, apart from the 2 returned for bad arguments.
  if (!sheet.save(QString::fromStdString(o.Output), "PNG")) {
    std::fprintf(stderr, "slidesaver-gallery: cannot write %s\n", o.Output.c_str());
    return 1;
  }
  std::printf("slidesaver-gallery: %zu effect(s) written to %s\n", o.Effects.size(),
              o.Output.c_str());
  return 0;
}
