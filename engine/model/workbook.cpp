#include "engine/model/workbook.h"

#include <algorithm>
#include <optional>

#include "engine/base/unicode.h"
#include "engine/model/recalc.h"

namespace engine {
namespace {

std::size_t utf8Length(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

Workbook::Workbook() : recalc_(std::make_unique<Recalc>(*this)) {}
Workbook::~Workbook() = default;

Worksheet& Workbook::addSheet(std::string_view name) {
  if (auto at = invalidUtf8At(name))
    throw Refused("a sheet name must be valid Unicode (" + describeInvalidUtf8(name, *at) + ")");
  const std::size_t length = utf8Length(name);
  if (length == 0 || length > 31)
    throw Refused("a sheet name must have 1 to 31 characters: \"" + std::string(name) + "\"");
  if (name.find_first_of(":\\/?*[]") != std::string_view::npos || name.front() == '\'' || name.back() == '\'')
    throw Refused("the sheet name \"" + std::string(name) +
                  "\" holds a character a sheet name cannot have (: \\ / ? * [ ] or a quote at an end)");
  if (findSheet(name)) throw Refused("a sheet named \"" + std::string(name) + "\" already exists");
  sheets_.push_back(std::make_unique<Worksheet>(*this, std::string(name)));
  return *sheets_.back();
}

Worksheet* Workbook::findSheet(std::string_view name) {
  for (auto& s : sheets_)
    if (sameSheetName(s->name(), name)) return s.get();
  return nullptr;
}

const Worksheet* Workbook::findSheet(std::string_view name) const {
  return const_cast<Workbook*>(this)->findSheet(name);
}

std::size_t Workbook::indexOf(const Worksheet& sheet) const {
  for (std::size_t i = 0; i < sheets_.size(); ++i)
    if (sheets_[i].get() == &sheet) return i;
  throw Refused("the sheet '" + sheet.name() + "' is not part of this workbook");
}

void Workbook::activateSheet(Worksheet& sheet) {
  if (sheet.visibility() != Visibility::Visible)
    throw Refused(Refused::Kind::HiddenSheet, sheet.name(), "",
                  "cannot select the sheet '" + sheet.name() + "': it is hidden");
  active_ = indexOf(sheet);
}

void Workbook::setSheetVisibility(Worksheet& sheet, Visibility v) {
  if (sheet.visibility() == v) return;
  if (protection_.structure)
    throw Refused(Refused::Kind::ProtectedStructure, sheet.name(), "",
                  "cannot " + std::string(v == Visibility::Visible ? "show" : "hide") + " the sheet '" +
                      sheet.name() + "': the workbook structure is protected");
  if (v != Visibility::Visible) {
    const auto visible = std::count_if(sheets_.begin(), sheets_.end(),
                                       [](const auto& s) { return s->visibility() == Visibility::Visible; });
    if (visible <= 1 && sheet.visibility() == Visibility::Visible)
      throw Refused(
          Refused::Kind::LastVisibleSheet, sheet.name(), "",
          "cannot hide the sheet '" + sheet.name() + "': a workbook must keep at least one visible sheet");
  }
  sheet.setVisibilityUnchecked(v);
  if (v != Visibility::Visible && &activeSheet() == &sheet) {
    // The host moves to the next visible sheet, or the one before when none follows.
    const std::size_t here = indexOf(sheet);
    for (std::size_t step = 1; step < sheets_.size(); ++step) {
      for (std::size_t candidate : {here + step, here - step}) {
        if (candidate < sheets_.size() && sheets_[candidate]->visibility() == Visibility::Visible) {
          active_ = candidate;
          return;
        }
      }
    }
  }
}

void Workbook::protectStructure(std::string_view password) {
  if (protection_.structure) {
    if (!verifyPassword(protection_.password, password))
      throw Refused(Refused::Kind::WrongPassword, "", "",
                    "the password does not match the workbook's protection");
    return;
  }
  protection_.structure = true;
  protection_.password = hashPassword(password);
}

void Workbook::unprotectStructure(std::string_view password) {
  if (!protection_.structure && !protection_.windows) return;
  if (!verifyPassword(protection_.password, password))
    throw Refused(Refused::Kind::WrongPassword, "", "",
                  "the password is not correct: the workbook stays protected");
  protection_ = WorkbookProtection{};
}

void Workbook::recalculateAll() { recalc_->recalculateAll(); }
std::uint64_t Workbook::evaluationCount() const { return recalc_->evaluations(); }
void Workbook::setToday(double serial) { recalc_->setToday(serial); }

void Workbook::renewSalts(std::string_view opens, std::string_view password) {
  std::optional<PasswordHash> fresh;
  auto renew = [&](PasswordHash& h) {
    if (h.hashValue.empty() || !verifyPassword(h, opens)) return;
    if (!fresh) fresh = newPasswordHash(password);
    h = *fresh;
  };
  renew(protection_.password);
  for (auto& sheet : sheets_) {
    SheetProtection p = sheet->protection();
    renew(p.password);
    sheet->setProtection(p);
  }
}

}  // namespace engine
