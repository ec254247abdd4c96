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
  // Writes "<file>.tmp" beside the file, flushes it to disk, then puts it in the file's place in
  // one step, so a crash leaves the old or the new file. The file keeps its identity: a symbolic
  // link is written through (the file it leads to is replaced, the link stays), and an existing
  // file is replaced with ReplaceFileW, which keeps its attributes and access rights. A new file,
  // and any file under Wine (whose ReplaceFileW is a rename with leftovers), is renamed into
  // place with MoveFileExW; the old file's attributes are then put back. A read-only file is
  // refused, as Windows does (Wine would replace it). A failed write removes the temporary file.
  FileWriteResult WriteAllAtomic(const std::string& path, const std::string& bytes) override;
};

}  // namespace rilo
