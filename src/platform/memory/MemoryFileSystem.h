// An in-memory file system for tests, with failures that can be injected at each write step.
#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/FileSystem.h"

namespace rilo {

class MemoryFileSystem : public IFileSystem {
 public:
  // The steps of an atomic write, in order; a failure injected at one of them stops the write
  // there, as a crash or a full disk would.
  enum class WriteStep { CreateTemp, WriteTemp, FlushTemp, Replace };

  bool FileExists(const std::string& path) override;
  FileReadResult ReadAll(const std::string& path) override;
  FileWriteResult WriteAllAtomic(const std::string& path, const std::string& bytes) override;

  void Put(const std::string& path, std::string bytes) { files_[path] = std::move(bytes); }
  const std::string* Get(const std::string& path) const;
  void Remove(const std::string& path) { files_.erase(path); }
  // The next reads of path fail with this text (as a locked or unreadable file would).
  void FailReads(const std::string& path, std::string error) { readErrors_[path] = error; }
  void StopFailingReads(const std::string& path) { readErrors_.erase(path); }
  void FailWritesAt(WriteStep step) { failStep_ = step, failing_ = true; }
  void StopFailingWrites() { failing_ = false; }
  int WriteCount() const { return writes_; }
  // Files left beside the target by failed writes (should be none that matter).
  const std::map<std::string, std::string>& Files() const { return files_; }

 private:
  std::map<std::string, std::string> files_;
  std::map<std::string, std::string> readErrors_;
  WriteStep failStep_ = WriteStep::CreateTemp;
  bool failing_ = false;
  int writes_ = 0;
};

}  // namespace rilo
