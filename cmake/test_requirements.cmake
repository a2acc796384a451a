# Whether this build has its tests: SHIP_BUILD_TESTS is AUTO, ON or OFF.
#
#   AUTO  (the default) the tests are built when everything they need is
#         installed; when something is missing they are all left out, and
#         one line says what is missing and how to install it. A plain
#         configure with only the game's packages builds the game.
#   ON    what tools/test.sh asks for: anything missing stops the configure.
#   OFF   no tests.
#
# Included by the top-level CMakeLists.txt before any folder is added. It
# sets SHIP_TESTS (ON or OFF), which every folder tests, and finds what the
# tests use (GTest, benchmark, node, SHIP_TEST_PYTHON: the Python that runs
# the test scripts).

set(SHIP_BUILD_TESTS AUTO CACHE STRING
  "Build the tests: AUTO (when their packages are installed), ON (a missing one is an error) or OFF")
set_property(CACHE SHIP_BUILD_TESTS PROPERTY STRINGS AUTO ON OFF)
string(TOUPPER "${SHIP_BUILD_TESTS}" ship_tests_mode)
if(NOT ship_tests_mode STREQUAL "AUTO")
  # ON, OFF and CMake's other words for true and false (1, YES, FALSE...).
  if(ship_tests_mode MATCHES "^(ON|YES|TRUE|Y|1)$")
    set(ship_tests_mode ON)
  elseif(ship_tests_mode MATCHES "^(OFF|NO|FALSE|N|0)$")
    set(ship_tests_mode OFF)
  else()
    message(FATAL_ERROR "SHIP_BUILD_TESTS is '${SHIP_BUILD_TESTS}': use AUTO, ON or OFF")
  endif()
endif()

if(ship_tests_mode STREQUAL "OFF")
  set(SHIP_TESTS OFF)
  return()
endif()

# What is missing, as the Debian packages that bring it.
set(ship_tests_missing)

# The Python that runs the test scripts must import the modules Debian
# installs for its own interpreter: one found first on PATH (pyenv, a
# virtual environment) may not see them, so /usr/bin/python3 is tried too.
# ship_find_test_python(MODULES <module>... PACKAGES <package>...): the
# package that brings each module, in the same order.
find_package(Python3 COMPONENTS Interpreter QUIET)
function(ship_find_test_python)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "" "MODULES;PACKAGES")
  list(JOIN arg_MODULES ", " imports)
  if(SHIP_TEST_PYTHON)
    set(candidates ${SHIP_TEST_PYTHON})
  else()
    set(candidates ${Python3_EXECUTABLE} /usr/bin/python3)
  endif()
  foreach(candidate IN LISTS candidates)
    if(NOT EXISTS "${candidate}")
      continue()
    endif()
    execute_process(COMMAND ${candidate} -c "import ${imports}"
      RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(status EQUAL 0)
      set(SHIP_TEST_PYTHON ${candidate} CACHE FILEPATH
        "The Python interpreter that runs the test scripts (with python3-xlib and python3-png)")
      return()
    endif()
  endforeach()
  # Which of the packages are missing: each module on its own, so that the
  # line names only those.
  set(missing)
  foreach(module package IN ZIP_LISTS arg_MODULES arg_PACKAGES)
    set(status 1)
    foreach(candidate IN LISTS candidates)
      if(EXISTS "${candidate}")
        execute_process(COMMAND ${candidate} -c "import ${module}"
          RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
      endif()
      if(status EQUAL 0)
        break()
      endif()
    endforeach()
    if(NOT status EQUAL 0)
      list(APPEND missing ${package})
    endif()
  endforeach()
  if(NOT missing)
    # Each module imports in some Python, but none has them all.
    set(missing ${arg_PACKAGES})
  endif()
  set(ship_tests_missing ${ship_tests_missing} ${missing} PARENT_SCOPE)
endfunction()

# ship_test_program(<variable> <program> <package>)
macro(ship_test_program variable program package)
  find_program(${variable} ${program})
  if(NOT ${variable})
    list(APPEND ship_tests_missing ${package})
  endif()
endmacro()

if(EMSCRIPTEN)
  # The page in three browser engines (headless Chromium, Firefox ESR,
  # WebKitGTK's MiniBrowser through its WebDriver on an Xvfb), the replay
  # tool under node, and the model's random scripts in Python. (The npm
  # packages come with the test stage, from tests/web/package-lock.json.)
  ship_test_program(SHIP_NODE node nodejs)
  ship_test_program(SHIP_CHROMIUM chromium chromium)
  ship_test_program(SHIP_FIREFOX firefox-esr firefox-esr)
  ship_test_program(SHIP_WEBKIT_DRIVER WebKitWebDriver webkit2gtk-driver)
  ship_test_program(SHIP_XVFB Xvfb xvfb)
  ship_test_program(SHIP_PYTHON3 python3 python3)
else()
  if(WIN32)
    # googletest built from its sources for Windows, the programs run
    # under Wine (found by the toolchain file).
    set(SHIP_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
      "googletest's sources (Debian: googletest), built for Windows with the tests")
    if(NOT EXISTS ${SHIP_GOOGLETEST_SOURCE}/CMakeLists.txt)
      list(APPEND ship_tests_missing googletest)
    endif()
    if(NOT SHIP_WINE)
      list(APPEND ship_tests_missing wine64)
    endif()
    ship_find_test_python(MODULES "Xlib.ext.xtest" "Xlib.ext.damage" png
      PACKAGES python3-xlib python3-xlib python3-png)
  else()
    find_package(GTest QUIET)
    if(NOT GTest_FOUND)
      list(APPEND ship_tests_missing libgtest-dev)
    endif()
    find_package(benchmark QUIET)
    if(NOT benchmark_FOUND)
      list(APPEND ship_tests_missing libbenchmark-dev)
    endif()
    ship_find_test_python(MODULES "Xlib.ext.xtest" "Xlib.ext.damage" png mpmath
      PACKAGES python3-xlib python3-xlib python3-png python3-mpmath)
    # ImageMagick decodes the clips of ship-replay --gif. Its convert is
    # taken from beside its identify: another convert may come first on PATH.
    ship_test_program(SHIP_IDENTIFY identify imagemagick)
    if(SHIP_IDENTIFY)
      get_filename_component(ship_imagemagick_dir ${SHIP_IDENTIFY} DIRECTORY)
      set(SHIP_CONVERT ${ship_imagemagick_dir}/convert CACHE FILEPATH
        "ImageMagick's convert, which composes a clip's frames for the tests")
    endif()
    # The window tests' display servers and window manager, and valgrind.
    ship_test_program(SHIP_WESTON weston weston)
    ship_test_program(SHIP_OPENBOX openbox openbox)
    ship_test_program(SHIP_VALGRIND valgrind valgrind)
  endif()
  ship_test_program(SHIP_XVFB Xvfb xvfb)
  if(NOT Python3_Interpreter_FOUND AND NOT EXISTS /usr/bin/python3)
    list(APPEND ship_tests_missing python3)
  endif()
endif()

if(ship_tests_missing)
  list(REMOVE_DUPLICATES ship_tests_missing)
  list(JOIN ship_tests_missing " " ship_tests_missing)
  set(ship_tests_line
    "the tests' packages are missing: ${ship_tests_missing} (tools/install-deps.sh test installs them)")
  if(ship_tests_mode STREQUAL "ON")
    message(FATAL_ERROR "SHIP_BUILD_TESTS is ON, but ${ship_tests_line}")
  endif()
  message(NOTICE "-- Tests left out, ${ship_tests_line}")
  set(SHIP_TESTS OFF)
  return()
endif()

set(SHIP_TESTS ON)
