/*
 * Wraps one GL program so that callers set uniforms by name. Build must succeed first, then Use
 * makes the program current, and the Set overloads write to it through Location, which asks GL
 * once per name.
 */
#pragma once
// A linked GLSL program with cached uniform locations. Needs a current context.
#include <epoxy/gl.h>

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector3.h"

namespace frontend {

class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    // Copying is barred because the destructor deletes id_; two owners would delete the same
    // program twice.
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false with the compiler's log (prefixed by `name`) in `error`.
    bool Build(std::string_view name, const char* vertexSource, const char* fragmentSource,
               std::string* error);
    bool valid() const { return id_ != 0; }
    void Use() const { glUseProgram(id_); }

    GLint Location(const char* uniform);
    // glUniform calls write to the program in use, so call Use on this object before any Set.
    void Set(const char* uniform, float v) { glUniform1f(Location(uniform), v); }
    void Set(const char* uniform, int v) { glUniform1i(Location(uniform), v); }
    void Set(const char* uniform, float x, float y) { glUniform2f(Location(uniform), x, y); }
    void Set(const char* uniform, engine::Vector3 v) {
        glUniform3f(Location(uniform), v.x, v.y, v.z);
    }
    void Set(const char* uniform, engine::Color c) {
        glUniform4f(Location(uniform), c.r, c.g, c.b, c.a);
    }
    // GL_FALSE means no transposing: m.m is handed over as 16 floats in column order.
    void Set(const char* uniform, const engine::Matrix4x4& m) {
        glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, m.m);
    }

  private:
    // 0 until a Build succeeds, which is what valid() tests.
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

}  // namespace frontend
