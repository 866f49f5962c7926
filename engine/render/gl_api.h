/*
 * Keeps one list of GL functions and expands it wherever the set is needed: here into extern
 * pointers, in gl_api.cpp into their null definitions and into the body of load(). Rendering code
 * then calls gl::Clear and the rest straight through these globals, with no check on the way. They
 * are null until load() fills them, so load() has to return true before the first call to any of
 * them. There is a single set of pointers for the whole program, shared by every renderer class
 * that draws, uploads or deletes GL objects.
 */
#pragma once
// OpenGL entry points, loaded at run time through the window's loader so one
// binary works with desktop GL (GLX or EGL) and OpenGL ES alike. Only code in
// engine/render and engine/platform includes this.
#include <GL/glcorearb.h>

namespace engine::gl {

// Each row gives the pointer type from glcorearb.h, the name inside engine::gl and the GL symbol
// to look up. For example, X(PFNGLCLEARPROC, Clear, glClear) turns into an extern declaration of
// Clear here, a null definition in gl_api.cpp and a lookup of "glClear" in load(). A new function
// needs one new row and nothing else. Every row is mandatory, though: a symbol that one kind of
// context lacks makes load() fail there, so a row must exist in both desktop GL and ES. Row order
// is lookup order, which decides the name reported as missing.
#define SPINDREL_GL_FUNCTIONS(X)                                             \
  X(PFNGLGETSTRINGPROC, GetString, glGetString)                              \
  X(PFNGLGETINTEGERVPROC, GetIntegerv, glGetIntegerv)                        \
  X(PFNGLGETERRORPROC, GetError, glGetError)                                 \
  X(PFNGLCLEARPROC, Clear, glClear)                                          \
  X(PFNGLCLEARCOLORPROC, ClearColor, glClearColor)                           \
  X(PFNGLENABLEPROC, Enable, glEnable)                                       \
  X(PFNGLDISABLEPROC, Disable, glDisable)                                    \
  X(PFNGLDEPTHMASKPROC, DepthMask, glDepthMask)                              \
  X(PFNGLDEPTHFUNCPROC, DepthFunc, glDepthFunc)                              \
  X(PFNGLCOLORMASKPROC, ColorMask, glColorMask)                              \
  X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate, glBlendFuncSeparate)      \
  X(PFNGLCULLFACEPROC, CullFace, glCullFace)                                 \
  X(PFNGLFRONTFACEPROC, FrontFace, glFrontFace)                              \
  X(PFNGLVIEWPORTPROC, Viewport, glViewport)                                 \
  X(PFNGLSCISSORPROC, Scissor, glScissor)                                    \
  X(PFNGLPIXELSTOREIPROC, PixelStorei, glPixelStorei)                        \
  X(PFNGLREADPIXELSPROC, ReadPixels, glReadPixels)                           \
  X(PFNGLFINISHPROC, Finish, glFinish)                                       \
  X(PFNGLGENBUFFERSPROC, GenBuffers, glGenBuffers)                           \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers, glDeleteBuffers)                  \
  X(PFNGLBINDBUFFERPROC, BindBuffer, glBindBuffer)                           \
  X(PFNGLBUFFERDATAPROC, BufferData, glBufferData)                           \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData, glBufferSubData)                  \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays, glGenVertexArrays)            \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays, glDeleteVertexArrays)   \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray, glBindVertexArray)            \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray, glEnableVertexAttribArray) \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer, glVertexAttribPointer) \
  X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor, glVertexAttribDivisor) \
  X(PFNGLCREATESHADERPROC, CreateShader, glCreateShader)                     \
  X(PFNGLSHADERSOURCEPROC, ShaderSource, glShaderSource)                     \
  X(PFNGLCOMPILESHADERPROC, CompileShader, glCompileShader)                  \
  X(PFNGLGETSHADERIVPROC, GetShaderiv, glGetShaderiv)                        \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog, glGetShaderInfoLog)         \
  X(PFNGLDELETESHADERPROC, DeleteShader, glDeleteShader)                     \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram, glCreateProgram)                  \
  X(PFNGLATTACHSHADERPROC, AttachShader, glAttachShader)                     \
  X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation, glBindAttribLocation)   \
  X(PFNGLLINKPROGRAMPROC, LinkProgram, glLinkProgram)                        \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv, glGetProgramiv)                     \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog, glGetProgramInfoLog)      \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram, glDeleteProgram)                  \
  X(PFNGLUSEPROGRAMPROC, UseProgram, glUseProgram)                           \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation, glGetUniformLocation)   \
  X(PFNGLUNIFORM1IPROC, Uniform1i, glUniform1i)                              \
  X(PFNGLUNIFORM1FPROC, Uniform1f, glUniform1f)                              \
  X(PFNGLUNIFORM2FPROC, Uniform2f, glUniform2f)                              \
  X(PFNGLUNIFORM3FPROC, Uniform3f, glUniform3f)                              \
  X(PFNGLUNIFORM4FPROC, Uniform4f, glUniform4f)                              \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv, glUniformMatrix4fv)         \
  X(PFNGLGENTEXTURESPROC, GenTextures, glGenTextures)                        \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures, glDeleteTextures)               \
  X(PFNGLBINDTEXTUREPROC, BindTexture, glBindTexture)                        \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture, glActiveTexture)                  \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D, glTexImage2D)                           \
  X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D, glTexSubImage2D)                  \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri, glTexParameteri)                  \
  X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap, glGenerateMipmap)               \
  X(PFNGLDRAWARRAYSPROC, DrawArrays, glDrawArrays)                           \
  X(PFNGLDRAWARRAYSINSTANCEDPROC, DrawArraysInstanced, glDrawArraysInstanced) \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers, glGenFramebuffers)            \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers, glDeleteFramebuffers)   \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer, glBindFramebuffer)            \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer, glFramebufferRenderbuffer) \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus, glCheckFramebufferStatus) \
  X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers, glGenRenderbuffers)         \
  X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers, glDeleteRenderbuffers) \
  X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer, glBindRenderbuffer)         \
  X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample, glRenderbufferStorageMultisample) \
  X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer, glBlitFramebuffer)

// Declaring uses just the type and the name; the symbol matters only to load(), but the macro must
// still accept all three arguments of a row. The extern is what makes the pointers shared: without
// it each source file including this header would define its own set, and the program would not
// link.
#define SPINDREL_GL_DECLARE(type, member, symbol) extern type member;
// No semicolon follows because the macro supplies one per row. The helper is undefined straight
// afterwards so it does not leak into including files, while the list itself stays defined because
// gl_api.cpp expands it again. Dropping the gl prefix keeps these names apart from the functions a
// GL library exports.
SPINDREL_GL_FUNCTIONS(SPINDREL_GL_DECLARE)
#undef SPINDREL_GL_DECLARE

using ProcLoader = void* (*)(const char* name);

// Resolves every entry point; false (naming the first missing one in
// `missing`) when the context lacks one.
bool load(ProcLoader loader, const char** missing);

}  // namespace engine::gl
