# Our own targets compile with warnings on; third-party headers come in as SYSTEM includes. The test build
# (./test.sh) turns them into errors so none slip in; a player's Release build never fails on a new
# compiler's new warning.
function(knotshot_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow)
  # GCC flags float-to-double promotion in arithmetic, where it costs; clang's flag also fires on every
  # float passed to a double parameter, which the engine's time and tween calls do by design.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wdouble-promotion)
  endif()
  if(KNOTSHOT_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
