#include "engine/xlsx/zip_writer.h"

#include <libdeflate.h>
#include <zlib.h>

#include <limits>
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
// Pieces waiting to be deflated: enough to ride out an uneven stretch of the sheet, few
// enough that the writer waits rather than holding the part in memory.
constexpr std::size_t kMaxQueued = 8;
constexpr std::size_t kOutStep = 256 * 1024;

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

struct ZipWriter::Stream {
  z_stream z{};
  char out[kOutStep];
};

ZipWriter::ZipWriter(int level) : stream_(new Stream) {
  if (deflateInit2(&stream_->z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    delete stream_;
    throw std::bad_alloc();
  }
  worker_ = std::thread([this] { work(); });
}

ZipWriter::~ZipWriter() {
  if (worker_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;  // an abandoned save: what is still queued is dropped
    }
    changed_.notify_all();
    worker_.join();
  }
  deflateEnd(&stream_->z);
  delete stream_;
}

void ZipWriter::post(Job job) {
  if (!worker_.joinable()) throw std::logic_error("the zip archive is already finished");
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return error_ || jobs_.size() < kMaxQueued; });
    if (error_) std::rethrow_exception(error_);
    jobs_.push_back(std::move(job));
  }
  changed_.notify_all();
}

void ZipWriter::addOwned(std::string_view name, std::string data) {
  begin(name);
  end(std::move(data));
}

void ZipWriter::begin(std::string_view name) { post({Job::Kind::Begin, std::string(name)}); }

void ZipWriter::take(std::string& piece) {
  std::string data;
  data.swap(piece);
  post({Job::Kind::Piece, std::move(data)});
  std::lock_guard lock(mutex_);
  if (!spare_.empty()) {
    piece.swap(spare_.back());
    spare_.pop_back();
  }
}

void ZipWriter::end(std::string last) { post({Job::Kind::End, std::move(last)}); }

void ZipWriter::work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
      if (stop_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    changed_.notify_all();
    try {
      switch (job.kind) {
        case Job::Kind::Begin:
          beginEntry(std::move(job.text));
          break;
        case Job::Kind::Piece: {
          deflatePiece(job.text, false);
          job.text.clear();
          std::lock_guard lock(mutex_);
          if (spare_.size() < kMaxQueued) spare_.push_back(std::move(job.text));
          break;
        }
        case Job::Kind::End:
          endEntry(job.text);
          break;
        case Job::Kind::Finish:
          return;
      }
    } catch (...) {
      {
        std::lock_guard lock(mutex_);
        error_ = std::current_exception();
        jobs_.clear();
      }
      changed_.notify_all();
      return;
    }
  }
}

void ZipWriter::beginEntry(std::string name) {
  if (out_.size() >= kMax32) tooLarge();
  entryAt_ = out_.size();
  entryIn_ = entryOut_ = 0;
  entryCrc_ = 0;
  entryStreamed_ = false;
  put32(out_, kLocalHeader);
  put16(out_, kVersion);
  put16(out_, 0);  // flags
  put16(out_, kDeflated);
  put16(out_, kDosTime);
  put16(out_, kDosDate);
  put32(out_, 0);  // CRC and sizes, filled in by endEntry
  put32(out_, 0);
  put32(out_, 0);
  put16(out_, static_cast<std::uint16_t>(name.size()));
  put16(out_, 0);
  out_.append(name);
  central_.push_back({std::move(name), 0, 0, 0, static_cast<std::uint32_t>(entryAt_), kDeflated});
}

void ZipWriter::deflatePiece(std::string_view data, bool last) {
  z_stream& z = stream_->z;
  if (!entryStreamed_) {
    deflateReset(&z);
    entryStreamed_ = true;
  }
  entryIn_ += data.size();
  if (entryIn_ >= kMax32) tooLarge();
  entryCrc_ = static_cast<std::uint32_t>(libdeflate_crc32(entryCrc_, data.data(), data.size()));
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  do {
    z.next_out = reinterpret_cast<Bytef*>(stream_->out);
    z.avail_out = static_cast<uInt>(kOutStep);
    if (::deflate(&z, last ? Z_FINISH : Z_NO_FLUSH) == Z_STREAM_ERROR)
      throw std::runtime_error("deflating a part of the workbook failed");
    out_.append(stream_->out, kOutStep - z.avail_out);
    entryOut_ += kOutStep - z.avail_out;
  } while (z.avail_out == 0);
}

// A part handed over whole may be stored as it is, when deflating does not make it smaller.
void ZipWriter::storeWhole(std::string_view data) {
  const std::size_t dataAt = out_.size();
  deflatePiece(data, true);
  if (entryOut_ < entryIn_) return;
  out_.resize(dataAt);
  out_.append(data);
  entryOut_ = entryIn_;
  central_.back().method = kStored;
  set16(out_, entryAt_ + kMethodAt, kStored);
}

void ZipWriter::endEntry(std::string_view last) {
  if (entryStreamed_) deflatePiece(last, true);
  else storeWhole(last);
  if (out_.size() >= kMax32) tooLarge();
  Central& c = central_.back();
  c.crc = entryCrc_;
  c.compressedSize = static_cast<std::uint32_t>(entryOut_);
  c.uncompressedSize = static_cast<std::uint32_t>(entryIn_);
  set32(out_, entryAt_ + kCrcAt, c.crc);
  set32(out_, entryAt_ + kCompressedAt, c.compressedSize);
  set32(out_, entryAt_ + kUncompressedAt, c.uncompressedSize);
}

std::string ZipWriter::finish() {
  post({Job::Kind::Finish, {}});
  worker_.join();
  if (error_) std::rethrow_exception(error_);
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
