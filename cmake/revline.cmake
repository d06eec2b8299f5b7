# One static library per source folder: revline_library(<name> DEPS <libs...>)
# compiles every .cpp in the calling folder, and exposes src/ as the include
# root so headers are included as "engine/core/game_object.h".
function(revline_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # A subsystem folder before its first source: others may already link it.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# One GoogleTest program per test folder, labelled with the folder's name so
# `ctest -L <label>` runs one subsystem.
function(revline_test_suite label)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  # Named after the folder, so two folders may share a label.
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(target ${folder}_tests)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  include(GoogleTest)
  gtest_discover_tests(${target} PROPERTIES LABELS ${label} DISCOVERY_TIMEOUT 60)
  # The discovered tests run one per process; the whole program in one
  # process as well, so state one test leaves behind for the next fails here.
  add_test(NAME ${target}.whole COMMAND ${target})
  set_tests_properties(${target}.whole PROPERTIES LABELS ${label})
endfunction()

# Adds every sub-folder that has a CMakeLists.txt, in sorted order after the
# names given as FIRST (which others link, so they are defined before them).
function(revline_add_subfolders)
  cmake_parse_arguments(ARG "" "" "FIRST" ${ARGN})
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  list(REVERSE ARG_FIRST)
  foreach(first IN LISTS ARG_FIRST)
    if(first IN_LIST children)
      list(REMOVE_ITEM children ${first})
      list(PREPEND children ${first})
    endif()
  endforeach()
  foreach(child IN LISTS children)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
