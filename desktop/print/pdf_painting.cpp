#include "desktop/print/pdf_painting.h"

#include <QBuffer>
#include <QByteArray>
#include <QPdfWriter>
#include <algorithm>
#include <array>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <vector>

#include "desktop/print/page_painter.h"
#include "desktop/print/pdf_join.h"

namespace print {

namespace {

// Below this a second document costs more (its own fonts, its own start) than it saves.
constexpr int kPagesForTwoPainters = 64;
// Plans read ahead of a painter: enough to ride out a slow page, few enough to stay small.
constexpr std::size_t kPlansAhead = 8;
// A working paper's page takes about 4 KiB of PDF; room for four times that is set aside, up
// to a bound that keeps a huge job's request within what any machine grants.
constexpr qsizetype kReservedBytesPerPage = 16 * 1024;
constexpr qsizetype kMostReservedBytes = qsizetype{256} << 20;

// Page plans going from the thread that reads the workbook to a painter, in the painter's order.
class PlanQueue {
public:
  // Waits for room. False once the queue is closed: the painter stopped.
  bool push(PagePlan plan) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return closed_ || plans_.size() < kPlansAhead; });
    if (closed_) return false;
    plans_.push_back(std::move(plan));
    changed_.notify_all();
    return true;
  }
  // Waits for a plan; none once the queue is closed.
  std::optional<PagePlan> pop() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return closed_ || !plans_.empty(); });
    if (plans_.empty()) return std::nullopt;
    PagePlan plan = std::move(plans_.front());
    plans_.pop_front();
    changed_.notify_all();
    return plan;
  }
  void close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    changed_.notify_all();
  }
  // Closes it with what it holds thrown away.
  void drop() {
    std::lock_guard lock(mutex_);
    plans_.clear();
    closed_ = true;
    changed_.notify_all();
  }

private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<PagePlan> plans_;
  bool closed_ = false;
};

// Paints `pages` of `job` into a document in memory; `planOf` gives each page's plan.
bool paintDocument(engine::render::PaperJob& job, const std::string& title, const std::vector<int>& pages,
                   const PagePainter::PlanSource& planOf, QByteArray& document) {
  // Room for the pages at once: a buffer grown by doubling leaves each smaller block it
  // outgrew with the allocator, which keeps freed memory (see platform/memory), and on a large
  // export those blocks came to twice the document. Room never written to costs no memory.
  document.reserve(
      std::min(static_cast<qsizetype>(pages.size()) * kReservedBytesPerPage, kMostReservedBytes));
  QBuffer buffer(&document);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter pdf(&buffer);
  pdf.setCreator("papergen");
  pdf.setTitle(QString::fromStdString(title));
  PagePainter painter(job);
  return painter.paint(pdf, pages, planOf);
}

std::vector<int> pageRange(int first, int end) {
  std::vector<int> pages;
  for (int i = first; i < end; ++i) pages.push_back(i);
  return pages;
}

// The plain way: every page by one painter, on this thread.
std::string paintByOne(engine::render::PaperJob& job, const std::string& title) {
  PagePainter reader(job);
  auto read = [&reader](int index) { return std::optional<PagePlan>(reader.plan(index)); };
  QByteArray document;
  if (!paintDocument(job, title, pageRange(0, job.pageCount()), read, document))
    throw std::runtime_error("the PDF engine failed");
  return document.toStdString();
}

}  // namespace

std::string paintPdf(engine::render::PaperJob& job, const std::string& title) {
  return paintPdf(job, title, joinPdfs);
}

std::string paintPdf(engine::render::PaperJob& job, const std::string& title, const PdfJoin& join) {
  const int count = job.pageCount();
  if (count < kPagesForTwoPainters || std::thread::hardware_concurrency() < 2) return paintByOne(job, title);
  PagePainter reader(job);

  // Two halves, each painted on a thread of its own from the plans this thread reads.
  struct Half {
    std::vector<int> pages;
    PlanQueue plans;
    QByteArray document;
    bool painted = false;
  };
  std::array<Half, 2> halves;
  halves[0].pages = pageRange(0, count / 2);
  halves[1].pages = pageRange(count / 2, count);
  std::vector<std::thread> painters;
  painters.reserve(halves.size());
  for (Half& half : halves)
    painters.emplace_back([&job, &title, &half] {
      half.painted = paintDocument(
          job, title, half.pages, [&half](int) { return half.plans.pop(); }, half.document);
      half.plans.close();  // a painter that stopped early takes no more
    });
  // Closed, a queue still hands over the plans it holds: the painters finish their pages, or
  // stop at once when the reading failed.
  auto stopFeeding = [&] {
    for (Half& half : halves) half.plans.close();
    for (std::thread& t : painters) t.join();
  };
  try {
    bool feeding = true;
    for (std::size_t k = 0; feeding && k < halves[1].pages.size(); ++k)
      for (Half& half : halves)
        if (k < half.pages.size() && !half.plans.push(reader.plan(half.pages[k]))) feeding = false;
  } catch (...) {
    for (Half& half : halves) half.plans.drop();
    stopFeeding();
    throw;
  }
  stopFeeding();
  if (!halves[0].painted || !halves[1].painted) throw std::runtime_error("the PDF engine failed");
  try {
    return join({std::string_view(halves[0].document.constData(), halves[0].document.size()),
                 std::string_view(halves[1].document.constData(), halves[1].document.size())});
  } catch (const std::runtime_error&) {
    // A document the join does not understand (another Qt may write its PDF otherwise): the
    // export still succeeds, in the time of one painter.
  }
  for (Half& half : halves) QByteArray().swap(half.document);
  return paintByOne(job, title);
}

}  // namespace print
