#include "session/script_sinks.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "session/file_error.h"

namespace ship::record {

std::unique_ptr<ScriptFile> ScriptFile::Open(const std::string& path, std::string& error) {
    std::error_code ec;
    const bool existed = std::filesystem::exists(std::filesystem::status(path, ec));
    // Appending writes nothing and truncates nothing, yet fails just as a
    // write would: a missing folder, no permission, a folder in the way.
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (file == nullptr) {
        error = CannotWrite(path, errno);
        return nullptr;
    }
    return std::unique_ptr<ScriptFile>(new ScriptFile(path, file, !existed));
}

ScriptFile::~ScriptFile() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

std::string ScriptFile::Start() {
    if (file_ == nullptr) {
        return CannotWrite(path_, EBADF);
    }
    file_ = std::freopen(path_.c_str(), "wb", file_);
    if (file_ == nullptr) {
        return CannotWrite(path_, errno);
    }
    // Unbuffered: every Write goes to the system as one write of its own.
    if (std::setvbuf(file_, nullptr, _IONBF, 0) != 0) {
        return CannotWrite(path_, errno);
    }
    created_ = false;
    return {};
}

std::string ScriptFile::Write(const std::string& text) {
    if (file_ == nullptr) {
        return CannotWrite(path_, EBADF);
    }
    if (text.empty()) {
        return {};
    }
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) {
        return CannotWrite(path_, errno != 0 ? errno : EIO);
    }
    bytes_ += static_cast<long long>(text.size());
    return {};
}

void ScriptFile::Discard() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (created_) {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
        created_ = false;
    }
}

}  // namespace ship::record
