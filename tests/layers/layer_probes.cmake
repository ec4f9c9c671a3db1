# The layers are enforced by the build: two files compiled as if they belonged to the rules layer, one with an
# include of the fight layer above it (its build must fail on that include) and one with includes of its own
# layer and those below (its build must pass). Neither is part of the normal build; the tests build them.
foreach(probe upward downward)
  add_library(layer_probe_${probe} OBJECT EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/${probe}_include_probe.cpp)
  target_link_libraries(layer_probe_${probe} PRIVATE tessarind_game_rules)
  add_test(NAME LayerProbe.${probe} COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target layer_probe_${probe})
  # Both build in this tree, so they take turns with each other.
  set_tests_properties(LayerProbe.${probe} PROPERTIES LABELS layers RESOURCE_LOCK build_tree)
endforeach()
set_tests_properties(LayerProbe.upward PROPERTIES
  PASS_REGULAR_EXPRESSION "game/fight/fight_scene_facade\\.h(: No such file or directory|' file not found)")
