#pragma once
// Reading PDF files back in tests, through poppler's command-line tools.

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace testing::pdf {

// The standard output of `command`.
inline std::string run(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  std::array<char, 4096> buf{};
  while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  ::pclose(p);
  return out;
}

// The number of pages, or -1 when pdfinfo cannot read the file.
inline int pageCount(const std::filesystem::path& pdf) {
  const std::string info = run("pdfinfo '" + pdf.string() + "' 2>/dev/null");
  const auto at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// The text pdftotext reads on page `page` (1-based).
inline std::string pageText(const std::filesystem::path& pdf, int page) {
  const std::string n = std::to_string(page);
  return run("pdftotext -f " + n + " -l " + n + " '" + pdf.string() + "' - 2>/dev/null");
}

// The same without the characters of `dropped` (the layout's spaces and line breaks).
inline std::string pageTextWithout(const std::filesystem::path& pdf, int page, std::string_view dropped) {
  std::string text = pageText(pdf, page);
  std::erase_if(text, [&](char c) { return dropped.find(c) != std::string_view::npos; });
  return text;
}

}  // namespace testing::pdf
