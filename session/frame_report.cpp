/*
 * Builds each frame's text in buffer_ and writes it to the FILE in blocks of about 64 KiB, with
 * the rest going out at Flush or destruction. Frame writes the state line, then shot and drawing
 * lines as the constructor's flags ask. The small formatters only append.
 */
#include "session/frame_report.h"

#include <charconv>
#include <cstdio>

namespace ship::replay {
namespace {
// Output goes out in blocks of about this many bytes.
constexpr std::size_t FlushThreshold = 1 << 16;
// %.9g: nine significant digits tell any two 32-bit floats apart.
constexpr int FloatDigits = 9;
}  // namespace

void FrameReport::Word(const char* text) {
    buffer_.append(text);
}

void FrameReport::Float(float value) {
    char text[32];
    // to_chars with general format and a precision prints exactly as %.9g.
    const auto result = std::to_chars(text, text + sizeof text, static_cast<double>(value),
                                      std::chars_format::general, FloatDigits);
    // to_chars adds no terminating null, so only the text up to result.ptr is appended. 32 bytes
    // hold any nine-digit general form, such as -1.23456789e+38.
    buffer_.append(text, result.ptr);
}

void FrameReport::Integer(long long value) {
    char text[24];
    // 24 bytes hold the longest long long, -9223372036854775808, which is twenty characters.
    const auto result = std::to_chars(text, text + sizeof text, value);
    buffer_.append(text, result.ptr);
}

void FrameReport::Floats(std::initializer_list<float> values) {
    for (const float value : values) {
        Word(" ");
        Float(value);
    }
}

void FrameReport::FlushWhenFull() {
    // This is checked after whole lines, so a block may run one line past the threshold before it
    // goes out.
    if (buffer_.size() >= FlushThreshold) {
        Flush();
    }
}

void FrameReport::Frame(const GameState& state, const std::vector<platform::DrawCall>& drawing) {
    StateLine(state);
    if (withShots_) {
        ShotLines(state);
    }
    if (withDrawing_) {
        for (const platform::DrawCall& call : drawing) {
            DrawingLine(call);
            FlushWhenFull();
        }
    }
    FlushWhenFull();
}

void FrameReport::StateLine(const GameState& state) {
    Word("frame ");
    // Frame numbers start at 1 and count every call to Frame.
    Integer(++frameNumber_);
    Word(" tick ");
    Integer(state.LastFrameTick);
    Word(" x ");
    Float(state.ShipX);
    Word(" y ");
    Float(state.ShipY);
    Word(" heading ");
    Float(state.Heading);
    Word(" course ");
    Float(state.Course);
    Word(" speed ");
    Float(state.Speed);
    Word(" shots ");
    Integer(state.ShotCount);
    Word("\n");
}

void FrameReport::ShotLines(const GameState& state) {
    long long index = 0;
    for (const Shot& shot : state.Shots) {
        Word("shot ");
        // Shots are numbered from 0 again in each frame.
        Integer(index++);
        Floats({shot.X, shot.Y, shot.Speed, shot.Course});
        Word("\n");
        FlushWhenFull();
    }
}

void FrameReport::DrawingLine(const platform::DrawCall& call) {
    switch (call.kind) {
        case platform::DrawCall::Kind::Clear:
            Word("clear\n");
            return;
        case platform::DrawCall::Kind::Line:
            Word("line");
            Floats({call.a, call.b, call.c, call.d});
            break;
        case platform::DrawCall::Kind::Circle:
            Word("circle");
            Floats({call.a, call.b, call.c});
            break;
    }
    char colour[16];
    // Only the low 24 bits are printed, as six hex digits: a colour of 0x01FF8000 prints as
    // 0xFF8000.
    std::snprintf(colour, sizeof colour, " 0x%06X\n", call.colour & 0xFFFFFFU);
    Word(colour);
}

void FrameReport::Flush() {
    if (!buffer_.empty()) {
        std::fwrite(buffer_.data(), 1, buffer_.size(), out_);
        buffer_.clear();
    }
}

}  // namespace ship::replay
