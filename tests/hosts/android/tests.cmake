# The JNI bridge tests start a real Java VM: they link the bridge objects and libjvm, and put test doubles
# of the host's Java classes, compiled here by javac, on class paths of their own (one folder per class, so
# a test can leave a class out).
find_package(Java REQUIRED COMPONENTS Development)
set(doubles_dir ${CMAKE_BINARY_DIR}/tests/java-doubles)
set(double_classes)
foreach(part host version net)
  file(GLOB_RECURSE java_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${rel}/java/${part}/*.java)
  set(stamp ${doubles_dir}/${part}.stamp)
  add_custom_command(OUTPUT ${stamp}
                     COMMAND ${Java_JAVAC_EXECUTABLE} --release 11 -d ${doubles_dir}/${part} ${java_srcs}
                     COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
                     DEPENDS ${java_srcs} VERBATIM)
  list(APPEND double_classes ${stamp})
endforeach()
add_custom_target(${name}_java_doubles DEPENDS ${double_classes})
add_dependencies(${name} ${name}_java_doubles tessarind_android)
target_link_libraries(${name} PRIVATE tessarind_android_bridge tessarind_jvm)
target_compile_definitions(${name} PRIVATE TESSARIND_JAVA_DOUBLES="${doubles_dir}"
                           TESSARIND_ANDROID_LIBRARY="$<TARGET_FILE:tessarind_android>")
