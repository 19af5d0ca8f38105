#include "engine/render/GpuFrameTimer.h"

#include <cstdint>

#include "engine/render/GlApi.h"

namespace engine {

#if defined(__EMSCRIPTEN__)

GpuFrameTimer::GpuFrameTimer() = default;
GpuFrameTimer::~GpuFrameTimer() = default;
void GpuFrameTimer::Begin() {}
void GpuFrameTimer::End() {}

#else

GpuFrameTimer::GpuFrameTimer() { glGenQueries(QUERIES, queries.data()); }

GpuFrameTimer::~GpuFrameTimer() { glDeleteQueries(QUERIES, queries.data()); }

void GpuFrameTimer::Begin() {
  // Collect every answer that has arrived; the slot about to be reused waits for its answer only if the GPU is
  // QUERIES frames behind, which the readings would then say anyway.
  for (int i = 0; i < QUERIES; ++i) {
    const int slot = (next + i) % QUERIES;
    if (!pending[slot]) continue;
    GLint available = 0;
    glGetQueryObjectiv(queries[slot], GL_QUERY_RESULT_AVAILABLE, &available);
    if (!available && slot != next) continue;
    GLuint64 nanoseconds = 0;
    glGetQueryObjectui64v(queries[slot], GL_QUERY_RESULT, &nanoseconds);
    lastMilliseconds = static_cast<double>(nanoseconds) * 1e-6;
    pending[slot] = false;
  }
  glBeginQuery(GL_TIME_ELAPSED, queries[next]);
  running = true;
}

void GpuFrameTimer::End() {
  if (!running) return;
  glEndQuery(GL_TIME_ELAPSED);
  pending[next] = true;
  next = (next + 1) % QUERIES;
  running = false;
}

#endif

}  // namespace engine
