/*
 * Keeps files as a path-to-bytes map and counts each write attempt. Failures can be injected per
 * path for reads, and at one write step for all writes.
 */
#include "platform/memory/MemoryFileSystem.h"

namespace rilo {

bool MemoryFileSystem::FileExists(const std::string& path) { return files_.count(path) != 0; }

const std::string* MemoryFileSystem::Get(const std::string& path) const {
  auto it = files_.find(path);
  return it == files_.end() ? nullptr : &it->second;
}

FileReadResult MemoryFileSystem::ReadAll(const std::string& path) {
  FileReadResult r;
  // An injected error is checked before existence, so a missing file under FailReads reports
  // Failed rather than NotFound.
  if (auto e = readErrors_.find(path); e != readErrors_.end()) {
    r.status = FileReadResult::Status::Failed;
    r.error = e->second;
    return r;
  }
  auto it = files_.find(path);
  if (it == files_.end()) {
    r.status = FileReadResult::Status::NotFound;
    return r;
  }
  r.status = FileReadResult::Status::Ok;
  r.bytes = it->second;
  return r;
}

FileWriteResult MemoryFileSystem::WriteAllAtomic(const std::string& path,
                                                 const std::string& bytes) {
  ++writes_;
  const std::string temp = path + ".tmp";
  auto failAt = [&](WriteStep s) { return failing_ && failStep_ == s; };
  if (failAt(WriteStep::CreateTemp)) return {false, "The process cannot access the file."};
  files_[temp].clear();
  // The target is never touched on failure. For example, writing "abcdef" with a failure at
  // WriteTemp leaves "abc" in path + ".tmp".
  if (failAt(WriteStep::WriteTemp)) {
    files_[temp] = bytes.substr(0, bytes.size() / 2);  // a partial write
    return {false, "There is not enough space on the disk."};
  }
  files_[temp] = bytes;
  if (failAt(WriteStep::FlushTemp)) return {false, "The request could not be performed."};
  if (failAt(WriteStep::Replace)) return {false, "Access is denied."};
  files_[path] = bytes;
  files_.erase(temp);
  return {true, {}};
}

}  // namespace rilo
