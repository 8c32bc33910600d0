# The web programs, included from src/CMakeLists.txt in the web build. Both are the same
# program as on the desktop (app/main.cpp), linked for a different host:
#  - beeyard (beeyard.js): run by node; headless runs read and write the real files.
#  - beeyard_web: the page's program (html5 touch, WebGL2, the save in IndexedDB), put with
#    the page (web/) into BEEYARD_WEB_SITE, a folder any static web server can serve.
set(BEEYARD_WEB_SITE "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the web build puts the page")
set(program_dir "${CMAKE_BINARY_DIR}/page-program")  # the page's program as linked, before web/stage.mjs

# The browser sides of the web backends.
set(js_libraries "${CMAKE_CURRENT_SOURCE_DIR}/platform/store/prefs_web.js"
                 "${CMAKE_CURRENT_SOURCE_DIR}/platform/clients/clients_web.js"
                 "${CMAKE_CURRENT_SOURCE_DIR}/platform/audio/audio_web.js")
list(TRANSFORM js_libraries PREPEND "--js-library=" OUTPUT_VARIABLE js_library_options)
# Both link the renderer; only the page draws with it.
set(web_link_options -sALLOW_MEMORY_GROWTH=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 ${js_library_options})

target_link_options(beeyard PRIVATE ${web_link_options} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)
set_target_properties(beeyard PROPERTIES LINK_DEPENDS "${js_libraries}")

# The page's data: the farm under /assets (the page names its scene). The label font is
# baked into the program (src/CMakeLists.txt), so the page carries no font file.
file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${BEEYARD_ASSET_DIR}/*)

add_executable(beeyard_web app/main.cpp)
target_link_libraries(beeyard_web PRIVATE beeyard_app beeyard_game beeyard_platform)
target_link_options(beeyard_web PRIVATE ${web_link_options}
  -sENVIRONMENT=web -sEXPORTED_FUNCTIONS=_main,_beeyard_report,_beeyard_object_position,_beeyard_screen_rect,_beeyard_frame_stats,_beeyard_tap_targets,_beeyard_drawn_texts,_beeyard_recording,_beeyard_audio_mix
  -sEXPORTED_RUNTIME_METHODS=ccall
  # The module keeps its function names, so a crash report's backtrace names the game's
  # functions: 54 KB more sent on a first visit (brotli), 0.9 MB more to compile.
  --profiling-funcs
  "SHELL:--preload-file ${BEEYARD_ASSET_DIR}@/assets")
set_target_properties(beeyard_web PROPERTIES
  OUTPUT_NAME beeyard
  RUNTIME_OUTPUT_DIRECTORY "${program_dir}"
  LINK_DEPENDS "${js_libraries};${asset_files}")

# The page around the program, laid out by web/stage.mjs: hashed file names, the icons,
# the service worker's list and the compressed twins. index.html is written last.
find_program(BEEYARD_BUILD_NODE node REQUIRED)
find_program(BEEYARD_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(BEEYARD_BROTLI brotli REQUIRED)
set(page_sources index.html page.js sw.js manifest.webmanifest icon.svg settings.conf stage.mjs)
list(TRANSFORM page_sources PREPEND "${PROJECT_SOURCE_DIR}/web/")
add_custom_command(OUTPUT "${BEEYARD_WEB_SITE}/index.html"
  COMMAND ${BEEYARD_BUILD_NODE} "${PROJECT_SOURCE_DIR}/web/stage.mjs" "${program_dir}" "${PROJECT_SOURCE_DIR}/web" "${BEEYARD_WEB_SITE}"
  DEPENDS beeyard_web ${page_sources}
  COMMENT "Laying out the page in ${BEEYARD_WEB_SITE}")
add_custom_target(beeyard_web_page ALL DEPENDS "${BEEYARD_WEB_SITE}/index.html")
