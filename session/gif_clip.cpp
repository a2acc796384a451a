#include "session/gif_clip.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "game/constants.h"
#include "session/draw_calls.h"

namespace ship::replay {
namespace {

// The palette: the game's three colours, and one more that no pixel
// shows, which marks a pixel of a frame as the one before left it (a GIF's
// table has a power of two entries, so the fourth costs nothing).
constexpr std::array<platform::Colour, 3> GameColours = {platform::Background, platform::Red,
                                                         platform::White};
constexpr int PaletteSize = 4;
constexpr std::uint8_t BlackIndex = 0;
constexpr std::uint8_t UnchangedIndex = 3;
// A canvas pixel no frame has drawn yet: it differs from every index.
constexpr std::uint8_t Unknown = 0xFF;
static_assert(GameColours[BlackIndex] == platform::Background);

// Bits of each colour channel in the palette, as the screen descriptor
// states it.
constexpr int ColourResolution = 8;
// A GIF's sides are 16-bit.
constexpr int MaxGifSide = 0xFFFF;

// The application extension that makes a browser or a chat app play the
// clip over and over: NETSCAPE2.0, sub-block 1, repeat count 0 (forever).
constexpr std::array<GifByteType, 11> LoopApplication = {'N', 'E', 'T', 'S', 'C', 'A',
                                                         'P', 'E', '2', '.', '0'};
constexpr std::array<GifByteType, 3> LoopForever = {1, 0, 0};

// The size of a graphic control extension's data.
constexpr int ControlBytes = 4;

std::string GifError(int code) {
    const char* text = GifErrorString(code);
    return std::string("giflib: ") + (text != nullptr ? text : "unknown error");
}

}  // namespace

// giflib's file and where its bytes go.
struct GifClip::Encoder {
    explicit Encoder(Output out) : output(std::move(out)) {}
    ~Encoder() {
        if (gif != nullptr) {
            // Whatever it still writes (the trailer) goes nowhere.
            discarding = true;
            int ignored = 0;
            EGifCloseFile(gif, &ignored);
        }
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    // giflib's output function: hands the bytes on, until one hand-over
    // fails (giflib does not check every write, so the first failure is
    // kept here and everything after it is dropped).
    static int Write(GifFileType* file, const GifByteType* bytes, int length) {
        auto& self = *static_cast<Encoder*>(file->UserData);
        if (self.discarding || !self.outputError.empty() || length < 0) {
            return 0;
        }
        self.outputError = self.output({bytes, static_cast<std::size_t>(length)});
        return self.outputError.empty() ? length : 0;
    }

    Output output;
    GifFileType* gif = nullptr;
    std::string outputError;
    bool discarding = false;
};

GifClip::GifClip(int canvasWidth, int canvasHeight, platform::PixelLayout layout, Output output)
    : canvasWidth_(std::max(canvasWidth, 1)),
      canvasHeight_(std::max(canvasHeight, 1)),
      output_(std::move(output)) {
    for (std::size_t i = 0; i < GameColours.size(); ++i) {
        pixels_.at(i) = layout.Pixel(GameColours.at(i));
    }
}

GifClip::~GifClip() = default;

std::string GifClip::Failed(std::string line) {
    error_ = std::move(line);
    encoder_.reset();
    return error_;
}

std::string GifClip::FailedInGiflib(int code) {
    // A write that failed is what made giflib fail, when one did.
    if (encoder_ != nullptr && !encoder_->outputError.empty()) {
        return Failed(encoder_->outputError);
    }
    return Failed(GifError(code));
}

std::string GifClip::Start() {
    if (canvasWidth_ > MaxGifSide || canvasHeight_ > MaxGifSide) {
        return Failed("a GIF's sides are at most " + std::to_string(MaxGifSide) + " pixels, not " +
                      std::to_string(canvasWidth_) + " x " + std::to_string(canvasHeight_));
    }
    if (std::string tooLarge = platform::PictureTooLarge(canvasWidth_, canvasHeight_);
        !tooLarge.empty()) {
        return Failed(std::move(tooLarge));
    }
    canvas_.assign(static_cast<std::size_t>(canvasWidth_) * static_cast<std::size_t>(canvasHeight_),
                   Unknown);
    next_.resize(canvas_.size());
    row_.resize(static_cast<std::size_t>(canvasWidth_));

    encoder_ = std::make_unique<Encoder>(std::move(output_));
    int error = 0;
    encoder_->gif = EGifOpen(encoder_.get(), &Encoder::Write, &error);
    if (encoder_->gif == nullptr) {
        return FailedInGiflib(error);
    }
    GifFileType* gif = encoder_->gif;
    // Frame delays and transparency are GIF89a's.
    EGifSetGifVersion(gif, true);

    std::array<GifColorType, PaletteSize> colours{};
    for (std::size_t i = 0; i < GameColours.size(); ++i) {
        const platform::Colour colour = GameColours.at(i);
        colours.at(i) = {static_cast<GifByteType>(colour & 0xFFU),
                         static_cast<GifByteType>((colour >> 8U) & 0xFFU),
                         static_cast<GifByteType>((colour >> 16U) & 0xFFU)};
    }
    ColorMapObject* palette = GifMakeMapObject(PaletteSize, colours.data());
    if (palette == nullptr) {
        return Failed(GifError(E_GIF_ERR_NOT_ENOUGH_MEM));
    }
    const int described =
        EGifPutScreenDesc(gif, canvasWidth_, canvasHeight_, ColourResolution, BlackIndex, palette);
    GifFreeMapObject(palette);
    if (described == GIF_ERROR ||
        EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif, LoopApplication.size(), LoopApplication.data()) == GIF_ERROR ||
        EGifPutExtensionBlock(gif, LoopForever.size(), LoopForever.data()) == GIF_ERROR ||
        EGifPutExtensionTrailer(gif) == GIF_ERROR) {
        return FailedInGiflib(gif->Error);
    }
    return encoder_->outputError.empty() ? std::string() : Failed(encoder_->outputError);
}

std::string GifClip::Compose(const platform::PixelBuffer& picture) {
    const bool drawn = picture.pixels != nullptr && picture.width > 0 && picture.height > 0;
    const int width = drawn ? picture.width : 0;
    const int height = drawn ? picture.height : 0;
    if (width > canvasWidth_ || height > canvasHeight_) {
        return "a frame of " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels is larger than the clip's canvas (" + std::to_string(canvasWidth_) + " x " +
               std::to_string(canvasHeight_) + ")";
    }
    std::fill(next_.begin(), next_.end(), BlackIndex);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* pixel =
            picture.pixels + static_cast<std::ptrdiff_t>(y) * picture.pitch;
        std::uint8_t* index = next_.data() + static_cast<std::ptrdiff_t>(y) * canvasWidth_;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t value = pixel[x];
            if (value == pixels_[0]) {
                index[x] = 0;
            } else if (value == pixels_[1]) {
                index[x] = 1;
            } else if (value == pixels_[2]) {
                index[x] = 2;
            } else {
                return "a pixel at " + std::to_string(x) + ", " + std::to_string(y) +
                       " is of a colour the game does not draw";
            }
        }
    }
    return {};
}

GifClip::Changed GifClip::ChangedRectangle() const {
    const auto width = static_cast<std::size_t>(canvasWidth_);
    Changed changed{canvasWidth_, canvasHeight_, -1, -1};
    for (int y = 0; y < canvasHeight_; ++y) {
        const std::uint8_t* now = next_.data() + static_cast<std::size_t>(y) * width;
        const std::uint8_t* before = canvas_.data() + static_cast<std::size_t>(y) * width;
        if (std::memcmp(now, before, width) == 0) {
            continue;
        }
        int left = 0;
        while (now[left] == before[left]) {
            ++left;
        }
        int right = canvasWidth_ - 1;
        while (now[right] == before[right]) {
            --right;
        }
        changed.left = std::min(changed.left, left);
        changed.top = std::min(changed.top, y);
        changed.right = std::max(changed.right, right);
        changed.bottom = y;
    }
    return changed;
}

std::string GifClip::Frame(const platform::PixelBuffer& picture) {
    if (!error_.empty()) {
        return error_;
    }
    if (finished_) {
        return Failed("a frame after the end of the clip");
    }
    if (encoder_ == nullptr) {
        if (std::string error = Start(); !error.empty()) {
            return error;
        }
    }
    if (std::string error = Compose(picture); !error.empty()) {
        return Failed(std::move(error));
    }

    Changed changed = ChangedRectangle();
    const bool unchanged = changed.right < changed.left;
    if (unchanged) {
        // The frame still takes its time, as one pixel left as it was.
        changed = {0, 0, 0, 0};
    }
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = frames_ % 2 == 0 ? EvenFrameDelayCs : OddFrameDelayCs;
    control.TransparentColor = unchanged ? UnchangedIndex : NO_TRANSPARENT_COLOR;
    std::array<GifByteType, ControlBytes> controlBytes{};
    EGifGCBToExtension(&control, controlBytes.data());

    GifFileType* gif = encoder_->gif;
    const int width = changed.right - changed.left + 1;
    const int height = changed.bottom - changed.top + 1;
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, ControlBytes, controlBytes.data()) ==
            GIF_ERROR ||
        EGifPutImageDesc(gif, changed.left, changed.top, width, height, false, nullptr) ==
            GIF_ERROR) {
        return FailedInGiflib(gif->Error);
    }
    for (int y = changed.top; y <= changed.bottom; ++y) {
        if (unchanged) {
            row_[0] = UnchangedIndex;
        } else {
            // The rectangle is stored as the frame shows it, unchanged pixels
            // too: the field is mostly black, and long runs of one colour
            // pack tighter than black broken by transparent holes.
            const auto start = static_cast<std::ptrdiff_t>(y) * canvasWidth_ + changed.left;
            std::copy_n(next_.begin() + start, width, row_.begin());
        }
        // giflib masks the row in place: it gets a copy.
        if (EGifPutLine(gif, row_.data(), width) == GIF_ERROR) {
            return FailedInGiflib(gif->Error);
        }
    }
    canvas_.swap(next_);
    ++frames_;
    return encoder_->outputError.empty() ? std::string() : Failed(encoder_->outputError);
}

std::string GifClip::Finish() {
    if (!error_.empty()) {
        return error_;
    }
    if (finished_) {
        return {};
    }
    if (frames_ == 0) {
        return Failed("a clip has at least one frame");
    }
    finished_ = true;
    int error = 0;
    // Writes the trailer and lets the file go, whatever happens.
    const int closed = EGifCloseFile(encoder_->gif, &error);
    encoder_->gif = nullptr;
    if (closed == GIF_ERROR) {
        return FailedInGiflib(error);
    }
    return encoder_->outputError.empty() ? std::string() : Failed(encoder_->outputError);
}

}  // namespace ship::replay
