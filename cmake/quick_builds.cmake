# Quicker rebuilds: a compiler cache and a faster linker when the machine has
# them (scripts/setup.sh installs both), and in developer builds the game's
# libraries as shared libraries that a one-file change relinks alone.

# ccache in front of the compilers, unless the launcher was chosen already.
find_program(PW_CCACHE ccache)
if(PW_CCACHE)
  foreach(lang C CXX)
    if(NOT CMAKE_${lang}_COMPILER_LAUNCHER)
      set(CMAKE_${lang}_COMPILER_LAUNCHER "${PW_CCACHE}")
    endif()
  endforeach()
endif()

# mold links a test binary in a fraction of the time GNU ld takes.
include(CheckLinkerFlag)
find_program(PW_MOLD mold)
if(PW_MOLD)
  check_linker_flag(CXX "-fuse-ld=mold" PW_LINKER_MOLD)
  if(PW_LINKER_MOLD)
    # Without --no-fork mold answers before its worker process has let go of
    # the output, and a test binary run at once to list its tests (the build
    # does that) can fail with "Text file busy".
    add_link_options(-fuse-ld=mold -Wl,--no-fork)
  endif()
endif()

# With the tests built, every change to a game library would relink each test
# binary and benchmark that uses it. As shared libraries, a changed .cpp
# relinks its own library only: the executables find the new one when they
# start. A build without the tests (a package's, say) stays one static
# executable; scripts/play.sh builds the game in the tests' tree, so it runs
# on the shared libraries there.
option(PW_SHARED_LIBS "Build the game's libraries as shared libraries (developer builds)" ${PW_BUILD_TESTS})
if(PW_SHARED_LIBS)
  set(PW_LIBRARY_KIND SHARED)
  set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
  # Calls inside a library stay direct, as in a static build.
  add_compile_options(-fno-semantic-interposition)
  set(CMAKE_LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/lib")
  # Installed, each library finds the others beside it (the game's own
  # search path is set where it is installed).
  set(CMAKE_INSTALL_RPATH "$ORIGIN")
else()
  set(PW_LIBRARY_KIND STATIC)
endif()
