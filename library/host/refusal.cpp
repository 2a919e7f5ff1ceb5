/*
 * Turns a host::Error's refusal kind, and the sheet and cells it names, into one Chinese sentence
 * for a message box. refusalText reads both from the error, builds a place phrase with whereText,
 * which joins sheetText's sheet wording to cellsText's cells wording, and picks one wording per
 * kind. Worded errors keep their own message.
 */
#include <cctype>
#include <string_view>

#include "library/host/error.h"

namespace host {

namespace {

// Empty text is not digits, so a side of ":7" or "5:" keeps cellsText from reading it as rows.
bool allDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// Empty text is not letters either, so "M:" falls through to the raw text.
bool allLetters(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isalpha(static_cast<unsigned char>(c))) return false;
  return true;
}

// "5:7" reads as rows, "M:IV" as columns, anything else as the cells it spells.
std::string cellsText(std::string_view cells) {
  // Only the first colon splits, so "A:B:C" tests "A" against "B:C", which is not all letters, and
  // stays as typed.
  const std::size_t colon = cells.find(':');
  if (colon != std::string_view::npos) {
    const std::string_view first = cells.substr(0, colon), last = cells.substr(colon + 1);
    // "5:7" becomes the rows wording with 5 and 7, and "5:5" the single-row wording with 5; "M:IV"
    // and "M:M" take the column wordings; "A1:L9" mixes digits and letters and is returned
    // unchanged.
    if (allDigits(first) && allDigits(last))
      return first == last ? "第" + std::string(first) + "行"
                           : "第" + std::string(first) + "至" + std::string(last) + "行";
    if (allLetters(first) && allLetters(last))
      return first == last ? std::string(first) + "列" : std::string(first) + "至" + std::string(last) + "列";
  }
  return std::string(cells);
}

// The office does not always say which sheet it refused.
std::string sheetText(const Places& p) { return p.sheet.empty() ? "工作表" : "工作表“" + p.sheet + "”"; }

// "工作表“X”的A1:L9", "工作表“X”", or nothing, as much as is known.
std::string whereText(const Places& p) {
  // Without a sheet name the phrase is the cells alone, or empty when neither is known.
  if (p.sheet.empty()) return p.cells.empty() ? std::string() : cellsText(p.cells);
  return p.cells.empty() ? sheetText(p) : sheetText(p) + "的" + cellsText(p.cells);
}

}  // namespace

std::string refusalText(const Error& e) {
  const Places& p = e.places();
  const std::string where = whereText(p);
  switch (e.kind()) {
    case Refusal::Worded:
      // A command's own check is already worded for a person, so its message passes through
      // untranslated.
      return e.what();
    case Refusal::HostGone:
      return "电子表格程序已经关闭，或与它的连接已经断开";
    case Refusal::Unclassified:
      // The place is added only when something is known, so the sentence never carries an empty
      // slot.
      return where.empty() ? "表格程序拒绝了这一步操作" : "表格程序拒绝了对" + where + "的这一步操作";
    case Refusal::LockedCells:
      // With no place known this text begins directly with the locked-cells wording.
      return where + "含有锁定的单元格，且该工作表受保护，无法写入";
    case Refusal::ProtectedSheet:
      return sheetText(p) + "受保护，不能更改其格式、行或列";
    case Refusal::ProtectedStructure:
      return "工作簿结构受保护，不能显示或隐藏" + sheetText(p);
    case Refusal::WrongPassword:
      return p.sheet.empty() ? "保护密码不正确，工作簿仍受保护"
                             : "保护密码不正确，" + sheetText(p) + "仍受保护";
    case Refusal::MissingSheet:
      return p.sheet.empty() ? "工作簿中没有要找的工作表" : "工作簿中没有名为“" + p.sheet + "”的工作表";
    case Refusal::BadAddress:
      return "“" + p.cells + "”不是" + sheetText(p) + "上的单元格或区域";
    case Refusal::OutsideSheet:
      // Without cells the sheet itself is named; with cells the place phrase, sheet included, is
      // named.
      return p.cells.empty() ? "超出了" + sheetText(p) + "的范围" : where + "超出了工作表的范围";
    case Refusal::HiddenSheet:
      return sheetText(p) + "已隐藏，不能选中";
    case Refusal::LastVisibleSheet:
      return "工作簿至少要保留一张可见的工作表，不能隐藏" + sheetText(p);
    case Refusal::NotActiveSheet:
      return sheetText(p) + "不是当前工作表，不能在其中选中或粘贴";
    case Refusal::NothingCopied:
      return "尚未复制任何内容，不能粘贴到" + sheetText(p);
    case Refusal::MergedCells:
      return where + "会拆开合并的单元格，无法粘贴或合并";
    case Refusal::PageBreakLimit:
      return sheetText(p) + "的人工分页符已达上限";
    case Refusal::InvalidFormula:
      return "写入" + where + "的公式或文字无效";
    case Refusal::OutOfRange:
      return "对" + (where.empty() ? std::string("单元格") : where) + "设置的行高、列宽或颜色超出允许范围";
    case Refusal::NoWorkbook:
      return "没有打开的工作簿";
    case Refusal::NoPrinter:
      return "没有可用的打印机或预览窗口，无法打印或预览" + (p.sheet.empty() ? std::string() : sheetText(p));
  }
  // Every enumerator returns inside the switch, so this is reached only by a kind value outside
  // them.
  return "表格程序拒绝了这一步操作";
}

}  // namespace host
