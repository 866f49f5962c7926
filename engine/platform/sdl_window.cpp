/*
 * Opens an SDL window with an OpenGL context and carries one frame's work between SDL and the
 * scene tree. Opening tries two kinds of context in turn and keeps the first that yields a working
 * renderer. After that, pump_events() passes SDL events through the input translator into the
 * tree, and render_and_present() draws the tree, swaps and sleeps for as long as the pacer asks.
 * The window, context and renderer are owned together, and drawing makes the context current
 * first.
 */
#include "engine/platform/sdl_window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdlib>
#include <string_view>
#include <cstdio>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/gl_driver_pin.h"
#include "engine/render/gl_api.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_tree.h"

namespace engine {
namespace {

struct ContextKind {
  bool gles;
  int major, minor;
};
// Desktop OpenGL 3.3 core, then OpenGL ES 3.0; open() picks by index, so the order here is the
// default order of attempts.
constexpr ContextKind kContextKinds[] = {{false, 3, 3}, {true, 3, 0}};

void* load_proc(const char* name) { return SDL_GL_GetProcAddress(name); }

void sleep_seconds(double s) {
  if (s > 0) std::this_thread::sleep_for(std::chrono::duration<double>(s));
}

// Hands translated input straight to the tree. It holds only a reference, so it must not outlive
// the tree; pump_events() makes one per call.
class TreeSink final : public InputSink {
 public:
  explicit TreeSink(SceneTree& tree) : tree_(tree) {}
  void pointer(const PointerEvent& e) override { tree_.push_pointer(e); }
  void key(const KeyEvent& e) override { tree_.push_key(e); }
  void left_held(bool held) override { tree_.set_left_button_held(held); }

 private:
  SceneTree& tree_;
};

// Keys without a case give Key::None, which the translator drops. Typed characters come in through
// SDL_TEXTINPUT instead, so a letter key does not arrive twice.
Key named_key(const SDL_Keysym& k) {
  switch (k.sym) {
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_TAB: return Key::Tab;
    case SDLK_ESCAPE: return Key::Escape;
    default: return Key::None;
  }
}

// One attempt at a window with a context of one kind; fills `error` on failure.
std::unique_ptr<Renderer> try_context(const WindowSettings& s, const ContextKind& kind, SDL_Window*& window,
                                      SDL_GLContext& context, std::string& error) {
  // SDL keeps GL attributes globally, so a second attempt would inherit the first one's. They have
  // to be set before the window is created, because SDL reads them then and when it makes the
  // context.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      kind.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // Depth and samples live in the renderer's own framebuffer.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= s.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  window = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, s.width),
                            std::max(1, s.height), flags);
  if (!window) {
    error = SDL_GetError();
    return nullptr;
  }
  context = SDL_GL_CreateContext(window);
  // Set by the loader to the name that goes into the error text.
  const char* missing = nullptr;
  std::unique_ptr<Renderer> renderer;
  if (!context) {
    error = SDL_GetError();
  } else if (SDL_GL_MakeCurrent(window, context) != 0) {
    error = SDL_GetError();
  } else if (!gl::load(&load_proc, &missing)) {
    error = std::string("the driver lacks ") + missing;
  } else {
    // Runs once the context is current, because pinning only reaches driver libraries that are
    // already loaded.
    pin_gl_driver_libraries();
    renderer = Renderer::create(kind.gles);
    if (!renderer) error = "the shaders do not build";
  }
  // Every failure after the window exists ends here. The context goes before its window, and both
  // outputs return to null so the next attempt starts clean.
  if (!renderer) {
    if (context) SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    window = nullptr;
    context = nullptr;
  }
  return renderer;
}

}  // namespace

std::unique_ptr<Window> open_window(const WindowSettings& settings) { return SdlWindow::open(settings); }

// Video is initialised once for both attempts. The matching SDL_QuitSubSystem is in the destructor
// on success and at the end of this function on failure.
std::unique_ptr<SdlWindow> SdlWindow::open(const WindowSettings& settings) {
  // Touch arrives as finger events; mouse events are never mirrored as touch.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // The click that brings the window to the front also counts as a click in the game.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "spindrel: no window could be opened: %s\n", SDL_GetError());
    return nullptr;
  }
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::string error;
  // SPINDREL_GL=es tries OpenGL ES first (to check the fallback on a desktop).
  const char* wanted = std::getenv("SPINDREL_GL");
  bool es_first = wanted && std::string_view(wanted) == "es";
  for (int attempt = 0; attempt < 2; ++attempt) {
    // With es_first, attempts 0 and 1 use entries 1 and 0; otherwise they use 0 and 1.
    const ContextKind& kind = kContextKinds[es_first ? 1 - attempt : attempt];
    std::unique_ptr<Renderer> renderer = try_context(settings, kind, window, context, error);
    if (!renderer) continue;
    // Success only means the driver accepted the interval; the pacer measures the first presents
    // to see whether they really wait.
    bool vsync = SDL_GL_SetSwapInterval(1) == 0;
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(window);
    // SDL reports a rate of 0 when it does not know it, and FramePacer replaces anything outside
    // 20 to 500 with 60.
    double hz = (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) ? mode.refresh_rate : 60;
    auto w = std::unique_ptr<SdlWindow>(
        new SdlWindow(window, context, kind.gles, std::move(renderer), FramePacer(hz, vsync)));
    // There is no tree yet, so this only gives the translator its scale before the first event.
    w->update_sizes(nullptr);
    return w;
  }
  // The text is from the last attempt, as each failure overwrites the one before.
  std::fprintf(stderr, "spindrel: no OpenGL 3.3 or OpenGL ES 3.0 context could be created: %s\n", error.c_str());
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return nullptr;
}

SdlWindow::SdlWindow(SDL_Window* window, void* context, bool gles, std::unique_ptr<Renderer> renderer,
                     FramePacer pacer)
    : window_(window), context_(context), gles_(gles), renderer_(std::move(renderer)), pacer_(pacer) {}

SdlWindow::~SdlWindow() {
  // Another window's context may be current, and the renderer's GL objects must be released in
  // their own.
  SDL_GL_MakeCurrent(window_, context_);
  renderer_.reset();  // GL objects go while their context is current
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int SdlWindow::samples() const { return renderer_->samples(); }

Vec2 SdlWindow::pixel_size() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {static_cast<float>(std::max(0, w)), static_cast<float>(std::max(0, h))};
}

void SdlWindow::update_sizes(SceneTree* tree) {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  Vec2 pixels = pixel_size();
  input_.set_sizes({static_cast<float>(ww), static_cast<float>(wh)}, pixels);
  if (tree) tree->set_viewport_size(pixels);
}

// Empties the whole queue even after a quit event. quit_ is not cleared here, so later calls keep
// returning false.
bool SdlWindow::pump_events(SceneTree& tree) {
  TreeSink sink(tree);
  // Refreshed before any event is read, so positions use the current scale and the tree has its
  // viewport even when no resize event comes.
  update_sizes(&tree);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: quit_ = true; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
          update_sizes(&tree);
        } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          quit_ = true;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        input_.mouse_button(e.type == SDL_MOUSEBUTTONDOWN, e.button.button,
                            {static_cast<float>(e.button.x), static_cast<float>(e.button.y)},
                            e.button.which == SDL_TOUCH_MOUSEID, sink);
        break;
      case SDL_MOUSEMOTION:
        input_.mouse_motion({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)},
                            {static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)},
                            (e.motion.state & SDL_BUTTON_LMASK) != 0, e.motion.which == SDL_TOUCH_MOUSEID, sink);
        break;
      case SDL_MOUSEWHEEL: {
        // The pointer position is asked for separately and is SDL's latest known one.
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        float y = e.wheel.preciseY;
        // Flipped means the system has inverted the values for natural scrolling; negating them
        // restores the usual sign.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
        input_.mouse_wheel(y, {static_cast<float>(mx), static_cast<float>(my)}, e.wheel.which == SDL_TOUCH_MOUSEID,
                           sink);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        PointerKind kind = e.type == SDL_FINGERDOWN ? PointerKind::Press
                           : e.type == SDL_FINGERUP ? PointerKind::Release
                                                    : PointerKind::Motion;
        // SDL gives finger positions and motion as fractions of the window, which is what finger()
        // expects.
        input_.finger(kind, static_cast<std::int64_t>(e.tfinger.fingerId), {e.tfinger.x, e.tfinger.y},
                      {e.tfinger.dx, e.tfinger.dy}, sink);
        break;
      }
      case SDL_TEXTINPUT: input_.text(e.text.text, sink); break;
      case SDL_KEYDOWN: {
        // Either Ctrl or the Command/Windows key counts. Other combinations fall through to the
        // named keys, so Ctrl+Left still arrives as Left.
        bool command = (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
        if (command && e.key.keysym.sym == SDLK_v) {
          input_.paste(clipboard_text(), sink);
        } else {
          input_.named_key(named_key(e.key.keysym), sink);
        }
        break;
      }
      default: break;
    }
  }
  return !quit_;
}

void SdlWindow::render_and_present(SceneTree& tree) {
  SDL_GL_MakeCurrent(window_, context_);  // another window may have drawn last
  Vec2 size = pixel_size();
  bool minimised = (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
  if (size.x <= 0 || size.y <= 0 || minimised) {
    // Nothing to show; wait a frame instead of spinning.
    sleep_seconds(pacer_.idle_wait());
    return;
  }
  // If drawing fails, the swap and the pacing below still run, so the loop does not spin.
  if (renderer_->render(tree, static_cast<int>(size.x), static_cast<int>(size.y))) renderer_->present();
  SDL_GL_SwapWindow(window_);
  // Called even when pacing is switched off, so the vsync check and the deadline keep up; only the
  // sleep is skipped.
  double wait = pacer_.after_present(monotonic_seconds());
  if (pacing_enabled_) sleep_seconds(wait);
}

// Draws a fresh frame and reads it back without swapping, so what is on screen does not change.
bool SdlWindow::save_screenshot(SceneTree& tree, const std::string& png_path) {
  SDL_GL_MakeCurrent(window_, context_);
  Vec2 size = pixel_size();
  int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
  if (w <= 0 || h <= 0) {
    std::fprintf(stderr, "spindrel: no screenshot: the window has no area\n");
    return false;
  }
  if (!renderer_->render(tree, w, h)) {
    std::fprintf(stderr, "spindrel: no screenshot: the frame could not be drawn\n");
    return false;
  }
  std::vector<unsigned char> rgba;
  if (!renderer_->read_frame(rgba, w, h)) return false;
  // The surface borrows rgba's memory, so the vector must outlive it, and freeing the surface
  // leaves the pixels alone. Rows are tightly packed: 1280 pixels take 5120 bytes.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    std::fprintf(stderr, "spindrel: no screenshot: %s\n", SDL_GetError());
    return false;
  }
  bool ok = IMG_SavePNG(surface, png_path.c_str()) == 0;
  if (!ok) std::fprintf(stderr, "spindrel: cannot write %s: %s\n", png_path.c_str(), SDL_GetError());
  SDL_FreeSurface(surface);
  return ok;
}

// SDL allocates the text and the caller frees it, hence the copy. Null becomes an empty string,
// since std::string cannot be built from a null pointer.
std::string SdlWindow::clipboard_text() const {
  char* text = SDL_GetClipboardText();
  std::string out = text ? text : "";
  SDL_free(text);
  return out;
}

}  // namespace engine
