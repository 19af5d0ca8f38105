/*
 * Writes a stereo file in two pieces, reads it back as raw bytes and checks the header fields and
 * one sample against the totals. A second test checks the error text when the file cannot be
 * created.
 */
#include "engine/audio/WavWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/support/TempDirectory.h"

namespace {

uint32_t Read32(const std::vector<uint8_t>& bytes, size_t at) {
  // WAV numbers are little-endian. The top byte is widened to unsigned first, since a value of 128
  // or more shifted by 24 would not fit a signed int.
  return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (static_cast<uint32_t>(bytes[at + 3]) << 24);
}
uint16_t Read16(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

TEST(WavWriterTest, TheHeaderCountsWhatWasAppended) {
  testing_support::TempDirectory directory;
  const std::filesystem::path path = directory.Path() / "mix.wav";
  engine::WavWriter wav;
  std::string error;
  ASSERT_TRUE(wav.Open(path, 2, 22050, error)) << error;
  std::vector<int16_t> samples(2 * 300);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(i * 37 - 9000);
  // Append counts frames, not samples: 300 frames are the 600 values of the buffer. The header
  // must sum both calls to 400 frames of 4 bytes.
  ASSERT_TRUE(wav.Append(samples.data(), 300));
  ASSERT_TRUE(wav.Append(samples.data(), 100));
  ASSERT_TRUE(wav.Close(error)) << error;

  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 44u + 400u * 4u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  EXPECT_EQ(Read32(bytes, 4), bytes.size() - 8);
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(Read16(bytes, 20), 1);  // PCM
  EXPECT_EQ(Read16(bytes, 22), 2);  // channels
  EXPECT_EQ(Read32(bytes, 24), 22050u);
  EXPECT_EQ(Read32(bytes, 28), 22050u * 4u);
  EXPECT_EQ(Read16(bytes, 34), 16);  // bits
  EXPECT_EQ(Read32(bytes, 40), 400u * 4u);
  // Sample 1 is 37 - 9000 = -8963, which also shows that the sign survives.
  EXPECT_EQ(static_cast<int16_t>(Read16(bytes, 44 + 2)), samples[1]);
}

TEST(WavWriterTest, AFileThatCannotBeMadeSaysWhy) {
  engine::WavWriter wav;
  std::string error;
  EXPECT_FALSE(wav.Open("/nonexistent-folder/mix.wav", 2, 44100, error));
  EXPECT_EQ(error, "cannot write /nonexistent-folder/mix.wav: No such file or directory");
}

}  // namespace
