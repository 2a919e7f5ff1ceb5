#pragma once
// A paper job painted into a PDF document in memory: on two threads for a job of many pages,
// each painting its half into a document of its own, the two joined afterwards. Qt's PDF
// engine and its compression of each page are most of an export's time, and one document
// can be painted on one thread only. The join is the fast way's one risk (it reads what one
// PDF writer writes), so one painter is its plain way beside it.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/paper_job.h"

namespace print {

// Joins the halves into one document (joinPdfs), or throws std::runtime_error.
using PdfJoin = std::function<std::string(const std::vector<std::string_view>&)>;

// The document, with `title` in its information. Halves that `join` cannot join are thrown
// away and the job is painted again by one painter. Throws std::runtime_error when a painter's
// device fails.
std::string paintPdf(engine::render::PaperJob& job, const std::string& title);
std::string paintPdf(engine::render::PaperJob& job, const std::string& title, const PdfJoin& join);

}  // namespace print
