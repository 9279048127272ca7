# Small helpers so that every folder of src/ and tests/ declares itself in a few lines.

set(QUARVO_WARNINGS -Wall -Wextra)
if(QUARVO_WERROR)
  list(APPEND QUARVO_WARNINGS -Werror)
endif()

# quarvo_library(NAME DEPS dep...): a static library of every .cpp in the calling folder and
# its subfolders; the folder's parent (src/) is its include root.
function(quarvo_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(NOT sources)
    # A folder that holds no code yet still links its dependencies for those that use it.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${QUARVO_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# The thread sanitizer's options for every program run under it (the tests, tests/tsan_canary).
# The first race reported ends the program with a failing exit code. The embedded server takes
# more nested locks than the lock-order check can follow, so that check is off; children of the
# tests (scripts) only start programs. The thread-local interception is off as for the address
# sanitizer (see quarvo_test): the embedded server's threads reach it hundreds of times a run with
# blocks 16 bytes into a page, the runtime takes a range from the bytes before them, and clearing
# the shadow of that range now and then writes outside it and crashes. The blocks come from the
# sanitizer's own allocator, which already marks them fresh.
set(QUARVO_TSAN_OPTIONS
    "TSAN_OPTIONS=halt_on_error=1:exitcode=66:detect_deadlocks=0:die_after_fork=0:intercept_tls_get_addr=0:suppressions=${PROJECT_SOURCE_DIR}/cmake/tsan-suppressions.txt")

# quarvo_test(NAME [ON_X] DEPS dep...): one test executable of every .cpp in the calling folder,
# with the shared test main and fixtures, registered with CTest. The tests run on the offscreen
# platform, or with ON_X on a virtual X display of their own (tests/support/on-xvfb).
function(quarvo_test name)
  cmake_parse_arguments(ARG "ON_X" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${QUARVO_WARNINGS})
  target_link_libraries(${name} PRIVATE quarvo_testsupport ${ARG_DEPS})
  if(ARG_ON_X)
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/tests/support/on-xvfb $<TARGET_FILE:${name}>)
    set(environment "QT_QPA_PLATFORM=xcb;QUARVO_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  else()
    add_test(NAME ${name} COMMAND ${name})
    set(environment "QT_QPA_PLATFORM=offscreen;QUARVO_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  endif()
  if(QUARVO_SANITIZE)
    # Any finding ends the test executable with a failing exit code. The sanitizer runtime of
    # GCC 12 (LLVM 16 and older) misreads a dynamic thread-local block that happens to start 16
    # bytes into a page as one with an old C library's header, and the leak check then crashes
    # on the bogus range it took from there; without that interception the blocks are still
    # scanned as the ordinary heap blocks they are.
    list(APPEND environment
         "ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:intercept_tls_get_addr=0"
         "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan-suppressions.txt:print_suppressions=0"
         "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
  endif()
  if(QUARVO_TSAN)
    list(APPEND environment "${QUARVO_TSAN_OPTIONS}")
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 1200)
endfunction()

# Adds every direct subfolder of the calling folder that has a CMakeLists.txt.
function(quarvo_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
