# Helpers that turn one source folder into one target, so that a new file in a
# folder needs no edit here.

# Where hosts differ, a folder holds one file per host: NAME_posix.cpp and
# NAME_windows.cpp. Only the target host's file is built.
if(WIN32)
  set(POLYCHORIC_OTHER_HOST_SUFFIX "_posix")
else()
  set(POLYCHORIC_OTHER_HOST_SUFFIX "_windows")
endif()

# Sources of DIR (non-recursive, *.cpp), filtered by file-name prefix:
# ONLY keeps names that start with it, EXCLUDE drops them. Files for another
# host are always left out.
function(polychoric_sources out dir)
  cmake_parse_arguments(ARG "" "ONLY;EXCLUDE" "" ${ARGN})
  file(GLOB files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  set(kept "")
  foreach(f IN LISTS files)
    get_filename_component(name ${f} NAME)
    if(name MATCHES "${POLYCHORIC_OTHER_HOST_SUFFIX}(_test)?\\.cpp$")
      continue()
    endif()
    if(ARG_ONLY AND NOT name MATCHES "^${ARG_ONLY}")
      continue()
    endif()
    if(ARG_EXCLUDE AND name MATCHES "^${ARG_EXCLUDE}")
      continue()
    endif()
    list(APPEND kept ${f})
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# A static library from one folder (ONLY and EXCLUDE as above). LINKS names
# what its code uses, with its usage requirements (include folders, Qt, oneTBB)
# passed on to whatever links it; QT adds Qt Widgets (and Svg where it is built).
function(polychoric_library name dir)
  cmake_parse_arguments(ARG "QT" "ONLY;EXCLUDE" "LINKS" ${ARGN})
  polychoric_sources(srcs ${dir} ONLY "${ARG_ONLY}" EXCLUDE "${ARG_EXCLUDE}")
  if(NOT srcs)
    set(srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  if(ARG_QT)
    target_link_libraries(${name} PUBLIC Qt6::Widgets ${POLYCHORIC_QT_SVG})
  endif()
  if(ARG_LINKS)
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  endif()
endfunction()

# One GoogleTest executable per test folder, linked against the libraries of
# the folders it tests only (LIBS), so that a
# half-finished file elsewhere does not stop its build. QT links Qt Widgets
# and Qt Test and runs it offscreen; QT_GUI the same with Qt Gui alone.
function(polychoric_test name dir)
  if(NOT BUILD_TESTING)
    return()
  endif()
  cmake_parse_arguments(ARG "QT;QT_GUI" "ONLY;EXCLUDE" "LIBS" ${ARGN})
  polychoric_sources(srcs ${dir} ONLY "${ARG_ONLY}" EXCLUDE "${ARG_EXCLUDE}")
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  target_compile_definitions(${name} PRIVATE
    POLYCHORIC_SOURCE_DIR="${CMAKE_SOURCE_DIR}" POLYCHORIC_EXAMPLES_DIR="${CMAKE_SOURCE_DIR}/examples")
  set(env "LC_ALL=;LANG=C.UTF-8")
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE Qt6::Widgets Qt6::Test)
  elseif(ARG_QT_GUI)
    target_link_libraries(${name} PRIVATE Qt6::Gui Qt6::Test)
  endif()
  if(ARG_QT OR ARG_QT_GUI)
    list(APPEND env "QT_QPA_PLATFORM=offscreen" "XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/xdg-${name}")
  endif()
  if(CMAKE_CROSSCOMPILING)
    # Listing the tests would need the target system; run each executable whole
    # (through CMAKE_CROSSCOMPILING_EMULATOR when one is set).
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 900)
  else()
    # The properties are set by a file of our own once the tests are listed:
    # gtest_discover_tests's PROPERTIES flattens a list value such as
    # ENVIRONMENT into further property names, which kept only its first
    # variable and lost the timeout after it. The timeout only guards
    # against a hang: on a loaded machine a test may take many times its
    # usual minute.
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_LIST ${name}_TESTS)
    set(properties ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
    file(GENERATE OUTPUT ${properties} CONTENT
      "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT [==[${env}]==] TIMEOUT 1500)\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${properties})
  endif()
endfunction()
