#include "session/pending_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "session/file_error.h"

namespace ship {
namespace {

// Names tried beside the path, PATH.part, PATH.part1, ...: a file that is
// already there (another run's, or the player's own) is never touched.
constexpr int AsideNamesTried = 100;

// Made anew, or not at all, through open's O_EXCL: fopen's "x" is C11's,
// which Windows' own C library (msvcrt.dll) does not know (Wine's ignores
// it and empties the file that is there). Windows' library also writes each
// '\n' as "\r\n" unless told the file is binary.
#ifdef O_BINARY
constexpr int CreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_BINARY;
#else
constexpr int CreateFlags = O_WRONLY | O_CREAT | O_EXCL;
#endif
// What the folder's defaults (umask) leave of rw-rw-rw-.
constexpr int CreateMode = 0666;

std::FILE* CreateAnew(const std::string& path) {
    const int fd = ::open(path.c_str(), CreateFlags, CreateMode);
    if (fd < 0) {
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        const int error = errno;
        ::close(fd);
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        errno = error;
    }
    return file;
}

std::string AsideName(const std::string& path, int attempt) {
    return path + ".part" + (attempt == 0 ? std::string() : std::to_string(attempt));
}

}  // namespace

std::unique_ptr<PendingFile> PendingFile::Open(const std::string& path, std::string& error) {
    std::error_code ec;
    if (path.empty()) {
        error = CannotWrite(path, ENOENT);
        return nullptr;
    }
    if (std::filesystem::is_directory(path, ec)) {
        error = CannotWrite(path, EISDIR);
        return nullptr;
    }
    for (int attempt = 0; attempt < AsideNamesTried; ++attempt) {
        std::string aside = AsideName(path, attempt);
        std::FILE* file = CreateAnew(aside);
        if (file != nullptr) {
            return std::unique_ptr<PendingFile>(new PendingFile(path, std::move(aside), file));
        }
        if (errno != EEXIST) {
            error = CannotWrite(path, errno);
            return nullptr;
        }
    }
    error = CannotWrite(path,
                        "every name tried beside it is taken (" + AsideName(path, 0) + " and on)");
    return nullptr;
}

PendingFile::~PendingFile() {
    if (!committed_) {
        Discard();
    }
}

void PendingFile::Discard() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    std::error_code ignored;
    std::filesystem::remove(aside_, ignored);
}

std::string PendingFile::Write(std::span<const std::uint8_t> bytes) {
    if (file_ == nullptr) {
        return CannotWrite(path_, "the file is closed");
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        return CannotWrite(path_, errno);
    }
    return {};
}

std::string PendingFile::Commit() {
    if (file_ == nullptr) {
        return CannotWrite(path_, "the file is closed");
    }
    std::FILE* file = file_;
    file_ = nullptr;
    // A full disk shows at the flush, or only at the close.
    const bool flushed = std::fflush(file) == 0;
    const int flushError = errno;
    const bool closed = std::fclose(file) == 0;
    if (!flushed || !closed) {
        std::string line = CannotWrite(path_, flushed ? errno : flushError);
        Discard();
        return line;
    }
    std::error_code ec;
    std::filesystem::rename(aside_, path_, ec);
    if (ec) {
        Discard();
        return CannotWrite(path_, ec.message());
    }
    committed_ = true;
    return {};
}

}  // namespace ship
