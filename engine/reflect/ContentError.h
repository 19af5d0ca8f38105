#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// One content problem, already formatted as "file: location: what". Loaders throw it inside the reflection
// layer and catch it per file; it never leaves the layer (callers get the messages in a LoadResult).
class ContentError : public std::runtime_error {
 public:
  explicit ContentError(const std::string& message, bool causedByOtherFile = false)
      : std::runtime_error(message), causedByOtherFile(causedByOtherFile) {}

  // Set when the file only failed because a file it depends on did; that file reports the real cause.
  bool CausedByOtherFile() const { return causedByOtherFile; }

 private:
  bool causedByOtherFile;
};

}  // namespace engine
