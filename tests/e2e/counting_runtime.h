#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/runtime.h"

// A runtime that hands every call on to another one and keeps a log of the
// frames: when each began (its ClearWindow, by this process's steady clock),
// how much processor time the game's thread had used by then, and how many
// circles the frame drew. The frame-rate checks count frames with it in a
// real window without touching the game or the backend; the processor time
// tells a slow game from one that was kept waiting by a busy machine.
class CountingRuntime final : public platform::Runtime {
  public:
    struct Frame {
        std::chrono::steady_clock::time_point start;
        std::chrono::nanoseconds threadTime{0};
        std::int64_t circles = 0;
    };

    explicit CountingRuntime(std::unique_ptr<platform::Runtime> inner) : inner_(std::move(inner)) {}

    int Run(platform::GameWindow& window) override { return inner_->Run(window); }
    void ShowGameWindow() override { inner_->ShowGameWindow(); }
    void ClearWindow() override;
    void DrawLine(float x1, float y1, float x2, float y2, platform::Colour colour) override {
        inner_->DrawLine(x1, y1, x2, y2, colour);
    }
    void DrawCircle(float x, float y, float radius, platform::Colour colour) override;
    float ClientWidth() override { return inner_->ClientWidth(); }
    float ClientHeight() override { return inner_->ClientHeight(); }
    void PumpEvents() override { inner_->PumpEvents(); }
    std::int32_t GetTickCount() override { return inner_->GetTickCount(); }

    [[nodiscard]] const std::vector<Frame>& Frames() const { return frames_; }

  private:
    std::unique_ptr<platform::Runtime> inner_;
    std::vector<Frame> frames_;
};
