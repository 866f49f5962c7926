/*
 * Builds GL programs from shader sources compiled into the binary. build_program() picks the
 * version header for desktop GL or ES, has compile() assemble and compile each stage, then links
 * the two. A failure prints a line on standard error and yields 0, with the objects made so far
 * deleted.
 */
#include "engine/render/shader_program.h"

#include <cstdio>
#include <string>
#include <vector>

namespace engine {
namespace {

struct EmbeddedShader {
  std::string_view name;
  std::string_view text;
};

const EmbeddedShader kShaders[] = {
#include "engine/render/embedded_shaders.inc"
};

// Joins five pieces in a fixed order: the #version line must come first, and the stage and feature
// macros must precede the common code and the body that may test them. The caller owns the
// returned shader.
GLuint compile(GLenum kind, std::string_view file, std::string_view prelude, std::string_view defines) {
  std::string_view body = embedded_shader(file);
  if (body.empty()) {
    std::fprintf(stderr, "spindrel: shader %.*s is missing from the build\n", static_cast<int>(file.size()),
                 file.data());
    return 0;
  }
  std::string_view common = embedded_shader("common.glsl");
  std::string_view stage = kind == GL_FRAGMENT_SHADER ? "#define FRAGMENT_STAGE\n" : "#define VERTEX_STAGE\n";
  if (defines.empty()) defines = "";
  const GLchar* parts[5] = {prelude.data(), stage.data(), defines.data(), common.data(), body.data()};
  // Explicit lengths are needed because a string_view need not end in a null character.
  GLint lengths[5] = {static_cast<GLint>(prelude.size()), static_cast<GLint>(stage.size()),
                      static_cast<GLint>(defines.size()), static_cast<GLint>(common.size()),
                      static_cast<GLint>(body.size())};
  GLuint shader = gl::CreateShader(kind);
  gl::ShaderSource(shader, 5, parts, lengths);
  gl::CompileShader(shader);
  GLint ok = GL_FALSE;
  gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    gl::GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the terminator. At least one zero byte is kept, so an empty log still
    // prints as a valid string.
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    gl::GetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    std::fprintf(stderr, "spindrel: shader %.*s does not compile: %s\n", static_cast<int>(file.size()),
                 file.data(), log.data());
    gl::DeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

// Matches the exact name; an unknown one gives an empty view, which compile() reports as missing.
std::string_view embedded_shader(std::string_view file_name) {
  for (const auto& s : kShaders)
    if (s.name == file_name) return s.text;
  return {};
}

GLuint build_program(std::string_view vertex_file, std::string_view fragment_file, bool gles,
                     std::string_view defines) {
  // ES fragment shaders have no default float precision, so the header sets one.
  std::string_view prelude = gles ? std::string_view("#version 300 es\nprecision highp float;\n")
                                  : std::string_view("#version 330 core\n");
  GLuint vs = compile(GL_VERTEX_SHADER, vertex_file, prelude, defines);
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragment_file, prelude, defines);
  // Both stages are compiled before this check, so one run reports the errors of both.
  if (!vs || !fs) {
    if (vs) gl::DeleteShader(vs);
    if (fs) gl::DeleteShader(fs);
    return 0;
  }
  GLuint program = gl::CreateProgram();
  gl::AttachShader(program, vs);
  gl::AttachShader(program, fs);
  gl::LinkProgram(program);
  // An attached shader is only marked for deletion; GL frees it together with the program.
  gl::DeleteShader(vs);
  gl::DeleteShader(fs);
  GLint ok = GL_FALSE;
  gl::GetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    gl::GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    gl::GetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    std::fprintf(stderr, "spindrel: shaders %.*s + %.*s do not link: %s\n", static_cast<int>(vertex_file.size()),
                 vertex_file.data(), static_cast<int>(fragment_file.size()), fragment_file.data(), log.data());
    gl::DeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace engine
