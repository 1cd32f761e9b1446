# One library per source folder, named after its path
# (src/platform/core -> pw_platform_core), static or, in developer builds,
# shared (cmake/quick_builds.cmake). Header-only folders become
# interface libraries; RECURSE takes the sources of sub-folders too (a folder
# whose sub-folders only sort its content). Keeping folders apart as targets makes a wrong
# include or a layering slip fail to link instead of passing silently.
function(pw_module dir)
  cmake_parse_arguments(ARG "RECURSE" "" "DEPS;PRIVATE_LIBS" ${ARGN})
  string(REPLACE "/" "_" name "pw_${dir}")
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
  else()
    file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
  endif()
  if(sources)
    add_library(${name} ${PW_LIBRARY_KIND} ${sources})
    set_property(GLOBAL APPEND PROPERTY PW_LIBRARIES ${name})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_LIBS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# One test executable per test folder (tests/platform/core -> test_platform_core),
# linked against the given libraries and GoogleTest's main. GRAPHICS marks
# tests that open a GL context.
function(pw_test_folder dir)
  cmake_parse_arguments(ARG "GRAPHICS;RECURSE" "" "LIBS" ${ARGN})
  string(REPLACE "/" "_" name "test_${dir}")
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
  else()
    file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} pw_test_support GTest::gtest GTest::gtest_main)
  # The test programs' shared precompiled header (tests/CMakeLists.txt).
  target_precompile_headers(${name} REUSE_FROM pw_test_pch)
  # The test-name check lists every test binary.
  set_property(GLOBAL APPEND PROPERTY PW_TEST_BINARIES ${name})
  if(ARG_GRAPHICS)
    # Mesa, SDL and the X libraries keep allocations to the end of the
    # process, which the leak checker would report as ours.
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                         PROPERTIES TIMEOUT 120 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
  endif()
endfunction()
