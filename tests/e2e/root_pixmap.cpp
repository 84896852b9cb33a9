// Reads the root window's wallpaper pixmap the way compositors and terminals find it:
//   root_pixmap                the pixmap _XROOTPMAP_ID names, in hex (exit 1 when none)
//   root_pixmap ID exists      exit 0 when the pixmap ID still exists, 1 when it was freed
//   root_pixmap ID X,Y...      the colours of the pixmap's pixels, RRGGBB, one per line

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_pixmap_t NamedPixmap(xcb_connection_t* c, xcb_window_t root) {
  const char* name = "_XROOTPMAP_ID";
  Reply<xcb_intern_atom_reply_t> atom(
      xcb_intern_atom_reply(
          c, xcb_intern_atom(c, 1, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr),
      &std::free);
  if (!atom || atom->atom == XCB_ATOM_NONE) return 0;
  Reply<xcb_get_property_reply_t> property(
      xcb_get_property_reply(c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_PIXMAP, 0, 1),
                             nullptr),
      &std::free);
  if (!property || xcb_get_property_value_length(property.get()) != 4) return 0;
  xcb_pixmap_t pixmap = 0;
  std::memcpy(&pixmap, xcb_get_property_value(property.get()), 4);
  return pixmap;
}

}  // namespace

int main(int argc, char** argv) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "root_pixmap: cannot reach the X server\n");
    return 2;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  int status = 0;
  if (argc < 2) {
    const xcb_pixmap_t pixmap = NamedPixmap(c, root);
    if (pixmap == 0)
      status = 1;
    else
      std::printf("0x%x\n", pixmap);
  } else {
    const auto pixmap = static_cast<xcb_pixmap_t>(std::strtoul(argv[1], nullptr, 0));
    Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, pixmap), nullptr), &std::free);
    if (!geometry) {
      status = 1;
    } else {
      for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "exists") == 0) continue;
        int x = 0, y = 0;
        if (std::sscanf(argv[i], "%d,%d", &x, &y) != 2) return 64;
        Reply<xcb_get_image_reply_t> image(
            xcb_get_image_reply(
                c,
                xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, static_cast<std::int16_t>(x),
                              static_cast<std::int16_t>(y), 1, 1, 0xFFFFFFFF),
                nullptr),
            &std::free);
        if (!image || xcb_get_image_data_length(image.get()) < 4) return 3;
        std::uint32_t pixel = 0;
        std::memcpy(&pixel, xcb_get_image_data(image.get()), 4);
        std::printf("%06X\n", pixel & 0xFFFFFF);
      }
    }
  }
  xcb_disconnect(c);
  return status;
}
