#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace engine {

// Writes 16-bit PCM into a WAV file as it comes; the sizes in the header are filled in by Close (or the
// destructor), so a run that stops early still leaves a playable file up to its last frame.
class WavWriter {
 public:
  WavWriter() = default;
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // False, with the reason, when the file cannot be created.
  bool Open(const std::filesystem::path& path, int channels, int frequency, std::string& error);
  // frames × channels interleaved values.
  bool Append(const int16_t* samples, size_t frames);
  bool Close(std::string& error);

  bool IsOpen() const { return file != nullptr; }
  uint64_t FramesWritten() const { return frames; }
  int Frequency() const { return frequency; }

 private:
  bool WriteHeader();

  std::FILE* file = nullptr;
  int channels = 2;
  int frequency = 44100;
  uint64_t frames = 0;
  bool failed = false;
};

}  // namespace engine
