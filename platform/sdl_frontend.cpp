// The game's window and frame loop.
#include "platform/sdl_frontend.h"

#include <SDL_image.h>
#include <cstdlib>

#include <algorithm>
#include <cmath>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <functional>

#include "platform/sdl_application.h"

namespace platform {

namespace {

// Set by a termination signal; the frame loop takes the quit path on its next pass.
volatile std::sig_atomic_t endSignal = 0;

extern "C" void onEndSignal(int) { endSignal = 1; }

void listenForEndSignals() {
  struct sigaction action {};
  action.sa_handler = onEndSignal;
  sigemptyset(&action.sa_mask);
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &action, nullptr);
}

}  // namespace

double FrontendOptions::slowFrameLimit() {
  constexpr double kTwoFrames = 33;  // two frames of a 60 Hz screen: a stutter a player sees
  const char* env = std::getenv("ESCAPE_SLOW_FRAME_MS");
  if (!env || !*env) return kTwoFrames;
  char* end = nullptr;
  const double v = std::strtod(env, &end);
  return end && *end == '\0' && std::isfinite(v) ? v : kTwoFrames;
}

SdlFrontend::SdlFrontend(FrontendOptions options) : options_(std::move(options)) {}

SdlFrontend::~SdlFrontend() {
  painter_.reset();  // its textures belong to the renderer
  if (canvas_) SDL_DestroyTexture(canvas_);
  if (handCursor_) SDL_FreeCursor(handCursor_);
  if (arrowCursor_) SDL_FreeCursor(arrowCursor_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlFrontend::open(std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why + ": " + SDL_GetError();
    return false;
  };
  if (!options_.windowClass.empty()) {
    setenv("SDL_VIDEO_X11_WMCLASS", options_.windowClass.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", options_.windowClass.c_str(), 0);
  }
  SDL_SetHint(SDL_HINT_APP_NAME, options_.title.c_str());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("no video");
  videoStarted_ = true;
  // With no display at all SDL falls back to drawing into memory; a window nobody sees is no
  // window. The memory drivers count only when asked for by name (the tests ask for "dummy").
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
    SDL_SetError("only the %s video driver is available", driver.c_str());
    return fail("no display");
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                             options_.height, flags);
  if (!window_) return fail("no window");
  setWindowIcon();
  const Uint32 vsync = options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, vsync);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) return fail("no renderer");
  arrowCursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  handCursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
  painter_ = std::make_unique<Painter>(renderer_, options_.sources, options_.trace);
  updateScale();
  return true;
}

void SdlFrontend::setWindowIcon() {
  if (options_.windowIcon.empty()) return;
  SDL_RWops* rw = SDL_RWFromFile(options_.windowIcon.string().c_str(), "rb");
  SDL_Surface* icon = rw ? IMG_LoadSizedSVG_RW(rw, 128, 128) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!icon) {
    if (options_.trace) options_.trace("window: no icon from " + options_.windowIcon.string() + ": " + SDL_GetError());
    return;
  }
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

void SdlFrontend::updateScale() {
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(window_, &w, &h);  // real pixels, on high-density screens too
  if (w <= 0 || h <= 0) return;
  painter_->setScale(w / rt::kStageWidth, h / rt::kStageHeight);
  dirty_ = true;
}

rt::Point SdlFrontend::toStage(double x, double y) const {
  int w = options_.width, h = options_.height;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  return rt::Point{x * rt::kStageWidth / std::max(1, w), y * rt::kStageHeight / std::max(1, h)};
}

void SdlFrontend::setActive(rt::Runtime& runtime, bool active) {
  if (active == active_) return;
  active_ = active;
  rt::Application* app = options_.app;
  if (!app) return;
  if (options_.recorder) options_.recorder->event(runtime, active ? "event activate" : "event deactivate");
  // Through the runtime's queue, so the game hears them at the start of a tick like any event.
  if (active) {
    runtime.post([app] {
      app->emit(rt::AppEvent::Activate);
      app->emit(rt::AppEvent::StageActivate);
    });
  } else {
    runtime.post([app] { app->emit(rt::AppEvent::Deactivate); });
  }
}

void SdlFrontend::flushMove(rt::Runtime& runtime) {
  if (!pendingMove_) return;
  const rt::Point p = *pendingMove_;
  pendingMove_.reset();
  if (options_.recorder) options_.recorder->pointer(runtime, PointerRouter::Kind::Move, p);
  router_.route(runtime, options_.overlays, PointerRouter::Kind::Move, p);
  pointerMoved_ = true;
}

void SdlFrontend::pointer(rt::Runtime& runtime, int kind, rt::Point p) {
  if (kind == 1) {  // many moves arrive between two frames: only the last one counts
    pendingMove_ = p;
    return;
  }
  flushMove(runtime);
  pointerMoved_ = true;
  const auto k = kind == 0 ? PointerRouter::Kind::Down : PointerRouter::Kind::Up;
  if (options_.recorder) options_.recorder->pointer(runtime, k, p);
  if (router_.route(runtime, options_.overlays, k, p)) dirty_ = true;
}

namespace {

std::string keyName(const SDL_Keysym& key) {
  if (key.sym == SDLK_AC_BACK) return "back";
  std::string name = SDL_GetKeyName(key.sym);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace

void SdlFrontend::handle(const SDL_Event& e, rt::Runtime& runtime) {
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      closeRequested_ = true;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      setActive(runtime, false);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      setActive(runtime, true);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: setActive(runtime, true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: setActive(runtime, false); break;
        // Minimised or hidden, the game is in the background even if the focus stays.
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: setActive(runtime, false); break;
        case SDL_WINDOWEVENT_RESTORED:
          if (window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS)) setActive(runtime, true);
          break;
        case SDL_WINDOWEVENT_CLOSE: closeRequested_ = true; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: updateScale(); break;
        case SDL_WINDOWEVENT_EXPOSED: dirty_ = true; break;
        default: break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:  // the kept picture may be gone with them
    case SDL_RENDER_DEVICE_RESET:
      dirty_ = true;
      break;
    case SDL_KEYDOWN: {
      if (e.key.repeat) break;
      if (e.key.keysym.sym == SDLK_F11) {  // the window's own key: not the game's
        if (!window_) break;
        const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        updateScale();
        break;
      }
      std::string name = keyName(e.key.keysym);
      if (name == "tab" && (e.key.keysym.mod & KMOD_SHIFT)) name = "shift+tab";
      if (name.empty() || !options_.app) break;
      rt::Application* app = options_.app;
      if (options_.recorder) options_.recorder->event(runtime, "event key " + quotedWord(name));
      runtime.post([app, name, onKey = options_.onKey] {
        app->emit(rt::AppEvent::KeyDown, name);
        if (onKey) onKey(name);
      });
      break;
    }
    // Touch makes mouse events of its own as well; those are left out so a touch counts once.
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        pointer(runtime, 0, toStage(e.button.x, e.button.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        pointer(runtime, 2, toStage(e.button.x, e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) pointer(runtime, 1, toStage(e.motion.x, e.motion.y));
      break;
    // Fingers come in 0..1 of the window: the first finger down is the pointer until it lifts.
    case SDL_FINGERDOWN:
      if (!finger_) {
        finger_ = e.tfinger.fingerId;
        pointer(runtime, 0, {e.tfinger.x * rt::kStageWidth, e.tfinger.y * rt::kStageHeight});
      }
      break;
    case SDL_FINGERMOTION:
      if (finger_ && *finger_ == e.tfinger.fingerId)
        pointer(runtime, 1, {e.tfinger.x * rt::kStageWidth, e.tfinger.y * rt::kStageHeight});
      break;
    case SDL_FINGERUP:
      if (finger_ && *finger_ == e.tfinger.fingerId) {
        finger_.reset();
        pointer(runtime, 2, {e.tfinger.x * rt::kStageWidth, e.tfinger.y * rt::kStageHeight});
      }
      break;
    default:
      break;
  }
}

bool SdlFrontend::overlaysChanged() {
  // A cheap fingerprint of what the overlays show; a change means the frame must be drawn again.
  size_t h = 1469598103934665603ull;
  auto mix = [&h](size_t v) { h = (h ^ v) * 1099511628211ull; };
  std::vector<rt::OverlayItem> items;
  for (rt::Overlay* o : options_.overlays) {
    if (!o || !o->showing()) {
      mix(0);
      continue;
    }
    items.clear();
    o->items(items);
    mix(items.size() + 1);
    for (const auto& it : items) {
      mix(static_cast<size_t>(it.kind));
      mix(std::hash<double>()(it.rect.x) ^ (std::hash<double>()(it.rect.y) << 1) ^ (std::hash<double>()(it.rect.w) << 2) ^
          (std::hash<double>()(it.rect.h) << 3));
      mix((size_t(it.color.r) << 24) | (size_t(it.color.g) << 16) | (size_t(it.color.b) << 8) | it.color.a);
      mix(std::hash<std::string>()(it.text));
      mix(std::hash<double>()(it.fontSize) ^ std::hash<double>()(it.radius));
    }
  }
  const bool changed = h != overlaySignature_;
  overlaySignature_ = h;
  return changed;
}

void SdlFrontend::updateCursor(rt::Runtime& runtime) {
  bool hand = false;
  for (const rt::DisplayObject* o = runtime.hovered(); o; o = o->parent())
    if (o->buttonMode) {
      hand = true;
      break;
    }
  if (hand == hand_) return;
  hand_ = hand;
  if (SDL_Cursor* c = hand ? handCursor_ : arrowCursor_) SDL_SetCursor(c);
}

int SdlFrontend::end(rt::Runtime& runtime, const std::function<void()>& onQuit) {
  // The window closed, the platform ending the application, a termination signal: the game hears
  // that it is about to end and saves, then what the stores hold is written.
  if (options_.beforeEnd) options_.beforeEnd(runtime);
  if (options_.app) options_.app->emit(rt::AppEvent::Exiting);
  if (onQuit) onQuit();
  return kExitOk;
}

int SdlFrontend::run(rt::Runtime& runtime, const std::function<void()>& onQuit) {
  if (!renderer_) return kExitNoDisplay;
  if (options_.endOnSignals) listenForEndSignals();
  if (options_.app && !invoked_) {
    invoked_ = true;
    // As every start of the game does it (the scenario runner's launch too): the application
    // hears Invoke, then the first tick runs. A recording replays from the same first tick.
    options_.app->emit(rt::AppEvent::Invoke);
    runtime.tick();
  }
  const double toMs = 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  for (int pass = 0; options_.maxFrames <= 0 || pass < options_.maxFrames; ++pass) {
    // 1. Events. A pass with nothing to draw sleeps until input arrives or the game's next tick
    //    that can change anything is due, so a still screen costs next to nothing.
    SDL_Event e;
    // A minimised window draws nothing, so it waits like an idle one rather than spinning.
    const bool hidden = (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
    const bool idle = hidden || (!runtime.changed() && !dirty_);
    double sleptMs = 0;
    if (const int waitMs = idle ? idleWaitMs(runtime) : 0; waitMs > 0) {
      const Uint64 before = SDL_GetPerformanceCounter();
      // Time to spare: the pictures of the next screens are made in a short slice, then the loop
      // looks at its events again; it sleeps once they are all made.
      const double spentMs = hidden ? 0 : prepareAhead(runtime, waitMs);
      const int restMs = painter_->preparing() ? 0 : std::max(0, waitMs - static_cast<int>(std::ceil(spentMs)));
      if (restMs > 0 ? SDL_WaitEventTimeout(&e, restMs) : SDL_PollEvent(&e)) handle(e, runtime);
      // No more than was asked for: a machine suspended during the wait is a stall, not play.
      sleptMs = std::min(static_cast<double>(SDL_GetPerformanceCounter() - before) * toMs, static_cast<double>(waitMs));
    }
    const Uint64 workStart = SDL_GetPerformanceCounter();
    const int madeBefore = painter_->rasterisations();
    while (SDL_PollEvent(&e)) handle(e, runtime);
    flushMove(runtime);
    if (options_.endOnSignals && endSignal) closeRequested_ = true;
    if (options_.sdlApp && options_.sdlApp->closeRequested()) closeRequested_ = true;
    if (closeRequested_) return end(runtime, onQuit);
    if (options_.everyFrame) options_.everyFrame();
    // 2. The clock: wall time since the last pass. The busy part is clamped so that a stall does
    //    not rush the game; the time it slept on purpose is fed whole, so its timers keep time.
    const Uint64 now = SDL_GetPerformanceCounter();
    const double busyMs = std::clamp(static_cast<double>(now - last) * toMs - sleptMs, 0.0, options_.maxStepMs);
    last = now;
    runtime.advance(options_.fixedStepMs > 0 ? options_.fixedStepMs : busyMs + sleptMs);
    // The application's own exit (the connection popup's OK) has saved what it needs already.
    if (options_.sdlApp && options_.sdlApp->exitRequested()) {
      if (options_.beforeEnd) options_.beforeEnd(runtime);
      return kExitOk;
    }
    if (options_.sdlApp && options_.sdlApp->closeRequested()) return end(runtime, onQuit);  // Quit
    // 3. The cursor follows what is under the pointer, after the tick moved things.
    if (pointerMoved_ || runtime.changed()) {
      updateCursor(runtime);
      pointerMoved_ = false;
    }
    // 4. Draw only when the picture changed: a tick that moved nothing, or moved something and
    //    put it back, gives the same render list, and the last frame shown stands. Vsync paces
    //    the present.
    if (overlaysChanged()) dirty_ = true;
    if (hidden) {
      dirty_ = true;  // drawn when it shows again
    } else if (runtime.changed() || dirty_) {
      runtime.buildRenderList(next_);
      const std::optional<rt::Rect> area = rt::changedArea(list_, next_, runtime.library());
      if (dirty_ || area) {
        std::swap(list_, next_);
        drawAndPresent(runtime, dirty_ ? std::nullopt : area);
        ++framesDrawn_;
        traceSlowFrame(runtime, static_cast<double>(SDL_GetPerformanceCounter() - workStart) * toMs,
                       painter_->rasterisations() - madeBefore);
      }
      dirty_ = false;
    }
  }
  if (options_.beforeEnd) options_.beforeEnd(runtime);
  return kExitOk;
}

void SdlFrontend::drawAndPresent(rt::Runtime& runtime, const std::optional<rt::Rect>& area) {
  // The picture is kept in a texture of the window's size, so that a frame may draw again only
  // the part that changed, whatever the renderer leaves in its back buffer after a present.
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) w = h = 0;
  bool whole = !area;
  if (w > 0 && h > 0 && (!canvas_ || canvasW_ != w || canvasH_ != h)) {
    if (canvas_) SDL_DestroyTexture(canvas_);
    canvas_ = SDL_RenderTargetSupported(renderer_)
                  ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h)
                  : nullptr;
    if (canvas_) SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
    canvasW_ = w;
    canvasH_ = h;
    whole = true;
  }
  SDL_Rect clip{};
  const SDL_Rect* part = nullptr;
  if (canvas_ && !whole) {
    const double sx = w / rt::kStageWidth, sy = h / rt::kStageHeight;
    const int x0 = std::max(0, static_cast<int>(std::floor(area->x * sx)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(area->y * sy)) - 1);
    const int x1 = std::min(w, static_cast<int>(std::ceil((area->x + area->w) * sx)) + 1);
    const int y1 = std::min(h, static_cast<int>(std::ceil((area->y + area->h) * sy)) + 1);
    if (x1 <= x0 || y1 <= y0) return;  // the change lies off the stage: nothing shows of it
    clip = {x0, y0, x1 - x0, y1 - y0};
    // Most of the window changed: one whole frame costs the same and clips nothing.
    if (static_cast<double>(clip.w) * clip.h < 0.6 * w * h) part = &clip;
  }
  if (canvas_) SDL_SetRenderTarget(renderer_, canvas_);
  painter_->drawFrame(list_, runtime.library(), options_.overlays, part);
  if (canvas_) {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, canvas_, nullptr, nullptr);
  }
  SDL_RenderPresent(renderer_);
}

double SdlFrontend::prepareAhead(rt::Runtime& runtime, int waitMs) {
  // A slice leaves the loop time to spare before the game's next due tick, so neither a touch nor
  // a frame waits for more than one picture being made.
  constexpr double kSliceMs = 6;
  constexpr int kMinWaitMs = 4;
  constexpr int kScreensAround = 2;  // the screens either side of the one on show
  const rt::Clip* root = runtime.root();
  if (!root || waitMs < kMinWaitMs) return 0;
  const int screen = root->currentFrame();
  if (screen != plannedScreen_ || &root->symbol() != plannedRoot_ || painter_->scaleX() != plannedScaleX_ ||
      painter_->scaleY() != plannedScaleY_) {
    plannedScreen_ = screen;
    plannedRoot_ = &root->symbol();
    plannedScaleX_ = painter_->scaleX();
    plannedScaleY_ = painter_->scaleY();
    // Each screen as it opens before the rest of it (its close-ups, its menus), and the screen on
    // show and the next one before the one before: the order a player most often goes in.
    std::vector<PlannedPicture> plan;
    std::vector<std::pair<int, bool>> order;  // screen, as it opens
    const std::vector<int> near = screensNear(screen, root->totalFrames(), kScreensAround);
    for (size_t i = 0; i < near.size(); ++i) {
      order.emplace_back(near[i], true);
      if (i >= 1) order.emplace_back(near[i - 1], false);
    }
    order.emplace_back(near.back(), false);
    for (auto [s, opening] : order) {
      std::vector<PlannedPicture> more = planScreen(runtime.library(), root->symbol(), s, opening);
      plan.insert(plan.end(), more.begin(), more.end());
    }
    painter_->prepare(std::move(plan), runtime.library());
  }
  if (!painter_->preparing() || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return 0;
  const Uint64 start = SDL_GetPerformanceCounter();
  painter_->prepareSome(std::min(kSliceMs, waitMs / 2.0));
  return static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlFrontend::traceSlowFrame(const rt::Runtime& runtime, double ms, int made) {
  if (options_.slowFrameMs < 0 || ms <= options_.slowFrameMs) return;
  char line[160];
  std::snprintf(line, sizeof line, "frame: %.1f ms at %.0f ms of play, %d pictures made, %.1f MB of pictures kept", ms,
                runtime.clock(), made, static_cast<double>(painter_->cachedBytes()) / (1024.0 * 1024.0));
  if (options_.trace) options_.trace(line);
  else SDL_Log("%s", line);
}

int SdlFrontend::idleWaitMs(rt::Runtime& runtime) const {
  // On a fixed clock wall time means nothing: a short nap, as the self-test and the tests want.
  if (options_.fixedStepMs > 0) return options_.idleWaitMs;
  const double until = runtime.nextWake() - runtime.clock();
  if (!(until > 0)) return 0;
  return static_cast<int>(std::min(std::ceil(until), static_cast<double>(options_.maxSleepMs)));
}

int runWindow(rt::Runtime& runtime, const FrontendOptions& options, std::function<void()> onQuit) {
  SdlFrontend frontend(options);
  std::string error;
  if (!frontend.open(&error)) {
    std::fprintf(stderr, "escape: no display available; use escape-script for headless runs\n");
    return kExitNoDisplay;
  }
  return frontend.run(runtime, onQuit);
}

}  // namespace platform
