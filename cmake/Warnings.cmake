# Our own targets compile with warnings on; third-party headers come in as SYSTEM includes. The test build
# (./test.sh) turns them into errors so none slip in; a player's Release build never fails on a new
# compiler's new warning.
function(knotshot_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wdouble-promotion)
  if(KNOTSHOT_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
