# The game: scenes and their rules, built on the platform alone.
file(GLOB_RECURSE game_sources CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/app/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/shell/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/menus/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/checkout/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/chapters/*.cpp)

# The trolley-parking board (levels, cells, path rules): plain code that the bake links too, to
# draw the boards from the same table.
file(GLOB parking_board_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/chapters/upkeep_parking/trolley_board/*.cpp)
list(REMOVE_ITEM game_sources ${parking_board_sources})
add_library(plumvale_parking_board STATIC ${parking_board_sources})
target_include_directories(plumvale_parking_board PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(plumvale_parking_board PRIVATE plumvale_warnings)

add_library(plumvale_game STATIC ${game_sources})
target_include_directories(plumvale_game PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(plumvale_game PUBLIC plumvale_platform plumvale_parking_board PRIVATE plumvale_warnings)
