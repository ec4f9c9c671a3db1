# The gallery's picture tests draw the example's scene and its art; they share the widget tests' helpers.
target_sources(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/engine/widgets/widget_test_support.cpp)
target_link_libraries(${name} PRIVATE tessarind_widget_gallery)
