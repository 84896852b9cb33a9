// Prints values of one key of the user's settings store, read the way the program reads them:
//   registry_dump KEY NAME...
// One line per name: "NAME=integer:VALUE", "NAME=string:HEX BYTES" or "NAME=missing". Exits
// with 2 when the key does not exist (a damaged file holds no keys).

#include <cstdio>
#include <string>

#include "os/registry.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: registry_dump KEY NAME...\n");
    return 64;
  }
  try {
    Registry registry;
    auto key = registry.OpenKey(argv[1], /*create=*/false);
    if (!key) {
      std::printf("no key %s in %s\n", argv[1], registry.FilePath().c_str());
      return 2;
    }
    for (int i = 2; i < argc; ++i) {
      const std::string name = argv[i];
      std::string line = name + "=";
      if (!key->ValueExists(name)) {
        line += "missing";
      } else {
        try {
          line += "integer:" + std::to_string(key->ReadInteger(name));
        } catch (const RegistryError&) {
          line = name + "=string:";
          static constexpr char Digits[] = "0123456789abcdef";
          for (const unsigned char c : key->ReadString(name)) {
            line += Digits[c >> 4];
            line += Digits[c & 15];
          }
        }
      }
      std::printf("%s\n", line.c_str());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "registry_dump: %s\n", e.what());
    return 1;
  }
  return 0;
}
