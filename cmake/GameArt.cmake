# The pictures built into the program: artgen draws them into the build tree and each PNG is
# compiled into the game library as embedded::art_<name> (src/game/embedded/EmbeddedArt.cpp lists
# them). Included from the root list after the game library exists.
set(PELLIMOR_ART_DIR ${CMAKE_BINARY_DIR}/art)

set(art_files loader/_0A loader/_0B)
foreach(i RANGE 1 8)
  list(APPEND art_files loader/_${i})
endforeach()
foreach(set small large)
  list(APPEND art_files cursor/${set}/normal cursor/${set}/hand cursor/${set}/handDown)
  foreach(i RANGE 1 12)
    list(APPEND art_files cursor/${set}/walk${i})
  endforeach()
  list(APPEND art_files cursor/${set}/up cursor/${set}/down cursor/${set}/right cursor/${set}/left)
endforeach()

set(art_outputs)
foreach(f ${art_files})
  list(APPEND art_outputs ${PELLIMOR_ART_DIR}/${f}.png)
endforeach()

add_custom_command(
  OUTPUT ${art_outputs}
  COMMAND artgen ${PELLIMOR_ART_DIR}
  DEPENDS artgen
  COMMENT "Drawing the built-in pictures"
  VERBATIM)

foreach(f ${art_files})
  string(REGEX REPLACE "[/]" "_" symbol "art_${f}")
  pellimor_embed(game ${symbol} ${PELLIMOR_ART_DIR}/${f}.png)
endforeach()
