#pragma once
// The commands write formulas as the classic spreadsheet spells them: English function names,
// commas between arguments, Sheet!A1 references, in A1 or R1C1. The office's API grammar has
// semicolons and $Sheet.A1. These turn one into the other, so that whole blocks of formulas
// go to the office in one array call instead of one parser call per cell.

#include <string>
#include <string_view>

#include "engine/base/address.h"

namespace host::office {

// "=SUM('a b'!A1:B2,C3)" -> "=SUM($'a b'.A1:B2;C3)". Texts in quotes are kept as they are.
std::string toOfficeGrammar(std::string_view a1);
// The reverse: the office's API grammar back to A1 with commas and Sheet!A1.
std::string fromOfficeGrammar(std::string_view office);

// A formula the commands wrote, in either notation, as the office's API grammar at `cell`.
// Throws host::Error for a formula that does not parse.
std::string officeFormula(std::string_view text, bool r1c1, engine::CellAddr cell);
// A formula the office holds, read back at `cell` in A1 or R1C1 as the commands read it.
std::string commandsFormula(std::string_view office, bool r1c1, engine::CellAddr cell);

}  // namespace host::office
