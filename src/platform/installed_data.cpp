// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/installed_data.h"

#include <unistd.h>

#include <array>

namespace {

// The folder above that of the running program, without its "/"; empty
// when the system does not say where the program is.
std::string ProgramPrefix() {
  std::array<char, 4096> buffer{};
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return "";
  std::string path(buffer.data(), static_cast<std::size_t>(length));
  for (int part = 0; part < 2; ++part) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return "";
    path.resize(slash);
  }
  return path;
}

}  // namespace

std::vector<std::string> InstalledDataPaths(std::string_view name) {
  std::vector<std::string> paths;
  if (const std::string prefix = ProgramPrefix(); !prefix.empty())
    paths.push_back(prefix + "/share/orbivex/" + std::string(name));
  const std::string configured = std::string(ORBIVEX_INSTALLED_DATA) + "/" + std::string(name);
  if (paths.empty() || paths.front() != configured) paths.push_back(configured);
  return paths;
}
