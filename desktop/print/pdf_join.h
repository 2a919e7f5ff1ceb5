#pragma once
// One PDF made of several, pages in order: the PDF export paints its halves on two threads,
// each into a document of its own, and joins them.

#include <string>
#include <string_view>
#include <vector>

namespace print {

// The pages of every document, in the order given, in one PDF; the first document's catalog,
// info and page tree are the result's. A single document is returned as it is. Reads what
// QPdfWriter writes; throws std::runtime_error naming the document (1-based) and what in it
// was not understood.
std::string joinPdfs(const std::vector<std::string_view>& documents);

}  // namespace print
