// The floor of a window frame on this machine: the game's window (same SDL
// video driver, an OpenGL ES 3.0 context, no multisampling) at 1080x1920,
// and each frame a clear, one full-screen textured quad and a swap. What the
// game spends beyond this is its own; game_figures.py prints both side by side.
//
//   SDL_VIDEODRIVER=offscreen window_floor [frames]    (default 300)
#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "engine/platform/window.h"

namespace {

using Clock = std::chrono::steady_clock;

// Draws the same textured quad for a given number of frames and prints what the frames cost. Two
// clocks are at work: a wall clock from the start of main to the end of the first frame, and the
// main thread's CPU clock, read once per frame after the swap. The GL setup needs the context that
// opening the window provides, so it comes after that, and without a window the program prints to
// stderr and returns 1.
double threadCpuSeconds() {
  timespec t{};
  // Counts only the time this thread spends on a processor, so waiting in the swap and work on
  // other threads are left out.
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

GLuint compile(GLenum kind, const char* source) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  return s;
}

// Corners run from -1 to 1 and texture coordinates from 0 to 1, hence the half and the offset: -1
// becomes 0 and 1 becomes 1.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 corner;
out vec2 uv;
void main() { uv = corner * 0.5 + 0.5; gl_Position = vec4(corner, 0.0, 1.0); })";

const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 uv;
uniform sampler2D picture;
out vec4 color;
void main() { color = texture(picture, uv); })";

double quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  // Nearest rank, rounded up by adding just under one before the cut to an integer. With 10
  // samples, q 0.95 gives 9.5 + 0.999999, so rank 10, the largest; q 0.5 gives 5.999999, so rank
  // 5. The clamp keeps q 0 at the first sample.
  size_t rank = static_cast<size_t>(q * static_cast<double>(v.size()) + 0.999999);
  return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}

}  // namespace

int main(int argc, char** argv) {
  Clock::time_point start = Clock::now();
  // Text that is no number reads as 0 and is raised to 1, so at least one frame is drawn and
  // measured.
  int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
  engine::WindowOptions options;
  options.width = 1080;
  options.height = 1920;
  options.vsync = false;
  options.multisamples = 0;
  auto window = engine::Window::open(options);
  if (!window) {
    std::fprintf(stderr, "window_floor: no window\n");
    return 1;
  }
  engine::Vec2i size = window->drawableSize();

  GLuint program = glCreateProgram();
  glAttachShader(program, compile(GL_VERTEX_SHADER, kVertex));
  glAttachShader(program, compile(GL_FRAGMENT_SHADER, kFragment));
  glLinkProgram(program);

  const int tw = 1080, th = 1920;
  std::vector<uint8_t> pixels(static_cast<size_t>(tw) * th * 4);
  for (int y = 0; y < th; ++y)
    for (int x = 0; x < tw; ++x) {
      uint8_t* p = &pixels[(static_cast<size_t>(y) * tw + x) * 4];
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y);
      // The casts keep the low 8 bits, so the pattern repeats every 256 pixels: x 300 is stored as
      // 44.
      p[2] = static_cast<uint8_t>(x ^ y);
      p[3] = 255;
    }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, tw, th, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // The default minifying filter expects mipmaps. Only level 0 is uploaded, so without this line
  // the texture would be incomplete and would not show its picture.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  pixels = {};

  const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
  GLuint vao = 0, vbo = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  // Attribute 0 is the shader's corner input. The vertex array remembers this layout and its
  // buffer, so the frame loop binds only the array.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

  std::vector<double> cpu;
  double firstFrameMs = 0;
  // Read after the setup, so the first CPU sample leaves out shader compiling and the texture
  // upload, though the start to first frame figure includes them.
  double before = threadCpuSeconds();
  for (int i = 0; i < frames; ++i) {
    window->pollEvents();
    glViewport(0, 0, size.x, size.y);
    glClearColor(0.53f, 0.78f, 0.96f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(program);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    window->swap();
    double now = threadCpuSeconds();
    cpu.push_back(now - before);
    before = now;
    if (i == 0) firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }
  std::printf("frames: %d\n", frames);
  std::printf("start to first frame: %.2f ms\n", firstFrameMs);
  std::printf("frame CPU ms (main thread): median %.4f  p95 %.4f  max %.4f\n", quantile(cpu, 0.5) * 1000,
              quantile(cpu, 0.95) * 1000, quantile(cpu, 1) * 1000);
  return 0;
}
