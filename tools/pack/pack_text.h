#pragma once
// Show texts are 8-bit Windows-1252; the command line speaks UTF-8.

#include <stdexcept>
#include <string>
#include <string_view>

// A value the show cannot hold: the command refuses it with this message.
class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Converts UTF-8 to Windows-1252. Throws InputError, naming `what`, for malformed UTF-8 and for
// a character that Windows-1252 has no byte for.
std::string Utf8ToWindows1252(std::string_view utf8, std::string_view what);

// A byte string in double quotes for the listing: printable ASCII as it is, `"` and `\`
// escaped, every other byte as \xNN.
std::string QuoteBytes(std::string_view bytes);
