/*
 * Makes a uniquely named directory under the system temporary path with mkdtemp, optionally
 * entering it, and on destruction returns to the earlier current directory and removes the
 * directory with its contents.
 */
#include "tests/support/work_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

WorkDir::WorkDir(Enter enter) {
  std::string pattern = (std::filesystem::temp_directory_path() / "zintra-test-XXXXXX").string();
  // mkdtemp replaces the trailing XXXXXX in place, so pattern must be a writable string.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a temporary directory in " +
                             std::filesystem::temp_directory_path().string());
  }
  path_ = pattern;
  if (enter == kEnter) {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
}

WorkDir::~WorkDir() {
  std::error_code ignored;
  // The error_code overloads do not throw, since a throw from the destructor would end the
  // program.
  if (!previous_.empty()) std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string WorkDir::File(const std::string& name) const { return (path_ / name).string(); }

void WorkDir::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(path_ / name, std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + File(name));
}

void WorkDir::CopyIn(const std::filesystem::path& file) const {
  std::filesystem::copy_file(file, path_ / file.filename(),
                             std::filesystem::copy_options::overwrite_existing);
}
