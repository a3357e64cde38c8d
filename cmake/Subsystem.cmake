# One static library per subsystem, made of every source file in its folder.
# Files are globbed so that adding a file never needs a CMake edit.
function(tobrenvalt_subsystem name)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT sources)
    set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(tobrenvalt_${name} STATIC ${sources})
  target_include_directories(tobrenvalt_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(tobrenvalt_${name} PUBLIC ${ARG_LINK})
endfunction()
