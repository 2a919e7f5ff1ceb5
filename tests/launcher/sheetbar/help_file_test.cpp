// help.chm is built from our pages, holds every one of them, and its index opens.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string run(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  std::array<char, 4096> buffer;
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
  ::pclose(pipe);
  return out;
}

TEST(HelpFile, HoldsEveryPageAndItsIndexOpens) {
  const fs::path chm = PAPERGEN_HELP_FILE;
  ASSERT_TRUE(fs::is_regular_file(chm)) << chm;
  const std::string listing = run("chmls list '" + chm.string() + "'");
  for (const char* page :
       {"index", "parameters", "select", "generate", "survey", "clear", "navigate", "protect", "print"})
    EXPECT_NE(listing.find(std::string("/") + page + ".html"), std::string::npos) << page;
  EXPECT_NE(listing.find("/toc.hhc"), std::string::npos);

  const fs::path out = fs::temp_directory_path() / ("sheetbar-help-" + std::to_string(::getpid()) + ".html");
  run("chmls extract '" + chm.string() + "' /index.html '" + out.string() + "'");
  std::ifstream in(out);
  std::stringstream page;
  page << in.rdbuf();
  fs::remove(out);
  // The pages are in the encoding of the help's language (Chinese, PRC), and say so, so that a
  // viewer for the file shows them as they were written.
  EXPECT_NE(page.str().find("charset=gb2312"), std::string::npos);
  EXPECT_EQ(page.str().find("<title>鹿岗设备底稿 帮助</title>"), std::string::npos) << "not UTF-8";
  const fs::path gbk = out.string() + ".gbk";
  std::ofstream(gbk) << page.str();
  const std::string decoded = run("iconv -f GBK -t UTF-8 '" + gbk.string() + "'");
  fs::remove(gbk);
  EXPECT_NE(decoded.find("<title>鹿岗设备底稿 帮助</title>"), std::string::npos);
  EXPECT_NE(decoded.find("href=\"generate.html\""), std::string::npos) << "the index links the pages";
}

}  // namespace
