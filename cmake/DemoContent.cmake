# The demo archive: every description content/<name>.json becomes <build>/content/<name>.obb, built
# by the pack writer as part of the default build.
file(GLOB PELLIMOR_CONTENT_DESCRIPTIONS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*.json)
set(PELLIMOR_CONTENT_DIR ${CMAKE_BINARY_DIR}/content)

set(content_archives)
foreach(description ${PELLIMOR_CONTENT_DESCRIPTIONS})
  get_filename_component(name ${description} NAME_WE)
  set(archive ${PELLIMOR_CONTENT_DIR}/${name}.obb)
  add_custom_command(
    OUTPUT ${archive}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PELLIMOR_CONTENT_DIR}
    COMMAND packer build ${description} -o ${archive}
    DEPENDS packer ${description}
    COMMENT "Packing content/${name}.json"
    VERBATIM)
  list(APPEND content_archives ${archive})
endforeach()
add_custom_target(demo_content ALL DEPENDS ${content_archives})
