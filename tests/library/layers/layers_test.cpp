// Dependencies run one way: engine <- host adapter <- commands <- front ends, with the platform
// layers beside them. Each rule names a folder and the includes its sources may not have; a
// source that breaks one is named with the line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Rule {
  const char* folder;
  std::vector<const char*> except;     // subfolders or files the rule leaves out
  std::vector<const char*> forbidden;  // include prefixes, e.g. "\"engine/" or "<Q"
  const char* why;
};

const Rule kRules[] = {
    {"library", {"library/host/embedded", "library/host/office"}, {"\"engine/", "<Q"},
     "commands see the host interface only; the engine is the host adapters'"},
    {"library/host", {"library/host/embedded", "library/host/attach.cpp"}, {"\"platform/", "\"library/core/"},
     "the host interface stands on nothing but the standard library"},
    {"platform/com", {}, {"\"library/", "\"engine/", "<Q"}, "the object layer knows no command and no host"},
    {"platform/ui/prompter.h", {}, {"\"engine/", "<Q"}, "the prompter interface is for every front end"},
    {"engine", {}, {"\"library/", "\"platform/", "\"cli/"}, "the engine knows nothing above it"},
};

bool isSource(const fs::path& p) {
  const auto e = p.extension();
  return e == ".h" || e == ".cpp";
}

TEST(Layers, IncludesRunOneWay) {
  const fs::path root = PAPERGEN_SOURCE_DIR;
  for (const Rule& rule : kRules) {
    std::vector<fs::path> files;
    const fs::path start = root / rule.folder;
    if (fs::is_regular_file(start)) files.push_back(start);
    else
      for (const auto& e : fs::recursive_directory_iterator(start))
        if (e.is_regular_file() && isSource(e.path())) files.push_back(e.path());
    ASSERT_FALSE(files.empty()) << rule.folder;
    for (const fs::path& file : files) {
      const std::string relative = fs::relative(file, root).generic_string();
      bool excepted = false;
      for (const char* x : rule.except) excepted = excepted || relative.rfind(x, 0) == 0;
      if (excepted) continue;
      std::ifstream in(file);
      std::string line;
      for (int n = 1; std::getline(in, line); ++n) {
        if (line.rfind("#include", 0) != 0) continue;
        for (const char* bad : rule.forbidden)
          EXPECT_EQ(line.find(bad), std::string::npos)
              << relative << ":" << n << ": " << line << " (" << rule.why << ")";
      }
    }
  }
}

}  // namespace
