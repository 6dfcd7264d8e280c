// Network information and its change event, the browser's address rule, and the application's
// listeners.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "runtime/services/application.h"
#include "platform/browser_sdl.h"
#include "platform/network_ifaddrs.h"

namespace {

// Runs on the real interfaces of the machine, so it checks rules and not a fixed list; an empty
// list passes too. The system reports an interface once for each of its addresses, which is why
// repeated names are looked for.
TEST(IfaddrsNetwork, ListsEachInterfaceOnceAndNeverLoopback) {
  platform::IfaddrsNetwork network;
  ASSERT_TRUE(network.supported());
  const auto list = network.interfaces();
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_NE(list[i].name, "lo");
    for (std::size_t j = i + 1; j < list.size(); ++j) EXPECT_NE(list[i].name, list[j].name);
  }
}

// A watcher on a scripted network and a clock set by hand. The watcher is declared after the
// objects it refers to, so they are built before it and destroyed after it.
struct WatcherFixture : ::testing::Test {
  rt::ScriptedNetwork network;
  rt::ScriptedApplication app;
  // In milliseconds; the watcher reads it through its lambda at the time of a poll.
  double clock = 0;
  int changes = 0;
  platform::NetworkWatcher watcher{network, app, [this] { return clock; }};
  void SetUp() override {
    app.listen(rt::AppEvent::NetworkChange, [this](const std::string&) { ++changes; });
  }
};

// The clock is traced through the looks: 1999 is too early, 2000 looks and finds the change, 4500
// looks and finds the same list, 5000 is too early, 6500 and 9000 look and find one change each.
// That makes three events.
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
  // Made just after the look at 4500, so it has to wait for the next one that is due.
  network.setOnline(true);
  clock = 5000;
  EXPECT_FALSE(watcher.poll()) << "the next look is 2 s after the last one, at 6500";
  clock = 6500;
  EXPECT_TRUE(watcher.poll());
  // The new entry is added with its flag false, and its presence in the list is enough to count as
  // a change.
  network.list.push_back({"eth0", false});
  clock = 9000;
  EXPECT_TRUE(watcher.poll()) << "a new interface is a change too";
  EXPECT_EQ(changes, 3);
}

TEST_F(WatcherFixture, AnUnsupportedNetworkNeverSendsTheEvent) {
  network.isSupported = false;
  network.setOnline(false);
  // Well past the two seconds, so the lack of support is the one thing left to hold the event
  // back.
  clock = 10000;
  EXPECT_FALSE(watcher.poll());
  EXPECT_EQ(changes, 0);
}

// The two address rules are checked side by side, and no row satisfies both. The scheme may be in
// capitals, but a page name must match in case. A fragment after a page name must not be empty or
// hold a space or line break, and a query is refused.
TEST(WebAddress, OnlyHttpAndHttpsWithAHostOrTheGamesOwnPagesAreOpened) {
  const struct {
    const char* url;
    bool web, own;
  } cases[] = {
      {"https://example.com/watch?v=abc", true, false},
      {"http://example.com", true, false},
      {"HTTPS://Example.com/", true, false},
      {"https://user@example.com:8080/path#part", true, false},
      {"http://[::1]:8000/", true, false},
      {"https://", false, false},
      {"https:///path", false, false},
      {"https://:443/", false, false},
      {"ftp://example.com/file", false, false},
      {"file:///etc/passwd", false, false},
      {"javascript:alert(1)", false, false},
      {"example.com", false, false},
      {"", false, false},
      {"https://example.com/a b", false, false},
      {"https://example.com/\n--flag", false, false},
      {" https://example.com", false, false},
      // The game's own pages, by their names and nothing else.
      {"walkthrough/index.html", false, true},
      {"walkthrough/index.html#step-12", false, true},
      {"about.html#more-games", false, true},
      {"walkthrough/index.html#", false, false},
      {"walkthrough/index.html#step 1", false, false},
      {"walkthrough/index.html#step-1\n", false, false},
      {"walkthrough/index.html?step=1", false, false},
      {"walkthrough/../../../etc/passwd", false, false},
      {"/walkthrough/index.html", false, false},
      {"file:///usr/share/kestrel-tower/pages/walkthrough/index.html", false, false},
      {"Walkthrough/index.html", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(rt::isWebAddress(c.url), c.web);
    EXPECT_EQ(rt::isOwnPage(c.url), c.own);
    const bool opens = c.web || c.own;
    // A fresh browser for each row, so last() and the count of refusals belong to this address
    // alone.
    rt::RecordingBrowser recording;
    EXPECT_EQ(recording.open(c.url), opens);
    EXPECT_EQ(recording.last(), opens ? c.url : "");
    EXPECT_EQ(recording.refused.size(), opens ? 0u : 1u);
  }
}

TEST(SdlBrowser, RefusesAnythingButAWebAddressOrAnInstalledPageWithATraceLine) {
  std::vector<std::string> lines;
  platform::SdlBrowser browser([&](const std::string& l) { lines.push_back(l); });
  EXPECT_FALSE(browser.open("file:///etc/passwd"));
  EXPECT_FALSE(browser.open("; rm -rf ~"));
  // No pages folder: the own pages are refused too, never guessed at.
  EXPECT_FALSE(browser.open("walkthrough/index.html"));
  // One trace line for each of the three refusals.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("refused"), std::string::npos);
}

TEST(SdlBrowser, AnOwnPageOpensAsTheFileAddressOfExactlyThatInstalledPage) {
  // The space in the folder name is deliberate: it makes the percent-encoding of the base address
  // visible.
  const std::filesystem::path pages = std::filesystem::temp_directory_path() / "escape-pages test";
  std::filesystem::remove_all(pages);
  std::filesystem::create_directories(pages / "walkthrough");
  // The temporary stream closes at the end of this statement, so the page is on disk before
  // addressOf looks for it.
  std::ofstream(pages / "walkthrough" / "index.html") << "<!doctype html>";
  platform::SdlBrowser browser({}, pages);
  const std::string base = platform::fileAddress(std::filesystem::absolute(pages));
  EXPECT_EQ(base.find(' '), std::string::npos) << "a space is percent-encoded: " << base;
  EXPECT_EQ(browser.addressOf("walkthrough/index.html#step-7"), base + "/walkthrough/index.html#step-7");
  EXPECT_EQ(browser.addressOf("walkthrough/index.html"), base + "/walkthrough/index.html");
  EXPECT_EQ(browser.addressOf("about.html"), "") << "a page that is not installed is not opened";
  // This path leads to the installed file, yet it is refused, because a page is known by its exact
  // name and not by where the path ends up.
  EXPECT_EQ(browser.addressOf("walkthrough/../walkthrough/index.html"), "");
  EXPECT_EQ(browser.addressOf("file://" + (pages / "walkthrough/index.html").string()), "");
  EXPECT_EQ(browser.pagesFolder(), pages);
  std::filesystem::remove_all(pages);
}

// The first listener changes the list in the middle of a call. A listener removed then is skipped
// in the same call, and one added then is heard from the next call on.
TEST(Application, ListenersHearTheirEventInOrderAndMayChangeTheListWhileCalled) {
  rt::ScriptedApplication app;
  std::vector<std::string> heard;
  // Captured by reference, because the first listener is registered before the second one has its
  // number.
  std::uint64_t second = 0;
  app.listen(rt::AppEvent::Deactivate, [&](const std::string& d) {
    heard.push_back("first " + d);
    app.unlisten(second);  // removed during the call: not called this time
    // Runs on each Deactivate, so the list grows by one "late" listener per emit.
    app.listen(rt::AppEvent::Deactivate, [&](const std::string&) { heard.push_back("late"); });
  });
  second = app.listen(rt::AppEvent::Deactivate, [&](const std::string&) { heard.push_back("second"); });
  app.listen(rt::AppEvent::KeyDown, [&](const std::string& d) { heard.push_back("key " + d); });

  EXPECT_TRUE(app.listening(rt::AppEvent::KeyDown));
  EXPECT_FALSE(app.listening(rt::AppEvent::Exiting));
  app.emit(rt::AppEvent::Deactivate, "now");
  EXPECT_EQ(heard, (std::vector<std::string>{"first now"}));
  // Another event in between adds "key back" and leaves the Deactivate listeners alone; the next
  // line clears the record.
  app.emit(rt::AppEvent::KeyDown, "back");
  heard.clear();
  app.emit(rt::AppEvent::Deactivate);
  EXPECT_EQ(heard, (std::vector<std::string>{"first ", "late"}))
      << "the listener added by the first call is heard now; the one added by this call waits";
}

}  // namespace
