// Game code reaching the libraries behind the engine, each spelled another way than the
// engine spells it: every include here must be refused (the test reads this file as
// src/bees/library_probe.cpp and counts them).
// clang-format off
#include <SDL.h>
#include "SDL2/SDL_events.h"
#include "epoxy/gl.h"
#include <GLES3/gl3.h>
#include <bullet/btBulletDynamicsCommon.h>
#include "LinearMath/btAlignedAllocator.h"
#include "nlohmann/json.hpp"
#include "curl/curl.h"
#include "stb/stb_image_write.h"
#include <emscripten/html5.h>
#include <dlfcn.h>
#include "/usr/include/sqlite3.h"
#include "../../../../usr/include/sqlite3.h"
#include /* the save */ <sqlite3.h>
#  include \
  <sqlite3.h>
#include_next <sqlite3.h>
%:include "sqlite3.h"
#define SAVE_HEADER <sqlite3.h>
#include SAVE_HEADER
