# The core's tests link the core alone (tests/CMakeLists.txt). Beside them, a check that an SDL include fails
# to build in every engine library but engine/backends/sdl.
if(NOT TESSARIND_SANITIZE)
  set(seam_libraries)
  foreach(lib tessarind_engine_core tessarind_engine_resources tessarind_engine_services tessarind_engine_render
              tessarind_engine_widgets tessarind_engine_sdl)
    list(APPEND seam_libraries "${lib}=$<JOIN:$<TARGET_PROPERTY:${lib},INCLUDE_DIRECTORIES>,|>")
  endforeach()
  add_test(NAME engine_sdl_seam_check
           COMMAND ${CMAKE_COMMAND} -DCXX=${CMAKE_CXX_COMPILER} -DWORK_DIR=${CMAKE_BINARY_DIR}/tests/sdl-seam-check
                   "-DLIBRARIES=${seam_libraries}" -P ${CMAKE_CURRENT_SOURCE_DIR}/${rel}/sdl_seam_check.cmake)
  set_tests_properties(engine_sdl_seam_check PROPERTIES LABELS ${rel})
endif()
