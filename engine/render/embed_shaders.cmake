# Shaders are kept as plain files under render/shaders/ for editing, and
# compiled into the engine as string constants so an installed game needs no
# shader folder next to it. Included from engine/CMakeLists.txt.
file(GLOB SPINDREL_SHADER_FILES CONFIGURE_DEPENDS
  "${CMAKE_CURRENT_SOURCE_DIR}/render/shaders/*.vert"
  "${CMAKE_CURRENT_SOURCE_DIR}/render/shaders/*.frag"
  "${CMAKE_CURRENT_SOURCE_DIR}/render/shaders/*.glsl")
set(SPINDREL_SHADER_HEADER "${CMAKE_CURRENT_BINARY_DIR}/generated/engine/render/embedded_shaders.inc")
add_custom_command(
  OUTPUT "${SPINDREL_SHADER_HEADER}"
  COMMAND ${CMAKE_COMMAND} -DOUT=${SPINDREL_SHADER_HEADER} "-DFILES=${SPINDREL_SHADER_FILES}"
          -P "${CMAKE_CURRENT_SOURCE_DIR}/render/write_shader_header.cmake"
  DEPENDS ${SPINDREL_SHADER_FILES} "${CMAKE_CURRENT_SOURCE_DIR}/render/write_shader_header.cmake"
  COMMENT "Embedding shaders"
  VERBATIM)
target_sources(spindrel_engine PRIVATE "${SPINDREL_SHADER_HEADER}")
target_include_directories(spindrel_engine PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/generated")
