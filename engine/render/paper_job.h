#pragma once
// Sheets printed together: each laid out into pages, the pages numbered through the whole job
// (the page count of a header or footer is the job's), in sheet order.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/header_footer.h"
#include "engine/render/page_content.h"
#include "engine/render/page_layout.h"

namespace engine::render {

class PaperJob {
public:
  struct Sheet {
    Worksheet* sheet;
    SheetLayout layout;
    std::unique_ptr<PageContents> contents;
  };
  struct PageRef {
    Sheet* sheet;
    const Page* page;
  };

  // `file` is what "&F" prints; `digitWidth` and `textWidth` are the painter's measures (see
  // page_layout.h).
  PaperJob(const std::vector<Worksheet*>& sheets, std::string file, double digitWidth = kDefaultDigitWidth,
           const TextWidth& textWidth = {});

  int pageCount() const { return static_cast<int>(pages_.size()); }
  const PageRef& page(int index) const { return pages_.at(static_cast<std::size_t>(index)); }
  // The header and footer of page `index` (0-based) with its fields filled in.
  HeaderFooterLine header(int index) const;
  HeaderFooterLine footer(int index) const;

private:
  PageFields fields(int index) const;

  std::vector<std::unique_ptr<Sheet>> sheets_;
  std::vector<PageRef> pages_;
  std::string file_;
  std::string date_, time_;
};

}  // namespace engine::render
