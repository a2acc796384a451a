# The browser build (Emscripten): included by the top-level CMakeLists.txt in
# place of the desktop's install rules and package. Its tests are in
# tests/web and bench/web.
#
#   site/            the game as a web page: index.html, ship.js, ship.wasm,
#                    and what makes it an installable app that starts
#                    offline: manifest.webmanifest, its icons and
#                    service-worker.js; any static file server can serve it
#                    as it is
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

# The site's icons are drawn by the same code as the desktop's, with the icon
# tool built for the build machine (tools/build-web.sh builds it): the wasm
# build of it could not run here.
set(SHIP_HOST_ICON_TOOL "" CACHE FILEPATH
  "ship-icon built for the build machine: draws the site's icons")
if(NOT EXISTS "${SHIP_HOST_ICON_TOOL}")
  message(FATAL_ERROR "SHIP_HOST_ICON_TOOL must name ship-icon built for this machine "
    "(got '${SHIP_HOST_ICON_TOOL}'); tools/build-web.sh builds it")
endif()

# ship_web_app(TARGET SITE_DIR PROGRAM): makes the site in SITE_DIR, whose
# page PROGRAM is, an app a browser installs and starts offline: the web app
# manifest and its icons (192 and 512 pixels, the sizes browsers ask for),
# and the service worker that keeps every file of the site. The worker is
# written last, by TARGET, from whatever files SITE_DIR holds then; a target
# that adds files to the site must come before it (add_dependencies).
set(ship_web_dir ${CMAKE_CURRENT_LIST_DIR})
function(ship_web_app target site program)
  set(icons)
  foreach(size 192 512)
    set(png ${site}/icon-${size}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${SHIP_HOST_ICON_TOOL} ${size} ${png}
      DEPENDS ${SHIP_HOST_ICON_TOOL}
      COMMENT "Drawing the site's ${size}x${size} icon"
      VERBATIM)
    list(APPEND icons ${png})
  endforeach()
  configure_file(${ship_web_dir}/manifest.webmanifest ${site}/manifest.webmanifest COPYONLY)
  # Always run: it lists the folder as it is, and rewrites the worker only
  # when a file changed.
  add_custom_target(${target} ALL
    COMMAND ${CMAKE_COMMAND} -DSITE=${site} -DVERSION=${PROJECT_VERSION}
      -DTEMPLATE=${ship_web_dir}/service_worker.js -P ${ship_web_dir}/site_worker.cmake
    DEPENDS ${icons} ${ship_web_dir}/service_worker.js ${ship_web_dir}/site_worker.cmake
    COMMENT "Listing ${site} for its service worker"
    VERBATIM)
  add_dependencies(${target} ${program})
endfunction()
ship_web_app(ship_site ${ship_site_dir} ship)

# There is no libpng here, so ship-replay has no --png and the pictures'
# fields go unused, which clang points out.
set_source_files_properties(${PROJECT_SOURCE_DIR}/tools/replay/frame_pictures_absent.cpp
  DIRECTORY ${PROJECT_SOURCE_DIR}/tools/replay
  PROPERTIES COMPILE_OPTIONS -Wno-unused-private-field)
# node reads and writes the files and streams of the machine it runs on; the
# program is one file, with the wasm inside it.
target_link_options(ship-replay PRIVATE
  -sENVIRONMENT=node -sNODERAWFS=1 -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH -sEXIT_RUNTIME=1)
