#pragma once
#include "platform/private_header.h"
// The renderer's shaders, without #version (see gl_program.h).
namespace engine::gl::shaders {

// Mesh attribute locations, shared by every mesh program.
inline constexpr unsigned kPosition = 0, kNormal = 1, kModel = 2 /* 2..5 */, kColor = 6, kSurface = 7;

// Put before the mesh programs' vertex shaders.
extern const char* const kInstanceInputs;
// Put first in both of the scene program's stages for the lower steps' lighting.
extern const char* const kPlainLighting;
extern const char* const kSceneVertex;
extern const char* const kSceneFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;  // covers the window; also the stretch's
extern const char* const kSkyFragment;
extern const char* const kStretchFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace engine::gl::shaders
