# The engine keeps its backends to itself (DESIGN.md, Layers). Linking them PRIVATE keeps their -I flags
# away from the game, but most of their headers are reachable without any flag (<SDL2/SDL.h>,
# <epoxy/gl.h>, <AL/al.h>, <bullet/btBulletDynamicsCommon.h>). So every header of every backend gets a
# stand-in here that stops the compile with a message saying where to go instead, and
# knotshot_forbid_backends() puts these stand-ins first on a target's include path.
set(KNOTSHOT_FORBIDDEN_HEADERS_DIR ${PROJECT_BINARY_DIR}/forbidden-headers)

# Writes a stand-in for each header below `dir`, under `prefix` (empty, or the directory name with a
# slash that the system include path reaches it by).
function(_knotshot_forbid_headers_in dir prefix backend advice)
  file(GLOB_RECURSE headers RELATIVE ${dir} ${dir}/*.h ${dir}/*.hpp)
  foreach(header ${headers})
    set(name ${prefix}${header})
    file(WRITE ${KNOTSHOT_FORBIDDEN_HEADERS_DIR}/${name}
      "// Written by cmake/Layers.cmake: game and content code do not include the engine's backends.\n"
      "#error \"<${name}> is ${backend}, which only the engine sees: ${advice} (DESIGN.md, Layers)\"\n")
  endforeach()
endfunction()

# One backend: what it is called, what to use instead, the directories its pkg-config flags add (their
# headers are then reachable by bare name), and the directories under the system include path that hold
# its headers.
function(_knotshot_forbid_backend backend advice)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "FLAGGED_DIRS;SYSTEM_SUBDIRS")
  foreach(dir ${arg_FLAGGED_DIRS})
    _knotshot_forbid_headers_in(${dir} "" "${backend}" "${advice}")
  endforeach()
  foreach(root ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
    foreach(subdir ${arg_SYSTEM_SUBDIRS})
      if(IS_DIRECTORY ${root}/${subdir})
        _knotshot_forbid_headers_in(${root}/${subdir} ${subdir}/ "${backend}" "${advice}")
      endif()
    endforeach()
  endforeach()
endfunction()

file(REMOVE_RECURSE ${KNOTSHOT_FORBIDDEN_HEADERS_DIR})
_knotshot_forbid_backend(SDL
  "read input through engine/input/Input.h, rumble through engine/haptics/HapticSystem.h, the screen through engine/core/Screen.h"
  FLAGGED_DIRS ${SDL2_INCLUDE_DIRS} SYSTEM_SUBDIRS SDL2)
_knotshot_forbid_backend(OpenGL
  "draw through the engine's render components (engine/render, engine/ui)"
  FLAGGED_DIRS ${EPOXY_INCLUDE_DIRS} SYSTEM_SUBDIRS epoxy GL EGL GLES GLES2 GLES3 KHR)
_knotshot_forbid_backend(Bullet
  "use engine/physics (Rigidbody, the colliders and joints, the queries in Physics.h)"
  FLAGGED_DIRS ${BULLET_INCLUDE_DIRS} SYSTEM_SUBDIRS bullet)
_knotshot_forbid_backend(OpenAL
  "play sound through engine/audio (AudioSource, AudioSystem)"
  FLAGGED_DIRS ${OPENAL_INCLUDE_DIRS} SYSTEM_SUBDIRS AL)

# Game and content code: a backend header, included directly or through an engine header that is not
# public (engine/platform/Window.h, engine/physics/DynamicsWorld.h), fails to compile.
function(knotshot_forbid_backends target)
  target_include_directories(${target} BEFORE PRIVATE ${KNOTSHOT_FORBIDDEN_HEADERS_DIR})
endfunction()
