#pragma once
#include "platform/private_header.h"
// The GL entry points: libepoxy's loader on the desktop (GL 3.3 core), emscripten's
// WebGL2 on the web (GLES 3.0). The renderer keeps to what both offer.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
