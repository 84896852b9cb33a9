// The settings store's file: any bytes as the file, then a key opened, read whole, written and
// saved (which reads the file again under the lock and may set a damaged file aside).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "fuzz_support.h"
#include "os/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  EmptyFuzzFolder();
  const std::string path = FuzzFolder() + "registry.json";
  WriteFuzzFile(path, data, size);
  Registry registry(path);
  try {
    for (const char* name : {"\\Software\\Lumivale\\My Show", "Software", "Software\\Lumivale"}) {
      if (auto key = registry.OpenKey(name, false)) {
        for (const char* value : {"Seconds", "Effect", "Loop", ""}) {
          if (!key->ValueExists(value)) continue;
          try {
            key->ReadInteger(value);
          } catch (const RegistryError&) {
            key->ReadString(value);
          }
        }
        key->Close();
      }
    }
    auto key = registry.OpenKey("Software\\Lumivale\\My Show", true);
    if (!key) std::abort();  // create always gives a key
    key->WriteInteger("Seconds", 7);
    key->WriteString("Effect", std::string("\x01\x02", 2));
    key->Close();
    // What was just saved reads back, whatever the file held before.
    auto again = registry.OpenKey("\\software\\lumivale\\my show\\", false);
    if (!again || again->ReadInteger("seconds") != 7) std::abort();
  } catch (const RegistryError&) {
  }
  return 0;
}
