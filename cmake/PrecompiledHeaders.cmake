# The standard library and the engine's object model are included by nearly every file; compiling them
# once per target keeps the sanitized test build quick.
function(knotshot_precompile target)
  target_precompile_headers(${target} PRIVATE
    <algorithm> <functional> <map> <memory> <string> <unordered_map> <vector>
    "${PROJECT_SOURCE_DIR}/engine/core/Math.h"
    "${PROJECT_SOURCE_DIR}/engine/core/Engine.h"
    "${PROJECT_SOURCE_DIR}/engine/core/GameObject.h"
    ${ARGN})
endfunction()
