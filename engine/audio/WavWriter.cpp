/*
 * Streams 16-bit samples into a WAV file whose length is not known beforehand. Open writes a
 * header for zero frames, Append adds samples behind it and counts them, and Close goes back to
 * overwrite the header with the final sizes. A failed append is remembered: later ones are refused
 * and Close reports it.
 */
#include "engine/audio/WavWriter.h"

#include <cerrno>
#include <cstring>
#include <vector>

namespace engine {
namespace {
constexpr uint32_t HEADER_BYTES = 44;
// A RIFF file counts its bytes in 32 bits.
constexpr uint64_t MAX_DATA_BYTES = 0xFFFFFFFFull - HEADER_BYTES;

void Put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}
void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}
void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }
}  // namespace

WavWriter::~WavWriter() {
  // A destructor has nobody to report to; callers who need the outcome call Close themselves.
  std::string ignored;
  Close(ignored);
}

bool WavWriter::Open(const std::filesystem::path& path, int channelCount, int sampleFrequency, std::string& error) {
  // Must come before the assignments below: it finishes a file still open, and its header is made
  // from the old channels, frequency and frame count.
  Close(error);
  channels = channelCount;
  frequency = sampleFrequency;
  frames = 0;
  failed = false;
  file = std::fopen(path.string().c_str(), "wb");
  if (!file) {
    error = "cannot write " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  // Takes up the first 44 bytes, so that samples land behind the header.
  if (!WriteHeader()) {
    error = "cannot write " + path.string() + ": " + std::strerror(errno);
    std::fclose(file);
    file = nullptr;
    return false;
  }
  return true;
}

bool WavWriter::WriteHeader() {
  const uint64_t dataBytes = frames * static_cast<uint64_t>(channels) * 2;
  const auto data = static_cast<uint32_t>(dataBytes > MAX_DATA_BYTES ? MAX_DATA_BYTES : dataBytes);
  std::vector<uint8_t> header;
  PutTag(header, "RIFF");
  // The RIFF size leaves out its own tag and size field, 8 bytes: 100 bytes of sound give 136.
  Put32(header, data + HEADER_BYTES - 8);
  PutTag(header, "WAVE");
  PutTag(header, "fmt ");
  Put32(header, 16);
  Put16(header, 1);  // PCM
  Put16(header, static_cast<uint32_t>(channels));
  Put32(header, static_cast<uint32_t>(frequency));
  Put32(header, static_cast<uint32_t>(frequency * channels * 2));
  Put16(header, static_cast<uint32_t>(channels * 2));
  Put16(header, 16);
  PutTag(header, "data");
  Put32(header, data);
  return std::fseek(file, 0, SEEK_SET) == 0 && std::fwrite(header.data(), 1, header.size(), file) == header.size();
}

bool WavWriter::Append(const int16_t* samples, size_t count) {
  if (!file || failed) return false;
  const size_t values = count * static_cast<size_t>(channels);
  // Tested before writing, so the sizes in the header always fit their 32 bits.
  if ((frames + count) * static_cast<uint64_t>(channels) * 2 > MAX_DATA_BYTES) {
    failed = true;
    return false;
  }
  // WAV is little-endian, as is every machine the game runs on; the bytes go out as they are.
  if (std::fwrite(samples, sizeof(int16_t), values, file) != values) {
    failed = true;
    return false;
  }
  // Counted only after a complete write, so the header never claims frames from an append that
  // failed.
  frames += count;
  return true;
}

bool WavWriter::Close(std::string& error) {
  if (!file) return true;
  // The header is written even after a failed append: the file then plays up to its last whole frame.
  const bool headerWritten = WriteHeader();
  // Closing flushes buffered data and can fail by itself, so its result counts too.
  const bool closed = std::fclose(file) == 0;
  file = nullptr;
  if (failed) {
    error = "the recording stopped early: the file took no more sound";
    return false;
  }
  if (!headerWritten || !closed) {
    error = std::string("cannot finish the WAV file: ") + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace engine
