// Starting the game: a start after another in the same process is a real restart on the scenes
// read before; scenes a caller varies are its own; a fault stops the start and leaves nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/launch/launcher.h"
#include "platform/disk_files.h"
#include "platform/user_folders.h"
#include "runtime/services/application.h"
#include "runtime/services/services.h"
#include "shell/ads.h"
#include "state/my_var.h"

namespace {

constexpr double kIntroMs = 4000 + 250 * 1000.0 / 30 + 100;

struct Services {
  rt::MemoryStoreFactory stores;
  rt::ScriptedNetwork network;
  rt::RecordingBrowser browser;
  rt::RecordingAudio audio;
  rt::ScriptedApplication app;
  platform::DiskFiles files;
  rt::Services bundle() {
    return {.stores = &stores, .network = &network, .browser = &browser, .audio = &audio, .app = &app, .files = &files};
  }
};

// The developer lines stay out of the test's output.
launch::Steps quiet() {
  launch::Steps steps;
  steps.beforeStart = [](game::Game&, rt::Runtime& runtime) { runtime.setTraceSink([](const std::string&) {}); };
  return steps;
}

TEST(Launcher, AStartAfterAnotherIsARestartOnTheScenesReadBefore) {
  Services services;
  launch::Scenes scenes(platform::scenesFolder());
  std::shared_ptr<const rt::SymbolLibrary> read;
  {
    launch::Launched first = launch::start(services.bundle(), scenes, quiet());
    ASSERT_TRUE(scenes.loaded());
    read = first.runtime->sharedLibrary();
    first.runtime->advance(kIntroMs);
    ASSERT_EQ(first.runtime->root()->currentLabel(), "playpage");
    first.game->shutdown();
  }
  launch::Launched second = launch::start(services.bundle(), scenes, quiet());
  // The same scenes, not a copy, under a new game that plays its intro again on the same store.
  EXPECT_EQ(second.runtime->sharedLibrary(), read);
  ASSERT_NE(dynamic_cast<game::Ads*>(second.runtime->root()), nullptr);
  EXPECT_EQ(second.runtime->root()->currentFrame(), 1);
  EXPECT_EQ(game::MyVar::so, &services.stores.open(game::MyVar::kStoreName));
  second.runtime->advance(kIntroMs);
  EXPECT_EQ(second.runtime->root()->currentLabel(), "playpage");
}

TEST(Launcher, ScenesACallerVariesAreNeverKept) {
  Services services;
  launch::Scenes scenes(platform::scenesFolder());
  launch::Steps varied = quiet();
  varied.tweak = [](rt::SymbolLibrary& library) {
    rt::Symbol extra;
    extra.name = "variant_only";
    library.add(extra);
  };
  auto hasVariant = [](const launch::Launched& l) { return l.runtime->library().find("variant_only") != nullptr; };

  EXPECT_TRUE(hasVariant(launch::start(services.bundle(), scenes, varied)));
  EXPECT_FALSE(scenes.loaded());
  EXPECT_FALSE(hasVariant(launch::start(services.bundle(), scenes, quiet())));
  ASSERT_TRUE(scenes.loaded());
  // Varied again once the files are kept: the variant is read anew, the kept scenes stay as read.
  EXPECT_TRUE(hasVariant(launch::start(services.bundle(), scenes, varied)));
  EXPECT_FALSE(hasVariant(launch::start(services.bundle(), scenes, quiet())));
}

TEST(Launcher, AFaultStopsTheStartAndLeavesNothing) {
  struct Case {
    const char* what;
    const char* folder;
    std::function<void(rt::SymbolLibrary&)> tweak;
    bool whileLoading;  // SceneLoadError; else the game's checks refused the loaded scenes
    const char* message;
  };
  const Case cases[] = {
      {"no scenes folder", "no-such-scenes-folder", nullptr, true, "no-such-scenes-folder"},
      {"a state display no hotspot row names", "",
       [](rt::SymbolLibrary& library) {
         rt::Symbol room = *library.find("room_f6");
         for (rt::ChildSpec& c : room.children)
           if (c.name == "show_coin_hitted") c.name = "show_coin_hitted2";
         library.add(room);
       },
       false, "show_coin_hitted2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Services services;
    launch::Scenes scenes(*c.folder ? std::filesystem::path(c.folder) : platform::scenesFolder());
    launch::Steps steps;
    steps.tweak = c.tweak;
    bool started = false;
    steps.beforeStart = [&started](game::Game&, rt::Runtime&) { started = true; };
    try {
      launch::start(services.bundle(), scenes, steps);
      ADD_FAILURE() << "started";
    } catch (const launch::SceneLoadError& e) {
      EXPECT_TRUE(c.whileLoading) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    } catch (const rt::SceneError& e) {
      EXPECT_FALSE(c.whileLoading) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(started, !c.whileLoading);
    EXPECT_FALSE(scenes.loaded());
    EXPECT_EQ(game::MyVar::so, nullptr);  // the game made for the start is gone
  }
}

}  // namespace
