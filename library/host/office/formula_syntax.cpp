#include "library/host/office/formula_syntax.h"

#include <cctype>

#include "engine/formula/formula.h"
#include "library/host/error.h"

namespace host::office {

namespace {

bool isDelimiter(char c) { return std::string_view("=+-*/^&(),;:<>% {}").find(c) != std::string_view::npos; }

// Whether `word` may name a sheet ahead of a "." in the office grammar: a quoted name, or a
// word that is not a number.
bool isSheetWord(std::string_view word) {
  if (word.empty()) return false;
  if (word.front() == '\'') return true;
  for (char c : word)
    if (!std::isdigit(static_cast<unsigned char>(c))) return true;
  return false;
}

}  // namespace

std::string toOfficeGrammar(std::string_view a1) {
  std::string out;
  out.reserve(a1.size() + 8);
  std::size_t wordStart = 0;  // where the word being read began in `out`
  for (std::size_t i = 0; i < a1.size(); ++i) {
    const char c = a1[i];
    if (c == '"') {  // a text: copied whole, "" inside it included
      std::size_t j = i + 1;
      while (j < a1.size() && !(a1[j] == '"' && (j + 1 >= a1.size() || a1[j + 1] != '"')))
        j += a1[j] == '"' ? 2 : 1;
      out.append(a1.substr(i, j + 1 - i));
      i = j;
      wordStart = out.size();
      continue;
    }
    if (c == '\'') {  // a quoted sheet name
      std::size_t j = i + 1;
      while (j < a1.size() && !(a1[j] == '\'' && (j + 1 >= a1.size() || a1[j + 1] != '\'')))
        j += a1[j] == '\'' ? 2 : 1;
      wordStart = out.size();
      out.append(a1.substr(i, j + 1 - i));
      i = j;
      continue;
    }
    if (c == '!') {
      out.insert(wordStart, "$");
      out.push_back('.');
      continue;
    }
    if (c == ',') {
      out.push_back(';');
      wordStart = out.size();
      continue;
    }
    out.push_back(c);
    if (isDelimiter(c)) wordStart = out.size();
  }
  return out;
}

std::string fromOfficeGrammar(std::string_view office) {
  std::string out;
  out.reserve(office.size());
  std::size_t wordStart = 0;
  std::string lastSheet;  // the sheet of the reference before a ":"
  for (std::size_t i = 0; i < office.size(); ++i) {
    const char c = office[i];
    if (c == '"') {
      std::size_t j = i + 1;
      while (j < office.size() && !(office[j] == '"' && (j + 1 >= office.size() || office[j + 1] != '"')))
        j += office[j] == '"' ? 2 : 1;
      out.append(office.substr(i, j + 1 - i));
      i = j;
      wordStart = out.size();
      continue;
    }
    if (c == '\'') {
      std::size_t j = i + 1;
      while (j < office.size() && !(office[j] == '\'' && (j + 1 >= office.size() || office[j + 1] != '\'')))
        j += office[j] == '\'' ? 2 : 1;
      out.append(office.substr(i, j + 1 - i));
      i = j;
      continue;
    }
    if (c == '.' && i + 1 < office.size() &&
        (office[i + 1] == '$' || std::isalpha(static_cast<unsigned char>(office[i + 1])))) {
      std::string word = out.substr(wordStart);
      if (isSheetWord(word) || (!word.empty() && word.front() == '$')) {
        if (!word.empty() && word.front() == '$') word.erase(0, 1);
        out.erase(wordStart);
        // "$S.A1:$S.B2": the second sheet name is the first one again and goes.
        const bool repeat = wordStart > 0 && out[wordStart - 1] == ':' && word == lastSheet;
        if (!repeat) out += word + "!";
        lastSheet = word;
        continue;
      }
    }
    if (c == ';') {
      out.push_back(',');
      wordStart = out.size();
      continue;
    }
    out.push_back(c);
    if (isDelimiter(c)) wordStart = out.size();
  }
  return out;
}

std::string officeFormula(std::string_view text, bool r1c1, engine::CellAddr cell) {
  try {
    // As the commands' host reads it: A1, or R1C1 when the text is no A1 formula.
    const auto f = r1c1 ? engine::formula::Formula::parse(text, cell, engine::formula::Notation::R1C1)
                        : engine::formula::Formula::parse(text, cell);
    return toOfficeGrammar(f.toA1(cell));
  } catch (const engine::formula::ParseError& e) {
    throw Error("the formula \"" + std::string(text) + "\" is not valid: " + e.what());
  }
}

std::string commandsFormula(std::string_view office, bool r1c1, engine::CellAddr cell) {
  std::string a1 = fromOfficeGrammar(office);
  if (!r1c1) return a1;
  try {
    return engine::formula::Formula::parse(a1, cell, engine::formula::Notation::A1).toR1C1();
  } catch (const engine::formula::ParseError&) {
    return a1;  // a formula our parser does not read is shown as the office holds it
  }
}

}  // namespace host::office
