#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

namespace ship {

// A file that appears at its path only once it is whole: it is written
// beside the path, under a name of its own, and put in place by a rename at
// the end. Whatever goes wrong on the way, nothing is left behind and
// whatever was at the path stays as it was.
class PendingFile {
  public:
    // Starts a file for `path`, in the folder the path names. Returns null,
    // with one line in `error` ("cannot write PATH: REASON"), when the file
    // cannot be made there or the path is a folder.
    static std::unique_ptr<PendingFile> Open(const std::string& path, std::string& error);

    // Removes what was written unless Commit put it in place.
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Adds bytes at the end. Returns an empty string, or the line that
    // says why they could not be written.
    std::string Write(std::span<const std::uint8_t> bytes);
    // Puts the file at its path, replacing what was there. The same as
    // Write for what it returns; after a failure nothing is left behind.
    std::string Commit();

    [[nodiscard]] const std::string& Path() const { return path_; }

  private:
    PendingFile(std::string path, std::string aside, std::FILE* file)
        : path_(std::move(path)), aside_(std::move(aside)), file_(file) {}
    void Discard();

    std::string path_;
    std::string aside_;
    std::FILE* file_;
    bool committed_ = false;
};

}  // namespace ship
