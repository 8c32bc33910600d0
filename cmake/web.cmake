# The web build: Debian's emscripten, Bullet compiled from Debian's source by scripts/web-deps
# (into BEEYARD_WEB_DEPS), the header-only libraries straight from the host's /usr/include,
# and emscripten's own WebGL2 and html5 APIs in place of SDL2 and libepoxy.
set(BEEYARD_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
  "Where scripts/web installed the libraries it compiled for the web")

# Header-only libraries work for any target, but the host's /usr/include as a whole must
# stay out of sight of the wasm compiler: each one is linked into a folder of its own.
set(host_headers "${CMAKE_BINARY_DIR}/host-include")
foreach(library glm nlohmann stb)
  file(MAKE_DIRECTORY "${host_headers}")
  if(NOT EXISTS "${host_headers}/${library}")
    file(CREATE_LINK "/usr/include/${library}" "${host_headers}/${library}" SYMBOLIC)
  endif()
endforeach()
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE "${host_headers}")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${host_headers}")

set(bullet_libs BulletDynamics BulletCollision LinearMath)
add_library(beeyard_web_bullet INTERFACE)
target_include_directories(beeyard_web_bullet SYSTEM INTERFACE "${BEEYARD_WEB_DEPS}/include/bullet")
foreach(lib ${bullet_libs})
  set(archive "${BEEYARD_WEB_DEPS}/lib/lib${lib}.a")
  if(NOT EXISTS "${archive}")
    message(FATAL_ERROR "${archive} is missing: scripts/web (through scripts/web-deps) compiles Bullet for the web")
  endif()
  target_link_libraries(beeyard_web_bullet INTERFACE "${archive}")
endforeach()

# emcc's JavaScript optimiser finds Debian's node modules (acorn) only through NODE_PATH;
# set for every link, a plain `cmake --build` of this tree works from any shell.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")

# C++ exceptions carry the engine's null-reference and load errors; emscripten's are
# off unless asked for, in the compiler and the linker alike.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The web library offers coroutines only as <experimental/coroutine> (see
# platform/core/coroutine.h), which this compiler flags as going away in its next version.
add_compile_options(-Wno-deprecated-experimental-coroutine)

add_library(beeyard_web_backend INTERFACE)
target_link_libraries(beeyard_web_backend INTERFACE beeyard_web_bullet)
set(BEEYARD_BACKEND_LIBS beeyard_web_backend)

# Desktop backends the web build leaves out; their *_web.cpp counterparts replace them.
set(BEEYARD_DESKTOP_ONLY_SOURCES
  "/(platform/(core/library_log|store/(prefs|save_database|set_aside|log_folder)|gl/window|input/sdl_touch_input|audio/audio|haptics/vibration|sceneio/scene_prefetch|clients/(http_post_curl|host_lookup|outbox|log_sender|worker_thread|crash_reports|attribution_exchange|system_facts))|app/window_runner)\\.cpp$")
