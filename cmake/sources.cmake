# tanglet_folder(NAME [DEPS ...]): an object library of every .cpp below the calling folder.
# Folders of the game call each other in circles, so they are objects that one archive gathers.
function(tanglet_folder name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} OBJECT ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY TANGLET_FOLDERS ${name})
endfunction()
