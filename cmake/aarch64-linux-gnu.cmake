# Cross-builds for 64-bit ARM Linux (Debian's arm64) with Debian's cross
# compiler (g++-aarch64-linux-gnu) against the arm64 libraries installed
# beside the build machine's through multiarch (libsdl2-dev:arm64 and the
# rest, in /usr/lib/aarch64-linux-gnu): tools/release.sh passes this as
# CMAKE_TOOLCHAIN_FILE. Tools that run during the build come from the build
# machine (SHIP_HOST_ICON_TOOL) or run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(ship_arm64_triplet aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${ship_arm64_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${ship_arm64_triplet}-g++)
# Libraries and their CMake files are looked for in the arm64 folders only
# (lib/aarch64-linux-gnu); programs are the build machine's.
set(CMAKE_LIBRARY_ARCHITECTURE ${ship_arm64_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

# Where a built program runs on this machine: qemu-user. Multiarch put the
# arm64 C library and loader where the programs look for them.
find_program(SHIP_QEMU_AARCH64 qemu-aarch64)
if(SHIP_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SHIP_QEMU_AARCH64})
endif()
