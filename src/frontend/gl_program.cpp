/*
 * Builds a GL program from two shader sources and looks up its uniforms. Build compiles both
 * stages with Compile, links them and replaces the held program only on success, so a failed
 * rebuild leaves the earlier one usable.
 */
#include "frontend/gl_program.h"

#include <vector>

namespace frontend {

namespace {

// Returns 0 on failure, having deleted the shader; on success the caller owns it.
GLuint Compile(GLenum kind, const char* source, std::string_view name, std::string* error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    GLint length = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
    // Keeps at least one zeroed byte, so data() is a valid empty string when the driver gives no
    // log.
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(s, static_cast<GLsizei>(log.size()), nullptr, log.data());
    if (error)
        *error = std::string(name) + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                 " shader does not compile: " + log.data();
    glDeleteShader(s);
    return 0;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(std::string_view name, const char* vertexSource, const char* fragmentSource,
                      std::string* error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        if (error) *error = std::string(name) + " program does not link: " + log;
        glDeleteProgram(p);
        return false;
    }
    if (id_) glDeleteProgram(id_);
    id_ = p;
    // Locations belong to one linked program, so the old ones would be wrong for the new.
    locations_.clear();
    return true;
}

GLint GlProgram::Location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    GLint loc = glGetUniformLocation(id_, uniform);
    // A missing uniform is cached as -1 too, and glUniform calls ignore that location.
    locations_.emplace(uniform, loc);
    return loc;
}

}  // namespace frontend
