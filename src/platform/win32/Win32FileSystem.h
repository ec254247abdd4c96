// Files on Windows: whole-file reads that let others read but not write meanwhile, and writes that
// replace the file in one step.
#pragma once

#include <string>

#include "platform/FileSystem.h"

namespace rilo {

// The system's message for an error code (GetLastError), without the trailing line break.
std::string SystemErrorText(unsigned long code);

class Win32FileSystem : public IFileSystem {
 public:
  bool FileExists(const std::string& path) override;
  FileReadResult ReadAll(const std::string& path) override;
  // Writes "<path>.tmp" beside the target, flushes it to disk, then renames it over the target
  // with MoveFileExW (MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH): a single rename, so a
  // crash leaves the old or the new file. It works the same for a new file. A read-only target is
  // refused, as Windows does (Wine would replace it). A failed write removes the temporary file.
  // ReplaceFileW is not used: it fails for a missing target, and some of its failures leave the
  // old file under another name.
  FileWriteResult WriteAllAtomic(const std::string& path, const std::string& bytes) override;
};

}  // namespace rilo
