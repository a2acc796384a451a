// ship-replay-floor: the least work a replay of held fire can take, as the
// yardstick for ship-replay. It prints exactly what ship-replay prints for
//   down 17, down 39, down 38, FIRE x (wait 25), up 17, up 39, up 38,
//   (FRAMES - FIRE) x (wait 25)
// but with nothing of the game's machinery: no runtime, no frame loop, no
// events, no drawing calls, just a plain loop over shots whose steps were
// worked out when they were fired, the same rounding, the same wrap and the
// same lines.
//   ship-replay-floor [--shots] FIRE FRAMES
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/tick.h"
#include "shell/game_state.h"
#include "sim/motion.h"
#include "sim/ship_flight.h"
#include "sim/shots.h"

namespace {

constexpr std::int32_t StartTick = 1000000;  // ms, the replay's default
constexpr std::int32_t FramePeriodMs = 25;   // one wait a frame
constexpr double MuzzleSpeed = 3.0;          // pixels per frame
constexpr float FieldWidth = 413.0F;         // pixels
constexpr float FieldHeight = 380.0F;        // pixels
constexpr std::size_t BufferSize = 1 << 16;  // bytes written at a time
constexpr std::size_t LongestLine = 256;     // bytes, more than any line
constexpr int FloatDigits = 9;               // %.9g

// Text straight into one buffer, written out when nearly full.
class Output {
  public:
    Output() : buffer_(BufferSize + LongestLine) {}
    ~Output() { Flush(); }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    void Text(std::string_view text) {
        std::memcpy(buffer_.data() + used_, text.data(), text.size());
        used_ += text.size();
    }
    void Float(float value) {
        char* at = buffer_.data() + used_;
        used_ +=
            static_cast<std::size_t>(std::to_chars(at, at + LongestLine, static_cast<double>(value),
                                                   std::chars_format::general, FloatDigits)
                                         .ptr -
                                     at);
    }
    void Integer(long long value) {
        char* at = buffer_.data() + used_;
        used_ += static_cast<std::size_t>(std::to_chars(at, at + LongestLine, value).ptr - at);
    }
    // Call once per line.
    void EndLine() {
        buffer_[used_++] = '\n';
        if (used_ >= BufferSize) {
            Flush();
        }
    }
    void Flush() {
        std::fwrite(buffer_.data(), 1, used_, stdout);
        used_ = 0;
    }

  private:
    std::vector<char> buffer_;
    std::size_t used_ = 0;
};

struct Position {
    float x;
    float y;
};

struct Step {
    double x;
    double y;
};

bool ParseCount(const char* text, long long& count) {
    const std::string_view view(text);
    const auto result = std::from_chars(view.data(), view.data() + view.size(), count);
    return result.ec == std::errc() && result.ptr == view.data() + view.size() && count >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    const bool withShots = argc > 1 && std::string_view(argv[1]) == "--shots";
    if (withShots) {
        first = 2;
    }
    long long fireFrames = 0;
    long long frames = 0;
    if (argc - first != 2 || !ParseCount(argv[first], fireFrames) ||
        !ParseCount(argv[first + 1], frames) || fireFrames > frames) {
        std::fprintf(stderr,
                     "ship-replay-floor: usage: ship-replay-floor [--shots] FIRE FRAMES "
                     "(whole numbers, FIRE <= FRAMES)\n");
        return 2;
    }

    GameState ship;  // the ship's half only: its shots live below
    ship.ShipX = 200.0F;
    ship.ShipY = 200.0F;
    std::int32_t lastShotTick = 0;
    std::vector<Position> positions;
    std::vector<Step> steps;
    std::vector<float> speeds;
    std::vector<float> courses;
    Output out;

    for (long long frame = 1; frame <= frames; ++frame) {
        const auto tick = static_cast<std::int32_t>(StartTick + frame * FramePeriodMs);
        const Flag held = frame <= fireFrames ? True : False;
        if (platform::TickDue(tick, lastShotTick, FireIntervalMs) && held != False &&
            positions.size() < static_cast<std::size_t>(MaxShots)) {
            lastShotTick = tick;
            float speed = 0;
            float course = 0;
            ComposeCourse(ship.Speed, ship.Course, ship.Heading, MuzzleSpeed, speed, course);
            positions.push_back({ship.ShipX, ship.ShipY});
            steps.push_back({static_cast<double>(speed) * std::sin(static_cast<double>(course)),
                             static_cast<double>(speed) * std::cos(static_cast<double>(course))});
            speeds.push_back(speed);
            courses.push_back(course);
        }
        for (std::size_t i = 0; i < positions.size(); ++i) {
            float x = static_cast<float>(steps[i].x + static_cast<double>(positions[i].x));
            float y = static_cast<float>(static_cast<double>(positions[i].y) - steps[i].y);
            if (x > FieldWidth) {
                x = 0;
            }
            if (y > FieldHeight) {
                y = 0;
            }
            if (x < 0) {
                x = FieldWidth;
            }
            if (y < 0) {
                y = FieldHeight;
            }
            positions[i] = {x, y};
        }
        ship.RightDown = held;
        ship.ThrustDown = held;
        FlyShip(ship, FieldWidth, FieldHeight);

        out.Text("frame ");
        out.Integer(frame);
        out.Text(" tick ");
        out.Integer(tick);
        out.Text(" x ");
        out.Float(ship.ShipX);
        out.Text(" y ");
        out.Float(ship.ShipY);
        out.Text(" heading ");
        out.Float(ship.Heading);
        out.Text(" course ");
        out.Float(ship.Course);
        out.Text(" speed ");
        out.Float(ship.Speed);
        out.Text(" shots ");
        out.Integer(static_cast<long long>(positions.size()));
        out.EndLine();
        if (withShots) {
            for (std::size_t i = 0; i < positions.size(); ++i) {
                out.Text("shot ");
                out.Integer(static_cast<long long>(i));
                out.Text(" ");
                out.Float(positions[i].x);
                out.Text(" ");
                out.Float(positions[i].y);
                out.Text(" ");
                out.Float(speeds[i]);
                out.Text(" ");
                out.Float(courses[i]);
                out.EndLine();
            }
        }
    }
    out.Flush();
    return std::fflush(stdout) == 0 ? 0 : 1;
}
