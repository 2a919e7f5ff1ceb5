// Times save and load of a workbook of working-paper pages (26 rows x 12 columns each:
// a merged title, labels, numbers, a few formulas, borders, a page break per page), our save
// again with zlib deflating in place of ISA-L (the zip writer's other backend; the lines named
// zlib_save_*), and libxlsxwriter writing the same content. Each phase runs in its own process
// so that its peak memory is its own. Prints one line per figure.
//
//   bench_xlsx [pages=10000] [folder=/tmp] [keep]   ("keep" leaves the files for a look)
#include <xlsxwriter.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "bench/measure.h"
#include "engine/xlsx/xlsx.h"

namespace {

using namespace engine;

constexpr int kRowsPerPage = 26;
constexpr int kColumns = 12;
constexpr int kMaxBreaks = Worksheet::kMaxRowBreaks;  // both formats stop at 1023

double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Runs `phase` in a child process; its output is its figures.
void inChild(const std::function<void()>& phase) {
  if (!bench::inChild(phase)) {
    std::fprintf(stderr, "bench_xlsx: a phase failed\n");
    std::exit(1);
  }
}

// The content of one cell of a page, shared by both writers.
struct PageCell {
  enum Kind { Empty, Label, Number, Formula } kind = Empty;
  std::string text;  // label or formula (A1, for the page's first row at row 1)
  double number = 0;
  int style = 0;  // 0 body, 1 title, 2 label, 3 number, 4 total
};

std::string label(int row, int col) {
  static const char* words[] = {"设备名称", "规格型号", "生产厂家", "购置日期", "账面原值", "账面净值",
                                "重置全价", "成新率",   "评估价值", "数量",     "单位",     "备注"};
  return std::string(words[(row + col) % 12]) + (row == 2 ? "" : std::to_string(row % 7));
}

PageCell pageCell(int row, int col) {  // row 1..26 of a page, col 1..12
  PageCell c;
  if (row == 1) {
    if (col == 1) c = {PageCell::Label, "机器设备评估工作底稿", 0, 1};
    else c.style = 1;
  } else if (row == 2 || col == 1) {
    c = {PageCell::Label, label(row, col), 0, 2};
  } else if (row == kRowsPerPage) {
    if (col >= 10) c = {PageCell::Formula, "SUM(" + columnName(col) + "3:" + columnName(col) + "25)", 0, 4};
    else c.style = 4;
  } else if (col == kColumns && row % 6 == 0) {
    c = {PageCell::Formula, "ROUND(J" + std::to_string(row) + "*K" + std::to_string(row) + ",2)", 0, 3};
  } else {
    c = {PageCell::Number, {}, static_cast<double>((row * 37 + col * 11) % 1000) + 0.25 * col, 3};
  }
  return c;
}

Style styleOf(int kind) {
  Style s;
  s.borders.left = s.borders.right = s.borders.top = s.borders.bottom = {BorderStyle::Thin, {}};
  switch (kind) {
    case 1:
      s.font.bold = true;
      s.font.size = 16;
      s.alignment.horizontal = HAlign::Center;
      break;
    case 2:
      s.fill = {Pattern::Solid, Color::indexed(15), {}};
      s.alignment.wrap = true;
      break;
    case 3:
      s.numberFormat = "#,##0.00";
      break;
    case 4:
      s.font.bold = true;
      s.numberFormat = "#,##0.00";
      break;
    default:
      break;
  }
  return s;
}

std::unique_ptr<Workbook> buildWorkbook(int pages) {
  auto book = std::make_unique<Workbook>();
  Worksheet& ws = book->addSheet("机器设备评估工作底稿");
  StyleId styles[5];
  for (int k = 0; k < 5; ++k) styles[k] = book->styles().intern(styleOf(k));
  // One Value per distinct label and one parsed formula per page position: pages share them,
  // as copied pages do in the model.
  PageCell cells[kRowsPerPage + 1][kColumns + 1];
  Value texts[kRowsPerPage + 1][kColumns + 1];
  formula::Formula formulas[kRowsPerPage + 1][kColumns + 1];
  for (int r = 1; r <= kRowsPerPage; ++r)
    for (int c = 1; c <= kColumns; ++c) {
      cells[r][c] = pageCell(r, c);
      if (cells[r][c].kind == PageCell::Label) texts[r][c] = Value::text(cells[r][c].text);
      if (cells[r][c].kind == PageCell::Formula)
        formulas[r][c] = formula::Formula::parse(cells[r][c].text, {r, c}, formula::Notation::A1);
    }
  ws.setColumnWidth(1, 1, 14);
  ws.setColumnWidth(2, kColumns, 10.5);
  for (int p = 0; p < pages; ++p) {
    int top = p * kRowsPerPage;
    ws.setRowHeight(top + 1, top + 1, 24);
    for (int r = 1; r <= kRowsPerPage; ++r)
      for (int c = 1; c <= kColumns; ++c) {
        const PageCell& pc = cells[r][c];
        CellAddr at{top + r, c};
        ws.setCellStyle(at, styles[pc.style]);
        if (pc.kind == PageCell::Label) ws.setValue(at, texts[r][c]);
        else if (pc.kind == PageCell::Number) ws.setValue(at, Value::number(pc.number));
        else if (pc.kind == PageCell::Formula) ws.setFormula(at, formulas[r][c]);
      }
    ws.merge(RangeAddr{{top + 1, 1}, {top + 1, kColumns}});
    if (p > 0 && p <= kMaxBreaks) ws.addRowBreak(top + 1);
  }
  ws.pageSetup().fitToPage = true;
  ws.pageSetup().fitToHeight = 0;
  return book;
}

// `prefix` names the backend in the lines, empty for the default.
void ourSave(int pages, const std::filesystem::path& file, const xlsx::DeflateOptions& deflate = {},
             const char* prefix = "") {
  auto t0 = std::chrono::steady_clock::now();
  auto book = buildWorkbook(pages);
  std::printf("%sbuild_model_s %.3f\n", prefix, seconds(t0));
  auto t1 = std::chrono::steady_clock::now();
  double c1 = bench::cpuSeconds();
  xlsx::save(*book, file, xlsx::ContentKind::Workbook, deflate);
  std::printf("%ssave_s %.3f\n", prefix, seconds(t1));
  std::printf("%ssave_cpu_s %.3f\n", prefix, bench::cpuSeconds() - c1);
  std::printf("%ssave_file_MiB %.1f\n", prefix,
              static_cast<double>(std::filesystem::file_size(file)) / (1 << 20));
  std::printf("%ssave_peak_MiB %.0f\n", prefix, bench::peakMiB());
}

void ourLoad(const std::filesystem::path& file) {
  auto t0 = std::chrono::steady_clock::now();
  double c0 = bench::cpuSeconds();
  auto r = xlsx::load(file);
  std::printf("load_s %.3f\n", seconds(t0));
  std::printf("load_cpu_s %.3f\n", bench::cpuSeconds() - c0);
  std::printf("load_peak_MiB %.0f\n", bench::peakMiB());
  std::printf("load_rows %d\n", r.workbook->sheet(0).maxRow());
}

void libxlsxwriterSave(int pages, const std::filesystem::path& file) {
  auto t0 = std::chrono::steady_clock::now();
  lxw_workbook* wb = workbook_new(file.c_str());
  lxw_worksheet* ws = workbook_add_worksheet(wb, "机器设备评估工作底稿");
  lxw_format* formats[5];
  for (int k = 0; k < 5; ++k) {
    Style s = styleOf(k);
    lxw_format* f = workbook_add_format(wb);
    format_set_border(f, LXW_BORDER_THIN);
    format_set_font_name(f, s.font.name.c_str());
    format_set_font_size(f, s.font.size);
    if (s.font.bold) format_set_bold(f);
    if (s.alignment.horizontal == HAlign::Center) format_set_align(f, LXW_ALIGN_CENTER);
    if (s.alignment.wrap) format_set_text_wrap(f);
    if (s.fill.pattern == Pattern::Solid) {
      format_set_pattern(f, LXW_PATTERN_SOLID);
      format_set_fg_color(f, 0xC0C0C0);
    }
    if (s.numberFormat != "General") format_set_num_format(f, s.numberFormat.c_str());
    formats[k] = f;
  }
  PageCell cells[kRowsPerPage + 1][kColumns + 1];
  for (int r = 1; r <= kRowsPerPage; ++r)
    for (int c = 1; c <= kColumns; ++c) cells[r][c] = pageCell(r, c);
  worksheet_set_column(ws, 0, 0, 14, nullptr);
  worksheet_set_column(ws, 1, kColumns - 1, 10.5, nullptr);
  std::vector<lxw_row_t> breaks;
  for (int p = 0; p < pages; ++p) {
    int top = p * kRowsPerPage;  // 0-based row of the page's first row
    worksheet_set_row(ws, static_cast<lxw_row_t>(top), 24, nullptr);
    for (int r = 1; r <= kRowsPerPage; ++r)
      for (int c = 1; c <= kColumns; ++c) {
        const PageCell& pc = cells[r][c];
        auto row = static_cast<lxw_row_t>(top + r - 1);
        auto col = static_cast<lxw_col_t>(c - 1);
        if (r == 1 && c == 1) continue;  // the merge below writes the title
        if (pc.kind == PageCell::Label)
          worksheet_write_string(ws, row, col, pc.text.c_str(), formats[pc.style]);
        else if (pc.kind == PageCell::Number)
          worksheet_write_number(ws, row, col, pc.number, formats[pc.style]);
        else if (pc.kind == PageCell::Formula) {
          // The page's formula moved down to this page, as our relative formula is.
          std::string text =
              formula::Formula::parse(pc.text, {r, c}, formula::Notation::A1).toA1({top + r, c});
          worksheet_write_formula(ws, row, col, text.c_str(), formats[pc.style]);
        } else if (r != 1) worksheet_write_blank(ws, row, col, formats[pc.style]);
      }
    worksheet_merge_range(ws, static_cast<lxw_row_t>(top), 0, static_cast<lxw_row_t>(top), kColumns - 1,
                          cells[1][1].text.c_str(), formats[1]);
    if (p > 0 && p <= kMaxBreaks) breaks.push_back(static_cast<lxw_row_t>(top));
  }
  breaks.push_back(0);
  worksheet_set_h_pagebreaks(ws, breaks.data());
  worksheet_fit_to_pages(ws, 1, 0);
  std::printf("libxlsxwriter_build_s %.3f\n", seconds(t0));
  auto t1 = std::chrono::steady_clock::now();
  lxw_error err = workbook_close(wb);
  if (err != LXW_NO_ERROR) {
    std::fprintf(stderr, "libxlsxwriter: %s\n", lxw_strerror(err));
    std::exit(1);
  }
  std::printf("libxlsxwriter_save_s %.3f\n", seconds(t1));
  std::printf("libxlsxwriter_total_s %.3f\n", seconds(t0));
  std::printf("libxlsxwriter_total_cpu_s %.3f\n", bench::cpuSeconds());
  std::printf("libxlsxwriter_file_MiB %.1f\n",
              static_cast<double>(std::filesystem::file_size(file)) / (1 << 20));
  std::printf("libxlsxwriter_peak_MiB %.0f\n", bench::peakMiB());
}

}  // namespace

int main(int argc, char** argv) {
  int pages = argc > 1 ? std::atoi(argv[1]) : 10000;
  std::filesystem::path folder = argc > 2 ? argv[2] : "/tmp";
  std::filesystem::path ours = folder / "bench_xlsx_ours.xlsx";
  std::filesystem::path theirs = folder / "bench_xlsx_libxlsxwriter.xlsx";
  std::printf("pages %d\nrows %d\ncells %d\n", pages, pages * kRowsPerPage, pages * kRowsPerPage * kColumns);
  inChild([&] { ourSave(pages, ours); });
  inChild([&] { ourLoad(ours); });
  inChild([&] { ourSave(pages, folder / "bench_xlsx_zlib.xlsx", {xlsx::DeflateBackend::Zlib, 1}, "zlib_"); });
  std::filesystem::remove(folder / "bench_xlsx_zlib.xlsx");
  inChild([&] { libxlsxwriterSave(pages, theirs); });
  if (argc > 3 && std::string(argv[3]) == "keep") return 0;
  std::filesystem::remove(ours);
  std::filesystem::remove(theirs);
  return 0;
}
