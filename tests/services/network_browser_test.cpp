// Network information and its change event, the browser's address rule, and the application's
// listeners.
#include <gtest/gtest.h>

#include "fake_application.h"
#include "platform/browser_sdl.h"
#include "platform/network_ifaddrs.h"

namespace {

TEST(IfaddrsNetwork, ListsEachInterfaceOnceAndNeverLoopback) {
  platform::IfaddrsNetwork network;
  ASSERT_TRUE(network.supported());
  const auto list = network.interfaces();
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_NE(list[i].name, "lo");
    for (std::size_t j = i + 1; j < list.size(); ++j) EXPECT_NE(list[i].name, list[j].name);
  }
}

struct WatcherFixture : ::testing::Test {
  rt::ScriptedNetwork network;
  FakeApplication app;
  double clock = 0;
  int changes = 0;
  platform::NetworkWatcher watcher{network, app, [this] { return clock; }};
  void SetUp() override {
    app.listen(rt::AppEvent::NetworkChange, [this](const std::string&) { ++changes; });
  }
};

TEST_F(WatcherFixture, AChangeIsNoticedAtTheNextTwoSecondLookAndOnlyOnce) {
  network.setOnline(false);
  clock = 1999;
  EXPECT_FALSE(watcher.poll()) << "looked before 2 s had passed";
  EXPECT_EQ(changes, 0);
  clock = 2000;
  EXPECT_TRUE(watcher.poll());
  EXPECT_EQ(changes, 1);
  clock = 4500;
  EXPECT_FALSE(watcher.poll()) << "the same list is no change";
  network.setOnline(true);
  clock = 5000;
  EXPECT_FALSE(watcher.poll()) << "the next look is 2 s after the last one, at 6500";
  clock = 6500;
  EXPECT_TRUE(watcher.poll());
  network.list.push_back({"eth0", false});
  clock = 9000;
  EXPECT_TRUE(watcher.poll()) << "a new interface is a change too";
  EXPECT_EQ(changes, 3);
}

TEST_F(WatcherFixture, AnUnsupportedNetworkNeverSendsTheEvent) {
  network.isSupported = false;
  network.setOnline(false);
  clock = 10000;
  EXPECT_FALSE(watcher.poll());
  EXPECT_EQ(changes, 0);
}

TEST(WebAddress, OnlyHttpAndHttpsWithAHostAreOpened) {
  const struct {
    const char* url;
    bool web;
  } cases[] = {
      {"https://example.com/watch?v=abc", true},
      {"http://example.com", true},
      {"HTTPS://Example.com/", true},
      {"https://user@example.com:8080/path#part", true},
      {"http://[::1]:8000/", true},
      {"https://", false},
      {"https:///path", false},
      {"https://:443/", false},
      {"ftp://example.com/file", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"example.com", false},
      {"", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--flag", false},
      {" https://example.com", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(rt::isWebAddress(c.url), c.web);
    rt::RecordingBrowser recording;
    EXPECT_EQ(recording.open(c.url), c.web);
    EXPECT_EQ(recording.last(), c.web ? c.url : "");
    EXPECT_EQ(recording.refused.size(), c.web ? 0u : 1u);
  }
}

TEST(SdlBrowser, RefusesAnythingButAWebAddressWithATraceLine) {
  std::vector<std::string> lines;
  platform::SdlBrowser browser([&](const std::string& l) { lines.push_back(l); });
  EXPECT_FALSE(browser.open("file:///etc/passwd"));
  EXPECT_FALSE(browser.open("; rm -rf ~"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("refused"), std::string::npos);
}

TEST(Application, ListenersHearTheirEventInOrderAndMayChangeTheListWhileCalled) {
  FakeApplication app;
  std::vector<std::string> heard;
  std::uint64_t second = 0;
  app.listen(rt::AppEvent::Deactivate, [&](const std::string& d) {
    heard.push_back("first " + d);
    app.unlisten(second);  // removed during the call: not called this time
    app.listen(rt::AppEvent::Deactivate, [&](const std::string&) { heard.push_back("late"); });
  });
  second = app.listen(rt::AppEvent::Deactivate, [&](const std::string&) { heard.push_back("second"); });
  app.listen(rt::AppEvent::KeyDown, [&](const std::string& d) { heard.push_back("key " + d); });

  EXPECT_TRUE(app.listening(rt::AppEvent::KeyDown));
  EXPECT_FALSE(app.listening(rt::AppEvent::Exiting));
  app.emit(rt::AppEvent::Deactivate, "now");
  EXPECT_EQ(heard, (std::vector<std::string>{"first now"}));
  app.emit(rt::AppEvent::KeyDown, "back");
  heard.clear();
  app.emit(rt::AppEvent::Deactivate);
  EXPECT_EQ(heard, (std::vector<std::string>{"first ", "late"}))
      << "the listener added by the first call is heard now; the one added by this call waits";
}

}  // namespace
