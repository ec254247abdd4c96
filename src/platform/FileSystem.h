// Whole-file access for the settings and bookmark files.
#pragma once

#include <string>

namespace rilo {

struct FileReadResult {
  enum class Status { Ok, NotFound, Failed };
  Status status = Status::NotFound;
  std::string bytes;
  std::string error;  // the platform's own error text when Failed
};

struct FileWriteResult {
  bool ok = false;
  std::string error;  // the platform's own error text when !ok
};

class IFileSystem {
 public:
  virtual ~IFileSystem() = default;
  virtual bool FileExists(const std::string& path) = 0;
  // Reads the whole file. While it is open others may read it but not write it; it is closed
  // before this returns.
  virtual FileReadResult ReadAll(const std::string& path) = 0;
  // Replaces the file's contents so that a failure at any point leaves either the old or the
  // new file whole, never a truncated one (write beside it, then replace in one step).
  virtual FileWriteResult WriteAllAtomic(const std::string& path, const std::string& bytes) = 0;
};

}  // namespace rilo
