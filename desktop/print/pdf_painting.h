#pragma once
// A paper job painted into a PDF document in memory: on two threads for a job of many pages,
// each painting its half into a document of its own, the two joined afterwards. Qt's PDF
// engine and its compression of each page are most of an export's time, and one document
// can be painted on one thread only.

#include <string>

#include "engine/render/paper_job.h"

namespace print {

// The document, with `title` in its information. Throws std::runtime_error when a painter's
// device fails.
std::string paintPdf(engine::render::PaperJob& job, const std::string& title);

}  // namespace print
