// The game's window: the frame loop that feeds the runtime wall time, input and lifecycle events,
// and draws the stage when its picture changed. A pass with nothing to draw sleeps until input
// arrives or the game's next tick that can change anything is due (the next frame while something
// animates, else the next timer), so a still screen costs about what an empty window does.
//
// Implemented:
//  - a resizable window, the 800 x 480 stage stretched to it on each axis, F11 for fullscreen,
//    drawing with vsync, art re-rasterised for the new size after a resize;
//  - mouse and touch both drive the one pointer; the hand cursor over buttonMode objects;
//    overlays get the pointer first while they take touches (PointerRouter);
//  - a recording of what the loop hands the game (escape --record, ReplayRecorder);
//  - window focus, minimising and the mobile background/foreground events as the application's
//    deactivate and activate (with the stage's activate), keys as key-down;
//  - one way out for the window closed, the platform terminating the application and a
//    termination signal: Exiting, then `onQuit`. The application's own exit (the connection
//    popup's OK, which saves first) ends the loop without it.
#pragma once
#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/pointer_router.h"
#include "platform/replay_recorder.h"
#include "platform/sdl_art.h"
#include "platform/sdl_painter.h"
#include "runtime/runtime.h"
#include "runtime/services/application.h"
#include "runtime/services/overlay.h"

namespace platform {

class SdlApplication;

struct FrontendOptions {
  std::string title = "Escape";
  // The window's class (X11 WM_CLASS, Wayland app id): the desktop entry's name, so the desktop
  // matches the window to its entry and icon. The environment's SDL_VIDEO_X11_WMCLASS wins.
  std::string windowClass = "kestrel-tower";
  std::filesystem::path windowIcon;     // an SVG drawn as the window's icon; none when empty
  int width = 800, height = 480;        // the window at start, in screen points
  bool fullscreen = false;
  bool vsync = true;
  rt::Application* app = nullptr;       // hears lifecycle and key events; may be null
  SdlApplication* sdlApp = nullptr;     // when set, its exit() ends the loop
  std::vector<rt::Overlay*> overlays;   // drawn above the stage, bottom first
  ArtSources sources = ArtSources::defaults();
  Trace trace;                          // developer lines; SDL's log when empty
  double maxStepMs = 100;               // wall time fed per frame at most (after a stall)
  double fixedStepMs = 0;               // > 0: this much virtual time a pass instead of wall time
  int idleWaitMs = 8;                   // fixed clock: how long a pass with nothing to draw waits for events
  // Wall clock: a pass with nothing to draw sleeps until input or the game's next due tick, but at
  // most this long (the network watcher and a termination signal are looked at in between).
  int maxSleepMs = 500;
  int maxFrames = 0;                    // passes of the loop before returning; 0: until closed
  // A drawn pass that took longer than this (ms, the sleep left out) is a stall worth a developer
  // line: how long, when on the game's clock, and how many pictures it made. $ESCAPE_SLOW_FRAME_MS
  // sets it (0: every drawn frame, for measuring); negative: never.
  double slowFrameMs = slowFrameLimit();
  static double slowFrameLimit();
  std::function<void()> everyFrame;     // run each pass before the clock moves (network polling)
  // Hears every key-down on the game's thread, after the application's key-down event: the game's
  // keyboard layer. Shift+Tab comes as "shift+tab".
  std::function<void(const std::string&)> onKey;
  // SIGTERM, SIGINT and SIGHUP end the loop as the window close does (the game hears Exiting and
  // saves), on every platform; set by the game's executable.
  bool endOnSignals = false;
  // Called once when the loop ends, whatever ends it, before the game hears Exiting: the state the
  // player left (a recording's last line, a dump of the end state).
  std::function<void(rt::Runtime&)> beforeEnd;
  // Hears every pointer and lifecycle event and key the loop hands to the game (escape --record).
  ReplayRecorder* recorder = nullptr;
};

// Exit codes of the game's executable.
inline constexpr int kExitOk = 0;
inline constexpr int kExitNoDisplay = 2;

class SdlFrontend {
 public:
  explicit SdlFrontend(FrontendOptions options);
  ~SdlFrontend();
  SdlFrontend(const SdlFrontend&) = delete;
  SdlFrontend& operator=(const SdlFrontend&) = delete;

  // Video, window and renderer. false (and `error`) when there is no display to open it on.
  bool open(std::string* error = nullptr);
  // The frame loop. Returns when the window is closed or a termination signal arrives (after the
  // application's Exiting event and `onQuit`), when the application exits, or after `maxFrames`
  // passes.
  int run(rt::Runtime& runtime, const std::function<void()>& onQuit);

  // Overlays added after the window opened (services made later), drawn above the earlier ones.
  void addOverlay(rt::Overlay* overlay) { options_.overlays.push_back(overlay); }
  // One event, as the loop handles it.
  void handle(const SDL_Event& event, rt::Runtime& runtime);
  // Window points to stage units.
  rt::Point toStage(double x, double y) const;

  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  Painter* painter() const { return painter_.get(); }
  int framesDrawn() const { return framesDrawn_; }
  bool closeRequested() const { return closeRequested_; }
  bool handCursor() const { return hand_; }

 private:
  void updateScale();
  void setWindowIcon();
  void setActive(rt::Runtime& runtime, bool active);
  void pointer(rt::Runtime& runtime, int kind, rt::Point p);  // 0 down, 1 move, 2 up
  void flushMove(rt::Runtime& runtime);
  bool overlaysChanged();
  void updateCursor(rt::Runtime& runtime);
  int end(rt::Runtime& runtime, const std::function<void()>& onQuit);
  int idleWaitMs(rt::Runtime& runtime) const;
  void traceSlowFrame(const rt::Runtime& runtime, double ms, int made);
  // Makes pictures of the screens near the one on show for a slice of the `waitMs` the loop would
  // sleep; the milliseconds spent.
  double prepareAhead(rt::Runtime& runtime, int waitMs);
  // Draws list_ (only `area`, stage units, when given and the last picture is kept) and presents.
  void drawAndPresent(rt::Runtime& runtime, const std::optional<rt::Rect>& area);

  FrontendOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* canvas_ = nullptr;  // the picture on the screen, kept between frames
  int canvasW_ = 0, canvasH_ = 0;
  SDL_Cursor* arrowCursor_ = nullptr;
  SDL_Cursor* handCursor_ = nullptr;
  std::unique_ptr<Painter> painter_;
  bool videoStarted_ = false;
  bool dirty_ = true;
  bool closeRequested_ = false;
  bool active_ = false;            // the first focus or foreground event is an activation
  bool hand_ = false;
  bool invoked_ = false;           // the application's Invoke is sent once, on the first run
  bool pointerMoved_ = false;
  PointerRouter router_;           // the pointer between the overlays and the stage
  std::optional<rt::Point> pendingMove_;
  std::optional<SDL_FingerID> finger_;
  size_t overlaySignature_ = 0;
  int framesDrawn_ = 0;
  // The screen whose neighbourhood the painter was last asked to prepare.
  int plannedScreen_ = 0;
  const rt::Symbol* plannedRoot_ = nullptr;
  double plannedScaleX_ = 0, plannedScaleY_ = 0;
  rt::RenderList list_;  // the picture on the screen
  rt::RenderList next_;  // the one a tick made, compared with it
};

// Opens the window and runs the loop: kExitOk, or kExitNoDisplay (with one line on stderr).
int runWindow(rt::Runtime& runtime, const FrontendOptions& options, std::function<void()> onQuit);

}  // namespace platform
