#pragma once
// Where tests of Qt front ends put the pictures a person looks at: the folder PAPERGEN_PICTURES
// names, by default "pictures" in the test's working folder; made when missing.

#include <QDir>
#include <QString>
#include <cstdlib>

namespace test_support {

inline QString picturesFolder() {
  const char* set = std::getenv("PAPERGEN_PICTURES");
  QString folder = set && *set ? QString::fromUtf8(set) : QDir::current().filePath("pictures");
  QDir().mkpath(folder);
  return folder;
}

}  // namespace test_support
