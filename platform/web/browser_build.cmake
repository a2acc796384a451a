# The browser build (Emscripten): included by the top-level CMakeLists.txt in
# place of the desktop's install rules and package. Its tests are in
# tests/web and bench/web.
#
#   site/            the game as a web page: index.html, ship.js, ship.wasm;
#                    any static file server can serve it as it is
#   ship-replay.js   the replay tool for node, output for output the same as
#                    the native one

# Every file is compiled with what the toolchain's C++ library still lacks.
target_compile_options(ship_options INTERFACE
  "SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/libcxx_compat.h")
target_compile_options(ship_options INTERFACE -flto)
target_link_options(ship_options INTERFACE -flto)

set(ship_site_dir ${PROJECT_BINARY_DIR}/site)
set_target_properties(ship PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ship_site_dir})
# The page names the game's version (@PROJECT_VERSION@).
configure_file(${CMAKE_CURRENT_LIST_DIR}/index.html ${ship_site_dir}/index.html @ONLY)
# The viewer: a second page of the site, playing scripts in the same program.
target_link_libraries(ship PRIVATE ship_watch_page)
configure_file(${CMAKE_CURRENT_LIST_DIR}/watch.html ${ship_site_dir}/watch.html @ONLY)

# There is no libpng here, so ship-replay has no --png and the pictures'
# fields go unused, which clang points out.
set_source_files_properties(${PROJECT_SOURCE_DIR}/tools/replay/frame_pictures_absent.cpp
  DIRECTORY ${PROJECT_SOURCE_DIR}/tools/replay
  PROPERTIES COMPILE_OPTIONS -Wno-unused-private-field)
# node reads and writes the files and streams of the machine it runs on; the
# program is one file, with the wasm inside it.
target_link_options(ship-replay PRIVATE
  -sENVIRONMENT=node -sNODERAWFS=1 -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH -sEXIT_RUNTIME=1)
