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

// The system's words for an error number (errno), as the failure alerts show them.
std::string SystemReason(int error);

// Writes all the bytes to the open file, again after an interruption: 0, or the error number of
// the write that failed.
int WriteAllBytes(int fd, const char* data, std::size_t size);
// Hands the file to the disk (fsync): 0, or the error number; a file that cannot be synchronised
// (a pipe, a terminal, a device) counts as done.
int SyncToDisk(int fd);

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);

// Decodes UTF-8 into Windows-1252; a text that is not valid UTF-8 is taken as Windows-1252.
std::string FileTextToProgram(const std::string& bytes);
std::string ProgramTextToFile(const std::string& text);

// The lines of a text without their line ends (CR LF, LF or CR); a last line without one counts.
std::vector<std::string> SplitTextLines(const std::string& text);
// Reads the whole file as lines without their line ends (CR LF, LF or CR).
bool ReadTextLines(const std::string& path, std::vector<std::string>& lines);
bool ReadWholeFile(const std::string& path, std::string& bytes);

// Writes `text` (program code page) as the whole new content of the file. False with the reason
// (the system's words) when any step fails; the old file is then as it was.
bool WriteTextFileAtomic(const std::string& path, const std::string& text, std::string& reason);
// Writes `bytes` as they are as the whole new content of the file: into a temporary file beside
// it, flushed to the disk, then renamed over the old one, so that the old file stays whole until
// the new one is complete (also when the program is killed on the way). False with the reason
// when any step fails; the temporary file is then removed.
bool WriteFileAtomic(const std::string& path, const std::string& bytes, std::string& reason);

// A text file opened on a numbered channel for appending or for writing anew; text is converted
// at the file boundary. Closing an unopened channel does nothing. The first failure of an open, a
// write, a flush or the close is kept with its reason until the next open; after it the channel
// writes nothing more.
class TextChannel {
 public:
  enum class Mode { Append, Output };
  TextChannel() = default;
  TextChannel(const TextChannel&) = delete;
  TextChannel& operator=(const TextChannel&) = delete;
  ~TextChannel();
  bool Open(const std::string& path, Mode mode);
  void Write(const std::string& text);
  // Hands what is buffered to the system; false when that or an earlier step failed.
  bool Flush();
  // Closes the file; with Output mode the temporary file replaces the target. False when this or
  // an earlier step failed.
  bool Close();
  const std::string& Path() const { return path_; }
  // The system's words for the first failure since the last open; empty without one.
  std::string Reason() const;

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  std::string tempPath_;
  Mode mode_ = Mode::Append;
  int error_ = 0;
  void Fail(int error);
};

}  // namespace tavix
