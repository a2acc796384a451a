# The keys that play, read from game/constants.h, where they are named once
# (LeftArrowKey, UpArrowKey, RightArrowKey, CtrlKey), into variables of the
# same names, for the browser's JavaScript and pages that configure_file
# writes (@CtrlKey@). A code not found there stops the configure.
set(ship_game_constants ${PROJECT_SOURCE_DIR}/game/constants.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ship_game_constants})
file(STRINGS ${ship_game_constants} ship_key_lines REGEX "Key = ")
foreach(key LeftArrowKey UpArrowKey RightArrowKey CtrlKey)
  if(NOT ship_key_lines MATCHES "std::int16_t ${key} = ([0-9]+)")
    message(FATAL_ERROR "${ship_game_constants} has no `inline constexpr std::int16_t ${key} = N;`:"
      " the page's controls take their key codes from there")
  endif()
  set(${key} ${CMAKE_MATCH_1})
endforeach()
