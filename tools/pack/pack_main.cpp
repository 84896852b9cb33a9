// slidesaver-pack: packs a show behind a copy of the saver, lists the show of a program file,
// or moves the show of another program file onto the saver; names the transitions.
#include <QCoreApplication>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "pack/pack_actions.h"
#include "pack/pack_effects.h"
#include "pack/pack_options.h"
#include "pack/pack_output.h"

int main(int argc, char** argv) {
  // Qt's image plugins (for the preview) want an application object.
  QCoreApplication app(argc, argv);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  try {
    const PackOptions options = ParsePackArguments(arguments);
    switch (options.Action) {
      case PackAction::Help:
        std::fputs(PackUsageText().c_str(), stdout);
        return 0;
      case PackAction::Version:
        std::fputs("slidesaver-pack " SLIDESAVER_VERSION "\n", stdout);
        return 0;
      case PackAction::ListEffects:
        std::fputs(EffectListing().c_str(), stdout);
        return 0;
      case PackAction::List:
        return RunList(options.Subject, options.Raw);
      case PackAction::HostDescriptor:
        return RunHostDescriptor(options);
      case PackAction::Adopt:
        InstallInterruptCleanup();
        return RunAdopt(options);
      case PackAction::Pack:
        InstallInterruptCleanup();
        return RunPack(options);
    }
  } catch (const UsageError& e) {
    std::fprintf(stderr, "slidesaver-pack: %s\n%s", e.what(), PackSynopsisText().c_str());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "slidesaver-pack: %s\n", e.what());
    return 1;
  }
  return 1;
}
