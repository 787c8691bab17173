// The web build's stand-in for the desktop's font header: the compositor and the boxes
// of platform/sdl/ draw with the page's typeface instead of SDL_ttf's.
#pragma once

#include "platform/web/fonts.h"

namespace delvaro::sdl {
using FontSet = web::FontSet;
}  // namespace delvaro::sdl
