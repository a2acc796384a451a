#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace ship::record {

// The file a session is recorded into, written as the session goes.
//
// Opening only checks that the file can be written: an existing file is left
// as it is until Start, and one that Open had to create is removed again by
// Discard if the recording never starts. Each Flush is one write of whole
// lines, so a program killed at any moment leaves a file of complete lines.
class ScriptFile {
  public:
    // Returns the file ready to start, or null with `error` set to one line
    // that names the path and says what is wrong.
    static std::unique_ptr<ScriptFile> Open(const std::string& path, std::string& error);

    ScriptFile(const ScriptFile&) = delete;
    ScriptFile& operator=(const ScriptFile&) = delete;
    ~ScriptFile();

    // Empties the file for the new recording. Returns an empty string, or
    // the reason it failed.
    [[nodiscard]] std::string Start();
    // Writes `text` (whole lines) in one go. Returns an empty string, or the
    // reason it failed.
    [[nodiscard]] std::string Write(const std::string& text);
    // The recording never started: leaves the path as it was before Open.
    void Discard();

    [[nodiscard]] const std::string& Path() const { return path_; }
    [[nodiscard]] long long Bytes() const { return bytes_; }

  private:
    ScriptFile(std::string path, std::FILE* file, bool created)
        : path_(std::move(path)), file_(file), created_(created) {}

    std::string path_;
    std::FILE* file_;
    bool created_;  // the file did not exist before Open
    long long bytes_ = 0;
};

}  // namespace ship::record
