/*
 * Writes ship-replay's --gif clip: Open reserves a pending file for the path, Plan builds the GIF
 * encoder for the planned canvas and makes it write through that file, Frame paints each shown
 * frame within the plan and hands it to the encoder, and Finish checks the frame count, ends the
 * GIF and commits the file. Finish without a Plan reports an unplanned clip. The first error is
 * kept and stops all later frames.
 */
#include "session/clip_file.h"

#include "platform/software_frame.h"
#include "session/file_error.h"
#include "session/gif_clip.h"
#include "session/pending_file.h"

namespace ship::replay {

// clip is declared after file, so it is destroyed first and its writer never reaches a destroyed
// PendingFile.
struct ClipFile::Parts {
    std::unique_ptr<PendingFile> file;
    ClipPlan plan;
    std::unique_ptr<GifClip> clip;
    // A frame's picture, 0x00RRGGBB as ship-replay --png draws it.
    platform::SoftwareFrame picture{platform::DibLayout};
    std::string error;
};

ClipFile::ClipFile(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
ClipFile::~ClipFile() = default;

std::unique_ptr<ClipFile> ClipFile::Open(const std::string& path, std::string& error) {
    auto parts = std::make_unique<Parts>();
    parts->file = PendingFile::Open(path, error);
    if (parts->file == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<ClipFile>(new ClipFile(std::move(parts)));
}

void ClipFile::Plan(const ClipPlan& plan) {
    Parts& parts = *parts_;
    parts.plan = plan;
    PendingFile& file = *parts.file;
    // The encoder's output goes through the pending file, not straight to the path.
    parts.clip = std::make_unique<GifClip>(
        plan.canvasWidth, plan.canvasHeight, platform::DibLayout,
        [&file](std::span<const std::uint8_t> bytes) { return file.Write(bytes); });
}

void ClipFile::Frame(long long number, int width, int height,
                     const std::vector<platform::DrawCall>& drawing) {
    Parts& parts = *parts_;
    // With a plan of 5 to 7, frames 1 to 4 and 8 onwards are passed over; once an error is kept,
    // no frame is painted again.
    if (parts.clip == nullptr || !parts.error.empty() || number < parts.plan.first ||
        number > parts.plan.last) {
        return;
    }
    platform::PaintFrame(parts.picture, width, height, drawing);
    parts.error = parts.clip->Frame(parts.picture.Buffer());
}

std::string ClipFile::Finish() {
    Parts& parts = *parts_;
    const std::string& path = parts.file->Path();
    if (parts.clip == nullptr) {
        return CannotWrite(path, "the clip was never planned");
    }
    // A plan of 5 to 7 wants 3 frames; a session that ends after frame 6 leaves 2, and Finish says
    // "the session ended after 2 of the clip's frames".
    if (parts.error.empty() && parts.clip->Frames() != parts.plan.last - parts.plan.first + 1) {
        parts.error = "the session ended after " + std::to_string(parts.clip->Frames()) +
                      " of the clip's frames";
    }
    if (parts.error.empty()) {
        parts.error = parts.clip->Finish();
    }
    if (!parts.error.empty()) {
        // The file's own lines already name it.
        return parts.error.starts_with("cannot write ") ? parts.error
                                                        : CannotWrite(path, parts.error);
    }
    // Only a clip with every planned frame and a finished GIF gets here to be committed.
    return parts.file->Commit();
}

}  // namespace ship::replay
