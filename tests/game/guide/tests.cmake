# The tutorial's steps lead through the settings panel and the encyclopedia, which the screens layer above
# shows and wires to the tutorial: its tests play them on the real screens, so the program links that layer.
target_link_libraries(${name} PRIVATE tessarind_game_screens)
