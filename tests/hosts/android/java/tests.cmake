# The host's own Java classes (hosts/android/java) compiled by javac against small stand-ins of the few
# Android and SDL classes they use (stand-ins/, never shipped); a compile error or warning fails the build.
# The tests start a Java VM over the compiled classes and drive the Java HTTP backend through the engine's
# HTTP client, and read the activity's library list.
find_package(Java REQUIRED COMPONENTS Development Runtime)
set(host_java_dir ${CMAKE_BINARY_DIR}/tests/java-host)
file(GLOB_RECURSE stand_in_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${rel}/stand-ins/*.java)
file(GLOB_RECURSE host_java_srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/hosts/android/java/*.java)
set(host_java_stamp ${host_java_dir}/classes.stamp)
add_custom_command(OUTPUT ${host_java_stamp}
                   COMMAND ${CMAKE_COMMAND} -E rm -rf ${host_java_dir}/stand-ins ${host_java_dir}/classes
                   COMMAND ${Java_JAVAC_EXECUTABLE} --release 8 -d ${host_java_dir}/stand-ins ${stand_in_srcs}
                   COMMAND ${Java_JAVAC_EXECUTABLE} --release 8 -Xlint:all -Xlint:-options -Werror
                           -cp ${host_java_dir}/stand-ins -d ${host_java_dir}/classes ${host_java_srcs}
                   COMMAND ${CMAKE_COMMAND} -E touch ${host_java_stamp}
                   DEPENDS ${stand_in_srcs} ${host_java_srcs}
                   COMMENT "Compiling the Android host's Java classes against the stand-ins" VERBATIM)
add_custom_target(${name}_classes DEPENDS ${host_java_stamp})
add_dependencies(${name} ${name}_classes)
target_link_libraries(${name} PRIVATE tessarind_android_bridge tessarind_jvm)
target_compile_definitions(${name} PRIVATE TESSARIND_HOST_CLASSES="${host_java_dir}/classes"
                           TESSARIND_HOST_STAND_INS="${host_java_dir}/stand-ins"
                           TESSARIND_ANDROID_LIBRARY_NAME="$<TARGET_FILE_NAME:tessarind_android>")

# The APK's manifest against the compiled host classes and the launcher icons the main build baked, and the
# Android configuration of the top-level CMake files configured over stand-ins of the fetched sources (this
# machine has no NDK); the main build runs them, the sanitizer builds need not.
if(NOT TESSARIND_SANITIZE)
  set(manifest_check_src ${CMAKE_CURRENT_SOURCE_DIR}/${rel}/checks/ManifestCheck.java)
  set(manifest_check_stamp ${host_java_dir}/checks.stamp)
  add_custom_command(OUTPUT ${manifest_check_stamp}
                     COMMAND ${Java_JAVAC_EXECUTABLE} --release 8 -Xlint:all -Werror -d ${host_java_dir}/checks
                             ${manifest_check_src}
                     COMMAND ${CMAKE_COMMAND} -E touch ${manifest_check_stamp}
                     DEPENDS ${manifest_check_src} VERBATIM)
  add_custom_target(${name}_checks ALL DEPENDS ${manifest_check_stamp})
  add_test(NAME android_manifest_check
           COMMAND ${Java_JAVA_EXECUTABLE} -cp
                   ${host_java_dir}/checks:${host_java_dir}/classes:${host_java_dir}/stand-ins ManifestCheck
                   ${PROJECT_SOURCE_DIR}/hosts/android/app/src/main/AndroidManifest.xml
                   ${TESSARIND_TEST_ASSETS_DIR}/icon/android)
  set_tests_properties(android_manifest_check PROPERTIES LABELS ${rel})
  add_test(NAME android_configure_check
           COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
                   -DWORK_DIR=${CMAKE_BINARY_DIR}/tests/android-configure-check
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/${rel}/android_configure_check.cmake)
  set_tests_properties(android_configure_check PROPERTIES LABELS ${rel})
endif()
