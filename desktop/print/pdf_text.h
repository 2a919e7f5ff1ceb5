#pragma once
// Qt writes the text map of a PDF font (which characters each glyph stands for) with the lowest
// code point that reaches the glyph. The CJK fonts share the glyphs of ideographs such as 日
// and 页 with the radicals ⽇ and ⻚ (and full-width ／ with the division slash ∕), so the map
// would say ⽇, ⻚ and ∕, and text copied or searched in the PDF would not match. These functions mend the
// maps in place: every token keeps its length, so the file's offsets stay valid.

#include <filesystem>
#include <string>

namespace print {

// Whether anything was mended.
bool mendCjkTextMaps(std::string& pdf);
// The file is rewritten only when something changed.
void mendCjkTextMaps(const std::filesystem::path& file);

}  // namespace print
