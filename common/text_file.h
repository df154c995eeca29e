// Text files of the program: read and written as UTF-8, held in memory in the program's
// 8-bit code page (Windows-1252). A rewritten file goes through a temporary file renamed over
// the old one, so a failed write leaves the old file whole.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace tavix {

// Every file the program writes is reported here (the script log records them).
void SetFileWriteObserver(std::function<void(const std::string& path)> observer);
void NoteFileWritten(const std::string& path);

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);

// Decodes UTF-8 into Windows-1252; a text that is not valid UTF-8 is taken as Windows-1252.
std::string FileTextToProgram(const std::string& bytes);
std::string ProgramTextToFile(const std::string& text);

// Reads the whole file as lines without their line ends (CR LF, LF or CR).
bool ReadTextLines(const std::string& path, std::vector<std::string>& lines);
bool ReadWholeFile(const std::string& path, std::string& bytes);

// Writes `text` (program code page) as the whole new content of the file.
bool WriteTextFileAtomic(const std::string& path, const std::string& text);

// A text file opened on a numbered channel for appending or for writing anew; text is converted
// at the file boundary. Closing an unopened channel does nothing.
class TextChannel {
 public:
  enum class Mode { Append, Output };
  TextChannel() = default;
  TextChannel(const TextChannel&) = delete;
  TextChannel& operator=(const TextChannel&) = delete;
  ~TextChannel();
  bool Open(const std::string& path, Mode mode);
  bool IsOpen() const { return file_ != nullptr; }
  void Write(const std::string& text);
  // Closes the file; with Output mode the temporary file replaces the target.
  bool Close();
  const std::string& Path() const { return path_; }

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  std::string tempPath_;
  Mode mode_ = Mode::Append;
  bool failed_ = false;
};

}  // namespace tavix
