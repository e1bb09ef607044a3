// The desktop window: an SDL window with an OpenGL 3.3 core context, vsync,
// Dear ImGui on top for the HUD, the keyboard and any game controllers
// (plugged in or pulled out while it runs), and a read-back of the last
// frame for screenshots. SDL and GL stay inside the .cpp, so the rest of the
// program never includes them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/InputFrame.h"
#include "platform/view/HudLayout.h"

class DesktopWindow {
  public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    DesktopWindow();
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // False, with the reason in error(), when there is no display or no GL
    // context of the needed version can be made.
    bool Open(const std::string& title, int width, int height);
    const std::string& error() const { return error_; }

    // Reads the pending events: the close button, controllers coming and
    // going, the ImGui input; then what the keyboard and controllers hold.
    void PollEvents();
    bool closeRequested() const { return closeRequested_; }
    // Folded away to the task bar: the desktop's way of sending an app to the background.
    bool minimized() const { return minimized_; }
    // The keys and controller buttons held and the sticks' and triggers' places
    // (with two controllers, a button held on either counts; the sticks are the first one's).
    const InputFrame& input() const { return input_; }
    int controllerCount() const;
    // True while ImGui wants the keyboard (typing into a field): the game keys then rest.
    bool uiWantsKeyboard() const;
    // Mouse wheel steps since the last PollEvents, away from the HUD; positive rolls away from the player.
    float wheelSteps() const { return wheelSteps_; }

    // Frame: BeginFrame clears and starts the ImGui frame; the world and the
    // HUD are drawn between; EndFrame renders ImGui into the frame, which
    // ReadPixels can then read, and Present shows it.
    void BeginFrame(float red, float green, float blue);
    // Where the HUD will stand in opaque colour this frame: the world's pass skips its pixels there.
    // Call before the world draws.
    void ReserveForHud(const std::vector<HudRect>& rects);
    void EndFrame();
    void Present();

    int width() const;  // of the drawable, in pixels
    int height() const;
    // The frame drawn since BeginFrame, top row first, 4 bytes a pixel (RGBA).
    std::vector<uint8_t> ReadPixels() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string error_;
    bool closeRequested_ = false;
    bool minimized_ = false;
    float wheelSteps_ = 0;
    InputFrame input_;
};
