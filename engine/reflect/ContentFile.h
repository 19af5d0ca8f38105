#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// One content file handed to the loader.
struct ContentFile {
  std::string path;     // inside the content folder, '/'-separated, with its extension: "prefabs/Bicycle.json"
  std::string display;  // how messages name it: "content/prefabs/Bicycle.json"
  std::string text;

  // How messages name a file: relative to the working directory when it lies below it, so a check run from the
  // source tree prints "content/prefabs/Bicycle.json".
  static std::string DisplayName(const std::filesystem::path& file);
};

// What one load did: either everything loaded, or nothing did and errors holds one message per bad file.
struct LoadResult {
  struct FileTime {
    std::string file;  // display name
    double seconds = 0.0;
  };

  bool ok = false;
  std::vector<std::string> errors;
  std::vector<FileTime> files;  // time spent on each file (parsing, fields, building)
  double seconds = 0.0;
};

}  // namespace engine
