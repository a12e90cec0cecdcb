# Libraries that Debian ships but that cannot (yet) be cross-built for Windows
# from this machine's mirror. On Debian each stays required: a build without
# it would quietly lose a feature. For Windows (AUTO) a library that is not
# found switches its feature off and the program says so where it is asked for.
if(WIN32)
  set(POLYCHORIC_FEATURE_DEFAULT AUTO)
else()
  set(POLYCHORIC_FEATURE_DEFAULT ON)
endif()

# polychoric_feature(NAME DESCRIPTION VAR...): POLYCHORIC_WITH_NAME (ON, OFF or
# AUTO) against whether every VAR was found; sets POLYCHORIC_HAVE_NAME and the
# compile definition of that name (1 or 0) for every target.
macro(polychoric_feature name description)
  set(POLYCHORIC_WITH_${name} ${POLYCHORIC_FEATURE_DEFAULT} CACHE STRING "${description}: ON, OFF or AUTO")
  set(_found TRUE)
  foreach(_var ${ARGN})
    if(NOT ${_var})
      set(_found FALSE)
    endif()
  endforeach()
  if(POLYCHORIC_WITH_${name} STREQUAL "AUTO")
    set(POLYCHORIC_HAVE_${name} ${_found})
  elseif(POLYCHORIC_WITH_${name})
    if(NOT _found)
      message(FATAL_ERROR "${description} not found (set POLYCHORIC_WITH_${name}=OFF to build without it)")
    endif()
    set(POLYCHORIC_HAVE_${name} TRUE)
  else()
    set(POLYCHORIC_HAVE_${name} FALSE)
  endif()
  if(POLYCHORIC_HAVE_${name})
    add_compile_definitions(POLYCHORIC_HAVE_${name}=1)
  else()
    add_compile_definitions(POLYCHORIC_HAVE_${name}=0)
    message(STATUS "Building without ${description}")
  endif()
endmacro()
