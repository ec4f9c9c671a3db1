# The gallery's picture tests draw the example's scene and its art, and run its program; they share the widget
# tests' helpers.
target_sources(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/engine/widgets/widget_test_support.cpp)
target_link_libraries(${name} PRIVATE tessarind_widget_gallery)
# One test runs the example program itself.
add_dependencies(${name} widget_gallery)
target_compile_definitions(${name} PRIVATE TESSARIND_WIDGET_GALLERY="$<TARGET_FILE:widget_gallery>")
