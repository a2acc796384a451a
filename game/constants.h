#pragma once

// The facts about the game window that both sides of the seam rely on,
// named once: the backends open, time and feed the window by them, and the
// game plays and draws by them.
#include <cstdint>

namespace platform {

// 0x00BBGGRR: red is 0x0000FF, white 0xFFFFFF.
using Colour = std::uint32_t;

// The game window as it opens.
inline constexpr const char* GameCaption = "Arrow keys move, CTRL key fires";
inline constexpr int StartClientWidth = 413;   // pixels
inline constexpr int StartClientHeight = 380;  // pixels

// The picture's three colours: the field, the ship's sides, and its base
// and the shots.
inline constexpr Colour Background = 0x000000;
inline constexpr Colour Red = 0x0000FF;
inline constexpr Colour White = 0xFFFFFF;

// The game's frame period: 40 frames a second.
inline constexpr std::int32_t FramePeriodMs = 25;

// The keys that play, as Windows virtual-key codes; every other key is
// ignored. Backends map their system's keys, touch controls and pad
// buttons to these.
inline constexpr std::int16_t LeftArrowKey = 37;
inline constexpr std::int16_t UpArrowKey = 38;
inline constexpr std::int16_t RightArrowKey = 39;
inline constexpr std::int16_t CtrlKey = 17;

}  // namespace platform
