# The browser page's tests (label web), in Debian's headless chromium through puppeteer-core: the page is built
# first (scripts/web/build, the fixture; on a fresh machine this installs emscripten and chromium and builds
# the libraries once, minutes), then each test serves build-web/ on a free port of 127.0.0.1 (tests/web/run).
# One browser at a time: each draws through SwiftShader on the processor.
add_test(NAME web_page_build COMMAND ${PROJECT_SOURCE_DIR}/scripts/web/build)
set_tests_properties(web_page_build PROPERTIES LABELS web FIXTURES_SETUP web_page TIMEOUT 3600
                     ENVIRONMENT "TESSARIND_ASSETS=${TESSARIND_ASSETS_DIR};TESSARIND_DESKTOP=$<TARGET_FILE:tessarind>;JOBS=6")
set(web_tests first_screen touch_record tab_close menus_first second_tab hidden_clock storage_refused sound_starts
              exit_question version_check resize)
foreach(t ${web_tests})
  set(extra)
  if(t STREQUAL "first_screen")
    set(extra $<TARGET_FILE:tessarind> ${CMAKE_BINARY_DIR}/web)
  endif()
  add_test(NAME web_${t} COMMAND ${PROJECT_SOURCE_DIR}/tests/web/run ${t} ${extra})
  set_tests_properties(web_${t} PROPERTIES LABELS web FIXTURES_REQUIRED web_page RESOURCE_LOCK web_browser
                       TIMEOUT 240)
endforeach()
