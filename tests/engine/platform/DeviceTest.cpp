/*
 * Checks the rules that Device applies before a request reaches the platform: which addresses may
 * be opened, how vibration is limited, and what happens while no backend is set. A recording
 * backend notes the calls that get through, so a refused request shows as a missing entry. Device
 * keeps its backend and screen setting in static state, which is why the fixture has to undo both
 * after each test.
 */
#include "engine/platform/Device.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DeviceBackend.h"

namespace {

class RecordingBackend : public engine::DeviceBackend {
 public:
  void Vibrate(float seconds, float strength) override { vibrations.push_back({seconds, strength}); }
  bool OpenUrl(const std::string& url) override {
    opened.push_back(url);
    // Reports success for whatever arrives, so a false from Device::OpenUrl must come from its own
    // check.
    return true;
  }
  void SetKeepScreenAwake(bool awake) override { screenAwake.push_back(awake); }

  struct Vibration {
    float seconds, strength;
  };
  std::vector<Vibration> vibrations;
  std::vector<std::string> opened;
  std::vector<bool> screenAwake;
};

class PlatformDeviceTest : public ::testing::Test {
 protected:
  // The backend is a member of the fixture and dies with it, so Device must drop its pointer
  // first. Clearing it before the screen setting also keeps the reset from reaching the backend.
  void TearDown() override {
    engine::Device::SetBackend(nullptr);
    engine::Device::SetKeepScreenAwake(false);
  }
  engine::LogCapture log;
  RecordingBackend backend;
};

TEST_F(PlatformDeviceTest, OnlyPlainHttpsAddressesReachTheBrowser) {
  engine::Device::SetBackend(&backend);
  struct Case {
    const char* url;
    bool accepted;
  };
  const Case cases[] = {
      {"https://example.org/privacy", true},
      {"https://example.org/a?b=c&d=e#f", true},
      {"http://example.org/", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"https://example.org/a b", false},
      {"https://example.org/\"; rm -rf ~", false},
      {"https://example.org/\nsecond", false},
      {" https://example.org/", false},
      {"HTTPS://example.org/", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::Device::OpenUrl(c.url), c.accepted) << c.url;
  }
  EXPECT_EQ(backend.opened,
            (std::vector<std::string>{"https://example.org/privacy", "https://example.org/a?b=c&d=e#f"}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "Refused to open 'http://example.org/': only plain https addresses are opened"));
}

TEST_F(PlatformDeviceTest, WithoutABackendNothingOpensAndTheScreenSettingWaitsForOne) {
  EXPECT_FALSE(engine::Device::OpenUrl("https://example.org/"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Message, "No browser in this run; not opening https://example.org/"));
  engine::Device::Vibrate();  // nothing to buzz: no effect, no failure
  engine::Device::SetKeepScreenAwake(true);
  EXPECT_TRUE(engine::Device::KeepScreenAwake());
  engine::Device::SetBackend(&backend);
  // The setting made earlier is passed on when the backend arrives, exactly once.
  EXPECT_EQ(backend.screenAwake, std::vector<bool>{true});
}

TEST_F(PlatformDeviceTest, VibrationIsClampedAndEmptyRequestsAreDropped) {
  engine::Device::SetBackend(&backend);
  engine::Device::Vibrate();
  engine::Device::Vibrate(0.2f, 3.0f);
  engine::Device::Vibrate(0.0f, 1.0f);
  engine::Device::Vibrate(0.2f, 0.0f);
  // The default call and the one of strength 3 get through, the latter cut to 1; zero seconds or
  // zero strength sends nothing.
  ASSERT_EQ(backend.vibrations.size(), 2u);
  EXPECT_FLOAT_EQ(backend.vibrations[0].seconds, engine::Device::DEFAULT_VIBRATION_SECONDS);
  EXPECT_FLOAT_EQ(backend.vibrations[1].strength, 1.0f);
}

}  // namespace
