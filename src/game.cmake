# The game: scenes and their rules, built on the platform alone.
file(GLOB_RECURSE game_sources CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/app/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/shell/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/menus/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/checkout/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/chapters/*.cpp)
add_library(plumvale_game STATIC ${game_sources})
target_include_directories(plumvale_game PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(plumvale_game PUBLIC plumvale_platform PRIVATE plumvale_warnings)
