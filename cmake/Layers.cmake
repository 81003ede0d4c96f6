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

# veltrano_add_test(<target> SOURCES ... LIBS ... [QT] [THREADS]): one GoogleTest program per
# folder. QT programs use the Qt test main (offscreen platform, private config folder);
# the others use the plain core main.
# Every test of the folder carries the folder's name (dsp, ui/app, ...) as a CTest label.
# THREADS marks a program whose tests run work on threads of its own: its tests also carry the
# label "threads" and the target threads_tests builds it, so that the ThreadSanitizer lane
# builds and runs it (ctest -L threads).
add_custom_target(threads_tests)
function(veltrano_add_test target)
  cmake_parse_arguments(ARG "QT;THREADS" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  if(ARG_QT)
    target_link_libraries(${target} PRIVATE veltrano_test_main_qt ${ARG_LIBS})
  else()
    target_link_libraries(${target} PRIVATE veltrano_test_main ${ARG_LIBS})
  endif()
  target_compile_definitions(${target} PRIVATE
    VELTRANO_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(DIRECTORY PROPERTY LABELS ${folder})
  set(labels)
  if(ARG_THREADS)
    add_dependencies(threads_tests ${target})
    set(labels PROPERTIES LABELS threads)
  endif()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 ${labels})
endfunction()
