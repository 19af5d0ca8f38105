#pragma once
#include <string>

namespace engine {

// What a data asset's OnLoaded hands back: the first problem found, with the field path it concerns
// ("parts[2].radius"), which the loader turns into the file's error.
class LoadReport {
 public:
  void Fail(std::string fieldPath, std::string message) {
    if (failed) return;
    failed = true;
    field = std::move(fieldPath);
    text = std::move(message);
  }
  bool Failed() const { return failed; }
  const std::string& FieldPath() const { return field; }
  const std::string& Message() const { return text; }

 private:
  bool failed = false;
  std::string field;
  std::string text;
};

}  // namespace engine
