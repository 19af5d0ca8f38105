// Checks a recording of the game: a 16-bit stereo WAV of the expected length that is heard and never clips.
// usage: pedalwing_wav_check FILE.wav SECONDS
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {
// Little-endian, lowest byte first: 44 AC 00 00 in hex reads as 44100. The top byte is widened to
// unsigned before its shift, which could otherwise reach an int's sign bit. Callers must ensure
// that at + 3 is inside the buffer.
uint32_t Read32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t Read16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
// Returns the exit code, so main can report and leave in one statement.
int Fail(const std::string& why) {
  std::fprintf(stderr, "wav check: %s\n", why.c_str());
  return 1;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: pedalwing_wav_check FILE.wav SECONDS");
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that could not be opened yields no bytes and ends here too. The length test also covers
  // the fixed header offsets read below.
  if (bytes.size() < 44 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF") return Fail("not a WAV file");
  if (Read16(bytes, 20) != 1 || Read16(bytes, 22) != 2 || Read16(bytes, 34) != 16) return Fail("not 16-bit stereo PCM");
  const uint32_t rate = Read32(bytes, 24);
  const uint32_t data = Read32(bytes, 40);
  // Samples must start at byte 44 and run to the end of the file, so a WAV with extra chunks is
  // refused.
  if (data + 44 != bytes.size()) return Fail("the data size in the header is not the file's");
  // A stereo frame takes 4 bytes: at 44100 Hz, 176400 bytes last 1 s.
  const double seconds = static_cast<double>(data) / 4.0 / rate;
  const double expected = std::atof(argv[2]);
  if (std::fabs(seconds - expected) > 0.05) return Fail("it lasts " + std::to_string(seconds) + " s");
  double sum = 0.0;
  size_t fullScale = 0;
  const size_t count = data / 2;
  for (size_t i = 0; i < count; ++i) {
    const auto sample = static_cast<int16_t>(Read16(bytes, 44 + 2 * i));
    sum += static_cast<double>(sample) * sample;
    // Both -32767 and -32768 count as full scale, and a single such sample fails the check.
    if (sample >= 32767 || sample <= -32767) ++fullScale;
  }
  const double rms = std::sqrt(sum / static_cast<double>(count)) / 32767.0;
  if (rms < 0.01) return Fail("it is silent (RMS " + std::to_string(rms) + ")");
  if (fullScale > 0) return Fail(std::to_string(fullScale) + " samples clip");
  std::printf("wav check: %s, %.2f s at %u Hz, RMS %.1f dBFS, no clipping\n", argv[1], seconds, rate,
              20.0 * std::log10(rms));
  return 0;
}
