#include "pack/pack_media.h"

#include <cstdlib>

#include "media/gst_media_player.h"
#include "pack/pack_actions.h"

void WarnAboutUnplayableMedia(const std::vector<std::string>& files) {
  if (files.empty()) return;
  // Nothing is played: opening needs no sound card (unless the user chose an output).
  setenv("SLIDESAVER_AUDIO_SINK", "fakesink", 0);
  setenv("SLIDESAVER_VIDEO_SINK", "fakesink", 0);
  GstMediaPlayer player;
  for (const std::string& file : files) {
    player.SetFileName(file);
    try {
      player.Open();
    } catch (const MediaError& e) {
      Warn(std::string(e.what()) + " (packed all the same; the saver skips what it cannot play)");
    }
    player.Close();
  }
}
