/*
 * Talks to the X server over the XCB connection that Qt's X11 platform already holds, and borrows
 * Xlib's Display only for the screen saver extension. Every public function fetches that
 * connection anew and returns early without it. Small helpers intern atoms, read whole properties
 * as bytes and list top-level windows. The public functions combine these into window-manager
 * requests, waiting on each reply they need and flushing after requests that get none.
 */
#include "os/x11_desktop.h"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <xcb/xcb.h>

namespace x11 {
namespace {

// Null before the application object exists or when Qt runs on another platform, such as Wayland.
xcb_connection_t* Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

Display* XDisplay() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->display() : nullptr;
}

xcb_window_t Root(xcb_connection_t* c) {
  // Uses the first screen listed in the connection setup.
  return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  // With only_if_exists set to 0 the server creates the atom when needed. A failed request gives
  // XCB_ATOM_NONE. XCB allocates replies with malloc, hence free as the deleter.
  const auto cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

std::vector<std::uint8_t> Property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property,
                                   xcb_atom_t type) {
  // Reads from offset 0 up to 65536 32-bit units (256 KiB). An absent property replies with type
  // NONE, and a property of another type comes back with zero bytes; both give an empty vector.
  const auto cookie = xcb_get_property(c, 0, w, property, type, 0, 1 << 16);
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
      xcb_get_property_reply(c, cookie, nullptr), &std::free);
  if (!reply || reply->type == XCB_ATOM_NONE) return {};
  const auto* data = static_cast<const std::uint8_t*>(xcb_get_property_value(reply.get()));
  // The length is in bytes (value_len times format/8), so a list of n 32-bit windows gives 4n
  // bytes.
  const int length = xcb_get_property_value_length(reply.get());
  return std::vector<std::uint8_t>(data, data + length);
}

std::string Title(xcb_connection_t* c, xcb_window_t w) {
  auto bytes = Property(c, w, Atom(c, "_NET_WM_NAME"), Atom(c, "UTF8_STRING"));
  // The fallback accepts WM_NAME of any type, and its bytes are compared with the title as they
  // are, with no conversion.
  if (bytes.empty()) bytes = Property(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_ANY);
  return std::string(bytes.begin(), bytes.end());
}

std::vector<xcb_window_t> TopLevels(xcb_connection_t* c) {
  // A window manager lists its clients; without one, the root's children are the top-levels.
  const auto list = Property(c, Root(c), Atom(c, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
  // Only whole four-byte ids are kept: 10 bytes give two windows.
  std::vector<xcb_window_t> windows(list.size() / sizeof(xcb_window_t));
  if (!windows.empty()) {
    std::memcpy(windows.data(), list.data(), windows.size() * sizeof(xcb_window_t));
    return windows;
  }
  const auto cookie = xcb_query_tree(c, Root(c));
  std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
      xcb_query_tree_reply(c, cookie, nullptr), &std::free);
  if (!tree) return {};
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  return std::vector<xcb_window_t>(children, children + xcb_query_tree_children_length(tree.get()));
}

void SendRootMessage(xcb_connection_t* c, xcb_window_t window, xcb_atom_t type, std::uint32_t d0,
                     std::uint32_t d1, std::uint32_t d2) {
  // A format-32 client message naming the target window, with its data in the first three longs.
  // It is sent to the root with the substructure masks, which the window manager selects.
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = type;
  event.data.data32[0] = d0;
  event.data.data32[1] = d1;
  event.data.data32[2] = d2;
  xcb_send_event(c, 0, Root(c),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&event));
  xcb_flush(c);
}

}  // namespace

bool Available() {
  return Connection() != nullptr;
}

std::uint64_t FindTopLevel(const std::string& title) {
  xcb_connection_t* c = Connection();
  if (c == nullptr) return 0;
  for (const xcb_window_t w : TopLevels(c))
    if (Title(c, w) == title) return w;
  return 0;
}

bool WindowExists(std::uint64_t window) {
  xcb_connection_t* c = Connection();
  // X window ids are 32 bits, so a larger value cannot name a window. For a missing window the
  // request fails and the reply is null.
  if (c == nullptr || window == 0 || window > 0xFFFFFFFFu) return false;
  const auto cookie = xcb_get_window_attributes(c, static_cast<xcb_window_t>(window));
  std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> reply(
      xcb_get_window_attributes_reply(c, cookie, nullptr), &std::free);
  return reply != nullptr;
}

std::uint64_t ActiveWindow() {
  xcb_connection_t* c = Connection();
  if (c == nullptr) return 0;
  const auto bytes = Property(c, Root(c), Atom(c, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
  // Fewer than four bytes means no active window is published.
  if (bytes.size() < sizeof(xcb_window_t)) return 0;
  xcb_window_t w = 0;
  std::memcpy(&w, bytes.data(), sizeof w);
  return w;
}

void Activate(std::uint64_t window) {
  xcb_connection_t* c = Connection();
  // Checked first so no activation request is sent for a window that has gone.
  if (c == nullptr || !WindowExists(window)) return;
  // Source indication 2: a pager-like request, which window managers honour.
  SendRootMessage(c, static_cast<xcb_window_t>(window), Atom(c, "_NET_ACTIVE_WINDOW"), 2,
                  XCB_CURRENT_TIME, 0);
}

void SkipTaskbar(std::uint64_t window) {
  xcb_connection_t* c = Connection();
  if (c == nullptr || window == 0) return;
  const xcb_atom_t states[] = {Atom(c, "_NET_WM_STATE_SKIP_TASKBAR"),
                               Atom(c, "_NET_WM_STATE_SKIP_PAGER")};
  // Appended, so the states already set on the window stay.
  xcb_change_property(c, XCB_PROP_MODE_APPEND, static_cast<xcb_window_t>(window),
                      Atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 2, states);
  xcb_flush(c);
}

void SetTransientFor(std::uint64_t window, std::uint64_t owner) {
  xcb_connection_t* c = Connection();
  if (c == nullptr || window == 0) return;
  const auto w = static_cast<xcb_window_t>(window);
  // An owner of 0 removes WM_TRANSIENT_FOR instead of pointing it at window 0.
  if (owner == 0) {
    xcb_delete_property(c, w, XCB_ATOM_WM_TRANSIENT_FOR);
  } else {
    const auto o = static_cast<xcb_window_t>(owner);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32,
                        1, &o);
  }
  xcb_flush(c);
}

void SuspendScreenSaver(bool suspend) {
  Display* display = XDisplay();
  if (display == nullptr) return;
  int event = 0, error = 0;
  // Without the MIT-SCREEN-SAVER extension nothing is done.
  if (!XScreenSaverQueryExtension(display, &event, &error)) return;
  XScreenSaverSuspend(display, suspend ? True : False);
  XFlush(display);
}

bool GrabInput(std::uint64_t window) {
  xcb_connection_t* c = Connection();
  if (c == nullptr || window == 0) return false;
  const auto w = static_cast<xcb_window_t>(window);
  // Keys go to the grabbing window whatever has the focus; pointer events within our own
  // windows are reported as usual, so the dialog's buttons work.
  const auto keyboard =
      xcb_grab_keyboard(c, 0, w, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
  // owner_events is 1 for the pointer but 0 for the keyboard, so only pointer events are still
  // reported to our own windows.
  const auto pointer = xcb_grab_pointer(
      c, 1, w,
      XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION,
      XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME);
  std::unique_ptr<xcb_grab_keyboard_reply_t, decltype(&std::free)> k(
      xcb_grab_keyboard_reply(c, keyboard, nullptr), &std::free);
  std::unique_ptr<xcb_grab_pointer_reply_t, decltype(&std::free)> p(
      xcb_grab_pointer_reply(c, pointer, nullptr), &std::free);
  // Both grabs must succeed. When only one did, UngrabInput releases both, so no half grab is
  // left.
  const bool ok =
      k && k->status == XCB_GRAB_STATUS_SUCCESS && p && p->status == XCB_GRAB_STATUS_SUCCESS;
  if (!ok) UngrabInput();
  return ok;
}

void UngrabInput() {
  xcb_connection_t* c = Connection();
  if (c == nullptr) return;
  // Releasing a grab this client does not hold has no effect, which lets GrabInput call this after
  // a partial grab.
  xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
  xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
  xcb_flush(c);
}

}  // namespace x11
