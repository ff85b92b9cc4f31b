# Cross-compiling for 32-bit Windows with Debian's clang and lld, a second compiler beside
# mingw-w64's gcc: LLVM's compiler, linker and resource compiler over mingw-w64's headers and
# libraries, with the C++ library of the gcc cross-compiler (posix thread model, as in
# mingw-i686.cmake).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(triple i686-w64-mingw32)
set(sysroot /usr/${triple})

# Debian's clang 14 does not find that gcc's folder (/usr/lib/gcc/i686-w64-mingw32/12-posix) by
# itself and falls back to the host's /usr/include, so the C++ headers, crtbegin.o and libgcc are
# named here, and the sysroot keeps the host's headers out.
file(GLOB gcc_dirs LIST_DIRECTORIES true /usr/lib/gcc/${triple}/*-posix)
list(SORT gcc_dirs COMPARE NATURAL ORDER DESCENDING)
list(POP_FRONT gcc_dirs gcc_dir)
if(NOT IS_DIRECTORY "${gcc_dir}/include/c++")
  message(FATAL_ERROR "no ${triple} gcc with the posix thread model under /usr/lib/gcc")
endif()

find_program(CMAKE_C_COMPILER NAMES clang REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES clang++ REQUIRED)
set(CMAKE_C_COMPILER_TARGET ${triple})
set(CMAKE_CXX_COMPILER_TARGET ${triple})
set(CMAKE_SYSROOT ${sysroot})
set(cxx_headers "-isystem ${gcc_dir}/include/c++ -isystem ${gcc_dir}/include/c++/${triple}")
string(APPEND cxx_headers " -isystem ${gcc_dir}/include/c++/backward")
set(CMAKE_CXX_FLAGS_INIT "${cxx_headers}")
# libstdc++ and libgcc of the posix thread model call winpthread; lld takes from it only what is
# needed, wherever it stands on the command line.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld -B${gcc_dir} -L${gcc_dir} -lpthread")
# DLLs (the Wine tests' hook) link the same way.
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${CMAKE_EXE_LINKER_FLAGS_INIT}")

# LLVM's binutils; llvm-windres lives only in LLVM's own folder on Debian.
execute_process(COMMAND llvm-config --bindir OUTPUT_VARIABLE llvm_bin OUTPUT_STRIP_TRAILING_WHITESPACE)
find_program(CMAKE_RC_COMPILER NAMES llvm-windres HINTS ${llvm_bin} REQUIRED)
find_program(CMAKE_AR NAMES llvm-ar HINTS ${llvm_bin} REQUIRED)
find_program(CMAKE_RANLIB NAMES llvm-ranlib HINTS ${llvm_bin} REQUIRED)
# The resources are UTF-8: llvm-windres 14 takes no code page from the pragma in quorlin.rc, so it
# is named here (without it the Korean texts of the dialog come out garbled).
set(CMAKE_RC_FLAGS_INIT "--target=${triple} --preprocessor-arg=--sysroot=${sysroot} --codepage=65001")

set(CMAKE_FIND_ROOT_PATH ${sysroot})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# ctest runs the Windows programs through Wine on the test rig's display.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run)
