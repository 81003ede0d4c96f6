# add_layer_folders(<dir>): adds every sub-folder of <dir> (recursively through
# the folders that group others, such as src/ui) that holds a CMakeLists.txt.
function(add_layer_folders dir)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${dir}
       ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    set(path ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${child})
    if(EXISTS ${path}/CMakeLists.txt)
      add_subdirectory(${dir}/${child})
    elseif(IS_DIRECTORY ${path})
      add_layer_folders(${dir}/${child})
    endif()
  endforeach()
endfunction()

# veltrano_add_test(<target> SOURCES ... LIBS ... [QT]): one GoogleTest program per folder.
# QT programs use the Qt test main (offscreen platform, private config folder);
# the others use the plain core main.
function(veltrano_add_test target)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  if(ARG_QT)
    target_link_libraries(${target} PRIVATE veltrano_test_main_qt ${ARG_LIBS})
  else()
    target_link_libraries(${target} PRIVATE veltrano_test_main ${ARG_LIBS})
  endif()
  target_compile_definitions(${target} PRIVATE
    VELTRANO_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
endfunction()
