#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace ship::record {

// Where a recording goes: whole lines, pass by pass, as the session runs.
class ScriptSink {
  public:
    ScriptSink() = default;
    ScriptSink(const ScriptSink&) = delete;
    ScriptSink& operator=(const ScriptSink&) = delete;
    virtual ~ScriptSink() = default;

    // Empties the sink for the new recording. Returns an empty string, or
    // the reason it failed.
    [[nodiscard]] virtual std::string Start() = 0;
    // Adds `text` (whole lines) in one go. Returns an empty string, or the
    // reason it failed.
    [[nodiscard]] virtual std::string Write(const std::string& text) = 0;
};

// A recording kept in memory (the browser's page, which has no files): one
// string that grows at its end, so a pass costs only its own lines.
class ScriptBuffer final : public ScriptSink {
  public:
    [[nodiscard]] std::string Start() override {
        text_.clear();
        return {};
    }
    [[nodiscard]] std::string Write(const std::string& text) override {
        text_ += text;
        return {};
    }
    [[nodiscard]] const std::string& Text() const { return text_; }

  private:
    std::string text_;
};

// The file a session is recorded into, written as the session goes.
//
// Opening only checks that the file can be written: an existing file is left
// as it is until Start, and one that Open had to create is removed again by
// Discard if the recording never starts. The file is unbuffered and each
// Write is one write to the system of whole lines, so a program killed at
// any moment leaves a file of complete lines.
class ScriptFile final : public ScriptSink {
  public:
    // Returns the file ready to start, or null with `error` set to one line
    // that names the path and says what is wrong.
    static std::unique_ptr<ScriptFile> Open(const std::string& path, std::string& error);

    ScriptFile(const ScriptFile&) = delete;
    ScriptFile& operator=(const ScriptFile&) = delete;
    ~ScriptFile();

    // The reasons these give are one line that names the path.
    [[nodiscard]] std::string Start() override;
    [[nodiscard]] std::string Write(const std::string& text) override;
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
