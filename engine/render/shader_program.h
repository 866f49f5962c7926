#pragma once
// Compiles the embedded shader files into GL programs.
#include <string_view>

#include "engine/render/gl_api.h"

namespace engine {

// The text of one file of engine/render/shaders, built into the engine;
// empty when there is no such file.
std::string_view embedded_shader(std::string_view file_name);

// Builds a program from a vertex and a fragment shader file. The version line
// suits the context (GLSL 3.30 core or ES 3.00); then VERTEX_STAGE or
// FRAGMENT_STAGE is defined, then `defines` (lines such as
// "#define TEXTURED\n"), then common.glsl, then the file itself. Returns 0 and prints the compiler's log on failure.
GLuint build_program(std::string_view vertex_file, std::string_view fragment_file, bool gles,
                     std::string_view defines = {});

}  // namespace engine
