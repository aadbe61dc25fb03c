// A fresh temporary directory for one test, removed with everything in it afterwards; the
// current directory meanwhile unless asked otherwise.
#pragma once

#include <filesystem>
#include <string>

class WorkDir {
 public:
  enum Enter { kEnter, kStayOutside };
  explicit WorkDir(Enter enter = kEnter);
  ~WorkDir();
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;

  // The path of a file in the directory.
  std::string File(const std::string& name) const;
  // Writes a file of exactly these bytes into the directory.
  void Write(const std::string& name, const std::string& bytes) const;
  // Copies a file into the directory under its own name.
  void CopyIn(const std::filesystem::path& file) const;

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};
