# The rules' fixture stages a fight through the fight layer's facade (the fight's layer, the warrior and the
# overlays' hooks) and one test reads the chain count the fight layer keeps: the program links the fight
# layer too.
target_link_libraries(${name} PRIVATE tessarind_game_fight)
