/*
 * Keeps one list of GL functions and turns it into global function pointers by expanding it with
 * different macros: here into declarations, in GlApi.cpp into definitions and into the lookups
 * inside Load. Load has to run with a working lookup function before the first GL call, because a
 * pointer is null until then and calling it would crash. Code that may run without a loaded GL,
 * such as the destructors of FrameTarget and MeshCache, therefore tests a pointer first. The
 * pointers are shared by the whole program, not kept per context.
 */
#pragma once
// The OpenGL entry points the renderer uses, fetched at run time from the context
// (through SDL), so that nothing links libGL and the same list serves OpenGL 3.3
// core and OpenGL ES 3.0 (WebGL 2 in the browser build, whose headers are the ES ones).
// Call as gl::DrawArrays(...). Only engine/gfx includes this.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <GL/glcorearb.h>
#endif

#include <string>

namespace eng::gl {

// Each entry pairs a pointer type with the function's name without its gl prefix, and X decides
// what becomes of the pair. X(PFNGLDRAWARRAYSPROC, DrawArrays) turns into an extern declaration, a
// definition set to nullptr, and a lookup of "glDrawArrays". To add a function, add one line here;
// it is then declared, defined and loaded. Every line but the last must end in a backslash, and a
// // comment inside the list would swallow the entries after it. An entry is also a requirement:
// if the lookup returns null for it, Load returns false.
#define ENG_GL_FUNCTIONS(X)                                                  \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                 \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                   \
    X(PFNGLBEGINQUERYPROC, BeginQuery)                                       \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                       \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                       \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                             \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                           \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                     \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                             \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                         \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                             \
    X(PFNGLBUFFERDATAPROC, BufferData)                                       \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                 \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)               \
    X(PFNGLCLEARPROC, Clear)                                                 \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                       \
    X(PFNGLCOLORMASKPROC, ColorMask)                                         \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                 \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                 \
    X(PFNGLCREATESHADERPROC, CreateShader)                                   \
    X(PFNGLCULLFACEPROC, CullFace)                                           \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                 \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                       \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                 \
    X(PFNGLDELETEQUERIESPROC, DeleteQueries)                                 \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                     \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                   \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                               \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                       \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                         \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                         \
    X(PFNGLDISABLEPROC, Disable)                                             \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray)           \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                       \
    X(PFNGLDRAWARRAYSINSTANCEDPROC, DrawArraysInstanced)                     \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                                   \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)                 \
    X(PFNGLENABLEPROC, Enable)                                               \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)             \
    X(PFNGLENDQUERYPROC, EndQuery)                                           \
    X(PFNGLFINISHPROC, Finish)                                               \
    X(PFNGLFLUSHPROC, Flush)                                                 \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)             \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                   \
    X(PFNGLFRONTFACEPROC, FrontFace)                                         \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                       \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                             \
    X(PFNGLGENQUERIESPROC, GenQueries)                                       \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                           \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                     \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                             \
    X(PFNGLGETERRORPROC, GetError)                                           \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                     \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                         \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                   \
    X(PFNGLGETQUERYOBJECTUIVPROC, GetQueryObjectuiv)                         \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                           \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                     \
    X(PFNGLGETSTRINGPROC, GetString)                                         \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                       \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                     \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                     \
    X(PFNGLREADBUFFERPROC, ReadBuffer)                                       \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                       \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                     \
    X(PFNGLSCISSORPROC, Scissor)                                             \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                   \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                       \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                 \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                 \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                               \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                         \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                         \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                         \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                         \
    X(PFNGLUNIFORM3FVPROC, Uniform3fv)                                       \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                         \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv)                                       \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                           \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                       \
    X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f)                               \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)                     \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                     \
    X(PFNGLVIEWPORTPROC, Viewport)

// The extern makes this a declaration only, so that many source files can include the header while
// GlApi.cpp holds the single definition; without it, each of them would define the same variables
// and the link would fail. The semicolon belongs to the macro because the list puts nothing
// between its entries. This helper is undefined again right after use, whereas ENG_GL_FUNCTIONS
// has to stay defined, since GlApi.cpp expands it twice more.
#define ENG_GL_DECLARE(type, name) extern type name;
// Expands to one variable per entry inside eng::gl, so gl::Viewport(0, 0, w, h) reads like a
// function call but goes through a pointer. The namespace keeps short names such as Clear, Enable
// and Finish from clashing with others. A Load that returns false still leaves the pointers it
// found set and only the missing ones null, so one non-null pointer does not prove that the rest
// are there. Calling Load again looks up and overwrites all of them.
ENG_GL_FUNCTIONS(ENG_GL_DECLARE)
#undef ENG_GL_DECLARE

// Fetches every entry point with `getProcAddress` ("glDrawArrays" → address).
// False with the names that were missing in `missing`.
bool Load(void* (*getProcAddress)(const char* name), std::string& missing);

}  // namespace eng::gl
