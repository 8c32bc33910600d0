#include "app/file_arguments.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "app/game_session.h"
#include "platform/core/log_file.h"
#include "platform/core/regular_file.h"
#include "platform/core/user_folders.h"
#include "platform/settings/setting.h"
#include "platform/store/prefs.h"

namespace app {
namespace {
namespace fs = std::filesystem;

struct NamedFile {
  std::string name;  // the flag, or what the default path is
  std::string path;
  bool written;
};

// Through links and any spelling of the path; a file that does not exist yet is the same
// as another if both paths lead to the same place.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  if (fs::equivalent(a, b, error) && !error) return true;
  fs::path first = fs::weakly_canonical(a, error);
  if (error) return false;
  fs::path second = fs::weakly_canonical(b, error);
  return !error && first == second;
}

std::vector<NamedFile> NamedFiles(const Options& o) {
  std::vector<NamedFile> files = {
      {o.scenePath.empty() ? "the default scene" : "--scene", o.scenePath.empty() ? DefaultScenePath() : o.scenePath,
       false},
      {o.savePath.empty() ? "the default save" : "--save", o.savePath.empty() ? engine::DefaultSavePath() : o.savePath,
       true},
  };
  if (!o.inputPath.empty()) files.push_back({"--input", o.inputPath, false});
  if (!o.reportPath.empty()) files.push_back({"--report", o.reportPath, true});
  if (!o.screenshotPath.empty()) files.push_back({"--screenshot", o.screenshotPath, true});
  if (!o.recordPath.empty()) files.push_back({"--record", o.recordPath, true});
  if (!o.logPath.empty() && o.logPath != "-") files.push_back({"--log", o.logPath, true});
  if (o.logPath.empty() && !o.headless) files.push_back({"the window's log", engine::DefaultLogPath(), true});
  files.push_back({"the settings file", engine::SettingsFilePath(), false});
  return files;
}

}  // namespace

engine::Result<void> CheckFileArguments(const Options& options) {
  if (engine::HomeFolder().empty()) {
    return engine::Failure{
        "HOME is unset or not an absolute path, and the password database gives this account no home folder; set HOME "
        "to the folder the game may keep its files under"};
  }
  if (std::string problem = engine::SettingsFileProblem(); !problem.empty()) return engine::Failure{problem};
  // A recording is renamed over its path: a device, a pipe or a folder there would be replaced.
  if (std::string kind = options.recordPath.empty() ? std::string() : engine::WriteTargetProblem(options.recordPath);
      !kind.empty()) {
    return engine::Failure{options.recordPath + ": " + kind + "; a recording is written only to a file"};
  }
  const std::vector<NamedFile> files = NamedFiles(options);
  for (size_t i = 0; i < files.size(); ++i) {
    for (size_t j = i + 1; j < files.size(); ++j) {
      if ((files[i].written || files[j].written) && SameFile(files[i].path, files[j].path)) {
        return engine::Failure{files[i].name + " and " + files[j].name + " name the same file (" + files[j].path + ")"};
      }
    }
  }
  return {};
}

}  // namespace app
