#pragma once
// A fresh folder under the system's temporary folder for one fuzz input, removed with its
// contents at scope end.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class FreshFolder {
 public:
  FreshFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "beeyard-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
  }
  ~FreshFolder() { std::filesystem::remove_all(path_); }
  FreshFolder(const FreshFolder&) = delete;
  FreshFolder& operator=(const FreshFolder&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};
