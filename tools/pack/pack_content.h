#pragma once
// What a file holds, told from its first bytes, and whether the saver can play it in the place
// the command line gives it. The saver picks a picture's decoder by the extension alone and
// hands melodies and videos to the media player, which looks at their content.

#include <string>
#include <string_view>

// What a file may be packed as.
enum class PayloadRole { Picture, Background, Video, Melody };

// What a file's first bytes say it is.
struct ContentKind {
  std::string_view Name = {};  // as a sentence says it: "a PNG picture", "text"
  // The extensions under which the saver decodes this picture, "|" between ("jpg|jpeg"); empty
  // for everything the saver does not decode as a picture.
  std::string_view PictureExtensions = {};
  bool Sound = false;  // the media player can play its sound (a melody)
  bool Video = false;  // the media player can show it (a video)
};

// The kind of the file's content; "data of an unknown kind" when nothing matches.
ContentKind SniffContent(const std::string& path);

// Checks that the saver can play the file in `role`. Returns empty when it can. Otherwise
// returns why not; `refuse` is set when the content is wrong for the role (text as a picture, a
// PNG named ".jpg"), and left false when the file is of the right kind but the saver's decoder
// turns it down (too large, damaged): the show then skips it.
std::string PayloadProblem(const std::string& path, PayloadRole role, bool& refuse);
