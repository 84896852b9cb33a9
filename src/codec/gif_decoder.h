#pragma once
// GIF pictures through giflib: the first image of the file.

#include <string>

#include "codec/picture.h"

// Decodes the first image of the GIF file at path. The picture is the file's logical screen:
// the image sits at its own position on it, and what it does not cover is transparent, as are
// the pixels of its transparent colour and pixels whose index lies beyond its colour table.
// The part of an image that reaches beyond the screen is cut off; an image wholly outside it,
// a missing colour table or a damaged or truncated file throws PictureError.
Picture DecodeGif(const std::string& path);
