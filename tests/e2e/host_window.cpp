// A stand-in for the window a screen-saver host lends to the preview or to the show: a plain
// top-level window (400 x 300 at 20, 30, grey, or the size given as WIDTHxHEIGHT), mapped; its id
// is printed in decimal once it is on screen. It destroys the window and ends when its standard
// input closes or when it gets SIGTERM or SIGINT, so that a test can take the window away from the
// preview at a moment of its choosing.

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int Left = 20, Top = 30;
constexpr std::uint32_t Grey = 0x808080;

// Waits for the server to say the window is mapped.
bool WaitForMap(xcb_connection_t* connection, xcb_window_t window) {
  while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
    const bool mapped = (event->response_type & 0x7F) == XCB_MAP_NOTIFY &&
                        reinterpret_cast<xcb_map_notify_event_t*>(event)->window == window;
    std::free(event);
    if (mapped) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  unsigned Width = 400, Height = 300;
  if (argc > 1 &&
      (std::sscanf(argv[1], "%ux%u", &Width, &Height) != 2 || Width == 0 || Height == 0)) {
    std::fprintf(stderr, "host_window: the size is WIDTHxHEIGHT, not %s\n", argv[1]);
    return 1;
  }
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGHUP);
  sigprocmask(SIG_BLOCK, &stopSignals, nullptr);
  const int signals = signalfd(-1, &stopSignals, SFD_CLOEXEC);
  if (signals < 0) {
    std::perror("host_window: signalfd");
    return 1;
  }

  int screenNumber = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(connection)) {
    std::fprintf(stderr, "host_window: cannot open the display\n");
    return 1;
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screens);
  const xcb_screen_t* screen = screens.data;

  const xcb_window_t window = xcb_generate_id(connection);
  const std::uint32_t values[] = {Grey, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, Left, Top,
                    static_cast<std::uint16_t>(Width), static_cast<std::uint16_t>(Height), 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
  static constexpr char Title[] = "slidesaver test host";
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING,
                      8, sizeof Title - 1, Title);
  xcb_map_window(connection, window);
  xcb_flush(connection);
  if (!WaitForMap(connection, window)) {
    std::fprintf(stderr, "host_window: the display closed before the window was mapped\n");
    return 1;
  }
  std::printf("%u\n", window);
  std::fflush(stdout);

  pollfd watched[] = {{STDIN_FILENO, POLLIN, 0},
                      {signals, POLLIN, 0},
                      {xcb_get_file_descriptor(connection), POLLIN, 0}};
  for (;;) {
    if (poll(watched, 3, -1) < 0) continue;  // interrupted: look again
    if (watched[0].revents != 0) {
      char buffer[256];
      const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
      if (n <= 0) break;  // closed (or unreadable): the test is done with the window
    }
    if (watched[1].revents != 0) break;
    if (watched[2].revents != 0) {
      // Events are only drained; a lost connection ends the program.
      while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) std::free(event);
      if (xcb_connection_has_error(connection)) return 1;
    }
  }
  xcb_destroy_window(connection, window);
  xcb_flush(connection);
  xcb_disconnect(connection);
  return 0;
}
