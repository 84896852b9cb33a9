#pragma once
// What the screen-saver component needs of the form it sits on: its panels, its native window,
// and setters for its state, border, placement and size.

#include <cstdint>
#include <string>
#include <vector>

#include "os/platform.h"

class FormPanel {
 public:
  virtual ~FormPanel() = default;
  virtual std::string Name() const = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Move(std::int32_t left, std::int32_t top) = 0;
  virtual void BringToFront() = 0;
  virtual std::int32_t Width() const = 0;
  virtual std::int32_t Height() const = 0;
};

enum class WindowState { Normal, Minimized, Maximized };
enum class FormBorderStyle { None, Dialog };
enum class FormPlacement { Designed, ScreenCenter };

class SaverForm {
 public:
  virtual ~SaverForm() = default;
  // The panels the form owns, in creation order.
  virtual std::vector<FormPanel*> Panels() = 0;
  // The form's native window (created on demand).
  virtual WindowId Handle() = 0;
  virtual WindowState GetWindowState() const = 0;
  virtual void SetWindowState(WindowState state) = 0;
  virtual void SetBorderStyle(FormBorderStyle style) = 0;
  virtual void SetStayOnTop() = 0;
  virtual void SetPlacement(FormPlacement placement) = 0;
  virtual std::int32_t Width() const = 0;
  virtual void SetLeft(std::int32_t left) = 0;
  virtual void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width,
                         std::int32_t height) = 0;
  virtual void SetSize(std::int32_t width, std::int32_t height) = 0;
  virtual void SetClientSize(std::int32_t width, std::int32_t height) = 0;
  // Scales the form's controls and fonts by m / d.
  virtual void ScaleBy(std::int32_t m, std::int32_t d) = 0;
  // Makes the form a child of another program's window, taking no input; false when that
  // window does not exist (the form then stays a top-level window).
  virtual bool EmbedInto(WindowId parent) = 0;
};
