#include "engine/render/paper_job.h"

#include <ctime>

namespace engine::render {

PaperJob::PaperJob(const std::vector<Worksheet*>& sheets, std::string file, double digitWidth,
                   const TextWidth& textWidth)
    : file_(std::move(file)) {
  std::size_t pages = 0;
  for (Worksheet* ws : sheets) {
    auto s = std::make_unique<Sheet>();
    s->sheet = ws;
    s->layout = layOutSheet(*ws, digitWidth, textWidth);
    pages += s->layout.pages.size();
    if (pages > kMaxPages)
      throw TooManyPages("the sheets chosen would print more than the " + std::to_string(kMaxPages) +
                         " pages a job may have (" + std::to_string(pages) + " up to the sheet '" +
                         ws->name() + "'); print fewer at once");
    s->contents = std::make_unique<PageContents>(*ws, s->layout);
    sheets_.push_back(std::move(s));
  }
  for (auto& s : sheets_)
    for (const Page& p : s->layout.pages) pages_.push_back({s.get(), &p});
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d", &local);
  date_ = buf;
  std::strftime(buf, sizeof buf, "%H:%M", &local);
  time_ = buf;
}

PageFields PaperJob::fields(int index) const {
  return {index + 1, pageCount(), page(index).sheet->sheet->name(), file_, date_, time_};
}

HeaderFooterLine PaperJob::header(int index) const {
  return expandHeaderFooter(page(index).sheet->sheet->pageSetup().headerText, fields(index));
}

HeaderFooterLine PaperJob::footer(int index) const {
  return expandHeaderFooter(page(index).sheet->sheet->pageSetup().footerText, fields(index));
}

}  // namespace engine::render
