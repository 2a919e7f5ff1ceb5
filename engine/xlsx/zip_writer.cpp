#include "engine/xlsx/zip_writer.h"

#include <libdeflate.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

#include "engine/xlsx/zip_format.h"

namespace engine::xlsx {

using namespace zipfmt;

namespace {
constexpr std::uint16_t kVersion = 20;      // 2.0: deflate, no zip64
constexpr std::uint16_t kDosTime = 0;       // 00:00:00
constexpr std::uint16_t kDosDate = 0x0021;  // 1980-01-01, the earliest DOS date
constexpr std::uint16_t kStored = 0, kDeflated = 8;
constexpr std::uint64_t kMax32 = std::numeric_limits<std::uint32_t>::max();
// Pieces between the writer and the archive: enough to keep every worker busy through an
// uneven stretch of the sheet, few enough that the writer waits rather than holding the part.
constexpr std::size_t kMaxPieces = 8;
constexpr std::size_t kWindow = 32 * 1024;  // what deflate looks back on
constexpr unsigned kMaxWorkers = 2;

// Where the local header keeps what is known only once the entry is written.
constexpr std::size_t kMethodAt = 8, kCrcAt = 14, kCompressedAt = 18, kUncompressedAt = 22;

void tooLarge() {
  // Beyond 4 GiB the container would need zip64; no workbook the model can hold in memory
  // comes near that in compressed form, so refusing is safer than a half-supported format.
  throw std::length_error("the workbook is too large for the zip container (over 4 GiB)");
}

void set16(std::string& out, std::size_t at, std::uint16_t v) {
  out[at] = static_cast<char>(v & 0xff);
  out[at + 1] = static_cast<char>(v >> 8);
}
void set32(std::string& out, std::size_t at, std::uint32_t v) {
  set16(out, at, static_cast<std::uint16_t>(v & 0xffff));
  set16(out, at + 2, static_cast<std::uint16_t>(v >> 16));
}
}  // namespace

ZipWriter::ZipWriter(const DeflateOptions& deflate) {
  // Every deflater made before any thread starts, so that a level refused leaves none running.
  std::vector<std::unique_ptr<Deflater>> deflaters;
  const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxWorkers);
  for (unsigned i = 0; i < cores; ++i) deflaters.push_back(makeDeflater(deflate));
  for (auto& deflater : deflaters)
    workers_.emplace_back([this, deflater = std::move(deflater)] { work(*deflater); });
}

ZipWriter::~ZipWriter() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;  // an abandoned save: what is still queued is dropped
  }
  changed_.notify_all();
  for (std::thread& t : workers_) t.join();
}

// Deflates one piece: primed with what came before it, ended with a flush to a byte boundary
// so the next piece's bytes follow on, or with the stream's end for a part's last piece.
void ZipWriter::work(Deflater& deflater) {
  for (;;) {
    Piece* piece = nullptr;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stop_ || nextToDeflate_ < pieces_.size(); });
      if (stop_) return;
      piece = &pieces_[nextToDeflate_++];  // a deque keeps its elements where they are
    }
    try {
      piece->deflated.clear();
      deflater.deflate(piece->primer, piece->data, piece->last, piece->deflated);
    } catch (...) {
      std::lock_guard lock(mutex_);
      if (!error_) error_ = std::current_exception();
    }
    {
      std::lock_guard lock(mutex_);
      piece->done = true;
    }
    changed_.notify_all();
  }
}

void ZipWriter::collect(bool all) {
  for (;;) {
    std::unique_lock lock(mutex_);
    if (all) changed_.wait(lock, [&] { return error_ || pieces_.empty() || pieces_.front().done; });
    if (error_) std::rethrow_exception(error_);
    if (pieces_.empty() || !pieces_.front().done) return;
    Piece piece = std::move(pieces_.front());
    pieces_.pop_front();
    --nextToDeflate_;
    lock.unlock();
    append(piece);
    piece.data.clear();
    lock.lock();
    if (spare_.size() < kMaxPieces) spare_.push_back(std::move(piece.data));
  }
}

void ZipWriter::append(Piece& piece) {
  if (piece.whole && piece.deflated.size() >= piece.data.size()) {
    // Deflating did not make it smaller: stored as it is.
    out_.append(piece.data);
    entryOut_ += piece.data.size();
    set16(out_, entryAt_ + kMethodAt, kStored);
    central_.back().method = kStored;
  } else {
    out_.append(piece.deflated);
    entryOut_ += piece.deflated.size();
  }
  if (out_.size() >= kMax32) tooLarge();
  if (!piece.last) return;
  Central& c = central_.back();
  c.crc = entryCrc_;
  c.compressedSize = static_cast<std::uint32_t>(entryOut_);
  c.uncompressedSize = static_cast<std::uint32_t>(entryIn_);
  set32(out_, entryAt_ + kCrcAt, c.crc);
  set32(out_, entryAt_ + kCompressedAt, c.compressedSize);
  set32(out_, entryAt_ + kUncompressedAt, c.uncompressedSize);
}

void ZipWriter::post(std::string data, bool last) {
  entryIn_ += data.size();
  if (entryIn_ >= kMax32) tooLarge();
  entryCrc_ = static_cast<std::uint32_t>(libdeflate_crc32(entryCrc_, data.data(), data.size()));
  Piece piece;
  piece.primer = primer_;
  piece.last = last;
  piece.whole = last && !partStreamed_;
  partStreamed_ = true;
  if (!last) {
    // The window the next piece starts from: the last 32 KiB of the part so far.
    if (data.size() >= kWindow) {
      primer_.assign(data, data.size() - kWindow, kWindow);
    } else {
      primer_.append(data);
      if (primer_.size() > kWindow) primer_.erase(0, primer_.size() - kWindow);
    }
  }
  piece.data = std::move(data);
  for (;;) {
    collect(false);
    std::unique_lock lock(mutex_);
    if (error_) std::rethrow_exception(error_);
    if (pieces_.size() < kMaxPieces) {
      pieces_.push_back(std::move(piece));
      break;
    }
    changed_.wait(lock, [&] { return error_ || pieces_.front().done; });
  }
  changed_.notify_all();
}

void ZipWriter::addOwned(std::string_view name, std::string data) {
  begin(name);
  end(std::move(data));
}

void ZipWriter::addCompressed(std::string_view name, std::uint16_t method, std::uint32_t crc,
                              std::uint64_t size, std::string_view compressed) {
  if (inPart_) throw std::logic_error("a zip entry added inside another");
  collect(true);
  if (size >= kMax32 || compressed.size() >= kMax32) tooLarge();
  const std::size_t at = out_.size();
  put32(out_, kLocalHeader);
  put16(out_, kVersion);
  put16(out_, 0);  // flags
  put16(out_, method);
  put16(out_, kDosTime);
  put16(out_, kDosDate);
  put32(out_, crc);
  put32(out_, static_cast<std::uint32_t>(compressed.size()));
  put32(out_, static_cast<std::uint32_t>(size));
  put16(out_, static_cast<std::uint16_t>(name.size()));
  put16(out_, 0);
  out_.append(name);
  out_.append(compressed);
  if (out_.size() >= kMax32) tooLarge();
  central_.push_back({std::string(name), crc, static_cast<std::uint32_t>(compressed.size()),
                      static_cast<std::uint32_t>(size), static_cast<std::uint32_t>(at), method});
}

void ZipWriter::begin(std::string_view name) {
  if (inPart_) throw std::logic_error("a zip entry begun before the last one ended");
  // The entry's header goes after everything before it.
  collect(true);
  if (out_.size() >= kMax32) tooLarge();
  inPart_ = true;
  partStreamed_ = false;
  primer_.clear();
  entryAt_ = out_.size();
  entryIn_ = entryOut_ = 0;
  entryCrc_ = 0;
  put32(out_, kLocalHeader);
  put16(out_, kVersion);
  put16(out_, 0);  // flags
  put16(out_, kDeflated);
  put16(out_, kDosTime);
  put16(out_, kDosDate);
  put32(out_, 0);  // CRC and sizes, filled in when the entry's last piece is appended
  put32(out_, 0);
  put32(out_, 0);
  put16(out_, static_cast<std::uint16_t>(name.size()));
  put16(out_, 0);
  out_.append(name);
  central_.push_back({std::string(name), 0, 0, 0, static_cast<std::uint32_t>(entryAt_), kDeflated});
}

void ZipWriter::take(std::string& piece) {
  if (!inPart_) throw std::logic_error("a piece given outside a zip entry");
  std::string data;
  data.swap(piece);
  post(std::move(data), false);
  std::lock_guard lock(mutex_);
  if (!spare_.empty()) {
    piece.swap(spare_.back());
    spare_.pop_back();
  }
}

void ZipWriter::end(std::string last) {
  if (!inPart_) throw std::logic_error("a zip entry ended that was not begun");
  post(std::move(last), true);
  inPart_ = false;
}

std::string ZipWriter::finish() {
  if (inPart_) throw std::logic_error("the archive finished inside an entry");
  collect(true);
  if (central_.size() > 0xffff) tooLarge();
  std::size_t dirAt = out_.size();
  for (const Central& c : central_) {
    put32(out_, kCentralHeader);
    put16(out_, kVersion);  // made by: MS-DOS attributes, version 2.0
    put16(out_, kVersion);
    put16(out_, 0);
    put16(out_, c.method);
    put16(out_, kDosTime);
    put16(out_, kDosDate);
    put32(out_, c.crc);
    put32(out_, c.compressedSize);
    put32(out_, c.uncompressedSize);
    put16(out_, static_cast<std::uint16_t>(c.name.size()));
    put16(out_, 0);  // extra
    put16(out_, 0);  // comment
    put16(out_, 0);  // disk
    put16(out_, 0);  // internal attributes
    put32(out_, 0);  // external attributes
    put32(out_, c.offset);
    out_.append(c.name);
  }
  std::size_t dirSize = out_.size() - dirAt;
  if (out_.size() >= kMax32) tooLarge();
  put32(out_, kEndOfCentralDir);
  put16(out_, 0);
  put16(out_, 0);
  put16(out_, static_cast<std::uint16_t>(central_.size()));
  put16(out_, static_cast<std::uint16_t>(central_.size()));
  put32(out_, static_cast<std::uint32_t>(dirSize));
  put32(out_, static_cast<std::uint32_t>(dirAt));
  put16(out_, 0);
  central_.clear();
  return std::move(out_);
}

}  // namespace engine::xlsx
