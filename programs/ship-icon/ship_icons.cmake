# ship_draw_icon(FILE SIZE): a build rule that draws the game's icon into
# FILE, SIZE x SIZE pixels as a PNG, or as SVG when SIZE is `svg`. Every icon
# of every build comes from here: the desktop's, the Windows .ico's and the
# site's.
#
# The tool that draws them: a native build runs the ship-icon it builds
# (a cross build with CMAKE_CROSSCOMPILING_EMULATOR runs it under that); a
# build whose programs cannot run here (Windows, the browser, arm64 in a
# release) takes SHIP_HOST_ICON_TOOL, ship-icon built for the build machine,
# which tools/build-windows.sh, tools/build-web.sh and tools/release.sh build.
set(SHIP_HOST_ICON_TOOL "" CACHE FILEPATH "ship-icon built for the build machine")
if(SHIP_HOST_ICON_TOOL)
  if(NOT EXISTS "${SHIP_HOST_ICON_TOOL}")
    message(FATAL_ERROR "SHIP_HOST_ICON_TOOL names no file: '${SHIP_HOST_ICON_TOOL}'")
  endif()
  set(ship_icon_command ${SHIP_HOST_ICON_TOOL})
elseif(TARGET ship-icon AND (NOT CMAKE_CROSSCOMPILING OR CMAKE_CROSSCOMPILING_EMULATOR))
  set(ship_icon_command ship-icon)
else()
  message(FATAL_ERROR "this build cannot run its own ship-icon: set SHIP_HOST_ICON_TOOL to "
    "ship-icon built for this machine (tools/build-windows.sh and tools/build-web.sh build it)")
endif()

function(ship_draw_icon file size)
  get_filename_component(dir ${file} DIRECTORY)
  if(size STREQUAL "svg")
    set(args --svg ${file})
    set(what "the scalable icon")
  else()
    set(args ${size} ${file})
    set(what "the ${size}x${size} icon")
  endif()
  add_custom_command(OUTPUT ${file}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${ship_icon_command} ${args}
    DEPENDS ${ship_icon_command}
    COMMENT "Drawing ${what}"
    VERBATIM)
endfunction()
