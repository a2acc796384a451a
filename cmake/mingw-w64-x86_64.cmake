# Cross-builds for 64-bit Windows with Debian's MinGW-w64 (the posix thread
# model, g++-mingw-w64-x86-64-posix): tools/build-windows.sh passes this as
# CMAKE_TOOLCHAIN_FILE. Programs, headers and libraries come from the MinGW
# tree; build-time tools (CMake, the icon packer) from the host.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ship_mingw_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ship_mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ship_mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${ship_mingw_triplet}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ship_mingw_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Where a built test program runs on this machine: Wine. Debian keeps the
# 64-bit loader off PATH.
find_program(SHIP_WINE wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(SHIP_WINE wine64)
if(SHIP_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SHIP_WINE})
endif()
