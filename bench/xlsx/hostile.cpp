// Hostile workbooks against the reader's limits: for each, whether it was refused, how long it
// took and how much memory it needed, measured in a child process of its own. Last, a workbook
// with an unused part of 1 GiB loaded and saved: what that costs beyond the rest of the file.
//   build/bench/xlsx/bench_xlsx_hostile
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench/measure.h"
#include "engine/model/workbook.h"
#include "engine/xlsx/xlsx.h"
#include "engine/xlsx/zip_writer.h"

namespace {

const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const std::string kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A package whose workbook lists `sheets` sheets, all on the one part holding `sheetData`.
// `unusedPart` bytes of a part no relationship names, streamed into the archive a piece at a time:
// mostly zeros, a byte of its own every 2 KiB, so that it stays within the compression ratio.
std::string package(const std::string& sheetData, int sheets = 1, const std::string& afterData = "",
                    std::size_t unusedPart = 0) {
  std::string list;
  for (int i = 1; i <= sheets; ++i)
    list +=
        "<sheet name=\"S" + std::to_string(i) + "\" sheetId=\"" + std::to_string(i) + "\" r:id=\"rId1\"/>";
  engine::xlsx::ZipWriter w;
  w.add(
      "[Content_Types].xml",
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/xl/workbook.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/></Types>");
  w.add("_rels/.rels",
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"" +
            kRel +
            "/officeDocument\" Target=\"xl/workbook.xml\"/>"
            "</Relationships>");
  w.add("xl/workbook.xml", "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel + "\"><sheets>" + list +
                               "</sheets></workbook>");
  w.add("xl/_rels/workbook.xml.rels",
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"" +
            kRel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>");
  w.add("xl/worksheets/sheet1.xml", "<worksheet xmlns=\"" + kMain + "\"><sheetData>" + sheetData +
                                        "</sheetData>" + afterData + "</worksheet>");
  if (unusedPart > 0) {
    constexpr std::size_t kPiece = 1 << 20;
    w.begin("xl/media/unused.bin");
    for (std::size_t done = 0; done < unusedPart; done += kPiece) {
      std::string piece(kPiece, '\0');
      for (std::size_t i = 0; i < kPiece; i += 2048) piece[i] = static_cast<char>((done + i) / 2048 * 131);
      if (done + kPiece < unusedPart) w.take(piece);
      else w.end(std::move(piece));
    }
  }
  return w.finish();
}

std::string formattedRows(int rows) {
  std::string s;
  for (int r = 1; r <= rows; ++r) s += "<row r=\"" + std::to_string(r) + "\" ht=\"20\" customHeight=\"1\"/>";
  return s;
}

std::string cellsInOneRow(int rows, int perRow) {
  std::string s;
  for (int r = 1; r <= rows; ++r) {
    s += "<row r=\"" + std::to_string(r) + "\">";
    for (int c = 0; c < perRow; ++c) s += "<c><v>1</v></c>";
    s += "</row>";
  }
  return s;
}

}  // namespace

int main() {
  // The unused part is copied as the file stored it: the save costs about its compressed size.
  // Each file is made in a child of its own, so that making it costs neither this process nor
  // the child that loads and saves it.
  for (const std::size_t unused : {std::size_t{0}, std::size_t{1} << 30}) {
    const std::string file = "/tmp/papergen-bench-kept-" + std::to_string(::getpid()) + ".xlsx";
    bench::inChild([&] {
      const std::string bytes = package(cellsInOneRow(100, 10), 1, "", unused);
      std::FILE* f = std::fopen(file.c_str(), "wb");
      if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0)
        std::exit(1);
    });
    bench::inChild([&] {
      const auto start = std::chrono::steady_clock::now();
      auto loaded = engine::xlsx::load(file);
      engine::xlsx::save(*loaded.workbook, file);
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      std::printf("kept part\t%s\t%.2f s wall\t%.0f MiB peak\n",
                  unused ? "an unused part of 1 GiB" : "no unused part", seconds, bench::peakMiB());
    });
    std::remove(file.c_str());
  }

  const std::string lastRow = "<row r=\"1048576\"><c r=\"A1048576\"><v>1</v></c></row>";
  std::string deep = "<row r=\"1\"><c r=\"A1\"><f>" + std::string(4000, '(') + "1" + std::string(4000, ')') +
                     "</f></c></row>";
  std::vector<std::pair<std::string, std::string>> cases = {
      {"200 sheets on one part holding the last row", package(lastRow, 200)},
      {"5000 sheets", package("", 5000)},
      {"200 sheets on one part of a million formatted rows", package(formattedRows(1 << 20), 200)},
      {"11 million cells (within the compression ratio)", package(cellsInOneRow(11000, 1000))},
      {"8 MiB of spaces (a zip bomb)", package(std::string(8 << 20, ' '))},
      {"a formula nested 4000 deep", package(deep)},
      {"a formula of 9000 characters",
       package("<row r=\"1\"><c r=\"A1\"><f>1" + std::string(9000, '0') + "</f></c></row>")},
      {"a spin count of 2^31",
       package(
           "", 1,
           "<sheetProtection algorithmName=\"SHA-512\" hashValue=\"AAAA\" saltValue=\"AAAA\" spinCount=\"2147483648\" sheet=\"1\"/>")},
  };
  int handled = 0;
  for (const auto& [name, bytes] : cases) {
    const bool clean = bench::inChild([&, &name = name, &bytes = bytes] {
      const auto start = std::chrono::steady_clock::now();
      std::string outcome;
      try {
        engine::xlsx::loadBytes(bytes, "hostile.xlsx");
        outcome = "loaded";
      } catch (const engine::xlsx::FileError& e) {
        outcome = std::string("refused: ") + e.what();
      }
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      std::printf("hostile\t%s\t%zu bytes\t%.2f s wall\t%.2f s cpu\t%.0f MiB peak\t%s\n", name.c_str(),
                  bytes.size(), seconds, bench::cpuSeconds(), bench::peakMiB(), outcome.c_str());
    });
    if (clean) ++handled;
    else std::printf("hostile\t%s\tCRASHED\n", name.c_str());
  }
  std::printf("hostile inputs handled\t%d of %zu\n", handled, cases.size());
}
