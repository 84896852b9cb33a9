/*
 * Sets the X root window's background on a connection of its own, kept by the server after this
 * program ends. ShowRootWindowWallpaper first checks that the root visual lays pixels out as
 * RGB32. It then draws the picture at screen size with RootWindowPicture and uploads it into a new
 * pixmap in pieces through PutImage. A pixmap that a previous setter kept is freed, and the new
 * pixmap is named in both root properties and made the background. Requests go out unchecked; the
 * final checked request serves as the point where all earlier errors are gathered.
 */
#include "desktop/root_window_wallpaper.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

#include <xcb/xcb.h>

#include "codec/picture_loader.h"

namespace {

// xcb replies are malloc'd and must be released with free.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// only_if_exists is 0, so the server creates the atom when it is new; a missing reply throws.
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  Reply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(
          c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr),
      &std::free);
  if (!reply) throw std::runtime_error(std::string("the X server did not name the atom ") + name);
  return reply->atom;
}

// The pixmap a root property names, or 0.
xcb_pixmap_t RootPixmap(xcb_connection_t* c, xcb_window_t root, xcb_atom_t property) {
  // Asks for one 32-bit unit of type PIXMAP, enough for one pixmap ID.
  Reply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(c, xcb_get_property(c, 0, root, property, XCB_ATOM_PIXMAP, 0, 1),
                             nullptr),
      &std::free);
  // A missing property, another type, or a value that is not exactly 4 bytes gives 0.
  if (!reply || reply->type != XCB_ATOM_PIXMAP || xcb_get_property_value_length(reply.get()) != 4)
    return 0;
  xcb_pixmap_t pixmap = 0;
  std::memcpy(&pixmap, xcb_get_property_value(reply.get()), sizeof pixmap);
  return pixmap;
}

// Counts `number` down while walking the screens: 2 gives the third screen, and a number beyond
// the count gives nullptr.
xcb_screen_t* ScreenNumber(xcb_connection_t* c, int number) {
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (; it.rem > 0; --number, xcb_screen_next(&it))
    if (number == 0) return it.data;
  return nullptr;
}

// Whether the screen keeps pixels as QImage::Format_RGB32 lays them out: 24-bit true colour
// in 32-bit little-endian words, red in the high byte.
bool HoldsRgb32(xcb_connection_t* c, const xcb_screen_t* screen) {
  const xcb_setup_t* setup = xcb_get_setup(c);
  if (screen->root_depth != 24 || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
    return false;
  bool bpp32 = false;
  for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem > 0; xcb_format_next(&f))
    if (f.data->depth == 24) bpp32 = f.data->bits_per_pixel == 32;
  if (!bpp32) return false;
  for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem > 0; xcb_depth_next(&d)) {
    for (auto v = xcb_depth_visuals_iterator(d.data); v.rem > 0; xcb_visualtype_next(&v)) {
      // Only the root visual is checked: true colour with red, green and blue in the low three
      // bytes.
      if (v.data->visual_id == screen->root_visual)
        return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xFF0000 &&
               v.data->green_mask == 0xFF00 && v.data->blue_mask == 0xFF;
    }
  }
  return false;
}

// Uploads the image in requests the server accepts.
void PutImage(xcb_connection_t* c, xcb_pixmap_t pixmap, const QImage& image) {
  const xcb_gcontext_t gc = xcb_generate_id(c);
  xcb_create_gc(c, gc, pixmap, 0, nullptr);
  const auto rowBytes = static_cast<std::uint32_t>(image.width()) * 4;
  // The maximum request length is given in 4-byte units. Example: 65535 units is 262140 bytes; a
  // 1920-wide row is 7680 bytes, so (262140 − 64) ÷ 7680 gives 34 rows per request. A row larger
  // than a request still gets 1.
  const std::uint32_t maxRequest = xcb_get_maximum_request_length(c) * 4;
  const auto rowsPerRequest =
      static_cast<int>(std::max<std::uint32_t>(1, (maxRequest - 64) / rowBytes));
  for (int y = 0; y < image.height(); y += rowsPerRequest) {
    const int rows = std::min(rowsPerRequest, image.height() - y);
    // RGB32 rows are width × 4 bytes with no padding, so `rows` scan lines from y form one
    // contiguous block.
    xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc,
                  static_cast<std::uint16_t>(image.width()), static_cast<std::uint16_t>(rows), 0,
                  static_cast<std::int16_t>(y), 0, 24, rowBytes * static_cast<std::uint32_t>(rows),
                  image.constScanLine(y));
  }
  xcb_free_gc(c, gc);
}

struct Disconnect {
  void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};

}  // namespace

QImage RootWindowPicture(const QImage& picture, int screenWidth, int screenHeight,
                         WallpaperStyle style) {
  // Black stays wherever a centred picture does not reach.
  QImage screen(screenWidth, screenHeight, QImage::Format_RGB32);
  screen.fill(Qt::black);
  QPainter painter(&screen);
  if (style == WallpaperStyle::Stretched) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(0, 0, screenWidth, screenHeight), picture);
  } else {
    // Offsets go negative when the picture is larger, cutting it evenly: a 2000-wide picture on
    // 1920 columns starts at −40.
    painter.drawImage(
        QPoint((screenWidth - picture.width()) / 2, (screenHeight - picture.height()) / 2),
        picture);
  }
  return screen;
}

bool ShowRootWindowWallpaper(const std::string& file, WallpaperStyle style) {
  // xcb_connect writes the screen number taken from $DISPLAY here.
  int number = 0;
  // A connection of its own: the pixmap must outlive it, and with it this program.
  std::unique_ptr<xcb_connection_t, Disconnect> connection(xcb_connect(nullptr, &number));
  xcb_connection_t* c = connection.get();
  // With no display the connection reports an error instead of being null; that is the "no X"
  // case.
  if (xcb_connection_has_error(c)) return false;
  xcb_screen_t* screen = ScreenNumber(c, number);
  if (screen == nullptr) return false;
  if (!HoldsRgb32(c, screen))
    throw std::runtime_error("the root window's pixels are not 24-bit true colour");

  // LoadPicture throws when the file cannot be read.
  const QImage picture = RootWindowPicture(LoadPicture(file).Image, screen->width_in_pixels,
                                           screen->height_in_pixels, style);
  const xcb_window_t root = screen->root;
  const xcb_pixmap_t pixmap = xcb_generate_id(c);
  xcb_create_pixmap(c, 24, pixmap, root, screen->width_in_pixels, screen->height_in_pixels);
  PutImage(c, pixmap, picture);

  const xcb_atom_t rootPmap = Atom(c, "_XROOTPMAP_ID");
  const xcb_atom_t esetroot = Atom(c, "ESETROOT_PMAP_ID");
  // A pixmap named by both properties was kept by a setter for the root window alone: freeing
  // its client's kept resources frees it.
  const xcb_pixmap_t previous = RootPixmap(c, root, rootPmap);
  // A pixmap named by both properties is killed as a client resource, which frees what its setter
  // kept; an error from that kill is dropped.
  if (previous != 0 && previous == RootPixmap(c, root, esetroot)) {
    if (xcb_generic_error_t* error = xcb_request_check(c, xcb_kill_client_checked(c, previous)))
      std::free(error);
  }
  // Both properties are replaced so that readers of either one find the new pixmap.
  for (const xcb_atom_t property : {rootPmap, esetroot})
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, property, XCB_ATOM_PIXMAP, 32, 1, &pixmap);
  xcb_change_window_attributes(c, root, XCB_CW_BACK_PIXMAP, &pixmap);
  // A width and height of 0 clear to the window's edges, repainting the whole root with the new
  // background.
  xcb_clear_area(c, 0, root, 0, 0, 0, 0);
  // Checked, so this waits for the server: every request above has been handled (or has
  // failed, its error queued) once it returns.
  int errorCode = 0;
  // RetainPermanent keeps the pixmap and properties after the disconnect.
  if (xcb_generic_error_t* error = xcb_request_check(
          c, xcb_set_close_down_mode_checked(c, XCB_CLOSE_DOWN_RETAIN_PERMANENT))) {
    errorCode = error->error_code;
    std::free(error);
  }
  // Errors of the earlier unchecked requests are queued as events with response_type 0; only the
  // first one's code is kept.
  while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
    if (event->response_type == 0 && errorCode == 0)
      errorCode = reinterpret_cast<xcb_generic_error_t*>(event)->error_code;
    std::free(event);
  }
  if (errorCode != 0)
    throw std::runtime_error("the X server refused the wallpaper (error " +
                             std::to_string(errorCode) + ")");
  return true;
}
