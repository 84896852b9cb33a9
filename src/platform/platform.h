#pragma once
// The services of the window system and desktop that the program calls. The program holds one
// Platform by reference; LinuxPlatform is the real one, tests substitute a recorder.

#include <string>

enum class MessageBoxIcon { None, Error, Warning, Information, Question };

class Platform {
 public:
  virtual ~Platform() = default;

  // A modal message box with an OK button. Texts are 8-bit show texts (Windows-1252).
  virtual void MessageBox(const std::string& text, const std::string& caption,
                          MessageBoxIcon icon) = 0;

  // The application's title: "Screen Saver" at start, the show's title once it is read.
  virtual std::string ApplicationTitle() const = 0;
  virtual void SetApplicationTitle(const std::string& title) = 0;

  // Asks the application to end once the messages already pending have been handled.
  virtual void Terminate() = 0;
};

inline constexpr const char* InitialApplicationTitle = "Screen Saver";
