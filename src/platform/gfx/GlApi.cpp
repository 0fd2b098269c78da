/*
 * Holds the GL function pointers and fills them by name from the current context. They start out
 * null and are shared by the whole process, so `Load` must succeed before anything draws. It hands
 * each pointer and its name to `LoadOne`, which stores the address and records the first name that
 * cannot be found. A new entry point needs three matching edits: the declaration in the header,
 * the definition here and a line in `Load`. If the last is forgotten, `Load` still returns true
 * and the pointer stays null.
 */
#include "platform/gfx/GlApi.h"

#include <SDL.h>

namespace platform::gl {

// These variables live in `platform::gl`, so their linker symbols differ from the plain C
// functions of the same names in a GL library, and both can exist in one program. Calling one
// before `Load` has filled it is a call through a null pointer.
PFNGLACTIVETEXTUREPROC glActiveTexture = nullptr;
PFNGLATTACHSHADERPROC glAttachShader = nullptr;
PFNGLBINDBUFFERPROC glBindBuffer = nullptr;
PFNGLBINDFRAMEBUFFERPROC glBindFramebuffer = nullptr;
PFNGLBINDRENDERBUFFERPROC glBindRenderbuffer = nullptr;
PFNGLBINDTEXTUREPROC glBindTexture = nullptr;
PFNGLBINDVERTEXARRAYPROC glBindVertexArray = nullptr;
PFNGLBLENDFUNCPROC glBlendFunc = nullptr;
PFNGLBLENDFUNCSEPARATEPROC glBlendFuncSeparate = nullptr;
// `GfxWindow::Present` depends on this to copy the offscreen frame to the window.
PFNGLBLITFRAMEBUFFERPROC glBlitFramebuffer = nullptr;
PFNGLBUFFERDATAPROC glBufferData = nullptr;
PFNGLBUFFERSUBDATAPROC glBufferSubData = nullptr;
PFNGLCHECKFRAMEBUFFERSTATUSPROC glCheckFramebufferStatus = nullptr;
PFNGLCLEARPROC glClear = nullptr;
PFNGLCLEARCOLORPROC glClearColor = nullptr;
PFNGLCOMPILESHADERPROC glCompileShader = nullptr;
PFNGLCREATEPROGRAMPROC glCreateProgram = nullptr;
PFNGLCREATESHADERPROC glCreateShader = nullptr;
PFNGLCULLFACEPROC glCullFace = nullptr;
PFNGLDELETEBUFFERSPROC glDeleteBuffers = nullptr;
PFNGLDELETEFRAMEBUFFERSPROC glDeleteFramebuffers = nullptr;
PFNGLDELETEPROGRAMPROC glDeleteProgram = nullptr;
PFNGLDELETERENDERBUFFERSPROC glDeleteRenderbuffers = nullptr;
PFNGLDELETESHADERPROC glDeleteShader = nullptr;
PFNGLDELETETEXTURESPROC glDeleteTextures = nullptr;
PFNGLDELETEVERTEXARRAYSPROC glDeleteVertexArrays = nullptr;
PFNGLDEPTHFUNCPROC glDepthFunc = nullptr;
PFNGLDEPTHMASKPROC glDepthMask = nullptr;
PFNGLDISABLEPROC glDisable = nullptr;
PFNGLDISABLEVERTEXATTRIBARRAYPROC glDisableVertexAttribArray = nullptr;
PFNGLDRAWARRAYSPROC glDrawArrays = nullptr;
PFNGLDRAWELEMENTSPROC glDrawElements = nullptr;
// Instanced drawing works together with `glVertexAttribDivisor`, which sets how many instances
// share one attribute value. Both became core in ES 3.0.
PFNGLDRAWELEMENTSINSTANCEDPROC glDrawElementsInstanced = nullptr;
PFNGLENABLEPROC glEnable = nullptr;
PFNGLENABLEVERTEXATTRIBARRAYPROC glEnableVertexAttribArray = nullptr;
PFNGLFINISHPROC glFinish = nullptr;
PFNGLFRAMEBUFFERRENDERBUFFERPROC glFramebufferRenderbuffer = nullptr;
PFNGLFRAMEBUFFERTEXTURE2DPROC glFramebufferTexture2D = nullptr;
PFNGLFRONTFACEPROC glFrontFace = nullptr;
PFNGLGENBUFFERSPROC glGenBuffers = nullptr;
PFNGLGENERATEMIPMAPPROC glGenerateMipmap = nullptr;
PFNGLGENFRAMEBUFFERSPROC glGenFramebuffers = nullptr;
PFNGLGENRENDERBUFFERSPROC glGenRenderbuffers = nullptr;
PFNGLGENTEXTURESPROC glGenTextures = nullptr;
PFNGLGENVERTEXARRAYSPROC glGenVertexArrays = nullptr;
PFNGLGETERRORPROC glGetError = nullptr;
PFNGLGETINTEGERVPROC glGetIntegerv = nullptr;
PFNGLGETPROGRAMINFOLOGPROC glGetProgramInfoLog = nullptr;
PFNGLGETPROGRAMIVPROC glGetProgramiv = nullptr;
PFNGLGETRENDERBUFFERPARAMETERIVPROC glGetRenderbufferParameteriv = nullptr;
PFNGLGETSHADERINFOLOGPROC glGetShaderInfoLog = nullptr;
PFNGLGETSHADERIVPROC glGetShaderiv = nullptr;
// The window's name and version queries go through this pointer, so they too work only after
// `Load`.
PFNGLGETSTRINGPROC glGetString = nullptr;
PFNGLGETUNIFORMLOCATIONPROC glGetUniformLocation = nullptr;
PFNGLLINKPROGRAMPROC glLinkProgram = nullptr;
PFNGLPIXELSTOREIPROC glPixelStorei = nullptr;
PFNGLPOLYGONOFFSETPROC glPolygonOffset = nullptr;
PFNGLREADBUFFERPROC glReadBuffer = nullptr;
PFNGLREADPIXELSPROC glReadPixels = nullptr;
PFNGLRENDERBUFFERSTORAGEPROC glRenderbufferStorage = nullptr;
// Gives a renderbuffer several samples per pixel. Such a buffer has to be resolved by a blit
// before its pixels can be read back.
PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC glRenderbufferStorageMultisample = nullptr;
PFNGLSCISSORPROC glScissor = nullptr;
PFNGLSHADERSOURCEPROC glShaderSource = nullptr;
PFNGLTEXIMAGE2DPROC glTexImage2D = nullptr;
PFNGLTEXPARAMETERIPROC glTexParameteri = nullptr;
PFNGLTEXSUBIMAGE2DPROC glTexSubImage2D = nullptr;
PFNGLUNIFORM1FPROC glUniform1f = nullptr;
PFNGLUNIFORM1IPROC glUniform1i = nullptr;
PFNGLUNIFORM2FPROC glUniform2f = nullptr;
PFNGLUNIFORM3FVPROC glUniform3fv = nullptr;
PFNGLUNIFORM4FVPROC glUniform4fv = nullptr;
PFNGLUNIFORMMATRIX4FVPROC glUniformMatrix4fv = nullptr;
PFNGLUSEPROGRAMPROC glUseProgram = nullptr;
PFNGLVERTEXATTRIB4FPROC glVertexAttrib4f = nullptr;
PFNGLVERTEXATTRIBDIVISORPROC glVertexAttribDivisor = nullptr;
PFNGLVERTEXATTRIBPOINTERPROC glVertexAttribPointer = nullptr;
PFNGLVIEWPORTPROC glViewport = nullptr;

namespace {
// `F` is deduced from the variable, so the cast always gives the pointer its declared type. The
// compiler cannot check `name` against it: a wrong string would still build, and calls would then
// reach a different function with the wrong arguments.
template <class F>
bool LoadOne(F& fn, const char* name, std::string& missing) {
    // Written even when the lookup fails, so loading again replaces an old address with null
    // instead of leaving it in place.
    fn = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
    // An empty `missing` doubles as the sign that nothing has failed yet, so later failures leave
    // the first name alone.
    if (!fn && missing.empty()) missing = name;
    return fn != nullptr;
}
}  // namespace

// Looks up the whole list even after a failure. If `glBindBuffer` and `glViewport` were both
// absent, `missing` would be "glBindBuffer", the result false, and the pointers between them still
// filled. A false result therefore means that some pointers may be null, and `GfxWindow::Open`
// gives up on the window.
bool Load(std::string& missing) {
    // Without this, text left in the caller's string would keep `LoadOne` from recording the name
    // that is really absent.
    missing.clear();
    bool ok = true;
    // The call stands to the left of `&&` so that it always runs. Written as `ok && LoadOne(...)`,
    // the first failure would skip the remaining lookups and leave those pointers as they were.
    ok = LoadOne(glActiveTexture, "glActiveTexture", missing) && ok;
    ok = LoadOne(glAttachShader, "glAttachShader", missing) && ok;
    ok = LoadOne(glBindBuffer, "glBindBuffer", missing) && ok;
    ok = LoadOne(glBindFramebuffer, "glBindFramebuffer", missing) && ok;
    ok = LoadOne(glBindRenderbuffer, "glBindRenderbuffer", missing) && ok;
    ok = LoadOne(glBindTexture, "glBindTexture", missing) && ok;
    ok = LoadOne(glBindVertexArray, "glBindVertexArray", missing) && ok;
    ok = LoadOne(glBlendFunc, "glBlendFunc", missing) && ok;
    ok = LoadOne(glBlendFuncSeparate, "glBlendFuncSeparate", missing) && ok;
    // One absent name is enough to refuse the context, whether or not the next frame would use it.
    // The failure then shows up when the window opens and not in the middle of drawing.
    ok = LoadOne(glBlitFramebuffer, "glBlitFramebuffer", missing) && ok;
    ok = LoadOne(glBufferData, "glBufferData", missing) && ok;
    ok = LoadOne(glBufferSubData, "glBufferSubData", missing) && ok;
    ok = LoadOne(glCheckFramebufferStatus, "glCheckFramebufferStatus", missing) && ok;
    ok = LoadOne(glClear, "glClear", missing) && ok;
    ok = LoadOne(glClearColor, "glClearColor", missing) && ok;
    ok = LoadOne(glCompileShader, "glCompileShader", missing) && ok;
    ok = LoadOne(glCreateProgram, "glCreateProgram", missing) && ok;
    ok = LoadOne(glCreateShader, "glCreateShader", missing) && ok;
    ok = LoadOne(glCullFace, "glCullFace", missing) && ok;
    ok = LoadOne(glDeleteBuffers, "glDeleteBuffers", missing) && ok;
    ok = LoadOne(glDeleteFramebuffers, "glDeleteFramebuffers", missing) && ok;
    ok = LoadOne(glDeleteProgram, "glDeleteProgram", missing) && ok;
    ok = LoadOne(glDeleteRenderbuffers, "glDeleteRenderbuffers", missing) && ok;
    ok = LoadOne(glDeleteShader, "glDeleteShader", missing) && ok;
    ok = LoadOne(glDeleteTextures, "glDeleteTextures", missing) && ok;
    ok = LoadOne(glDeleteVertexArrays, "glDeleteVertexArrays", missing) && ok;
    ok = LoadOne(glDepthFunc, "glDepthFunc", missing) && ok;
    ok = LoadOne(glDepthMask, "glDepthMask", missing) && ok;
    ok = LoadOne(glDisable, "glDisable", missing) && ok;
    ok = LoadOne(glDisableVertexAttribArray, "glDisableVertexAttribArray", missing) && ok;
    ok = LoadOne(glDrawArrays, "glDrawArrays", missing) && ok;
    ok = LoadOne(glDrawElements, "glDrawElements", missing) && ok;
    ok = LoadOne(glDrawElementsInstanced, "glDrawElementsInstanced", missing) && ok;
    ok = LoadOne(glEnable, "glEnable", missing) && ok;
    ok = LoadOne(glEnableVertexAttribArray, "glEnableVertexAttribArray", missing) && ok;
    // The order of these lines affects only which name is reported when several are absent; no
    // lookup depends on an earlier one.
    ok = LoadOne(glFinish, "glFinish", missing) && ok;
    ok = LoadOne(glFramebufferRenderbuffer, "glFramebufferRenderbuffer", missing) && ok;
    ok = LoadOne(glFramebufferTexture2D, "glFramebufferTexture2D", missing) && ok;
    ok = LoadOne(glFrontFace, "glFrontFace", missing) && ok;
    ok = LoadOne(glGenBuffers, "glGenBuffers", missing) && ok;
    ok = LoadOne(glGenerateMipmap, "glGenerateMipmap", missing) && ok;
    ok = LoadOne(glGenFramebuffers, "glGenFramebuffers", missing) && ok;
    ok = LoadOne(glGenRenderbuffers, "glGenRenderbuffers", missing) && ok;
    ok = LoadOne(glGenTextures, "glGenTextures", missing) && ok;
    ok = LoadOne(glGenVertexArrays, "glGenVertexArrays", missing) && ok;
    ok = LoadOne(glGetError, "glGetError", missing) && ok;
    ok = LoadOne(glGetIntegerv, "glGetIntegerv", missing) && ok;
    ok = LoadOne(glGetProgramInfoLog, "glGetProgramInfoLog", missing) && ok;
    ok = LoadOne(glGetProgramiv, "glGetProgramiv", missing) && ok;
    ok = LoadOne(glGetRenderbufferParameteriv, "glGetRenderbufferParameteriv", missing) && ok;
    ok = LoadOne(glGetShaderInfoLog, "glGetShaderInfoLog", missing) && ok;
    ok = LoadOne(glGetShaderiv, "glGetShaderiv", missing) && ok;
    ok = LoadOne(glGetString, "glGetString", missing) && ok;
    ok = LoadOne(glGetUniformLocation, "glGetUniformLocation", missing) && ok;
    ok = LoadOne(glLinkProgram, "glLinkProgram", missing) && ok;
    ok = LoadOne(glPixelStorei, "glPixelStorei", missing) && ok;
    ok = LoadOne(glPolygonOffset, "glPolygonOffset", missing) && ok;
    ok = LoadOne(glReadBuffer, "glReadBuffer", missing) && ok;
    // `GfxWindow::ReadPixels` uses this together with `glPixelStorei`, which sets how the rows are
    // laid out in memory.
    ok = LoadOne(glReadPixels, "glReadPixels", missing) && ok;
    ok = LoadOne(glRenderbufferStorage, "glRenderbufferStorage", missing) && ok;
    ok = LoadOne(glRenderbufferStorageMultisample, "glRenderbufferStorageMultisample", missing) && ok;
    ok = LoadOne(glScissor, "glScissor", missing) && ok;
    ok = LoadOne(glShaderSource, "glShaderSource", missing) && ok;
    ok = LoadOne(glTexImage2D, "glTexImage2D", missing) && ok;
    ok = LoadOne(glTexParameteri, "glTexParameteri", missing) && ok;
    ok = LoadOne(glTexSubImage2D, "glTexSubImage2D", missing) && ok;
    ok = LoadOne(glUniform1f, "glUniform1f", missing) && ok;
    ok = LoadOne(glUniform1i, "glUniform1i", missing) && ok;
    ok = LoadOne(glUniform2f, "glUniform2f", missing) && ok;
    ok = LoadOne(glUniform3fv, "glUniform3fv", missing) && ok;
    ok = LoadOne(glUniform4fv, "glUniform4fv", missing) && ok;
    ok = LoadOne(glUniformMatrix4fv, "glUniformMatrix4fv", missing) && ok;
    ok = LoadOne(glUseProgram, "glUseProgram", missing) && ok;
    ok = LoadOne(glVertexAttrib4f, "glVertexAttrib4f", missing) && ok;
    ok = LoadOne(glVertexAttribDivisor, "glVertexAttribDivisor", missing) && ok;
    ok = LoadOne(glVertexAttribPointer, "glVertexAttribPointer", missing) && ok;
    ok = LoadOne(glViewport, "glViewport", missing) && ok;
    // True only if each lookup above returned an address, and in that case `missing` is still
    // empty.
    return ok;
}

}  // namespace platform::gl
