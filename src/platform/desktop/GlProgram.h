// Builds a shader program from its two sources. A source that does not
// compile, or a pair that does not link, is logged under `what` (the part of
// the window it draws) and gives 0, which draws nothing.
#pragma once

#include <epoxy/gl.h>

GLuint LinkProgram(const char* what, const char* vertexSource, const char* fragmentSource);
