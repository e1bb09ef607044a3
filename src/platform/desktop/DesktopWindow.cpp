#include "platform/desktop/DesktopWindow.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

#include "backends/imgui_impl_sdl.h"
#include "imgui.h"
#include "platform/Log.h"
#include "platform/desktop/HudGlRenderer.h"

namespace {
// A frame that takes longer than this to draw is not waited for any more.
constexpr GLuint64 kLongestFrameWait = 1'000'000'000;  // nanoseconds
// In the order of Key.
constexpr std::array<SDL_Scancode, InputFrame::kKeys> kScancodes = {
    SDL_SCANCODE_W,      SDL_SCANCODE_A,     SDL_SCANCODE_S,         SDL_SCANCODE_D,      SDL_SCANCODE_Q,
    SDL_SCANCODE_E,      SDL_SCANCODE_R,     SDL_SCANCODE_F,         SDL_SCANCODE_C,      SDL_SCANCODE_H,
    SDL_SCANCODE_T,      SDL_SCANCODE_B,     SDL_SCANCODE_Z,         SDL_SCANCODE_X,      SDL_SCANCODE_V,
    SDL_SCANCODE_N,      SDL_SCANCODE_O,     SDL_SCANCODE_TAB,       SDL_SCANCODE_RETURN, SDL_SCANCODE_BACKSPACE,
    SDL_SCANCODE_UP,     SDL_SCANCODE_DOWN,  SDL_SCANCODE_LEFT,      SDL_SCANCODE_RIGHT,  SDL_SCANCODE_SPACE,
    SDL_SCANCODE_LSHIFT, SDL_SCANCODE_LCTRL, SDL_SCANCODE_ESCAPE,    SDL_SCANCODE_EQUALS, SDL_SCANCODE_MINUS};
// In the order of PadButton.
constexpr std::array<SDL_GameControllerButton, InputFrame::kPadButtons> kPadButtons = {
    SDL_CONTROLLER_BUTTON_A,          SDL_CONTROLLER_BUTTON_B,         SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,          SDL_CONTROLLER_BUTTON_BACK,      SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK, SDL_CONTROLLER_BUTTON_DPAD_UP,   SDL_CONTROLLER_BUTTON_DPAD_DOWN,
    SDL_CONTROLLER_BUTTON_DPAD_LEFT,  SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
// In the order of PadAxis.
constexpr std::array<SDL_GameControllerAxis, InputFrame::kAxes> kPadAxes = {
    SDL_CONTROLLER_AXIS_LEFTX,  SDL_CONTROLLER_AXIS_LEFTY,        SDL_CONTROLLER_AXIS_RIGHTX,
    SDL_CONTROLLER_AXIS_RIGHTY, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT};
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The HUD draws its texts at many sizes from one font: made large, it stays sharp when scaled down.
constexpr float kFontPixels = 40;
constexpr float kWidgetFontPixels = 17;
}  // namespace

struct DesktopWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool sdlStarted = false;
    bool imguiStarted = false;
    std::vector<SDL_GameController*> controllers;
    std::unique_ptr<HudGlRenderer> hud;
    GLsync lastFrame = nullptr;  // set when the frame before this one is drawn

    ~Impl() {
        hud.reset();  // its GL objects go while the context is still there
        if (lastFrame) glDeleteSync(lastFrame);
        for (SDL_GameController* pad : controllers) SDL_GameControllerClose(pad);
        if (imguiStarted) {
            ImGui_ImplSDL2_Shutdown();
            ImGui::DestroyContext();
        }
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (sdlStarted) SDL_Quit();
    }
};

DesktopWindow::DesktopWindow() : impl_(std::make_unique<Impl>()) {}
DesktopWindow::~DesktopWindow() = default;

bool DesktopWindow::Open(const std::string& title, int width, int height) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        error_ = std::string("no display: ") + SDL_GetError();
        return false;
    }
    impl_->sdlStarted = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The world view marks in it where a moving thing's shadow has darkened the street already.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    impl_->window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl_->window) {
        error_ = std::string("no window: ") + SDL_GetError();
        return false;
    }
    impl_->context = SDL_GL_CreateContext(impl_->window);
    if (!impl_->context) {
        error_ = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
    if (SDL_GL_SetSwapInterval(1) != 0) Log::Warning(std::string("No vsync: ") + SDL_GetError());
    Log::Info(std::string("Window open on ") + SDL_GetCurrentVideoDriver() + ", OpenGL " +
              reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the layout comes from the scene each frame, not from a file
    if (std::filesystem::exists(kFontPath))
        io.Fonts->AddFontFromFileTTF(kFontPath, kFontPixels);
    else
        Log::Warning(std::string("HUD font ") + kFontPath + " is missing; using ImGui's own");
    io.FontGlobalScale = kWidgetFontPixels / kFontPixels;
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 6;
    ImGui::GetStyle().FrameRounding = 4;
    ImGui_ImplSDL2_InitForOpenGL(impl_->window, impl_->context);
    impl_->imguiStarted = true;
    impl_->hud = std::make_unique<HudGlRenderer>();
    if (!impl_->hud->Init()) {
        error_ = "the HUD shaders did not build";
        return false;
    }
    return true;
}

void DesktopWindow::PollEvents() {
    wheelSteps_ = 0;
    // A tap quicker than a frame is down and up again by the time the state is read:
    // it still counts as held for this one frame.
    InputFrame tapped;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        ImGui_ImplSDL2_ProcessEvent(&event);
        if (event.type == SDL_KEYDOWN && !event.key.repeat)
            for (size_t i = 0; i < InputFrame::kKeys; ++i)
                if (event.key.keysym.scancode == kScancodes[i]) tapped.keys[i] = true;
        if (event.type == SDL_CONTROLLERBUTTONDOWN)
            for (size_t i = 0; i < InputFrame::kPadButtons; ++i)
                if (event.cbutton.button == kPadButtons[i]) tapped.pad[i] = true;
        if (event.type == SDL_QUIT) closeRequested_ = true;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)
            closeRequested_ = true;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_MINIMIZED)
            minimized_ = true;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_RESTORED)
            minimized_ = false;
        if (event.type == SDL_MOUSEWHEEL) wheelSteps_ += event.wheel.preciseY;
        if (event.type == SDL_CONTROLLERDEVICEADDED) {
            if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
                impl_->controllers.push_back(pad);
                Log::Info(std::string("Game controller connected: ") + SDL_GameControllerName(pad));
            }
        }
        if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
            auto& pads = impl_->controllers;
            for (auto it = pads.begin(); it != pads.end(); ++it) {
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) != event.cdevice.which) continue;
                Log::Info("Game controller disconnected");
                SDL_GameControllerClose(*it);
                pads.erase(it);
                break;
            }
        }
    }

    input_ = tapped;
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    for (size_t i = 0; keys && i < InputFrame::kKeys; ++i)
        if (keys[kScancodes[i]]) input_.keys[i] = true;
    for (size_t p = 0; p < impl_->controllers.size(); ++p) {
        SDL_GameController* pad = impl_->controllers[p];
        for (size_t i = 0; i < InputFrame::kPadButtons; ++i)
            if (SDL_GameControllerGetButton(pad, kPadButtons[i])) input_.pad[i] = true;
        if (p > 0) continue;
        for (size_t i = 0; i < InputFrame::kAxes; ++i)
            input_.axes[i] = std::clamp(SDL_GameControllerGetAxis(pad, kPadAxes[i]) / 32767.0f, -1.0f, 1.0f);
    }
}

int DesktopWindow::controllerCount() const { return static_cast<int>(impl_->controllers.size()); }

bool DesktopWindow::uiWantsKeyboard() const { return ImGui::GetIO().WantTextInput; }

void DesktopWindow::BeginFrame(float red, float green, float blue) {
    glViewport(0, 0, width(), height());
    glClearColor(red, green, blue, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void DesktopWindow::ReserveForHud(const std::vector<HudRect>& rects) {
    if (rects.empty()) return;
    // The nearest depth there: every fragment of the world fails its depth test before it is shaded.
    const int h = height();
    glEnable(GL_SCISSOR_TEST);
    glClearDepth(0);
    for (const HudRect& r : rects) {
        // Whole pixels inside the rectangle only: a pixel the HUD covers in part still shows the world.
        const int left = static_cast<int>(std::ceil(r.x)), top = static_cast<int>(std::ceil(r.y));
        const int right = static_cast<int>(std::floor(r.right())), bottom = static_cast<int>(std::floor(r.bottom()));
        if (right <= left || bottom <= top) continue;
        glScissor(left, h - bottom, right - left, bottom - top);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glClearDepth(1);
    glDisable(GL_SCISSOR_TEST);
}

void DesktopWindow::EndFrame() {
    ImGui::Render();
    impl_->hud->Render(*ImGui::GetDrawData(), width(), height());
}

void DesktopWindow::Present() {
    // The offscreen driver's swap does nothing: llvmpipe would gather frame
    // after frame without drawing them, or draw them far behind the game.
    // Each frame is sent to be drawn here, and the game goes on no more than
    // one frame ahead of the picture, as a double-buffered window lets it.
    GLsync drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    if (impl_->lastFrame) {
        glClientWaitSync(impl_->lastFrame, 0, kLongestFrameWait);
        glDeleteSync(impl_->lastFrame);
    }
    impl_->lastFrame = drawn;
    SDL_GL_SwapWindow(impl_->window);
}

int DesktopWindow::width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return w;
}

int DesktopWindow::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return h;
}

std::vector<uint8_t> DesktopWindow::ReadPixels() const {
    const int w = width(), h = height();
    std::vector<uint8_t> bottomUp(static_cast<size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL counts rows from the bottom; image files from the top.
    std::vector<uint8_t> topDown(bottomUp.size());
    const size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::copy_n(bottomUp.begin() + static_cast<ptrdiff_t>(row * (h - 1 - y)), row,
                    topDown.begin() + static_cast<ptrdiff_t>(row * y));
    // The screen is opaque; what the HUD's blending left in the alpha channel is not part of the picture.
    for (size_t i = 3; i < topDown.size(); i += 4) topDown[i] = 255;
    return topDown;
}
