# The demo archive <build>/content/demo.obb, built by the pack writer as part of the default build
# from one description a level: content/Univerzal.json (the shared level), then
# content/levels/<level>.json for each of the fifteen levels, in the order the levels lead into each
# other. The order fixes the order of the archive's index.
set(PELLIMOR_DEMO_LEVELS
    Logo Intro Poklop Snekoun Sopouch Kompotarna Kanalizace Strojovna
    Budoar Planina Les Nora Majak Tuleni Konec)
set(PELLIMOR_CONTENT_DIR ${CMAKE_BINARY_DIR}/content)

set(demo_descriptions ${PROJECT_SOURCE_DIR}/content/Univerzal.json)
foreach(level ${PELLIMOR_DEMO_LEVELS})
  list(APPEND demo_descriptions ${PROJECT_SOURCE_DIR}/content/levels/${level}.json)
endforeach()

set(demo_archive ${PELLIMOR_CONTENT_DIR}/demo.obb)
add_custom_command(
  OUTPUT ${demo_archive}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PELLIMOR_CONTENT_DIR}
  COMMAND packer build ${demo_descriptions} -o ${demo_archive}
  DEPENDS packer ${demo_descriptions}
  COMMENT "Packing the demo archive"
  VERBATIM)
add_custom_target(demo_content ALL DEPENDS ${demo_archive})
