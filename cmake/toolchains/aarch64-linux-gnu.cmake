# Cross-builds for 64-bit Arm (a phone-class processor) with Debian's cross compiler and its multiarch
# libraries (crossbuild-essential-arm64 and the :arm64 -dev packages; scripts/cross-check installs
# them). Programs the build runs itself, such as the tests, run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Multiarch keeps arm64 libraries beside the machine's own, under /usr/lib/aarch64-linux-gnu, and
# headers mostly shared under /usr/include: the root path alone finds the cross compiler's own files
# but misses libraries such as SQLite, hence the library architecture too.
set(CMAKE_FIND_ROOT_PATH "/usr/aarch64-linux-gnu;/")
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config must read the arm64 .pc files, not the machine's own.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# `-L /` gives qemu the machine's root, where multiarch keeps the arm64 loader and libraries; the cross
# toolchain's own folder (/usr/aarch64-linux-gnu) mixes its loader with the multiarch libc and hangs at
# the first thread.
set(CMAKE_CROSSCOMPILING_EMULATOR "qemu-aarch64;-L;/")
