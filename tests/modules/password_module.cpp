// Stand-ins for the system's password modules, for tests: each call is appended to the file
// named by SLIDESAVER_TEST_MODULE_LOG, and the password check answers SLIDESAVER_TEST_PASSWORD
// (a number; 0 refuses).

#include <cstdio>
#include <cstdlib>

namespace {
void Log(const char* what, const char* text, unsigned long number) {
  const char* path = std::getenv("SLIDESAVER_TEST_MODULE_LOG");
  if (path == nullptr) return;
  if (std::FILE* f = std::fopen(path, "a")) {
    std::fprintf(f, "%s%s %lu\n", what, text, number);
    std::fclose(f);
  }
}
}  // namespace

extern "C" {

__attribute__((visibility("default"))) int VerifyScreenSavePwd(unsigned long window) {
  Log("verify", "", window);
  const char* answer = std::getenv("SLIDESAVER_TEST_PASSWORD");
  return answer == nullptr ? 0 : static_cast<int>(std::strtol(answer, nullptr, 0));
}

__attribute__((visibility("default"))) unsigned long PwdChangePasswordA(const char* provider,
                                                                        unsigned long parent,
                                                                        unsigned long,
                                                                        unsigned long) {
  Log("change ", provider, parent);
  return 0;
}
}
