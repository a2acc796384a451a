#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "session/draw_calls.h"

namespace ship::replay {

// Writes the text of each shown frame: the state line, then optionally one
// line per shot and the frame's drawing calls. Floats are printed as %.9g of
// their 32-bit value, enough digits to tell any two floats apart.
class FrameReport {
  public:
    FrameReport(std::FILE* out, bool withShots, bool withDrawing)
        : out_(out), withShots_(withShots), withDrawing_(withDrawing) {}
    FrameReport(const FrameReport&) = delete;
    FrameReport& operator=(const FrameReport&) = delete;
    ~FrameReport() { Flush(); }

    void Frame(const GameState& state, const std::vector<platform::DrawCall>& drawing);
    void Flush();

  private:
    // The frame's lines: the state, one per shot, one per drawing call.
    void StateLine(const GameState& state);
    void ShotLines(const GameState& state);
    void DrawingLine(const platform::DrawCall& call);

    void Float(float value);
    // Each value after a space.
    void Floats(std::initializer_list<float> values);
    void Integer(long long value);
    void Word(const char* text);
    void FlushWhenFull();

    std::FILE* out_;
    bool withShots_;
    bool withDrawing_;
    long long frameNumber_ = 0;
    std::string buffer_;
};

}  // namespace ship::replay
